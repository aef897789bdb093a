#include "minifier/peephole/minimize_boolean_context.h"

#include <algorithm>

#include "allocator/heap.h"
#include "ast/ast_impl.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_if_statement.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// A literal other than a regular expression, or `!` or `void` of one: evaluating it does nothing
// and reads no binding.
bool is_inert_constant(Expression expression) {
  while (expression.is_unary_expression()) {
    const UnaryExpression* unary = expression.as_unary_expression();
    if (unary->op != UnaryOperator::LogicalNot && unary->op != UnaryOperator::Void) return false;
    expression = unary->argument;
  }
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::StringLiteral:
      return true;
    default:
      return false;
  }
}

// The truth value of an expression that can be dropped. Few expressions have a known truth
// value, and the side-effect question costs more: it is asked only of those (each question is
// answered on its own, so the order changes no answer). Most truth values the folds meet are the
// constants `!0`, `!1`, `0` or `""`, whose look answers both questions: no side-effect walk runs
// for them (inside `with` every expression counts as having effects, and the question decides).
std::optional<bool> side_free_truth(Expression expression, PeepholeState& state) {
  const std::optional<bool> truth = evaluate_to_boolean(expression, state);
  if (!truth) return std::nullopt;
  if (!state.in_with_body() && is_inert_constant(expression)) return truth;
  if (state.expression_has_side_effects(expression)) return std::nullopt;
  return truth;
}

bool is_zero(Expression expression) {
  return expression.is_numeric_literal() && expression.as_numeric_literal()->value == 0;
}

// A `?:` chain nests to the right through its alternates and can be as long as the source: its
// links are collected first and worked on from the innermost outwards. `test ? truthy : y` becomes
// `test || y` and `test ? falsy : y` becomes `!test && y`; a run of links that all become the same
// operator is joined once, from its outermost test on, so that no link rebuilds the chain joined
// below it. Each run puts what follows it one level below its tests (`!a && (b || (!a && ...))`
// when the operators alternate), so the fold keeps count of how deep its result nests and leaves
// the outer links as they are where a run would go past `kMaxFoldNesting`.
void minimize_boolean_conditional_chain(Expression* head, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Vec<Expression*> spine;
  Expression* link = head;
  while (link->is_conditional_expression()) {
    spine.push_back(link);
    link = &link->as_conditional_expression()->alternate;
  }
  minimize_boolean_context_expression(link, state);
  // How many levels (as `nesting_height` counts them) what lies below the link being worked on
  // nests, or at least `kMaxFoldNesting`.
  std::uint32_t below = nesting_height(*link, kMaxFoldNesting);
  // The run waiting to be joined: its tests from the innermost on, what follows its innermost
  // link, and the slot and span of its outermost link.
  Vec<Expression> run;
  LogicalOperator run_op = LogicalOperator::Or;
  Expression rest = Expression::absent();
  Expression* run_slot = nullptr;
  Span run_span;
  auto flush = [&] {
    if (run.empty()) return;
    Expression joined = run.back();
    for (std::size_t j = run.size() - 1; j-- > 0;) {
      joined = join_logical_left_associative(run_span, run_op, joined, run[j], state);
    }
    *run_slot = join_logical_left_associative(run_span, run_op, joined, rest, state);
    run.clear();
    // The run's tests and, one level below them, what follows it.
    ++below;
  };
  for (std::size_t i = spine.size(); i-- > 0;) {
    ConditionalExpression* conditional = spine[i]->as_conditional_expression();
    minimize_boolean_context_expression(&conditional->consequent, state);
    const Span span = conditional->span;
    // The test moves into the run at the level it had in the link; what the run nests one level
    // deeper is what follows it.
    const std::uint32_t parts = std::max(nesting_height(conditional->test, kMaxFoldNesting),
                                         nesting_height(conditional->consequent, kMaxFoldNesting));
    if (auto truth = side_free_truth(conditional->consequent, state)) {
      const LogicalOperator op = *truth ? LogicalOperator::Or : LogicalOperator::And;
      if (!run.empty() && op != run_op) flush();
      if (!run.empty() || below + 1 < kMaxFoldNesting) {
        Expression test = take_expression(conditional->test, arena);
        if (!*truth) test = negate_expression(test.span(), test, state);
        if (run.empty()) {
          run_op = op;
          rest = take_expression(conditional->alternate, arena);
        }
        run.push_back(test);
        run_slot = spine[i];
        run_span = span;
        below = std::max(below, parts);
        state.changed = true;
        continue;
      }
    }
    flush();
    if (auto truth = side_free_truth(conditional->alternate, state)) {
      // `test ? x : truthy` as `!test || x`, `test ? x : falsy` as `test && x`.
      Expression test = take_expression(conditional->test, arena);
      Expression x = take_expression(conditional->consequent, arena);
      if (*truth) {
        Expression negated = negate_expression(test.span(), test, state);
        *spine[i] = join_logical_left_associative(span, LogicalOperator::Or, negated, x, state);
      } else {
        *spine[i] = join_logical_left_associative(span, LogicalOperator::And, test, x, state);
      }
      below = parts + 1;
      state.changed = true;
      continue;
    }
    // The link stays: one level above what follows it.
    below = std::max(below, parts) + 1;
  }
  flush();
}

}  // namespace

void minimize_boolean_context_expression(Expression* slot, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Expression* target = slot;
  // Only the last value of a sequence is a truth value.
  while (target->is_sequence_expression()) {
    SequenceExpression* sequence = target->as_sequence_expression();
    if (sequence->expressions.size() == 0) return;
    target = &sequence->expressions.back();
  }
  Expression expression = *target;
  switch (expression.tag) {
    case ExpressionKind::BinaryExpression: {
      // `if ((a & 1) != 0)` as `if (a & 1)`, `if ((a & 1) === 0)` as `if (!(a & 1))`: an
      // integer is false exactly when it is zero.
      BinaryExpression* binary = expression.as_binary_expression();
      const bool equal =
          binary->op == BinaryOperator::LooseEqual || binary->op == BinaryOperator::StrictEqual;
      const bool not_equal = binary->op == BinaryOperator::LooseNotEqual ||
                             binary->op == BinaryOperator::StrictNotEqual;
      if ((!equal && !not_equal) || !is_zero(binary->right) ||
          !is_int32_or_uint32(binary->left, state)) {
        return;
      }
      Expression left = take_expression(binary->left, arena);
      *target = not_equal
                    ? left
                    : make_unary_expression(arena, binary->span, UnaryOperator::LogicalNot, left);
      state.changed = true;
      return;
    }
    case ExpressionKind::ConditionalExpression:
      minimize_boolean_conditional_chain(target, state);
      return;
    case ExpressionKind::LogicalExpression: {
      if (expression.as_logical_expression()->op == LogicalOperator::Coalesce) return;
      // A chain `a && b || c && ...` leans left and can be as long as the source: its left
      // spine is collected first and then worked on from the innermost link outwards.
      Vec<Expression*> spine;
      Expression* link = target;
      while (link->is_logical_expression() &&
             link->as_logical_expression()->op != LogicalOperator::Coalesce) {
        spine.push_back(link);
        link = &link->as_logical_expression()->left;
      }
      minimize_boolean_context_expression(link, state);
      for (std::size_t i = spine.size(); i-- > 0;) {
        LogicalExpression* logical = spine[i]->as_logical_expression();
        minimize_boolean_context_expression(&logical->right, state);
        // `a && truthy` and `a || falsy` have the truth value of `a`.
        auto truth = side_free_truth(logical->right, state);
        if (truth && *truth == (logical->op == LogicalOperator::And)) {
          *spine[i] = take_expression(logical->left, arena);
          state.changed = true;
        }
      }
      return;
    }
    case ExpressionKind::UnaryExpression: {
      // `if (!!x)` as `if (x)`.
      UnaryExpression* unary = expression.as_unary_expression();
      if (unary->op != UnaryOperator::LogicalNot || !is_logical_not(unary->argument)) return;
      UnaryExpression* inner = unary->argument.as_unary_expression();
      minimize_boolean_context_expression(&inner->argument, state);
      *target = take_expression(inner->argument, arena);
      state.changed = true;
      return;
    }
    default:
      return;
  }
}

}  // namespace velk
