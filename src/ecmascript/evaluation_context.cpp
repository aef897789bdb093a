#include "ecmascript/evaluation_context.h"

#include "ast/operators.h"
#include "ecmascript/tree_access.h"
#include "ecmascript/value_type.h"

namespace velk {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

namespace {

bool is_nonzero_bigint_literal(Expression expression) {
  return expression.tag == ExpressionKind::BigIntLiteral &&
         !bigint_literal_is_zero(node<BigIntLiteral>(expression));
}

bool binary_has_side_effects(const BinaryExpression& binary, EvaluationContext& context) {
  auto operands = [&] {
    return context.expression_has_side_effects(binary.left) ||
           context.expression_has_side_effects(binary.right);
  };
  if (is_comparison_operator(binary.op)) {
    // Loose comparisons convert, but only operands that are themselves free are asked about
    // here, and their conversions are those of literals.
    if (!is_conversion_safe(without_parentheses(binary.left),
                            expression_value_type(binary.left, context)) ||
        !is_conversion_safe(without_parentheses(binary.right),
                            expression_value_type(binary.right, context))) {
      return true;
    }
    return operands();
  }
  switch (binary.op) {
    case BinaryOperator::In:
    case BinaryOperator::Instanceof:
      return true;
    case BinaryOperator::Add: {
      ValueType left = expression_value_type(binary.left, context);
      ValueType right = expression_value_type(binary.right, context);
      const bool left_safe = is_conversion_safe(without_parentheses(binary.left), left);
      const bool right_safe = is_conversion_safe(without_parentheses(binary.right), right);
      if (!left_safe || !right_safe) return true;
      // A BigInt added to anything but a BigInt or a string throws.
      const bool left_big = left == ValueType::BigInt;
      const bool right_big = right == ValueType::BigInt;
      if (left_big != right_big) {
        const ValueType other = left_big ? right : left;
        const bool other_is_string = other == ValueType::String ||
                                     other == ValueType::Object;  // literals convert to strings
        if (!other_is_string) return true;
      }
      return operands();
    }
    default:
      break;
  }
  if (is_numeric_safe_operand(binary.left, context) &&
      is_numeric_safe_operand(binary.right, context)) {
    return operands();
  }
  if (expression_value_type(binary.left, context) != ValueType::BigInt ||
      expression_value_type(binary.right, context) != ValueType::BigInt) {
    return true;
  }
  const Expression divisor = without_parentheses(binary.right);
  switch (binary.op) {
    case BinaryOperator::UnsignedShiftRight:
      return true;
    case BinaryOperator::Divide:
    case BinaryOperator::Remainder:
      if (!is_nonzero_bigint_literal(divisor)) return true;
      break;
    case BinaryOperator::Exponent:
    case BinaryOperator::ShiftLeft:
    case BinaryOperator::ShiftRight:
      // A large exponent or shift exceeds the engines' BigInt size and throws.
      return true;
    default:
      break;
  }
  return operands();
}

}  // namespace

bool is_global_identifier_named(Expression expression, std::string_view name,
                                const EvaluationContext& context) {
  IdentifierReference* identifier = inner_identifier_reference(expression);
  return identifier != nullptr && identifier->name == name &&
         context.is_global_reference(*identifier);
}

bool EvaluationContext::expression_has_side_effects(Expression expression) {
  Scope scope(*this);
  if (!scope.allowed()) return true;
  expression = without_parentheses(expression);
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::StringLiteral:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
      return false;
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = node<IdentifierReference>(expression);
      const std::string_view name = identifier.name;
      if (name == "undefined" || name == "NaN" || name == "Infinity") return false;
      // Reading an unknown global may throw; a binding of the program is read freely.
      return identifier.reference_id.is_none() || is_global_reference(identifier);
    }
    case ExpressionKind::TemplateLiteral:
      for (Expression part : node<TemplateLiteral>(expression).expressions) {
        if (!is_conversion_safe(without_parentheses(part), expression_value_type(part, *this)) ||
            expression_has_side_effects(part)) {
          return true;
        }
      }
      return false;
    case ExpressionKind::ArrayExpression:
      for (const ArrayExpressionElement& element : node<ArrayExpression>(expression).elements) {
        if (element.is_elision()) continue;
        if (element.is_spread_element() || expression_has_side_effects(element.as_expression())) {
          return true;
        }
      }
      return false;
    case ExpressionKind::ObjectExpression:
      for (const ObjectPropertyKind& member : node<ObjectExpression>(expression).properties) {
        if (member.is_spread_property()) return true;
        const ObjectProperty& property = *member.as_object_property();
        if (property.key.is_expression() &&
            expression_has_side_effects(property.key.as_expression())) {
          return true;
        }
        if (expression_has_side_effects(property.value)) return true;
      }
      return false;
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      const ValueType type = expression_value_type(unary.argument, *this);
      switch (unary.op) {
        case UnaryOperator::Plus:
          if (type == ValueType::BigInt) return true;
          [[fallthrough]];
        case UnaryOperator::Minus:
        case UnaryOperator::BitwiseNot:
          if (!is_conversion_safe(without_parentheses(unary.argument), type)) return true;
          return expression_has_side_effects(unary.argument);
        case UnaryOperator::LogicalNot:
        case UnaryOperator::Void:
          return expression_has_side_effects(unary.argument);
        case UnaryOperator::Typeof:
          if (unary.argument.tag == ExpressionKind::Identifier) return false;
          return expression_has_side_effects(unary.argument);
        case UnaryOperator::Delete:
          return true;
      }
      return true;
    }
    case ExpressionKind::BinaryExpression:
      return binary_has_side_effects(node<BinaryExpression>(expression), *this);
    case ExpressionKind::LogicalExpression: {
      const LogicalExpression& logical = node<LogicalExpression>(expression);
      return expression_has_side_effects(logical.left) ||
             expression_has_side_effects(logical.right);
    }
    case ExpressionKind::ConditionalExpression: {
      const ConditionalExpression& conditional = node<ConditionalExpression>(expression);
      return expression_has_side_effects(conditional.test) ||
             expression_has_side_effects(conditional.consequent) ||
             expression_has_side_effects(conditional.alternate);
    }
    case ExpressionKind::SequenceExpression:
      for (Expression item : node<SequenceExpression>(expression).expressions) {
        if (expression_has_side_effects(item)) return true;
      }
      return false;
    default:
      return true;
  }
}

}  // namespace velk
