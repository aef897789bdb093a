// Angle-bracket lists: type parameters after declared names, type arguments after type names,
// and type arguments after expressions, where a `<` may as well be the less-than operator.

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// True also at end of input, on an undetermined token and once a fatal error is set, so list loops
// stop on broken input instead of spinning. A true answer therefore does not mean that a `>` was
// found, and callers still have to expect it.
bool at_angle_list_end(const ParserState& p) {
  return p.at(TokenKind::RAngle) || p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) ||
         p.has_fatal_error();
}

// Sets a fatal error, so both list loops leave right after calling it. `opening` is the span of
// the list's `<`, which lets the diagnostic refer back to it.
void report_angle_separator(ParserState& p, Span opening) {
  p.set_fatal_error(
      expect_closing_or_separator(">", ",", kind_text(p.kind()), p.token_span(), opening));
}

// `expect(RAngle)`, without building the diagnostic that a pending fatal error would discard:
// a failed speculation unwinds through one such list per nesting level.
void expect_right_angle(ParserState& p) {
  if (p.has_fatal_error()) {
    p.bump();
    return;
  }
  p.expect(TokenKind::RAngle);
}

// Reads one parameter in the fixed order modifiers, name, constraint, default, as in `const T
// extends A = B`. The start offset is taken before the modifiers, so the span covers them too.
TSTypeParameter parse_type_parameter(ParserState& p) {
  const std::uint32_t start = p.token_start();
  Modifiers modifiers = parse_modifiers(p, true, false);
  if (!modifiers.modifiers.is_absent()) {
    // A modifier other than `const`, `in` or `out` is reported with a non-fatal error and then
    // dropped, because the node has flags for just those three.
    for (const Modifier& modifier : modifiers.modifiers) {
      if (modifier.kind != ModifierKeyword::Const && modifier.kind != ModifierKeyword::In &&
          modifier.kind != ModifierKeyword::Out) {
        p.push_error(modifier_on_type_parameter(modifier));
      }
    }
  }
  TSTypeParameter parameter;
  parameter.name = parse_binding_identifier(p);
  parameter.constraint = TSType::absent();
  parameter.default_type = TSType::absent();
  if (p.at(TokenKind::Extends)) {
    p.advance_keyword();
    parameter.constraint = parse_type(p);
  }
  if (p.at(TokenKind::Eq)) {
    p.bump();
    parameter.default_type = parse_type(p);
  }
  parameter.span = Span(start, p.previous_token_end);
  parameter.in = modifiers.contains(modifier_set::IN);
  parameter.out = modifiers.contains(modifier_set::OUT);
  parameter.is_const = modifiers.contains(modifier_set::CONST);
  return parameter;
}

// Splits a `<`-led compound token so that a list can start at its `<`.
bool split_left_angle(ParserState& p) {
  switch (p.kind()) {
    case TokenKind::LAngle:
      return true;
    case TokenKind::LtEq:
    case TokenKind::ShiftLeft:
      p.token = p.lexer.relex_as_langle(2);
      return true;
    case TokenKind::ShiftLeftEq:
      p.token = p.lexer.relex_as_langle(3);
      return true;
    default:
      return false;
  }
}

// Call this after the closing `>` has been consumed, since the span ends at the previous token. An
// empty list `<>` is reported here but still yields a node.
TSTypeParameterInstantiation* finish_type_arguments(ParserState& p, std::uint32_t start,
                                                    ArenaVector<TSType> params) {
  TSTypeParameterInstantiation* node = p.arena().make<TSTypeParameterInstantiation>();
  node->span = Span(start, p.previous_token_end);
  node->params = params;
  if (params.empty()) p.push_error(empty_type_argument_list(node->span));
  return node;
}

// `+` and `-` are missing because they can also be prefix operators; can_follow_type_arguments
// refuses them before asking. `in` counts as an operator if the context has its bit set, or if
// `in_any_context` asks for it regardless.
bool is_binary_operator_after_type_arguments(const ParserState& p, TokenKind kind,
                                             bool in_any_context) {
  switch (kind) {
    case TokenKind::In:
      return in_any_context || p.has_context(context::IN);
    case TokenKind::Instanceof:
    case TokenKind::Amp:
    case TokenKind::Caret:
    case TokenKind::Eq2:
    case TokenKind::Eq3:
    case TokenKind::GtEq:
    case TokenKind::LtEq:
    case TokenKind::Neq:
    case TokenKind::Neq2:
    case TokenKind::Percent:
    case TokenKind::Pipe:
    case TokenKind::ShiftLeft:
    case TokenKind::ShiftRight:
    case TokenKind::ShiftRight3:
    case TokenKind::Slash:
    case TokenKind::Star:
    case TokenKind::Star2:
      return true;
    default:
      return false;
  }
}

bool can_start_expression_after_type_arguments(ParserState& p, TokenKind kind) {
  // can_follow_type_arguments has already returned for the operators its own check accepts, so
  // from there this second test matters for `in` where the context lacks its bit. It then counts
  // as the start of an expression, and the type arguments are refused.
  if (is_number_kind(kind) || is_binary_operator_after_type_arguments(p, kind, true)) return true;
  switch (kind) {
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::Str:
    case TokenKind::RegExp:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
    case TokenKind::LBrack:
    case TokenKind::LCurly:
    case TokenKind::LParen:
    case TokenKind::SlashEq:
    case TokenKind::Class:
    case TokenKind::Function:
    case TokenKind::New:
    case TokenKind::Super:
    case TokenKind::This:
    case TokenKind::Await:
    case TokenKind::Delete:
    case TokenKind::Typeof:
    case TokenKind::Void:
    case TokenKind::Yield:
    case TokenKind::Private:
    case TokenKind::Bang:
    case TokenKind::Tilde:
    case TokenKind::Plus2:
    case TokenKind::Minus2:
    case TokenKind::At:
      return true;
    // `import` begins an expression just in the forms `import.`, `import<` and `import(`, so one
    // more token has to be peeked at.
    case TokenKind::Import: {
      TokenKind next = p.peek_token().kind;
      return next == TokenKind::Dot || next == TokenKind::LAngle || next == TokenKind::LParen;
    }
    default:
      return is_identifier_reference_kind(kind, p.has_context(context::YIELD),
                                          p.has_context(context::AWAIT));
  }
}

// With the token after `>` current: may type arguments end here in an expression?
bool can_follow_type_arguments(ParserState& p) {
  const TokenKind kind = p.kind();
  switch (kind) {
    case TokenKind::LParen:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
      return true;
    case TokenKind::LAngle:
    case TokenKind::RAngle:
    case TokenKind::Plus:
    case TokenKind::Minus:
      return false;
    default:
      break;
  }
  if (p.token.is_on_new_line) return true;
  if (is_binary_operator_after_type_arguments(p, kind, false)) return true;
  return !can_start_expression_after_type_arguments(p, kind);
}

// The returned node is not null, so callers must look at the parser's error state to learn that
// the attempt failed.
TSTypeParameterInstantiation* failed_type_arguments(ParserState& p) {
  p.report_unexpected();
  TSTypeParameterInstantiation* empty = p.arena().make<TSTypeParameterInstantiation>();
  empty->params = ArenaVector<TSType>(p.arena());
  return empty;
}

}  // namespace

// Null means that there is no list: either the source is not TypeScript or the current token is
// not `<`. An empty `<>` gives a node with no parameters plus an error.
TSTypeParameterDeclaration* parse_type_parameters(ParserState& p) {
  if (!p.is_typescript || !p.at(TokenKind::LAngle)) return nullptr;
  const std::uint32_t start = p.token_start();
  const Span opening = p.token_span();
  p.bump();
  ArenaVector<TSTypeParameter> params(p.arena());
  if (!at_angle_list_end(p)) {
    while (true) {
      params.push(parse_type_parameter(p));
      if (at_angle_list_end(p)) break;
      if (!p.at(TokenKind::Comma)) {
        report_angle_separator(p, opening);
        break;
      }
      p.bump();
      // Accepts a trailing comma: in `<A, B,>` the loop ends here rather than trying to read a
      // third parameter from `>`.
      if (p.at(TokenKind::RAngle)) break;
    }
  }
  p.expect(TokenKind::RAngle);
  TSTypeParameterDeclaration* node = p.arena().make<TSTypeParameterDeclaration>();
  node->span = Span(start, p.previous_token_end);
  node->params = params;
  if (params.empty()) p.push_error(empty_type_parameter_list(node->span));
  return node;
}

// Expects the `<` to be consumed already and leaves the closing `>` for the caller, because
// parse_type_arguments and try_parse_type_arguments close the list differently.
TypeArgumentList parse_type_argument_list(ParserState& p, Span opening) {
  TypeArgumentList list{ArenaVector<TSType>(p.arena()), std::nullopt};
  if (at_angle_list_end(p)) return list;
  list.params.push(parse_type(p));
  while (!at_angle_list_end(p)) {
    if (!p.at(TokenKind::Comma)) {
      report_angle_separator(p, opening);
      break;
    }
    p.bump();
    if (p.at(TokenKind::RAngle)) {
      // The comma was just consumed and is one character long, so its offset is the previous end
      // minus one. In `<A,>` starting at 0 the comma ends at 3 and the stored offset is 2.
      list.trailing_comma = p.previous_token_end - 1;
      break;
    }
    list.params.push(parse_type(p));
  }
  return list;
}

TSTypeParameterInstantiation* parse_type_arguments(ParserState& p) {
  if (!p.at(TokenKind::LAngle)) return nullptr;
  const std::uint32_t start = p.token_start();
  const Span opening = p.token_span();
  // The key and the earlier error state must be read before the `<` is consumed: the key stands
  // for this starting point, and a failure that was already pending says nothing about this list.
  const std::uint64_t key = p.attempt_key();
  const bool failed_before = p.has_fatal_error();
  p.bump();
  TypeArgumentList list = parse_type_argument_list(p, opening);
  // A list that fails inside fails the same way when an expression tries it as type arguments:
  // in `a < a < a ...` the attempt at the first `<` reads every later list, and each one
  // remembered spares the attempt at its own `<`.
  if (!failed_before && p.has_fatal_error()) p.failed_type_argument_starts.insert(key);
  expect_right_angle(p);
  return finish_type_arguments(p, start, list.params);
}

TSTypeParameterInstantiation* parse_split_type_arguments(ParserState& p) {
  if (!split_left_angle(p)) return nullptr;
  return parse_type_arguments(p);
}

// A `<` on a new line does not belong to the name before it. In a type literal, `a: A` followed by
// a line `<T>(): void` is a property and then a call signature.
TSTypeParameterInstantiation* parse_reference_type_arguments(ParserState& p) {
  if (p.token.is_on_new_line || p.has_fatal_error()) return nullptr;
  return parse_split_type_arguments(p);
}

// Speculative counterpart of parse_type_arguments for expressions. It goes further by checking how
// the `>` continues and which token comes after it, and it signals refusal through
// failed_type_arguments.
TSTypeParameterInstantiation* try_parse_type_arguments(ParserState& p) {
  if (p.has_fatal_error() || !split_left_angle(p)) return failed_type_arguments(p);
  const std::uint32_t start = p.token_start();
  const Span opening = p.token_span();
  p.bump();
  TypeArgumentList list = parse_type_argument_list(p, opening);
  if (!p.has_fatal_error() && p.at(TokenKind::RAngle)) {
    // Looks at the characters after `>` to see whether it is part of a longer operator. `>=`
    // refuses the list, while `>>` and `>>>` are cut back to a single `>` so that the expect below
    // can close this list. A kind without a case here is left for that expect to judge.
    p.lexer.widen_right_angle(p.token);
    switch (p.kind()) {
      case TokenKind::GtEq:
        // `a < b >= c` compares.
        return failed_type_arguments(p);
      case TokenKind::ShiftRight:
        p.token = p.lexer.relex_as_rangle(2);
        break;
      case TokenKind::ShiftRight3:
        p.token = p.lexer.relex_as_rangle(3);
        break;
      default:
        break;
    }
  }
  p.expect(TokenKind::RAngle);
  if (p.has_fatal_error()) return failed_type_arguments(p);
  if (!can_follow_type_arguments(p)) return failed_type_arguments(p);
  return finish_type_arguments(p, start, list.params);
}

ArenaVector<TSClassImplements> parse_implements_clause(ParserState& p) {
  if (!p.at(TokenKind::Implements)) p.report_expected_kind(TokenKind::Implements);
  p.advance_keyword();
  ArenaVector<TSClassImplements> items(p.arena());
  // Reads at least one name and continues after each comma, so a comma must be followed by another
  // name.
  while (true) {
    const std::uint32_t start = p.token_start();
    TSTypeName name = parse_type_name(p);
    TSTypeParameterInstantiation* type_arguments = parse_reference_type_arguments(p);
    items.push(TSClassImplements{Span(start, p.previous_token_end), name, type_arguments});
    if (!p.at(TokenKind::Comma)) break;
    p.bump();
  }
  return items;
}

}  // namespace velk
