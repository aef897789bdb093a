// IsStrictlyEqual, IsLooselyEqual and IsLessThan of operand expressions.

#include <cmath>
#include <limits>

#include "ecmascript/constant_evaluation.h"
#include "ecmascript/tree_access.h"

namespace velk {

using ecmascript_detail::node;

namespace {

bool big_ints_equal(const BigInt& a, const BigInt& b) { return a.compare(b) == Ordering::Equal; }

// `loose_equals` with one side replaced by the Number it converts to. The temporary literal lives
// on this frame only: it is never linked into the tree.
std::optional<bool> loose_equals_converting(Expression left, Expression right, bool convert_left,
                                            EvaluationContext& context) {
  OptionalValue value =
      evaluate_constant_to(convert_left ? left : right, context, ValueType::Number);
  if (!value.has_value()) return std::nullopt;
  std::optional<double> n = value->to_number();
  if (!n.has_value()) return std::nullopt;
  NumericLiteral literal;
  literal.value = *n;
  // A whole value such as 2 is tagged Decimal and 2.5 Float; NaN also ends up as Float, since it
  // is unequal to itself.
  literal.base = std::trunc(*n) == *n ? NumberBase::Decimal : NumberBase::Float;
  Expression converted(&literal);
  // The operands keep their order, and each restart brings the types closer together: `true ==
  // "1"` becomes `1 == "1"`, then `1 == 1`, which strict_equals settles.
  return convert_left ? loose_equals(converted, right, context)
                      : loose_equals(left, converted, context);
}

// A BigInt compared with a Number, a String or another BigInt of another type: both sides must
// be known, and then the language compares mathematical values.
std::optional<bool> loose_equals_big_int(Expression left, ValueType left_type, Expression right,
                                         ValueType right_type, EvaluationContext& context) {
  // The caller has already dealt with two BigInts and with Booleans, so exactly one side is a
  // BigInt here. It never equals null or undefined, whatever its value.
  if (is_nullish(left_type) || is_nullish(right_type)) return false;
  if (left_type == ValueType::Object || right_type == ValueType::Object) return std::nullopt;
  const bool big_on_left = left_type == ValueType::BigInt;
  const Expression big_side = big_on_left ? left : right;
  const Expression other_side = big_on_left ? right : left;
  const ValueType other_type = big_on_left ? right_type : left_type;
  std::optional<BigInt> big = evaluate_to_bigint(big_side, context);
  if (!big.has_value()) return std::nullopt;
  if (other_type == ValueType::Number) {
    std::optional<double> n = evaluate_to_number(other_side, context);
    if (!n.has_value()) return std::nullopt;
    std::optional<Ordering> order = compare_bigint_with_number(*big, *n);
    // An empty order compares unequal to Ordering::Equal, so it gives a known false rather than a
    // missing answer.
    return order == Ordering::Equal;  // NaN and the infinities equal no BigInt
  }
  if (other_type == ValueType::String) {
    std::optional<JsString> text = evaluate_to_string(other_side, context);
    if (!text.has_value()) return std::nullopt;
    std::optional<BigInt> parsed = string_to_big_int(text->view());
    // A string that does not read as a BigInt also gives a known false, as in `1n == "x"`.
    return parsed.has_value() && big_ints_equal(*big, *parsed);
  }
  return std::nullopt;
}

}  // namespace

// Answers true or false only when the comparison can be settled; nullopt means unknown and must
// not be read as false. The scope object is opened on every entry, nested calls included, and
// lives until the return.
std::optional<bool> strict_equals(Expression left, Expression right, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  const ValueType left_type = expression_value_type(left, context);
  const ValueType right_type = expression_value_type(right, context);
  // Handled before the types are compared, since an operand of unknown type may turn out to have
  // the type of the other side.
  if (left_type == ValueType::Unknown || right_type == ValueType::Unknown) {
    // Nothing equals NaN, but only the global of that name is sure to be NaN.
    if (is_global_named(left, "NaN", context) || is_global_named(right, "NaN", context)) {
      return false;
    }
    return std::nullopt;
  }
  // Different known types settle the answer without asking for either value: `1 === "1"` is false.
  if (left_type != right_type) return false;
  switch (left_type) {
    case ValueType::Undefined:
    case ValueType::Null:
      return true;
    case ValueType::Number: {
      // The left operand must be constant and free of side effects, and the right goes through the
      // side-free form. Comparing doubles with == matches the language: NaN differs from itself
      // and 0 equals -0.
      std::optional<double> l = evaluate_to_number(left, context);
      if (!l.has_value() || context.expression_has_side_effects(left)) return std::nullopt;
      std::optional<double> r = evaluate_side_free_number(right, context);
      if (!r.has_value()) return std::nullopt;
      return *l == *r;
    }
    case ValueType::BigInt: {
      std::optional<BigInt> l = evaluate_to_bigint(left, context);
      if (!l.has_value() || context.expression_has_side_effects(left)) return std::nullopt;
      std::optional<BigInt> r = evaluate_side_free_bigint(right, context);
      if (!r.has_value()) return std::nullopt;
      return big_ints_equal(*l, *r);
    }
    case ValueType::String: {
      std::optional<JsString> l = evaluate_to_string(left, context);
      if (!l.has_value() || context.expression_has_side_effects(left)) return std::nullopt;
      std::optional<JsString> r = evaluate_side_free_string(right, context);
      if (!r.has_value()) return std::nullopt;
      return l->view() == r->view();
    }
    case ValueType::Boolean: {
      std::optional<bool> l = evaluate_to_boolean(left, context);
      if (!l.has_value()) return std::nullopt;
      std::optional<bool> r = evaluate_to_boolean(right, context);
      if (!r.has_value()) return std::nullopt;
      return *l == *r;
    }
    // Two objects are equal only when they are the same object, which their types cannot tell.
    default:
      return std::nullopt;
  }
}

// Works on types first and asks for values only when the pair of types does not decide. Each test
// narrows the pairs that reach the ones below it, so their order matters.
std::optional<bool> loose_equals(Expression left, Expression right, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  const ValueType l = expression_value_type(left, context);
  const ValueType r = expression_value_type(right, context);
  if (l == ValueType::Unknown || r == ValueType::Unknown) return std::nullopt;
  if (l == r) return strict_equals(left, right, context);
  // null and undefined equal each other and nothing else.
  if (is_nullish(l) && is_nullish(r)) return true;
  if (l == ValueType::BigInt || r == ValueType::BigInt) {
    // Booleans are converted first because loose_equals_big_int has no case for them: `1n == true`
    // restarts as `1n == 1` and gives true.
    if (r == ValueType::Boolean) return loose_equals_converting(left, right, false, context);
    if (l == ValueType::Boolean) return loose_equals_converting(left, right, true, context);
    return loose_equals_big_int(left, l, right, r, context);
  }
  if (is_nullish(l)) {
    // `null == false` restarts as `null == 0`, which is false. A Boolean whose value is not known
    // gives no answer.
    if (r == ValueType::Boolean) return loose_equals_converting(left, right, false, context);
    return false;
  }
  if (is_nullish(r)) {
    if (l == ValueType::Boolean) return loose_equals_converting(left, right, true, context);
    return false;
  }
  // Objects convert to primitives through their own methods.
  if (l == ValueType::Object || r == ValueType::Object) {
    if (r == ValueType::Boolean) return loose_equals_converting(left, right, false, context);
    return std::nullopt;
  }
  // Two different primitive types among Number, String and Boolean: the Boolean or the String
  // becomes a Number.
  if (r == ValueType::Boolean || (l == ValueType::Number && r == ValueType::String)) {
    // `1 == "1"` converts the right side here, while `"1" == 1` converts the left below.
    return loose_equals_converting(left, right, false, context);
  }
  return loose_equals_converting(left, right, true, context);
}

namespace {

// Steps for a BigInt on exactly one side and a Number-like value on the other.
OptionalValue less_than_big_int_and_number(Expression x, ValueType tx, Expression y,
                                           EvaluationContext& context) {
  const bool x_big = tx == ValueType::BigInt;
  // The non-BigInt side as a Number; NaN makes the answer undefined, infinities decide it.
  const Expression number_side = x_big ? y : x;
  OptionalValue value = evaluate_constant_to(number_side, context, ValueType::Number);
  if (!value.has_value() || value->is_big_int()) return std::nullopt;
  std::optional<double> n = value->to_number();
  if (!n.has_value()) return std::nullopt;
  // An undefined value is a real answer, that the operands are unordered; nullopt means the answer
  // is not known.
  if (std::isnan(*n)) return EvaluatedValue::undefined();
  if (std::isinf(*n)) {
    // x < y with y = +Infinity, or x = -Infinity, is true.
    const bool positive = *n > 0;
    // An infinity decides by the BigInt's type alone, so its value is not needed: for `-Infinity <
    // 5n`, x_big and positive are both false and the result is true.
    return EvaluatedValue::boolean(x_big ? positive : !positive);
  }
  std::optional<BigInt> big = to_big_int(x_big ? x : y, context);
  if (!big.has_value()) return std::nullopt;
  std::optional<Ordering> order = compare_bigint_with_number(*big, *n);
  if (!order.has_value()) return std::nullopt;
  // The order places the BigInt relative to the Number, so the test flips when the Number is x: in
  // `3 < 2n`, 2n is Less than 3, not Greater, and the answer is false.
  return EvaluatedValue::boolean(x_big ? *order == Ordering::Less : *order == Ordering::Greater);
}

// A BigInt and a string: the string is read as a BigInt, and one that is not makes the answer
// undefined.
OptionalValue less_than_big_int_and_string(Expression x, Expression y, bool x_big,
                                           EvaluationContext& context) {
  std::optional<JsString> text = value_to_js_string(x_big ? y : x, context);
  if (!text.has_value()) return std::nullopt;
  std::optional<BigInt> parsed = string_to_big_int(text->view());
  // Decided before the BigInt is evaluated, so a string that does not parse gives undefined even
  // when the BigInt's value is not known.
  if (!parsed.has_value()) return EvaluatedValue::undefined();
  std::optional<BigInt> big = to_big_int(x_big ? x : y, context);
  if (!big.has_value()) return std::nullopt;
  const Ordering order = x_big ? big->compare(*parsed) : parsed->compare(*big);
  return EvaluatedValue::boolean(order == Ordering::Less);
}

std::optional<double> relational_number(Expression operand, EvaluationContext& context) {
  OptionalValue value = evaluate_constant_to(operand, context, ValueType::Number);
  if (!value.has_value()) return std::nullopt;
  return value->to_number();
}

}  // namespace

// Gives one of three kinds of result: a boolean, an undefined value for unordered operands (a NaN,
// or a string that is no BigInt beside a BigInt), or nullopt when the answer is not known.
OptionalValue is_less_than(Expression x, Expression y, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  const ValueType tx = expression_value_type(x, context);
  const ValueType ty = expression_value_type(y, context);
  auto opaque = [](ValueType t) { return t == ValueType::Object || t == ValueType::Unknown; };
  // The types pick the kind of comparison, as text or as numbers, and an operand that may yet
  // become a string leaves that choice open.
  if (opaque(tx) || opaque(ty)) return std::nullopt;
  if (tx == ValueType::String && ty == ValueType::String) {
    std::optional<JsString> a = value_to_js_string(x, context);
    if (!a.has_value()) return std::nullopt;
    std::optional<JsString> b = value_to_js_string(y, context);
    if (!b.has_value()) return std::nullopt;
    // Strings compare by UTF-16 code units, so `"10" < "9"` is true, while `"10" < 9` takes the
    // numeric path at the end and is false.
    return EvaluatedValue::boolean(utf16_less(a->view(), b->view()));
  }
  if (tx == ValueType::BigInt && ty == ValueType::String) {
    return less_than_big_int_and_string(x, y, true, context);
  }
  if (tx == ValueType::String && ty == ValueType::BigInt) {
    return less_than_big_int_and_string(x, y, false, context);
  }
  if (tx == ValueType::BigInt && ty == ValueType::BigInt) {
    std::optional<BigInt> a = to_big_int(x, context);
    if (!a.has_value()) return std::nullopt;
    std::optional<BigInt> b = to_big_int(y, context);
    if (!b.has_value()) return std::nullopt;
    return EvaluatedValue::boolean(a->compare(*b) == Ordering::Less);
  }
  // Has to follow the three BigInt cases above, or a string beside a BigInt would be converted to
  // a Number here instead of being read as a BigInt.
  if (tx == ValueType::BigInt || ty == ValueType::BigInt) {
    return less_than_big_int_and_number(x, tx, y, context);
  }
  std::optional<double> nx = relational_number(x, context);
  if (!nx.has_value()) return std::nullopt;
  // A NaN on the left settles the answer before y is evaluated, but an unknown x gives nullopt
  // even if y is NaN.
  if (std::isnan(*nx)) return EvaluatedValue::undefined();
  std::optional<double> ny = relational_number(y, context);
  if (!ny.has_value()) return std::nullopt;
  if (std::isnan(*ny)) return EvaluatedValue::undefined();
  return EvaluatedValue::boolean(*nx < *ny);
}

}  // namespace velk
