/*
 * Answers yes-or-no questions about how the TypeScript compiler would read an expression, and
 * makes one rewrite from the answers. Two of the questions search an expression with the same
 * small fixed-size work list, so their cost stays bounded however large the expression is; two
 * others follow a single path downwards. They look only at node kinds, operators and a few literal
 * details, never at symbols or scopes. The rewrite at the end walks the program and puts `void` on
 * the first operand of a sequence when the first-operand question says yes and the sequence is not
 * an indirect call's callee.
 */
#include "minifier/peephole/typescript_commas.h"

#include <array>
#include <cstdint>

#include "ast/ast_impl.h"
#include "minifier/ctx.h"
#include "traverse/traverse.h"

namespace velk {

namespace {

// The operands still to look at in a question about a bounded part of an expression: at most
// kBudget of them are taken, and a question that runs out of budget takes the cautious answer.
class BoundedOperands {
 public:
  static constexpr std::uint32_t kBudget = 32;
  explicit BoundedOperands(Expression root) { pending_[count_++] = root; }
  // The next operand, or false when none is left or the budget ran out (see exhausted).
  bool next(Expression& e) {
    if (count_ == 0) return false;
    // Operands taken are counted over the object's whole life, so the room freed by a pop does not
    // renew the budget. A `+` chain of 16 names has 31 nodes and is seen whole; with 17 names it
    // has 33, and the 33rd take fails. An empty list returns above without setting `exhausted_`,
    // which is how a caller tells a finished search from a cut one.
    if (++taken_ > kBudget) {
      exhausted_ = true;
      return false;
    }
    e = pending_[--count_];
    return true;
  }
  // False, and exhausted from then on, when no room is left.
  bool push(Expression e) {
    if (count_ == kBudget) {
      exhausted_ = true;
      return false;
    }
    pending_[count_++] = e;
    return true;
  }
  bool exhausted() const { return exhausted_; }

 private:
  // A stack: only the first `count_` entries mean anything, and the operand pushed last is taken
  // first.
  std::array<Expression, kBudget> pending_;
  std::uint32_t count_ = 0;
  std::uint32_t taken_ = 0;
  bool exhausted_ = false;
};

}  // namespace

// No budget is needed, since each step goes to a single child. `!(a && b)` passes `!` and the
// parentheses and ends at the logical expression: true. `!x` ends at an identifier: false.
bool typescript_narrows_by_logical_test(Expression test) {
  // One path down, through the wrappers that pass the condition on.
  for (;;) {
    if (test.is_parenthesized_expression()) {
      test = test.as_parenthesized_expression()->expression;
    } else if (test.is_unary_expression() &&
               test.as_unary_expression()->op == UnaryOperator::LogicalNot) {
      test = test.as_unary_expression()->argument;
    } else {
      return test.is_logical_expression();
    }
  }
}

// Every operand taken must count as free, so the first that does not settles the answer: `a + f()`
// pushes both sides, takes `f()` first and returns false.
bool typescript_counts_side_effect_free(Expression expression) {
  // The compiler's question walks operators and branches; this one walks a bounded part.
  BoundedOperands operands(expression);
  const auto push = [&](Expression e) { return operands.push(e); };
  Expression e;
  while (operands.next(e)) {
    switch (e.tag) {
      case ExpressionKind::BooleanLiteral:
      case ExpressionKind::NullLiteral:
      case ExpressionKind::NumericLiteral:
      case ExpressionKind::BigIntLiteral:
      case ExpressionKind::RegExpLiteral:
      case ExpressionKind::StringLiteral:
      case ExpressionKind::TemplateLiteral:
      case ExpressionKind::TaggedTemplateExpression:
      case ExpressionKind::Identifier:
      case ExpressionKind::FunctionExpression:
      case ExpressionKind::ClassExpression:
      case ExpressionKind::ArrowFunctionExpression:
      case ExpressionKind::ArrayExpression:
      case ExpressionKind::ObjectExpression:
      case ExpressionKind::JSXElement:
      case ExpressionKind::JSXFragment:
      // Whatever its operand.
      case ExpressionKind::TSNonNullExpression:
        // Nothing is pushed for these kinds, so what they contain is not looked at: `[f()]` and
        // `f()!` count as free, while `f() as T` below does not, because its operand is pushed.
        continue;
      case ExpressionKind::UnaryExpression:
        // `!`, `+`, `-`, `~` and `typeof` count whatever their operand; `void` and `delete` not.
        if (e.as_unary_expression()->op == UnaryOperator::Void ||
            e.as_unary_expression()->op == UnaryOperator::Delete) {
          return false;
        }
        continue;
      case ExpressionKind::ParenthesizedExpression:
        if (!push(e.as_parenthesized_expression()->expression)) return true;
        continue;
      // The compiler has not always looked through assertions; taken as it may.
      case ExpressionKind::TSAsExpression:
        if (!push(e.as_ts_as_expression()->expression)) return true;
        continue;
      case ExpressionKind::TSSatisfiesExpression:
        if (!push(e.as_ts_satisfies_expression()->expression)) return true;
        continue;
      case ExpressionKind::TSTypeAssertion:
        if (!push(e.as_ts_type_assertion()->expression)) return true;
        continue;
      case ExpressionKind::ConditionalExpression:
        // The test is left out on purpose of the answer: `f() ? a : b` counts as free, `a ? f() :
        // b` does not.
        if (!push(e.as_conditional_expression()->consequent) ||
            !push(e.as_conditional_expression()->alternate)) {
          return true;
        }
        continue;
      case ExpressionKind::BinaryExpression:
        if (!push(e.as_binary_expression()->left) || !push(e.as_binary_expression()->right)) {
          return true;
        }
        continue;
      case ExpressionKind::LogicalExpression:
        if (!push(e.as_logical_expression()->left) || !push(e.as_logical_expression()->right)) {
          return true;
        }
        continue;
      // A comma is a binary operator to the compiler.
      case ExpressionKind::SequenceExpression:
        for (Expression element : e.as_sequence_expression()->expressions) {
          if (!push(element)) return true;
        }
        continue;
      // Calls, assignments and member reads end here, among others. A new expression kind does
      // too, and so is left without `void` until it gets a case above.
      default:
        return false;
    }
  }
  // Reached both when every operand was free and when the budget ran out, since yes is the
  // cautious answer to each.
  return true;
}

// The reverse of the search above: one object literal settles it as yes, and a kind that is not
// listed is passed over instead of ending the search.
bool typescript_holds_fresh_object_literal(Expression init) {
  BoundedOperands operands(init);
  const auto push = [&](Expression e) { return operands.push(e); };
  Expression e;
  while (operands.next(e)) {
    bool pushed = true;
    switch (e.tag) {
      case ExpressionKind::ObjectExpression:
        return true;
      case ExpressionKind::ArrayExpression:
        // Holes take no budget, other elements do. An array of 31 numbers uses 1 + 31 = 32 takes
        // and answers no; with 32 numbers the last take fails and the answer is yes.
        for (const ArrayExpressionElement& element : e.as_array_expression()->elements) {
          if (element.is_elision()) continue;
          pushed =
              pushed && push(element.is_spread_element() ? element.as_spread_element()->argument
                                                         : element.as_expression());
        }
        break;
      case ExpressionKind::ParenthesizedExpression:
        pushed = push(e.as_parenthesized_expression()->expression);
        break;
      case ExpressionKind::TSAsExpression:
        pushed = push(e.as_ts_as_expression()->expression);
        break;
      case ExpressionKind::TSSatisfiesExpression:
        pushed = push(e.as_ts_satisfies_expression()->expression);
        break;
      case ExpressionKind::TSTypeAssertion:
        pushed = push(e.as_ts_type_assertion()->expression);
        break;
      case ExpressionKind::TSNonNullExpression:
        pushed = push(e.as_ts_non_null_expression()->expression);
        break;
      case ExpressionKind::ConditionalExpression:
        pushed = push(e.as_conditional_expression()->consequent) &&
                 push(e.as_conditional_expression()->alternate);
        break;
      case ExpressionKind::LogicalExpression:
        pushed = push(e.as_logical_expression()->left) && push(e.as_logical_expression()->right);
        break;
      case ExpressionKind::SequenceExpression:
        // Only the last element gives the sequence its value. `back()` relies on the sequence not
        // being empty.
        pushed = push(e.as_sequence_expression()->expressions.back());
        break;
      case ExpressionKind::StaticMemberExpression:
        // The whole object is searched, not just the property read, so `({a: 1}).a` answers yes.
        pushed = push(e.as_static_member_expression()->object);
        break;
      case ExpressionKind::ComputedMemberExpression:
        pushed = push(e.as_computed_member_expression()->object);
        break;
      default:
        break;
    }
    if (!pushed) return true;
  }
  // The loop ends alike for a finished and a cut search; only the flag tells no from the cautious
  // yes.
  return operands.exhausted();
}

namespace {

// The compiler's dotted names: at most kMaxDepth links are followed, a longer chain counts.
bool is_dotted_name(Expression callee) {
  // Parentheses use up steps as well as dots. The root of a longer chain is not reached, so such a
  // chain counts even when it starts at a call, where a short `f().g` does not.
  constexpr std::uint32_t kMaxDepth = 64;
  for (std::uint32_t depth = 0; depth < kMaxDepth; ++depth) {
    switch (callee.tag) {
      case ExpressionKind::Identifier:
      case ExpressionKind::ThisExpression:
      case ExpressionKind::Super:
      case ExpressionKind::MetaProperty:
        return true;
      case ExpressionKind::StaticMemberExpression:
        callee = callee.as_static_member_expression()->object;
        continue;
      case ExpressionKind::PrivateFieldExpression:
        callee = callee.as_private_field_expression()->object;
        continue;
      case ExpressionKind::ParenthesizedExpression:
        callee = callee.as_parenthesized_expression()->expression;
        continue;
      default:
        return false;
    }
  }
  return true;
}

// An optional call such as `a?.b()` sits inside a chain expression, so that one wrapper is opened
// first. Parentheses around the call itself are not.
bool is_flow_call(Expression expression) {
  const CallExpression* call = nullptr;
  if (expression.is_call_expression()) {
    call = expression.as_call_expression();
  } else if (expression.is_chain_expression() &&
             expression.as_chain_expression()->expression.is_call_expression()) {
    call = expression.as_chain_expression()->expression.as_call_expression();
  }
  // A `super(...)` call is a flow node wherever it stands.
  return call != nullptr && !call->callee.is_super() && is_dotted_name(call->callee);
}

}  // namespace

bool typescript_reads_as_flow_call(Expression expression) {
  if (!expression.is_sequence_expression()) return is_flow_call(expression);
  // Elements are tested one level deep: a sequence nested in an element is not opened.
  for (Expression element : expression.as_sequence_expression()->expressions) {
    if (is_flow_call(element)) return true;
  }
  return false;
}

namespace {

bool is_indirect_call_callee(const SequenceExpression& sequence, const AncestryEntry& parent) {
  // `(0, o.f)()` and `(0, eval)()` are how a call drops its `this` or its directness; the
  // compiler lets this one form be.
  if (parent.tag != AncestorTag::CallExpressionCallee &&
      parent.tag != AncestorTag::TaggedTemplateExpressionTag) {
    return false;
  }
  // The form must match exactly. `(0, f)()` with a plain name other than `eval` is not exempt and
  // becomes `(void 0, f)()`.
  if (sequence.expressions.size() != 2) return false;
  const Expression first = sequence.expressions[0];
  const Expression second = sequence.expressions[1];
  if (!first.is_numeric_literal() || first.as_numeric_literal()->value != 0) return false;
  return is_member_expression_kind(second) ||
         (second.is_identifier() && second.as_identifier()->name == "eval");
}

struct DiscardPass {
  void exit_expression(Expression* slot, PeepholeState& state) {
    if (!slot->is_sequence_expression()) return;
    SequenceExpression& sequence = *slot->as_sequence_expression();
    if (sequence.expressions.size() < 2) return;
    // Testing the first operand is enough. `a, b, c` reads as `(a, b), c`, and a left side is free
    // only if all its parts are, so one `void` at the front clears every later comma too.
    Expression& first = sequence.expressions[0];
    if (!typescript_counts_side_effect_free(first)) return;
    if (is_indirect_call_callee(sequence, state.ancestry.parent())) return;
    // An operand under `void` no longer counts as free, so a sequence is not wrapped twice.
    // `state.changed` is left alone: this rewrite asks for no further pass.
    first = make_unary_expression(*state.allocator, first.span(), UnaryOperator::Void, first);
  }
};

}  // namespace

void discard_side_effect_free_comma_operands(Program& program, PeepholeState& state) {
  DiscardPass pass;
  walk_program(pass, program, state);
}

}  // namespace velk
