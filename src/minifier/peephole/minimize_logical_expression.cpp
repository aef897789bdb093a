#include "minifier/peephole/minimize_logical_expression.h"

#include "allocator/heap.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/reference_upkeep.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// Maps by position: the result is the operator's own value plus 13. This holds only while both
// enums list the logical operators in the same order and the assignment forms start at 13;
// reordering either one would silently yield another operator.
AssignmentOperator logical_assignment_operator(LogicalOperator op) {
  return static_cast<AssignmentOperator>(static_cast<std::uint8_t>(op) + 13);
}

}  // namespace

const IdentifierReference* named_operand(Expression expression) {
  if (expression.is_identifier()) return expression.as_identifier();
  if (expression.is_assignment_expression()) {
    const AssignmentExpression* assignment = expression.as_assignment_expression();
    // A compound assignment such as `x += 1` is refused; only a plain `=` to an identifier counts.
    // The value of `x = e` is what `x` holds right after it, so a later test of `x` looks at the
    // same value.
    if (assignment->op == AssignmentOperator::Assign &&
        assignment->left.is_assignment_target_identifier()) {
      return assignment->left.as_assignment_target_identifier();
    }
  }
  return nullptr;
}

namespace {

// `None` marks an operand that is neither value. The other two are kept apart because the pair
// fold needs one of each.
enum class Nullish : std::uint8_t { None, Null, Undefined };

Nullish nullish_kind(Expression expression, PeepholeState& state) {
  if (expression.is_null_literal()) return Nullish::Null;
  if (is_global_undefined(state, expression)) return Nullish::Undefined;
  return Nullish::None;
}

// In `a === null` (either order), the operand compared and what it is compared with.
struct NullishComparison {
  // Points into the matched comparison, so the caller can move the operand out of the tree; null
  // as long as `against` is `None`.
  Expression* operand = nullptr;
  Nullish against = Nullish::None;
};

// Does not look at the operator, which the caller must have checked. The right side is tried
// first, so `null === undefined` yields the operand `null` against `Undefined`, and
// `named_operand` then rejects it.
NullishComparison match_nullish_comparison(BinaryExpression& binary, PeepholeState& state) {
  Nullish right = nullish_kind(binary.right, state);
  if (right != Nullish::None) return {&binary.left, right};
  Nullish left = nullish_kind(binary.left, state);
  if (left != Nullish::None) return {&binary.right, left};
  return {};
}

// The object is evaluated twice in `o.p || (o.p = v)` but once in `o.p ||= v`. Reading `this` or a
// local binding runs no code, while reading a global may call a getter, so globals are refused.
bool is_this_or_local_identifier(Expression object, PeepholeState& state) {
  if (object.is_this_expression()) return true;
  return object.is_identifier() && !state.is_global_reference(*object.as_identifier());
}

bool member_target_matches(MemberExpression target, Expression expression, PeepholeState& state) {
  if (!expression.is_member_expression()) return false;
  MemberExpression other = expression.as_member_expression();
  // `a.b` and `a["b"]` are different kinds of node and do not match, although they name the same
  // property.
  if (other.tag != target.tag) return false;
  Expression object;
  switch (target.tag) {
    case MemberExpressionKind::ComputedMemberExpression: {
      const ComputedMemberExpression* computed = target.as_computed_member_expression();
      // The key too is evaluated once instead of twice after the fold, so only literal keys pass:
      // `a[0]` and `a["k"]` do, `a[i]` and `a[f()]` do not.
      if (!computed->expression.is_string_literal() && !computed->expression.is_numeric_literal()) {
        return false;
      }
      object = computed->object;
      break;
    }
    case MemberExpressionKind::StaticMemberExpression:
      object = target.as_static_member_expression()->object;
      break;
    case MemberExpressionKind::PrivateFieldExpression:
      object = target.as_private_field_expression()->object;
      break;
  }
  // Deeper accesses stop here: in `a.b.c` the object is `a.b`, neither `this` nor an identifier.
  if (!is_this_or_local_identifier(object, state)) return false;
  return structurally_equal(target, other);
}

// A binary `typeof id == "object"` (either order) with one of the two given operators.
bool match_typeof_object_test(Expression expression, BinaryOperator loose, BinaryOperator strict) {
  if (!expression.is_binary_expression()) return false;
  const BinaryExpression* binary = expression.as_binary_expression();
  if (binary->op != loose && binary->op != strict) return false;
  auto is_typeof_identifier = [](Expression e) {
    return e.is_unary_expression() && e.as_unary_expression()->op == UnaryOperator::Typeof &&
           e.as_unary_expression()->argument.is_identifier();
  };
  return (is_typeof_identifier(binary->left) &&
          is_string_literal_equal_to(binary->right, "object")) ||
         (is_typeof_identifier(binary->right) &&
          is_string_literal_equal_to(binary->left, "object"));
}

// Call this only with a comparison that `match_typeof_object_test` accepted: one side is then the
// `typeof` and the other a string literal, so the unary side is the right one and the unchecked
// casts hold.
const IdentifierReference* typeof_argument(const BinaryExpression& binary) {
  Expression side = binary.left.is_unary_expression() ? binary.left : binary.right;
  return side.as_unary_expression()->argument.as_identifier();
}

// `id != null` (either order) with one of the two given operators, for a local `id`.
const IdentifierReference* match_null_check(Expression expression, std::string_view name,
                                            BinaryOperator loose, BinaryOperator strict,
                                            PeepholeState& state) {
  if (!expression.is_binary_expression()) return nullptr;
  const BinaryExpression* binary = expression.as_binary_expression();
  if (binary->op != loose && binary->op != strict) return nullptr;
  Expression other;
  if (binary->right.is_null_literal()) {
    other = binary->left;
  } else if (binary->left.is_null_literal()) {
    other = binary->right;
  } else {
    return nullptr;
  }
  if (!other.is_identifier()) return nullptr;
  const IdentifierReference* identifier = other.as_identifier();
  if (identifier->name != name || state.is_global_reference(*identifier)) return nullptr;
  return identifier;
}

// The slot must hold a logical expression, since the cast is not checked. Two shapes fold: `x ||
// (x = v)` into `x ||= v`, and `x || (a(), x = v)` into `x ||= (a(), v)`.
void fold_logical_assignment(Expression* slot, PeepholeState& state) {
  if (state.options.target.lacks_feature(EsFeature::LogicalAssignmentOperators)) return;
  LogicalExpression* logical = slot->as_logical_expression();
  Allocator& arena = *state.allocator;
  const AssignmentOperator op = logical_assignment_operator(logical->op);
  auto matching_assignment = [&](Expression e) -> AssignmentExpression* {
    if (!e.is_assignment_expression()) return nullptr;
    AssignmentExpression* assignment = e.as_assignment_expression();
    // Only a plain `=` can take the new operator; `x || (x += 1)` has no logical assignment form.
    if (assignment->op != AssignmentOperator::Assign) return nullptr;
    if (!assignment_target_matches(assignment->left, logical->left, state)) return nullptr;
    return assignment;
  };
  if (AssignmentExpression* assignment = matching_assignment(logical->right)) {
    // The separate read of `x` on the left disappears with the old node, so the target's own
    // reference, until now only a write, has to count as a read as well. Otherwise `x` could look
    // like a variable that is never read.
    mark_target_read(assignment->left, state);
    assignment->span = logical->span;
    // The existing assignment node is reused. An anonymous function on its right keeps its name,
    // because `x ||= function () {}` names the function just as `=` does; this path therefore
    // needs no check like the one for sequences below.
    assignment->op = op;
    *slot = take_expression(logical->right, arena);
    state.changed = true;
    return;
  }
  if (!logical->right.is_sequence_expression()) return;
  SequenceExpression* sequence = logical->right.as_sequence_expression();
  // `back()` needs at least one element.
  if (sequence->expressions.size() == 0) return;
  AssignmentExpression* assignment = matching_assignment(sequence->expressions.back());
  // In the sequence the function no longer stands alone on the right of `=`.
  if (assignment == nullptr || is_anonymous_function_definition(assignment->right)) return;
  // This removes only the list's handle. `assignment` still points at the node, whose right side
  // then becomes the last element, so the sequence now yields the assigned value.
  sequence->expressions.pop();
  mark_target_read(assignment->left, state);
  sequence->expressions.push(take_expression(assignment->right, arena));
  AssignmentTarget target = take_assignment_target(assignment->left, arena);
  // `logical->right` is by now the shortened sequence, such as `(a(), v)`. Target and value are
  // both taken before the slot is overwritten.
  Expression value = take_expression(logical->right, arena);
  *slot = arena.make<AssignmentExpression>(AssignmentExpression{logical->span, target, value, op});
  state.changed = true;
}

}  // namespace

// `comparison` must suit `op`: strict equality with `||`, strict inequality with `&&`. Once a
// result is returned, the first operand has been moved out of `left`, so the caller has to replace
// the old expression.
std::optional<Expression> fold_null_undefined_pair(Expression& left, Expression& right, Span span,
                                                   BinaryOperator comparison, LogicalOperator op,
                                                   PeepholeState& state) {
  if (!left.is_binary_expression() || !right.is_binary_expression()) return std::nullopt;
  BinaryExpression* first = left.as_binary_expression();
  BinaryExpression* second = right.as_binary_expression();
  if (first->op != comparison || second->op != comparison) return std::nullopt;
  NullishComparison a = match_nullish_comparison(*first, state);
  if (a.against == Nullish::None) return std::nullopt;
  // The first operand may be an assignment because it is kept whole: `(x = f()) === null || x ===
  // undefined` becomes `(x = f()) == null`, still with one call of `f`.
  const IdentifierReference* name = named_operand(*a.operand);
  if (name == nullptr) return std::nullopt;
  NullishComparison b = match_nullish_comparison(*second, state);
  // One side must test `null` and the other `undefined`. `x === null || x === null` stays, since
  // `x == null` would also accept `undefined`.
  if (b.against == Nullish::None || b.against == a.against) return std::nullopt;
  // The second operand is dropped, so it must be a bare identifier: an assignment there would be
  // lost.
  if (!b.operand->is_identifier() || b.operand->as_identifier()->name != name->name) {
    return std::nullopt;
  }
  Allocator& arena = *state.allocator;
  Expression operand = take_expression(*a.operand, arena);
  Expression null_literal = arena.make<NullLiteral>(NullLiteral{Span()});
  const BinaryOperator result =
      op == LogicalOperator::Or ? BinaryOperator::LooseEqual : BinaryOperator::LooseNotEqual;
  return Expression(
      arena.make<BinaryExpression>(BinaryExpression{span, operand, null_literal, result}));
}

void minimize_logical_expression(Expression* slot, PeepholeState& state) {
  if (!slot->is_logical_expression()) return;
  LogicalExpression* logical = slot->as_logical_expression();
  Allocator& arena = *state.allocator;
  if (logical->op != LogicalOperator::Coalesce) {
    const BinaryOperator comparison = logical->op == LogicalOperator::Or
                                          ? BinaryOperator::StrictEqual
                                          : BinaryOperator::StrictNotEqual;
    if (auto folded = fold_null_undefined_pair(logical->left, logical->right, logical->span,
                                               comparison, logical->op, state)) {
      *slot = *folded;
      state.changed = true;
      // Returning here is required: the slot now holds a binary expression, and
      // `fold_logical_assignment` would cast it to a logical one.
      return;
    }
    // `a || x === null || x === undefined` parses as `(a || x === null) || x === undefined`, so
    // the pair is split between the inner right operand and the outer one. With equal operators
    // the grouping does not matter, and the result is `a || x == null`.
    if (logical->left.is_logical_expression() &&
        logical->left.as_logical_expression()->op == logical->op) {
      LogicalExpression* inner = logical->left.as_logical_expression();
      // Covers just the pair, from the start of the inner right operand, and leaves out the
      // operand that is kept.
      const Span span(inner->right.span().start, logical->span.end);
      if (auto folded = fold_null_undefined_pair(inner->right, logical->right, span, comparison,
                                                 logical->op, state)) {
        Expression kept = take_expression(inner->left, arena);
        *slot = arena.make<LogicalExpression>(
            LogicalExpression{logical->span, kept, *folded, logical->op});
        state.changed = true;
        return;
      }
    }
  }
  fold_logical_assignment(slot, state);
}

bool assignment_target_matches(AssignmentTarget target, Expression expression,
                               PeepholeState& state) {
  if (target.is_assignment_target_identifier()) {
    return expression.is_identifier() &&
           expression.as_identifier()->name == target.as_assignment_target_identifier()->name;
  }
  if (target.is_member_expression()) {
    return member_target_matches(target.as_member_expression(), expression, state);
  }
  // Other targets, destructuring patterns among them, do not stand for one place that an
  // expression could read.
  return false;
}

void mark_target_read(AssignmentTarget target, PeepholeState& state) {
  // A member target needs no update: its object identifier is already read in order to reach the
  // property.
  if (!target.is_assignment_target_identifier()) return;
  const IdentifierReference* identifier = target.as_assignment_target_identifier();
  VELK_ASSERT(identifier->reference_id.is_some(), "an assignment target without a reference");
  add_read_to_reference(identifier->reference_id, state);
}

std::optional<Expression> fold_typeof_object_null_check(Expression& left, Expression& right,
                                                        Span span, PeepholeState& state,
                                                        bool is_or) {
  // The `||` form is the negation of the `&&` form, so every operator flips: `typeof x != "object"
  // || x === null` becomes `typeof x != "object" || !x`.
  const BinaryOperator test_loose =
      is_or ? BinaryOperator::LooseNotEqual : BinaryOperator::LooseEqual;
  const BinaryOperator test_strict =
      is_or ? BinaryOperator::StrictNotEqual : BinaryOperator::StrictEqual;
  const BinaryOperator check_loose =
      is_or ? BinaryOperator::LooseEqual : BinaryOperator::LooseNotEqual;
  const BinaryOperator check_strict =
      is_or ? BinaryOperator::StrictEqual : BinaryOperator::StrictNotEqual;
  Expression* test = nullptr;
  const IdentifierReference* checked = nullptr;
  // Either operand may be the typeof test, but the result always puts it first. The shorter check
  // depends on that guard: `!x` also holds for `0` and `""`, whereas after the guard `x` is `null`
  // or an object, and objects are truthy.
  for (auto [candidate, other] : {std::pair{&left, &right}, std::pair{&right, &left}}) {
    if (!match_typeof_object_test(*candidate, test_loose, test_strict)) continue;
    const IdentifierReference* argument = typeof_argument(*candidate->as_binary_expression());
    checked = match_null_check(*other, argument->name, check_loose, check_strict, state);
    if (checked != nullptr) {
      test = candidate;
      break;
    }
  }
  if (test == nullptr) return std::nullopt;
  Allocator& arena = *state.allocator;
  VELK_ASSERT(checked->reference_id.is_some(), "a null check without a reference");
  // The test is copied and not moved, so `left` and `right` stay intact until the caller replaces
  // the expression.
  Expression copy = deep_copy_in(*test, arena);
  // `typeof` gives a string and is compared with a string, so the loose operator has the same
  // result as the strict one.
  copy.as_binary_expression()->op = test_loose;
  // Copying the node keeps its reference id, so the new identifier still resolves to the same
  // binding.
  Expression identifier = arena.make<IdentifierReference>(*checked);
  Expression check =
      make_unary_expression(arena, checked->span, UnaryOperator::LogicalNot, identifier);
  // `x !== null` yields a boolean, and so must its replacement: a bare `x` would make the object
  // itself the value of the whole `&&`. The new check is no longer a comparison, so the same pair
  // does not match again.
  if (!is_or) check = make_unary_expression(arena, checked->span, UnaryOperator::LogicalNot, check);
  return Expression(arena.make<LogicalExpression>(
      LogicalExpression{span, copy, check, is_or ? LogicalOperator::Or : LogicalOperator::And}));
}

void rotate_logical_chain(Expression* slot, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  // `a op (((b op c) op d) op e)` becomes `(((a op b) op c) op d) op e`: the right operand's left
  // spine of `op` is unwound onto the left. The spine can be as long as the source, so it is
  // collected in a list instead of recursed into.
  while (slot->is_logical_expression()) {
    // One round may not be enough: `a op (b op (c op d))` first becomes `(a op b) op (c op d)`,
    // whose right operand needs another round. Each round leaves a smaller right operand, so the
    // loop ends.
    LogicalExpression* logical = slot->as_logical_expression();
    const LogicalOperator op = logical->op;
    if (!logical->right.is_logical_expression() ||
        logical->right.as_logical_expression()->op != op) {
      return;
    }
    Vec<LogicalExpression*> spine;
    Expression bottom = logical->right;
    while (bottom.is_logical_expression() && bottom.as_logical_expression()->op == op) {
      spine.push_back(bottom.as_logical_expression());
      bottom = bottom.as_logical_expression()->left;
    }
    // Starts with the leftmost operand of the spine. For `a op ((b op c) op d)` the spine holds
    // `(b op c) op d` and then `b op c`, so the first join is `a op b`.
    Expression joined = arena.make<LogicalExpression>(
        LogicalExpression{logical->span, take_expression(logical->left, arena),
                          take_expression(spine.back()->left, arena), op});
    // Walks from the innermost node outwards, adding `c` and then `d` in the example, so the
    // operands keep their source order and short-circuit as before. Each joined node gets the span
    // of the whole expression.
    for (std::size_t i = spine.size(); i-- > 0;) {
      joined = arena.make<LogicalExpression>(
          LogicalExpression{logical->span, joined, take_expression(spine[i]->right, arena), op});
    }
    *slot = joined;
    state.changed = true;
  }
}

void finish_logical_expression(Expression* slot, PeepholeState& state) {
  if (!slot->is_logical_expression()) return;
  LogicalExpression* logical = slot->as_logical_expression();
  Allocator& arena = *state.allocator;
  if (logical->op != LogicalOperator::Coalesce) {
    const bool is_or = logical->op == LogicalOperator::Or;
    if (auto folded = fold_typeof_object_null_check(logical->left, logical->right, logical->span,
                                                    state, is_or)) {
      *slot = *folded;
      state.changed = true;
    } else if (logical->left.is_logical_expression()) {
      LogicalExpression* inner = logical->left.as_logical_expression();
      const Span span(inner->right.span().start, logical->span.end);
      if (auto folded =
              fold_typeof_object_null_check(inner->right, logical->right, span, state, is_or)) {
        Expression kept = take_expression(inner->left, arena);
        *slot = arena.make<LogicalExpression>(
            LogicalExpression{logical->span, kept, *folded, logical->op});
        state.changed = true;
      }
    }
  }
  rotate_logical_chain(slot, state);
}

}  // namespace velk
