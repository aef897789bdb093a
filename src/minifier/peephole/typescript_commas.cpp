#include "minifier/peephole/typescript_commas.h"

#include <array>
#include <cstdint>

#include "ast/ast_impl.h"
#include "minifier/ctx.h"
#include "traverse/traverse.h"

namespace velk {

bool typescript_counts_side_effect_free(Expression expression) {
  // The compiler's question walks operators and branches; this one walks at most kBudget nodes.
  constexpr std::uint32_t kBudget = 32;
  std::array<Expression, kBudget> pending;
  std::uint32_t count = 0;
  std::uint32_t visited = 0;
  pending[count++] = expression;
  const auto push = [&](Expression e) {
    if (count == kBudget) return false;
    pending[count++] = e;
    return true;
  };
  while (count > 0) {
    if (++visited > kBudget) return true;
    const Expression e = pending[--count];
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
      default:
        return false;
    }
  }
  return true;
}

namespace {

// The compiler's dotted names: at most kMaxDepth links are followed, a longer chain counts.
bool is_dotted_name(Expression callee) {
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
    Expression& first = sequence.expressions[0];
    if (!typescript_counts_side_effect_free(first)) return;
    if (is_indirect_call_callee(sequence, state.ancestry.parent())) return;
    first = make_unary_expression(*state.allocator, first.span(), UnaryOperator::Void, first);
  }
};

}  // namespace

void discard_side_effect_free_comma_operands(Program& program, PeepholeState& state) {
  DiscardPass pass;
  walk_program(pass, program, state);
}

}  // namespace velk
