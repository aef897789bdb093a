// The four levels of the type grammar (function types, unions with conditional types around
// them, intersections, type operators with their postfix forms) and the primary-type dispatch.

#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/ts/typescript.h"

namespace velk {

namespace {

using namespace diagnostics;

// Sets the span and nothing else; callers fill in the remaining fields. They mostly build the span
// from the previous token's end, so the node has to be made after its last token is consumed.
template <class T>
T* make_span_node(ParserState& p, Span span) {
  T* node = p.arena().template make<T>();
  node->span = span;
  return node;
}

// Runs `parse` with the conditional-type bit set or cleared, restoring the whole byte after.
template <class F>
TSType with_conditional_types(ParserState& p, bool disallow, F parse) {
  const ContextFlags saved = p.context;
  if (disallow) {
    p.context |= context::DISALLOW_CONDITIONAL_TYPES;
  } else {
    p.context &= static_cast<ContextFlags>(~context::DISALLOW_CONDITIONAL_TYPES);
  }
  TSType type = parse();
  p.context = saved;
  return type;
}

// After `(`-led parameter starts: a name, a pattern, `this`.
bool after_parameter_start_is_function_type(ParserState& p) {
  switch (p.kind()) {
    case TokenKind::Colon:
    case TokenKind::Comma:
    case TokenKind::Question:
    case TokenKind::Eq:
      return true;
    // `(a)` alone could be a parenthesized type, so the arrow decides: `(a) => b` is a function
    // type, `(a)[]` is not.
    case TokenKind::RParen:
      return p.peek_token().kind == TokenKind::Arrow;
    default:
      return false;
  }
}

// Moves the parser and may add errors, so it has to run between a full checkpoint and its restore,
// as is_start_of_function_type does.
bool function_type_follows_paren(ParserState& p) {
  p.bump();
  // Neither `()` nor `(...` can open a parenthesized type, so nothing further needs to be read.
  if (p.at(TokenKind::RParen) || p.at(TokenKind::Dot3)) return true;
  if (modifier_keyword_of_kind(p.kind())) parse_modifiers(p, false, false);
  const TokenKind kind = p.kind();
  if (kind == TokenKind::Ident || kind == TokenKind::This ||
      kind_in(kind, TokenKind::Async, TokenKind::Static)) {
    p.advance();
    return after_parameter_start_is_function_type(p);
  }
  if (kind == TokenKind::LBrack || kind == TokenKind::LCurly) {
    // A failed pattern can show up in the parser's errors, the lexer's errors or the fatal error,
    // so all three are compared. `({ a: string; b: number })` fails at the `;` and is therefore a
    // type in parentheses. `({ a: b })[]` does read as a pattern, and is then turned down because
    // no arrow follows the `)`.
    const std::uint64_t errors = p.errors.size();
    const std::uint64_t lexer_errors = p.lexer.errors.size();
    parse_binding_pattern_kind(p);
    if (p.errors.size() != errors || p.lexer.errors.size() != lexer_errors || p.has_fatal_error() ||
        p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined)) {
      return false;
    }
    return after_parameter_start_is_function_type(p);
  }
  return false;
}

// With `(` current: is this the parameter list of a function type? Consumes nothing. The answer
// may read a whole parameter pattern, whose defaults hold types with their own `(`; remembering
// it keeps nested patterns from being read again once per enclosing level.
bool is_start_of_function_type(ParserState& p) {
  // The key must be taken while `(` is still current, before the scan moves on. A repeated
  // question at the same place is answered from the map without a checkpoint.
  const std::uint64_t key = p.attempt_key();
  if (auto known = p.function_type_starts.find(key); known != p.function_type_starts.end()) {
    return known->second;
  }
  ParserCheckpoint saved = p.full_checkpoint();
  bool answer = function_type_follows_paren(p);
  p.restore_parser(std::move(saved));
  p.function_type_starts.insert({key, answer});
  return answer;
}

// Handles `(a: A) => B`, `<T>(a: T) => T`, `new () => A` and `abstract new () => A`. parse_type
// calls it after deciding that one of these forms is present; here the arrow is simply required.
TSType parse_function_or_constructor_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  bool is_abstract = false;
  bool is_constructor = false;
  if (p.at(TokenKind::Abstract)) {
    p.advance_keyword();
    is_abstract = true;
  }
  if (p.at(TokenKind::New)) {
    p.advance();
    is_constructor = true;
  }
  TSTypeParameterDeclaration* type_parameters = parse_type_parameters(p);
  // The parameter list is bracketed, so a conditional type in it is no longer ambiguous with an
  // enclosing `extends` clause that this function type may stand in.
  const ContextFlags saved = p.context;
  p.context &= static_cast<ContextFlags>(~context::DISALLOW_CONDITIONAL_TYPES);
  FormalParametersResult params =
      parse_formal_parameters(p, FunctionKind::Declaration, FormalParameterKind::Signature);
  p.context = saved;
  const std::uint32_t arrow_start = p.token_start();
  p.expect(TokenKind::Arrow);
  // The return type runs as far right as it can, so a conditional type is allowed in it even
  // inside an `extends` clause: `() => A extends B ? C : D` returns the whole conditional.
  TSType return_type = with_conditional_types(p, false, [&] { return parse_return_type(p); });
  // The annotation's span begins at the arrow, not at the return type, so it covers `=> T`.
  TSTypeAnnotation* annotation = p.arena().make<TSTypeAnnotation>(
      TSTypeAnnotation{Span(arrow_start, p.previous_token_end), return_type});
  const Span span(start, p.previous_token_end);
  if (is_constructor) {
    // `this` has no meaning as a parameter of a constructor type. It is reported, and the
    // constructor node gets no such field, whereas the function node below keeps it.
    if (params.this_param != nullptr) {
      p.push_error(constructor_this_parameter(params.this_param->span));
    }
    TSConstructorType* node = make_span_node<TSConstructorType>(p, span);
    node->type_parameters = type_parameters;
    node->params = params.params;
    node->return_type = annotation;
    node->abstract = is_abstract;
    return TSType(node);
  }
  TSFunctionType* node = make_span_node<TSFunctionType>(p, span);
  node->type_parameters = type_parameters;
  node->this_param = params.this_param;
  node->params = params.params;
  node->return_type = annotation;
  return TSType(node);
}

// Members after the first, while `separator` is current.
template <class Record, class F>
TSType collect_members(ParserState& p, std::uint32_t start, TokenKind separator,
                       ArenaVector<TSType> types, F parse_member) {
  while (p.at(separator)) {
    p.bump();
    types.push(parse_member());
  }
  Record* node = make_span_node<Record>(p, Span(start, p.previous_token_end));
  node->types = types;
  return TSType(node);
}

// A lone `A` is returned as it is, without a union around it. With a leading bar, `| A` becomes a
// union of one member, because the bar was written and the span has to cover it.
TSType parse_union_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  ArenaVector<TSType> types(p.arena());
  if (p.at(TokenKind::Pipe)) {
    p.bump();
    types.push(parse_intersection_type(p));
  } else {
    TSType first = parse_intersection_type(p);
    if (!p.at(TokenKind::Pipe)) return first;
    types.push(first);
  }
  return collect_members<TSUnionType>(p, start, TokenKind::Pipe, types,
                                      [&] { return parse_intersection_type(p); });
}

// Entered with `extends` current and the check type already parsed; `start` is the check type's
// start, so the node covers all four parts.
TSType parse_conditional_rest(ParserState& p, std::uint32_t start, TSType check_type) {
  p.advance_keyword();
  // With the bit set, parse_type returns in front of another `extends` instead of beginning a
  // nested conditional, which leaves the `?` to this one.
  TSType extends_type = with_conditional_types(p, true, [&] { return parse_type(p); });
  const Span question = p.token_span();
  p.expect(TokenKind::Question);
  // Both branches allow conditionals again. In `A extends B ? C : D extends E ? F : G` the false
  // branch is the whole second conditional, so chains group to the right.
  TSType true_type = with_conditional_types(p, false, [&] { return parse_type(p); });
  if (!p.at(TokenKind::Colon)) {
    p.set_fatal_error(expect_conditional_colon(kind_text(p.kind()), p.token_span(), question));
  }
  p.advance();
  TSType false_type = with_conditional_types(p, false, [&] { return parse_type(p); });
  TSConditionalType* node = make_span_node<TSConditionalType>(p, Span(start, p.previous_token_end));
  node->check_type = check_type;
  node->extends_type = extends_type;
  node->true_type = true_type;
  node->false_type = false_type;
  return TSType(node);
}

// In `A extends infer U extends string ? X : Y` the outer clause has set the bit, so `string` is
// kept as the constraint and the `?` goes to the outer conditional. In `(infer U extends string ?
// X : Y)` conditionals are allowed, so the attempt is undone and `infer U` becomes the check type
// of a conditional that parse_type builds.
TSType parse_infer_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.advance_keyword();
  const std::uint32_t name_start = p.token_start();
  BindingIdentifier name = parse_binding_identifier(p);
  TSType constraint = TSType::absent();
  if (p.at(TokenKind::Extends)) {
    // The `extends` belongs to a conditional type instead when a `?` follows the constraint
    // where conditional types are allowed.
    const ContextFlags saved_context = p.context;
    const bool conditional_allowed = !p.has_context(context::DISALLOW_CONDITIONAL_TYPES);
    ParserCheckpoint saved = p.full_checkpoint();
    p.advance_keyword();
    TSType candidate = with_conditional_types(p, true, [&] { return parse_type(p); });
    // A constraint that fails to parse is undone as well, so its fatal error does not survive the
    // attempt; the parameter ends up without a constraint and `extends` is current again.
    if (p.has_fatal_error() || (conditional_allowed && p.at(TokenKind::Question))) {
      p.restore_parser(std::move(saved));
      p.context = saved_context;
    } else {
      p.destroy_parser_checkpoint(std::move(saved));
      constraint = candidate;
    }
  }
  TSTypeParameter* parameter = p.arena().make<TSTypeParameter>();
  // The parameter's span starts at its name, while the surrounding infer node also covers the
  // `infer` keyword.
  parameter->span = Span(name_start, p.previous_token_end);
  parameter->name = name;
  parameter->constraint = constraint;
  parameter->default_type = TSType::absent();
  TSInferType* node = make_span_node<TSInferType>(p, Span(start, p.previous_token_end));
  node->type_parameter = parameter;
  return TSType(node);
}

// Each suffix wraps the type built so far, and `start` stays that of the innermost type. `A[][K]`
// first becomes an array of `A`, then an indexed access on that array. A suffix on a new line is
// not taken, so a following member that begins with `[` remains separate.
TSType parse_postfix_types(ParserState& p, std::uint32_t start, TSType type) {
  while (!p.token.is_on_new_line) {
    switch (p.kind()) {
      case TokenKind::Question: {
        // `A extends B ? C : D`: the `?` belongs to the conditional type when a type follows.
        ParserCheckpoint saved = p.checkpoint();
        p.bump();
        // In `[A?, B]` the token after `?` is a comma, which starts no type, so the `?` is a
        // nullable suffix. The restore in the other case puts the `?` back for
        // parse_conditional_rest to expect.
        if (is_start_of_type(p, false)) {
          p.restore_parser(std::move(saved));
          return type;
        }
        p.destroy_parser_checkpoint(std::move(saved));
        JSDocNullableType* node =
            make_span_node<JSDocNullableType>(p, Span(start, p.previous_token_end));
        node->type_annotation = type;
        node->postfix = true;
        type = TSType(node);
        break;
      }
      case TokenKind::LBrack: {
        p.bump();
        // A type after the bracket means indexed access, as in `T[K]`; otherwise this must be
        // `T[]`, and the expect in the else branch reports anything but `]`.
        if (is_start_of_type(p, false)) {
          TSType index = parse_type(p);
          p.expect(TokenKind::RBrack);
          TSIndexedAccessType* node =
              make_span_node<TSIndexedAccessType>(p, Span(start, p.previous_token_end));
          node->object_type = type;
          node->index_type = index;
          type = TSType(node);
        } else {
          p.expect(TokenKind::RBrack);
          TSArrayType* node = make_span_node<TSArrayType>(p, Span(start, p.previous_token_end));
          node->element_type = type;
          type = TSType(node);
        }
        break;
      }
      case TokenKind::Bang: {
        p.bump();
        JSDocNonNullableType* node =
            make_span_node<JSDocNonNullableType>(p, Span(start, p.previous_token_end));
        node->type_annotation = type;
        node->postfix = true;
        type = TSType(node);
        break;
      }
      default:
        return type;
    }
  }
  return type;
}

template <class T>
TSType keyword_type(ParserState& p) {
  // `number.x` is a qualified name, not the keyword type.
  if (p.peek_token().kind == TokenKind::Dot) return parse_type_reference(p);
  // The span is copied before advancing, because afterwards the current token is the one behind
  // the keyword.
  const Span span = p.token_span();
  p.advance_keyword();
  return TSType(make_span_node<T>(p, span));
}

TSType parse_parenthesized_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.bump();
  TSType inner = parse_type(p);
  p.expect(TokenKind::RParen);
  // Without this option the parentheses leave no trace in the tree: the inner type is returned
  // with its own span, which excludes them.
  if (!p.options.keep_parentheses) return inner;
  TSParenthesizedType* node =
      make_span_node<TSParenthesizedType>(p, Span(start, p.previous_token_end));
  node->type_annotation = inner;
  return TSType(node);
}

// After one of these tokens a `?` stands alone as the unknown type; before anything else
// parse_primary_type reads it as the prefix of a nullable type.
bool ends_unknown_type(TokenKind kind) {
  return kind == TokenKind::Comma || kind == TokenKind::Eq || kind == TokenKind::Pipe ||
         kind == TokenKind::RCurly || kind == TokenKind::RParen;
}

}  // namespace

// Entry point for a full type. Function and constructor types are picked out first, since they
// start with tokens that the union path would read differently; the rest is a union, optionally
// continued as a conditional type.
TSType parse_type(ParserState& p) {
  // Nested types come back through this function, so the guard bounds the recursion for input such
  // as a long run of `(`. Past the limit a placeholder is returned without reading a token.
  NestingGuard guard(p);
  if (guard.too_deep()) return placeholder_ts_type(p.arena());
  switch (p.kind()) {
    case TokenKind::Abstract: {
      // `abstract` is also a valid type name, so it opens a constructor type just when `new` comes
      // next.
      if (p.peek_token().kind == TokenKind::New) return parse_function_or_constructor_type(p);
      break;
    }
    case TokenKind::LParen:
      if (is_start_of_function_type(p)) return parse_function_or_constructor_type(p);
      break;
    case TokenKind::New:
    // No other type begins with `<`, so it can be sent on without any lookahead.
    case TokenKind::LAngle:
      return parse_function_or_constructor_type(p);
    default:
      break;
  }
  const std::uint32_t start = p.token_start();
  TSType type = parse_union_type(p);
  // Skipping the conditional while the bit is set is what keeps the `extends` clause of
  // parse_conditional_rest from swallowing an outer `?`. An `extends` on a new line does not
  // continue the type either.
  if (!p.has_context(context::DISALLOW_CONDITIONAL_TYPES) && p.at(TokenKind::Extends) &&
      !p.token.is_on_new_line) {
    return parse_conditional_rest(p, start, type);
  }
  return type;
}

// Same shape as parse_union_type, one level tighter: `A & B | C` is a union of `A & B` and `C`. A
// leading `&` likewise yields a node even for a single member.
TSType parse_intersection_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  ArenaVector<TSType> types(p.arena());
  if (p.at(TokenKind::Amp)) {
    p.bump();
    types.push(parse_type_operator(p));
  } else {
    TSType first = parse_type_operator(p);
    if (!p.at(TokenKind::Amp)) return first;
    types.push(first);
  }
  return collect_members<TSIntersectionType>(p, start, TokenKind::Amp, types,
                                             [&] { return parse_type_operator(p); });
}

TSType parse_type_operator(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    // This returns before the reset in the default case, so parse_infer_type still sees whether an
    // enclosing `extends` clause forbids conditional types. The operators below pass the bit on in
    // the same way through their recursion.
    case TokenKind::Infer:
      return parse_infer_type(p);
    case TokenKind::KeyOf:
    case TokenKind::Unique:
    case TokenKind::Readonly: {
      // Chains such as `keyof keyof T` recurse here without going through parse_type, so they need
      // a guard of their own.
      NestingGuard guard(p);
      if (guard.too_deep()) return placeholder_ts_type(p.arena());
      const TokenKind kind = p.kind();
      const Span keyword = p.token_span();
      p.advance_keyword();
      // The operand includes its suffixes, so `keyof A[]` applies `keyof` to the array and does
      // not build an array of `keyof A`.
      TSType operand = parse_type_operator(p);
      TSTypeOperator* node = make_span_node<TSTypeOperator>(p, Span(start, p.previous_token_end));
      node->type_annotation = operand;
      node->op = kind == TokenKind::KeyOf    ? TSTypeOperatorOperator::Keyof
                 : kind == TokenKind::Unique ? TSTypeOperatorOperator::Unique
                                             : TSTypeOperatorOperator::Readonly;
      // `readonly string[]` passes because the operand is the array. `readonly string` is reported
      // at the keyword, and the operator node is returned all the same.
      if (kind == TokenKind::Readonly && !operand.is_ts_array_type() &&
          !operand.is_ts_tuple_type()) {
        p.push_error(readonly_type_modifier(keyword));
      }
      return TSType(node);
    }
    default:
      // A conditional type inside brackets cannot be confused with the clause outside, so the ban
      // is lifted for the primary type: `A extends [B extends C ? D : E] ? F : G` parses the tuple
      // element as a conditional. The old context is back before the caller looks at the next
      // token.
      return with_conditional_types(p, false, [&] {
        TSType type = parse_primary_type(p);
        return parse_postfix_types(p, start, type);
      });
  }
}

// Dispatches on one token, peeking further where it is ambiguous. Suffixes such as `[]` are not
// read here; parse_type_operator adds them to the result.
TSType parse_primary_type(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::Any:
      return keyword_type<TSAnyKeyword>(p);
    case TokenKind::BigInt:
      return keyword_type<TSBigIntKeyword>(p);
    case TokenKind::Boolean:
      return keyword_type<TSBooleanKeyword>(p);
    case TokenKind::Never:
      return keyword_type<TSNeverKeyword>(p);
    case TokenKind::Null:
      return keyword_type<TSNullKeyword>(p);
    case TokenKind::Number:
      return keyword_type<TSNumberKeyword>(p);
    case TokenKind::Object:
      return keyword_type<TSObjectKeyword>(p);
    case TokenKind::String:
      return keyword_type<TSStringKeyword>(p);
    case TokenKind::Symbol:
      return keyword_type<TSSymbolKeyword>(p);
    case TokenKind::Undefined:
      return keyword_type<TSUndefinedKeyword>(p);
    case TokenKind::Unknown:
      return keyword_type<TSUnknownKeyword>(p);
    case TokenKind::Bang: {
      // `!` prefixes recurse directly into this function, past the guard in parse_type.
      NestingGuard guard(p);
      if (guard.too_deep()) return placeholder_ts_type(p.arena());
      p.bump();
      // Takes just a primary type, so `!A[]` is an array of `!A`. The `?` prefix below calls
      // parse_type instead, and `?A[]` is a nullable array.
      TSType inner = parse_primary_type(p);
      JSDocNonNullableType* node =
          make_span_node<JSDocNonNullableType>(p, Span(start, p.previous_token_end));
      node->type_annotation = inner;
      node->postfix = false;
      return TSType(node);
    }
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Str:
    case TokenKind::NoSubstitutionTemplate:
      return parse_literal_type(p, start, false);
    case TokenKind::Minus:
      // The number is checked before the minus is consumed. `start` still points at the sign, so
      // the literal's span includes it.
      if (is_number_kind(p.peek_token().kind)) {
        p.bump();
        return parse_literal_type(p, start, true);
      }
      return parse_type_reference(p);
    case TokenKind::Question: {
      const Span question = p.token_span();
      p.bump();
      if (ends_unknown_type(p.kind())) {
        return TSType(make_span_node<JSDocUnknownType>(p, question));
      }
      TSType inner = parse_type(p);
      JSDocNullableType* node =
          make_span_node<JSDocNullableType>(p, Span(start, p.previous_token_end));
      node->type_annotation = inner;
      node->postfix = false;
      return TSType(node);
    }
    case TokenKind::Import:
      return TSType(parse_import_type(p));
    case TokenKind::Asserts:
      if (is_asserts_predicate_start(p)) {
        p.advance_keyword();
        return parse_asserts_predicate(p, start);
      }
      return parse_type_reference(p);
    case TokenKind::LCurly:
      // Both forms open with `{`: `{ [K in T]: U }` is a mapped type, `{ a: T }` a type literal.
      return is_mapped_type_start(p) ? parse_mapped_type(p) : parse_type_literal(p);
    case TokenKind::Typeof:
      return parse_type_query(p);
    case TokenKind::Void: {
      const Span span = p.token_span();
      p.advance();
      return TSType(make_span_node<TSVoidKeyword>(p, span));
    }
    case TokenKind::This: {
      const Span span = p.token_span();
      p.advance();
      // `this is T` is a predicate only when `is` stands on the same line; otherwise `this` is
      // complete and `is` belongs to what follows.
      if (p.at(TokenKind::Is) && !p.token.is_on_new_line) {
        return parse_this_type_predicate(p, start);
      }
      return TSType(make_span_node<TSThisType>(p, span));
    }
    case TokenKind::LBrack:
      return parse_tuple_type(p);
    case TokenKind::LParen:
      return parse_parenthesized_type(p);
    case TokenKind::TemplateHead:
      return parse_template_literal_type(p);
    default:
      // Numeric literals have several token kinds, hence a test instead of a case. Whatever is
      // left goes to parse_type_reference, including tokens that cannot start a type.
      if (is_number_kind(p.kind())) return parse_literal_type(p, start, false);
      return parse_type_reference(p);
  }
}

// Answers from the current token, with lookahead for `-` and `(`, and leaves the parser where it
// was. `in_parameter` makes the answer stricter: `function`, `-` and `(` are then refused.
bool is_start_of_type(ParserState& p, bool in_parameter) {
  const TokenKind kind = p.kind();
  if (kind == TokenKind::Ident || kind_in(kind, TokenKind::Async, TokenKind::Static) ||
      is_number_kind(kind)) {
    return true;
  }
  switch (kind) {
    case TokenKind::Import:
    case TokenKind::New:
    case TokenKind::This:
    case TokenKind::Typeof:
    case TokenKind::Void:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::Amp:
    case TokenKind::Bang:
    case TokenKind::Dot3:
    case TokenKind::LAngle:
    case TokenKind::LBrack:
    case TokenKind::LCurly:
    case TokenKind::Pipe:
    case TokenKind::Question:
    case TokenKind::Star:
    case TokenKind::Str:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
      return true;
    case TokenKind::Function:
      return !in_parameter;
    case TokenKind::Minus:
      return !in_parameter && is_number_kind(p.peek_token().kind);
    case TokenKind::LParen: {
      if (in_parameter) return false;
      // Nested `(` are looked through in a loop: each one asks the same question of the token
      // after it.
      ParserCheckpoint saved = p.checkpoint();
      bool answer;
      while (true) {
        p.bump();
        const TokenKind next = p.kind();
        if (next == TokenKind::LParen) continue;
        switch (next) {
          case TokenKind::LBrack:
          case TokenKind::LCurly:
          case TokenKind::RParen:
          case TokenKind::PrivateIdentifier:
          case TokenKind::Ident:
          case TokenKind::Await:
          case TokenKind::Const:
          case TokenKind::Default:
          case TokenKind::Export:
          case TokenKind::In:
          case TokenKind::Dot3:
          case TokenKind::At:
            answer = true;
            break;
          default:
            answer =
                kind_in(next, TokenKind::Async, TokenKind::Yield) || is_start_of_type(p, false);
            break;
        }
        // Leaves the `while`; the breaks inside the switch end just the switch. By now `answer`
        // has been set on each path, and the restore below gives back the parentheses that were
        // skipped.
        break;
      }
      p.restore_parser(std::move(saved));
      return answer;
    }
    default:
      return false;
  }
}

}  // namespace velk
