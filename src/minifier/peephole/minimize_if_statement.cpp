#include "minifier/peephole/minimize_if_statement.h"

#include "allocator/heap.h"
#include "ast/ast_impl.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_boolean_context.h"
#include "minifier/peephole/minimize_conditional_expression.h"
#include "minifier/peephole/typescript_commas.h"
#include "traverse/slots.h"

namespace velk {

namespace {

Statement make_expression_statement(Span span, Expression expression, Allocator& arena) {
  return Statement(arena.make<ExpressionStatement>(ExpressionStatement{span, expression}));
}

bool is_flow_call_statement(Statement statement) {
  return statement.is_expression_statement() &&
         typescript_reads_as_flow_call(statement.as_expression_statement()->expression);
}

// `test op e;` for `if (test) e;` (op `&&`) or `if (test) {} else e;` (op `||`); a negated test
// loses its `!` and the operator turns.
Statement join_test_with(IfStatement& statement, Expression& branch, LogicalOperator op,
                         PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Expression test = take_expression(statement.test, arena);
  if (is_logical_not(test)) {
    test = take_expression(test.as_unary_expression()->argument, arena);
    op = op == LogicalOperator::And ? LogicalOperator::Or : LogicalOperator::And;
  }
  Expression value = take_expression(branch, arena);
  return make_expression_statement(
      statement.span, join_logical_left_associative(statement.span, op, test, value, state), arena);
}

// The rules that keep the `if`: its consequent is neither empty nor an expression statement.
void minimize_if_in_place(IfStatement& statement, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Statement consequent = statement.consequent;
  if (statement.alternate.is_absent()) {
    // `if (a) if (b) s;` as `if (a && b) s;`.
    if (!consequent.is_if_statement()) return;
    IfStatement* inner = consequent.as_if_statement();
    if (!inner->alternate.is_absent()) return;
    const Span span = statement.test.span();
    Expression a = take_expression(statement.test, arena);
    Expression b = take_expression(inner->test, arena);
    statement.test = join_logical_left_associative(span, LogicalOperator::And, a, b, state);
    statement.consequent = take_statement(inner->consequent, arena);
    state.changed = true;
    return;
  }
  // `if (!x) a else b` as `if (x) b else a`.
  if (!is_logical_not(statement.test) || !alternate_may_nest(statement.alternate)) return;
  statement.test = take_expression(statement.test.as_unary_expression()->argument, arena);
  statement.consequent = statement.alternate;
  statement.alternate = consequent;
  wrap_nested_if_with_else(statement, state);
  state.changed = true;
}

std::optional<Statement> minimize_if(IfStatement& statement, bool folds_run, PeepholeState& state);

// In `if (a) {} else if (b) {} else ...` each link would join its test to what the link below
// made of the rest, rebuilding that every time. The links below the run's head leave it to the
// head (the walk leaves a link before its parent), which folds the run once.
constexpr std::size_t kMaxReplayedRun = 64;

bool empty_run_continues_above(const IfStatement& statement, PeepholeState& state) {
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag != AncestorTag::IfStatementAlternate) return false;
  const auto* above = static_cast<const IfStatement*>(parent.parent);
  return above->alternate.is_if_statement() && above->alternate.as_if_statement() == &statement &&
         is_empty_body(above->consequent);
}

// A short run is folded link by link from its end, as the walk would have: the same rules in the
// same order. A longer one joins the tests of its links from the head on with `||` in one go, up
// to a negated test, and the head goes on with the rest of the run as its alternate.
void fold_empty_run(IfStatement& head, PeepholeState& state) {
  Vec<Statement*> links;
  for (Statement* slot = &head.alternate;
       slot->is_if_statement() && is_empty_body(slot->as_if_statement()->consequent);
       slot = &slot->as_if_statement()->alternate) {
    links.push_back(slot);
  }
  if (links.empty()) return;
  if (links.size() <= kMaxReplayedRun) {
    for (std::size_t i = links.size(); i-- > 0;) {
      Statement* slot = links[i];
      if (std::optional<Statement> replacement =
              minimize_if(*slot->as_if_statement(), false, state)) {
        *slot = *replacement;
        state.changed = true;
      }
      fold_expression_statement(slot, state);
    }
    return;
  }
  if (is_logical_not(head.test)) return;
  Allocator& arena = *state.allocator;
  Expression joined = take_expression(head.test, arena);
  IfStatement* last = &head;
  for (Statement* slot : links) {
    IfStatement* link = slot->as_if_statement();
    if (is_logical_not(link->test)) break;
    Expression test = take_expression(link->test, arena);
    joined = join_logical_left_associative(head.span, LogicalOperator::Or, joined, test, state);
    last = link;
  }
  head.test = joined;
  if (last == &head) return;
  head.alternate = take_statement(last->alternate, arena);
  state.changed = true;
}

}  // namespace

void wrap_nested_if_with_else(IfStatement& statement, PeepholeState& state) {
  if (!statement.consequent.is_if_statement()) return;
  IfStatement* inner = statement.consequent.as_if_statement();
  if (inner->alternate.is_absent() || !is_jump_statement(inner->consequent)) return;
  Allocator& arena = *state.allocator;
  auto body = ArenaVector<Statement>::with_capacity(1, arena);
  body.push(take_statement(statement.consequent, arena));
  const ScopeId scope = state.scoping.create_child_scope_of_current(ScopeFlags{});
  statement.consequent = arena.make<BlockStatement>(BlockStatement{inner->span, body, scope});
  state.changed = true;
}

std::optional<Statement> minimize_if_statement(IfStatement& statement, PeepholeState& state) {
  return minimize_if(statement, true, state);
}

namespace {

std::optional<Statement> minimize_if(IfStatement& statement, bool folds_run, PeepholeState& state) {
  // A branch that a suppression comment covers stays a statement of its own.
  if (state.branch_is_suppressed(statement.consequent) ||
      state.branch_is_suppressed(statement.alternate)) {
    return std::nullopt;
  }
  wrap_nested_if_with_else(statement, state);
  Allocator& arena = *state.allocator;
  if (folds_run && is_empty_body(statement.consequent)) {
    if (empty_run_continues_above(statement, state)) return std::nullopt;
    fold_empty_run(statement, state);
  }
  Statement consequent = statement.consequent;
  Statement alternate = statement.alternate;
  // A call that TypeScript's control-flow analysis reads stays a statement of its own: neither
  // branch then folds into an expression.
  const bool keeps_branches =
      state.source_type.is_typescript() &&
      (is_flow_call_statement(consequent) || is_flow_call_statement(alternate));
  if (is_empty_body(consequent)) {
    if (alternate.is_absent() || is_empty_body(alternate)) {
      // `if (a()) {} else ;` as `a();`: only what the test does remains.
      if (remove_unused_expression(&statement.test, state)) {
        return Statement::make_empty_statement(arena.make<EmptyStatement>(statement.span));
      }
      return make_expression_statement(statement.span, take_expression(statement.test, arena),
                                       arena);
    }
    if (alternate.is_expression_statement() && !keeps_branches) {
      return join_test_with(statement, alternate.as_expression_statement()->expression,
                            LogicalOperator::Or, state);
    }
    // `if (a) {} else { ... }` as `if (!a) { ... }`.
    if (!alternate_may_nest(alternate)) return std::nullopt;
    statement.consequent = alternate;
    statement.alternate = Statement::absent();
    if (is_logical_not(statement.test)) {
      statement.test = take_expression(statement.test.as_unary_expression()->argument, arena);
    } else {
      const Span span = statement.test.span();
      statement.test = negate_expression(span, take_expression(statement.test, arena), state);
    }
    wrap_nested_if_with_else(statement, state);
    minimize_if_in_place(statement, state);
    state.changed = true;
    return std::nullopt;
  }
  if (consequent.is_expression_statement() && !keeps_branches) {
    Expression& c = consequent.as_expression_statement()->expression;
    if (alternate.is_absent()) return join_test_with(statement, c, LogicalOperator::And, state);
    if (!alternate.is_expression_statement()) return std::nullopt;
    Expression test = take_expression(statement.test, arena);
    Expression x = take_expression(c, arena);
    Expression y = take_expression(alternate.as_expression_statement()->expression, arena);
    ConditionalExpression* conditional =
        arena.make<ConditionalExpression>(ConditionalExpression{statement.span, test, x, y});
    std::optional<Expression> minimized = minimize_conditional_expression(*conditional, state);
    return make_expression_statement(statement.span,
                                     minimized ? *minimized : Expression(conditional), arena);
  }
  if (consequent.is_block_statement() && alternate.is_absent()) return std::nullopt;
  minimize_if_in_place(statement, state);
  return std::nullopt;
}

}  // namespace

void minimize_if_statement(Statement* slot, PeepholeState& state) {
  if (!slot->is_if_statement()) return;
  if (std::optional<Statement> replacement =
          minimize_if_statement(*slot->as_if_statement(), state)) {
    *slot = *replacement;
    state.changed = true;
  }
}

Expression negate_expression(Span span, Expression expression, PeepholeState& state) {
  Expression negated =
      make_unary_expression(*state.allocator, span, UnaryOperator::LogicalNot, expression);
  minimize_not(&negated, state);
  return negated;
}

void minimize_not(Expression* slot, PeepholeState& state) {
  if (!is_logical_not(*slot)) return;
  Allocator& arena = *state.allocator;
  UnaryExpression* unary = slot->as_unary_expression();
  minimize_boolean_context_expression(&unary->argument, state);
  Expression argument = unary->argument;
  // `!!b` as `b` for a boolean `b`.
  if (is_logical_not(argument) && expression_value_type(argument.as_unary_expression()->argument,
                                                        state) == ValueType::Boolean) {
    *slot = take_expression(argument.as_unary_expression()->argument, arena);
    state.changed = true;
    return;
  }
  // `!(x, e)` as `(x, !e)`.
  if (argument.is_sequence_expression() &&
      argument.as_sequence_expression()->expressions.size() != 0) {
    Expression& last = argument.as_sequence_expression()->expressions.back();
    const Span span = last.span();
    last = negate_expression(span, take_expression(last, arena), state);
    *slot = take_expression(unary->argument, arena);
    state.changed = true;
    return;
  }
  // `!(a == b)` as `a != b`: the inequalities are exactly the negated equalities.
  if (argument.is_binary_expression()) {
    BinaryExpression* binary = argument.as_binary_expression();
    switch (binary->op) {
      case BinaryOperator::LooseEqual:
        binary->op = BinaryOperator::LooseNotEqual;
        break;
      case BinaryOperator::LooseNotEqual:
        binary->op = BinaryOperator::LooseEqual;
        break;
      case BinaryOperator::StrictEqual:
        binary->op = BinaryOperator::StrictNotEqual;
        break;
      case BinaryOperator::StrictNotEqual:
        binary->op = BinaryOperator::StrictEqual;
        break;
      default:
        return;
    }
    *slot = take_expression(unary->argument, arena);
    state.changed = true;
  }
}

}  // namespace velk
