// Object literals, property keys, spread elements, argument lists and array elements.

#include <cstdint>

#include "parser/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

// Parses the comma-separated parts of expressions by recursive descent, building nodes in the
// parser's arena. Object and argument lists share one end test that also stops at the end of the
// text, at an undetermined token and after a fatal error, so broken input cannot keep their loops
// running. Each property is sorted into spread, accessor, method, key with value, or shorthand by
// looking at the current token, with one token of lookahead for `get` and `set`. Spans are closed
// with the end of the previous token, so they are set after the last child has been parsed.
bool at_list_end(ParserState& p, TokenKind closing) {
  return p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) || p.at(closing) ||
         p.has_fatal_error();
}

// Whether the word that starts a key may stand alone as a shorthand property.
bool may_be_shorthand(ParserState& p) {
  const TokenKind k = p.kind();
  if (k == TokenKind::Ident || kind_in(k, TokenKind::Async, TokenKind::Static)) return true;
  // Outside a generator `{yield}` can refer to a variable of that name. Where the context makes it
  // an operator, the key needs a colon and a value; `await` follows the same rule.
  if (k == TokenKind::Yield) return !p.has_context(context::YIELD);
  if (k == TokenKind::Await) return !p.has_context(context::AWAIT);
  return false;
}

// A `get` or `set` is an accessor marker when a key can follow it.
bool next_starts_accessor_key(ParserState& p) {
  // Peeking leaves the current token in place, so in `{get: 1}` and `{get() {}}` the word is still
  // there to be read as an ordinary key.
  const TokenKind k = p.peek_token().kind;
  return is_identifier_or_keyword(k) || is_number_kind(k) || k == TokenKind::Str ||
         k == TokenKind::LBrack || k == TokenKind::PrivateIdentifier;
}

ObjectProperty* parse_object_accessor(ParserState& p, std::uint32_t start, PropertyKind kind,
                                      const Modifiers& modifiers) {
  PropertyKeyResult key = parse_property_key(p);
  // The caller has consumed `get` or `set`, and the key is behind us too, so the function starts
  // at its parameter list while the property starts at `start`.
  Function* function = parse_function_rest(p, p.token_start(), BindingIdentifier::absent(), false,
                                           false, FunctionKind::ObjectMethod,
                                           FormalParameterKind::UniqueFormalParameters, modifiers);
  if (kind == PropertyKind::Get) {
    check_getter_parameters(p, *function);
  } else {
    check_setter_parameters(p, *function);
  }
  verify_modifiers(p, modifiers, modifier_set::NONE, true);
  ObjectProperty* property = p.arena().make<ObjectProperty>();
  property->span = Span(start, p.previous_token_end);
  property->key = key.key;
  property->value = Expression(function);
  property->kind = kind;
  property->computed = key.computed;
  return property;
}

ObjectPropertyKind parse_object_property(ParserState& p) {
  // Taken before the modifiers, so the span of `async f() {}` includes `async`.
  const std::uint32_t start = p.token_start();
  if (p.at(TokenKind::Dot3)) return ObjectPropertyKind(parse_spread_element(p));

  Modifiers modifiers = parse_modifiers(p, false, false);
  if ((p.at(TokenKind::Get) || p.at(TokenKind::Set)) && next_starts_accessor_key(p)) {
    // The kind has to be read before the keyword is consumed, because it comes from the current
    // token.
    PropertyKind kind = p.at(TokenKind::Get) ? PropertyKind::Get : PropertyKind::Set;
    p.advance_keyword();
    return ObjectPropertyKind(parse_object_accessor(p, start, kind, modifiers));
  }
  bool generator = false;
  if (p.at(TokenKind::Star)) {
    p.bump();
    generator = true;
  }
  // This must be decided before the key is parsed, since parsing it moves past the token that the
  // test looks at. A `*` always calls for a method.
  const bool shorthand_allowed = !generator && may_be_shorthand(p);
  PropertyKeyResult key = parse_property_key(p);

  ObjectProperty* property = p.arena().make<ObjectProperty>();
  property->key = key.key;
  property->computed = key.computed;
  property->kind = PropertyKind::Init;

  // After `*` a method is parsed even if no parenthesis follows, which leaves the complaint to the
  // function parser. A `<` opens type parameters, as in `{f<T>() {}}`.
  if (generator || p.at(TokenKind::LParen) || p.at(TokenKind::LAngle)) {
    verify_modifiers(p, modifiers, modifier_set::ASYNC, true);
    Function* function = parse_function_rest(
        p, p.token_start(), BindingIdentifier::absent(), modifiers.contains(modifier_set::ASYNC),
        generator, FunctionKind::ObjectMethod, FormalParameterKind::UniqueFormalParameters,
        modifiers);
    property->value = Expression(function);
    property->method = true;
  } else {
    verify_modifiers(p, modifiers, modifier_set::NONE, true);
    // Keys that cannot stand alone also come here without a colon, so `{1}` gets its error from
    // `expect`.
    if (!shorthand_allowed || p.at(TokenKind::Colon)) {
      p.expect(TokenKind::Colon);
      property->value = parse_assignment_expression(p, true);
    } else if (!key.key.is_static_identifier()) {
      p.report_unexpected();
      ObjectProperty placeholder = placeholder_object_property(p.arena());
      *property = placeholder;
    } else {
      IdentifierName* name = key.key.as_static_identifier();
      // The key and the value are separate nodes with the same span and text, one a plain name and
      // the other a reference to a variable.
      property->value = Expression(p.arena().make<IdentifierReference>(
          IdentifierReference{name->span, name->name, ReferenceId()}));
      property->shorthand = true;
      // `{a = 1}` is valid as a pattern but not as an object literal, and which of the two this is
      // may not be known yet. The property keeps plain `a` as its value, and the initializer is
      // held in a separate assignment recorded under the property's start.
      if (p.at(TokenKind::Eq)) {
        p.bump();
        Expression init = parse_assignment_expression(p, true);
        AssignmentExpression* entry = p.arena().make<AssignmentExpression>();
        entry->span = Span(start, p.previous_token_end);
        entry->left = AssignmentTarget(p.arena().make<IdentifierReference>(
            IdentifierReference{name->span, name->name, ReferenceId()}));
        entry->right = init;
        entry->op = AssignmentOperator::Assign;
        p.insert_cover_initialized_name(start, entry);
      }
    }
  }
  // For `{a = 1}` at offset 0 this gives 1 to 6, initializer included.
  property->span = Span(start, p.previous_token_end);
  return ObjectPropertyKind(property);
}

}  // namespace

ObjectExpression* parse_object_expression(ParserState& p) {
  const Span opening = p.token_span();
  const std::uint32_t start = opening.start;
  p.expect(TokenKind::LCurly);
  const ContextFlags saved = p.context;
  // Inside braces `in` is an operator again, even within a `for` head that excludes it. An error
  // leaves the loop by `break`, so the old context is restored on that path too.
  p.context |= context::IN;
  ScratchList<ObjectPropertyKind> properties(p);
  if (!at_list_end(p, TokenKind::RCurly)) {
    properties.push(parse_object_property(p));
    while (!at_list_end(p, TokenKind::RCurly)) {
      if (!p.at(TokenKind::Comma)) {
        // The opening brace's span goes along so that the message can refer to the bracket left
        // unclosed.
        p.set_fatal_error(
            expect_closing_or_separator("}", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      if (p.at(TokenKind::RCurly)) {
        // A trailing comma is fine in a literal but not after a rest element in a pattern, so its
        // place is kept for later. It was just consumed and is one character long: `{a,}` at
        // offset 0 gives 2 to 3.
        p.insert_trailing_comma(start, Span(p.previous_token_end - 1, p.previous_token_end));
        break;
      }
      properties.push(parse_object_property(p));
    }
  }
  p.context = saved;
  p.expect(TokenKind::RCurly);
  ObjectExpression* object = p.arena().make<ObjectExpression>();
  object->span = Span(start, p.previous_token_end);
  object->properties = properties.finish(p.arena());
  return object;
}

PropertyKeyResult parse_property_key(ParserState& p) {
  const TokenKind k = p.kind();
  if (k == TokenKind::Str || is_number_kind(k)) {
    return {PropertyKey(parse_literal_expression(p)), false};
  }
  if (k == TokenKind::LBrack) {
    p.bump();
    const ContextFlags saved = p.context;
    // Brackets lift the restriction on `in` as braces do, for the key alone.
    p.context |= context::IN;
    Expression key = parse_assignment_expression(p, true);
    p.context = saved;
    p.expect(TokenKind::RBrack);
    return {PropertyKey(key), true};
  }
  // Reserved words are valid keys, as in `{if: 1}`, so this accepts more than a shorthand may use.
  // The name is copied from the token before advancing.
  if (is_identifier_or_keyword(k)) {
    IdentifierName* name =
        p.arena().make<IdentifierName>(IdentifierName{p.token_span(), p.token_value()});
    p.advance_name();
    return {PropertyKey(name), false};
  }
  p.report_unexpected();
  // An empty name stands in for the key, so callers need no null check.
  return {PropertyKey(p.arena().make<IdentifierName>(IdentifierName{Span(), ArenaStringView()})),
          false};
}

SpreadElement* parse_spread_element(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.bump();
  Expression argument = parse_assignment_expression(p, true);
  SpreadElement* spread = p.arena().make<SpreadElement>();
  spread->span = Span(start, p.previous_token_end);
  spread->argument = argument;
  return spread;
}

ArgumentList parse_arguments(ParserState& p, Span opening) {
  ArgumentList list{ArenaVector<Argument>(p.arena()), std::nullopt};
  // The closing parenthesis is left for the caller, on this path and on the others.
  if (at_list_end(p, TokenKind::RParen)) return list;
  ScratchList<Argument> arguments(p);
  arguments.push(parse_spread_or_assignment(p));
  while (!at_list_end(p, TokenKind::RParen)) {
    if (!p.at(TokenKind::Comma)) {
      p.set_fatal_error(
          expect_closing_or_separator(")", ",", kind_text(p.kind()), p.token_span(), opening));
      break;
    }
    // The position is saved before the comma is consumed, and kept if `)` follows: `f(a,)` gives
    // 3.
    const std::uint32_t comma = p.token_start();
    p.bump();
    if (p.at(TokenKind::RParen)) {
      list.trailing_comma = comma;
      break;
    }
    arguments.push(parse_spread_or_assignment(p));
  }
  list.arguments = arguments.finish(p.arena());
  return list;
}

ArrayExpressionElement parse_array_element(ParserState& p) {
  // A hole takes the comma's span but does not consume it, so the caller still finds its
  // separator.
  if (p.at(TokenKind::Comma)) return ArrayExpressionElement::make_elision(p.token_span());
  if (p.at(TokenKind::Dot3)) return ArrayExpressionElement(parse_spread_element(p));
  return ArrayExpressionElement(parse_assignment_expression(p, true));
}

}  // namespace velk
