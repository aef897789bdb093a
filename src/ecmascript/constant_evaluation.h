#pragma once

// Constant evaluation: the value an expression has, when it can be known without running the
// program, following the language's conversions, operators and comparisons. Every answer is
// optional: none means "cannot tell" (never an error), and a fold that gets none leaves the code
// alone. Evaluation ignores side effects (`f(), 1` is 1); the side-free variants add that test.

#include <optional>

#include "ast/ast.h"
#include "ecmascript/evaluated_value.h"
#include "ecmascript/evaluation_context.h"
#include "ecmascript/value_type.h"

namespace velk {

// The value of `expression`. A Number, BigInt, String or Boolean `hint` first tries the direct
// conversion of that type (which knows template, array and object literals too).
OptionalValue evaluate_constant_to(Expression expression, EvaluationContext& context,
                                   std::optional<ValueType> hint = std::nullopt);
std::optional<double> evaluate_to_number(Expression expression, EvaluationContext& context);
std::optional<BigInt> evaluate_to_bigint(Expression expression, EvaluationContext& context);
std::optional<JsString> evaluate_to_string(Expression expression, EvaluationContext& context);
std::optional<bool> evaluate_to_boolean(Expression expression, EvaluationContext& context);
std::optional<double> evaluate_side_free_number(Expression expression, EvaluationContext& context);
std::optional<BigInt> evaluate_side_free_bigint(Expression expression, EvaluationContext& context);
std::optional<JsString> evaluate_side_free_string(Expression expression,
                                                  EvaluationContext& context);
// `object.length` for a string value (in UTF-16 units) or an array literal without spreads.
OptionalValue evaluate_length(Expression object, EvaluationContext& context);

// A call of a built-in whose result the language fixes (`Math.max(1, 2)`, `"abc".indexOf("c")`,
// `parseInt("10")`, `encodeURIComponent("a b")`): the callee must be the global of that name, not
// a local binding, or a literal receiver, and every argument it uses must be constant and free of
// side effects. None for every other call, and wherever the engine would throw.
OptionalValue evaluate_known_call(Expression callee, const ArenaVector<Argument>& arguments,
                                  EvaluationContext& context);

// Operators over operand expressions; the folds also call `evaluate_operator_expression` with
// operands that are not (yet) one node.
OptionalValue evaluate_unary_expression(const UnaryExpression& unary, EvaluationContext& context);
OptionalValue evaluate_operator_expression(BinaryOperator op, Expression left, Expression right,
                                           EvaluationContext& context);

// Direct conversions: they look only at the shape of the expression (literals, the three
// globals, array and object literals, a few unary operators) and never evaluate operators.
std::optional<double> expression_to_number(Expression expression, EvaluationContext& context);
std::optional<BigInt> to_big_int(Expression expression, EvaluationContext& context);
std::optional<bool> expression_to_boolean(Expression expression, EvaluationContext& context);
std::optional<JsString> value_to_js_string(Expression expression, EvaluationContext& context);
std::optional<JsString> array_element_to_js_string(ArrayExpressionElement element,
                                                   EvaluationContext& context);
std::optional<String> template_literal_to_string(const TemplateLiteral& literal,
                                                 EvaluationContext& context);

// The text of a string literal as a value; none for a literal that holds lone surrogates, whose
// text carries the lexer's escape markers rather than the code units themselves.
std::optional<std::string_view> string_literal_text(const StringLiteral& literal);

// IsStrictlyEqual, IsLooselyEqual and IsLessThan of two operand expressions. `is_less_than`
// gives a Boolean, or Undefined where the language's answer is undefined (NaN involved), which
// the relational operators read as false.
std::optional<bool> strict_equals(Expression left, Expression right, EvaluationContext& context);
std::optional<bool> loose_equals(Expression left, Expression right, EvaluationContext& context);
OptionalValue is_less_than(Expression x, Expression y, EvaluationContext& context);

}  // namespace velk
