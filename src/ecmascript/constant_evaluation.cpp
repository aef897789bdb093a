/*
 * Finds the value of an expression by walking its tree, with `evaluate_constant_to` at the centre.
 * Under a hint it first tries the direct conversion of that type, and when that gives none it goes
 * by the node's kind and recurses into operands. A hint does not fix the type of the result, so
 * the typed evaluators pass their hint and then convert whatever value comes back.
 * `evaluate_logical` and `evaluate_length` call back into these functions, and each nested
 * `evaluate_constant_to` opens its own scope on the shared context, which may refuse it. The
 * side-free variants take the value first and then ask the context about the expression as a
 * whole.
 */
#include "ecmascript/constant_evaluation.h"

#include "ecmascript/tree_access.h"

namespace velk {

using ecmascript_detail::node;

namespace {

// Tries the left operand first, since its truthiness picks the result; only under a Boolean hint
// can the right operand settle the answer alone. `0 && x` gives 0 without looking at `x`, and `0
// || "a"` gives "a".
OptionalValue evaluate_logical(const LogicalExpression& logical, EvaluationContext& context,
                               std::optional<ValueType> hint) {
  if (logical.op == LogicalOperator::Coalesce) return std::nullopt;
  if (context.logical_value_unknown(logical)) return std::nullopt;
  const bool is_and = logical.op == LogicalOperator::And;
  std::optional<bool> left = evaluate_to_boolean(logical.left, context);
  if (left.has_value()) {
    // `&&` gives its right operand when the left is truthy, `||` when it is falsy.
    const bool right_is_result = *left == is_and;
    // The chosen operand is evaluated without the hint, because the expression yields the
    // operand's own value, not a boolean.
    return evaluate_constant_to(right_is_result ? logical.right : logical.left, context);
  }
  // In a boolean context `x && false` is false and `x || true` true whatever x is.
  if (hint == ValueType::Boolean) {
    std::optional<bool> right = evaluate_to_boolean(logical.right, context);
    // A right operand equal to `is_and` settles nothing: `x && true` still depends on `x`, and so
    // does `x || false`.
    if (right.has_value() && *right != is_and) return EvaluatedValue::boolean(*right);
  }
  return std::nullopt;
}

OptionalValue evaluate_identifier(const IdentifierReference& identifier,
                                  EvaluationContext& context) {
  switch (global_value_name(identifier, context)) {
    case GlobalValueName::Undefined:
      return EvaluatedValue::undefined();
    case GlobalValueName::NaN:
      return EvaluatedValue::number(std::numeric_limits<double>::quiet_NaN());
    case GlobalValueName::Infinity:
      return EvaluatedValue::number(std::numeric_limits<double>::infinity());
    case GlobalValueName::None:
      break;
  }
  // A name that is none of the three globals is left to the context, which may know a constant
  // value for the binding.
  return context.symbol_constant_value(identifier);
}

// Step 1 of evaluation under a hint: the direct conversion of that type.
OptionalValue convert_by_hint(Expression expression, EvaluationContext& context, ValueType hint) {
  switch (hint) {
    case ValueType::Number:
      if (std::optional<double> n = expression_to_number(expression, context)) {
        return EvaluatedValue::number(*n);
      }
      return std::nullopt;
    case ValueType::BigInt:
      if (std::optional<BigInt> b = to_big_int(expression, context)) {
        return EvaluatedValue::big_int(std::move(*b));
      }
      return std::nullopt;
    case ValueType::String:
      if (std::optional<JsString> s = value_to_js_string(expression, context)) {
        return EvaluatedValue::string(std::move(*s));
      }
      return std::nullopt;
    case ValueType::Boolean:
      if (std::optional<bool> b = expression_to_boolean(expression, context)) {
        return EvaluatedValue::boolean(*b);
      }
      return std::nullopt;
    // Other hints have no direct conversion, so evaluation goes on as if none had been given.
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<EvaluatedValue> EvaluationContext::symbol_constant_value(
    const IdentifierReference&) const {
  // Knows no binding's value, so with this definition only the three globals evaluate among
  // identifiers.
  return std::nullopt;
}

OptionalValue evaluate_constant_to(Expression expression, EvaluationContext& context,
                                   std::optional<ValueType> hint) {
  EvaluationContext::Scope scope(context);
  // The scope must stay alive for the whole call, nested evaluation included; when it refuses, the
  // answer is none before any node is read.
  if (!scope.allowed()) return std::nullopt;
  if (hint.has_value()) {
    // A conversion that gives none is not final. For `true && "12"` under a Number hint,
    // `expression_to_number` has no case for logical expressions, so the switch below evaluates it
    // to the string "12".
    if (OptionalValue converted = convert_by_hint(expression, context, *hint)) return converted;
  }
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
      return EvaluatedValue::boolean(node<BooleanLiteral>(expression).value);
    case ExpressionKind::NullLiteral:
      return EvaluatedValue::null();
    case ExpressionKind::NumericLiteral:
      return EvaluatedValue::number(node<NumericLiteral>(expression).value);
    case ExpressionKind::BigIntLiteral: {
      std::optional<BigInt> value =
          parse_bigint_literal_text(node<BigIntLiteral>(expression).value);
      if (!value.has_value()) return std::nullopt;
      return EvaluatedValue::big_int(std::move(*value));
    }
    case ExpressionKind::StringLiteral: {
      std::optional<std::string_view> text = string_literal_text(node<StringLiteral>(expression));
      if (!text.has_value()) return std::nullopt;
      return EvaluatedValue::borrowed_string(*text);
    }
    case ExpressionKind::Identifier:
      return evaluate_identifier(node<IdentifierReference>(expression), context);
    case ExpressionKind::BinaryExpression: {
      // Under a Boolean hint a binary expression stays unknown, even one such as `1 < 2` that is
      // passed to the operators when there is no hint. `evaluate_logical` therefore gets no answer
      // for such a left operand.
      if (hint == ValueType::Boolean) return std::nullopt;
      const BinaryExpression& binary = node<BinaryExpression>(expression);
      return evaluate_operator_expression(binary.op, binary.left, binary.right, context);
    }
    case ExpressionKind::LogicalExpression:
      return evaluate_logical(node<LogicalExpression>(expression), context, hint);
    case ExpressionKind::SequenceExpression: {
      const SequenceExpression& sequence = node<SequenceExpression>(expression);
      // `back()` needs at least one element.
      if (sequence.expressions.empty()) return std::nullopt;
      // The last operand is the value of the whole sequence, so the hint applies to it unchanged.
      return evaluate_constant_to(sequence.expressions.back(), context, hint);
    }
    case ExpressionKind::UnaryExpression:
      return evaluate_unary_expression(node<UnaryExpression>(expression), context);
    case ExpressionKind::ComputedMemberExpression: {
      const ComputedMemberExpression& member = node<ComputedMemberExpression>(expression);
      // Only the literal key `"length"` is recognised, as in `"abc"["length"]`; a key that would
      // merely evaluate to that text gives none.
      if (member.expression.tag != ExpressionKind::StringLiteral ||
          node<StringLiteral>(member.expression).value != "length") {
        return std::nullopt;
      }
      return evaluate_length(member.object, context);
    }
    case ExpressionKind::StaticMemberExpression: {
      const StaticMemberExpression& member = node<StaticMemberExpression>(expression);
      if (member.property.name != "length") return std::nullopt;
      return evaluate_length(member.object, context);
    }
    case ExpressionKind::CallExpression: {
      const CallExpression& call = node<CallExpression>(expression);
      return evaluate_known_call(call.callee, call.arguments, context);
    }
    default:
      // Template, array and regular-expression literals only through a hint.
      return std::nullopt;
  }
}

// The value may still be of another type after the hint: `true && "12"` comes back as a string,
// and `to_number` turns it into 12.
std::optional<double> evaluate_to_number(Expression expression, EvaluationContext& context) {
  OptionalValue value = evaluate_constant_to(expression, context, ValueType::Number);
  if (!value.has_value()) return std::nullopt;
  return value->to_number();
}

std::optional<BigInt> evaluate_to_bigint(Expression expression, EvaluationContext& context) {
  OptionalValue value = evaluate_constant_to(expression, context, ValueType::BigInt);
  if (!value.has_value()) return std::nullopt;
  return std::move(*value).as_bigint();
}

std::optional<JsString> evaluate_to_string(Expression expression, EvaluationContext& context) {
  OptionalValue value = evaluate_constant_to(expression, context, ValueType::String);
  if (!value.has_value()) return std::nullopt;
  return constant_to_js_string(std::move(*value));
}

std::optional<bool> evaluate_to_boolean(Expression expression, EvaluationContext& context) {
  OptionalValue value = evaluate_constant_to(expression, context, ValueType::Boolean);
  if (!value.has_value()) return std::nullopt;
  return value->to_boolean();
}

std::optional<double> evaluate_side_free_number(Expression expression, EvaluationContext& context) {
  std::optional<double> value = evaluate_to_number(expression, context);
  // The value is asked for first, so the side-effect test runs only on expressions that have one.
  // It covers the whole expression, dropped operands included: `f(), 1` is refused if the call
  // counts as a side effect, although its value is known.
  if (!value.has_value() || context.expression_has_side_effects(expression)) return std::nullopt;
  return value;
}

std::optional<BigInt> evaluate_side_free_bigint(Expression expression, EvaluationContext& context) {
  std::optional<BigInt> value = evaluate_to_bigint(expression, context);
  if (!value.has_value() || context.expression_has_side_effects(expression)) return std::nullopt;
  return value;
}

std::optional<JsString> evaluate_side_free_string(Expression expression,
                                                  EvaluationContext& context) {
  std::optional<JsString> value = evaluate_to_string(expression, context);
  if (!value.has_value() || context.expression_has_side_effects(expression)) return std::nullopt;
  return value;
}

OptionalValue evaluate_length(Expression object, EvaluationContext& context) {
  // No hint here: under a String hint `[1, 2]` would become "1,2" and report length 3 instead of
  // 2.
  OptionalValue value = evaluate_constant_to(object, context);
  if (value.has_value() && value->is_string()) {
    return EvaluatedValue::number(static_cast<double>(utf16_length(value->string_value().view())));
  }
  if (object.tag != ExpressionKind::ArrayExpression) return std::nullopt;
  const ArrayExpression& array = node<ArrayExpression>(object);
  for (const ArrayExpressionElement& element : array.elements) {
    // A spread adds a number of elements that the tree does not tell.
    if (element.is_spread_element()) return std::nullopt;
  }
  // Elements need not be constant, since only their count matters: `[a, b]` gives 2. Holes count
  // as well, so `[1, , 2]` gives 3.
  return EvaluatedValue::number(static_cast<double>(array.elements.size()));
}

}  // namespace velk
