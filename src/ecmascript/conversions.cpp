// The direct conversions: ToNumber, ToBigInt, ToBoolean and ToString of an expression by its
// shape alone.

#include <cmath>
#include <limits>

#include "ecmascript/constant_evaluation.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/string_to_number.h"
#include "ecmascript/tree_access.h"

namespace velk {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The integer a Number converts to with BigInt(n): only integers below 2^53 in magnitude, where
// the text of the BigInt is certain to be the number's own.
std::optional<BigInt> safe_integer_to_big_int(double n) {
  // The negated comparison also rejects NaN, for which `<` is false. Infinity and 2^53 itself fail
  // the range test, and 1.5 fails the `trunc` test. Both tests must precede the cast, which is
  // undefined for a double outside the range of the integer type.
  if (!(std::fabs(n) < 9007199254740992.0) || std::trunc(n) != n) return std::nullopt;
  return BigInt::from_int64(static_cast<std::int64_t>(n));
}

// The cooked text of a template without substitutions that holds no lone surrogate.
std::optional<std::string_view> plain_quasi_text(const TemplateElement& quasi) {
  // Cooked text is absent where a template holds an invalid escape, which the language allows only
  // in tagged templates.
  if (quasi.cooked.is_absent() || quasi.lone_surrogates) return std::nullopt;
  return quasi.cooked.view();
}

}  // namespace

std::optional<std::string_view> string_literal_text(const StringLiteral& literal) {
  if (literal.lone_surrogates != 0) return std::nullopt;
  return literal.value.view();
}

// None does not mean NaN here: NaN is a known answer, as for `undefined`, while none says the
// number cannot be told.
std::optional<double> expression_to_number(Expression expression, EvaluationContext& context) {
  // Arrays, templates and unary operators lead the conversions back into one another, so each of
  // the four opens a scope of its own on the shared context.
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
      return node<BooleanLiteral>(expression).value ? 1.0 : 0.0;
    case ExpressionKind::NullLiteral:
      return 0.0;
    case ExpressionKind::NumericLiteral:
      return node<NumericLiteral>(expression).value;
    case ExpressionKind::StringLiteral: {
      std::optional<std::string_view> text = string_literal_text(node<StringLiteral>(expression));
      if (!text.has_value()) return std::nullopt;
      return string_to_number(*text);
    }
    case ExpressionKind::RegExpLiteral:
      // A regular expression converts through its text, which begins with a slash and so is never
      // a number.
      return kNaN;
    case ExpressionKind::Identifier:
      switch (global_value_name(node<IdentifierReference>(expression), context)) {
        case GlobalValueName::NaN:
        case GlobalValueName::Undefined:
          return kNaN;
        case GlobalValueName::Infinity:
          return std::numeric_limits<double>::infinity();
        case GlobalValueName::None:
          break;
      }
      return std::nullopt;
    case ExpressionKind::ArrayExpression: {
      const ArrayExpression& array = node<ArrayExpression>(expression);
      // An empty array joins to the empty string, which converts to 0.
      if (array.elements.empty()) return 0.0;
      // A single element has no comma, so the array converts as that element's joined text:
      // `["5"]` gives 5, and `[null]` gives 0 because null joins as an empty text.
      if (array.elements.size() == 1) {
        if (array.elements[0].is_spread_element()) return std::nullopt;
        std::optional<JsString> text = array_element_to_js_string(array.elements[0], context);
        if (!text.has_value()) return std::nullopt;
        return string_to_number(text->view());
      }
      // Two elements that are no spreads join with a comma, which no number contains. The join
      // still converts every element, which must run no code and throw nothing.
      std::size_t plain = 0;
      for (const ArrayExpressionElement& element : array.elements) {
        if (element.is_spread_element()) continue;
        ++plain;
        if (element.is_elision()) continue;
        const Expression item = element.as_expression();
        // The element's value is not needed, as the comma alone makes the result NaN. It is enough
        // that converting it is harmless, which is judged on the expression inside any
        // parentheses.
        if (!is_conversion_safe(without_parentheses(item), expression_value_type(item, context))) {
          return std::nullopt;
        }
      }
      // `[1, 2]` counts two plain elements and gives NaN. `[...a, 1]` counts one, and since the
      // spread may turn out empty there may be no comma, so the answer is none.
      return plain >= 2 ? std::optional<double>(kNaN) : std::nullopt;
    }
    case ExpressionKind::ObjectExpression:
      if (elements_to_primitive_may_have_side_effects(node<ObjectExpression>(expression))) {
        return std::nullopt;
      }
      // With no conversion of its own, the object becomes "[object Object]", which is not a
      // number.
      return kNaN;
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      if (unary.op != UnaryOperator::LogicalNot) return std::nullopt;
      std::optional<bool> value = expression_to_boolean(unary.argument, context);
      if (!value.has_value()) return std::nullopt;
      // The operand's truthiness is inverted: `!0` has a false operand and gives 1.
      return *value ? 0.0 : 1.0;
    }
    // BigInt literals end here too, because the language throws when it converts a BigInt to a
    // Number implicitly.
    default:
      return std::nullopt;
  }
}

// Accepts Numbers as `BigInt(n)` does, where the language's implicit conversion would throw. Under
// unary operators the argument's type decides whether the arithmetic is done on a BigInt or on a
// double that is converted afterwards.
std::optional<BigInt> to_big_int(Expression expression, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  switch (expression.tag) {
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      const bool big_argument = expression_value_type(unary.argument, context) == ValueType::BigInt;
      switch (unary.op) {
        case UnaryOperator::Plus: {
          // Unary plus throws on a BigInt; on anything else it gives a Number.
          if (big_argument) return std::nullopt;
          std::optional<double> n = expression_to_number(unary.argument, context);
          if (!n.has_value()) return std::nullopt;
          // `+"7"` becomes the Number 7 and then 7n; `+"1.5"` gives none, as no BigInt equals it.
          return safe_integer_to_big_int(*n);
        }
        case UnaryOperator::Minus: {
          if (big_argument) {
            std::optional<BigInt> value = to_big_int(unary.argument, context);
            if (!value.has_value()) return std::nullopt;
            return value->negated();
          }
          std::optional<double> n = expression_to_number(unary.argument, context);
          if (!n.has_value()) return std::nullopt;
          // Negation happens on the double, before the range check. `-"3"` gives -3n, and `-0`
          // gives 0n, since the cast drops the sign of zero.
          return safe_integer_to_big_int(-*n);
        }
        case UnaryOperator::BitwiseNot: {
          if (big_argument) {
            std::optional<BigInt> value = to_big_int(unary.argument, context);
            if (!value.has_value()) return std::nullopt;
            return value->bit_not();
          }
          // On a Number, ~ is the 32-bit complement, a Number again.
          std::optional<double> n = expression_to_number(unary.argument, context);
          if (!n.has_value()) return std::nullopt;
          // No range check is needed, because a 32-bit result fits. For `~4294967295` the operand
          // wraps to -1, whose complement is 0.
          return BigInt::from_int64(~to_int32(*n));
        }
        default:
          return std::nullopt;
      }
    }
    case ExpressionKind::BooleanLiteral:
      return BigInt::from_int64(node<BooleanLiteral>(expression).value ? 1 : 0);
    case ExpressionKind::NumericLiteral:
      return safe_integer_to_big_int(node<NumericLiteral>(expression).value);
    case ExpressionKind::BigIntLiteral:
      return parse_bigint_literal_text(node<BigIntLiteral>(expression).value);
    case ExpressionKind::StringLiteral: {
      std::optional<std::string_view> text = string_literal_text(node<StringLiteral>(expression));
      if (!text.has_value()) return std::nullopt;
      return string_to_big_int(*text);
    }
    case ExpressionKind::TemplateLiteral: {
      std::optional<String> text =
          template_literal_to_string(node<TemplateLiteral>(expression), context);
      if (!text.has_value()) return std::nullopt;
      return string_to_big_int(*text);
    }
    // `null` and `undefined` end here as well: converting either to a BigInt throws.
    default:
      return std::nullopt;
  }
}

std::optional<bool> expression_to_boolean(Expression expression, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  // Only the last operand decides, so `a, 0` is false. Looping rather than recursing keeps nested
  // sequences within one scope.
  while (expression.tag == ExpressionKind::SequenceExpression) {
    const SequenceExpression& sequence = node<SequenceExpression>(expression);
    if (sequence.expressions.empty()) return std::nullopt;
    expression = sequence.expressions.back();
  }
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
      return node<BooleanLiteral>(expression).value;
    case ExpressionKind::NullLiteral:
      return false;
    case ExpressionKind::NumericLiteral: {
      const double n = node<NumericLiteral>(expression).value;
      // `n == n` is false only for NaN; negative zero compares equal to 0, so it is falsy too.
      return n == n && n != 0;
    }
    case ExpressionKind::BigIntLiteral:
      return !bigint_literal_is_zero(node<BigIntLiteral>(expression));
    case ExpressionKind::RegExpLiteral:
      return true;
    case ExpressionKind::StringLiteral:
      // The escape markers of lone surrogates never make a text empty or non-empty.
      return !node<StringLiteral>(expression).value.empty();
    case ExpressionKind::TemplateLiteral: {
      const TemplateLiteral& literal = node<TemplateLiteral>(expression);
      // A first quasi that is also the tail means the template has no substitutions; with any
      // substitution the answer is none. Lone surrogates do not matter here, since only emptiness
      // is tested.
      if (literal.quasis.empty() || !literal.quasis[0].tail) return std::nullopt;
      if (literal.quasis[0].cooked.is_absent()) return std::nullopt;
      return !literal.quasis[0].cooked.empty();
    }
    case ExpressionKind::Identifier:
      switch (global_value_name(node<IdentifierReference>(expression), context)) {
        case GlobalValueName::NaN:
        case GlobalValueName::Undefined:
          return false;
        case GlobalValueName::Infinity:
          return true;
        case GlobalValueName::None:
          break;
      }
      return std::nullopt;
    // Objects are truthy whatever they contain, so elements, properties and arguments are not
    // looked at.
    case ExpressionKind::ArrayExpression:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::ClassExpression:
    case ExpressionKind::FunctionExpression:
    case ExpressionKind::NewExpression:
    case ExpressionKind::ObjectExpression:
      return true;
    default:
      return std::nullopt;
  }
}

// Gives the text that string conversion produces, not the source text. Fixed texts and texts held
// by the tree are borrowed, while those built here are returned as owned because their locals end
// with the call.
std::optional<JsString> value_to_js_string(Expression expression, EvaluationContext& context) {
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
      return JsString::borrowed(node<BooleanLiteral>(expression).value ? "true" : "false");
    case ExpressionKind::NullLiteral:
      return JsString::borrowed("null");
    case ExpressionKind::NumericLiteral:
      // The number's text is a temporary, so it is copied into a `String` before the statement
      // ends. The literal `1.0` gives "1".
      return JsString::owned(
          String(number_to_js_string(node<NumericLiteral>(expression).value).view()));
    case ExpressionKind::BigIntLiteral: {
      // The parser stores decimal digits; the value's own text drops separators and signs.
      std::optional<BigInt> value =
          parse_bigint_literal_text(node<BigIntLiteral>(expression).value);
      if (!value.has_value()) return std::nullopt;
      return JsString::owned(value->to_decimal());
    }
    case ExpressionKind::RegExpLiteral: {
      // Built from the pattern and the flags rather than the raw text: the language lists the
      // flags in a fixed order whatever order the source wrote them in.
      const RegExpLiteral& literal = node<RegExpLiteral>(expression);
      String text("/");
      text += literal.pattern.view();
      text += '/';
      text += literal.flags.to_text().view();
      return JsString::owned(std::move(text));
    }
    case ExpressionKind::StringLiteral: {
      std::optional<std::string_view> text = string_literal_text(node<StringLiteral>(expression));
      if (!text.has_value()) return std::nullopt;
      return JsString::borrowed(*text);
    }
    case ExpressionKind::TemplateLiteral: {
      std::optional<String> text =
          template_literal_to_string(node<TemplateLiteral>(expression), context);
      if (!text.has_value()) return std::nullopt;
      return JsString::owned(std::move(*text));
    }
    case ExpressionKind::Identifier: {
      const std::string_view name = node<IdentifierReference>(expression).name;
      if (name != "NaN" && name != "Infinity" && name != "undefined") return std::nullopt;
      // The name alone is not enough, since a local binding may shadow it. Once it is known to be
      // the global, the name is itself the result.
      if (!is_global_named(expression, name, context)) return std::nullopt;
      return JsString::borrowed(name);
    }
    case ExpressionKind::ArrayExpression: {
      String joined;
      // A flag is used rather than a test for empty text, because elements may join as nothing:
      // `[null, 1]` must give ",1", which needs its comma although `joined` is still empty.
      bool first = true;
      for (const ArrayExpressionElement& element : node<ArrayExpression>(expression).elements) {
        if (!first) joined += ',';
        first = false;
        std::optional<JsString> text = array_element_to_js_string(element, context);
        if (!text.has_value()) return std::nullopt;
        joined += text->view();
      }
      return JsString::owned(std::move(joined));
    }
    case ExpressionKind::ObjectExpression:
      // An object literal may define how it converts, for instance with its own `toString`, and
      // then the fixed text below would not hold.
      if (elements_to_primitive_may_have_side_effects(node<ObjectExpression>(expression))) {
        return std::nullopt;
      }
      return JsString::borrowed("[object Object]");
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = node<UnaryExpression>(expression);
      // The argument is not examined, because `void` gives undefined whatever its operand is.
      if (unary.op == UnaryOperator::Void) return JsString::borrowed("undefined");
      if (unary.op != UnaryOperator::LogicalNot) return std::nullopt;
      std::optional<bool> value = expression_to_boolean(unary.argument, context);
      if (!value.has_value()) return std::nullopt;
      return JsString::borrowed(*value ? "false" : "true");
    }
    default:
      return std::nullopt;
  }
}

std::optional<JsString> array_element_to_js_string(ArrayExpressionElement element,
                                                   EvaluationContext& context) {
  if (element.is_spread_element()) return std::nullopt;
  // A hole reads the array's prototype chain, which the program may have filled.
  if (element.is_elision()) return std::nullopt;
  Expression expression = element.as_expression();
  // The type is asked before the text because null and undefined join as nothing: `[null]` gives
  // "", while `null` by itself converts to "null". An unknown type could be either of them at run
  // time, so it gives none.
  switch (expression_value_type(expression, context)) {
    case ValueType::Undefined:
    case ValueType::Null:
      return JsString::borrowed("");
    case ValueType::Unknown:
      return std::nullopt;
    default:
      // Nested arrays are joined by the same rules, so `[[1, 2], 3]` gives "1,2,3".
      return value_to_js_string(expression, context);
  }
}

// Alternates quasis and substitutions, and one part without a known text makes the whole unknown.
// Substitutions get only the direct conversion, so `${1 + 2}` gives none.
std::optional<String> template_literal_to_string(const TemplateLiteral& literal,
                                                 EvaluationContext& context) {
  String text;
  for (std::size_t i = 0; i < literal.quasis.size(); ++i) {
    std::optional<std::string_view> quasi = plain_quasi_text(literal.quasis[i]);
    if (!quasi.has_value()) return std::nullopt;
    text += *quasi;
    // A template has one quasi more than it has substitutions, so the last quasi has none after
    // it: `a${1}b` appends "a", "1" and then "b".
    if (i < literal.expressions.size()) {
      // Not the array rule: a null substitution adds "null" rather than nothing.
      std::optional<JsString> part = value_to_js_string(literal.expressions[i], context);
      if (!part.has_value()) return std::nullopt;
      text += part->view();
    }
  }
  return text;
}

}  // namespace velk
