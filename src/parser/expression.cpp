// Operator expressions: sequences, binary and logical operators by precedence climbing, `as` and
// `satisfies`, private-in, the prefix operators, `await` and `++`/`--`.

#include <array>
#include <cstdint>

#include "parser/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

// Selects the node to build and how the right side is read: `As` and `Satisfies` are followed by a
// type, the others by an expression. None is the default of OperatorInfo, so an empty entry means
// that the token ends a chain.
enum class OperatorClass : std::uint8_t { None, Binary, Logical, As, Satisfies };

// What the precedence loop needs to know about one token. `op` holds the number of a
// BinaryOperator or of a LogicalOperator, so it may be cast back only after `klass` has told
// which; for the remaining classes it stays 0 and means nothing.
struct OperatorInfo {
  Precedence precedence = Precedence::Lowest;
  OperatorClass klass = OperatorClass::None;
  std::uint8_t op = 0;
  // Decides what an equal precedence does: a left-associative operator stops there and leaves the
  // token to the outer loop, a right-associative one goes on.
  bool right_associative = false;
};

// constexpr so that the table can be built at compile time. The operator is narrowed to eight
// bits, so the enum's values must fit in that range.
constexpr OperatorInfo binary(BinaryOperator op) {
  return {precedence_of(op), OperatorClass::Binary, static_cast<std::uint8_t>(op),
          is_right_associative(op)};
}
constexpr OperatorInfo logical(LogicalOperator op) {
  return {precedence_of(op), OperatorClass::Logical, static_cast<std::uint8_t>(op),
          is_right_associative(op)};
}

// Source of the table below. A token without a case gets an empty entry, and
// parse_binary_expression then returns at once, so a new infix operator has no effect until it is
// added here.
constexpr OperatorInfo operator_of_kind(TokenKind kind) {
  switch (kind) {
    case TokenKind::Question2:
      return logical(LogicalOperator::Coalesce);
    case TokenKind::Pipe2:
      return logical(LogicalOperator::Or);
    case TokenKind::Amp2:
      return logical(LogicalOperator::And);
    case TokenKind::Pipe:
      return binary(BinaryOperator::BitwiseOr);
    case TokenKind::Caret:
      return binary(BinaryOperator::BitwiseXor);
    case TokenKind::Amp:
      return binary(BinaryOperator::BitwiseAnd);
    case TokenKind::Eq2:
      return binary(BinaryOperator::LooseEqual);
    case TokenKind::Neq:
      return binary(BinaryOperator::LooseNotEqual);
    case TokenKind::Eq3:
      return binary(BinaryOperator::StrictEqual);
    case TokenKind::Neq2:
      return binary(BinaryOperator::StrictNotEqual);
    case TokenKind::LAngle:
      return binary(BinaryOperator::Less);
    // parse_binary_expression looks the token up before parse_binary_rest has widened it, so a
    // plain `>` must count as an operator even where the source goes on to a longer one.
    case TokenKind::RAngle:
      return binary(BinaryOperator::Greater);
    case TokenKind::LtEq:
      return binary(BinaryOperator::LessOrEqual);
    case TokenKind::GtEq:
      return binary(BinaryOperator::GreaterOrEqual);
    case TokenKind::Instanceof:
      return binary(BinaryOperator::Instanceof);
    // Listed without regard to context. parse_binary_rest refuses `in` where the IN flag is off,
    // as the table cannot know the context.
    case TokenKind::In:
      return binary(BinaryOperator::In);
    // Left-associative at the level of comparisons, so `a + b as T` converts the sum, while `a &&
    // b as T` converts only b.
    case TokenKind::As:
      return {Precedence::Compare, OperatorClass::As};
    case TokenKind::Satisfies:
      return {Precedence::Compare, OperatorClass::Satisfies};
    case TokenKind::ShiftLeft:
      return binary(BinaryOperator::ShiftLeft);
    case TokenKind::ShiftRight:
      return binary(BinaryOperator::ShiftRight);
    case TokenKind::ShiftRight3:
      return binary(BinaryOperator::UnsignedShiftRight);
    case TokenKind::Plus:
      return binary(BinaryOperator::Add);
    case TokenKind::Minus:
      return binary(BinaryOperator::Subtract);
    case TokenKind::Star:
      return binary(BinaryOperator::Multiply);
    case TokenKind::Slash:
      return binary(BinaryOperator::Divide);
    case TokenKind::Percent:
      return binary(BinaryOperator::Remainder);
    case TokenKind::Star2:
      return binary(BinaryOperator::Exponent);
    default:
      return {};
  }
}

// The operator of every token kind, looked up once per operand: most operands are followed by no
// operator at all, and a load tells that sooner than the jump of a switch.
constexpr std::array<OperatorInfo, kTokenKindCount> make_operator_table() {
  std::array<OperatorInfo, kTokenKindCount> table{};
  // Relies on token kinds being numbered from 0 without exceeding kTokenKindCount, and on
  // kind_number giving the same numbers, since the lookups index with it.
  for (std::uint32_t k = 0; k < kTokenKindCount; ++k) {
    table[k] = operator_of_kind(static_cast<TokenKind>(k));
  }
  return table;
}
inline constexpr std::array<OperatorInfo, kTokenKindCount> kOperators = make_operator_table();

const OperatorInfo& operator_info(TokenKind kind) { return kOperators[kind_number(kind)]; }

// Must agree with the cases of parse_unary_expression: a token listed here but not handled there
// would fall through to the update level. `<`, `++` and `--` are left out because
// make_operand_prefixes adds them separately.
constexpr bool is_prefix_operator_token(TokenKind kind) {
  switch (kind) {
    case TokenKind::Await:
    case TokenKind::Delete:
    case TokenKind::Typeof:
    case TokenKind::Void:
    case TokenKind::Bang:
    case TokenKind::Minus:
    case TokenKind::Plus:
    case TokenKind::Tilde:
      return true;
    default:
      return false;
  }
}

// An `||` or `&&` expression that was not written inside parentheses: its span starts at its
// first operand's first token, which is `operand_start`; a parenthesized one starts after `(`.
bool is_bare_or_and(Expression e, std::uint32_t operand_start) {
  if (!e.is_logical_expression()) return false;
  LogicalExpression* logical_expression = e.as_logical_expression();
  if (logical_expression->op == LogicalOperator::Coalesce) return false;
  return logical_expression->span.start == operand_start;
}

// The tokens at which an operand is more than a left-hand-side expression with an optional
// postfix `++`/`--`: the prefix operators, `<` (a type assertion or a JSX element) and prefix
// `++`/`--`.
constexpr std::array<bool, kTokenKindCount> make_operand_prefixes() {
  std::array<bool, kTokenKindCount> table{};
  for (std::uint32_t k = 0; k < kTokenKindCount; ++k) {
    const TokenKind kind = static_cast<TokenKind>(k);
    // `await` is included although it can also be a plain identifier; parse_unary_expression
    // settles that by looking ahead.
    table[k] = is_prefix_operator_token(kind) || kind == TokenKind::LAngle ||
               kind == TokenKind::Plus2 || kind == TokenKind::Minus2;
  }
  return table;
}
inline constexpr std::array<bool, kTokenKindCount> kOperandPrefixes = make_operand_prefixes();

// The operator of the current `++` or `--` token.
UpdateOperator update_operator(const ParserState& p) {
  // Must run before the token is consumed. Any token other than `++` yields Decrement, so the
  // callers check the kind first.
  return p.at(TokenKind::Plus2) ? UpdateOperator::Increment : UpdateOperator::Decrement;
}

// An update expression from `start` to the end of the previous token.
Expression make_update_expression(ParserState& p, std::uint32_t start, UpdateOperator op,
                                  Expression operand, bool prefix) {
  // The end of the previous token is the operand's end only in the prefix form. After a postfix
  // operator has been consumed it is the end of that operator, so the test would compare with the
  // wrong position. The error does not stop the node from being built.
  if (prefix && is_bare_type_assertion(operand, p.previous_token_end)) {
    p.push_error(invalid_assignment_target(operand.span()));
  }
  SimpleAssignmentTarget target = to_simple_assignment_target(p, operand);
  UpdateExpression* node = p.arena().make<UpdateExpression>();
  node->span = Span(start, p.previous_token_end);
  node->argument = target;
  node->op = op;
  node->prefix = prefix;
  return Expression(node);
}

// A postfix `++` or `--` (the current token) after `expression`, which began at `start`.
[[gnu::noinline]] Expression parse_postfix_update(ParserState& p, std::uint32_t start,
                                                  Expression expression) {
  const UpdateOperator op = update_operator(p);
  p.bump();
  return make_update_expression(p, start, op, expression, false);
}

bool at_postfix_update(const ParserState& p) {
  // A `++` on a new line belongs to the next statement: `a`, newline, `++b` is two statements, so
  // the token is left for the caller.
  return (p.at(TokenKind::Plus2) || p.at(TokenKind::Minus2)) && !p.token.is_on_new_line;
}

// Step 2 of the binary level without the private-name case: the operand of a binary operator or
// of a prefix `++`/`--`. The common operand, a left-hand-side expression, is read here directly
// rather than through the unary and update levels, which would only pass it on.
[[gnu::always_inline]] inline Expression parse_operand(ParserState& p) {
  const TokenKind kind = p.kind();
  if (kOperandPrefixes[kind_number(kind)]) [[unlikely]] {
    // `<` goes to the unary level when it can only open a type assertion. In JSX sources it opens
    // an element, which the update level reads.
    if (is_prefix_operator_token(kind) || (kind == TokenKind::LAngle && !p.source_type.is_jsx())) {
      return parse_unary_expression(p);
    }
    return parse_update_expression(p);
  }
  // Taken from the token and not from the resulting node, since a parenthesized expression may
  // report a start after its `(`, and `(a)++` has to begin at the parenthesis.
  const std::uint32_t start = p.token_start();
  Expression expression = parse_lhs_expression(p);
  if (at_postfix_update(p)) [[unlikely]]
    return parse_postfix_update(p, start, expression);
  return expression;
}

// `#name in expression`, the left operand of a binary chain.
[[gnu::noinline]] Expression parse_private_in(ParserState& p) {
  const std::uint32_t start = p.token_start();
  // The name must be copied before the bump, which replaces the current token.
  PrivateIdentifier name{p.token_span(), p.token_value()};
  p.bump();
  p.expect(TokenKind::In);
  // Compare as the limit lets the right side take tighter operators and leave comparisons: `#a in
  // b + c` tests against `b + c`, whereas `#a in b < c` becomes `(#a in b) < c`.
  Expression right = parse_binary_expression(p, Precedence::Compare);
  // In `#a in #b in c` the recursive call returns `#b in c` as the right side, which the grammar
  // does not allow. The placeholder gives the callers an expression to hold until their loops
  // notice the fatal error.
  if (right.is_private_in_expression()) {
    p.set_fatal_error(private_in_right_hand_side(right.span()));
    return placeholder_expression(p.arena());
  }
  PrivateInExpression* private_in = p.arena().make<PrivateInExpression>();
  private_in->span = Span(start, p.previous_token_end);
  private_in->left = name;
  private_in->right = right;
  return Expression(private_in);
}

// `as` and `satisfies` after `left`.
[[gnu::noinline]] Expression parse_type_operator(ParserState& p, std::uint32_t start,
                                                 Expression left, OperatorClass klass) {
  p.advance_keyword();
  TSType type = parse_type(p);
  // Computed after the type has been read, so it reaches from the start of the left operand to the
  // type's last token.
  Span span(start, p.previous_token_end);
  if (klass == OperatorClass::As) {
    TSAsExpression* node = p.arena().make<TSAsExpression>();
    node->span = span;
    node->expression = left;
    node->type_annotation = type;
    // The node is returned in JavaScript too, so parsing goes on after the report.
    if (!p.is_typescript) p.push_error(type_assertion_in_javascript(span));
    return Expression(node);
  }
  TSSatisfiesExpression* node = p.arena().make<TSSatisfiesExpression>();
  node->span = span;
  node->expression = left;
  node->type_annotation = type;
  if (!p.is_typescript) p.push_error(satisfies_in_javascript(span));
  return Expression(node);
}

// The operand of a binary operator: a private-in test where `in` is allowed, else an operand,
// marked pure after a pure comment, as parse_binary_expression reads its first one.
Expression parse_binary_operand(ParserState& p) {
  const TokenKind first_kind = p.kind();
  // Read before the operand, because the flag is lexer state and moves on with the tokens.
  const bool pure = p.lexer.trivia.has_pure_comment;
  Expression operand = first_kind == TokenKind::PrivateIdentifier && p.has_context(context::IN)
                           ? parse_private_in(p)
                           : parse_operand(p);
  if (pure) mark_pure(operand);
  return operand;
}

// `left ** b ** c`, with `left` begun at `start` with a token of `first_kind`, and the current
// token the first `**`. The operator is right-associative, so the chain is read in a loop in which
// each link waits for its right side, the next link or the last operand, and every link ends where
// the last operand ends: a chain of any length takes no nesting level.
[[gnu::noinline]] Expression parse_exponent_chain(ParserState& p, std::uint32_t start,
                                                  TokenKind first_kind, Expression left) {
  BinaryExpression* head = nullptr;
  BinaryExpression* last = nullptr;
  std::uint32_t operand_start = start;
  TokenKind operand_kind = first_kind;
  Expression operand = left;
  while (p.at(TokenKind::Star2)) {
    p.advance();
    BinaryExpression* link = p.arena().make<BinaryExpression>();
    // The end is provisional; the loop after the chain sets it once the last operand is known.
    link->span = Span(operand_start, operand_start);
    link->left = operand;
    link->op = BinaryOperator::Exponent;
    if (last == nullptr) {
      head = link;
    } else {
      // Replaces the plain operand stored by the previous turn. For `a ** b ** c` the first link
      // holds a and b; the second takes b as its left side, becomes the first link's right side,
      // and then reads c. The result is `a ** (b ** c)`.
      last->right = Expression(link);
    }
    last = link;
    const std::uint32_t right_start = p.token_start();
    const TokenKind right_kind = p.kind();
    link->right = parse_binary_operand(p);
    // Only an operand followed by `**` is checked, so `-a ** b` is an error and `a ** -b` is not.
    // In `a ** -b ** c` the second turn catches `-b`. A leading parenthesis, as in `(-a) ** b`,
    // lifts the ban.
    if (operand_kind != TokenKind::LParen) {
      if (operand.is_await_expression()) {
        p.push_error(unexpected_exponential("await", operand.span()));
      } else if (operand.is_unary_expression()) {
        p.push_error(unexpected_exponential("unary", operand.span()));
      }
    }
    operand = link->right;
    operand_start = right_start;
    operand_kind = right_kind;
    // The link already has its right side here, so leaving early still gives a complete tree.
    if (p.has_fatal_error()) break;
  }
  const std::uint32_t end = p.previous_token_end;
  // Stops at `last` by identity, because its right side is an ordinary operand that need not be a
  // binary expression. For `a ** b ** c` starting at 0 the links end up as 0 to 11 and 5 to 11.
  for (BinaryExpression* link = head; link != nullptr;) {
    link->span.end = end;
    link = link == last ? nullptr : link->right.as_binary_expression();
  }
  return Expression(head);
}

// The operators after `left`, the first operand of a chain that began at `start` with a token of
// `first_kind`, while their precedence exceeds `min_precedence`.
[[gnu::noinline]] Expression parse_binary_rest(ParserState& p, std::uint32_t start,
                                               TokenKind first_kind, Expression left,
                                               Precedence min_precedence) {
  while (!p.has_fatal_error()) {
    // Must come before the kind is read, since a `>` may be the beginning of a longer operator
    // such as `>>` or `>=` and the call can change the token.
    if (p.at(TokenKind::RAngle)) p.lexer.widen_right_angle(p.token);
    const TokenKind kind = p.kind();
    const OperatorInfo info = operator_info(kind);
    if (info.klass == OperatorClass::None) break;
    // A right-associative operator also continues a chain of its own level: `a ** b ** c`.
    if (info.right_associative ? info.precedence < min_precedence
                               : info.precedence <= min_precedence) {
      // In `a - b - c` the operand b is read with the level of `-` as its limit. The second `-` is
      // not above that limit, so b returns alone and the outer loop builds `(a - b) - c`.
      break;
    }
    // In the head of a `for` statement the `in` belongs to the loop, so it stays unread for the
    // caller.
    if (kind == TokenKind::In && !p.has_context(context::IN)) break;

    if (info.klass == OperatorClass::As || info.klass == OperatorClass::Satisfies) {
      // After a line break `as` or `satisfies` may be an identifier that begins the next
      // statement.
      if (p.token.is_on_new_line) break;
      left = parse_type_operator(p, start, left, info.klass);
      continue;
    }

    // Exponents bypass the recursive call below, so a long chain does not deepen the stack. In `a
    // * b ** c` the `**` is met by the call that reads b, so the start and first kind passed on
    // are those of b.
    if (kind == TokenKind::Star2) {
      left = parse_exponent_chain(p, start, first_kind, left);
      continue;
    }
    p.advance();
    // Kept for is_bare_or_and, which has to compare with the operand's first token, including any
    // parenthesis.
    const std::uint32_t right_start = p.token_start();
    Expression right = parse_binary_expression(p, info.precedence);
    Span span(start, p.previous_token_end);

    if (info.klass == OperatorClass::Logical) {
      LogicalOperator op = static_cast<LogicalOperator>(info.op);
      // Both sides are checked because the mixture can stand on either one. The error is
      // recoverable and the logical node is still built.
      if (op == LogicalOperator::Coalesce &&
          (is_bare_or_and(right, right_start) || is_bare_or_and(left, start))) {
        p.push_error(mixed_coalesce(span));
      }
      LogicalExpression* node = p.arena().make<LogicalExpression>();
      node->span = span;
      node->left = left;
      node->right = right;
      node->op = op;
      left = Expression(node);
    } else {
      BinaryExpression* node = p.arena().make<BinaryExpression>();
      node->span = span;
      node->left = left;
      node->right = right;
      node->op = static_cast<BinaryOperator>(info.op);
      left = Expression(node);
    }
  }
  return left;
}

}  // namespace

Expression parse_expression(ParserState& p) {
  // The DECORATOR flag is switched off for the nested expression and put back at the end. Only
  // that bit is restored, the other flags stay as the nested parsers left them.
  ContextFlags saved = p.context;
  p.context &= ~context::DECORATOR;
  std::uint32_t start = p.token_start();
  Expression first = parse_assignment_expression(p, true);
  if (p.at(TokenKind::Comma)) {
    // Created at the first comma, so a lone expression is returned as it is and a sequence holds
    // at least two.
    ArenaVector<Expression> expressions(p.arena());
    expressions.push(first);
    while (p.at(TokenKind::Comma) && !p.has_fatal_error()) {
      p.bump();
      expressions.push(parse_assignment_expression(p, true));
    }
    SequenceExpression* sequence = p.arena().make<SequenceExpression>();
    sequence->span = Span(start, p.previous_token_end);
    sequence->expressions = expressions;
    first = Expression(sequence);
  }
  if (saved & context::DECORATOR) p.context |= context::DECORATOR;
  return first;
}

// Reads one operand and then the operators above `min_precedence`, leaving the rest to the caller.
// For `a + b * c`, the call that reads b gets the level of `+` as its limit; `*` exceeds it, so `b
// * c` comes back as the right side of the sum.
Expression parse_binary_expression(ParserState& p, Precedence min_precedence) {
  const std::uint32_t start = p.token_start();
  const TokenKind first_kind = p.kind();
  const bool pure = p.lexer.trivia.has_pure_comment;

  Expression left = first_kind == TokenKind::PrivateIdentifier && p.has_context(context::IN)
                        ? parse_private_in(p)
                        : parse_operand(p);
  if (pure) mark_pure(left);
  // Most operands end their chain: only an operator leads into the loop.
  if (operator_info(p.kind()).klass == OperatorClass::None) return left;
  return parse_binary_rest(p, start, first_kind, left, min_precedence);
}

Expression parse_unary_expression(ParserState& p) {
  const std::uint32_t start = p.token_start();
  switch (p.kind()) {
    case TokenKind::Await: {
      if (!p.has_context(context::AWAIT)) {
        // Outside an async context `await` may be a name. The lookahead consumes tokens, so the
        // state is saved and restored whatever the answer, and the error below can then point at
        // the `await` token again.
        ParserCheckpoint saved = p.checkpoint();
        bool operand_follows = await_starts_expression(p, true);
        p.restore_parser(std::move(saved));
        if (!operand_follows) return parse_update_expression(p);
        p.push_error(await_outside_async(p.token_span()));
      }
      // Each prefix operator recurses, so input such as a long run of `await` is bounded here. The
      // guard must stay in scope until the operand has been read.
      NestingGuard guard(p);
      if (guard.too_deep()) return placeholder_expression(p.arena());
      p.advance_keyword();
      ContextFlags saved_context = p.context;
      // With the flag on, another `await` inside the operand is read as an operator directly and
      // not reported a second time.
      p.context |= context::AWAIT;
      Expression argument = parse_unary_expression(p);
      p.context = saved_context;
      AwaitExpression* node = p.arena().make<AwaitExpression>();
      node->span = Span(start, p.previous_token_end);
      node->argument = argument;
      return Expression(node);
    }
    case TokenKind::Delete:
    case TokenKind::Typeof:
    case TokenKind::Void:
    case TokenKind::Bang:
    case TokenKind::Minus:
    case TokenKind::Plus:
    case TokenKind::Tilde: {
      // Chosen while the operator is still the current token; the advance below replaces it.
      UnaryOperator op;
      switch (p.kind()) {
        case TokenKind::Delete:
          op = UnaryOperator::Delete;
          break;
        case TokenKind::Typeof:
          op = UnaryOperator::Typeof;
          break;
        case TokenKind::Void:
          op = UnaryOperator::Void;
          break;
        case TokenKind::Bang:
          op = UnaryOperator::LogicalNot;
          break;
        case TokenKind::Minus:
          op = UnaryOperator::Minus;
          break;
        case TokenKind::Plus:
          op = UnaryOperator::Plus;
          break;
        default:
          op = UnaryOperator::BitwiseNot;
          break;
      }
      NestingGuard guard(p);
      if (guard.too_deep()) return placeholder_expression(p.arena());
      p.advance();
      const bool pure = p.lexer.trivia.has_pure_comment;
      // The operand is again of the unary level, so `-a * b` is `(-a) * b`, and `typeof -x` nests.
      Expression argument = parse_unary_expression(p);
      if (pure) mark_pure(argument);
      UnaryExpression* node = p.arena().make<UnaryExpression>();
      node->span = Span(start, p.previous_token_end);
      node->argument = argument;
      node->op = op;
      return Expression(node);
    }
    case TokenKind::LAngle: {
      if (p.source_type.is_jsx()) return parse_update_expression(p);
      if (!p.is_typescript) {
        p.report_unexpected();
        return placeholder_expression(p.arena());
      }
      NestingGuard guard(p);
      if (guard.too_deep()) return placeholder_expression(p.arena());
      p.bump();
      TSType type = parse_type(p);
      p.expect(TokenKind::RAngle);
      // Binds like a prefix operator: `<T>a + b` asserts the type of a alone.
      Expression expression = parse_unary_expression(p);
      TSTypeAssertion* node = p.arena().make<TSTypeAssertion>();
      node->span = Span(start, p.previous_token_end);
      node->type_annotation = type;
      node->expression = expression;
      return Expression(node);
    }
    default:
      return parse_update_expression(p);
  }
}

Expression parse_update_expression(ParserState& p) {
  const std::uint32_t start = p.token_start();
  if (p.at(TokenKind::LAngle) && p.source_type.is_jsx()) {
    // The `<` is consumed here, so the JSX parsers begin after it and need `start` to cover it in
    // their spans.
    p.bump();
    if (p.at(TokenKind::RAngle)) return parse_jsx_fragment(p, start);
    // Strings, numbers and private names also go to the element parser, not just names. Other
    // tokens, such as the parenthesis in `<(`, are reported here.
    if (is_identifier_or_keyword(p.kind()) || p.at(TokenKind::Str) || is_number_kind(p.kind()) ||
        p.at(TokenKind::PrivateIdentifier)) {
      return parse_jsx_element(p, start);
    }
    p.report_unexpected();
    return placeholder_expression(p.arena());
  }
  if (p.at(TokenKind::Plus2) || p.at(TokenKind::Minus2)) {
    const UpdateOperator op = update_operator(p);
    NestingGuard guard(p);
    if (guard.too_deep()) return placeholder_expression(p.arena());
    p.bump();
    // Reads more than the grammar's assignable targets; make_update_expression converts the
    // operand and deals with what cannot be assigned to.
    Expression operand = parse_operand(p);
    return make_update_expression(p, start, op, operand, true);
  }
  Expression expression = parse_lhs_expression(p);
  if (at_postfix_update(p)) return parse_postfix_update(p, start, expression);
  return expression;
}

// Follows the leftmost operand down to the call or `new` that the comment stands before, in a loop
// so that long chains need no stack. It stops without marking at other kinds: in `f().x` the
// member access ends the walk.
void mark_pure(Expression e) {
  while (true) {
    switch (e.tag) {
      case ExpressionKind::BinaryExpression:
        e = e.as_binary_expression()->left;
        continue;
      case ExpressionKind::LogicalExpression:
        e = e.as_logical_expression()->left;
        continue;
      case ExpressionKind::ConditionalExpression:
        e = e.as_conditional_expression()->test;
        continue;
      case ExpressionKind::ParenthesizedExpression:
        e = e.as_parenthesized_expression()->expression;
        continue;
      case ExpressionKind::TSAsExpression:
        e = e.as_ts_as_expression()->expression;
        continue;
      case ExpressionKind::TSSatisfiesExpression:
        e = e.as_ts_satisfies_expression()->expression;
        continue;
      case ExpressionKind::TSNonNullExpression:
        e = e.as_ts_non_null_expression()->expression;
        continue;
      case ExpressionKind::TSInstantiationExpression:
        e = e.as_ts_instantiation_expression()->expression;
        continue;
      case ExpressionKind::TSTypeAssertion:
        e = e.as_ts_type_assertion()->expression;
        continue;
      case ExpressionKind::CallExpression:
        // Only the outermost call is marked: in `f()()` the inner call stays as it was.
        e.as_call_expression()->pure = true;
        return;
      case ExpressionKind::ChainExpression: {
        ChainElement element = e.as_chain_expression()->expression;
        // An optional chain may end in a member access, as `a?.b` does, and then there is nothing
        // to mark.
        if (element.is_call_expression()) element.as_call_expression()->pure = true;
        return;
      }
      case ExpressionKind::NewExpression:
        e.as_new_expression()->pure = true;
        return;
      default:
        return;
    }
  }
}

// Tells whether the current `await` is an operator by looking at the token after it. It moves past
// `await` and does not go back, so the caller must hold a checkpoint.
bool await_starts_expression(ParserState& p, bool of_rule) {
  p.advance_keyword();
  const TokenKind kind = p.kind();
  // With `of_rule`, JavaScript such as `for (await of xs)` reads `await` as a name.
  if (of_rule && !p.is_typescript && kind == TokenKind::Of) return false;
  if (p.token.is_on_new_line) return false;
  switch (kind) {
    case TokenKind::Ident:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::Str:
    case TokenKind::RegExp:
      return true;
    // These can continue an expression whose first operand is a variable called `await`, so `await
    // + 1` is a sum. `in` and `instanceof` must be named here, or the keyword test in the default
    // case would accept them.
    case TokenKind::In:
    case TokenKind::Instanceof:
    case TokenKind::Amp:
    case TokenKind::Caret:
    case TokenKind::Eq2:
    case TokenKind::Eq3:
    case TokenKind::GtEq:
    case TokenKind::LAngle:
    case TokenKind::LtEq:
    case TokenKind::Minus:
    case TokenKind::Neq:
    case TokenKind::Neq2:
    case TokenKind::Percent:
    case TokenKind::Pipe:
    case TokenKind::Plus:
    case TokenKind::RAngle:
    case TokenKind::ShiftLeft:
    case TokenKind::ShiftRight:
    case TokenKind::ShiftRight3:
    case TokenKind::Slash:
    case TokenKind::Star:
    case TokenKind::Star2:
      return false;
    default:
      if (is_number_kind(kind)) return true;
      // Keywords such as `new` or `this` can begin an operand. Remaining punctuation gives false,
      // so outside an async context `await (x)` is a call to a function named `await`.
      return is_any_keyword(kind);
  }
}

}  // namespace velk
