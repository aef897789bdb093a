// Primary expressions, member accesses, calls, `new`, `import`, decorators, V8 runtime calls and
// the identifier readers.

#include <array>
#include <cstdint>

#include "parser/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

// Nodes are created in the parser's arena and then filled in field by field by the caller; nothing
// here frees one individually.
template <class T>
T* make(ParserState& p) {
  return p.arena().make<T>();
}

// Declared ahead because `parse_primary_expression` calls them, while their bodies come later in a
// reopened unnamed namespace, which is the same namespace within one translation unit.
[[gnu::noinline]] Expression parse_parenthesized_expression(ParserState& p);
[[gnu::noinline]] Expression parse_array_expression(ParserState& p);
[[gnu::noinline]] Expression parse_new_expression(ParserState& p);
[[gnu::noinline]] Expression parse_import_meta_or_call(ParserState& p);
[[gnu::noinline]] Expression parse_function_expression(ParserState& p, std::uint32_t start,
                                                       bool is_async);
[[gnu::noinline]] Expression parse_v8_intrinsic(ParserState& p);

// `await` and `yield` pass whatever the context. Callers that go on to consume the token first run
// `check_await_yield_identifier`, so a misplaced one is reported but still gives a usable name.
bool is_identifier_reference_token(TokenKind kind) {
  return kind == TokenKind::Ident || kind == TokenKind::Await ||
         kind_in(kind, TokenKind::Async, TokenKind::Yield);
}

// Wraps an optional chain: the chain's last link becomes the element of one `ChainExpression`.
Expression make_chain_expression(ParserState& p, Expression e) {
  // For `a?.b<T>` the instantiation stays outermost and only the `a?.b` inside it is wrapped. The
  // node is changed in place, so the same expression is handed back.
  if (e.is_ts_instantiation_expression()) {
    TSInstantiationExpression* inst = e.as_ts_instantiation_expression();
    inst->expression = make_chain_expression(p, inst->expression);
    return e;
  }
  ChainElement element;
  switch (e.tag) {
    case ExpressionKind::CallExpression:
      element = ChainElement(e.as_call_expression());
      break;
    case ExpressionKind::TSNonNullExpression:
      element = ChainElement(e.as_ts_non_null_expression());
      break;
    case ExpressionKind::ComputedMemberExpression:
      element = ChainElement(e.as_computed_member_expression());
      break;
    case ExpressionKind::StaticMemberExpression:
      element = ChainElement(e.as_static_member_expression());
      break;
    case ExpressionKind::PrivateFieldExpression:
      element = ChainElement(e.as_private_field_expression());
      break;
    default:
      // Anything that cannot be a chain element comes back unwrapped, for example a tagged
      // template that ended a chain and has already been reported, or a placeholder left by an
      // error.
      return e;
  }
  ChainExpression* chain = make<ChainExpression>(p);
  chain->span = e.span();
  chain->expression = element;
  return Expression(chain);
}

// The caller has already consumed the `.` or `?.`, so the current token should be the property
// name. Keywords are valid here, as in `a.class`.
[[gnu::always_inline]] inline Expression static_member(ParserState& p, std::uint32_t start,
                                                       Expression object, bool optional) {
  StaticMemberExpression* node = make<StaticMemberExpression>(p);
  node->object = object;
  node->optional = optional;
  if (is_identifier_or_keyword(p.kind())) {
    node->property = IdentifierName{p.token_span(), p.token_value()};
    p.advance_name();
  } else {
    // The access node is still built around an empty name, so the caller gets the same kind of
    // node on either path.
    p.report_unexpected();
    node->property = IdentifierName{Span(), ArenaStringView()};
  }
  // `start` is where the whole left-hand-side expression began, so nested accesses share it. With
  // `a.b.c` at offset 0, the inner node spans 0 to 3 and the outer one 0 to 5.
  node->span = Span(start, p.previous_token_end);
  return Expression(node);
}

// Does not test the token kind itself: callers must have seen a `PrivateIdentifier` after the `.`
// or `?.` before coming here.
Expression private_field(ParserState& p, std::uint32_t start, Expression object, bool optional) {
  PrivateFieldExpression* node = make<PrivateFieldExpression>(p);
  node->object = object;
  node->optional = optional;
  node->field = PrivateIdentifier{p.token_span(), p.token_value()};
  p.bump();
  node->span = Span(start, p.previous_token_end);
  return Expression(node);
}

[[gnu::noinline]] Expression computed_member(ParserState& p, std::uint32_t start, Expression object,
                                             bool optional) {
  p.bump();
  ContextFlags saved = p.context;
  // Inside brackets `in` is an operator again, even where the surrounding code has it switched
  // off, as in the header `for (a[b in c];;)`. The saved flags bring the outer setting back
  // afterwards.
  p.context |= context::IN;
  Expression property = parse_expression(p);
  p.context = saved;
  p.expect(TokenKind::RBrack);
  ComputedMemberExpression* node = make<ComputedMemberExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->object = object;
  node->expression = property;
  node->optional = optional;
  return Expression(node);
}

[[gnu::noinline]] Expression tagged_template(ParserState& p, std::uint32_t start, Expression tag,
                                             bool in_chain) {
  TSTypeParameterInstantiation* type_arguments = nullptr;
  // For a tag such as `f<T>` the type arguments move onto the template node and the instantiation
  // wrapper is dropped, leaving plain `f` as the tag.
  if (tag.is_ts_instantiation_expression()) {
    type_arguments = tag.as_ts_instantiation_expression()->type_arguments;
    tag = tag.as_ts_instantiation_expression()->expression;
  }
  TemplateLiteral quasi = parse_template_literal(p, true);
  // Pushed as an ordinary error, so the node is still built. `in_chain` is true for a `?.`
  // anywhere earlier in the chain, not just directly before the template.
  if (in_chain) p.push_error(optional_chain_tagged_template(quasi.span));
  TaggedTemplateExpression* node = make<TaggedTemplateExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->tag = tag;
  node->type_arguments = type_arguments;
  node->quasi = quasi;
  return Expression(node);
}

// The argument list of a call or `new`, with `(` current.
[[gnu::always_inline]] inline ArenaVector<Argument> parse_call_arguments(ParserState& p,
                                                                         ContextFlags clear) {
  Span opening = p.token_span();
  p.expect(TokenKind::LParen);
  ContextFlags saved = p.context;
  // `clear` names the flags to drop while the arguments are read. A call drops `DECORATOR`,
  // because under that flag `parse_member_rest` refuses `[`, and the `a[0]` in `@f(a[0])` would be
  // cut short. `IN` is turned on since the parentheses delimit the arguments.
  p.context = static_cast<ContextFlags>((p.context & ~clear) | context::IN);
  ArgumentList list = parse_arguments(p, opening);
  p.context = saved;
  p.expect(TokenKind::RParen);
  return list.arguments;
}

[[gnu::noinline]] Expression call_expression(ParserState& p, std::uint32_t start, Expression callee,
                                             TSTypeParameterInstantiation* type_arguments,
                                             bool optional) {
  // Type arguments arrive in two ways: passed in for `f?.<T>(x)`, or held by an instantiation
  // callee for `f<T>(x)`. Only the second is unwrapped, so explicit arguments are not overwritten
  // and in `f<A>?.<B>(x)` the callee remains `f<A>`.
  if (type_arguments == nullptr && callee.is_ts_instantiation_expression()) {
    type_arguments = callee.as_ts_instantiation_expression()->type_arguments;
    callee = callee.as_ts_instantiation_expression()->expression;
  }
  ArenaVector<Argument> arguments = parse_call_arguments(p, context::DECORATOR);
  CallExpression* node = make<CallExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->callee = callee;
  node->type_arguments = type_arguments;
  node->arguments = arguments;
  node->optional = optional;
  return Expression(node);
}

// In TypeScript, type arguments after an expression, tried under a checkpoint. A failed attempt
// is remembered: the attempt at a `<` reads the arguments of every `<` nested in it.
[[gnu::noinline]] TSTypeParameterInstantiation* try_type_arguments(ParserState& p) {
  // Taken before the attempt moves the parser, so that a failure is filed under the position where
  // it began.
  const std::uint64_t key = p.attempt_key();
  if (p.failed_type_argument_starts.contains(key)) return nullptr;
  ParserCheckpoint saved = p.full_checkpoint();
  TSTypeParameterInstantiation* type_arguments = try_parse_type_arguments(p);
  // A fatal error here only means that the `<` did not open type arguments. Rewinding to the
  // checkpoint lets the caller treat it as an operator, and the recorded key makes a later visit
  // return at once without another checkpoint.
  if (p.has_fatal_error()) {
    p.restore_parser(std::move(saved));
    p.failed_type_argument_starts.insert(key);
    return nullptr;
  }
  // The checkpoint must be used up on both paths: restored after a failure, destroyed after a
  // success.
  p.destroy_parser_checkpoint(std::move(saved));
  return type_arguments;
}

}  // namespace

// ---- Identifier readers ----------------------------------------------------------------------

void check_await_yield_identifier(ParserState& p) {
  if (p.at(TokenKind::Await) && p.has_context(context::AWAIT)) {
    p.push_error(await_as_identifier_in_async(p.token_span()));
  } else if (p.at(TokenKind::Yield) && p.has_context(context::YIELD)) {
    p.push_error(yield_as_identifier_in_generator(p.token_span()));
  }
}

// On a wrong token the result has an empty span and an empty name. The `ReferenceId` is left at
// its default on both paths.
IdentifierReference parse_identifier_reference(ParserState& p) {
  if (!is_identifier_reference_token(p.kind())) {
    p.report_unexpected();
    return IdentifierReference{Span(), ArenaStringView(), ReferenceId()};
  }
  if (p.at(TokenKind::Await) || p.at(TokenKind::Yield)) check_await_yield_identifier(p);
  IdentifierReference result{p.token_span(), p.token_value(), ReferenceId()};
  p.advance();
  return result;
}

// Works like `parse_identifier_reference`, but builds a declaration name with a default `SymbolId`
// and treats reserved words separately from other wrong tokens.
BindingIdentifier parse_binding_identifier(ParserState& p) {
  const TokenKind kind = p.kind();
  if (is_identifier_reference_token(kind)) {
    if (kind == TokenKind::Await || kind == TokenKind::Yield) check_await_yield_identifier(p);
    BindingIdentifier result{p.token_span(), p.token_value(), SymbolId()};
    p.advance();
    return result;
  }
  // A reserved word, as in `let while`, gets a fatal error that names the word; any other token
  // gets the general unexpected-token report.
  if (kind_in(kind, TokenKind::Break, TokenKind::With) ||
      kind_in(kind, TokenKind::True, TokenKind::Null)) {
    p.set_fatal_error(reserved_word_identifier(p.token_span(), kind_text(kind)));
  } else {
    p.report_unexpected();
  }
  return BindingIdentifier{Span(), ArenaStringView(), SymbolId()};
}

LabelIdentifier parse_label_identifier(ParserState& p) {
  const TokenKind kind = p.kind();
  // Unlike the other readers, this one rejects `yield` and `await` outright where their context
  // flag is set, instead of accepting them with an error.
  bool accepted = kind == TokenKind::Ident || kind_in(kind, TokenKind::Async, TokenKind::Static) ||
                  (kind == TokenKind::Yield && !p.has_context(context::YIELD)) ||
                  (kind == TokenKind::Await && !p.has_context(context::AWAIT));
  if (!accepted) {
    // Adds the specific message first when a contextual `yield` or `await` caused the rejection;
    // for other tokens it does nothing and only the general report follows.
    check_await_yield_identifier(p);
    p.report_unexpected();
    return LabelIdentifier{Span(), ArenaStringView()};
  }
  LabelIdentifier result{p.token_span(), p.token_value()};
  p.advance();
  return result;
}

// For positions where reserved words are allowed as names, so no `await` or `yield` check is
// needed.
IdentifierName parse_identifier_name(ParserState& p) {
  if (!is_identifier_or_keyword(p.kind())) {
    p.report_unexpected();
    return IdentifierName{Span(), ArenaStringView()};
  }
  IdentifierName result{p.token_span(), p.token_value()};
  p.advance_name();
  return result;
}

// Makes no check of its own: callers have already matched the keyword, such as `target` or `meta`.
IdentifierName identifier_name_from_token(ParserState& p) {
  IdentifierName result{p.token_span(), p.token_value()};
  p.advance_keyword();
  return result;
}

// ---- Primary expressions ---------------------------------------------------------------------

namespace {

// The tokens that continue a left-hand-side expression: member accesses, calls, tagged templates
// and the TypeScript postfix forms. Any other token ends it where its primary expression ends.
constexpr std::array<bool, kTokenKindCount> make_lhs_continuations() {
  // Starts all false. `!`, `<` and `<<` are set even though they continue an expression only in
  // TypeScript: the table is just a quick filter, and `parse_member_rest` makes the final
  // decision.
  std::array<bool, kTokenKindCount> table{};
  for (TokenKind kind :
       {TokenKind::QuestionDot, TokenKind::Dot, TokenKind::LBrack,
        TokenKind::NoSubstitutionTemplate, TokenKind::TemplateHead, TokenKind::Bang,
        TokenKind::LAngle, TokenKind::ShiftLeft, TokenKind::LParen}) {
    table[kind_number(kind)] = true;
  }
  return table;
}
inline constexpr std::array<bool, kTokenKindCount> kLhsContinuations = make_lhs_continuations();

}  // namespace

// Picks a parser from the current token. A case that turns out not to apply breaks out of the
// switch and reaches the identifier check at the end, which accepts a name or reports the token
// and returns a placeholder.
Expression parse_primary_expression(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::Str:
    // Where an operand is expected, a slash cannot be division, so it starts a regular expression.
    // `/=` belongs here too, since `/=x/` is a valid one.
    case TokenKind::Slash:
    case TokenKind::SlashEq:
      return parse_literal_expression(p);
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead: {
      // The flag says whether the template is tagged; `tagged_template` passes true.
      TemplateLiteral literal = parse_template_literal(p, false);
      TemplateLiteral* node = p.arena().make<TemplateLiteral>(literal);
      return Expression(node);
    }
    case TokenKind::LParen:
      return parse_parenthesized_expression(p);
    case TokenKind::LBrack:
      return parse_array_expression(p);
    case TokenKind::LCurly:
      return Expression(parse_object_expression(p));
    case TokenKind::This: {
      p.advance();
      ThisExpression* node = make<ThisExpression>(p);
      node->span = Span(start, p.previous_token_end);
      return Expression(node);
    }
    case TokenKind::Super: {
      // Saved before advancing, because both the error and the node need the span of `super`
      // itself.
      Span span = p.token_span();
      p.advance();
      // `super` stands only before a call or a member access. The error is not fatal, so the node
      // is built anyway; `super?.x` is reported as well, because `?.` is not in the list.
      if (!p.at(TokenKind::LParen) && !p.at(TokenKind::Dot) && !p.at(TokenKind::LBrack)) {
        p.push_error(unexpected_super(span));
      }
      Super* node = make<Super>(p);
      node->span = span;
      return Expression(node);
    }
    case TokenKind::New:
      return parse_new_expression(p);
    case TokenKind::Import:
      return parse_import_meta_or_call(p);
    case TokenKind::Function:
      return parse_function_expression(p, start, false);
    case TokenKind::Async: {
      // Only peeks, so nothing is consumed if this is not an async function. A line break between
      // the two words makes `async` a plain name, which then falls through to the identifier code.
      LexToken next = p.peek_token();
      if (next.kind == TokenKind::Function && !next.is_on_new_line) {
        p.advance_keyword();
        return parse_function_expression(p, start, true);
      }
      break;
    }
    case TokenKind::Class: {
      Class* node = parse_class(p, start, ClassType::ClassExpression, Modifiers{},
                                ArenaVector<Decorator>(p.arena()));
      return Expression(node);
    }
    // `start` is the offset of the first `@`, so the class expression is given a start that
    // includes its decorators. Modifiers may follow them, but `class` has to come next.
    case TokenKind::At: {
      ArenaVector<Decorator> decorators = parse_decorators(p);
      Modifiers modifiers = parse_modifiers(p, false, false);
      if (!p.at(TokenKind::Class)) {
        p.report_unexpected();
        return placeholder_expression(p.arena());
      }
      return Expression(parse_class(p, start, ClassType::ClassExpression, modifiers, decorators));
    }
    case TokenKind::Percent:
      // With the option off, `%` breaks out of the switch and is reported as unexpected by the
      // identifier check.
      if (p.options.allow_v8_runtime_calls) return parse_v8_intrinsic(p);
      break;
    default:
      // Numbers have several token kinds, so they are tested by a helper instead of being listed
      // as cases.
      if (is_number_kind(p.kind())) return parse_literal_expression(p);
      break;
  }
  if (!is_identifier_reference_token(p.kind())) {
    p.report_unexpected();
    return placeholder_expression(p.arena());
  }
  if (p.at(TokenKind::Await) || p.at(TokenKind::Yield)) check_await_yield_identifier(p);
  return identifier_reference_expression(p);
}

namespace {

Expression parse_parenthesized_expression(ParserState& p) {
  const Span opening = p.token_span();
  const std::uint32_t start = opening.start;
  p.bump();
  ContextFlags saved = p.context;
  // Parentheses begin a fresh context: `[` is a subscript again inside `@(a[0])`, and `in` is an
  // operator even within a `for` header.
  p.context = static_cast<ContextFlags>((p.context & ~context::DECORATOR) | context::IN);
  ArenaVector<Expression> expressions(p.arena());
  // Kept so that a sequence can exclude the parentheses. For `(a, b)` at offset 0 the sequence
  // spans 1 to 5 and the parenthesized node 0 to 6.
  std::uint32_t first_start = p.token_start();
  // An empty pair skips the loop and leaves the list empty, which is rejected further down.
  if (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.at(TokenKind::RParen) &&
      !p.has_fatal_error()) {
    while (true) {
      expressions.push(parse_assignment_expression(p, true));
      if (p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) || p.at(TokenKind::RParen) ||
          p.has_fatal_error()) {
        break;
      }
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator(")", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      // The comma has just been consumed and is one character long, so its span is the last
      // character before `previous_token_end`.
      if (p.at(TokenKind::RParen)) {
        p.set_fatal_error(trailing_comma_not_allowed(
            "Parenthesized expressions", Span(p.previous_token_end - 1, p.previous_token_end)));
        // This early return bypasses the restore after the loop, so the flags must be put back
        // here.
        p.context = saved;
        return placeholder_expression(p.arena());
      }
    }
  }
  p.context = saved;
  if (expressions.empty()) {
    p.expect(TokenKind::RParen);
    p.set_fatal_error(empty_parenthesized_expression(Span(start, p.previous_token_end)));
    return placeholder_expression(p.arena());
  }
  // Read before `)` is consumed; afterwards `previous_token_end` would include the parenthesis in
  // the sequence's span.
  Span last_end(0, p.previous_token_end);
  p.expect(TokenKind::RParen);
  Expression result;
  if (expressions.size() == 1) {
    result = expressions[0];
    // The flag on the function node remembers the parentheses even when `keep_parentheses` is off
    // and no wrapper node is made.
    if (result.is_arrow_function_expression()) {
      result.as_arrow_function_expression()->parenthesized = true;
    } else if (result.is_function_expression()) {
      result.as_function_expression()->parenthesized = true;
    }
  } else {
    SequenceExpression* sequence = make<SequenceExpression>(p);
    sequence->span = Span(first_start, last_end.end);
    sequence->expressions = expressions;
    result = Expression(sequence);
  }
  // Without this option the caller receives the inner expression with its own span, which leaves
  // out the parentheses.
  if (p.options.keep_parentheses) {
    ParenthesizedExpression* node = make<ParenthesizedExpression>(p);
    node->span = Span(start, p.previous_token_end);
    node->expression = result;
    result = Expression(node);
  }
  return result;
}

Expression parse_array_expression(ParserState& p) {
  const Span opening = p.token_span();
  const std::uint32_t start = opening.start;
  p.bump();
  ContextFlags saved = p.context;
  p.context |= context::IN;
  // Elements are gathered in a scratch list while their number is unknown, and `finish` produces
  // the arena list stored in the node.
  ScratchList<ArrayExpressionElement> elements(p);
  if (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.at(TokenKind::RBrack)) {
    while (true) {
      elements.push(parse_array_element(p));
      if (p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) || p.at(TokenKind::RBrack) ||
          p.has_fatal_error()) {
        break;
      }
      if (!p.at(TokenKind::Comma)) {
        p.set_fatal_error(
            expect_closing_or_separator("]", ",", kind_text(p.kind()), p.token_span(), opening));
        break;
      }
      p.bump();
      if (p.at(TokenKind::RBrack)) {
        // Unlike in a parenthesized expression, a trailing comma is legal here. It is recorded
        // under the offset of `[`: for `[a,]` at 0 the key is 0 and the span 2 to 3.
        p.insert_trailing_comma(start, Span(p.previous_token_end - 1, p.previous_token_end));
        break;
      }
    }
  }
  p.context = saved;
  p.expect(TokenKind::RBrack);
  ArrayExpression* node = make<ArrayExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->elements = elements.finish(p.arena());
  return Expression(node);
}

// Handles both `new.target` and construction. It reads its callee without calls, so the first
// argument list belongs to `new` and any later `(` is left to `parse_lhs_expression`.
Expression parse_new_expression(ParserState& p) {
  const Span new_span = p.token_span();
  const std::uint32_t start = new_span.start;
  p.advance();
  if (p.at(TokenKind::Dot)) {
    p.bump();
    if (p.at(TokenKind::Target)) {
      MetaProperty* node = make<MetaProperty>(p);
      // The `new` token has already been passed, so its name is supplied as a literal and its span
      // comes from the saved copy.
      node->meta = IdentifierName{new_span, ArenaStringView(std::string_view("new"))};
      node->property = identifier_name_from_token(p);
      node->span = Span(start, p.previous_token_end);
      return Expression(node);
    }
    p.advance_name();
    // Any other name after `new.` is consumed first, so that the error covers the whole of, say,
    // `new.foo`.
    p.set_fatal_error(new_target(Span(start, p.previous_token_end)));
    return placeholder_expression(p.arena());
  }
  // `new new new X` recurses through `parse_primary_expression` once per `new`, so the depth has
  // to be bounded before the callee is read.
  NestingGuard guard(p);
  if (guard.too_deep()) return placeholder_expression(p.arena());
  const std::uint32_t callee_start = p.token_start();
  // Must be noted before the callee is parsed, because the `import` token is gone afterwards.
  const bool callee_is_import = p.at(TokenKind::Import);
  bool in_chain = false;
  Expression callee = parse_primary_expression(p);
  // Passing false makes the member loop stop at `?.`, which is then rejected below. For `new
  // a.b(c)` this step yields `a.b` and leaves `(c)` as the constructor's arguments.
  callee = parse_member_rest(p, callee_start, callee, &in_chain, false);
  TSTypeParameterInstantiation* type_arguments = nullptr;
  // For `new A<T>(x)` the type arguments move to the `new` node and the callee becomes plain `A`.
  if (callee.is_ts_instantiation_expression()) {
    type_arguments = callee.as_ts_instantiation_expression()->type_arguments;
    callee = callee.as_ts_instantiation_expression()->expression;
  }
  // Stays empty when no parentheses follow, since `new A` is valid on its own.
  ArenaVector<Argument> arguments(p.arena());
  if (p.at(TokenKind::LParen)) {
    arguments = parse_call_arguments(p, 0);
  } else if (p.at(TokenKind::QuestionDot)) {
    p.set_fatal_error(new_expression_optional_chain(p.token_span()));
    return placeholder_expression(p.arena());
  }
  // `super` is called, not constructed: `new super()` has no meaning (`new super.x()` does).
  if (callee.is_super()) p.push_error(unexpected_super(callee.span()));
  // Both tests are needed. `new (import("x"))` also yields an import expression when parentheses
  // are not kept, but it starts with `(` and is allowed, while `new import.meta.X()` starts with
  // `import` without being a dynamic import.
  if (callee_is_import && callee.is_import_expression()) {
    p.push_error(new_dynamic_import(Span(callee_start, p.previous_token_end)));
  }
  NewExpression* node = make<NewExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->callee = callee;
  node->type_arguments = type_arguments;
  node->arguments = arguments;
  return Expression(node);
}

// Covers `import.meta`, `import(...)` and the phase forms `import.source(...)` and
// `import.defer(...)`. A bare `import` in expression position is reported as unexpected.
Expression parse_import_meta_or_call(ParserState& p) {
  const Span import_span = p.token_span();
  const std::uint32_t start = import_span.start;
  p.advance();
  if (p.at(TokenKind::Dot)) {
    p.bump();
    switch (p.kind()) {
      case TokenKind::Meta: {
        MetaProperty* node = make<MetaProperty>(p);
        node->meta = IdentifierName{import_span, ArenaStringView(std::string_view("import"))};
        node->property = identifier_name_from_token(p);
        node->span = Span(start, p.previous_token_end);
        // The module record also keeps the location, so `import.meta` can be found without walking
        // the tree.
        p.module_record_builder.add_import_meta(node->span);
        return Expression(node);
      }
      case TokenKind::Source:
        // Only the phase word is consumed here; `parse_import_expression` insists on the `(` that
        // must follow.
        p.advance_keyword();
        return parse_import_expression(p, start, ImportPhase::Source);
      case TokenKind::Defer:
        p.advance_keyword();
        return parse_import_expression(p, start, ImportPhase::Defer);
      default:
        p.advance_name();
        p.set_fatal_error(import_meta(Span(start, p.previous_token_end)));
        return placeholder_expression(p.arena());
    }
  }
  if (p.at(TokenKind::LParen)) return parse_import_expression(p, start, kImportPhaseAbsent);
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

// Expects `function` as the current token. `start` comes from the caller because, for an async
// function, it is the offset of the already consumed `async`.
Expression parse_function_expression(ParserState& p, std::uint32_t start, bool is_async) {
  p.advance();  // `function`
  bool generator = false;
  // The star is read before the name because the name's parser is told whether the function is a
  // generator.
  if (p.at(TokenKind::Star)) {
    p.bump();
    generator = true;
  }
  BindingIdentifier name = parse_function_name(p, FunctionKind::Expression, is_async, generator);
  Function* function =
      parse_function_rest(p, start, name, is_async, generator, FunctionKind::Expression,
                          FormalParameterKind::FormalParameter, Modifiers{});
  return Expression(function);
}

// Reads calls such as `%DebugPrint(x)`; reached only when `allow_v8_runtime_calls` is set.
Expression parse_v8_intrinsic(ParserState& p) {
  const std::uint32_t start = p.token_start();
  p.bump();  // `%`
  IdentifierName name{Span(), ArenaStringView()};
  if (is_identifier_or_keyword(p.kind())) {
    name = IdentifierName{p.token_span(), p.token_value()};
    p.advance_name();
  } else {
    p.report_unexpected();
  }
  Span opening = p.token_span();
  p.expect(TokenKind::LParen);
  ContextFlags saved = p.context;
  p.context = static_cast<ContextFlags>((p.context & ~context::DECORATOR) | context::IN);
  ArenaVector<Argument> arguments(p.arena());
  // The closing token is tested again after each comma, so an empty list and a trailing comma, as
  // in `%f(a,)`, both end the loop without an error.
  while (!p.at(TokenKind::Eof) && !p.at(TokenKind::Undetermined) && !p.at(TokenKind::RParen) &&
         !p.has_fatal_error()) {
    // A spread is reported but still parsed, so the argument remains in the list and reading goes
    // on after it.
    if (p.at(TokenKind::Dot3)) p.push_error(v8_intrinsic_spread(p.token_span()));
    arguments.push(parse_spread_or_assignment(p));
    if (p.at(TokenKind::RParen) || p.has_fatal_error()) break;
    if (!p.at(TokenKind::Comma)) {
      p.set_fatal_error(
          expect_closing_or_separator(")", ",", kind_text(p.kind()), p.token_span(), opening));
      break;
    }
    p.bump();
  }
  p.context = saved;
  p.expect(TokenKind::RParen);
  V8IntrinsicExpression* node = make<V8IntrinsicExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->name = name;
  node->arguments = arguments;
  return Expression(node);
}

}  // namespace

// ---- Member accesses and calls ---------------------------------------------------------------

Expression parse_member_rest(ParserState& p, std::uint32_t start, Expression e,
                             bool* in_optional_chain, bool allow_optional_chain) {
  // Folds suffixes from left to right, each new node taking the previous expression as its
  // operand. `(` is not handled and ends the loop, which lets `parse_new_expression` claim the
  // arguments and `parse_lhs_expression` build the calls.
  while (!p.has_fatal_error()) {
    switch (p.kind()) {
      case TokenKind::QuestionDot: {
        // Leaves `?.` as the current token so that the caller can report it.
        if (!allow_optional_chain) return e;
        // Looks past `?.` before consuming it. If `(` or `<` follows, this is an optional call,
        // and the untouched `?.` is left to `parse_lhs_expression`.
        LexToken next = p.peek_token();
        const TokenKind k = next.kind;
        // Numbers and strings are let through although they cannot be property names:
        // `static_member` then reports the offending token itself.
        if (!(k == TokenKind::LBrack || is_identifier_or_keyword(k) || is_number_kind(k) ||
              k == TokenKind::Str || k == TokenKind::NoSubstitutionTemplate ||
              k == TokenKind::TemplateHead || k == TokenKind::PrivateIdentifier)) {
          return e;
        }
        // The flag below is set for the caller and not cleared here, so every later suffix counts
        // as part of the chain and the caller knows to wrap the result.
        p.bump();
        *in_optional_chain = true;
        if (p.at(TokenKind::PrivateIdentifier)) {
          e = private_field(p, start, e, true);
        } else if (p.at(TokenKind::LBrack)) {
          e = computed_member(p, start, e, true);
        } else if (p.at(TokenKind::NoSubstitutionTemplate) || p.at(TokenKind::TemplateHead)) {
          e = tagged_template(p, start, e, true);
        } else {
          e = static_member(p, start, e, true);
        }
        break;
      }
      case TokenKind::Dot:
        p.bump();
        if (p.at(TokenKind::PrivateIdentifier)) {
          e = private_field(p, start, e, false);
        } else {
          e = static_member(p, start, e, false);
        }
        break;
      case TokenKind::LBrack:
        // After a decorator, `[` may open the computed name of the decorated member, as in `@dec
        // [key]() {}`, so it must not be taken as a subscript.
        if (p.has_context(context::DECORATOR)) return e;
        e = computed_member(p, start, e, false);
        break;
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead:
        e = tagged_template(p, start, e, *in_optional_chain);
        break;
      case TokenKind::Bang:
        // On a new line `!` begins the next statement, as in `a` followed by `!b`; in JavaScript
        // it is not a postfix operator at all.
        if (!p.is_typescript || p.token.is_on_new_line) return e;
        {
          p.bump();
          TSNonNullExpression* node = make<TSNonNullExpression>(p);
          node->span = Span(start, p.previous_token_end);
          node->expression = e;
          e = Expression(node);
        }
        break;
      case TokenKind::LAngle:
      // `<<` is included because type arguments may themselves begin with a generic function type,
      // as in `f<<T>(x: T) => void>(y)`, where the first two characters form one token.
      case TokenKind::ShiftLeft: {
        if (!p.is_typescript) return e;
        TSTypeParameterInstantiation* type_arguments = try_type_arguments(p);
        // The `<` is then a comparison or a shift, left for the caller to read as an operator.
        if (type_arguments == nullptr) return e;
        // If a call, a template or `new` follows, this wrapper is taken apart again and its type
        // arguments are moved to that node.
        TSInstantiationExpression* node = make<TSInstantiationExpression>(p);
        node->span = Span(start, p.previous_token_end);
        node->expression = e;
        node->type_arguments = type_arguments;
        e = Expression(node);
        break;
      }
      default:
        return e;
    }
  }
  return e;
}

// Alternates between member suffixes and calls. For `a?.b(c).d` the member loop gives `a?.b`, the
// call is added here, the member loop adds `.d`, and the finished expression is wrapped once as a
// chain.
Expression parse_lhs_expression(ParserState& p) {
  const std::uint32_t start = p.token_start();
  bool in_chain = false;
  // A plain name is the most frequent primary expression by far.
  Expression e =
      p.at(TokenKind::Ident) ? identifier_reference_expression(p) : parse_primary_expression(p);
  // Most expressions end right here, so one table lookup saves entering the loops.
  if (!kLhsContinuations[kind_number(p.kind())]) return e;
  e = parse_member_rest(p, start, e, &in_chain, true);
  while (!p.has_fatal_error()) {
    // The member loop has already declined this `?.`, so what follows should be a call, possibly
    // with type arguments.
    if (p.at(TokenKind::QuestionDot)) {
      Span question_dot = p.token_span();
      p.bump();
      in_chain = true;
      TSTypeParameterInstantiation* type_arguments = nullptr;
      if (p.is_typescript && (p.at(TokenKind::LAngle) || p.at(TokenKind::ShiftLeft))) {
        type_arguments = try_type_arguments(p);
      }
      if (p.at(TokenKind::NoSubstitutionTemplate) || p.at(TokenKind::TemplateHead)) {
        e = tagged_template(p, start, e, true);
      } else if (type_arguments != nullptr || p.at(TokenKind::LParen)) {
        e = call_expression(p, start, e, type_arguments, true);
      } else {
        // The error points at the saved `?.` and not at the token after it, since the operator is
        // what has nothing to apply to.
        p.set_fatal_error(unexpected_token(question_dot));
        e = placeholder_expression(p.arena());
        break;
      }
    } else if (p.at(TokenKind::LParen)) {
      e = call_expression(p, start, e, nullptr, false);
    } else {
      break;
    }
    e = parse_member_rest(p, start, e, &in_chain, true);
  }
  if (in_chain) {
    // `@a?.b` is an error, but `@(a?.b)` is not: the parentheses clear `DECORATOR`, and the inner
    // expression tracks its chain in its own local flag.
    if (p.has_context(context::DECORATOR)) p.push_error(decorator_needs_parentheses(e.span()));
    // Wrapping waits until all suffixes are read, so one node covers the whole chain. In
    // `(a?.b).c` the inner call of this function has already finished its chain, and `.c` falls
    // outside it.
    e = make_chain_expression(p, e);
  }
  return e;
}

// ---- Decorators, arguments, heads ------------------------------------------------------------

ArenaVector<Decorator> parse_decorators(ParserState& p) {
  ArenaVector<Decorator> decorators(p.arena());
  while (p.at(TokenKind::At) && !p.has_fatal_error()) {
    const std::uint32_t start = p.token_start();
    p.bump();
    ContextFlags saved = p.context;
    // Set only while one decorator is read, so that `[` and `?.` get their special treatment;
    // restoring it each time keeps the flag from leaking into the code being decorated.
    p.context |= context::DECORATOR;
    Expression expression = parse_lhs_expression(p);
    p.context = saved;
    decorators.push(Decorator{Span(start, p.previous_token_end), expression});
  }
  return decorators;
}

Argument parse_spread_or_assignment(ParserState& p) {
  if (p.at(TokenKind::Dot3)) return Argument(parse_spread_element(p));
  return Argument(parse_assignment_expression(p, true));
}

// Returns the bare expression: no parenthesized node is made, whatever `keep_parentheses` says.
Expression parse_parenthesized_head(ParserState& p) {
  Span opening = p.token_span();
  p.expect(TokenKind::LParen);
  Expression expression = parse_expression(p);
  // The opening span goes along so that the check for `)` knows which `(` it should match.
  p.expect_closing(TokenKind::RParen, opening);
  return expression;
}

Expression parse_import_expression(ParserState& p, std::uint32_t start, ImportPhase phase) {
  // Matters for the phase forms, whose caller has not checked for `(`; the plain `import(` form
  // arrives with it already seen.
  if (!p.at(TokenKind::LParen)) p.report_expected_kind(TokenKind::LParen);
  p.bump();
  // `import()` has no specifier and is fatal. The `)` is consumed first so that the error spans
  // the complete call.
  if (p.at(TokenKind::RParen)) {
    p.bump();
    p.set_fatal_error(import_requires_specifier(Span(start, p.previous_token_end)));
    return placeholder_expression(p.arena());
  }
  ContextFlags saved = p.context;
  p.context |= context::IN;
  Expression source = parse_assignment_expression(p, true);
  // Absent stands for a missing second argument, including the case of `import(a,)`.
  Expression options = Expression::absent();
  if (p.at(TokenKind::Comma)) {
    p.bump();
    // A trailing comma is allowed after either argument, so `import(a,)` and `import(a, b,)` both
    // pass, while a third argument is caught by the `)` check below.
    if (!p.at(TokenKind::RParen)) {
      options = parse_assignment_expression(p, true);
      if (p.at(TokenKind::Comma)) p.bump();
    }
  }
  if (!p.at(TokenKind::RParen)) {
    // The flags must be restored on this early exit too, or `IN` would stay on for the caller.
    p.context = saved;
    p.set_fatal_error(import_arguments(Span(start, p.previous_token_end)));
    return placeholder_expression(p.arena());
  }
  p.bump();
  p.context = saved;
  ImportExpression* node = make<ImportExpression>(p);
  node->span = Span(start, p.previous_token_end);
  node->source = source;
  node->options = options;
  node->phase = phase;
  // Registers the whole call and its specifier separately. For `import("x")` at offset 0 the spans
  // are 0 to 11 and 7 to 10.
  p.module_record_builder.add_dynamic_import(node->span, source.span());
  return Expression(node);
}

}  // namespace velk
