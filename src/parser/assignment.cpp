// The assignment level: `yield`, arrow functions (with their look-ahead and speculative parse),
// assignments through the cover grammar, conditionals and the annotation comments.

#include <array>
#include <cstdint>

#include "parser/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

enum class ArrowGuess : std::uint8_t { False, True, Maybe };

struct ArrowHead {
  std::uint32_t start = 0;
  TSTypeParameterDeclaration* type_parameters = nullptr;
  FormalParameters* params = nullptr;
  TSTypeAnnotation* return_type = nullptr;
  bool is_async = false;
};

bool is_binding_word(TokenKind k) {
  return k == TokenKind::Ident || k == TokenKind::Await ||
         kind_in(k, TokenKind::Async, TokenKind::Yield);
}

bool is_literal_token(TokenKind k) {
  return k == TokenKind::True || k == TokenKind::False || k == TokenKind::Null ||
         is_number_kind(k) || k == TokenKind::Str || k == TokenKind::RegExp;
}

bool is_modifier_word(TokenKind k) {
  switch (k) {
    case TokenKind::Const:
    case TokenKind::Default:
    case TokenKind::Export:
    case TokenKind::In:
    case TokenKind::Accessor:
    case TokenKind::Abstract:
    case TokenKind::Declare:
    case TokenKind::Out:
    case TokenKind::Readonly:
    case TokenKind::Override:
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Public:
    case TokenKind::Static:
      return true;
    default:
      return false;
  }
}

// With the token after an identifier-like first parameter current.
ArrowGuess guess_after_first_name(ParserState& p) {
  switch (p.kind()) {
    case TokenKind::Comma:
    case TokenKind::Eq:
    case TokenKind::RParen:
      return ArrowGuess::Maybe;
    case TokenKind::Colon:
      return ArrowGuess::True;
    case TokenKind::Question: {
      p.advance();
      TokenKind t3 = p.kind();
      return t3 == TokenKind::Colon || t3 == TokenKind::Comma || t3 == TokenKind::Eq ||
                     t3 == TokenKind::RParen
                 ? ArrowGuess::True
                 : ArrowGuess::False;
    }
    default:
      return ArrowGuess::False;
  }
}

// With `(` current.
ArrowGuess guess_from_paren(ParserState& p) {
  p.bump();
  const TokenKind t1 = p.kind();
  if (t1 == TokenKind::LBrack || t1 == TokenKind::LCurly) return ArrowGuess::Maybe;
  if (t1 == TokenKind::Dot3) {
    p.bump();
    TokenKind t2 = p.kind();
    if (is_binding_word(t2)) return ArrowGuess::True;
    if (is_literal_token(t2)) return ArrowGuess::False;
    return ArrowGuess::Maybe;
  }
  if (t1 == TokenKind::RParen) {
    p.bump();
    TokenKind t2 = p.kind();
    if (t2 == TokenKind::Arrow || t2 == TokenKind::LCurly) return ArrowGuess::True;
    if (t2 == TokenKind::Colon) return p.is_typescript ? ArrowGuess::Maybe : ArrowGuess::False;
    return ArrowGuess::False;
  }
  if (is_modifier_word(t1)) {
    p.advance();
    TokenKind t2 = p.kind();
    if (t2 == TokenKind::As) return ArrowGuess::False;
    if (is_binding_word(t2)) return ArrowGuess::True;
    if (t1 == TokenKind::Const || t1 == TokenKind::Default || t1 == TokenKind::Export ||
        t1 == TokenKind::In) {
      return ArrowGuess::False;
    }
    return guess_after_first_name(p);
  }
  if (t1 == TokenKind::Ident || t1 == TokenKind::Await || t1 == TokenKind::Yield ||
      t1 == TokenKind::This || kind_in(t1, TokenKind::Async, TokenKind::Static)) {
    p.advance();
    return guess_after_first_name(p);
  }
  return ArrowGuess::False;
}

// With `<` current.
ArrowGuess guess_from_angle(ParserState& p) {
  p.bump();
  TokenKind t1 = p.kind();
  bool name_like = t1 == TokenKind::Ident || t1 == TokenKind::Await || t1 == TokenKind::Const ||
                   kind_in(t1, TokenKind::Async, TokenKind::Yield);
  if (!name_like) return ArrowGuess::False;
  if (!p.source_type.is_jsx()) return ArrowGuess::Maybe;
  if (t1 == TokenKind::Const) p.advance();
  p.advance();
  TokenKind t2 = p.kind();
  if (t2 == TokenKind::Eq || t2 == TokenKind::Comma) return ArrowGuess::True;
  if (t2 != TokenKind::Extends) return ArrowGuess::False;
  p.advance();
  TokenKind t3 = p.kind();
  if (t3 == TokenKind::Eq || t3 == TokenKind::RAngle || t3 == TokenKind::Slash) {
    return ArrowGuess::False;
  }
  if (is_binding_word(t3)) return ArrowGuess::Maybe;
  return ArrowGuess::True;
}

ArrowGuess guess_arrow(ParserState& p) {
  if (p.at(TokenKind::Async)) {
    p.advance();
    if (p.token.is_on_new_line) return ArrowGuess::False;
    if (p.at(TokenKind::LParen)) return guess_from_paren(p);
    if (p.at(TokenKind::LAngle)) return guess_from_angle(p);
    return ArrowGuess::False;
  }
  if (p.at(TokenKind::LParen)) return guess_from_paren(p);
  return guess_from_angle(p);
}

// Step 6 of the head, shared by the single-parameter form.
void expect_arrow(ParserState& p) {
  if (p.token.is_on_new_line) p.push_error(line_terminator_before_arrow(p.token_span()));
  p.expect(TokenKind::Arrow);
}

ArrowHead parse_arrow_head(ParserState& p) {
  ArrowHead head;
  head.start = p.token_start();
  const ContextFlags saved = p.context;
  if (p.at(TokenKind::Async)) {
    p.advance_keyword();
    head.is_async = true;
    p.context |= context::AWAIT;
  }
  head.type_parameters = parse_type_parameters(p);
  FormalParametersResult params = parse_formal_parameters(
      p, FunctionKind::Expression, FormalParameterKind::ArrowFormalParameters);
  head.params = params.params;
  if (params.this_param != nullptr) {
    p.push_error(arrow_function_this_parameter(params.this_param->span));
  }
  if (p.is_typescript && p.at(TokenKind::Colon)) {
    const std::uint32_t colon = p.token_start();
    p.bump();
    const ContextFlags before_type = p.context;
    p.context &= ~context::DISALLOW_CONDITIONAL_TYPES;
    TSType type = parse_return_type(p);
    p.context = before_type;
    TSTypeAnnotation* annotation = p.arena().make<TSTypeAnnotation>();
    annotation->span = Span(colon, p.previous_token_end);
    annotation->type_annotation = type;
    head.return_type = annotation;
  }
  p.context = static_cast<ContextFlags>((p.context & ~context::AWAIT) | (saved & context::AWAIT));
  expect_arrow(p);
  return head;
}

ArrowFunctionExpression* parse_arrow_body(ParserState& p, const ArrowHead& head,
                                          bool allow_return_type) {
  constexpr ContextFlags kBodyFlags = context::IN | context::YIELD | context::AWAIT;
  const ContextFlags saved = p.context;
  p.context &= ~(context::YIELD | context::AWAIT);
  if (head.is_async) p.context |= context::AWAIT;
  FunctionBody* body;
  bool expression = false;
  if (p.at(TokenKind::LCurly)) {
    // A block body is a function body: a `for` head's ban on `in` ends at its brace, where a
    // concise body stays inside the head.
    p.context |= context::IN;
    body = parse_function_body(p);
  } else {
    Expression value = parse_assignment_expression(p, allow_return_type);
    ExpressionStatement* statement = p.arena().make<ExpressionStatement>();
    statement->span = value.span();
    statement->expression = value;
    body = p.arena().make<FunctionBody>();
    body->span = value.span();
    body->directives = ArenaVector<Directive>(p.arena());
    body->statements = ArenaVector<Statement>(p.arena());
    body->statements.push(Statement(statement));
    expression = true;
  }
  p.context = static_cast<ContextFlags>((p.context & ~kBodyFlags) | (saved & kBodyFlags));
  ArrowFunctionExpression* arrow = p.arena().make<ArrowFunctionExpression>();
  arrow->span = Span(head.start, p.previous_token_end);
  arrow->type_parameters = head.type_parameters;
  arrow->params = head.params;
  arrow->return_type = head.return_type;
  arrow->body = body;
  arrow->expression = expression;
  arrow->async = head.is_async;
  return arrow;
}

[[gnu::noinline]] ArrowFunctionExpression* parse_single_param_arrow(
    ParserState& p, std::uint32_t start, const IdentifierReference& identifier, bool is_async,
    bool allow_return_type) {
  BindingIdentifier* binding = p.arena().make<BindingIdentifier>();
  binding->span = identifier.span;
  binding->name = identifier.name;
  FormalParameters* params = p.arena().make<FormalParameters>();
  params->span = identifier.span;
  params->items = ArenaVector<FormalParameter>(p.arena());
  params->kind = FormalParameterKind::ArrowFormalParameters;
  FormalParameter parameter;
  parameter.span = identifier.span;
  parameter.decorators = ArenaVector<Decorator>(p.arena());
  parameter.pattern.span = identifier.span;
  parameter.pattern.kind = BindingPatternKind(binding);
  parameter.pattern.optional = 0;
  params->items.push(parameter);
  expect_arrow(p);
  ArrowHead head;
  head.start = start;
  head.params = params;
  head.is_async = is_async;
  return parse_arrow_body(p, head, allow_return_type);
}

// `async` followed by one name and `=>`: decided on the tokens alone.
bool is_async_single_param_arrow(ParserState& p) {
  ParserCheckpoint saved = p.checkpoint();
  p.advance();
  bool answer = false;
  if (!p.token.is_on_new_line) {
    const TokenKind k = p.kind();
    if (k == TokenKind::Ident || k == TokenKind::Await ||
        kind_in(k, TokenKind::Async, TokenKind::Yield)) {
      p.advance();
      answer = p.at(TokenKind::Arrow);
    }
  }
  p.restore_parser(std::move(saved));
  return answer;
}

[[gnu::noinline]] Expression parse_yield_expression(ParserState& p, std::uint32_t start) {
  const Span keyword(p.token_start(), p.token_start() + 5);
  p.advance_keyword();
  if (!p.has_context(context::YIELD)) p.push_error(yield_outside_generator(keyword));
  YieldExpression* node = p.arena().make<YieldExpression>();
  bool has_argument = true;
  if (p.token.is_on_new_line) {
    has_argument = false;
  } else {
    switch (p.kind()) {
      case TokenKind::Colon:
      case TokenKind::Comma:
      case TokenKind::RBrack:
      case TokenKind::RCurly:
      case TokenKind::RParen:
      case TokenKind::Semicolon:
      case TokenKind::Eof:
        has_argument = false;
        break;
      case TokenKind::Star:
        node->delegate = true;
        p.bump();
        break;
      default:
        break;
    }
  }
  if (has_argument) {
    const ContextFlags saved = p.context;
    p.context |= context::YIELD;
    node->argument = parse_assignment_expression(p, true);
    p.context = saved;
  }
  node->span = Span(start, p.previous_token_end);
  return Expression(node);
}

constexpr AssignmentOperator assignment_operator(TokenKind kind, bool* found) {
  *found = true;
  switch (kind) {
    case TokenKind::Eq:
      return AssignmentOperator::Assign;
    case TokenKind::PlusEq:
      return AssignmentOperator::AddAssign;
    case TokenKind::MinusEq:
      return AssignmentOperator::SubtractAssign;
    case TokenKind::StarEq:
      return AssignmentOperator::MultiplyAssign;
    case TokenKind::SlashEq:
      return AssignmentOperator::DivideAssign;
    case TokenKind::PercentEq:
      return AssignmentOperator::RemainderAssign;
    case TokenKind::Star2Eq:
      return AssignmentOperator::ExponentAssign;
    case TokenKind::ShiftLeftEq:
      return AssignmentOperator::ShiftLeftAssign;
    case TokenKind::ShiftRightEq:
      return AssignmentOperator::ShiftRightAssign;
    case TokenKind::ShiftRight3Eq:
      return AssignmentOperator::UnsignedShiftRightAssign;
    case TokenKind::PipeEq:
      return AssignmentOperator::BitwiseOrAssign;
    case TokenKind::CaretEq:
      return AssignmentOperator::BitwiseXorAssign;
    case TokenKind::AmpEq:
      return AssignmentOperator::BitwiseAndAssign;
    case TokenKind::Pipe2Eq:
      return AssignmentOperator::OrAssign;
    case TokenKind::Amp2Eq:
      return AssignmentOperator::AndAssign;
    case TokenKind::Question2Eq:
      return AssignmentOperator::CoalesceAssign;
    default:
      *found = false;
      return AssignmentOperator::Assign;
  }
}

// What the token after the conditional-level operand of an assignment expression asks for. Most
// expressions end there; the others are told apart by one load.
enum class AfterOperand : std::uint8_t { End, Assignment, Arrow, Conditional };

struct AfterOperandEntry {
  AfterOperand action = AfterOperand::End;
  AssignmentOperator op = AssignmentOperator::Assign;
};

constexpr std::array<AfterOperandEntry, kTokenKindCount> make_after_operand_table() {
  std::array<AfterOperandEntry, kTokenKindCount> table{};
  for (std::uint32_t k = 0; k < kTokenKindCount; ++k) {
    bool found = false;
    const AssignmentOperator op = assignment_operator(static_cast<TokenKind>(k), &found);
    if (found) table[k] = {AfterOperand::Assignment, op};
  }
  table[kind_number(TokenKind::Arrow)].action = AfterOperand::Arrow;
  table[kind_number(TokenKind::Question)].action = AfterOperand::Conditional;
  return table;
}
inline constexpr std::array<AfterOperandEntry, kTokenKindCount> kAfterOperand =
    make_after_operand_table();

// The first tokens of an assignment expression that may lead to a `yield` or an arrow function.
constexpr std::array<bool, kTokenKindCount> make_special_starts() {
  std::array<bool, kTokenKindCount> table{};
  for (TokenKind kind :
       {TokenKind::Yield, TokenKind::Async, TokenKind::LParen, TokenKind::LAngle}) {
    table[kind_number(kind)] = true;
  }
  return table;
}
inline constexpr std::array<bool, kTokenKindCount> kSpecialStarts = make_special_starts();

// The bytes that, right after a name, make a token no operator, assignment, `?`, `=>`, member
// access, call or postfix update begins with: the name is then the whole assignment expression.
constexpr std::array<bool, 256> make_bytes_ending_a_name_operand() {
  std::array<bool, 256> table{};
  for (unsigned char byte : {',', ')', ';', ']', '}', ':'}) table[byte] = true;
  return table;
}
inline constexpr std::array<bool, 256> kBytesEndingANameOperand =
    make_bytes_ending_a_name_operand();

// A name directly followed by one of those bytes, the most frequent assignment expression of all
// (an argument, an element, an initializer, a returned value). The descent through the binary,
// unary, postfix and left-hand-side levels would read it and return it unchanged; an annotation
// comment before it takes that descent, which records it.
bool is_lone_name_operand(const ParserState& p) {
  if (!p.at(TokenKind::Ident) || p.lexer.trivia.has_pure_comment ||
      p.lexer.trivia.has_no_side_effects_comment) {
    return false;
  }
  const std::uint32_t end = p.token.end;
  return end < p.source_text.size() &&
         kBytesEndingANameOperand[static_cast<unsigned char>(p.source_text[end])];
}

Expression annotate_arrow(ArrowFunctionExpression* arrow, bool no_side_effects) {
  if (no_side_effects) arrow->pure = true;
  return Expression(arrow);
}

// `yield` outside a generator is an expression only when an operand follows.
[[gnu::noinline]] bool yield_starts_expression(ParserState& p) {
  if (p.has_context(context::YIELD)) return true;
  ParserCheckpoint saved = p.checkpoint();
  bool is_yield = await_starts_expression(p, false);
  p.restore_parser(std::move(saved));
  return is_yield;
}

// Steps 2 and 3: an arrow function at `async`, `(` or `<`, decided by the token pattern and, when
// that cannot tell, by a speculative parse. Absent when no arrow starts here. Kept out of line:
// its checkpoints would otherwise sit in every frame of the recursion through the assignment
// level.
[[gnu::noinline]] Expression try_parse_arrow(ParserState& p, TokenKind first_kind,
                                             bool allow_return_type, bool no_side_effects) {
  const std::uint32_t start = p.token_start();
  if (first_kind == TokenKind::Async || first_kind == TokenKind::LParen ||
      first_kind == TokenKind::LAngle) {
    ParserCheckpoint look = p.checkpoint();
    ArrowGuess guess = guess_arrow(p);
    p.restore_parser(std::move(look));
    if (guess == ArrowGuess::True) {
      ArrowHead head = parse_arrow_head(p);
      return annotate_arrow(parse_arrow_body(p, head, allow_return_type), no_side_effects);
    }
    if (guess == ArrowGuess::Maybe) {
      const std::uint64_t key = p.attempt_key();
      // At `(` the token scan rules most failing attempts out before they run: an attempt reads
      // the whole parameter list, and the parenthesized reading after a failed one reads it
      // again, so nested failing attempts would otherwise cost the square of the depth.
      if (!p.failed_arrow_starts.contains(key) &&
          (first_kind != TokenKind::LParen || arrow_parameters_may_start(p))) {
        ParserCheckpoint attempt = p.full_checkpoint();
        ArrowHead head = parse_arrow_head(p);
        ArrowFunctionExpression* arrow = nullptr;
        bool failed = p.at(TokenKind::Eof) || p.at(TokenKind::Undetermined) || p.has_fatal_error();
        if (!failed) {
          arrow = parse_arrow_body(p, head, allow_return_type);
          failed = !allow_return_type && head.return_type != nullptr && !p.at(TokenKind::Colon);
        }
        if (failed) {
          p.failed_arrow_starts.insert(key);
          p.restore_parser(std::move(attempt));
        } else {
          p.destroy_parser_checkpoint(std::move(attempt));
          return annotate_arrow(arrow, no_side_effects);
        }
      }
    }
  }
  if (first_kind == TokenKind::Async && is_async_single_param_arrow(p)) {
    p.advance_keyword();
    Expression parameter = parse_binary_expression(p, Precedence::Comma);
    if (!parameter.is_identifier()) {
      p.report_unexpected();
      return placeholder_expression(p.arena());
    }
    IdentifierReference* identifier = parameter.as_identifier();
    if (identifier->name == std::string_view("await")) {
      p.push_error(await_as_identifier_in_async(identifier->span));
    }
    return annotate_arrow(parse_single_param_arrow(p, start, *identifier, true, allow_return_type),
                          no_side_effects);
  }
  return Expression::absent();
}

// The head of an assignment, up to and including its operator; the caller reads the right side.
[[gnu::noinline]] AssignmentExpression* parse_assignment_head(ParserState& p, std::uint32_t start,
                                                              TokenKind first_kind, Expression left,
                                                              AssignmentOperator op) {
  if (first_kind == TokenKind::LParen &&
      (left.is_array_expression() || left.is_object_expression())) {
    p.push_error(cannot_assign_to_expression(left.span()));
  }
  if (is_bare_type_assertion(left, p.previous_token_end)) {
    p.push_error(invalid_assignment_target(left.span()));
  }
  // Only `=` destructures: `[a] += b` has no meaning, so a compound operator needs a simple
  // target.
  AssignmentTarget target = op == AssignmentOperator::Assign
                                ? to_assignment_target(p, left)
                                : AssignmentTarget(to_simple_assignment_target(p, left));
  p.bump();
  AssignmentExpression* node = p.arena().make<AssignmentExpression>();
  node->span = Span(start, start);
  node->left = target;
  node->op = op;
  return node;
}

// The head of a conditional, up to and including its `:`; the caller reads the alternate.
[[gnu::noinline]] ConditionalExpression* parse_conditional_head(ParserState& p, std::uint32_t start,
                                                                Expression test) {
  const Span question = p.token_span();
  p.bump();
  const ContextFlags saved = p.context;
  p.context |= context::IN;
  Expression consequent = parse_assignment_expression(p, false);
  p.context = saved;
  if (!p.at(TokenKind::Colon)) {
    p.set_fatal_error(expect_conditional_colon(kind_text(p.kind()), p.token_span(), question));
  }
  p.advance();
  ConditionalExpression* node = p.arena().make<ConditionalExpression>();
  node->span = Span(start, start);
  node->test = test;
  node->consequent = consequent;
  return node;
}

// The slot a right-nested chain continues in: an assignment's right side or a conditional's
// alternate.
Expression& right_chain_slot(Expression link) {
  if (link.is_assignment_expression()) return link.as_assignment_expression()->right;
  return link.as_conditional_expression()->alternate;
}

void end_right_chain_link(Expression link, std::uint32_t end) {
  if (link.is_assignment_expression()) {
    link.as_assignment_expression()->span.end = end;
  } else {
    link.as_conditional_expression()->span.end = end;
  }
}

}  // namespace

// One operand, arrow, yield, conditional or assignment. A conditional's alternate and an
// assignment's right side are read by the same loop, each link of `a = b = c` or
// `a ? b : c ? d : e` waiting in the chain for its end (where the last link ends): a chain of
// either kind, of any length, takes one nesting level.
Expression parse_assignment_expression(ParserState& p, bool allow_return_type) {
  NestingGuard guard(p);
  if (guard.too_deep()) return placeholder_expression(p.arena());

  Expression head = Expression::absent();
  Expression last_link = Expression::absent();
  std::uint32_t links = 0;
  Expression value = Expression::absent();
  auto attach = [&](Expression value) {
    if (links == 0) {
      head = value;
    } else {
      right_chain_slot(last_link) = value;
    }
  };
  for (;;) {
    if (is_lone_name_operand(p)) {
      value = identifier_reference_expression(p);
      break;
    }
    const std::uint32_t start = p.token_start();
    const TokenKind first_kind = p.kind();
    const bool pure = p.lexer.trivia.has_pure_comment;
    const bool no_side_effects = p.lexer.trivia.has_no_side_effects_comment;

    if (kSpecialStarts[kind_number(first_kind)]) {
      if (first_kind == TokenKind::Yield) {
        if (yield_starts_expression(p)) value = parse_yield_expression(p, start);
      } else {
        value = try_parse_arrow(p, first_kind, allow_return_type, no_side_effects);
      }
    }
    if (value.is_absent()) {
      Expression left = parse_binary_expression(p, Precedence::Comma);
      const AfterOperandEntry after = kAfterOperand[kind_number(p.kind())];
      Expression link = Expression::absent();
      if (after.action == AfterOperand::Assignment) {
        link = Expression(parse_assignment_head(p, start, first_kind, left, after.op));
      } else if (after.action == AfterOperand::Conditional) {
        link = Expression(parse_conditional_head(p, start, left));
        if (pure) mark_pure(link);
      }
      if (!link.is_absent()) {
        attach(link);
        last_link = link;
        ++links;
        continue;
      }
      value = left;
      if (after.action == AfterOperand::Arrow && left.is_identifier() &&
          left.span().start == start) {
        // `(a) => 1` was read above; a name that reaches here inside parentheses, as in
        // `((a)) => 1`, is no arrow parameter.
        value = annotate_arrow(parse_single_param_arrow(p, left.span().start, *left.as_identifier(),
                                                        false, allow_return_type),
                               no_side_effects);
      } else {
        if (pure) mark_pure(value);
        if (no_side_effects) {
          if (value.is_function_expression()) {
            value.as_function_expression()->pure = true;
          } else if (value.is_arrow_function_expression()) {
            value.as_arrow_function_expression()->pure = true;
          }
        }
      }
    }
    break;
  }
  attach(value);
  const std::uint32_t end = p.previous_token_end;
  Expression link = head;
  for (std::uint32_t i = 0; i < links; ++i) {
    end_right_chain_link(link, end);
    link = right_chain_slot(link);
  }
  return head;
}

}  // namespace velk
