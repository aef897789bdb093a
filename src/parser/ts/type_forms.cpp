// The bracketed and keyword-led type forms: predicates, names and references, queries, import
// types, literal types, tuples, mapped types, type literals and template literal types.

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Sets nothing but the span; the caller fills in the rest. As callers often pass
// previous_token_end, the node has to be made after its last token is consumed.
template <class T>
T* make_span_node(ParserState& p, Span span) {
  T* node = p.arena().template make<T>();
  node->span = span;
  return node;
}

// Keywords count as names here, which lets `A.default` or a tuple label such as `in:` through.
bool is_name(TokenKind kind) { return is_identifier_or_keyword(kind); }

IdentifierName* name_node(ParserState& p) {
  // Built before advancing, because the span and text are those of the current token.
  IdentifierName* node =
      p.arena().make<IdentifierName>(IdentifierName{p.token_span(), p.token_value()});
  p.advance_name();
  return node;
}

// A name where one is required; an empty one after "Unexpected token".
IdentifierName* required_name(ParserState& p) {
  // The unexpected token is left in place. The result is never null, so callers can copy `*right`
  // without a check.
  if (!is_name(p.kind())) {
    p.report_unexpected();
    return p.arena().make<IdentifierName>(IdentifierName{Span(), ArenaStringView()});
  }
  return name_node(p);
}

// The parameter a predicate names, read as a reference so that it follows the parameter's name.
IdentifierReference* predicate_parameter(ParserState& p) {
  if (!is_name(p.kind())) {
    p.report_unexpected();
    return p.arena().make<IdentifierReference>(
        IdentifierReference{Span(), ArenaStringView(), ReferenceId()});
  }
  IdentifierReference* node = p.arena().make<IdentifierReference>(
      IdentifierReference{p.token_span(), p.token_value(), ReferenceId()});
  p.advance_name();
  return node;
}

// There is no colon in `x is T`, so the annotation takes exactly the span of its type, unlike the
// annotations of signatures, which start at the colon.
TSTypeAnnotation* annotation_of(ParserState& p, TSType type) {
  return p.arena().make<TSTypeAnnotation>(TSTypeAnnotation{type.span(), type});
}

// `annotation` is null for a bare `asserts x`.
TSType make_predicate(ParserState& p, std::uint32_t start, TSTypePredicateName name,
                      TSTypeAnnotation* annotation, bool asserts) {
  TSTypePredicate* node = make_span_node<TSTypePredicate>(p, Span(start, p.previous_token_end));
  node->parameter_name = name;
  node->type_annotation = annotation;
  node->asserts = asserts;
  return TSType(node);
}

bool at_list_end(const ParserState& p, TokenKind closing) {
  return p.at(closing) || p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) ||
         p.has_fatal_error();
}

// parse_type returns `T?` as a postfix JSDoc nullable type. Inside a tuple that means an optional
// element, so it is rebuilt as one with the same span and inner type. The prefix form `?T` is kept
// as it is.
TSTupleElement to_optional_tuple_element(ParserState& p, TSType type) {
  if (!type.is_jsdoc_nullable_type() || !type.as_jsdoc_nullable_type()->postfix) {
    return TSTupleElement(type);
  }
  const JSDocNullableType* nullable = type.as_jsdoc_nullable_type();
  TSOptionalType* node = make_span_node<TSOptionalType>(p, nullable->span);
  node->type_annotation = nullable->type_annotation;
  return TSTupleElement(node);
}

// Looks past a name and an optional `?` for a colon: `[a?: T]` has a label, while in `[a?]` the
// name is a type and the `?` belongs to it. The position is restored either way.
bool named_tuple_element_follows(ParserState& p) {
  ParserCheckpoint saved = p.checkpoint();
  p.advance_name();
  if (p.at(TokenKind::Question)) p.bump();
  const bool named = p.at(TokenKind::Colon);
  p.restore_parser(std::move(saved));
  return named;
}

TSTupleElement parse_tuple_element(ParserState& p) {
  const std::uint32_t start = p.token_start();
  bool rest = false;
  if (p.at(TokenKind::Dot3)) {
    p.bump();
    rest = true;
  }
  TSType element;
  bool named_optional = false;
  if (is_name(p.kind()) && named_tuple_element_follows(p)) {
    const std::uint32_t label_start = p.token_start();
    // Captured before advancing, since afterwards the current token is no longer the label.
    IdentifierName label{p.token_span(), p.token_value()};
    p.advance_name();
    if (p.at(TokenKind::Question)) {
      p.bump();
      named_optional = true;
    }
    p.expect(TokenKind::Colon);
    TSTupleElement member_element;
    // In `a: ...T` the dots stand on the wrong side of the label. The type is still parsed, so the
    // element survives and the list can go on after the error.
    if (p.at(TokenKind::Dot3)) {
      const std::uint32_t dots = p.token_start();
      p.bump();
      TSType type = parse_type(p);
      member_element = to_optional_tuple_element(p, type);
      p.push_error(labeled_tuple_element_rest(Span(dots, p.previous_token_end)));
      if (type.is_jsdoc_nullable_type()) {
        p.push_error(labeled_tuple_element_optional(Span(dots, p.previous_token_end)));
      }
    } else {
      const std::uint32_t type_start = p.token_start();
      TSType type = parse_type(p);
      member_element = to_optional_tuple_element(p, type);
      // In a labelled element the `?` belongs after the label, as in `a?: T`, so a nullable type
      // here is reported whether its mark is prefix or postfix.
      if (type.is_jsdoc_nullable_type()) {
        p.push_error(labeled_tuple_element_optional(Span(type_start, p.previous_token_end)));
      }
    }
    // The member starts at its label and leaves out leading dots. For `...a: T` at 5, the member
    // starts at 8 and the rest node around it at 5.
    TSNamedTupleMember* member =
        make_span_node<TSNamedTupleMember>(p, Span(label_start, p.previous_token_end));
    member->label = label;
    member->element_type = member_element;
    member->optional = named_optional;
    element = TSType(member);
  } else {
    TSType type = parse_type(p);
    // Only an element without leading dots has its postfix `?` turned into an optional element;
    // after `...` the type is kept as parsed.
    if (!rest) return to_optional_tuple_element(p, type);
    element = type;
  }
  if (!rest) return TSTupleElement(element);
  // `...a?: T` is both rest and optional. It is reported, and the rest node is still built around
  // the optional member.
  if (named_optional)
    p.push_error(optional_and_rest_tuple_member(Span(start, p.previous_token_end)));
  TSRestType* node = make_span_node<TSRestType>(p, Span(start, p.previous_token_end));
  node->type_annotation = element;
  return TSTupleElement(node);
}

// Tells three spellings apart: `readonly` gives True, `+readonly` Plus and `-readonly` Minus.
// is_mapped_type_start accepts a sign only when `readonly` follows it.
TSMappedTypeModifierOperator parse_mapped_readonly(ParserState& p) {
  if (p.at(TokenKind::Readonly)) {
    p.advance_keyword();
    return TSMappedTypeModifierOperator::True;
  }
  if (p.at(TokenKind::Plus) || p.at(TokenKind::Minus)) {
    const bool plus = p.at(TokenKind::Plus);
    p.bump();
    if (!p.at(TokenKind::Readonly)) return TSMappedTypeModifierOperator::None;
    p.advance_keyword();
    return plus ? TSMappedTypeModifierOperator::Plus : TSMappedTypeModifierOperator::Minus;
  }
  return TSMappedTypeModifierOperator::None;
}

// Works like the `readonly` form but stands after the `]`: `?` gives True, `+?` Plus and `-?`
// Minus. Once a sign is read, the `?` is required.
TSMappedTypeModifierOperator parse_mapped_optional(ParserState& p) {
  if (p.at(TokenKind::Plus) || p.at(TokenKind::Minus)) {
    const bool plus = p.at(TokenKind::Plus);
    p.bump();
    p.expect(TokenKind::Question);
    return plus ? TSMappedTypeModifierOperator::Plus : TSMappedTypeModifierOperator::Minus;
  }
  if (p.at(TokenKind::Question)) {
    p.bump();
    return TSMappedTypeModifierOperator::True;
  }
  return TSMappedTypeModifierOperator::None;
}

// The `}` closing a substitution is re-read as the template part after it.
void reread_template_continuation(ParserState& p) {
  // The lexer has produced `}` as plain punctuation, so it must scan again from the start of that
  // token to get a template middle or tail. Any other token is left untouched.
  if (p.at(TokenKind::RCurly)) p.token = p.lexer.read_template_continuation(p.token_start());
}

}  // namespace

TSType parse_return_type(ParserState& p) {
  // A predicate starts with a name or `this`, so other tokens go straight to parse_type without
  // the cost of a checkpoint.
  if (!is_name(p.kind())) return parse_type(p);
  const std::uint32_t start = p.token_start();
  // `x` in `x is T` looks like a type reference until `is` is seen, so the name is read
  // tentatively.
  ParserCheckpoint saved = p.checkpoint();
  TSTypePredicateName name;
  if (p.at(TokenKind::This)) {
    name = TSTypePredicateName::make_this(p.token_span());
    p.advance();
  } else {
    name = TSTypePredicateName(predicate_parameter(p));
  }
  // `is` must be on the same line as the name. Otherwise the parser goes back to the name and
  // reads it as a type, so `(): T` gives a plain reference to T.
  if (!p.at(TokenKind::Is) || p.token.is_on_new_line) {
    p.restore_parser(std::move(saved));
    return parse_type(p);
  }
  p.advance_keyword();
  // On this path the checkpoint is not restored, so it is released explicitly.
  p.destroy_parser_checkpoint(std::move(saved));
  TSType type = parse_type(p);
  return make_predicate(p, start, name, annotation_of(p, type), false);
}

// The caller has already consumed `this` and the parser stands on `is`.
TSType parse_this_type_predicate(ParserState& p, std::uint32_t start) {
  // The keyword is four characters long, so its span follows from the start alone: 20 gives 20 to
  // 24.
  const Span this_span(start, start + 4);
  p.advance_keyword();
  TSType type = parse_type(p);
  return make_predicate(p, start, TSTypePredicateName::make_this(this_span), annotation_of(p, type),
                        false);
}

// `asserts` has already been consumed: `start` points at it and the current token is the name.
TSType parse_asserts_predicate(ParserState& p, std::uint32_t start) {
  TSTypePredicateName name;
  if (p.at(TokenKind::This)) {
    name = TSTypePredicateName::make_this(p.token_span());
    p.advance();
  } else {
    name = TSTypePredicateName(predicate_parameter(p));
  }
  // Stays null for `asserts x`, which is a complete predicate without a type; `asserts x is T`
  // fills it.
  TSTypeAnnotation* annotation = nullptr;
  if (p.at(TokenKind::Is)) {
    p.advance_keyword();
    annotation = annotation_of(p, parse_type(p));
  }
  return make_predicate(p, start, name, annotation, true);
}

bool is_asserts_predicate_start(ParserState& p) {
  if (!p.at(TokenKind::Asserts)) return false;
  // `asserts` is also a legal type name. It opens a predicate only when a name follows on the same
  // line, and peeking leaves the parser where it was.
  LexToken next = p.peek_token();
  return is_name(next.kind) && !next.is_on_new_line;
}

TSTypeName parse_type_name(ParserState& p) {
  const std::uint32_t start = p.token_start();
  TSTypeName name;
  if (p.at(TokenKind::This)) {
    // The span is taken from the current token, so the node is made before advancing past `this`.
    name = TSTypeName::make_this_expression(make_span_node<ThisExpression>(p, p.token_span()));
    p.advance();
  } else if (is_name(p.kind())) {
    name = TSTypeName(p.arena().make<IdentifierReference>(
        IdentifierReference{p.token_span(), p.token_value(), ReferenceId()}));
    p.advance_name();
  } else {
    // An empty reference stands in for the missing name, and any dots that follow are still read.
    p.report_unexpected();
    name = TSTypeName(p.arena().make<IdentifierReference>(
        IdentifierReference{Span(), ArenaStringView(), ReferenceId()}));
  }
  return parse_qualified_name_rest(p, start, name);
}

// Builds the name from the left, each new node wrapping the one before and sharing its start:
// `A.B.C` at 0 first gives `A.B` with span 0 to 3, then a node of 0 to 5 with `C` on the right.
TSTypeName parse_qualified_name_rest(ParserState& p, std::uint32_t start, TSTypeName left) {
  while (p.at(TokenKind::Dot)) {
    p.bump();
    IdentifierName* right = required_name(p);
    TSQualifiedName* node = make_span_node<TSQualifiedName>(p, Span(start, p.previous_token_end));
    node->left = left;
    node->right = *right;
    left = TSTypeName(node);
  }
  return left;
}

TSType parse_type_reference(ParserState& p) {
  const std::uint32_t start = p.token_start();
  TSTypeName name = parse_type_name(p);
  TSTypeParameterInstantiation* type_arguments = parse_reference_type_arguments(p);
  TSTypeReference* node = make_span_node<TSTypeReference>(p, Span(start, p.previous_token_end));
  node->type_name = name;
  node->type_arguments = type_arguments;
  return TSType(node);
}

TSType parse_type_query(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.advance_keyword();
  TSTypeQuery* node = p.arena().make<TSTypeQuery>();
  if (p.at(TokenKind::Import)) {
    // parse_import_type reads its own type arguments, so none are read here for this branch.
    node->expr_name = TSTypeQueryExprName(parse_import_type(p));
  } else {
    node->expr_name = TSTypeQueryExprName(parse_type_name(p));
    // A `<` on a new line is not taken as type arguments: in a type literal it can open the next
    // member, a generic call signature such as `<T>(): void`.
    if (!p.token.is_on_new_line) node->type_arguments = parse_type_arguments(p);
  }
  node->span = Span(start, p.previous_token_end);
  return TSType(node);
}

TSImportType* parse_import_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.expect(TokenKind::Import);
  p.expect(TokenKind::LParen);
  TSImportType* node = p.arena().make<TSImportType>();
  node->argument = parse_type(p);
  if (p.at(TokenKind::Comma)) {
    p.bump();
    node->options = parse_object_expression(p);
  }
  p.expect(TokenKind::RParen);
  if (p.at(TokenKind::Dot)) {
    p.bump();
    // Qualifier spans start at the first name after the dot, not at `import`.
    const std::uint32_t qualifier_start = p.token_start();
    TSImportTypeQualifier qualifier(required_name(p));
    // Nests to the left as parse_qualified_name_rest does, but with the import type's own node
    // types: `.A.B` becomes a node with `A` on the left and `B` on the right.
    while (p.at(TokenKind::Dot)) {
      p.bump();
      IdentifierName* right = required_name(p);
      TSImportTypeQualifiedName* name =
          make_span_node<TSImportTypeQualifiedName>(p, Span(qualifier_start, p.previous_token_end));
      name->left = qualifier;
      name->right = *right;
      qualifier = TSImportTypeQualifier(name);
    }
    node->qualifier = qualifier;
  }
  node->type_arguments = parse_reference_type_arguments(p);
  node->span = Span(start, p.previous_token_end);
  return node;
}

// For a negative literal the caller has consumed the minus sign and `start` points at it, while
// the current token is the number.
TSType parse_literal_type(ParserState& p, std::uint32_t start, bool negative) {
  Expression literal;
  // A template without substitutions is an ordinary literal; one with `${` is handled by
  // parse_template_literal_type.
  if (p.at(TokenKind::NoSubstitutionTemplate)) {
    literal = Expression(p.arena().make<TemplateLiteral>(parse_template_literal(p, false)));
  } else {
    literal = parse_literal_expression(p);
  }
  TSLiteral value;
  // The sign becomes a unary expression around the literal. With `start` at 8, `-1` covers 8 to
  // 10, sign included.
  if (negative) {
    UnaryExpression* unary = make_span_node<UnaryExpression>(p, Span(start, p.previous_token_end));
    unary->argument = literal;
    unary->op = UnaryOperator::Minus;
    value = TSLiteral(unary);
  } else if (literal.is_boolean_literal()) {
    value = TSLiteral(literal.as_boolean_literal());
  } else if (literal.is_numeric_literal()) {
    value = TSLiteral(literal.as_numeric_literal());
  } else if (literal.is_big_int_literal()) {
    value = TSLiteral(literal.as_big_int_literal());
  } else if (literal.is_string_literal()) {
    value = TSLiteral(literal.as_string_literal());
  } else if (literal.is_template_literal()) {
    value = TSLiteral(literal.as_template_literal());
  } else {
    // Literal kinds not listed above have no place in a literal type, so they are reported and a
    // placeholder type is returned.
    p.report_unexpected();
    return placeholder_ts_type(p.arena());
  }
  TSLiteralType* node = make_span_node<TSLiteralType>(p, Span(start, p.previous_token_end));
  node->literal = value;
  return TSType(node);
}

TSType parse_tuple_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  const Span opening = p.token_span();
  p.expect(TokenKind::LBrack);
  ArenaVector<TSTupleElement> elements(p.arena());
  if (!at_list_end(p, TokenKind::RBrack)) {
    elements.push(parse_tuple_element(p));
    while (!at_list_end(p, TokenKind::RBrack)) {
      // Without a comma the elements cannot be told apart, so this is fatal; the error also
      // carries the opening bracket.
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("]", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      // A trailing comma is allowed in a tuple, so `[A, B,]` has two elements. Without this check
      // the next pass would try to parse `]` as an element.
      if (p.at(TokenKind::RBrack)) break;
      elements.push(parse_tuple_element(p));
    }
  }
  p.expect(TokenKind::RBrack);
  TSTupleType* node = make_span_node<TSTupleType>(p, Span(start, p.previous_token_end));
  node->element_types = elements;
  return TSType(node);
}

// Must be called on `{`. It decides between a mapped type and a type literal by looking ahead,
// then restores the position.
bool is_mapped_type_start(ParserState& p) {
  ParserCheckpoint saved = p.checkpoint();
  p.bump();
  bool answer;
  if (p.at(TokenKind::Plus) || p.at(TokenKind::Minus)) {
    p.bump();
    // No ordinary member starts with a sign, so `readonly` after it is enough to decide.
    answer = p.at(TokenKind::Readonly);
  } else {
    if (p.at(TokenKind::Readonly)) p.bump();
    // Skips `[` and the token after it, then looks for `in`: `{ [K in T]: X }` is mapped, while `{
    // [key: string]: X }` has a colon there and is a type literal.
    if (p.at(TokenKind::LBrack)) {
      p.bump();
      p.bump();
      answer = p.at(TokenKind::In);
    } else if (is_name(p.kind())) {
      // A name at this point is the key of an ordinary property, as in `{ readonly a: T }`.
      answer = false;
    } else {
      p.bump();
      answer = p.at(TokenKind::In);
    }
  }
  p.restore_parser(std::move(saved));
  return answer;
}

TSType parse_mapped_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.expect(TokenKind::LCurly);
  TSMappedType* node = p.arena().make<TSMappedType>();
  node->readonly = parse_mapped_readonly(p);
  p.expect(TokenKind::LBrack);
  // A mapped type cannot be built without its key name, so a placeholder is returned and the rest
  // is left unread.
  if (!is_name(p.kind())) {
    p.report_unexpected();
    return placeholder_ts_type(p.arena());
  }
  const std::uint32_t name_start = p.token_start();
  BindingIdentifier name = parse_binding_identifier(p);
  if (!p.at(TokenKind::In)) p.report_expected_kind(TokenKind::In);
  p.advance_keyword();
  TSType constraint = parse_type(p);
  // `K in T` is stored as a type parameter K whose constraint is T, with a span covering all three
  // tokens. It never has a default, which is set as absent explicitly.
  TSTypeParameter* parameter = p.arena().make<TSTypeParameter>();
  parameter->span = Span(name_start, p.previous_token_end);
  parameter->name = name;
  parameter->constraint = constraint;
  parameter->default_type = TSType::absent();
  node->type_parameter = parameter;
  // The `as` clause stands inside the brackets, after the constraint, and is therefore read before
  // `]`.
  if (p.at(TokenKind::As)) {
    p.advance_keyword();
    node->name_type = parse_type(p);
  }
  p.expect(TokenKind::RBrack);
  node->optional = parse_mapped_optional(p);
  // The value type may be left out, as in `{ [K in T] }`.
  if (p.at(TokenKind::Colon)) {
    p.bump();
    node->type_annotation = parse_type(p);
  }
  // A mapped type holds one entry, so at most a single `;` is accepted before the closing brace.
  if (p.at(TokenKind::Semicolon)) p.bump();
  p.expect(TokenKind::RCurly);
  node->span = Span(start, p.previous_token_end);
  return TSType(node);
}

TSType parse_type_literal(ParserState& p) {
  const std::uint32_t start = p.token_start();
  ArenaVector<TSSignature> members = parse_type_members(p);
  // parse_type_members consumes both braces, so the span taken here reaches past the `}`.
  TSTypeLiteral* node = make_span_node<TSTypeLiteral>(p, Span(start, p.previous_token_end));
  node->members = members;
  return TSType(node);
}

// Collects text parts and types in two lists. In a well-formed template the text parts outnumber
// the types by one: `a${T}b${U}c` gives the parts a, b, c and the types T, U.
TSType parse_template_literal_type(ParserState& p) {
  VELK_ASSERT(p.at(TokenKind::TemplateHead), "template literal type read without its head");
  const std::uint32_t start = p.token_start();
  ArenaVector<TemplateElement> quasis(p.arena());
  ArenaVector<TSType> types(p.arena());
  quasis.push(parse_template_element(p, false));
  // The head always opens a substitution, so the first type is read before the loop starts.
  types.push(parse_type(p));
  reread_template_continuation(p);
  while (!p.has_fatal_error()) {
    // A middle part opens another substitution, so the next pass finds the start of a type and
    // falls through to the parse_type below.
    if (p.at(TokenKind::TemplateMiddle)) {
      quasis.push(parse_template_element(p, false));
      continue;
    }
    if (p.at(TokenKind::TemplateTail)) {
      quasis.push(parse_template_element(p, false));
      break;
    }
    // Input ended inside the template. Expecting a tail, which cannot be there, raises the error,
    // and the break ends the loop.
    if (p.at(TokenKind::Eof)) {
      p.expect(TokenKind::TemplateTail);
      break;
    }
    types.push(parse_type(p));
    reread_template_continuation(p);
  }
  TSTemplateLiteralType* node =
      make_span_node<TSTemplateLiteralType>(p, Span(start, p.previous_token_end));
  node->quasis = quasis;
  node->types = types;
  return TSType(node);
}

}  // namespace velk
