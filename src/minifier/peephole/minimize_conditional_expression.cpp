#include "minifier/peephole/minimize_conditional_expression.h"

#include <algorithm>

#include "ecmascript/constant_evaluation.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_if_statement.h"
#include "minifier/peephole/minimize_logical_expression.h"
#include "minifier/reference_upkeep.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// How many levels `expression` nests, as far as `kMaxFoldNesting`: the height noted for it, or
// one measured now and noted.
std::uint32_t chain_rest_height(Expression expression, PeepholeState& state) {
  if (std::optional<std::uint32_t> noted = state.chain_heights.find(expression)) return *noted;
  const std::uint32_t height = nesting_height(expression, kMaxFoldNesting);
  state.chain_heights.note(expression, height);
  return height;
}

// A fold that moves the rest of a chain (a link's alternate) one level down, into a consequent or
// the right side of `&&` or `||`, would nest a long chain one level per link: it keeps the result
// within `kMaxFoldNesting` levels. The rest is measured once; the links above it learn their
// heights from it (see `note_conditional_height`), without walking it again.
bool may_go_deeper(Expression rest, PeepholeState& state) {
  state.measured_rest = rest;
  return chain_rest_height(rest, state) + 1 < kMaxFoldNesting;
}

// `built`, made around `part`, whose height is noted: its own height, noted in turn.
void note_built_height(Expression built, Expression part, PeepholeState& state) {
  std::optional<std::uint32_t> known = state.chain_heights.find(part);
  if (!known) return;
  state.chain_heights.note(built, nesting_height(built, kMaxFoldNesting, part, *known));
}

// The conditional of the same branches with the new test, minimised when a rule applies.
Expression rebuild(Span span, Expression test, Expression consequent, Expression alternate,
                   PeepholeState& state) {
  return make_minimized_conditional(span, test, consequent, alternate, state);
}

// A boolean constant without side effects.
std::optional<bool> boolean_branch(Expression expression, PeepholeState& state) {
  // The value first: few branches have one, and it costs less than the side-effect question.
  OptionalValue value = evaluate_constant_to(expression, state);
  if (!value || !value->is_boolean()) return std::nullopt;
  if (state.expression_has_side_effects(expression)) return std::nullopt;
  return value->boolean_value();
}

// The callee of a call or the object of a computed or static member access, with the flag that
// makes that access optional; false for every other expression.
bool access_link(Expression expression, Expression*& link, bool*& optional) {
  switch (expression.tag) {
    case ExpressionKind::CallExpression:
      link = &expression.as_call_expression()->callee;
      optional = &expression.as_call_expression()->optional;
      return true;
    case ExpressionKind::ComputedMemberExpression:
      link = &expression.as_computed_member_expression()->object;
      optional = &expression.as_computed_member_expression()->optional;
      return true;
    case ExpressionKind::StaticMemberExpression:
      link = &expression.as_static_member_expression()->object;
      optional = &expression.as_static_member_expression()->optional;
      return true;
    default:
      return false;
  }
}

std::optional<Expression> fold_nullish_forms(ConditionalExpression& conditional,
                                             PeepholeState& state) {
  const bool has_nullish =
      !state.options.target.lacks_feature(EsFeature::NullishCoalescingOperator);
  const bool has_chain = !state.options.target.lacks_feature(EsFeature::OptionalChaining);
  if (!has_nullish && !has_chain) return std::nullopt;
  if (!conditional.test.is_binary_expression()) return std::nullopt;
  BinaryExpression* test = conditional.test.as_binary_expression();
  if (test->op != BinaryOperator::LooseEqual && test->op != BinaryOperator::LooseNotEqual) {
    return std::nullopt;
  }
  Expression* operand = nullptr;
  if (test->right.is_null_literal()) {
    operand = &test->left;
  } else if (test->left.is_null_literal()) {
    operand = &test->right;
  } else {
    return std::nullopt;
  }
  const IdentifierReference* name = named_operand(*operand);
  if (name == nullptr || state.is_global_reference(*name)) return std::nullopt;
  const bool equal = test->op == BinaryOperator::LooseEqual;
  Expression& keeping = equal ? conditional.alternate : conditional.consequent;
  Expression& other = equal ? conditional.consequent : conditional.alternate;
  Allocator& arena = *state.allocator;
  if (has_nullish && is_identifier_named(keeping, name->name)) {
    Expression left = take_expression(*operand, arena);
    Expression right = take_expression(other, arena);
    return Expression(arena.make<LogicalExpression>(
        LogicalExpression{conditional.span, left, right, LogicalOperator::Coalesce}));
  }
  if (has_chain && is_global_undefined(state, other) &&
      make_optional_chain(name->name, *operand, keeping, state)) {
    return take_expression(keeping, arena);
  }
  return std::nullopt;
}

std::optional<Expression> merge_calls(ConditionalExpression& conditional, PeepholeState& state) {
  CallExpression* consequent = conditional.consequent.as_call_expression();
  CallExpression* alternate = conditional.alternate.as_call_expression();
  const std::uint32_t count = consequent->arguments.size();
  if (count == 0 || alternate->arguments.size() != count) return std::nullopt;
  if (state.expression_has_side_effects(conditional.test)) return std::nullopt;
  if (state.expression_has_side_effects(consequent->callee)) return std::nullopt;
  if (!expressions_equal(state, consequent->callee, alternate->callee)) return std::nullopt;
  if (expression_pairs_differ(consequent->arguments, alternate->arguments, 1)) return std::nullopt;
  Argument& first = consequent->arguments[0];
  Argument& second = alternate->arguments[0];
  Allocator& arena = *state.allocator;
  if (first.is_spread_element() && second.is_spread_element()) {
    Expression test = take_expression(conditional.test, arena);
    Expression x = take_expression(first.as_spread_element()->argument, arena);
    Expression y = take_expression(second.as_spread_element()->argument, arena);
    first.as_spread_element()->argument =
        arena.make<ConditionalExpression>(ConditionalExpression{conditional.span, test, x, y});
  } else if (!first.is_spread_element() && !second.is_spread_element()) {
    Expression test = take_expression(conditional.test, arena);
    Expression x = first.as_expression();
    first = Argument(placeholder_expression(arena));
    Expression y = second.as_expression();
    second = Argument(placeholder_expression(arena));
    first = Argument(make_minimized_conditional(x.span(), test, x, y, state));
  } else {
    return std::nullopt;
  }
  Expression callee = take_expression(consequent->callee, arena);
  return Expression(arena.make<CallExpression>(
      CallExpression{conditional.span, callee, nullptr, consequent->arguments, false, false}));
}

std::optional<Expression> merge_assignments(ConditionalExpression& conditional,
                                            PeepholeState& state) {
  AssignmentExpression* consequent = conditional.consequent.as_assignment_expression();
  AssignmentExpression* alternate = conditional.alternate.as_assignment_expression();
  if (consequent->op != AssignmentOperator::Assign || alternate->op != AssignmentOperator::Assign) {
    return std::nullopt;
  }
  if (!consequent->left.is_assignment_target_identifier()) return std::nullopt;
  if (!structurally_equal(consequent->left, alternate->left)) return std::nullopt;
  if (is_anonymous_function_definition(consequent->right) ||
      is_anonymous_function_definition(alternate->right)) {
    return std::nullopt;
  }
  Allocator& arena = *state.allocator;
  Expression test = take_expression(conditional.test, arena);
  Expression x = take_expression(consequent->right, arena);
  Expression y = take_expression(alternate->right, arena);
  consequent->right = make_minimized_conditional(conditional.span, test, x, y, state);
  consequent->span = conditional.span;
  return take_expression(conditional.consequent, arena);
}

// `x ? x : y` keeps one of its two reads of `x`.
void forget_repeated_identifier(const IdentifierReference& kept,
                                const IdentifierReference& discarded, PeepholeState& state) {
  if (discarded.reference_id != kept.reference_id) forget_discarded_reference(discarded, state);
}

// The conditional whose alternate the walk has `conditional` in, if any.
ConditionalExpression* conditional_above(ConditionalExpression& conditional, PeepholeState& state) {
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag != AncestorTag::ConditionalExpressionAlternate) return nullptr;
  ConditionalExpression* above = static_cast<ConditionalExpression*>(parent.parent);
  if (!above->alternate.is_conditional_expression() ||
      above->alternate.as_conditional_expression() != &conditional) {
    return nullptr;
  }
  return above;
}

bool is_alternate_of_conditional(ConditionalExpression& conditional, PeepholeState& state) {
  return conditional_above(conditional, state) != nullptr;
}

// In `a ? x : b ? x : c ? x : y` (or `... : (d, x)`), every link of the run that shares `x` would
// prepend its test to the chain joined below it, rebuilding that chain each time. The links below
// the run's head leave the merge to it (the walk leaves a link before its parent), and the head
// joins all the tests at once, from its own on: `a || b || c ? x : y`.
bool alternate_run_continues_above(ConditionalExpression& conditional, PeepholeState& state) {
  ConditionalExpression* above = conditional_above(conditional, state);
  return above != nullptr && expressions_equal(state, above->consequent, conditional.consequent);
}

// Joining a test to a chain of `||` rebuilds the chain. A run met again and again from fresh heads
// (as when `a ? x = 1 : a ? x = 1 : ...` is merged into one assignment link by link) would rebuild
// its joined tests each time: a test already this long ends the run instead.
constexpr std::size_t kJoinedTestBound = 64;

bool is_short_chain_of(Expression expression, LogicalOperator op) {
  std::size_t links = 0;
  while (expression.is_logical_expression() && expression.as_logical_expression()->op == op) {
    if (++links == kJoinedTestBound) return false;
    expression = expression.as_logical_expression()->left;
  }
  return true;
}

bool is_short_or_chain(Expression expression) {
  return is_short_chain_of(expression, LogicalOperator::Or);
}

std::optional<Expression> merge_alternate_run(ConditionalExpression& head, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Expression joined = head.test;
  const Span span = joined.span();
  ConditionalExpression* last = &head;
  for (;;) {
    Expression& next = last->alternate;
    if (next.is_conditional_expression() &&
        is_short_or_chain(next.as_conditional_expression()->test) &&
        expressions_equal(state, next.as_conditional_expression()->consequent, head.consequent)) {
      ConditionalExpression* below = next.as_conditional_expression();
      Expression test = take_expression(below->test, arena);
      joined = join_logical_left_associative(span, LogicalOperator::Or, joined, test, state);
      last = below;
      continue;
    }
    if (next.is_sequence_expression() && next.as_sequence_expression()->expressions.size() == 2 &&
        is_short_or_chain(next.as_sequence_expression()->expressions[0]) &&
        expressions_equal(state, next.as_sequence_expression()->expressions[1], head.consequent)) {
      // `a ? x : (b, x)` as `(a || b, x)`.
      SequenceExpression* sequence = next.as_sequence_expression();
      head.test = placeholder_expression(arena);
      Expression b = take_expression(sequence->expressions[0], arena);
      Expression value = take_expression(sequence->expressions[1], arena);
      auto expressions = ArenaVector<Expression>::with_capacity(2, arena);
      expressions.push(join_logical_left_associative(span, LogicalOperator::Or, joined, b, state));
      expressions.push(value);
      return Expression(arena.make<SequenceExpression>(SequenceExpression{head.span, expressions}));
    }
    if (next.is_logical_expression() && next.as_logical_expression()->op == LogicalOperator::And &&
        last != &head && is_short_or_chain(next.as_logical_expression()->left) &&
        expressions_equal(state, next.as_logical_expression()->right, head.consequent)) {
      // `a ? x : b ? x : (c && x)` as `(a || b || c) && x`.
      LogicalExpression* logical = next.as_logical_expression();
      head.test = placeholder_expression(arena);
      Expression c = take_expression(logical->left, arena);
      Expression value = take_expression(logical->right, arena);
      Expression tests = join_logical_left_associative(span, LogicalOperator::Or, joined, c, state);
      return join_logical_left_associative(head.span, LogicalOperator::And, tests, value, state);
    }
    break;
  }
  if (last == &head) return std::nullopt;
  head.test = placeholder_expression(arena);
  last->test = joined;
  last->span = head.span;
  return Expression(last);
}

// `a ? a : y`, whose test is its consequent.
bool is_self_test_link(Expression expression) {
  if (!expression.is_conditional_expression()) return false;
  const ConditionalExpression* link = expression.as_conditional_expression();
  return link->test.is_identifier() && link->consequent.is_identifier() &&
         link->test.as_identifier()->name == link->consequent.as_identifier()->name;
}

// `a ? a : b ? b : c ? c : y` as `a || b || c || y`. Joined link by link, each link would prepend
// its test to the chain joined below it: the links below the run's head leave the run to it,
// which joins all its tests at once.
std::optional<Expression> join_self_test_run(ConditionalExpression& head, PeepholeState& state) {
  ConditionalExpression* above = conditional_above(head, state);
  if (above != nullptr && is_self_test_link(Expression(above))) return std::nullopt;
  ConditionalExpression* last = &head;
  while (is_self_test_link(last->alternate)) last = last->alternate.as_conditional_expression();
  // What follows the run goes one level down, to the right of `||`, unless it is a `||` chain
  // itself, whose operands join the run's.
  Expression rest = last->alternate;
  const bool joins_rest =
      rest.is_logical_expression() && rest.as_logical_expression()->op == LogicalOperator::Or;
  if (!joins_rest && !may_go_deeper(rest, state)) return std::nullopt;
  Allocator& arena = *state.allocator;
  const Span span = head.span;
  Expression joined = Expression::absent();
  for (ConditionalExpression* link = &head;; link = link->alternate.as_conditional_expression()) {
    forget_repeated_identifier(*link->test.as_identifier(), *link->consequent.as_identifier(),
                               state);
    Expression a = take_expression(link->test, arena);
    joined = joined.is_absent()
                 ? a
                 : join_logical_left_associative(span, LogicalOperator::Or, joined, a, state);
    if (link == last) break;
  }
  Expression y = take_expression(last->alternate, arena);
  return join_logical_left_associative(span, LogicalOperator::Or, joined, y, state);
}

// `!a`, `a != b` or `a !== b`.
bool is_negated_test(Expression test) {
  if (test.is_unary_expression()) {
    return test.as_unary_expression()->op == UnaryOperator::LogicalNot;
  }
  if (!test.is_binary_expression()) return false;
  const BinaryOperator op = test.as_binary_expression()->op;
  return op == BinaryOperator::LooseNotEqual || op == BinaryOperator::StrictNotEqual;
}

// The test of a negated-test link without its negation: `!a` gives `a`, `a != b` gives `a == b`.
Expression take_test_negated(ConditionalExpression& link, Allocator& arena) {
  if (link.test.is_unary_expression()) {
    return take_expression(link.test.as_unary_expression()->argument, arena);
  }
  BinaryExpression* binary = link.test.as_binary_expression();
  binary->op = binary->op == BinaryOperator::LooseNotEqual ? BinaryOperator::LooseEqual
                                                           : BinaryOperator::StrictEqual;
  return take_expression(link.test, arena);
}

bool continues_negated_run(const ConditionalExpression& link, Expression consequent,
                           PeepholeState& state) {
  return is_negated_test(link.test) && expressions_equal(state, link.consequent, consequent);
}

// `!a ? x : y` as `a ? y : x`; in a run `!a ? x : !b ? x : !c ? x : y` the innermost link turns
// first, `c ? y : x`, and each link above joins its test to that one's: `a && b && c ? y : x`.
// Joined link by link, each link would prepend its test to the chain joined below it: the links
// below the run's head leave the run to it, which joins all the tests at once.
std::optional<Expression> swap_negated_run(ConditionalExpression& head, PeepholeState& state) {
  ConditionalExpression* above = conditional_above(head, state);
  if (above != nullptr && continues_negated_run(*above, head.consequent, state)) {
    return std::nullopt;
  }
  Vec<ConditionalExpression*> run;
  run.push_back(&head);
  while (run.back()->alternate.is_conditional_expression() &&
         continues_negated_run(*run.back()->alternate.as_conditional_expression(), head.consequent,
                               state)) {
    run.push_back(run.back()->alternate.as_conditional_expression());
  }
  ConditionalExpression* last = run.back();
  // The swap moves what follows the run into a consequent, one level down.
  if (!may_go_deeper(last->alternate, state)) return std::nullopt;
  Allocator& arena = *state.allocator;
  Expression t = take_test_negated(*last, arena);
  Expression x = take_expression(last->consequent, arena);
  Expression y = take_expression(last->alternate, arena);
  Expression turned = rebuild(last->span, t, y, x, state);
  if (last == &head) return turned;
  note_built_height(turned, y, state);
  if (!turned.is_conditional_expression() ||
      !expressions_equal(state, turned.as_conditional_expression()->alternate, head.consequent)) {
    // The innermost link became something the others cannot join (`(c && d, x)` from
    // `!c ? x : (d, x)`): each link turns on its own, from the innermost up, while the run is
    // short; a long one is left to later passes, link by link.
    if (run.size() > kJoinedTestBound) {
      run[run.size() - 2]->alternate = turned;
      state.changed = true;
      return std::nullopt;
    }
    for (std::size_t i = run.size() - 1; i-- > 0;) {
      ConditionalExpression* link = run[i];
      if (!may_go_deeper(turned, state)) {
        link->alternate = turned;
        if (link == &head) return Expression(link);
        run[i - 1]->alternate = Expression(link);
        state.changed = true;
        return std::nullopt;
      }
      Expression a = take_test_negated(*link, arena);
      Expression shared = take_expression(link->consequent, arena);
      Expression below = turned;
      turned = rebuild(link->span, a, below, shared, state);
      note_built_height(turned, below, state);
    }
    return turned;
  }
  Expression tests = Expression::absent();
  for (ConditionalExpression* link = &head; link != last;
       link = link->alternate.as_conditional_expression()) {
    Expression a = take_test_negated(*link, arena);
    tests = tests.is_absent()
                ? a
                : join_logical_left_associative(head.span, LogicalOperator::And, tests, a, state);
  }
  ConditionalExpression* joined = turned.as_conditional_expression();
  joined->test =
      join_logical_left_associative(tests.span(), LogicalOperator::And, tests, joined->test, state);
  joined->span = head.span;
  return turned;
}

// `a != null ? a : y` (or `null != a`) for a local `a`, which becomes `a ?? y`.
bool is_nullish_link(const ConditionalExpression& link, PeepholeState& state) {
  if (state.options.target.lacks_feature(EsFeature::NullishCoalescingOperator)) return false;
  if (!link.test.is_binary_expression() || !link.consequent.is_identifier()) return false;
  const BinaryExpression* test = link.test.as_binary_expression();
  if (test->op != BinaryOperator::LooseNotEqual) return false;
  const Expression operand = test->right.is_null_literal()  ? test->left
                             : test->left.is_null_literal() ? test->right
                                                            : Expression::absent();
  if (!operand.is_identifier()) return false;
  const IdentifierReference* name = operand.as_identifier();
  return link.consequent.as_identifier()->name == name->name && !state.is_global_reference(*name);
}

// `a != null ? a : b != null ? b : y` as `a ?? b ?? y`. Turned link by link, each link would put
// the chain turned below it one level down, as the right side of its `??`: the links below the
// run's head leave the run to it, which joins the names at once.
std::optional<Expression> join_nullish_run(ConditionalExpression& head, PeepholeState& state) {
  ConditionalExpression* last = &head;
  while (last->alternate.is_conditional_expression() &&
         is_nullish_link(*last->alternate.as_conditional_expression(), state)) {
    last = last->alternate.as_conditional_expression();
  }
  // A link alone turns as any negated test does.
  if (last == &head) return std::nullopt;
  if (!may_go_deeper(last->alternate, state)) return std::nullopt;
  Allocator& arena = *state.allocator;
  Expression joined = Expression::absent();
  for (ConditionalExpression* link = &head;; link = link->alternate.as_conditional_expression()) {
    BinaryExpression* test = link->test.as_binary_expression();
    Expression name =
        take_expression(test->right.is_null_literal() ? test->left : test->right, arena);
    joined = joined.is_absent() ? name
                                : Expression(arena.make<LogicalExpression>(LogicalExpression{
                                      head.span, joined, name, LogicalOperator::Coalesce}));
    if (link == last) break;
  }
  Expression y = take_expression(last->alternate, arena);
  return Expression(arena.make<LogicalExpression>(
      LogicalExpression{head.span, joined, y, LogicalOperator::Coalesce}));
}

}  // namespace

std::optional<Expression> minimize_conditional_expression(ConditionalExpression& conditional,
                                                          PeepholeState& state) {
  Allocator& arena = *state.allocator;
  const Span span = conditional.span;
  Expression& test = conditional.test;
  Expression& consequent = conditional.consequent;
  Expression& alternate = conditional.alternate;

  // The test's own shape first: these rules end the search.
  switch (test.tag) {
    case ExpressionKind::Identifier: {
      // `a ? a : b` as `a || b`, `a ? b : a` as `a && b`.
      std::string_view name = test.as_identifier()->name;
      if (consequent.is_identifier() && consequent.as_identifier()->name == name) {
        return join_self_test_run(conditional, state);
      }
      if (alternate.is_identifier() && alternate.as_identifier()->name == name) {
        forget_repeated_identifier(*test.as_identifier(), *alternate.as_identifier(), state);
        Expression a = take_expression(test, arena);
        Expression b = take_expression(consequent, arena);
        return join_logical_left_associative(span, LogicalOperator::And, a, b, state);
      }
      break;
    }
    case ExpressionKind::BinaryExpression:
      // `a != b ? x : y` as `a == b ? y : x`.
      if (!is_negated_test(test)) break;
      if (is_nullish_link(conditional, state)) {
        ConditionalExpression* above = conditional_above(conditional, state);
        if (above != nullptr && is_nullish_link(*above, state)) return std::nullopt;
        if (auto joined = join_nullish_run(conditional, state)) return joined;
      }
      return swap_negated_run(conditional, state);
    case ExpressionKind::SequenceExpression: {
      // `(a, b) ? x : y` as `a, b ? x : y`.
      SequenceExpression* sequence = test.as_sequence_expression();
      if (sequence->expressions.size() < 2) break;
      // In an alternate the sequence would need parentheses of its own: lifted there, the links
      // of `(s, a) ? x : (t, b) ? y : z` would nest one inside the other instead of chaining.
      if (is_alternate_of_conditional(conditional, state)) break;
      Expression last = sequence->expressions.pop();
      Expression x = take_expression(consequent, arena);
      Expression y = take_expression(alternate, arena);
      sequence->expressions.push(rebuild(span, last, x, y, state));
      return take_expression(test, arena);
    }
    case ExpressionKind::UnaryExpression:
      // `!a ? x : y` as `a ? y : x`.
      if (!is_negated_test(test)) break;
      return swap_negated_run(conditional, state);
    default:
      break;
  }

  // `a ? (b ? x : y) : y` as `a && b ? x : y` and `a ? x : (b ? x : y)` as `a || b ? x : y`.
  for (const bool in_alternate : {false, true}) {
    Expression& nested = in_alternate ? alternate : consequent;
    if (!nested.is_conditional_expression()) continue;
    ConditionalExpression* inner = nested.as_conditional_expression();
    Expression shared = in_alternate ? inner->consequent : inner->alternate;
    if (!expressions_equal(state, shared, in_alternate ? consequent : alternate)) continue;
    if (in_alternate) {
      if (alternate_run_continues_above(conditional, state)) return std::nullopt;
      if (auto merged = merge_alternate_run(conditional, state)) return merged;
      continue;
    }
    Expression a = take_expression(test, arena);
    Expression b = take_expression(inner->test, arena);
    inner->test = join_logical_left_associative(
        a.span(), in_alternate ? LogicalOperator::Or : LogicalOperator::And, a, b, state);
    inner->span = span;
    return take_expression(nested, arena);
  }
  // `a ? x : (b, x)` as `(a || b, x)` and `a ? (b, y) : y` as `(a && b, y)`.
  for (const bool in_alternate : {true, false}) {
    Expression& sequence_slot = in_alternate ? alternate : consequent;
    Expression& other = in_alternate ? consequent : alternate;
    if (!sequence_slot.is_sequence_expression()) continue;
    SequenceExpression* sequence = sequence_slot.as_sequence_expression();
    if (sequence->expressions.size() != 2) continue;
    if (!expressions_equal(state, sequence->expressions[1], other)) continue;
    if (in_alternate) {
      if (alternate_run_continues_above(conditional, state)) return std::nullopt;
      if (auto merged = merge_alternate_run(conditional, state)) return merged;
      continue;
    }
    Expression a = take_expression(test, arena);
    Expression b = take_expression(sequence->expressions[0], arena);
    Expression value = take_expression(sequence->expressions[1], arena);
    auto expressions = ArenaVector<Expression>::with_capacity(2, arena);
    expressions.push(join_logical_left_associative(
        a.span(), in_alternate ? LogicalOperator::Or : LogicalOperator::And, a, b, state));
    expressions.push(value);
    return Expression(arena.make<SequenceExpression>(SequenceExpression{span, expressions}));
  }
  // `a ? (b || y) : y` as `(a && b) || y` and `a ? x : (b && x)` as `(a || b) && x`.
  for (const bool in_alternate : {false, true}) {
    Expression& logical_slot = in_alternate ? alternate : consequent;
    Expression& other = in_alternate ? consequent : alternate;
    const LogicalOperator op = in_alternate ? LogicalOperator::And : LogicalOperator::Or;
    if (!logical_slot.is_logical_expression()) continue;
    LogicalExpression* inner = logical_slot.as_logical_expression();
    if (inner->op != op || !expressions_equal(state, inner->right, other)) continue;
    // The head of a run sharing `x` joins this link's test with the others (while it is short).
    if (in_alternate && is_short_or_chain(test) &&
        alternate_run_continues_above(conditional, state)) {
      return std::nullopt;
    }
    // Met at every link of `a ? x : b ? x : ... : z && x` from fresh heads, the join would
    // rebuild the tests joined below each time: a chain this long ends the run.
    const LogicalOperator joined_op = in_alternate ? LogicalOperator::Or : LogicalOperator::And;
    if (!is_short_chain_of(inner->left, joined_op)) continue;
    Expression a = take_expression(test, arena);
    Expression b = take_expression(inner->left, arena);
    Expression shared = take_expression(inner->right, arena);
    Expression left = join_logical_left_associative(a.span(), joined_op, a, b, state);
    return join_logical_left_associative(span, op, left, shared, state);
  }
  if (consequent.is_call_expression() && alternate.is_call_expression()) {
    if (auto merged = merge_calls(conditional, state)) return merged;
  }
  if (consequent.is_assignment_expression() && alternate.is_assignment_expression()) {
    if (auto merged = merge_assignments(conditional, state)) return merged;
  }
  if (auto folded = fold_nullish_forms(conditional, state)) return folded;

  // `a ? true : false` as `!!a`, `a ? false : true` as `!a` (`true` is `!0` by now).
  if (auto yes = boolean_branch(consequent, state)) {
    if (auto no = boolean_branch(alternate, state); no && *yes != *no) {
      Expression t = take_expression(test, arena);
      Expression negated = negate_expression(t.span(), t, state);
      if (*yes) negated = negate_expression(span, negated, state);
      return negated;
    }
  }
  if (expressions_equal(state, consequent, alternate) &&
      !is_anonymous_function_definition(consequent)) {
    if (state.expression_has_side_effects(test)) {
      Expression t = take_expression(test, arena);
      Expression x = take_expression(consequent, arena);
      auto expressions = ArenaVector<Expression>::with_capacity(2, arena);
      expressions.push(t);
      expressions.push(x);
      return Expression(arena.make<SequenceExpression>(SequenceExpression{span, expressions}));
    }
    return take_expression(consequent, arena);
  }
  return std::nullopt;
}

void minimize_conditional_expression(Expression* slot, PeepholeState& state) {
  if (!slot->is_conditional_expression()) return;
  if (auto minimized = minimize_conditional_expression(*slot->as_conditional_expression(), state)) {
    *slot = *minimized;
    state.changed = true;
  }
}

void note_conditional_height(Expression rest, Expression result, PeepholeState& state) {
  // What a fold of this link measured below it, or else the chain below, if its height is noted.
  Expression part = state.measured_rest.is_absent() ? rest : state.measured_rest;
  state.measured_rest = Expression::absent();
  note_built_height(result, part, state);
}

Expression make_minimized_conditional(Span span, Expression test, Expression consequent,
                                      Expression alternate, PeepholeState& state) {
  ConditionalExpression* conditional = state.allocator->make<ConditionalExpression>(
      ConditionalExpression{span, test, consequent, alternate});
  if (auto minimized = minimize_conditional_expression(*conditional, state)) return *minimized;
  return Expression(conditional);
}

bool make_optional_chain(std::string_view name, Expression& replacement, Expression& expression,
                         PeepholeState& state) {
  Allocator& arena = *state.allocator;
  const bool chained = expression.is_chain_expression();
  Expression current =
      chained ? chain_element_to_expression(expression.as_chain_expression()->expression)
              : expression;
  // The slot that may hold the identifier, and the flag of the access that reads it.
  Expression* link = nullptr;
  bool* optional = nullptr;
  for (;;) {
    if (!access_link(current, link, optional)) return false;
    if (is_identifier_named(*link, name)) break;
    // An optional chain below the top is a value of its own (access_link stops at it):
    // `(x?.a).b` must not become one chain, which would give undefined instead of throwing.
    current = *link;
  }
  *optional = true;
  *link = take_expression(replacement, arena);
  if (!chained) {
    std::optional<ChainElement> element = expression_to_chain_element(expression);
    VELK_ASSERT(element.has_value(), "a call or member access is a chain element");
    expression = arena.make<ChainExpression>(ChainExpression{expression.span(), *element});
  }
  return true;
}

RestLengthMatch match_rest_length_expression(Expression expression, std::string_view name,
                                             double k) {
  if (k == 0 && expression.is_identifier() && expression.as_identifier()->name == name) {
    return RestLengthMatch::SameName;
  }
  if (!expression.is_conditional_expression()) return RestLengthMatch::NoMatch;
  const ConditionalExpression* conditional = expression.as_conditional_expression();
  auto is_number = [](Expression e, double value) {
    return e.is_numeric_literal() && e.as_numeric_literal()->value == value;
  };
  if (!conditional->test.is_binary_expression()) return RestLengthMatch::NoMatch;
  const BinaryExpression* test = conditional->test.as_binary_expression();
  if (test->op != BinaryOperator::Greater || !is_identifier_named(test->left, name) ||
      !is_number(test->right, k)) {
    return RestLengthMatch::NoMatch;
  }
  if (!conditional->consequent.is_binary_expression()) return RestLengthMatch::NoMatch;
  const BinaryExpression* difference = conditional->consequent.as_binary_expression();
  if (difference->op != BinaryOperator::Subtract || !difference->left.is_identifier() ||
      difference->left.as_identifier()->name != name || !is_number(difference->right, k)) {
    return RestLengthMatch::NoMatch;
  }
  return is_number(conditional->alternate, 0) ? RestLengthMatch::RestLength
                                              : RestLengthMatch::NoMatch;
}

}  // namespace velk
