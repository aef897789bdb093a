#pragma once

#include <cstdint>

#include "ast/ast.h"
#include "ecmascript/evaluation_context.h"

namespace velk {

// The kind of value an expression produces, when its form alone tells. Object stands for every
// non-primitive value; Unknown for "cannot tell".
enum class ValueType : std::uint8_t {
  Undefined = 0,
  Null = 1,
  Number = 2,
  BigInt = 3,
  String = 4,
  Boolean = 5,
  Object = 6,
  Unknown = 7,
};

ValueType expression_value_type(Expression expression, EvaluationContext& context);
ValueType binary_expression_value_type(const BinaryExpression& binary, EvaluationContext& context);

// Whether the expression is built from literal values only, so that moving it across other code
// changes nothing; the two variants also promise a conversion to number or string that runs no
// user code. `include_functions` lets function and arrow expressions count.
bool is_literal_value(Expression expression, bool include_functions, EvaluationContext& context);
bool is_literal_value_to_number(Expression expression, bool include_functions,
                                EvaluationContext& context);
bool is_literal_value_to_string(Expression expression, bool include_functions,
                                EvaluationContext& context);
bool binary_is_literal_value(const BinaryExpression& binary, bool include_functions,
                             EvaluationContext& context);
bool object_property_is_literal_value(ObjectPropertyKind property, bool include_functions,
                                      EvaluationContext& context);
bool array_element_is_literal_value(ArrayExpressionElement element, bool include_functions,
                                    EvaluationContext& context);

// Whether the expression always gives a Number that is a 32-bit integer (signed or unsigned).
bool is_int32_or_uint32(Expression expression, EvaluationContext& context);

// Whether converting the object literal to a primitive may run user code: a `valueOf` or
// `toString` member, a computed key that may be one, a spread of something unknown, or a
// `__proto__: value` member, which gives the object another prototype (with `null`, none at all,
// and the conversion throws).
bool elements_to_primitive_may_have_side_effects(const ObjectExpression& object);

// An operand whose conversion to a primitive runs no user code: a primitive type, or a regular
// expression literal, a plain object literal, or an array literal whose elements are such.
bool is_conversion_safe(Expression expression, ValueType type);

// The kind of an operand of `+`: its type, with the literals that convert to a string without
// user code (regular expression, array, plain object) counted as strings, other objects as
// Unknown.
ValueType addition_operand_kind(Expression operand, EvaluationContext& context);

// An operand of `-`, `*`, the shifts and the bitwise operators that converts to a Number without
// user code and without throwing (no BigInt).
bool is_numeric_safe_operand(Expression operand, EvaluationContext& context);

// Undefined, Null, Number and Boolean: the kinds `+` adds as numbers.
// The operators other than `+` that convert both operands to numbers: `-` `*` `/` `%` `**`, the
// shifts and the bitwise operators.
bool is_arithmetic_operator(BinaryOperator op);

// Every kind but Object and Unknown.
constexpr bool is_primitive(ValueType type) {
  return type != ValueType::Object && type != ValueType::Unknown;
}

constexpr bool is_nullish(ValueType type) {
  return type == ValueType::Undefined || type == ValueType::Null;
}

constexpr bool is_number_like(ValueType type) {
  return type == ValueType::Undefined || type == ValueType::Null || type == ValueType::Number ||
         type == ValueType::Boolean;
}

}  // namespace velk
