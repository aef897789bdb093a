// Calls of built-ins whose result the language fixes, evaluated on constant arguments. The
// values themselves come from known_calls/ and url_encoding/, which work on plain texts and
// numbers; this file decides which calls in the tree may be answered: the callee must be the
// unshadowed global (never a local binding of that name) or a literal receiver, and every
// argument that is used must be constant and free of side effects, so that replacing the call by
// its value loses nothing the program would observe.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "allocator/fatal.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/known_calls/numeric_calls.h"
#include "ecmascript/known_calls/string_methods.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/tree_access.h"
#include "ecmascript/url_encoding/url_encoding.h"

namespace velk {

using ecmascript_detail::node;
using ecmascript_detail::without_parentheses;

namespace {

using Arguments = ArenaVector<Argument>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

OptionalValue owned_string(String text) {
  return EvaluatedValue::string(JsString::owned(std::move(text)));
}

// Lets a helper that may decline be wrapped in one step: an empty text becomes "no answer", so the
// call stays in the tree, and is not confused with an empty string, which is a valid result.
OptionalValue owned_string(std::optional<String> text) {
  if (!text.has_value()) return std::nullopt;
  return owned_string(std::move(*text));
}

// The argument's expression when its value may be used: not a spread, and evaluating it has no
// side effect that dropping the call would lose.
std::optional<Expression> usable_argument(const Argument& argument, EvaluationContext& context) {
  // A spread can supply zero or many arguments, so the positions after it would no longer match
  // the parameters they seem to fill.
  if (!argument.is_expression()) return std::nullopt;
  Expression expression = argument.as_expression();
  if (context.expression_has_side_effects(expression)) return std::nullopt;
  return expression;
}

// Empty means "not known" and is distinct from NaN, which is a valid number here. Callers must
// test `has_value` and not the number itself.
std::optional<double> argument_number(const Argument& argument, EvaluationContext& context) {
  std::optional<Expression> expression = usable_argument(argument, context);
  if (!expression.has_value()) return std::nullopt;
  return evaluate_to_number(*expression, context);
}

// The result may own its text, as when a number is converted. Callers therefore keep the JsString
// alive for as long as they use a view of it.
std::optional<JsString> argument_string(const Argument& argument, EvaluationContext& context) {
  std::optional<Expression> expression = usable_argument(argument, context);
  if (!expression.has_value()) return std::nullopt;
  return evaluate_to_string(*expression, context);
}

// The numbers of every argument, in order; false when one cannot be used.
bool argument_numbers(const Arguments& arguments, EvaluationContext& context, Vec<double>& out) {
  out.reserve(arguments.size());
  for (const Argument& argument : arguments) {
    std::optional<double> value = argument_number(argument, context);
    // Stops at the first unusable argument and leaves the numbers before it in `out`. Callers
    // discard the vector on false, because a result from some of the arguments would be wrong.
    if (!value.has_value()) return false;
    out.push_back(*value);
  }
  return true;
}

// The text of a string-literal receiver, looked through parentheses.
std::optional<std::string_view> literal_receiver_text(Expression receiver) {
  // The view returned here refers to the text of the literal and not to a copy, so results built
  // from it must take their own storage if they are to be owned.
  receiver = without_parentheses(receiver);
  if (receiver.tag != ExpressionKind::StringLiteral) return std::nullopt;
  return string_literal_text(node<StringLiteral>(receiver));
}

// ---- Global functions ----

OptionalValue evaluate_is_nan_or_finite(bool is_nan, const Arguments& arguments,
                                        EvaluationContext& context) {
  // Without an argument the function sees undefined, whose number is NaN.
  if (arguments.empty()) return EvaluatedValue::boolean(is_nan);
  // Calls with surplus arguments are left alone, although the function would ignore them: their
  // side effects have not been examined, and the replacement would drop them.
  if (arguments.size() != 1) return std::nullopt;
  std::optional<double> x = argument_number(arguments[0], context);
  if (!x.has_value()) return std::nullopt;
  // The two predicates are not opposites: for an infinity both give false, so one cannot be
  // computed by negating the other.
  return EvaluatedValue::boolean(is_nan ? std::isnan(*x) : std::isfinite(*x));
}

OptionalValue evaluate_parse_int(const Arguments& arguments, EvaluationContext& context) {
  // The missing text becomes "undefined", and with no radix given it is read as decimal. Its first
  // letter is no digit there, so the result is NaN.
  if (arguments.empty()) return EvaluatedValue::number(kNaN);
  if (arguments.size() > 2) return std::nullopt;
  std::optional<JsString> text = argument_string(arguments[0], context);
  if (!text.has_value()) return std::nullopt;
  // Stays empty when no radix is written. A radix that is written but cannot be evaluated returns
  // below instead, so `parse_int_text` does not mistake an unknown radix for an absent one.
  std::optional<double> radix;
  if (arguments.size() == 2) {
    radix = argument_number(arguments[1], context);
    if (!radix.has_value()) return std::nullopt;
  }
  std::optional<double> value = parse_int_text(text->view(), radix);
  // The parser may also decline a text and radix it was given; this too leaves the call in place
  // rather than answering NaN.
  if (!value.has_value()) return std::nullopt;
  return EvaluatedValue::number(*value);
}

OptionalValue evaluate_parse_float(const Arguments& arguments, EvaluationContext& context) {
  if (arguments.empty()) return EvaluatedValue::number(kNaN);
  if (arguments.size() != 1) return std::nullopt;
  std::optional<JsString> text = argument_string(arguments[0], context);
  if (!text.has_value()) return std::nullopt;
  return EvaluatedValue::number(parse_float_text(text->view()));
}

OptionalValue evaluate_uri_function(UriFunction function, const Arguments& arguments,
                                    EvaluationContext& context) {
  // The missing argument converts to the text "undefined". It holds only plain letters, which
  // neither encoding nor decoding alters, so one answer serves all four functions.
  if (arguments.empty()) return EvaluatedValue::borrowed_string("undefined");
  if (arguments.size() != 1) return std::nullopt;
  std::optional<JsString> text = argument_string(arguments[0], context);
  if (!text.has_value()) return std::nullopt;
  UriResult result = apply_uri_function(function, text->view());
  switch (result.outcome) {
    case UriResult::Outcome::Fails:
      // The engine throws a URIError: the call stays.
      return std::nullopt;
    case UriResult::Outcome::Unchanged:
      // Hands the argument's own text back instead of `result.text`. A borrowed literal stays
      // borrowed, and an owned text is moved rather than copied.
      return EvaluatedValue::string(std::move(*text));
    case UriResult::Outcome::Changed:
      break;
  }
  return owned_string(std::move(result.text));
}

enum class GlobalFunction : std::uint8_t {
  None,
  IsNaN,
  IsFinite,
  ParseInt,
  ParseFloat,
  EncodeUri,
  EncodeUriComponent,
  DecodeUri,
  DecodeUriComponent,
};

// The length picks the few names to compare.
GlobalFunction global_function_named(std::string_view name) {
  // A new name must go under the case of its exact length, or it is never compared. For example,
  // `parseFloat` has 10 characters, and a name of 7 falls straight to None.
  switch (name.size()) {
    case 5:
      return name == "isNaN" ? GlobalFunction::IsNaN : GlobalFunction::None;
    case 8:
      if (name == "isFinite") return GlobalFunction::IsFinite;
      return name == "parseInt" ? GlobalFunction::ParseInt : GlobalFunction::None;
    case 9:
      if (name == "encodeURI") return GlobalFunction::EncodeUri;
      return name == "decodeURI" ? GlobalFunction::DecodeUri : GlobalFunction::None;
    case 10:
      return name == "parseFloat" ? GlobalFunction::ParseFloat : GlobalFunction::None;
    case 18:
      if (name == "encodeURIComponent") return GlobalFunction::EncodeUriComponent;
      return name == "decodeURIComponent" ? GlobalFunction::DecodeUriComponent
                                          : GlobalFunction::None;
    default:
      return GlobalFunction::None;
  }
}

OptionalValue evaluate_global_function(const IdentifierReference& callee,
                                       const Arguments& arguments, EvaluationContext& context) {
  // The name rules out nearly every call before the tables are asked whether it is the global.
  const GlobalFunction function = global_function_named(callee.name);
  if (function == GlobalFunction::None || !context.is_global_reference(callee)) {
    return std::nullopt;
  }
  switch (function) {
    case GlobalFunction::IsNaN:
      return evaluate_is_nan_or_finite(true, arguments, context);
    case GlobalFunction::IsFinite:
      return evaluate_is_nan_or_finite(false, arguments, context);
    case GlobalFunction::ParseInt:
      return evaluate_parse_int(arguments, context);
    case GlobalFunction::ParseFloat:
      return evaluate_parse_float(arguments, context);
    case GlobalFunction::EncodeUri:
      return evaluate_uri_function(UriFunction::EncodeUri, arguments, context);
    case GlobalFunction::EncodeUriComponent:
      return evaluate_uri_function(UriFunction::EncodeUriComponent, arguments, context);
    case GlobalFunction::DecodeUri:
      return evaluate_uri_function(UriFunction::DecodeUri, arguments, context);
    case GlobalFunction::DecodeUriComponent:
      return evaluate_uri_function(UriFunction::DecodeUriComponent, arguments, context);
    case GlobalFunction::None:
      break;
  }
  return std::nullopt;
}

// ---- Math, Number, String ----

// `Math.fround` of an integer: the nearest single-precision value, ties to even, and the
// infinities past the largest single-precision value's rounding boundary. Converting an
// out-of-range double to float is undefined in C++, so the overflow is decided here.
double fround_integer(double x) {
  // The largest finite float is 2^128 - 2^104 and the next step up would be 2^128. This constant
  // is the midpoint between them. A tie rounds to the even neighbour, which is the infinity, hence
  // `>=` below and not `>`.
  constexpr double kOverflowBoundary = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
  if (std::fabs(x) >= kOverflowBoundary) return std::copysign(INFINITY, x);
  // In range the cast rounds to the nearest float: 16777217 lies halfway between 16777216 and
  // 16777218 and becomes 16777216, the even one.
  return static_cast<double>(static_cast<float>(x));
}

OptionalValue evaluate_math_unary(std::string_view method, const Arguments& arguments,
                                  EvaluationContext& context) {
  // Exactly one argument is needed. With none the engine would work on undefined, and with more
  // the extra ones would have to be proved free of side effects, so both forms keep the call.
  if (arguments.size() != 1) return std::nullopt;
  std::optional<double> value = argument_number(arguments[0], context);
  if (!value.has_value()) return std::nullopt;
  const double x = *value;
  if (method == "abs") return EvaluatedValue::number(std::fabs(x));
  // The C++ functions keep the sign of zero as the language requires: `Math.ceil(-0.5)` gives -0,
  // which a program can tell from 0 by dividing by it.
  if (method == "ceil") return EvaluatedValue::number(std::ceil(x));
  if (method == "floor") return EvaluatedValue::number(std::floor(x));
  if (method == "trunc") return EvaluatedValue::number(std::trunc(x));
  if (method == "sign") return EvaluatedValue::number(math_sign(x));
  // `std::round` would not do here, since it rounds halves away from zero: it turns -2.5 into -3,
  // where `Math.round(-2.5)` is -2.
  if (method == "round") return EvaluatedValue::number(math_round(x));
  if (method == "clz32") return EvaluatedValue::number(math_clz32(x));
  // The names come from the `MathUnary` rows of `kMethods`, so after the tests above only `fround`
  // is left. A row added there needs a branch here, or it ends at this assertion.
  VELK_ASSERT(method == "fround", "not a one-argument Math function");
  // A fraction's single-precision neighbour is left to the engine.
  if (std::isfinite(x) && std::trunc(x) != x) return std::nullopt;
  // NaN and the infinities are their own single-precision values and skip the conversion.
  // `fround_integer` thus sees finite whole numbers only.
  return EvaluatedValue::number(std::isfinite(x) ? fround_integer(x) : x);
}

OptionalValue evaluate_math_root(bool square, const Arguments& arguments,
                                 EvaluationContext& context) {
  if (arguments.size() != 1) return std::nullopt;
  std::optional<double> x = argument_number(arguments[0], context);
  if (!x.has_value()) return std::nullopt;
  std::optional<double> root = square ? math_exact_sqrt(*x) : math_exact_cbrt(*x);
  // The root helpers may decline a number, and the engine then computes the root at run time. An
  // empty result is not the same as NaN, which would be folded.
  if (!root.has_value()) return std::nullopt;
  return EvaluatedValue::number(*root);
}

OptionalValue evaluate_math_nary(std::string_view method, const Arguments& arguments,
                                 EvaluationContext& context) {
  Vec<double> values;
  // All arguments are converted before the method is looked at. One unusable argument keeps the
  // call, even a third argument of `imul`, which the result does not depend on but whose
  // evaluation would be lost.
  if (!argument_numbers(arguments, context, values)) return std::nullopt;
  if (method == "min") return EvaluatedValue::number(math_min(values));
  if (method == "max") return EvaluatedValue::number(math_max(values));
  VELK_ASSERT(method == "imul", "not a Math function of many arguments");
  // Missing operands are undefined, NaN, which ToInt32 makes 0.
  return EvaluatedValue::number(
      math_imul(values.empty() ? kNaN : values[0], values.size() < 2 ? kNaN : values[1]));
}

OptionalValue evaluate_number_predicate(std::string_view method, const Arguments& arguments) {
  // The predicates do not convert their argument, so only a number literal is answered: what a
  // string or an object would give is not the predicate of its number.
  if (arguments.size() != 1) return std::nullopt;
  const Argument& argument = arguments[0];
  // The tag is tested without looking through parentheses or evaluating anything, so even a
  // constant sum such as `1 + 2` is left as written. The check also makes the cast below valid.
  if (argument.tag != ArgumentKind::NumericLiteral) return std::nullopt;
  const double x = static_cast<const NumericLiteral*>(argument.ptr)->value;
  if (method == "isNaN") return EvaluatedValue::boolean(std::isnan(x));
  if (method == "isFinite") return EvaluatedValue::boolean(std::isfinite(x));
  if (method == "isInteger") return EvaluatedValue::boolean(number_is_integer(x));
  VELK_ASSERT(method == "isSafeInteger", "not a Number predicate");
  return EvaluatedValue::boolean(number_is_safe_integer(x));
}

OptionalValue evaluate_from_char_code(const Arguments& arguments, EvaluationContext& context) {
  Vec<double> codes;
  // Each argument supplies one code, in source order. A single unusable argument keeps the whole
  // call, because the characters around it cannot stand alone as the result.
  if (!argument_numbers(arguments, context, codes)) return std::nullopt;
  return owned_string(string_from_char_codes(codes));
}

// ---- toString ----

OptionalValue evaluate_to_string_method(Expression receiver, const Arguments& arguments,
                                        EvaluationContext& context) {
  receiver = without_parentheses(receiver);
  // Number literals are handled first because this is the one receiver for which a radix argument
  // is accepted; every other kind below requires an empty argument list.
  if (receiver.tag == ExpressionKind::NumericLiteral) {
    const double value = node<NumericLiteral>(receiver).value;
    if (arguments.empty()) return owned_string(String(number_to_js_string(value).view()));
    if (arguments.size() != 1 || arguments[0].tag != ArgumentKind::NumericLiteral) {
      return std::nullopt;
    }
    const double radix = static_cast<const NumericLiteral*>(arguments[0].ptr)->value;
    // NaN differs from its own truncation and is turned away by the first test, and an infinity
    // fails the upper bound. For 1 or 37 the engine throws a RangeError, so those calls must stay.
    // What passes is a whole number from 2 to 36, which fits the cast to int.
    if (radix != std::trunc(radix) || radix < 2 || radix > 36) return std::nullopt;
    return owned_string(number_to_string_radix(value, static_cast<int>(radix)));
  }
  if (!arguments.empty()) return std::nullopt;
  // A regular expression is none of the kinds an EvaluatedValue can hold, so it has to be turned
  // into text directly and cannot go through `evaluate_constant_to` like the receivers after it.
  if (receiver.tag == ExpressionKind::RegExpLiteral) {
    std::optional<JsString> text = value_to_js_string(receiver, context);
    if (!text.has_value()) return std::nullopt;
    return EvaluatedValue::string(std::move(*text));
  }
  // The receiver disappears along with the call, so it gets the same test as an argument. The
  // literals above have nothing to lose and return before it.
  if (context.expression_has_side_effects(receiver)) return std::nullopt;
  OptionalValue value = evaluate_constant_to(receiver, context);
  // `undefined.toString()` and `null.toString()` throw.
  if (!value.has_value() || value->is_undefined() || value->is_null()) return std::nullopt;
  // The value is move-only and is given up here. A string constant therefore passes its text on,
  // and `"a".toString()` can keep borrowing from the literal.
  return EvaluatedValue::string(constant_to_js_string(std::move(*value)));
}

// ---- String methods on a string-literal receiver ----

// An optional position argument: absent when not given.
bool optional_position(const Arguments& arguments, std::size_t index, EvaluationContext& context,
                       std::optional<double>& out) {
  // True with `out` untouched means the position is absent, and the string helpers apply their own
  // default. False means a position was written but is unknown, and the caller must give up.
  if (index >= arguments.size()) return true;
  out = argument_number(arguments[index], context);
  return out.has_value();
}

OptionalValue evaluate_char_at(bool code, std::string_view text, const Arguments& arguments,
                               EvaluationContext& context) {
  if (arguments.size() > 1) return std::nullopt;
  std::optional<double> position;
  if (!optional_position(arguments, 0, context, position)) return std::nullopt;
  if (code) {
    std::optional<std::uint16_t> unit = string_char_code_at(text, position);
    // An empty unit means the position lies outside the text, where `charCodeAt` gives NaN:
    // `"abc".charCodeAt(5)` is folded to NaN and not left alone. A unit of 0 is a real result and
    // must not be taken for this case.
    return EvaluatedValue::number(unit.has_value() ? static_cast<double>(*unit) : kNaN);
  }
  return owned_string(string_char_at(text, position));
}

OptionalValue evaluate_starts_with(std::string_view text, const Arguments& arguments) {
  // A regular expression argument throws and a position is not modelled: only one string literal.
  if (arguments.size() != 1 || arguments[0].tag != ArgumentKind::StringLiteral) {
    return std::nullopt;
  }
  std::optional<std::string_view> search =
      string_literal_text(*static_cast<const StringLiteral*>(arguments[0].ptr));
  // A literal can have a text that is not available as a plain view; without it there is nothing
  // to compare.
  if (!search.has_value()) return std::nullopt;
  return EvaluatedValue::boolean(string_starts_with(text, *search));
}

OptionalValue evaluate_index_of(bool last, std::string_view text, const Arguments& arguments,
                                EvaluationContext& context) {
  if (arguments.size() > 2) return std::nullopt;
  // Without an argument the search text is "undefined", which the receiver may well contain.
  std::optional<JsString> search = JsString::borrowed("undefined");
  // The assignment replaces the default even when it fails: an unusable argument empties `search`,
  // and the next test then returns. The word "undefined" is thus searched for only when no
  // argument was written.
  if (!arguments.empty()) search = argument_string(arguments[0], context);
  if (!search.has_value()) return std::nullopt;
  std::optional<double> position;
  if (!optional_position(arguments, 1, context, position)) return std::nullopt;
  // `needle` may point into text that `search` owns, so `search` has to stay alive and unmoved
  // until the calls below return.
  const std::string_view needle = search->view();
  // An absent position cannot be replaced by one shared number before this point, because
  // `indexOf` then starts at the beginning and `lastIndexOf` at the end.
  return EvaluatedValue::number(last ? string_last_index_of(text, needle, position)
                                     : string_index_of(text, needle, position));
}

OptionalValue evaluate_replace(bool all, std::string_view text, const Arguments& arguments,
                               EvaluationContext& context) {
  // With one argument the replacement would be the text "undefined", and with none the pattern
  // would be too; only the full form with both is answered.
  if (arguments.size() != 2) return std::nullopt;
  std::optional<Expression> pattern_expression = usable_argument(arguments[0], context);
  if (!pattern_expression.has_value()) return std::nullopt;
  // Only a string pattern: a regular expression (or anything with a Symbol.replace) is not
  // modelled.
  OptionalValue pattern = evaluate_constant_to(*pattern_expression, context);
  // The pattern must already be a string and is not converted: a number pattern such as `1` keeps
  // the call, whereas a constant number as the replacement may be converted below.
  if (!pattern.has_value() || !pattern->is_string()) return std::nullopt;
  std::optional<Expression> replacement_expression = usable_argument(arguments[1], context);
  if (!replacement_expression.has_value()) return std::nullopt;
  // A function replacement is called, not converted.
  switch (without_parentheses(*replacement_expression).tag) {
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
    case ExpressionKind::ClassExpression:
      return std::nullopt;
    default:
      break;
  }
  std::optional<JsString> replacement = evaluate_to_string(*replacement_expression, context);
  // "$" starts a replacement pattern ("$&", "$1", "$<name>"), which is not modelled.
  if (!replacement.has_value() || replacement->view().find('$') != std::string_view::npos) {
    return std::nullopt;
  }
  return owned_string(
      string_replace(text, pattern->string_value().view(), replacement->view(), all));
}

OptionalValue evaluate_slice(bool substring, std::string_view text, const Arguments& arguments,
                             EvaluationContext& context) {
  if (arguments.size() > 2) return std::nullopt;
  // Positions count UTF-16 units, not bytes: an "a" followed by U+1F600 takes 5 bytes but has
  // length 3. Using the byte size would let positions past the end through.
  const double length = static_cast<double>(utf16_length(text));
  // Negative and past-the-end positions, on which `slice` and `substring` differ, are left as
  // written; NaN passes these tests and counts as 0.
  auto outside = [length](double position) { return position < 0 || position > length; };
  std::optional<double> start;
  if (!optional_position(arguments, 0, context, start)) return std::nullopt;
  // An absent start is fine and reaches the helper empty. A known start outside the text returns
  // here, before the end is evaluated.
  if (start.has_value() && outside(*start)) return std::nullopt;
  std::optional<double> end;
  if (arguments.size() == 2) {
    std::optional<Expression> end_expression = usable_argument(arguments[1], context);
    if (!end_expression.has_value()) return std::nullopt;
    // An undefined end is the end of the text, not the position NaN converts to.
    OptionalValue end_value = evaluate_constant_to(*end_expression, context);
    // Leaving `end` empty is how an undefined end is passed on, so `"abc".slice(1, undefined)`
    // gives "bc". A value that could not be found also enters this branch, where the conversion to
    // a number gets its own chance to succeed.
    if (!end_value.has_value() || !end_value->is_undefined()) {
      end = evaluate_to_number(*end_expression, context);
      // Reading `*start` is valid because two arguments were written and the first one was
      // evaluated. An end before the start is left to the engine, as the methods disagree:
      // `"abc".slice(2, 1)` is empty, but `"abc".substring(2, 1)` swaps the two and gives "b".
      if (!end.has_value() || outside(*end) || *end < *start) return std::nullopt;
    }
  }
  return owned_string(substring ? string_substring(text, start, end)
                                : string_slice(text, start, end));
}

// `trim` and the case conversions also read a binding recorded as a constant string.
OptionalValue evaluate_argumentless_string_method(std::string_view method, Expression receiver,
                                                  const Arguments& arguments,
                                                  EvaluationContext& context) {
  if (!arguments.empty()) return std::nullopt;
  // The parentheses are removed here as well as in `literal_receiver_text`, because the identifier
  // test below looks at the tag of the bare receiver.
  receiver = without_parentheses(receiver);
  // Declared outside the branch that fills it because `text` may point into its string. Were it
  // local to that branch, `text` would dangle by the time the methods below read it.
  std::optional<EvaluatedValue> constant;
  std::string_view text;
  if (std::optional<std::string_view> literal = literal_receiver_text(receiver)) {
    text = *literal;
  } else if (receiver.tag == ExpressionKind::Identifier &&
             !node<IdentifierReference>(receiver).reference_id.is_none()) {
    // The context gives a value only for a binding that is never written after its declaration, so
    // the text is the same wherever the call runs. A recorded value of another kind is turned
    // away, since it may not have these methods at all.
    constant = context.symbol_constant_value(node<IdentifierReference>(receiver));
    if (!constant.has_value() || !constant->is_string()) return std::nullopt;
    text = constant->string_value().view();
  } else {
    return std::nullopt;
  }
  // The result gets its own heap text in each of the trim cases: `text` may belong to `constant`,
  // which is destroyed when this function returns.
  if (method == "trim") return owned_string(to_heap_string(string_trim(text, TrimEnds::Both)));
  if (method == "trimStart") {
    return owned_string(to_heap_string(string_trim(text, TrimEnds::Start)));
  }
  if (method == "trimEnd") return owned_string(to_heap_string(string_trim(text, TrimEnds::End)));
  if (method == "toLowerCase") return owned_string(string_to_lower_case(text));
  VELK_ASSERT(method == "toUpperCase", "not an argument-less string method");
  return owned_string(string_to_upper_case(text));
}

OptionalValue evaluate_string_method(std::string_view method, Expression receiver,
                                     const Arguments& arguments, EvaluationContext& context) {
  std::optional<std::string_view> text = literal_receiver_text(receiver);
  // Recorded constants are not consulted for these methods. With `s` bound to "abc", `s.trim()`
  // can be folded, but `s.charAt(0)` is left as written.
  if (!text.has_value()) return std::nullopt;
  if (method == "charAt") return evaluate_char_at(false, *text, arguments, context);
  if (method == "charCodeAt") return evaluate_char_at(true, *text, arguments, context);
  if (method == "startsWith") return evaluate_starts_with(*text, arguments);
  if (method == "indexOf") return evaluate_index_of(false, *text, arguments, context);
  if (method == "lastIndexOf") return evaluate_index_of(true, *text, arguments, context);
  if (method == "replace") return evaluate_replace(false, *text, arguments, context);
  if (method == "replaceAll") return evaluate_replace(true, *text, arguments, context);
  if (method == "slice") return evaluate_slice(false, *text, arguments, context);
  VELK_ASSERT(method == "substring", "not a string method");
  return evaluate_slice(true, *text, arguments, context);
}

// ---- Dispatch ----

enum class MethodFamily : std::uint8_t {
  MathUnary,
  MathSquareRoot,
  MathCubeRoot,
  MathNary,
  NumberPredicate,
  FromCharCode,
  ToString,
  StringMethod,
  // Kept apart from `StringMethod` because the receiver rule differs: this family also accepts an
  // identifier bound to a constant string, the other one a literal only.
  ArgumentlessStringMethod,
};

// An entry says nothing about the receiver. `foo.abs` finds the same row as `Math.abs`, so the
// dispatch has to check the object before it answers.
struct MethodEntry {
  std::string_view name;
  MethodFamily family;
};

// Sorted by the length of the name: a look-up compares only the names of its own length (nearly
// every call in a program is of some other method, and most such names have no entry here).
constexpr MethodEntry kMethods[] = {
    {"abs", MethodFamily::MathUnary},
    {"min", MethodFamily::MathNary},
    {"max", MethodFamily::MathNary},
    {"ceil", MethodFamily::MathUnary},
    {"sign", MethodFamily::MathUnary},
    {"sqrt", MethodFamily::MathSquareRoot},
    {"cbrt", MethodFamily::MathCubeRoot},
    {"imul", MethodFamily::MathNary},
    {"trim", MethodFamily::ArgumentlessStringMethod},
    {"floor", MethodFamily::MathUnary},
    {"round", MethodFamily::MathUnary},
    {"trunc", MethodFamily::MathUnary},
    {"clz32", MethodFamily::MathUnary},
    {"isNaN", MethodFamily::NumberPredicate},
    {"slice", MethodFamily::StringMethod},
    {"fround", MethodFamily::MathUnary},
    {"charAt", MethodFamily::StringMethod},
    {"indexOf", MethodFamily::StringMethod},
    {"replace", MethodFamily::StringMethod},
    {"trimEnd", MethodFamily::ArgumentlessStringMethod},
    {"isFinite", MethodFamily::NumberPredicate},
    {"toString", MethodFamily::ToString},
    {"isInteger", MethodFamily::NumberPredicate},
    {"substring", MethodFamily::StringMethod},
    {"trimStart", MethodFamily::ArgumentlessStringMethod},
    {"charCodeAt", MethodFamily::StringMethod},
    {"startsWith", MethodFamily::StringMethod},
    {"replaceAll", MethodFamily::StringMethod},
    {"lastIndexOf", MethodFamily::StringMethod},
    {"toLowerCase", MethodFamily::ArgumentlessStringMethod},
    {"toUpperCase", MethodFamily::ArgumentlessStringMethod},
    {"fromCharCode", MethodFamily::FromCharCode},
    {"isSafeInteger", MethodFamily::NumberPredicate},
};

// Sizes the index below and bounds the look-up. It must equal the length of the last name in
// `kMethods`, here `isSafeInteger`; the static assertion fails the build if a longer name is added
// without raising it.
constexpr std::size_t kLongestMethodName = 13;

// Where the entries of each name length start in `kMethods`; one past the end for the lengths
// beyond the longest.
struct MethodLengthIndex {
  // Has a slot for every length from 0 to one past the longest, so that the end of a range can be
  // read from the next slot even for the longest names. The element type limits the table to 255
  // entries.
  std::uint8_t start[kLongestMethodName + 2] = {};
};

constexpr MethodLengthIndex make_method_length_index() {
  MethodLengthIndex index;
  constexpr std::size_t count = std::size(kMethods);
  std::size_t entry = 0;
  // One pass suffices because `entry` only moves forward through the sorted table. The nine names
  // of 3 or 4 characters put `start[5]` at 9, and the six of 5 characters put `start[6]` at 15. A
  // length without names gets the same start as the next one, which makes an empty range.
  for (std::size_t length = 0; length <= kLongestMethodName + 1; ++length) {
    while (entry < count && kMethods[entry].name.size() < length) ++entry;
    index.start[length] = static_cast<std::uint8_t>(entry);
  }
  return index;
}

constexpr bool methods_sorted_by_length() {
  for (std::size_t i = 1; i < std::size(kMethods); ++i) {
    // Equal neighbours are allowed, since the order within one length does not matter to the
    // look-up.
    if (kMethods[i - 1].name.size() > kMethods[i].name.size()) return false;
  }
  return kMethods[std::size(kMethods) - 1].name.size() == kLongestMethodName;
}
// The index is only right for a sorted table: an entry out of place would fall outside the range
// of its length and would silently never be found.
static_assert(methods_sorted_by_length(), "kMethods must be sorted by name length");

constexpr MethodLengthIndex kMethodLengthIndex = make_method_length_index();

std::optional<MethodFamily> method_family(std::string_view name) {
  // Has to precede the index reads, because a longer name would reach past the end of `start`.
  if (name.size() > kLongestMethodName) return std::nullopt;
  const std::size_t end = kMethodLengthIndex.start[name.size() + 1];
  // For "slice" the range is 9 to 15, so at most six names are compared. An empty name gets the
  // range 0 to 0 and runs no iteration.
  for (std::size_t i = kMethodLengthIndex.start[name.size()]; i < end; ++i) {
    if (kMethods[i].name == name) return kMethods[i].family;
  }
  return std::nullopt;
}

// The receiver and method name of `object.name` or `object["name"]`; none for an optional
// member, a private field or a computed key that is not a string literal.
struct MemberCallee {
  // The object is kept as written, with its parentheses and wrappers; the code that tests the
  // receiver looks through them. The name beside it is a view and does not own its text.
  Expression object;
  std::string_view method;
};

std::optional<MemberCallee> member_callee(Expression callee) {
  switch (callee.tag) {
    case ExpressionKind::StaticMemberExpression: {
      const StaticMemberExpression& member = node<StaticMemberExpression>(callee);
      // An optional member gives undefined when its object is null or undefined instead of calling
      // anything, so it is not treated as a plain method call.
      if (member.optional) return std::nullopt;
      return MemberCallee{member.object, member.property.name};
    }
    case ExpressionKind::ComputedMemberExpression: {
      const ComputedMemberExpression& member = node<ComputedMemberExpression>(callee);
      // Only a literal key names the method for certain: `Math["abs"](x)` is treated like
      // `Math.abs(x)`, while `Math[key](x)` is left alone even if `key` has a known value.
      if (member.optional || member.expression.tag != ExpressionKind::StringLiteral) {
        return std::nullopt;
      }
      std::optional<std::string_view> name =
          string_literal_text(node<StringLiteral>(member.expression));
      if (!name.has_value()) return std::nullopt;
      return MemberCallee{member.object, *name};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

OptionalValue evaluate_known_call(Expression callee, const ArenaVector<Argument>& arguments,
                                  EvaluationContext& context) {
  // Must live until the function returns: questions asked while evaluating arguments nest inside
  // it and draw on the same step budget. Nested calls such as `Math.abs(Math.abs(...))` therefore
  // end in "no answer" once the depth or the steps run out.
  EvaluationContext::Scope scope(context);
  if (!scope.allowed()) return std::nullopt;
  callee = without_parentheses(callee);
  if (callee.tag == ExpressionKind::Identifier) {
    return evaluate_global_function(node<IdentifierReference>(callee), arguments, context);
  }
  std::optional<MemberCallee> member = member_callee(callee);
  if (!member.has_value()) return std::nullopt;
  // The name is looked up before the receiver is examined, as a table search is cheaper than
  // asking the context about a binding. `Math.max(1, 2)` finds `MathNary`, then passes the
  // receiver test, and both arguments are converted to give 2.
  std::optional<MethodFamily> family = method_family(member->method);
  if (!family.has_value()) return std::nullopt;
  // Needed by each family that belongs to a global object. Without it a program's own `foo.max(1,
  // 2)`, or a local variable named `Math`, would be answered as if it were the built-in.
  auto global_receiver = [&](std::string_view name) {
    return is_global_identifier_named(member->object, name, context);
  };
  switch (*family) {
    case MethodFamily::MathUnary:
      if (!global_receiver("Math")) return std::nullopt;
      return evaluate_math_unary(member->method, arguments, context);
    case MethodFamily::MathSquareRoot:
    case MethodFamily::MathCubeRoot:
      if (!global_receiver("Math")) return std::nullopt;
      return evaluate_math_root(*family == MethodFamily::MathSquareRoot, arguments, context);
    case MethodFamily::MathNary:
      if (!global_receiver("Math")) return std::nullopt;
      return evaluate_math_nary(member->method, arguments, context);
    case MethodFamily::NumberPredicate:
      if (!global_receiver("Number")) return std::nullopt;
      return evaluate_number_predicate(member->method, arguments);
    case MethodFamily::FromCharCode:
      if (!global_receiver("String")) return std::nullopt;
      return evaluate_from_char_code(arguments, context);
    case MethodFamily::ToString:
      // No global is required here or in the two string families below: the method belongs to the
      // value itself, so each evaluator judges the receiver by what it is.
      return evaluate_to_string_method(member->object, arguments, context);
    case MethodFamily::StringMethod:
      return evaluate_string_method(member->method, member->object, arguments, context);
    case MethodFamily::ArgumentlessStringMethod:
      return evaluate_argumentless_string_method(member->method, member->object, arguments,
                                                 context);
  }
  return std::nullopt;
}

}  // namespace velk
