// Unary and binary operators over operand expressions.

#include <cmath>
#include <limits>

#include "ecmascript/constant_evaluation.h"
#include "ecmascript/numbers/string_to_number.h"
#include "ecmascript/tree_access.h"

namespace velk {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Answers from the value type first and then from the syntactic form, so the argument is never
// evaluated. An argument that neither settles, such as a name of unknown type, gives no text.
std::optional<std::string_view> typeof_text(Expression argument, EvaluationContext& context) {
  switch (expression_value_type(argument, context)) {
    case ValueType::Undefined:
      return "undefined";
    case ValueType::Null:
      return "object";
    case ValueType::Number:
      return "number";
    case ValueType::BigInt:
      return "bigint";
    case ValueType::String:
      return "string";
    case ValueType::Boolean:
      return "boolean";
    default:
      break;
  }
  // The type Object cannot tell a function from a plain object, while `typeof` can, so the literal
  // form decides here. Other forms, a regular expression literal among them, stay unanswered.
  switch (without_parentheses(argument).tag) {
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::ClassExpression:
    case ExpressionKind::FunctionExpression:
      return "function";
    case ExpressionKind::ArrayExpression:
    case ExpressionKind::ObjectExpression:
      return "object";
    default:
      return std::nullopt;
  }
}

// An operand of a numeric `+`. One of unknown kind is evaluated without the Number hint, whose
// direct conversion would read an object or array literal as a number where `+` concatenates.
std::optional<double> numeric_addend(Expression operand, ValueType kind,
                                     EvaluationContext& context) {
  std::optional<ValueType> hint;
  if (kind != ValueType::Unknown) hint = ValueType::Number;
  OptionalValue value = evaluate_constant_to(operand, context, hint);
  // An operand of unknown kind was evaluated without a hint and may turn out to be text, where `+`
  // joins instead of adding.
  if (!value.has_value() || value->is_string() || value->is_big_int()) return std::nullopt;
  return value->to_number();
}

// A chain of `+` nests to the left, so the right operand is asked first wherever the order does
// not change the answer: it is shallow, and most often it alone settles that there is none.
OptionalValue evaluate_addition(Expression left, Expression right, EvaluationContext& context) {
  const ValueType right_kind = addition_operand_kind(right, context);
  const ValueType left_kind = addition_operand_kind(left, context);
  // One known string side makes `+` a concatenation whatever the other side is, so this is asked
  // before the numeric cases: `1 + "2"` must give "12", not 3.
  if (left_kind == ValueType::String || right_kind == ValueType::String) {
    // Evaluated values are primitives, so a side of unknown type that evaluates converts
    // without running user code.
    std::optional<JsString> right_text = evaluate_to_string(right, context);
    if (!right_text.has_value()) return std::nullopt;
    OptionalValue left_value = evaluate_constant_to(left, context, ValueType::String);
    if (!left_value.has_value()) return std::nullopt;
    JsString left_text = constant_to_js_string(std::move(*left_value));
    // The operands were evaluated right to left but the text is joined left to right: `"a" + 1`
    // becomes "a1". The joined text is new, so the result owns it.
    String joined(left_text.view());
    joined += right_text->view();
    return EvaluatedValue::string(JsString::owned(std::move(joined)));
  }
  // One side must be known to be numeric; the other may be unknown and is checked after
  // evaluation. With both unknown, as in `x + y`, no sum is attempted.
  const bool left_numeric = is_number_like(left_kind) || left_kind == ValueType::Unknown;
  const bool right_numeric = is_number_like(right_kind) || right_kind == ValueType::Unknown;
  if ((is_number_like(left_kind) || is_number_like(right_kind)) && left_numeric && right_numeric) {
    // A side of unknown type that turns out to hold a string would concatenate instead, and a
    // BigInt would throw.
    std::optional<double> r = numeric_addend(right, right_kind, context);
    if (!r.has_value()) return std::nullopt;
    std::optional<double> l = numeric_addend(left, left_kind, context);
    if (!l.has_value()) return std::nullopt;
    return EvaluatedValue::number(*l + *r);
  }
  // A BigInt adds only to a BigInt. With a Number on the other side the language throws a
  // TypeError, so the mixed case ends with no value.
  if (left_kind == ValueType::BigInt && right_kind == ValueType::BigInt) {
    std::optional<BigInt> r = evaluate_to_bigint(right, context);
    if (!r.has_value()) return std::nullopt;
    std::optional<BigInt> l = evaluate_to_bigint(left, context);
    if (!l.has_value()) return std::nullopt;
    return EvaluatedValue::big_int(l->plus(*r));
  }
  return std::nullopt;
}

// Number ** Number as the language defines it, kept only where the folded text stays short: not
// finite, or an integer of at most five digits (negative integers and zero always).
OptionalValue evaluate_exponent(double base, double exponent) {
  double result;
  // C's pow differs from the language in two cases: pow(1, NaN) and pow(-1, infinity) both give 1,
  // where `**` gives NaN. Both are answered before pow is called.
  if (std::isnan(exponent)) {
    result = kNaN;
  } else if (std::fabs(base) == 1 && std::isinf(exponent)) {
    result = kNaN;
  } else {
    result = std::pow(base, exponent);
  }
  if (!std::isfinite(result)) return EvaluatedValue::number(result);
  // A fraction may need many digits to print, so even `2 ** -1`, which is 0.5, is not folded.
  if (std::trunc(result) != result) return std::nullopt;
  // `10 ** 4` has logarithm 4 and is kept; `2 ** 14` is 16384, with about 4.2, and is not. For a
  // negative result log10 is NaN and for zero it is minus infinity; neither compares greater than
  // 4, so both pass on.
  if (std::log10(result) > 4) return std::nullopt;
  // Beyond 2^53 the C library and the engines may round a large power differently.
  if (std::fabs(result) > 9007199254740992.0) return std::nullopt;
  return EvaluatedValue::number(result);
}

// Nothing is evaluated: the right side must name one of four global constructors, and the left
// side's type and literal form then settle the answer.
OptionalValue evaluate_instanceof(Expression left, Expression right, EvaluationContext& context) {
  right = without_parentheses(right);
  if (right.tag != ExpressionKind::Identifier) return std::nullopt;
  const IdentifierReference& constructor = node<IdentifierReference>(right);
  const std::string_view name = constructor.name;
  if (name != "Object" && name != "Number" && name != "String" && name != "Boolean") {
    return std::nullopt;
  }
  // A program may declare its own `Object` or `Number`, and then the built-in's answer would not
  // hold.
  if (!context.is_global_reference(constructor)) return std::nullopt;
  const ValueType type = expression_value_type(left, context);
  if (type == ValueType::Unknown) return std::nullopt;
  // Primitives are never instances; only objects can be, and the literal objects below are
  // Objects but not Numbers, Strings or Booleans.
  if (name != "Object") return EvaluatedValue::boolean(false);
  if (type != ValueType::Object) return EvaluatedValue::boolean(false);
  const Expression inner = without_parentheses(left);
  switch (inner.tag) {
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::ArrayExpression:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::ClassExpression:
    case ExpressionKind::FunctionExpression:
      return EvaluatedValue::boolean(true);
    case ExpressionKind::ObjectExpression:
      // A property may set the prototype: `{ __proto__: null } instanceof Object` is false. Only
      // the empty literal is certain to inherit from Object.prototype.
      if (node<ObjectExpression>(inner).properties.empty()) return EvaluatedValue::boolean(true);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// IsLessThan's answer as a relational operator's: `negate` for <= and >=, Undefined as false.
OptionalValue relational_result(OptionalValue less, bool negate) {
  if (!less.has_value()) return std::nullopt;
  // Undefined means that a side was NaN. It must be handled before the negation, or `NaN <= 1`,
  // computed as not (1 < NaN), would come out true.
  if (less->is_undefined()) return EvaluatedValue::boolean(false);
  VELK_ASSERT(less->is_boolean(), "IsLessThan gave neither Boolean nor Undefined");
  return EvaluatedValue::boolean(less->boolean_value() != negate);
}

}  // namespace

// `-` and `~` have a BigInt form of their own and so look at the argument's type first, while `+`
// goes straight to the Number conversion. An empty result means that the expression cannot be
// folded.
OptionalValue evaluate_unary_expression(const UnaryExpression& unary, EvaluationContext& context) {
  switch (unary.op) {
    case UnaryOperator::Plus: {
      std::optional<double> n = evaluate_to_number(unary.argument, context);
      if (!n.has_value()) return std::nullopt;
      return EvaluatedValue::number(*n);
    }
    case UnaryOperator::Minus:
      switch (expression_value_type(unary.argument, context)) {
        // The type alone fixes the result here and for Null, so the argument is not evaluated.
        // Null converts to +0 and its negation is -0, which `1 / -null` shows as -Infinity.
        case ValueType::Undefined:
          return EvaluatedValue::number(kNaN);
        case ValueType::Null:
          return EvaluatedValue::number(-0.0);
        case ValueType::Number: {
          std::optional<double> n = evaluate_to_number(unary.argument, context);
          if (!n.has_value()) return std::nullopt;
          return EvaluatedValue::number(-*n);
        }
        case ValueType::BigInt: {
          OptionalValue value = evaluate_constant_to(unary.argument, context, ValueType::BigInt);
          if (!value.has_value()) return std::nullopt;
          std::optional<BigInt> big = std::move(*value).as_bigint();
          if (!big.has_value()) return std::nullopt;
          return EvaluatedValue::big_int(big->negated());
        }
        default:
          return std::nullopt;
      }
    case UnaryOperator::LogicalNot: {
      std::optional<bool> value = evaluate_to_boolean(unary.argument, context);
      if (!value.has_value()) return std::nullopt;
      return EvaluatedValue::boolean(!*value);
    }
    case UnaryOperator::BitwiseNot: {
      if (expression_value_type(unary.argument, context) == ValueType::BigInt) {
        OptionalValue value = evaluate_constant_to(unary.argument, context, ValueType::BigInt);
        if (!value.has_value()) return std::nullopt;
        std::optional<BigInt> big = std::move(*value).as_bigint();
        if (!big.has_value()) return std::nullopt;
        return EvaluatedValue::big_int(big->bit_not());
      }
      std::optional<double> n = evaluate_to_number(unary.argument, context);
      if (!n.has_value()) return std::nullopt;
      // The complement works on 32 bits: `~5` is -6, and 4294967295 wraps to -1 in to_int32, so
      // its complement is 0.
      return EvaluatedValue::number(static_cast<double>(~to_int32(*n)));
    }
    case UnaryOperator::Typeof: {
      std::optional<std::string_view> text = typeof_text(unary.argument, context);
      if (!text.has_value()) return std::nullopt;
      // typeof_text returns views of string literals, which live as long as the program, so the
      // value may borrow them.
      return EvaluatedValue::borrowed_string(*text);
    }
    case UnaryOperator::Void:
      // The value is undefined whatever the argument is, so the argument is not looked at.
      return EvaluatedValue::undefined();
    case UnaryOperator::Delete:
      return std::nullopt;
  }
  return std::nullopt;
}

// The first switch answers the operators that have conversion rules of their own. The others leave
// it, share one conversion of both operands to Number, and are computed in the second switch.
OptionalValue evaluate_operator_expression(BinaryOperator op, Expression left, Expression right,
                                           EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  switch (op) {
    case BinaryOperator::LooseEqual:
    case BinaryOperator::LooseNotEqual: {
      std::optional<bool> equal = loose_equals(left, right, context);
      if (!equal.has_value()) return std::nullopt;
      // The comparison with the operator flips the answer for the negated form: equal operands
      // under `!=` give `true == false`, which is false.
      return EvaluatedValue::boolean(*equal == (op == BinaryOperator::LooseEqual));
    }
    case BinaryOperator::StrictEqual:
    case BinaryOperator::StrictNotEqual: {
      std::optional<bool> equal = strict_equals(left, right, context);
      if (!equal.has_value()) return std::nullopt;
      return EvaluatedValue::boolean(*equal == (op == BinaryOperator::StrictEqual));
    }
    case BinaryOperator::Less:
      return relational_result(is_less_than(left, right, context), false);
    // `a > b` is asked as `b < a`. Below, `a <= b` is the negation of `b < a`, and `a >= b` the
    // negation of `a < b`.
    case BinaryOperator::Greater:
      return relational_result(is_less_than(right, left, context), false);
    case BinaryOperator::LessOrEqual:
      return relational_result(is_less_than(right, left, context), true);
    case BinaryOperator::GreaterOrEqual:
      return relational_result(is_less_than(left, right, context), true);
    case BinaryOperator::Add:
      return evaluate_addition(left, right, context);
    case BinaryOperator::In:
      return std::nullopt;
    case BinaryOperator::Instanceof:
      return evaluate_instanceof(left, right, context);
    case BinaryOperator::BitwiseOr:
    case BinaryOperator::BitwiseXor:
    case BinaryOperator::BitwiseAnd:
      // The right operand first, here and below: in a chain, which nests to the left, it is the
      // one operand not as deep as the chain, and most often it alone settles the answer.
      if (expression_value_type(right, context) == ValueType::BigInt &&
          expression_value_type(left, context) == ValueType::BigInt) {
        std::optional<BigInt> r = evaluate_to_bigint(right, context);
        if (!r.has_value()) return std::nullopt;
        std::optional<BigInt> l = evaluate_to_bigint(left, context);
        if (!l.has_value()) return std::nullopt;
        if (op == BinaryOperator::BitwiseOr) return EvaluatedValue::big_int(l->bit_or(*r));
        if (op == BinaryOperator::BitwiseXor) return EvaluatedValue::big_int(l->bit_xor(*r));
        return EvaluatedValue::big_int(l->bit_and(*r));
      }
      break;
    default:
      break;
  }
  // The numeric operators: both operands as Numbers (a BigInt operand gives none).
  std::optional<double> r = evaluate_to_number(right, context);
  if (!r.has_value()) return std::nullopt;
  std::optional<double> l = evaluate_to_number(left, context);
  if (!l.has_value()) return std::nullopt;
  const double a = *l;
  const double b = *r;
  switch (op) {
    case BinaryOperator::Subtract:
      return EvaluatedValue::number(a - b);
    case BinaryOperator::Multiply:
      return EvaluatedValue::number(a * b);
    case BinaryOperator::Divide:
      return EvaluatedValue::number(a / b);
    case BinaryOperator::Remainder:
      // std::fmod keeps the sign of the dividend, as `%` does: `-5 % 3` is -2. A zero divisor
      // gives NaN without calling it.
      return EvaluatedValue::number(b == 0 ? kNaN : std::fmod(a, b));
    case BinaryOperator::Exponent:
      return evaluate_exponent(a, b);
    case BinaryOperator::ShiftLeft:
      // The count is taken modulo 32, which also keeps the C++ shift defined: `1 << 33` shifts by
      // 1 and gives 2. Shifting unsigned and casting back wraps at 32 bits, so `1 << 31` is
      // -2147483648.
      return EvaluatedValue::number(
          static_cast<double>(static_cast<std::int32_t>(to_uint32(a) << (to_uint32(b) & 31))));
    case BinaryOperator::ShiftRight:
      return EvaluatedValue::number(static_cast<double>(to_int32(a) >> (to_uint32(b) & 31)));
    case BinaryOperator::UnsignedShiftRight:
      // The result stays unsigned: `-1 >>> 0` is 4294967295, which a cast through int32 would turn
      // back into -1.
      return EvaluatedValue::number(static_cast<double>(to_uint32(a) >> (to_uint32(b) & 31)));
    case BinaryOperator::BitwiseOr:
      return EvaluatedValue::number(static_cast<double>(to_int32(a) | to_int32(b)));
    case BinaryOperator::BitwiseXor:
      return EvaluatedValue::number(static_cast<double>(to_int32(a) ^ to_int32(b)));
    case BinaryOperator::BitwiseAnd:
      return EvaluatedValue::number(static_cast<double>(to_int32(a) & to_int32(b)));
    default:
      // The operators missing from this switch have returned from the first one, so only a code
      // that neither switch knows gets here.
      fatal_error("binary operator code outside the table");
  }
}

}  // namespace velk
