/*
 * Writes functions, classes and binding patterns back out as JavaScript or TypeScript source text.
 * Functions and class methods share the same parameter and body printers, and parameters go on to
 * the binding pattern printers, which recurse through nested destructuring and defaults. Output
 * goes out strictly left to right, so each call order here is the token order of the result. Two
 * pieces of member state tie the steps together: `needs_semicolon_` holds a semicolon that is owed
 * but not yet written, and `class_stack_` holds the ids of the classes being printed. Soft spaces
 * can vanish in minified output, so hard spaces or identifier checks stand wherever two tokens
 * would otherwise merge.
 */
#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

namespace {

// Unwraps any depth of nesting, so `((a))` yields `a`; an expression without parentheses comes
// back unchanged.
Expression without_parentheses(Expression e) {
  while (e.is_parenthesized_expression()) e = e.as_parenthesized_expression()->expression;
  return e;
}

// The decorator grammar without parentheses: a dotted chain of names (private names allowed)
// with at most one final call.
bool is_bare_decorator(Expression e) {
  e = without_parentheses(e);
  // At most one call is peeled, and only from the outside. `a.b(c)` leaves `a.b` for the loop
  // below, while `a()()` leaves another call, which the loop rejects.
  if (e.is_call_expression()) {
    const CallExpression* call = e.as_call_expression();
    // An optional call or one with type arguments counts as not bare, so the decorator printer
    // puts parentheses around it.
    if (call->optional || call->type_arguments != nullptr) return false;
    e = without_parentheses(call->callee);
  }
  // Walks from the last name of the chain down to its root. Each pass either moves to the object
  // of a member access or returns, and only a plain identifier at the root gives true.
  for (;;) {
    switch (e.tag) {
      case Expression::Kind::Identifier:
        return true;
      case Expression::Kind::StaticMemberExpression: {
        const StaticMemberExpression* m = e.as_static_member_expression();
        if (m->optional) return false;
        e = without_parentheses(m->object);
        break;
      }
      case Expression::Kind::PrivateFieldExpression: {
        const PrivateFieldExpression* m = e.as_private_field_expression();
        if (m->optional) return false;
        e = without_parentheses(m->object);
        break;
      }
      // Whatever else turns up, such as `a[b]` or the inner call of `x().y`, makes the whole
      // expression need parentheses.
      default:
        return false;
    }
  }
}

}  // namespace

// ---- Functions ----------------------------------------------------------------------------------

void Codegen::print_function(const Function& function, PrintContext ctx) {
  // Keeps the keyword apart from a name or keyword already written just before it, as in `return
  // function`.
  print_space_before_identifier();
  add_source_mapping(function.span);
  if (function.declare) print_str("declare ");
  if (function.async) print_str("async ");
  print_str("function");
  if (function.generator) {
    print_byte('*');
    print_soft_space();
  }
  if (!function.id.is_absent()) {
    // Needed after a plain `function`, where the name would otherwise join the keyword.
    print_space_before_identifier();
    print_binding_identifier(function.id);
  }
  if (function.type_parameters != nullptr) print_ts_type_parameters(*function.type_parameters, ctx);
  print_byte('(');
  // The `this` parameter is stored apart from the ordinary list, so it is written first and brings
  // its own comma.
  if (function.this_param != nullptr) {
    print_this_parameter_prefix(*function.this_param, *function.params, ctx);
  }
  print_formal_parameters(*function.params, ctx);
  print_byte(')');
  if (function.return_type != nullptr) {
    print_str(": ");
    print_type_annotation(*function.return_type, ctx);
  }
  // A function without a body, such as an overload signature or a `declare function`, ends in a
  // semicolon instead of a block.
  if (function.body != nullptr) {
    print_soft_space();
    print_function_body(*function.body, ctx);
  } else {
    print_semicolon();
  }
}

void Codegen::print_this_parameter_prefix(const TSThisParameter& this_param,
                                          const FormalParameters& params, PrintContext ctx) {
  print_str("this");
  if (this_param.type_annotation != nullptr) {
    print_str(": ");
    print_type_annotation(*this_param.type_annotation, ctx);
  }
  // The comma appears only when something follows: `(this: T)` has none, `(this: T, a)` does. A
  // rest element alone is enough to need it.
  if (!params.items.empty() || params.rest != nullptr) {
    print_byte(',');
    print_soft_space();
  }
}

void Codegen::print_formal_parameters(const FormalParameters& params, PrintContext ctx) {
  bool first = true;
  // True while the parameter just printed sits under a suppression comment whose line is still
  // open. The line is closed at one of three places: before the next parameter, before the rest
  // element, or after the last one.
  bool covered = false;
  for (const FormalParameter& param : params.items) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    // Runs after the comma, so the separator stays on the line of the parameter it follows.
    if (covered) end_suppressed_line();
    first = false;
    covered = print_element_suppression(param.span.start);
    print_formal_parameter(param, ctx);
  }
  if (params.rest != nullptr) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    if (covered) end_suppressed_line();
    // With decorators on the rest element the call is skipped by short-circuiting, so no
    // suppression is printed and `covered` becomes false for the final check.
    covered = params.rest_decorators.empty() && print_element_suppression(params.rest->span.start);
    print_decorators(params.rest_decorators);
    print_binding_rest_element(*params.rest, ctx);
  }
  // Closes the line of a covered last parameter before the caller writes the `)`.
  if (covered) end_suppressed_line();
}

void Codegen::print_formal_parameter(const FormalParameter& param, PrintContext ctx) {
  add_source_mapping(param.span);
  // The order is fixed by TypeScript syntax: decorators, accessibility, `override`, `readonly`,
  // then the name or pattern.
  print_decorators(param.decorators);
  if (param.accessibility != kTSAccessibilityAbsent) print_modifier(as_text(param.accessibility));
  if (param.override) print_modifier("override");
  if (param.readonly) print_modifier("readonly");
  print_binding_pattern(param.pattern, ctx);
}

void Codegen::print_modifier(std::string_view keyword) {
  // The trailing space below is soft, so in minified output it is this check in the following
  // modifier that keeps `static` and `async` from becoming one word.
  print_space_before_identifier();
  print_str(keyword);
  print_soft_space();
}

void Codegen::print_decorators(const ArenaVector<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    add_source_mapping(decorator.span);
    print_byte('@');
    // `@a.b(c)` is printed as it stands, while an expression such as `a[b]` becomes `@(a[b])`,
    // since the decorator syntax without parentheses does not admit it.
    if (is_bare_decorator(decorator.expression)) {
      print_expression(decorator.expression, Precedence::Lowest, 0);
    } else {
      print_byte('(');
      print_expression(decorator.expression, Precedence::Lowest, 0);
      print_byte(')');
    }
    // A hard space, so a decorator such as `@a` never runs into the name or keyword after it, even
    // when minifying.
    print_hard_space();
  }
}

void Codegen::print_function_body(const FunctionBody& body, PrintContext ctx) {
  // Comments before the closing brace (empty unless comment printing is on).
  const Vec<Comment> closing = take_comments_at(body.span.end > 0 ? body.span.end - 1 : 0);
  add_source_mapping(body.span);
  print_byte('{');
  // An empty body stays on one line as `{}`, with any closing comments inside, unless those
  // comments need lines of their own. That is why the comments are fetched before the brace is
  // written.
  if (body.directives.empty() && body.statements.empty() && !comments_on_own_lines(closing)) {
    print_closing_comments(closing);
    print_byte('}');
    needs_semicolon_ = false;
    return;
  }
  print_soft_newline();
  ++indent_;
  print_directives_and_statements(body.directives, body.statements, ctx);
  print_closing_comments(closing);
  --indent_;
  print_indent();
  print_byte('}');
  // The last statement may still owe a semicolon. None is needed before `}`, so the debt is
  // dropped here rather than leaking into whatever follows the body.
  needs_semicolon_ = false;
}

// ---- Classes ------------------------------------------------------------------------------------

void Codegen::print_class(const Class& klass, PrintContext ctx) {
  // Ids are handed out on entry, so an outer class gets a lower id than the classes nested in it.
  // The id stays on top of the stack until the end of this method, so decorators, the `extends`
  // clause and the body are all printed under it. The assert stops the counter before it can wrap
  // and repeat an id.
  VELK_ASSERT(next_class_id_ != 0xFFFFFFFFu, "index_vec index overflow");
  class_stack_.push_back(next_class_id_++);
  print_decorators(klass.decorators);
  print_space_before_identifier();
  add_source_mapping(klass.span);
  if (klass.declare) print_str("declare ");
  if (klass.abstract) print_str("abstract ");
  print_str("class");
  if (!klass.id.is_absent()) {
    print_hard_space();
    print_binding_identifier(klass.id);
  }
  // `class<T> {}` as an expression or a default export has type parameters without a name.
  if (klass.type_parameters != nullptr) print_ts_type_parameters(*klass.type_parameters, ctx);
  if (!klass.super_class.is_absent()) {
    print_str(" extends ");
    // TypeScript takes a `{` after `extends` for the class body: an object literal there keeps
    // its parentheses, as at the start of an arrow's expression body.
    if (is_typescript_) start_of_arrow_expr_ = code_.len();
    // `extends` accepts only a left-hand-side expression, so the high precedence makes a looser
    // one keep its parentheses, as in `extends (a, b)`.
    print_expression(klass.super_class, Precedence::Postfix, 0);
    if (klass.super_type_arguments != nullptr) {
      print_ts_type_arguments(*klass.super_type_arguments, ctx);
    }
  }
  if (!klass.implements.empty()) {
    print_str(" implements ");
    bool first = true;
    for (const TSClassImplements& entry : klass.implements) {
      if (!first) {
        print_byte(',');
        print_soft_space();
      }
      first = false;
      print_ts_type_name(entry.expression);
      if (entry.type_arguments != nullptr) print_ts_type_arguments(*entry.type_arguments, ctx);
    }
  }
  print_soft_space();
  print_class_body(*klass.body, ctx);
  // The body printer leaves the flag as its last member set it. Clearing it drops the semicolon a
  // final field such as `x = 1` may owe.
  needs_semicolon_ = false;
  if (!class_stack_.empty()) class_stack_.pop_back();
}

void Codegen::print_class_body(const ClassBody& body, PrintContext ctx) {
  add_source_mapping(body.span);
  print_byte('{');
  if (body.body.empty()) {
    print_byte('}');
    return;
  }
  print_soft_newline();
  ++indent_;
  // Safe to take only after the empty case has returned, since `back()` needs an element.
  const ClassElement* const last = &body.body.back();
  for (const ClassElement& element : body.body) {
    // A hint to load the next element's node early; it does not affect the output. The test
    // against `last` keeps `&element + 1` inside the vector.
    if (&element != last) TreePrefetcher::next_record((&element + 1)->ptr);
    // Pays the semicolon owed by the previous member, now that another one follows. Without it `x
    // = 1` followed by `[y]` would parse as a single expression.
    print_semicolon_if_needed();
    print_leading_comments(element.span().start);
    const bool covered = print_element_suppression(element.span().start);
    print_indent();
    print_class_element(element, ctx);
    if (covered) {
      // The owed semicolon is written before the line is closed, so it stays on the line of the
      // member it ends.
      print_semicolon_if_needed();
      end_suppressed_line();
    }
  }
  --indent_;
  print_indent();
  print_byte('}');
}

void Codegen::print_class_element(const ClassElement& element, PrintContext ctx) {
  // Methods and static blocks end in their own brace or semicolon and need just a newline. Fields,
  // accessors and index signatures need a separator, which goes through the deferred semicolon
  // logic.
  switch (element.tag) {
    case ClassElement::Kind::StaticBlock:
      print_static_block(*element.as_static_block(), ctx);
      print_soft_newline();
      return;
    case ClassElement::Kind::MethodDefinition:
      print_method_definition(*element.as_method_definition(), ctx);
      print_soft_newline();
      return;
    case ClassElement::Kind::PropertyDefinition:
      print_property_definition(*element.as_property_definition(), ctx);
      print_semicolon_after_statement();
      return;
    case ClassElement::Kind::AccessorProperty:
      print_accessor_property(*element.as_accessor_property(), ctx);
      print_semicolon_after_statement();
      return;
    case ClassElement::Kind::TSIndexSignature:
      print_index_signature(*element.as_ts_index_signature(), ctx);
      print_semicolon_after_statement();
      return;
  }
  // Every listed kind returns above, so this is reached only with a tag value outside the enum.
  fatal_error("class element tag that cannot occur");
}

void Codegen::print_static_block(const StaticBlock& block, PrintContext ctx) {
  add_source_mapping(block.span);
  print_str("static");
  print_soft_space();
  print_byte('{');
  if (!block.body.empty()) {
    print_soft_newline();
    ++indent_;
    for (const Statement& statement : block.body) {
      // Separates a statement from the one before it; the semicolon owed by the last statement is
      // dropped after the closing brace.
      print_semicolon_if_needed();
      print_statement(statement, ctx);
    }
    --indent_;
    print_indent();
  }
  print_byte('}');
  needs_semicolon_ = false;
}

void Codegen::print_method_definition(const MethodDefinition& method, PrintContext ctx) {
  add_source_mapping(method.span);
  print_decorators(method.decorators);
  if (method.accessibility != kTSAccessibilityAbsent) print_modifier(as_text(method.accessibility));
  if (method.type == MethodDefinitionType::TSAbstractMethodDefinition) print_modifier("abstract");
  if (method.is_static) print_modifier("static");
  if (method.override) print_modifier("override");
  if (method.kind == MethodDefinitionKind::Get) print_modifier("get");
  if (method.kind == MethodDefinitionKind::Set) print_modifier("set");
  // The method node carries the key and the class-level flags, while the nested function carries
  // `async`, the generator mark, the signature and the body. It is printed piece by piece here
  // because a method has no `function` keyword and its key comes between those parts.
  const Function& function = *method.value;
  if (function.async) print_modifier("async");
  // The star goes directly before the key and after `async`, giving `async *m()`.
  if (function.generator) print_byte('*');
  print_property_key(method.key, method.computed);
  if (method.optional) print_byte('?');
  if (function.type_parameters != nullptr) print_ts_type_parameters(*function.type_parameters, ctx);
  print_byte('(');
  if (function.this_param != nullptr) {
    print_this_parameter_prefix(*function.this_param, *function.params, ctx);
  }
  print_formal_parameters(*function.params, ctx);
  print_byte(')');
  if (function.return_type != nullptr) {
    print_byte(':');
    print_soft_space();
    print_type_annotation(*function.return_type, ctx);
  }
  if (function.body != nullptr) {
    print_soft_space();
    print_function_body(*function.body, ctx);
  } else {
    // Abstract methods and overload signatures have no body and end here.
    print_semicolon();
  }
}

void Codegen::print_property_definition(const PropertyDefinition& property, PrintContext ctx) {
  add_source_mapping(property.span);
  print_decorators(property.decorators);
  if (property.declare) print_modifier("declare");
  if (property.accessibility != kTSAccessibilityAbsent) {
    print_modifier(as_text(property.accessibility));
  }
  if (property.type == PropertyDefinitionType::TSAbstractPropertyDefinition) {
    print_modifier("abstract");
  }
  if (property.is_static) print_modifier("static");
  if (property.override) print_modifier("override");
  if (property.readonly) print_modifier("readonly");
  print_property_key(property.key, property.computed);
  if (property.optional) print_byte('?');
  // The marks follow the key in syntax order: `?`, then `!`, then the type, then the value.
  print_definite_mark(property.definite, property.type_annotation, property.value);
  print_field_annotation_and_value(property.type_annotation, property.value, ctx);
}

// The `!` of `x!: T`; before a value without a type, `x! = 1` must not print as `x!=1`.
void Codegen::print_definite_mark(bool definite, const TSTypeAnnotation* type_annotation,
                                  const Expression& value) {
  if (!definite) return;
  print_byte('!');
  // Only this case needs the hard space. With a type a `:` follows the mark, and without minifying
  // the soft space before `=` already separates the two.
  if (type_annotation == nullptr && !value.is_absent() && options_.minify) print_hard_space();
}

// The `: T = value` end that class fields and accessor properties share.
void Codegen::print_field_annotation_and_value(const TSTypeAnnotation* type_annotation,
                                               const Expression& value, PrintContext ctx) {
  if (type_annotation != nullptr) {
    print_byte(':');
    print_soft_space();
    print_type_annotation(*type_annotation, ctx);
  }
  if (!value.is_absent()) {
    print_soft_space();
    print_byte('=');
    print_soft_space();
    // A comma expression as the value needs parentheses, `x = (a, b)`; passing the comma
    // precedence asks for them.
    print_expression(value, Precedence::Comma, 0);
  }
}

void Codegen::print_accessor_property(const AccessorProperty& property, PrintContext ctx) {
  add_source_mapping(property.span);
  print_decorators(property.decorators);
  if (property.type == AccessorPropertyType::TSAbstractAccessorProperty) {
    print_modifier("abstract");
  }
  if (property.accessibility != kTSAccessibilityAbsent) {
    print_modifier(as_text(property.accessibility));
  }
  if (property.is_static) print_modifier("static");
  if (property.override) print_modifier("override");
  print_space_before_identifier();
  print_str("accessor");
  // A computed key opens with `[`, which cannot merge with the keyword, so its space may be
  // dropped. Other keys take a hard space, or `accessor x` would become `accessorx`.
  if (property.computed) {
    print_soft_space();
  } else {
    print_hard_space();
  }
  print_property_key(property.key, property.computed);
  print_definite_mark(property.definite, property.type_annotation, property.value);
  print_field_annotation_and_value(property.type_annotation, property.value, ctx);
}

void Codegen::print_index_signature(const TSIndexSignature& signature, PrintContext ctx) {
  if (signature.is_static) print_modifier("static");
  if (signature.readonly) {
    // After `static` too: `staticreadonly` would be one name.
    print_space_before_identifier();
    print_str("readonly ");
  }
  print_byte('[');
  bool first = true;
  for (const TSIndexSignatureName& name : signature.parameters) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    print_str(name.name);
    print_byte(':');
    print_soft_space();
    if (name.type_annotation != nullptr) print_type_annotation(*name.type_annotation, ctx);
  }
  print_byte(']');
  print_byte(':');
  print_soft_space();
  if (signature.type_annotation != nullptr) print_type_annotation(*signature.type_annotation, ctx);
}

// ---- Binding patterns ---------------------------------------------------------------------------

void Codegen::print_binding_pattern(const BindingPattern& pattern, PrintContext ctx) {
  // The shape and the suffix are separate steps because `?` and the type come after the whole
  // pattern, as in `{ a, b }: T`.
  print_binding_pattern_kind(pattern.kind, ctx);
  print_binding_pattern_suffix(pattern, ctx);
}

void Codegen::print_binding_pattern_suffix(const BindingPattern& pattern, PrintContext ctx) {
  // `optional` holds more than yes and no: 1 means a `?` is printed, and 2 marks a hole in an
  // array pattern.
  if (pattern.optional == 1) print_byte('?');
  if (pattern.type_annotation != nullptr) {
    print_byte(':');
    print_soft_space();
    print_type_annotation(*pattern.type_annotation, ctx);
  }
}

void Codegen::print_binding_pattern_kind(const BindingPatternKind& kind, PrintContext ctx) {
  switch (kind.tag) {
    case BindingPatternKind::Kind::BindingIdentifier:
      print_binding_identifier(*kind.as_binding_identifier());
      return;
    case BindingPatternKind::Kind::ObjectPattern:
      print_object_pattern(*kind.as_object_pattern(), ctx);
      return;
    case BindingPatternKind::Kind::ArrayPattern:
      print_array_pattern(*kind.as_array_pattern(), ctx);
      return;
    case BindingPatternKind::Kind::AssignmentPattern: {
      const AssignmentPattern* pattern = kind.as_assignment_pattern();
      // The left side is a full pattern with its own suffix, so in `a: number = 1` the type is
      // written by this call, before the `=`.
      print_binding_pattern(pattern->left, ctx);
      print_soft_space();
      print_byte('=');
      print_soft_space();
      print_expression(pattern->right, Precedence::Comma, 0);
      return;
    }
  }
  fatal_error("binding pattern tag that cannot occur");
}

void Codegen::print_object_pattern(const ObjectPattern& pattern, PrintContext ctx) {
  add_source_mapping(pattern.span);
  // Handled apart so that the soft spaces inside the braces do not turn `{}` into `{  }`.
  if (pattern.properties.empty() && pattern.rest == nullptr) {
    print_str("{}");
    return;
  }
  print_byte('{');
  print_soft_space();
  bool first = true;
  for (const BindingProperty& property : pattern.properties) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    print_binding_property(property, ctx);
  }
  if (pattern.rest != nullptr) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    print_binding_rest_element(*pattern.rest, ctx);
  }
  print_soft_space();
  print_byte('}');
}

void Codegen::print_binding_property(const BindingProperty& property, PrintContext ctx) {
  bool shorthand = false;
  // Shorthand is considered only for a plain, non-computed identifier key, and only when the
  // option asks for it or the property was already marked shorthand. The bound name is looked for
  // directly in the value or on the left of a default, so both `{ a: a }` and `{ a: a = 1 }`
  // qualify.
  if (property.key.is_static_identifier() && !property.computed &&
      (options_.shorthand_properties || property.shorthand)) {
    const BindingPatternKind& value = property.value.kind;
    const BindingIdentifier* id = nullptr;
    if (value.is_binding_identifier()) {
      id = value.as_binding_identifier();
    } else if (value.is_assignment_pattern() &&
               value.as_assignment_pattern()->left.kind.is_binding_identifier()) {
      id = value.as_assignment_pattern()->left.kind.as_binding_identifier();
    }
    // Compares the name as it will be printed. If the binding `a` is printed as `b`, the names
    // differ and the result is `{ a: b }`, which still reads property `a`; a shorthand `{ b }`
    // would read another property.
    shorthand = id != nullptr &&
                printed_name_of_binding(*id) == property.key.as_static_identifier()->name.view();
  }
  if (!shorthand) {
    print_property_key(property.key, property.computed);
    print_byte(':');
    print_soft_space();
  }
  // In the shorthand case this alone writes the name, along with any default, giving `{ a = 1 }`.
  print_binding_pattern(property.value, ctx);
}

void Codegen::print_array_pattern(const ArrayPattern& pattern, PrintContext ctx) {
  add_source_mapping(pattern.span);
  print_byte('[');
  const std::uint32_t n = pattern.elements.size();
  for (std::uint32_t i = 0; i < n; ++i) {
    if (i > 0) {
      print_byte(',');
      print_soft_space();
    }
    const BindingPattern& element = pattern.elements[i];
    // A hole prints nothing; the commas around it keep its position.
    if (element.optional != 2) print_binding_pattern(element, ctx);
  }
  // This comma either separates the rest element or preserves a final hole. For `a` and a hole the
  // loop yields `[a, ` and this makes it `[a, ,]`; without it the hole would be lost, because one
  // trailing comma adds no element. The `n > 0` test also guards the `n - 1` index.
  if (n > 0 && (pattern.rest != nullptr || pattern.elements[n - 1].optional == 2)) print_byte(',');
  if (pattern.rest != nullptr) {
    print_soft_space();
    print_binding_rest_element(*pattern.rest, ctx);
  }
  print_byte(']');
}

void Codegen::print_binding_rest_element(const BindingRestElement& rest, PrintContext ctx) {
  add_source_mapping(rest.span);
  print_str("...");
  // The argument may itself be a pattern, as in `...[a, b]`, so it goes back through the general
  // printer.
  print_binding_pattern(rest.argument, ctx);
}

}  // namespace velk
