// Classes: the head with its heritage clauses, the body, and every kind of class element with the
// checks of its modifiers and names.

#include "parser/declarations.h"
#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

struct HeritageEntry {
  Expression expression;
  TSTypeParameterInstantiation* type_arguments = nullptr;
  Span span;
};

// Gathers the heritage clauses of one class head, in whatever order and number they were written.
// `first_extends` means something only when `has_extends` is set. `implements_span` is the keyword
// of the first `implements` clause and doubles as the sign that one was seen.
struct Heritage {
  bool has_extends = false;
  HeritageEntry first_extends;
  ArenaVector<TSClassImplements> implements;
  std::optional<Span> implements_span;
};

constexpr ModifierSet kAllModifiers = 0xffff;

// A member holds one accessibility even if several were written: the first match wins, so `private
// public x` counts as public.
TSAccessibility accessibility_of(ModifierSet flags) {
  if ((flags & modifier_set::PUBLIC) != 0) return TSAccessibility::Public;
  if ((flags & modifier_set::PROTECTED) != 0) return TSAccessibility::Protected;
  if ((flags & modifier_set::PRIVATE) != 0) return TSAccessibility::Private;
  return kTSAccessibilityAbsent;
}

template <class F>
void for_each_modifier(const Modifiers& modifiers, F visit) {
  if (modifiers.modifiers.is_absent()) return;
  for (const Modifier& modifier : modifiers.modifiers) visit(modifier);
}

// A key whose name is known without evaluation: a plain name or a string.
std::optional<std::string_view> plain_key_name(PropertyKey key) {
  // Numbers, private names and other expressions give no name. The tag doesn't tell `'a'` from a
  // computed `['a']`, so callers that apply a naming rule check `computed` first.
  if (key.tag == PropertyKeyKind::StaticIdentifier) return key.as_static_identifier()->name.view();
  if (key.tag == PropertyKeyKind::StringLiteral)
    return key.as_expression().as_string_literal()->value.view();
  return std::nullopt;
}

Span property_key_span(PropertyKey key) { return *static_cast<const Span*>(key.ptr); }

// The member's name in the abstract-member messages.
std::string_view key_source_text(const ParserState& p, PropertyKey key) {
  if (std::optional<std::string_view> name = plain_key_name(key)) return *name;
  return p.source_of(property_key_span(key));
}

// `*` counts as a start because `parse_class_property_or_method` consumes a generator's star
// before the name, and `[` because it opens a computed key.
bool can_start_class_element_name(TokenKind kind) {
  return kind == TokenKind::Ident || is_any_keyword(kind) || is_number_kind(kind) ||
         kind == TokenKind::Str || kind == TokenKind::LBrack || kind == TokenKind::Star ||
         kind == TokenKind::PrivateIdentifier;
}

void parse_extends_clause(ParserState& p, Heritage& heritage) {
  Span keyword = p.token_span();
  // Misplaced and repeated clauses are reported but parsed all the same, so the class body after
  // them is still reached. A clause that is both gets just the first message.
  if (heritage.has_extends) {
    p.push_error(extends_clause_already_seen(keyword));
  } else if (heritage.implements_span) {
    p.push_error(extends_after_implements(keyword, *heritage.implements_span));
  }
  p.advance();
  heritage.has_extends = true;
  bool first = true;
  while (true) {
    std::uint32_t start = p.token_start();
    Expression expression = parse_lhs_expression(p);
    TSTypeParameterInstantiation* type_arguments = nullptr;
    // The expression parser may already have taken the `<T>` of `extends Base<T>` as an
    // instantiation. It is unwrapped so that `super_class` is `Base` alone and the arguments go to
    // `super_type_arguments`, as they do when read separately below.
    if (expression.is_ts_instantiation_expression()) {
      TSInstantiationExpression* instantiation = expression.as_ts_instantiation_expression();
      type_arguments = instantiation->type_arguments;
      expression = instantiation->expression;
    } else if (p.is_typescript) {
      type_arguments = parse_reference_type_arguments(p);
    }
    if (first) {
      heritage.first_extends =
          HeritageEntry{expression, type_arguments, Span(start, p.previous_token_end)};
      first = false;
    }
    // A class has one super class. TypeScript reads a list and drops the rest for its checker to
    // report; in JavaScript the comma is a syntax error, left to the body's `{` expectation, since
    // dropping the entries would lose their evaluation.
    if (!p.is_typescript || !p.at(TokenKind::Comma)) break;
    p.bump();
  }
}

// Takes the clauses in any order and number, so that a wrong order or a repetition gets its own
// message instead of failing at the body. The entries of all `implements` clauses are joined into
// one list, while only the first keyword's span is kept for later messages to point at.
Heritage parse_heritage_clauses(ParserState& p) {
  Heritage heritage{false, HeritageEntry{}, ArenaVector<TSClassImplements>(p.arena()),
                    std::nullopt};
  // `implements` clauses belong to TypeScript; in JavaScript the word ends the head and the body
  // expected next reports it.
  while (true) {
    if (p.at(TokenKind::Extends)) {
      parse_extends_clause(p, heritage);
    } else if (p.is_typescript && p.at(TokenKind::Implements)) {
      Span keyword = p.token_span();
      if (heritage.implements_span) {
        p.push_error(implements_clause_already_seen(keyword, *heritage.implements_span));
      } else {
        heritage.implements_span = keyword;
      }
      heritage.implements.append(parse_implements_clause(p));
    } else {
      break;
    }
  }
  return heritage;
}

// Rules for names with a special meaning, applied only where the name is known while parsing, so
// `['constructor']` is exempt. A static member may be called `constructor` but not `prototype`,
// except in ambient code; for instance members it is the other way round. Needs `value` to be set,
// since the async and generator flags are read from the function.
void check_method_name(ParserState& p, const MethodDefinition& method) {
  if (method.computed) return;
  std::optional<std::string_view> name = plain_key_name(method.key);
  if (!name) return;
  Span key_span = property_key_span(method.key);
  if (method.is_static) {
    if (*name == "prototype" && !p.has_context(context::AMBIENT)) {
      p.push_error(static_prototype(key_span));
    }
    return;
  }
  // The errors add up rather than exclude each other: `async *constructor() {}` yields both the
  // async and the generator message. Such a generator arrives as an ordinary method, because its
  // `*` kept it from being parsed as a constructor.
  if (*name != "constructor") return;
  if (method.kind == MethodDefinitionKind::Get || method.kind == MethodDefinitionKind::Set) {
    p.push_error(constructor_getter_setter(key_span));
  }
  if (method.value->async) p.push_error(constructor_async(key_span));
  if (method.value->generator) p.push_error(constructor_generator(key_span));
}

// Has to run directly after the function is parsed, since the span ends at the last token
// consumed. The static, override, abstract and accessibility state is taken from `modifiers` here,
// so methods, accessors and constructors treat it alike.
MethodDefinition* new_method(ParserState& p, std::uint32_t start,
                             const ArenaVector<Decorator>& decorators, PropertyKeyResult key,
                             Function* function, MethodDefinitionKind kind,
                             const Modifiers& modifiers, bool optional) {
  MethodDefinition* method = p.arena().make<MethodDefinition>();
  method->span = Span(start, p.previous_token_end);
  method->decorators = decorators;
  method->key = key.key;
  method->value = function;
  method->type = modifiers.contains(modifier_set::ABSTRACT)
                     ? MethodDefinitionType::TSAbstractMethodDefinition
                     : MethodDefinitionType::MethodDefinition;
  method->kind = kind;
  method->computed = key.computed;
  method->is_static = modifiers.contains(modifier_set::STATIC);
  method->override = modifiers.contains(modifier_set::OVERRIDE);
  method->optional = optional;
  method->accessibility = accessibility_of(modifiers.flags);
  return method;
}

PropertyKeyResult parse_class_element_name(ParserState& p, const Modifiers& modifiers) {
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    if (modifier.kind == ModifierKeyword::Const) {
      p.push_error(const_class_member(modifier.span));
    } else if (modifier.kind == ModifierKeyword::In || modifier.kind == ModifierKeyword::Out) {
      p.push_error(modifier_only_on_class_type_parameter(modifier.kind, modifier.span));
    }
  });
  if (!p.at(TokenKind::PrivateIdentifier)) return parse_property_key(p);
  Span span = p.token_span();
  ArenaStringView name = p.token_value();
  p.bump();
  if (p.is_typescript) {
    for_each_modifier(modifiers, [&](const Modifier& modifier) {
      if ((modifier_keyword_flag(modifier.kind) & modifier_set::ACCESSIBILITY) != 0) {
        p.push_error(accessibility_modifier_on_private_identifier(modifier.span));
      }
    });
  }
  if (name == std::string_view("constructor")) p.push_error(private_name_constructor(span));
  return PropertyKeyResult{
      PropertyKey(p.arena().make<PrivateIdentifier>(PrivateIdentifier{span, name})), false};
}

// Entered with `get` or `set` already consumed, so the current token is the name. Getters and
// setters go through the same parsing; their differing parameter rules are checked on the finished
// function.
ClassElement parse_class_accessor(ParserState& p, std::uint32_t start, MethodDefinitionKind kind,
                                  const Modifiers& modifiers,
                                  const ArenaVector<Decorator>& decorators) {
  PropertyKeyResult key = parse_class_element_name(p, modifiers);
  Function* function = parse_function_rest(
      p, start, BindingIdentifier::absent(), modifiers.contains(modifier_set::ASYNC), false,
      FunctionKind::ClassMethod, FormalParameterKind::UniqueFormalParameters, no_modifiers());
  MethodDefinition* method =
      new_method(p, start, decorators, key, function, kind, modifiers, false);
  check_method_name(p, *method);
  if (kind == MethodDefinitionKind::Get) {
    check_getter_parameters(p, *function);
  } else {
    check_setter_parameters(p, *function);
  }
  if (modifiers.contains(modifier_set::ABSTRACT) && function->body != nullptr) {
    p.push_error(
        abstract_accessor_implementation(key_source_text(p, key.key), property_key_span(key.key)));
  }
  // Takes `declare` and `async` out of the full mask. `async` is nevertheless passed to the
  // function above, so `async get x() {}` is parsed as written and judged here.
  verify_modifiers(
      p, modifiers,
      kAllModifiers & static_cast<ModifierSet>(~(modifier_set::DECLARE | modifier_set::ASYNC)),
      false);
  return ClassElement(method);
}

// The function is parsed as freely as a method; a `this` parameter or type parameters are then
// reported from the finished node, which lets parsing go on past them. The key may be the keyword
// or the string `'constructor'`, and the caller has checked that it is one of the two.
ClassElement parse_class_constructor(ParserState& p, std::uint32_t start,
                                     const Modifiers& modifiers,
                                     const ArenaVector<Decorator>& decorators) {
  PropertyKeyResult key;
  if (p.at(TokenKind::Str)) {
    key = parse_property_key(p);
  } else {
    key.key = PropertyKey(
        p.arena().make<IdentifierName>(IdentifierName{p.token_span(), p.token_value()}));
    p.advance_name();
  }
  Function* function = parse_function_rest(
      p, start, BindingIdentifier::absent(), modifiers.contains(modifier_set::ASYNC), false,
      FunctionKind::ClassConstructor, FormalParameterKind::UniqueFormalParameters, no_modifiers());
  MethodDefinition* method = new_method(p, start, decorators, key, function,
                                        MethodDefinitionKind::Constructor, modifiers, false);
  method->is_static = false;
  check_method_name(p, *method);
  if (function->this_param != nullptr) {
    p.push_error(constructor_this_parameter(function->this_param->span));
  }
  if (function->type_parameters != nullptr) {
    p.push_error(constructor_type_parameters(function->type_parameters->span));
  }
  return ClassElement(method);
}

// A field ends at `;`, `}`, the end of the text or a line break.
bool expect_field_end(ParserState& p) {
  // Only the semicolon is consumed. A `}` is left for the class body, and a token on a new line
  // begins the next element, so `a` and `b` on two lines are two fields, while `a b` on one line
  // is fatal. False tells the caller to give up on the element.
  if (p.at(TokenKind::Semicolon)) {
    p.bump();
    return true;
  }
  if (p.at(TokenKind::RCurly) || p.at(TokenKind::Eof) || p.token.is_on_new_line) return true;
  p.set_fatal_error(expect_token(";", kind_text(p.kind()), p.token_span()));
  return false;
}

ClassElement parse_accessor_property(ParserState& p, std::uint32_t start, PropertyKeyResult key,
                                     bool definite, std::optional<Span> question,
                                     const Modifiers& modifiers,
                                     const ArenaVector<Decorator>& decorators) {
  if (question) p.push_error(optional_accessor_property(*question));
  // Only the string spelling is tested: without `static`, a bare `constructor` has already gone to
  // `parse_class_constructor`. `accessor 'constructor' = 1` gets here because no parenthesis
  // follows the string.
  if (!key.computed && key.key.tag == PropertyKeyKind::StringLiteral &&
      key.key.as_expression().as_string_literal()->value == std::string_view("constructor")) {
    p.push_error(accessor_named_constructor(property_key_span(key.key)));
  }
  TSTypeAnnotation* annotation = parse_type_annotation(p);
  Expression value = Expression::absent();
  if (p.at(TokenKind::Eq)) {
    p.bump();
    value = parse_assignment_expression(p);
  }
  p.expect_statement_end();
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    switch (modifier.kind) {
      case ModifierKeyword::Async:
      case ModifierKeyword::Const:
      case ModifierKeyword::Declare:
      case ModifierKeyword::In:
      case ModifierKeyword::Readonly:
      case ModifierKeyword::Out:
      case ModifierKeyword::Default:
      case ModifierKeyword::Export:
        p.push_error(accessor_modifier(modifier));
        break;
      default:
        break;
    }
  });
  AccessorProperty* property = p.arena().make<AccessorProperty>();
  property->span = Span(start, p.previous_token_end);
  property->decorators = decorators;
  property->key = key.key;
  property->type_annotation = annotation;
  property->value = value;
  property->type = modifiers.contains(modifier_set::ABSTRACT)
                       ? AccessorPropertyType::TSAbstractAccessorProperty
                       : AccessorPropertyType::AccessorProperty;
  property->computed = key.computed;
  property->is_static = modifiers.contains(modifier_set::STATIC);
  property->override = modifiers.contains(modifier_set::OVERRIDE);
  property->definite = definite;
  property->accessibility = accessibility_of(modifiers.flags);
  return ClassElement(property);
}

ClassElement parse_property_definition(ParserState& p, std::uint32_t start, PropertyKeyResult key,
                                       bool definite, bool optional, const Modifiers& modifiers,
                                       const ArenaVector<Decorator>& decorators) {
  TSTypeAnnotation* annotation = parse_type_annotation(p);
  Expression value = Expression::absent();
  if (p.at(TokenKind::Eq)) {
    p.bump();
    // One assignment expression, then the field end: `x = 1, y = 2` is no field list (and no
    // sequence assigning a global `y`).
    ContextFlags saved = p.context;
    // The initializer runs on its own and not as part of the enclosing function, so `yield` and
    // `await` lose the meaning they have there, even in a class inside an async generator. `IN` is
    // set because `in` is an ordinary operator here, also when the class stands in a `for` head.
    p.context =
        static_cast<ContextFlags>((p.context | context::IN) & ~(context::YIELD | context::AWAIT));
    value = parse_assignment_expression(p);
    p.context = saved;
  }
  if (!expect_field_end(p)) return placeholder_class_element(p.arena());
  Span key_span = property_key_span(key.key);
  if (!key.computed) {
    if (std::optional<std::string_view> name = plain_key_name(key.key)) {
      // Applies to static and instance fields alike. It is met by `'constructor' = 1` and by
      // `static constructor = 1`; a bare `constructor` without `static` is parsed as the
      // constructor.
      if (*name == "constructor") p.push_error(field_named_constructor(key_span));
      // A `declare` field is parsed with `AMBIENT` set by `parse_class_element_rest`, so `declare
      // static prototype: T` passes.
      if (modifiers.contains(modifier_set::STATIC) && *name == "prototype" &&
          !p.has_context(context::AMBIENT)) {
        p.push_error(static_prototype(key_span));
      }
    }
  }
  if (modifiers.contains(modifier_set::ABSTRACT) && !value.is_absent()) {
    p.push_error(abstract_property_initializer(key_source_text(p, key.key), key_span));
  }
  PropertyDefinition* property = p.arena().make<PropertyDefinition>();
  property->span = Span(start, p.previous_token_end);
  property->decorators = decorators;
  property->key = key.key;
  property->type_annotation = annotation;
  property->value = value;
  property->type = modifiers.contains(modifier_set::ABSTRACT)
                       ? PropertyDefinitionType::TSAbstractPropertyDefinition
                       : PropertyDefinitionType::PropertyDefinition;
  property->computed = key.computed;
  property->is_static = modifiers.contains(modifier_set::STATIC);
  property->declare = modifiers.contains(modifier_set::DECLARE);
  property->override = modifiers.contains(modifier_set::OVERRIDE);
  property->optional = optional;
  property->definite = definite;
  property->readonly = modifiers.contains(modifier_set::READONLY);
  property->accessibility = accessibility_of(modifiers.flags);
  return ClassElement(property);
}

// Methods and fields share their beginning, so star, name and `?` are read before it is known
// which one follows. A `(` or `<` then decides for a method, and without them or a star the
// element is a field or an `accessor` property.
ClassElement parse_class_property_or_method(ParserState& p, std::uint32_t start,
                                            const Modifiers& modifiers,
                                            const ArenaVector<Decorator>& decorators) {
  bool is_generator = false;
  if (p.at(TokenKind::Star)) {
    p.bump();
    is_generator = true;
  }
  PropertyKeyResult key = parse_class_element_name(p, modifiers);
  std::optional<Span> question;
  if (p.at(TokenKind::Question)) {
    question = p.token_span();
    p.bump();
  }
  // A star settles it without a parenthesis: `*x = 1` is handled as a method, leaving
  // `parse_function_rest` to deal with the missing parameter list.
  if (is_generator || p.at(TokenKind::LParen) || p.at(TokenKind::LAngle)) {
    for_each_modifier(modifiers, [&](const Modifier& modifier) {
      if (modifier.kind == ModifierKeyword::Declare) {
        p.push_error(modifier_on_class_element_kind(modifier, true));
      } else if (modifier.kind == ModifierKeyword::Readonly) {
        p.push_error(modifier_only_on_property_or_index_signature(modifier, true));
      }
    });
    Function* function = parse_function_rest(
        p, start, BindingIdentifier::absent(), modifiers.contains(modifier_set::ASYNC),
        is_generator, FunctionKind::ClassMethod, FormalParameterKind::UniqueFormalParameters,
        no_modifiers());
    MethodDefinition* method =
        new_method(p, start, decorators, key, function, MethodDefinitionKind::Method, modifiers,
                   question.has_value());
    check_method_name(p, *method);
    if (method->type == MethodDefinitionType::TSAbstractMethodDefinition &&
        function->body != nullptr) {
      p.push_error(
          abstract_method_implementation(key_source_text(p, key.key), property_key_span(key.key)));
    }
    return ClassElement(method);
  }
  bool definite = false;
  if (p.at(TokenKind::Bang)) {
    p.bump();
    definite = true;
    // The span is widened by one to take in the `!`: for `x?!` the `?` covers 1..2 and the message
    // 1..3.
    if (question)
      p.push_error(optional_definite_property(Span(question->start, question->end + 1)));
  }
  if (modifiers.contains(modifier_set::ACCESSOR)) {
    return parse_accessor_property(p, start, key, definite, question, modifiers, decorators);
  }
  return parse_property_definition(p, start, key, definite, question.has_value(), modifiers,
                                   decorators);
}

ClassElement parse_static_block(ParserState& p, std::uint32_t start, const Modifiers& modifiers,
                                const ArenaVector<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    p.push_error(decorators_not_valid_here(decorator.span));
  }
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    p.push_error(modifiers_cannot_appear_here(modifier.span));
  });
  p.advance_keyword();
  ContextFlags saved = p.context;
  // The block is a boundary like a function's: `yield` and `return` of an enclosing function must
  // not reach into it. `AWAIT` is set so that `await` is treated as reserved, as
  // `parse_object_binding_pattern` does for a shorthand `{await}`.
  p.context =
      static_cast<ContextFlags>((p.context | context::AWAIT) & ~(context::YIELD | context::RETURN));
  BlockStatement* block = parse_block_statement(p);
  p.context = saved;
  StaticBlock* static_block = p.arena().make<StaticBlock>();
  static_block->span = Span(start, p.previous_token_end);
  static_block->body = block->body;
  return ClassElement(static_block);
}

// TypeScript `[key: string]: T` in a class body.
ClassElement parse_class_index_signature(ParserState& p, std::uint32_t start,
                                         const Modifiers& modifiers,
                                         const ArenaVector<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    p.push_error(decorators_not_valid_here(decorator.span));
  }
  // Set while walking the list, which makes the order test work: in `readonly static [k: string]:
  // T` the flag is already true when `static` is met and an error is reported; in `static
  // readonly` it is still false.
  bool readonly_seen = false;
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    switch (modifier.kind) {
      case ModifierKeyword::Readonly:
        readonly_seen = true;
        break;
      case ModifierKeyword::Static:
        if (readonly_seen) {
          p.push_error(modifier_must_precede_other_modifier(modifier, ModifierKeyword::Readonly));
        }
        break;
      default:
        p.push_error(
            modifier_on_index_signature(modifier, modifier_set::STATIC | modifier_set::READONLY));
        break;
    }
  });
  return ClassElement(parse_index_signature(p, start, modifiers.flags));
}

// The parenthesis decides: `'constructor'() {}` is the constructor, whereas `'constructor' = 1` is
// a field. The lookahead comes last, so it is done only for a matching string.
bool at_string_constructor(ParserState& p) {
  return p.at(TokenKind::Str) && p.token_value() == std::string_view("constructor") &&
         p.peek_token().kind == TokenKind::LParen;
}

// The element after its decorators and modifiers.
ClassElement parse_class_element_rest(ParserState& p, std::uint32_t start,
                                      const Modifiers& modifiers,
                                      const ArenaVector<Decorator>& decorators) {
  // The order of the tests matters, because several of these words are also valid names. `static`
  // opens a block only directly before `{`; otherwise it falls through and is read as a name.
  if (p.at(TokenKind::Static) && p.peek_token().kind == TokenKind::LCurly) {
    return parse_static_block(p, start, modifiers, decorators);
  }
  if (p.at(TokenKind::Get) || p.at(TokenKind::Set)) {
    MethodDefinitionKind kind =
        p.at(TokenKind::Get) ? MethodDefinitionKind::Get : MethodDefinitionKind::Set;
    // When `try_consume_modifier` declines, the word is itself the name, as in `get() {}` or `set
    // = 1`, and goes on to the tests below. `kind` is worked out beforehand because success moves
    // past the word.
    if (try_consume_modifier(p)) return parse_class_accessor(p, start, kind, modifiers, decorators);
  }
  if (!modifiers.contains(modifier_set::STATIC) &&
      (p.at(TokenKind::Constructor) || at_string_constructor(p))) {
    return parse_class_constructor(p, start, modifiers, decorators);
  }
  // Has to precede the general case, which would take the `[` for a computed key.
  if (p.is_typescript && is_index_signature_start(p)) {
    return parse_class_index_signature(p, start, modifiers, decorators);
  }
  if (can_start_class_element_name(p.kind())) {
    ContextFlags saved = p.context;
    // A `declare` field is ambient for the length of this element; the context is put back so that
    // the next one is not affected.
    if (modifiers.contains(modifier_set::DECLARE)) p.context |= context::AMBIENT;
    ClassElement element = parse_class_property_or_method(p, start, modifiers, decorators);
    p.context = saved;
    return element;
  }
  p.report_unexpected();
  return placeholder_class_element(p.arena());
}

ClassElement parse_class_element(ParserState& p) {
  std::uint32_t start = p.token_start();
  ArenaVector<Decorator> decorators = parse_decorators(p);
  Modifiers modifiers = parse_modifiers(p, true, true);
  for_each_modifier(modifiers, [&](const Modifier& modifier) {
    if (modifier.kind == ModifierKeyword::Export) {
      p.push_error(modifier_on_class_element_kind(modifier, false));
    }
  });
  ClassElement element = parse_class_element_rest(p, start, modifiers, decorators);
  // Whether a body exists is known only after parsing, so decorators are judged last. This covers
  // constructors and accessors too, as they are also `MethodDefinition` elements.
  if (element.tag == ClassElementKind::MethodDefinition &&
      element.as_method_definition()->value->body == nullptr) {
    for (const Decorator& decorator : decorators) {
      p.push_error(decorator_on_overload(decorator.span));
    }
  }
  return element;
}

}  // namespace

// Entered on the `class` keyword, with the modifiers and decorators already parsed by the caller.
// The parts are read in source order: name, type parameters, heritage clauses, body. Only then are
// the class's own modifiers verified and its span closed.
Class* parse_class(ParserState& p, std::uint32_t start, ClassType type, const Modifiers& modifiers,
                   ArenaVector<Decorator> decorators) {
  NestingGuard guard(p);
  Class* result = p.arena().make<Class>();
  result->decorators = decorators;
  result->type = type;
  // Classes can nest through their elements, so the depth is bounded. The early result gets an
  // empty body and an empty `implements` list, so that both can be walked as usual.
  if (guard.too_deep()) {
    result->body =
        p.arena().make<ClassBody>(ClassBody{Span(), ArenaVector<ClassElement>(p.arena())});
    result->implements = ArenaVector<TSClassImplements>(p.arena());
    return result;
  }
  p.advance();
  // A decorated class expression begins at its first decorator; a declaration keeps the start its
  // caller chose.
  if (type == ClassType::ClassExpression && !decorators.empty()) start = decorators[0].span.start;
  TokenKind name_kind = p.kind();
  // The name is optional here and its absence isn't reported. Contextual keywords are accepted as
  // names but reserved words aren't, so `class extends B {}` is anonymous. `implements` is singled
  // out because it opens a heritage clause.
  if (name_kind == TokenKind::Ident ||
      (is_any_keyword(name_kind) && !kind_in(name_kind, TokenKind::Break, TokenKind::With) &&
       name_kind != TokenKind::Implements &&
       !kind_in(name_kind, TokenKind::True, TokenKind::Null))) {
    result->id = parse_binding_identifier(p);
  }
  if (p.is_typescript) result->type_parameters = parse_type_parameters(p);
  Heritage heritage = parse_heritage_clauses(p);
  if (heritage.has_extends) {
    result->super_class = heritage.first_extends.expression;
    result->super_type_arguments = heritage.first_extends.type_arguments;
  }
  result->implements = heritage.implements;

  Span opening = p.token_span();
  p.expect(TokenKind::LCurly);
  ArenaVector<ClassElement> elements(p.arena());
  // Besides the brace, the end of input, an undetermined token or a fatal error stops the loop,
  // which might otherwise never end. Stray semicolons are legal between elements and leave no
  // node.
  while (!p.at(TokenKind::RCurly) && !p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) &&
         !p.has_fatal_error()) {
    if (p.at(TokenKind::Semicolon)) {
      p.bump();
      continue;
    }
    elements.push(parse_class_element(p));
  }
  p.expect_closing(TokenKind::RCurly, opening);
  result->body =
      p.arena().make<ClassBody>(ClassBody{Span(opening.start, p.previous_token_end), elements});
  verify_modifiers(p, modifiers, modifier_set::DECLARE | modifier_set::ABSTRACT, true);
  result->span = Span(start, p.previous_token_end);
  result->abstract = modifiers.contains(modifier_set::ABSTRACT);
  result->declare = modifiers.contains(modifier_set::DECLARE);
  return result;
}

Statement parse_class_declaration(ParserState& p, std::uint32_t start, StatementContext context,
                                  const Modifiers& modifiers, ArenaVector<Decorator> decorators) {
  Class* declaration = parse_class(p, start, ClassType::ClassDeclaration, modifiers, decorators);
  // A class can't be the lone body of a statement such as `if`. It is parsed in full first; the
  // message then covers the head only: in `if (x) class A {}` that is 7..15, up to the brace.
  if (is_single_statement_context(context)) {
    p.push_error(class_declaration_not_allowed(
        Span(declaration->span.start, declaration->body->span.start)));
  }
  return Statement::make_class_declaration(declaration);
}

}  // namespace velk
