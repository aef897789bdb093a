/*
 * Checks constant evaluation of JavaScript expressions by comparing each result, written out as
 * short text, with a table entry. A source goes into an EvaluationRun, which parses it, analyses
 * its scopes and picks the last expression statement, looking inside a final block too. The
 * expression is then either evaluated as a whole, with or without a type hint, or handed to one
 * direct conversion. The text \"none\" means that no answer was given, which differs from the
 * value \"undefined\". Later tests cover shadowed names, recorded constants, side effects and very
 * deep trees.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ecmascript/value_cases.h"

namespace velk {
namespace {

using testing::describe;
using testing::EvaluationRun;

using testing::Case;
using testing::expect_values;

// A direct conversion, which looks at the shape of the expression only.
template <typename Convert>
void expect_conversions(const Case* begin, const Case* end, Convert convert) {
  // Each row builds its own run, because the expression points into a tree that the run's arena
  // holds; convert must finish with it before the iteration ends.
  for (const Case* c = begin; c != end; ++c) {
    EvaluationRun run(c->source);
    // A failed fatal check returns from this helper alone: the remaining rows are skipped, but the
    // calling test goes on with its next table.
    ASSERT_TRUE(run.parsed()) << c->source;
    EXPECT_EQ(describe(convert(run)), c->value) << c->source;
  }
}

TEST(Evaluation, WithoutHint) {
  const Case cases[] = {
      {"\"abc\".length", "3"},
      {"\"abc\"[\"length\"]", "3"},
      {"\"\\u{1F600}\".length", "2"},
      {"[1, , 3].length", "3"},
      {"[...a].length", "none"},
      {"x.length", "none"},
      {"undefined", "undefined"},
      {"NaN", "NaN"},
      {"Infinity", "Infinity"},
      {"f(), \"a\"", "\"a\""},
      {"x && 0", "none"},
      {"0 && x", "0"},
      {"1 && \"b\"", "\"b\""},
      {"null ?? 1", "none"},
      {"1 === 1", "true"},
      {"10n", "10n"},
      {"0n", "0n"},
      {"`a`", "none"},
      {"-null", "-0"},
      {"-undefined", "NaN"},
      {"-\"5\"", "none"},
      {"-true", "none"},
      {"-1n", "-1n"},
      {"-0n", "0n"},
      {"+\"  12  \"", "12"},
      {"+\"0x1F\"", "31"},
      {"+1n", "none"},
      {"+[]", "0"},
      {"~5", "-6"},
      {"~\"a\"", "-1"},
      {"~1n", "-2n"},
      {"~undefined", "-1"},
      {"typeof null", "\"object\""},
      {"typeof function(){}", "\"function\""},
      {"typeof []", "\"object\""},
      {"typeof x", "none"},
      {"typeof void f()", "\"undefined\""},
      {"void f()", "undefined"},
      {"delete x.y", "none"},
      {"\"a\" + 1", "\"a1\""},
      {"1 + \"a\"", "\"1a\""},
      {"[1, 2] + \"\"", "\"1,2\""},
      {"/a/g + \"\"", "\"/a/g\""},
      {"/a/ig + \"\"", "\"/a/gi\""},
      {"({}) + \"\"", "\"[object Object]\""},
      {"1 + null", "1"},
      {"true + true", "2"},
      {"1n + 2n", "3n"},
      {"1n + 1", "none"},
      {"undefined + 1", "NaN"},
      {"5 % 0", "NaN"},
      {"5 % -0", "NaN"},
      {"-5 % 2", "-1"},
      {"5.5 % Infinity", "5.5"},
      {"2 ** 10", "1024"},
      {"2 ** 14", "none"},
      {"10 ** 4", "10000"},
      {"(-2) ** 31", "-2147483648"},
      {"2 ** -1", "none"},
      {"2 ** 1024", "Infinity"},
      {"1 ** NaN", "NaN"},
      {"1 ** Infinity", "NaN"},
      {"NaN ** 0", "1"},
      {"1 << 32", "1"},
      {"-1 >>> 0", "4294967295"},
      {"-1 >> 28", "-1"},
      {"2147483648 | 0", "-2147483648"},
      {"5n & 3n", "1n"},
      {"-1n | 0n", "-1n"},
      {"5n ^ 1", "none"},
      {"1 in x", "none"},
      {"[] instanceof Object", "true"},
      {"({}) instanceof Object", "true"},
      {"({a: 1}) instanceof Object", "none"},
      {"1 instanceof Number", "false"},
      {"[] instanceof String", "false"},
      {"x instanceof Object", "none"},
      {"1 < 2", "true"},
      {"NaN < 1", "false"},
      {"NaN >= 1", "false"},
      {"1 <= NaN", "false"},
      // Lone surrogates are held with escape markers: no value rather than the markers' length.
      {"\"\\uD800\".length", "none"},
      {"\"\\uD800\" + \"\"", "none"},
      {"`\\uD800${1}`.length", "none"},
      {"\"\\uFFFD\".length", "1"},
      // A __proto__ member replaces the prototype, so the conversion is not Object's.
      {"\"\" + {__proto__: null}", "none"},
      {"+{__proto__: null}", "none"},
      {"\"\" + {__proto__}", "\"[object Object]\""},
      {"\"\" + {\"__proto__\": null}", "none"},
      {"\"\" + {[\"__proto__\"]: null}", "\"[object Object]\""},
      {"\"\" + {__proto__() {}}", "\"[object Object]\""},
  };
  expect_values(std::begin(cases), std::end(cases), std::nullopt);
}

TEST(Evaluation, DirectConversionsAndHints) {
  // Null and undefined elements join as empty text: 1, then the nested \"2,3\", then two empty
  // parts and \"a\" give \"1,2,3,,,a\".
  const Case strings[] = {
      {"`a${1}b`", "\"a1b\""},
      {"[1, [2, 3], null, undefined, \"a\"]", "\"1,2,3,,,a\""},
      {"[1, , \"a\"]", "none"},  // a hole reads the prototype chain
      {"[x]", "none"},
      {"!1", "\"false\""},
      {"void 0", "\"undefined\""},
      {"0", "\"0\""},
      {"1e21", "\"1e+21\""},
      {"-1", "none"},  // a unary minus is an operator, not a literal
  };
  // The conversion is called on the expression itself, not on an evaluated result. Its answer is
  // wrapped as an EvaluatedValue again so that describe can print it, and an empty optional
  // becomes \"none\".
  expect_conversions(std::begin(strings), std::end(strings), [](EvaluationRun& run) {
    std::optional<JsString> text = value_to_js_string(run.expression(), run);
    return text ? OptionalValue(EvaluatedValue::string(std::move(*text))) : std::nullopt;
  });
  // An array converts through its joined text: [] gives \"\" and so 0, [5] gives \"5\" and so 5,
  // [1, 2] gives \"1,2\" and so NaN. The string \"0\" is not empty and therefore truthy, so !\"0\"
  // is false and converts to 0.
  const Case numbers[] = {
      {"[]", "0"},        {"[5]", "5"},          {"[\"12\"]", "12"}, {"[true]", "NaN"},
      {"[null]", "0"},    {"[undefined]", "0"},  {"[,]", "none"},    {"[1, 2]", "NaN"},
      {"[...a]", "none"}, {"[1, ...a]", "none"}, {"!0", "1"},        {"!\"0\"", "0"},
      {"!\"\"", "1"},     {"!x", "none"},        {"/a/", "NaN"},
  };
  expect_conversions(std::begin(numbers), std::end(numbers), [](EvaluationRun& run) {
    std::optional<double> n = expression_to_number(run.expression(), run);
    return n ? OptionalValue(EvaluatedValue::number(*n)) : std::nullopt;
  });
  // With a Boolean hint only truthiness matters, so an unknown operand need not block the answer.
  // For x && 0 the result is either a falsy x or 0, false both ways, although the same text has no
  // value without the hint.
  const Case booleans[] = {
      {"a, 0", "false"},     {"0n", "false"},     {"10n", "true"},    {"`a${b}`", "none"},
      {"new Foo()", "true"}, {"x && 0", "false"}, {"x || 1", "true"}, {"1 === 1", "none"},
  };
  expect_values(std::begin(booleans), std::end(booleans), ValueType::Boolean);
  // 9007199254740991 is 2^53 - 1, the largest safe integer; the next number gets no answer because
  // neighbouring integers are no longer distinct as doubles. ~4294967296 reduces 2^32 to 0 in 32
  // bits, and ~0 is -1.
  const Case big_ints[] = {
      {"true", "1n"},
      {"-5", "-5n"},
      {"+\"7\"", "7n"},
      {"1.5", "none"},
      {"9007199254740991", "9007199254740991n"},
      {"9007199254740992", "none"},
      {"~0n", "-1n"},
      {"!x", "none"},
      {"`42`", "42n"},
      {"(\"012\")", "12n"},
      // ~ on a Number is the 32-bit complement, and unary plus throws on a BigInt.
      {"~4294967296", "-1n"},
      {"+1n", "none"},
      {"-\"9007199254740993\"", "none"},
  };
  expect_conversions(std::begin(big_ints), std::end(big_ints), [](EvaluationRun& run) {
    std::optional<BigInt> big = to_big_int(run.expression(), run);
    return big ? OptionalValue(EvaluatedValue::big_int(std::move(*big))) : std::nullopt;
  });
}

TEST(Evaluation, Comparisons) {
  const Case cases[] = {
      {"NaN === NaN", "false"},
      {"0 === -0", "true"},
      {"0n === -0n", "true"},
      {"null === undefined", "false"},
      {"void f() === undefined", "true"},
      {"[] === []", "none"},
      {"x === NaN", "false"},
      {"f() === 1", "none"},
      {"null == undefined", "true"},
      {"null == 0", "false"},
      {"\"1\" == 1", "true"},
      {"0 == \"\"", "true"},
      {"true == \"1\"", "true"},
      {"1n == 1", "true"},
      {"1n == \"1\"", "true"},
      {"1n == 1.5", "false"},
      {"1n == true", "true"},
      {"[] == 0", "none"},
      {"undefined == 0", "false"},
      // BigInt loose equality answers only when both sides are known.
      {"(a ? 1 : 2) == 1n", "none"},
      {"9007199254740992 == 9007199254740992n", "true"},
      {"9007199254740993n == 9007199254740992", "false"},
      {"\"012\" == 12n", "true"},
      {"\"x\" == 1n", "false"},
      {"NaN == 0n", "false"},
      {"undefined == 0n", "false"},
      {"\"a\" < \"b\"", "true"},
      {"\"B\" < \"a\"", "true"},
      {"\"a\" < \"aa\"", "true"},
      {"\"\\u{1F600}\" < \"\\uFFFF\"", "true"},
      {"1 < \"2\"", "true"},
      {"null < 1", "true"},
      {"undefined < 1", "false"},
      {"undefined >= 1", "false"},
      {"1n < 2", "true"},
      {"1n < 1.5", "true"},
      {"2n < 1.5", "false"},
      {"1n < NaN", "false"},
      {"1n >= NaN", "false"},
      {"1n < Infinity", "true"},
      {"-1n < -Infinity", "false"},
      {"1n < \"2\"", "true"},
      {"1n < \" 2 \"", "true"},
      {"1n < \"x\"", "false"},
      {"1n >= \"x\"", "false"},
      {"1n < \"012\"", "true"},
      {"[] < 1", "none"},
  };
  expect_values(std::begin(cases), std::end(cases), std::nullopt);
}

// The globals with a value convert by their name; names of the same lengths are none of them.
TEST(Evaluation, ValueGlobalsConvertByName) {
  const Case numbers[] = {
      {"undefined", "NaN"},  {"NaN", "NaN"},  {"Infinity", "Infinity"},
      {"undefinex", "none"}, {"NaM", "none"}, {"Infinitz", "none"},
  };
  expect_conversions(std::begin(numbers), std::end(numbers), [](EvaluationRun& run) {
    std::optional<double> n = expression_to_number(run.expression(), run);
    return n ? OptionalValue(EvaluatedValue::number(*n)) : std::nullopt;
  });
  const Case booleans[] = {
      {"undefined", "false"}, {"NaN", "false"}, {"Infinity", "true"},
      {"undefinex", "none"},  {"NaM", "none"},  {"Infinitz", "none"},
  };
  // The test on b asks whether there is an answer, not what it is, so a known false is still
  // wrapped and printed as \"false\" instead of \"none\".
  expect_conversions(std::begin(booleans), std::end(booleans), [](EvaluationRun& run) {
    std::optional<bool> b = expression_to_boolean(run.expression(), run);
    return b ? OptionalValue(EvaluatedValue::boolean(*b)) : std::nullopt;
  });
  // The same names are now asked for their own value: undefined stays undefined here, where the
  // number table has NaN.
  const Case values[] = {
      {"undefined", "undefined"}, {"NaN", "NaN"},  {"Infinity", "Infinity"},
      {"undefinex", "none"},      {"NaM", "none"}, {"Infinitz", "none"},
  };
  expect_values(std::begin(values), std::end(values));
}

TEST(Evaluation, ShadowedGlobalsHaveNoValue) {
  // In the first row the parameter hides undefined inside f only, and the expression under test
  // stands outside it. In the block rows the name belongs to a local binding, so even x === NaN,
  // false with the global, has no answer.
  const Case cases[] = {
      {"function f(undefined) { return undefined } undefined", "undefined"},
      {"{ let undefined = 1; undefined }", "none"},
      {"{ let NaN = 1; x === NaN }", "none"},
      {"{ let NaN = 1; NaN === NaN }", "none"},
      {"{ let Infinity = 1; -Infinity }", "none"},
      {"{ let Object = 1; [] instanceof Object }", "none"},
      {"{ let undefined = 1; undefined == null }", "none"},
  };
  expect_values(std::begin(cases), std::end(cases), std::nullopt);
  // The direct conversions match names themselves, so they need the binding check as well.
  // [undefined] converts to 0 with the global, but to nothing with a local of that name.
  EvaluationRun shadowed("{ let Infinity = 1; Infinity }");
  EXPECT_EQ(expression_to_boolean(shadowed.expression(), shadowed), std::nullopt);
  EvaluationRun local_undefined("{ let undefined = 1; [undefined] }");
  EXPECT_EQ(expression_to_number(local_undefined.expression(), local_undefined), std::nullopt);
}

TEST(Evaluation, RecordedConstants) {
  EvaluationRun run("const s = 1; s");
  // The recorded value deliberately differs from the initializer 1, so the result \"abc\" can only
  // come from the record and not from the declaration.
  run.set_constant("s", EvaluatedValue::borrowed_string("abc"));
  EXPECT_EQ(describe(run.evaluate()), "\"abc\"");
  EvaluationRun plus("const s = 1; s + 1");
  plus.set_constant("s", EvaluatedValue::borrowed_string("abc"));
  EXPECT_EQ(describe(plus.evaluate()), "none");
  EvaluationRun number("const s = 1; 1 + s");
  number.set_constant("s", EvaluatedValue::number(2));
  EXPECT_EQ(describe(number.evaluate()), "3");
  EvaluationRun global("s");  // no binding: nothing recorded applies
  global.set_constant("s", EvaluatedValue::number(2));
  EXPECT_EQ(describe(global.evaluate()), "none");
}

TEST(Evaluation, SideFreeVariants) {
  EvaluationRun effects("f(), \"a\"");
  // The plain variant reports the value even though f() would run, so a caller replacing the
  // expression with it must keep the call. The side-free variant refuses the same input.
  EXPECT_EQ(evaluate_to_string(effects.expression(), effects)->view(), "a");
  EXPECT_EQ(evaluate_side_free_string(effects.expression(), effects), std::nullopt);
  // The dropped left operand is a plain literal here, so nothing is lost and the side-free variant
  // answers.
  EvaluationRun free("(1, \"a\")");
  EXPECT_EQ(evaluate_side_free_string(free.expression(), free)->view(), "a");
  // A left operand that may have effects keeps === from folding although its value is known.
  EvaluationRun strict("(f(), 1) === 1");
  EXPECT_EQ(describe(strict.evaluate()), "none");
}

// Long left-deep chains and deep unary nests stop at the budget instead of the native stack.
TEST(Evaluation, DeepChainsGiveAnAnswerOrNone) {
  std::string chain = "1";
  // Every + takes the whole chain before it as its left operand, so the tree is a million levels
  // deep. The sum would be 1000001, but giving up is the required result.
  for (int i = 0; i < 1000000; ++i) chain += "+1";
  EvaluationRun sum(chain);
  ASSERT_TRUE(sum.parsed());
  EXPECT_EQ(describe(sum.evaluate()), "none");
  // The type and literal queries face the same depth and must fall back to their cautious answers,
  // Unknown and false.
  EXPECT_EQ(expression_value_type(sum.expression(), sum), ValueType::Unknown);
  EXPECT_FALSE(is_literal_value(sum.expression(), false, sum));

  std::string nest;
  // The space keeps two minus signs from being read as one decrement operator.
  for (int i = 0; i < 990; ++i) nest += "- ";
  nest += "1";
  EvaluationRun negations(nest);
  ASSERT_TRUE(negations.parsed());
  EXPECT_EQ(describe(negations.evaluate()), "none");

  std::string short_chain = "1";
  // Fifty additions to 1 make 51, which shows that the limit leaves chains of this length alone.
  for (int i = 0; i < 50; ++i) short_chain += "+1";
  EvaluationRun small(short_chain);
  EXPECT_EQ(describe(small.evaluate()), "51");
}

}  // namespace
}  // namespace velk
