// TypeScript types, type-parameter and type-argument lists. Types print as the tree holds them;
// parentheses come from TSParenthesizedType nodes, and are added only where a type without them
// would read back with a different grouping (a tree parsed without kept parentheses).

#include "allocator/fatal.h"
#include "codegen/codegen.h"

namespace velk {

namespace {

using TypeLevel = Codegen::TypeLevel;

// Ranks a type by how tightly its outermost syntax binds. print_ts_type_at compares these levels
// as numbers, so a looser form must have the smaller value. Conditional, function and constructor
// types rank lowest because their last part runs on as far to the right as it can.
TypeLevel level_of(const TSType& type) {
  switch (type.tag) {
    case TSType::Kind::TSConditionalType:
    case TSType::Kind::TSFunctionType:
    case TSType::Kind::TSConstructorType:
      return TypeLevel::FunctionLike;
    case TSType::Kind::TSUnionType:
      return TypeLevel::Union;
    case TSType::Kind::TSIntersectionType:
      return TypeLevel::Intersection;
    case TSType::Kind::TSTypeOperator:
    case TSType::Kind::TSInferType:
      return TypeLevel::Prefix;
    case TSType::Kind::JSDocNullableType:
      // One tag covers both spellings, `?T` and `T?`, so the flag has to decide the level.
      return type.as_jsdoc_nullable_type()->postfix ? TypeLevel::Postfix : TypeLevel::Prefix;
    case TSType::Kind::JSDocNonNullableType:
      return type.as_jsdoc_non_nullable_type()->postfix ? TypeLevel::Postfix : TypeLevel::Prefix;
    default:
      // Keywords, names, literals, tuples, arrays and the like can stand as an operand anywhere.
      // TSParenthesizedType also ends up here, which is why parentheses kept in the tree are not
      // doubled.
      return TypeLevel::Postfix;
  }
}

}  // namespace

// Prints a type as an operand that must bind at least as tightly as `required`. For the element of
// `(A | B)[]` the level is Union and Postfix is required, so it is wrapped. An equal level is not:
// `keyof keyof T` stays bare.
void Codegen::print_ts_type_at(const TSType& type, TypeLevel required, PrintContext ctx) {
  const bool wrap = static_cast<std::uint8_t>(level_of(type)) < static_cast<std::uint8_t>(required);
  if (wrap) print_byte('(');
  print_ts_type(type, ctx);
  if (wrap) print_byte(')');
}

// Writes the type alone; the colon in front of it is left to the caller.
void Codegen::print_type_annotation(const TSTypeAnnotation& annotation, PrintContext ctx) {
  print_ts_type(annotation.type_annotation, ctx);
}

void Codegen::print_ts_type(const TSType& type, PrintContext ctx) {
  // The context is passed by value, so the bit reaches whatever is printed inside this type but
  // not the caller. print_ts_signature_key depends on it to keep numeric keys as written.
  ctx |= TYPESCRIPT;
  constexpr TypeLevel kIntersection = TypeLevel::Intersection;
  constexpr TypeLevel kUnion = TypeLevel::Union;
  constexpr TypeLevel kPrefix = TypeLevel::Prefix;
  switch (type.tag) {
    case TSType::Kind::TSAnyKeyword:
      print_str("any");
      return;
    case TSType::Kind::TSBigIntKeyword:
      print_str("bigint");
      return;
    case TSType::Kind::TSBooleanKeyword:
      print_str("boolean");
      return;
    case TSType::Kind::TSIntrinsicKeyword:
      print_str("intrinsic");
      return;
    case TSType::Kind::TSNeverKeyword:
      print_str("never");
      return;
    case TSType::Kind::TSNullKeyword:
      print_str("null");
      return;
    case TSType::Kind::TSNumberKeyword:
      print_str("number");
      return;
    case TSType::Kind::TSObjectKeyword:
      print_str("object");
      return;
    case TSType::Kind::TSStringKeyword:
      print_str("string");
      return;
    case TSType::Kind::TSSymbolKeyword:
      print_str("symbol");
      return;
    case TSType::Kind::TSThisType:
      print_str("this");
      return;
    case TSType::Kind::TSUndefinedKeyword:
      print_str("undefined");
      return;
    case TSType::Kind::TSUnknownKeyword:
    case TSType::Kind::JSDocUnknownType:
      print_str("unknown");
      return;
    case TSType::Kind::TSVoidKeyword:
      print_str("void");
      return;
    case TSType::Kind::TSArrayType:
    case TSType::Kind::TSIndexedAccessType:
      // Suffix types do not recurse from here, because a long run of `[]` would take one stack
      // frame per suffix.
      print_ts_postfix_chain(type, ctx);
      return;
    case TSType::Kind::TSConditionalType: {
      const TSConditionalType* t = type.as_ts_conditional_type();
      // Requiring Union level puts parentheses around a conditional or function type on either
      // side of `extends`. Without them, `(A extends B ? C : D) extends E ? F : G` would read back
      // as a conditional nested in the false branch.
      print_ts_type_at(t->check_type, kUnion, ctx);
      print_str(" extends ");
      print_ts_type_at(t->extends_type, kUnion, ctx);
      print_str(" ? ");
      // The branches need no minimum level: `?` and `:` enclose the first, and the second runs to
      // the end. A chain of conditionals in the false branch therefore prints without parentheses.
      print_ts_type(t->true_type, ctx);
      print_str(" : ");
      print_ts_type(t->false_type, ctx);
      return;
    }
    case TSType::Kind::TSConstructorType: {
      const TSConstructorType* t = type.as_ts_constructor_type();
      if (t->abstract) print_str("abstract ");
      print_str("new ");
      if (t->type_parameters != nullptr) print_ts_type_parameters(*t->type_parameters, ctx);
      print_byte('(');
      if (t->params != nullptr) print_formal_parameters(*t->params, ctx);
      print_byte(')');
      print_ts_arrow_return_type(t->return_type, ctx);
      return;
    }
    case TSType::Kind::TSFunctionType: {
      const TSFunctionType* t = type.as_ts_function_type();
      if (t->type_parameters != nullptr) print_ts_type_parameters(*t->type_parameters, ctx);
      print_byte('(');
      if (t->this_param != nullptr) {
        if (t->params != nullptr) {
          print_this_parameter_prefix(*t->this_param, *t->params, ctx);
        }
      }
      if (t->params != nullptr) print_formal_parameters(*t->params, ctx);
      print_byte(')');
      print_ts_arrow_return_type(t->return_type, ctx);
      return;
    }
    case TSType::Kind::TSImportType:
      print_ts_import_type(*type.as_ts_import_type(), ctx);
      return;
    case TSType::Kind::TSInferType:
      print_str("infer ");
      // The parameter printer also writes a constraint, so `infer U extends string` is printed
      // complete by this one call.
      print_ts_type_parameter(*type.as_ts_infer_type()->type_parameter, ctx);
      return;
    case TSType::Kind::TSIntersectionType: {
      bool first = true;
      for (const TSType& member : type.as_ts_intersection_type()->types) {
        if (!first) {
          print_soft_space();
          print_byte('&');
          print_soft_space();
        }
        first = false;
        // Prefix level wraps a union, giving `(A | B) & C`; printed bare it would read back as `A
        // | (B & C)`. A nested intersection is wrapped too, which preserves the grouping of the
        // tree.
        print_ts_type_at(member, kPrefix, ctx);
      }
      return;
    }
    case TSType::Kind::TSLiteralType:
      print_ts_literal(type.as_ts_literal_type()->literal, ctx);
      return;
    case TSType::Kind::TSMappedType:
      print_ts_mapped_type(*type.as_ts_mapped_type(), ctx);
      return;
    case TSType::Kind::TSNamedTupleMember: {
      const TSNamedTupleMember* t = type.as_ts_named_tuple_member();
      // Named members are types of their own, so in `[...rest: T[]]` the tuple element printer
      // writes the dots and then arrives here through print_ts_type for the label and the element
      // type.
      print_identifier_name(t->label.span, t->label.name);
      if (t->optional) print_byte('?');
      print_byte(':');
      print_soft_space();
      print_ts_tuple_element(t->element_type, ctx);
      return;
    }
    case TSType::Kind::TSTemplateLiteralType: {
      const TSTemplateLiteralType* t = type.as_ts_template_literal_type();
      print_byte('`');
      VELK_ASSERT(!t->quasis.empty(), "template literal type without quasis");
      print_str(t->quasis[0].raw);
      // The text pieces surround the types, so piece i follows type i - 1. For `a${X}b${Y}c` the
      // piece `a` is already out; i = 1 writes X and `b`, and i = 2 writes Y and `c`. The size
      // test keeps the index within `types` when there are fewer types than gaps.
      for (std::uint32_t i = 1; i < t->quasis.size(); ++i) {
        if (i - 1 < t->types.size()) {
          print_str("${");
          print_ts_type(t->types[i - 1], ctx);
          print_byte('}');
        }
        print_str(t->quasis[i].raw);
      }
      print_byte('`');
      return;
    }
    case TSType::Kind::TSTupleType: {
      print_byte('[');
      bool first = true;
      for (const TSTupleElement& element : type.as_ts_tuple_type()->element_types) {
        if (!first) {
          print_byte(',');
          print_soft_space();
        }
        first = false;
        print_ts_tuple_element(element, ctx);
      }
      print_byte(']');
      return;
    }
    case TSType::Kind::TSTypeLiteral: {
      const TSTypeLiteral* t = type.as_ts_type_literal();
      add_source_mapping(t->span);
      print_byte('{');
      // Returns before any newline or change of indentation, so an empty type literal prints as
      // `{}`.
      if (t->members.empty()) {
        print_byte('}');
        return;
      }
      print_soft_newline();
      if (!options_.minify) ++indent_;
      print_ts_signature_members(t->members, ctx);
      if (!options_.minify) {
        --indent_;
        print_indent();
      }
      print_byte('}');
      return;
    }
    case TSType::Kind::TSTypeOperator: {
      const TSTypeOperator* t = type.as_ts_type_operator();
      print_str(as_text(t->op));
      // Must be a hard space, or minified output would join the operator to its operand, as in
      // `keyofT`.
      print_hard_space();
      // A union operand gets parentheses, since `keyof A | B` would apply the operator to A alone.
      // An array operand binds tighter than the operator, so `readonly T[]` needs none.
      print_ts_type_at(t->type_annotation, kPrefix, ctx);
      return;
    }
    case TSType::Kind::TSTypePredicate: {
      const TSTypePredicate* t = type.as_ts_type_predicate();
      if (t->asserts) print_str("asserts ");
      if (t->parameter_name.is_this()) {
        print_space_before_identifier();
        print_str("this");
      } else {
        print_identifier_reference(*t->parameter_name.as_identifier());
      }
      // An assertion may stop after its subject: `asserts x` has no type, while `asserts x is T`
      // does.
      if (t->type_annotation != nullptr) {
        print_str(" is ");
        print_ts_type(t->type_annotation->type_annotation, ctx);
      }
      return;
    }
    case TSType::Kind::TSTypeQuery: {
      const TSTypeQuery* t = type.as_ts_type_query();
      print_str("typeof ");
      // The operand is a value name or an import type, not an arbitrary type, so it is not sent
      // through print_ts_type.
      if (t->expr_name.is_ts_import_type()) {
        print_ts_import_type(*t->expr_name.as_ts_import_type(), ctx);
      } else {
        print_ts_type_name(t->expr_name.as_ts_type_name());
      }
      if (t->type_arguments != nullptr) print_ts_type_arguments(*t->type_arguments, ctx);
      return;
    }
    case TSType::Kind::TSTypeReference: {
      const TSTypeReference* t = type.as_ts_type_reference();
      print_ts_type_name(t->type_name);
      if (t->type_arguments != nullptr) print_ts_type_arguments(*t->type_arguments, ctx);
      return;
    }
    case TSType::Kind::TSUnionType: {
      bool first = true;
      for (const TSType& member : type.as_ts_union_type()->types) {
        if (!first) {
          print_soft_space();
          print_byte('|');
          print_soft_space();
        }
        first = false;
        // An intersection may stand bare inside a union, as in `A | B & C`. A function type may
        // not: `(() => void) | string` without parentheses would make the union its return type.
        print_ts_type_at(member, kIntersection, ctx);
      }
      return;
    }
    case TSType::Kind::TSParenthesizedType:
      print_byte('(');
      // The contents need no minimum level, because the parentheses from the tree already enclose
      // them.
      print_ts_type(type.as_ts_parenthesized_type()->type_annotation, ctx);
      print_byte(')');
      return;
    case TSType::Kind::JSDocNullableType: {
      const JSDocNullableType* t = type.as_jsdoc_nullable_type();
      // Only the suffix spelling belongs to a chain. The prefix one is printed here and treats its
      // operand as a type operator does, so `?(A | B)` keeps its parentheses.
      if (t->postfix) {
        print_ts_postfix_chain(type, ctx);
      } else {
        print_byte('?');
        print_ts_type_at(t->type_annotation, kPrefix, ctx);
      }
      return;
    }
    case TSType::Kind::JSDocNonNullableType: {
      const JSDocNonNullableType* t = type.as_jsdoc_non_nullable_type();
      if (t->postfix) {
        print_ts_postfix_chain(type, ctx);
      } else {
        print_byte('!');
        print_ts_type_at(t->type_annotation, kPrefix, ctx);
      }
      return;
    }
  }
  fatal_error("TypeScript type tag that cannot occur");
}

namespace {

// The operand of a postfix type (T[], T[K], T?, T!), or null for any other type.
const TSType* postfix_operand(const TSType& type) {
  // This list must match the types that print_ts_type hands to print_ts_postfix_chain. If one were
  // handed over but had no operand here, the chain would pass it straight back and the two would
  // call each other without end. The pointer returned refers into the tree, not to a copy.
  switch (type.tag) {
    case TSType::Kind::TSArrayType:
      return &type.as_ts_array_type()->element_type;
    case TSType::Kind::TSIndexedAccessType:
      return &type.as_ts_indexed_access_type()->object_type;
    case TSType::Kind::JSDocNullableType: {
      const JSDocNullableType* t = type.as_jsdoc_nullable_type();
      return t->postfix ? &t->type_annotation : nullptr;
    }
    case TSType::Kind::JSDocNonNullableType: {
      const JSDocNonNullableType* t = type.as_jsdoc_non_nullable_type();
      return t->postfix ? &t->type_annotation : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// `T[][]...[]` and `T[A][B]...` nest to the left one node per suffix, with no bound on their
// length: walk down to the innermost operand in a loop, then write the suffixes back up.
void Codegen::print_ts_postfix_chain(const TSType& type, PrintContext ctx) {
  // The stack is a member shared by nested calls: an index type or the innermost operand can hold
  // another chain. The size on entry marks where this call's entries begin, so the entries of an
  // outer chain stay untouched.
  const std::size_t bottom = ts_postfix_stack_.size();
  const TSType* current = &type;
  for (const TSType* operand = postfix_operand(*current); operand != nullptr;
       operand = postfix_operand(*current)) {
    // Outer suffixes go in first and so come out last. For `T[][K]` the indexed access is pushed,
    // then the array; T is printed, and popping gives `[]` and then `[K]`.
    ts_postfix_stack_.push_back(current);
    current = operand;
  }
  // What is left has no suffix of its own, so print_ts_type does not come back here with the same
  // node. Postfix level wraps anything looser, such as the union in `(A | B)[]`.
  print_ts_type_at(*current, TypeLevel::Postfix, ctx);
  while (ts_postfix_stack_.size() > bottom) {
    // The reference is to the tree node, not to the stack slot, so it stays valid after the pop
    // and while the index type below pushes entries of its own.
    const TSType& link = *ts_postfix_stack_.back();
    ts_postfix_stack_.pop_back();
    switch (link.tag) {
      case TSType::Kind::TSArrayType:
        print_str("[]");
        break;
      case TSType::Kind::TSIndexedAccessType:
        print_byte('[');
        // The square brackets enclose the index, so a union such as `T[A | B]` needs no
        // parentheses.
        print_ts_type(link.as_ts_indexed_access_type()->index_type, ctx);
        print_byte(']');
        break;
      case TSType::Kind::JSDocNullableType:
        print_byte('?');
        break;
      default:
        // Only tags accepted by postfix_operand are pushed, and with the three above handled, the
        // non-nullable type is the one that remains.
        print_byte('!');
        break;
    }
  }
}

// Function and constructor types state their result after an arrow, where signatures use a colon,
// hence a separate method from print_ts_signature_return_type.
void Codegen::print_ts_arrow_return_type(const TSTypeAnnotation* return_type, PrintContext ctx) {
  print_soft_space();
  print_str("=>");
  print_soft_space();
  if (return_type != nullptr) print_ts_type(return_type->type_annotation, ctx);
}

void Codegen::print_ts_import_type(const TSImportType& type, PrintContext ctx) {
  print_str("import(");
  const TSType& argument = type.argument;
  // String literals are picked out here because the general route ends in print_ts_literal, which
  // allows the string printer to choose a backtick.
  if (argument.is_ts_literal_type() && argument.as_ts_literal_type()->literal.is_string_literal()) {
    // TypeScript accepts only a quoted string here, never a template.
    print_string_literal(*argument.as_ts_literal_type()->literal.as_string_literal(), false);
  } else {
    print_ts_type(argument, ctx);
  }
  if (type.options != nullptr) {
    print_str(", ");
    print_ts_import_type_options(*type.options);
  }
  print_byte(')');
  // The qualifier comes after the closing parenthesis and before the type arguments, as in
  // `import("m").A.B<T>`.
  if (!type.qualifier.is_absent()) {
    print_byte('.');
    print_ts_import_type_qualifier(type.qualifier);
  }
  if (type.type_arguments != nullptr) print_ts_type_arguments(*type.type_arguments, ctx);
}

// `{ with: { "resolution-mode": "import" } }`: an object literal whose attribute values
// TypeScript reads only from quoted strings, so no string in it takes the backtick.
void Codegen::print_ts_import_type_options(const ObjectExpression& object) {
  add_source_mapping(object.span);
  print_byte('{');
  bool first = true;
  for (const ObjectPropertyKind& item : object.properties) {
    if (!first) print_byte(',');
    first = false;
    print_soft_space();
    if (item.is_spread_property()) {
      print_str("...");
      // The options are an ordinary object literal, so expressions inside start from an empty
      // context, without the TYPESCRIPT bit.
      print_expression(item.as_spread_property()->argument, Precedence::Comma, 0);
      continue;
    }
    const ObjectProperty& property = *item.as_object_property();
    print_property_key(property.key, property.computed);
    print_byte(':');
    print_soft_space();
    const Expression& value = property.value;
    if (value.is_string_literal()) {
      print_string_literal(*value.as_string_literal(), false);
    } else if (value.is_object_expression()) {
      // The attributes sit one object deeper, under `with`. Recursing, and not using
      // print_expression, carries the quotes-only rule down to them.
      print_ts_import_type_options(*value.as_object_expression());
    } else {
      print_expression(value, Precedence::Comma, 0);
    }
  }
  // Balances the space written before the first property; an empty object prints as `{}`.
  if (!object.properties.empty()) print_soft_space();
  print_byte('}');
}

void Codegen::print_ts_import_type_qualifier(const TSImportTypeQualifier& qualifier) {
  // Qualified names nest to the left; walk down to the first name, then print back up.
  const std::size_t bottom = ts_name_stack_.size();
  TSImportTypeQualifier current = qualifier;
  // `A.B.C` is held as (A.B).C, so C is pushed first and then B, and the loop stops at A. Popping
  // then gives `.B` followed by `.C`.
  while (current.is_qualified_name()) {
    const TSImportTypeQualifiedName* qualified = current.as_qualified_name();
    ts_name_stack_.push_back(&qualified->right);
    current = qualified->left;
  }
  const IdentifierName* first = current.as_identifier();
  // The first name here is a member of the imported module, not something in scope, so it is
  // printed as a plain name and not as a reference.
  print_identifier_name(first->span, first->name);
  print_qualified_name_rest(bottom);
}

// Finishes a dotted name once its first part is out. `bottom` must be the stack size from before
// the caller's pushes: a smaller value would print names that belong to someone else, a larger one
// would leave some behind.
void Codegen::print_qualified_name_rest(std::size_t bottom) {
  while (ts_name_stack_.size() > bottom) {
    const IdentifierName* name = ts_name_stack_.back();
    ts_name_stack_.pop_back();
    print_byte('.');
    print_identifier_name(name->span, name->name);
  }
}

void Codegen::print_ts_type_name(const TSTypeName& name) {
  // Walks down the same way as the import qualifier and uses the same stack, so the size is again
  // taken before the first push.
  const std::size_t bottom = ts_name_stack_.size();
  TSTypeName current = name;
  while (current.is_qualified_name()) {
    const TSQualifiedName* qualified = current.as_qualified_name();
    ts_name_stack_.push_back(&qualified->right);
    current = qualified->left;
  }
  // The leftmost part refers to something in scope, or is `this` as in `typeof this.x`, and so
  // needs a different printer from the names after it.
  print_reference_or_this(current);
  print_qualified_name_rest(bottom);
}

void Codegen::print_ts_mapped_type(const TSMappedType& type, PrintContext ctx) {
  print_byte('{');
  print_soft_space();
  // `readonly` and `+readonly` mean the same but have separate values, so each is printed back in
  // its own spelling. The optional mark below works alike, with `?` and `+?`.
  switch (type.readonly) {
    case TSMappedTypeModifierOperator::True:
      print_str("readonly ");
      break;
    case TSMappedTypeModifierOperator::Plus:
      print_str("+readonly ");
      break;
    case TSMappedTypeModifierOperator::Minus:
      print_str("-readonly ");
      break;
    case TSMappedTypeModifierOperator::None:
      break;
  }
  print_byte('[');
  // The parameter is spelled out here and not by print_ts_type_parameter, because in a mapped type
  // `in` introduces the constraint where that method writes `extends`.
  const TSTypeParameter& parameter = *type.type_parameter;
  print_binding_identifier(parameter.name);
  if (!parameter.constraint.is_absent()) {
    print_str(" in ");
    print_ts_type(parameter.constraint, ctx);
  }
  if (!parameter.default_type.is_absent()) {
    print_str(" = ");
    print_ts_type(parameter.default_type, ctx);
  }
  // A key remapping follows the constraint and stays inside the brackets, as in `[K in T as N]`.
  if (!type.name_type.is_absent()) {
    print_str(" as ");
    print_ts_type(type.name_type, ctx);
  }
  print_byte(']');
  switch (type.optional) {
    case TSMappedTypeModifierOperator::True:
      print_byte('?');
      break;
    case TSMappedTypeModifierOperator::Plus:
      print_str("+?");
      break;
    case TSMappedTypeModifierOperator::Minus:
      print_str("-?");
      break;
    case TSMappedTypeModifierOperator::None:
      break;
  }
  print_soft_space();
  // Without a value type the colon is left out as well, giving `{ [K in T] }`.
  if (!type.type_annotation.is_absent()) {
    print_byte(':');
    print_soft_space();
    print_ts_type(type.type_annotation, ctx);
  }
  print_soft_space();
  print_byte('}');
}

void Codegen::print_ts_tuple_element(const TSTupleElement& element, PrintContext ctx) {
  switch (element.tag) {
    // The element is wrapped below Postfix level, so a union prints as `(A | B)?`.
    case TSTupleElement::Kind::TSOptionalType:
      // `[A | B?]` would make only B optional.
      print_ts_type_at(element.as_ts_optional_type()->type_annotation, TypeLevel::Postfix,
                       ctx | TYPESCRIPT);
      print_byte('?');
      return;
    case TSTupleElement::Kind::TSRestType:
      print_str("...");
      // The dots apply to the whole element up to the next comma or bracket, so no parentheses are
      // needed, in contrast to the optional form above.
      print_ts_type(element.as_ts_rest_type()->type_annotation, ctx);
      return;
    default:
      VELK_ASSERT(element.is_ts_type(), "tuple element tag that cannot occur");
      print_ts_type(element.as_ts_type(), ctx);
      return;
  }
}

void Codegen::print_ts_literal(const TSLiteral& literal, PrintContext ctx) {
  switch (literal.tag) {
    case TSLiteral::Kind::BooleanLiteral:
      // The literal is wrapped in an Expression so that the general expression printer can write
      // it; a type has no spelling of its own for booleans and BigInts.
      print_expression(Expression(literal.as_boolean_literal()), Precedence::Lowest, ctx);
      return;
    case TSLiteral::Kind::NumericLiteral:
      print_numeric_literal(*literal.as_numeric_literal(), Precedence::Lowest, ctx);
      return;
    case TSLiteral::Kind::BigIntLiteral:
      print_expression(Expression(literal.as_big_int_literal()), Precedence::Lowest, ctx);
      return;
    case TSLiteral::Kind::StringLiteral:
      // True permits a backtick string, which is valid as a literal type. Places that accept only
      // quotes pass false and do not come through here.
      print_string_literal(*literal.as_string_literal(), true);
      return;
    case TSLiteral::Kind::TemplateLiteral:
      print_template_literal(*literal.as_template_literal(), true);
      return;
    case TSLiteral::Kind::UnaryExpression:
      // A negative number such as `-1` is not a literal in the tree but a unary expression applied
      // to one.
      print_unary_expression(*literal.as_unary_expression(), ctx);
      return;
  }
  fatal_error("literal type tag that cannot occur");
}

void Codegen::print_ts_type_parameter(const TSTypeParameter& parameter, PrintContext ctx) {
  // The modifiers have a fixed order, `const` before `in` before `out`, and each brings its own
  // trailing space, so any combination of them can precede the name.
  if (parameter.is_const) print_str("const ");
  if (parameter.in) print_str("in ");
  if (parameter.out) print_str("out ");
  print_binding_identifier(parameter.name);
  if (!parameter.constraint.is_absent()) {
    print_str(" extends ");
    print_ts_type(parameter.constraint, ctx);
  }
  if (!parameter.default_type.is_absent()) {
    print_str(" = ");
    print_ts_type(parameter.default_type, ctx);
  }
}

// Prints a list on one line when it has at most one parameter or when minifying, and otherwise
// gives each parameter its own line. The check for a preceding `<` matters when a generic function
// type is the first type argument, which prints as `Foo< <T>(x: T) => void>`.
void Codegen::print_ts_type_parameters(const TSTypeParameterDeclaration& params, PrintContext ctx) {
  // `<<T>` would read as a shift operator.
  if (code_.last_byte() == '<') print_hard_space();
  print_byte('<');
  const std::uint32_t n = params.params.size();
  // A suppression comment before a type parameter (as one before a variance annotation that
  // does not hold) covers that parameter's line, as it does a parameter's.
  bool covered = false;
  if (n <= 1 || options_.minify) {
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i > 0) {
        print_byte(',');
        print_soft_space();
      }
      // `covered` still describes the parameter before this one, whose stretch is closed only now
      // so that it takes in the comma. With two parameters, the first is closed here on the second
      // pass and the second after the loop.
      if (covered) end_suppressed_line();
      covered = print_element_suppression(params.params[i].span.start);
      print_ts_type_parameter(params.params[i], ctx);
    }
    // In TSX `<T>(x) => x` would open an element.
    if (n == 1 && is_jsx_) print_byte(',');
    if (covered) end_suppressed_line();
  } else {
    // Minified output does not reach this branch, so newlines are written directly and indent_ is
    // changed without a test.
    ++indent_;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i > 0) print_byte(',');
      print_byte('\n');
      if (print_element_suppression(params.params[i].span.start)) print_byte('\n');
      print_indent();
      print_ts_type_parameter(params.params[i], ctx);
    }
    // The last parameter gets a newline but no comma, and the indentation drops back before the
    // `>` so that it lines up with the line that opened the list.
    print_byte('\n');
    --indent_;
    print_indent();
  }
  print_byte('>');
}

// Unlike parameters, arguments stay on one line whatever their number.
void Codegen::print_ts_type_arguments(const TSTypeParameterInstantiation& args, PrintContext ctx) {
  if (code_.last_byte() == '<') print_hard_space();
  print_byte('<');
  bool first = true;
  for (const TSType& type : args.params) {
    if (!first) {
      print_byte(',');
      print_soft_space();
    }
    first = false;
    // Commas and angle brackets enclose each argument, so even a union or a function type is
    // printed without added parentheses, as in `Map<string, A | B>`.
    print_ts_type(type, ctx);
  }
  print_byte('>');
}

}  // namespace velk
