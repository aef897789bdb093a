/*
 * Checks which calls of JavaScript built-ins are folded to a value and which are left unanswered,
 * shown as \"none\". Most tests are tables of source text and expected text passed to
 * expect_values, grouped by callee, arguments, global functions, number and string results, and
 * methods. The last two drive EvaluationRun themselves: one records a constant for a variable
 * before evaluating, the other asks about side effects instead of a value. Many \"none\" rows are
 * calls that do have a result in the language, so they mark the limits of folding and not errors.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "ecmascript/value_cases.h"

// Calls of built-ins in the tree: which callees and argument forms are answered, and the values.
// The values themselves are compared with Node by tests/js/ecmascript.test.js; these tables hold
// the tree-level rules and the cases where the engine's answer is easy to get wrong.

namespace velk {
namespace {

using testing::describe;
using testing::EvaluationRun;

using testing::Case;
using testing::expect_values;

TEST(KnownCall, CalleeMustBeTheUnshadowedGlobal) {
  // Parentheses and a constant string key still name the same function, while optional chaining, a
  // computed identifier and .call give no answer. A local binding blocks folding only where it is
  // in scope: the parameter Number hides the global inside f, but the call after the function
  // still reaches it. Number.abs and String.max pair a real method name with the wrong object, so
  // object and method must be matched together.
  const Case cases[] = {
      {"Math.abs(-1)", "1"},
      {"(Math).abs(-3)", "3"},
      {"Math[\"abs\"](-2)", "2"},
      {"(Math.abs)(-4)", "4"},
      {"{ let Math = { abs() { return 2 } }; Math.abs(1) }", "none"},
      {"function f(Number) { return Number.isInteger(1) } Number.isInteger(1)", "true"},
      {"{ let Number = {}; Number.isInteger(1) }", "none"},
      {"{ let isNaN = () => 0; isNaN(1) }", "none"},
      {"{ const parseInt = f; parseInt(\"1\") }", "none"},
      {"{ let encodeURI = f; encodeURI(\"a b\") }", "none"},
      {"{ let String = f; String.fromCharCode(65) }", "none"},
      {"Math?.abs(1)", "none"},
      {"Math.abs?.(1)", "none"},
      {"Math[abs](1)", "none"},
      {"Mathx.abs(1)", "none"},
      {"Math.abs.call(null, 1)", "none"},
      {"Math.hypot(3, 4)", "none"},
      {"Number.abs(1)", "none"},
      {"String.max(1)", "none"},
      {"f(1)", "none"},
      // A known call is an operand like any other.
      {"Math.abs(-1) + 1", "2"},
      {"\"n\" + Math.max(1, 2)", "\"n2\""},
  };
  expect_values(std::begin(cases), std::end(cases));
}

TEST(KnownCall, ArgumentsMustBeConstantAndFree) {
  // A known value is not enough: (f(), 2) is 2, but folding the call around it would drop f().
  // Spreads are refused even over a literal array such as [2]. Accepted arguments are converted
  // first: 1 + 1, -3 and \"4\" become 2, -3 and 4 with maximum 4, and \"72\" and [105] become the
  // codes of H and i.
  const Case cases[] = {
      {"Math.abs()", "none"},
      {"Math.abs(1, 2)", "none"},
      {"Math.max(...a)", "none"},
      {"Math.max(1, ...[2])", "none"},
      {"Math.max(1, f())", "none"},
      {"Math.max(1, (f(), 2))", "none"},
      {"Math.max(1, x)", "none"},
      {"isNaN(1, 2)", "none"},
      {"isNaN(...[1])", "none"},
      {"parseInt(\"1\", 10, 3)", "none"},
      {"parseInt((f(), \"1\"))", "none"},
      {"parseFloat(\"1\", 2)", "none"},
      {"encodeURI((g(), \"a\"))", "none"},
      {"encodeURI(\"a\", \"b\")", "none"},
      {"\"abc\".charCodeAt(0, f())", "none"},
      {"\"abc\".indexOf(\"b\", f())", "none"},
      {"\"abc\".slice(1, 2, 3)", "none"},
      {"\"abc\".replace(\"a\")", "none"},
      {"\"abc\".replace(f(), \"b\")", "none"},
      {"String.fromCharCode(65, f())", "none"},
      // Joining an array literal converts every element, which may run code or throw.
      {"isNaN([{ toString() { return 1 } }, 2])", "none"},
      {"isFinite([2, { toString() { return 1 } }])", "none"},
      {"Math.abs([[{ toString() { return 1 } }], 2])", "none"},
      {"String.fromCharCode([{ toString() { return 1 } }, 2])", "none"},
      {"\"abc\".charAt([{ toString() { return 1 } }, 2])", "none"},
      // Constant arguments that are not literals.
      {"Math.max(1 + 1, -3, \"4\")", "4"},
      {"Math.min(undefined)", "NaN"},
      {"String.fromCharCode(\"72\", [105])", "\"Hi\""},
  };
  expect_values(std::begin(cases), std::end(cases));
}

// A missing argument acts as undefined, which is why encodeURI() yields the text \"undefined\" and
// isNaN() is true. Lone surrogates and malformed percent sequences make the URI functions throw,
// so they have no value to fold.
TEST(KnownCall, GlobalFunctions) {
  // Without a radix, or with 16, parseInt accepts the 0x prefix, so \"0x1f\" is 31; with 10 it
  // stops at the x and returns 0. Radix 0 means the default, and 1 and 37 fall outside 2 to 36 and
  // give NaN. The digit v is 10 + 21 = 31 in base 32. decodeURI leaves %2f untouched because the
  // slash is reserved, while decodeURIComponent turns it into one.
  const Case cases[] = {
      {"isNaN()", "true"},
      {"isNaN(\"a\")", "true"},
      {"isFinite(\"1\")", "true"},
      {"isFinite()", "false"},
      {"parseInt()", "NaN"},
      {"parseInt(\"  -12px\")", "-12"},
      {"parseInt(\"-0\")", "-0"},
      {"parseInt(\"0x1f\")", "31"},
      {"parseInt(\"0x1f\", 16)", "31"},
      {"parseInt(\"0x1f\", 10)", "0"},
      {"parseInt(\"v\", 32)", "31"},
      {"parseInt(\"11\", 2)", "3"},
      {"parseInt(\"1\", 1)", "NaN"},
      {"parseInt(\"1\", 37)", "NaN"},
      {"parseInt(\"12\", 0)", "12"},
      {"parseInt(\"12\", undefined)", "12"},
      {"parseInt(\"\")", "NaN"},
      {"parseInt(\"\\uFEFF7\")", "7"},
      {"parseInt(\"9007199254740993\")", "none"},
      {"parseFloat(\" 3.14abc\")", "3.14"},
      {"parseFloat(\".5\")", "0.5"},
      {"parseFloat(\"1.e2\")", "100"},
      {"parseFloat(\"1e\")", "1"},
      {"parseFloat(\"-Infinityx\")", "-Infinity"},
      {"parseFloat(\"1_000\")", "1"},
      {"parseFloat()", "NaN"},
      {"encodeURIComponent(\"a b&c\")", "\"a%20b%26c\""},
      {"encodeURI(\"a b&c\")", "\"a%20b&c\""},
      {"encodeURI(\"é\")", "\"%C3%A9\""},
      {"encodeURI()", "\"undefined\""},
      {"encodeURIComponent(\"\\uD800\")", "none"},
      {"decodeURIComponent(\"%41%2f\")", "\"A/\""},
      {"decodeURI(\"%41%2f\")", "\"A%2f\""},
      {"decodeURI(\"%C3\")", "none"},
      {"decodeURI(\"100%\")", "none"},
      {"decodeURIComponent()", "\"undefined\""},
  };
  expect_values(std::begin(cases), std::end(cases));
}

// The sign of zero is part of the result: rounding -0.2 gives -0, and max and min must tell 0 from
// -0 although they compare equal.
TEST(KnownCall, MathNumberAndString) {
  // Math.round sends halves upwards, so -2.5 gives -2. Adding 0.5 and flooring would fail for
  // 0.49999999999999994, whose sum rounds to 1. Math.fround(16777217) is 2^24 + 1, which single
  // precision rounds to 16777216. Math.imul reads 0xffffffff as -1, hence -5. String.fromCharCode
  // keeps 16 bits: 65601 - 65536 = 65, the letter A. One surrogate half alone has no answer, but a
  // matching pair forms a character.
  const Case cases[] = {
      {"Math.round(2.5)", "3"},
      {"Math.round(-2.5)", "-2"},
      {"Math.round(0.49999999999999994)", "0"},
      {"Math.round(-0.5000000000000001)", "-1"},
      {"Math.round(-0.2)", "-0"},
      {"Math.sign(-0)", "-0"},
      {"Math.ceil(-0.5)", "-0"},
      {"Math.floor(-0.5)", "-1"},
      {"Math.trunc(-0.5)", "-0"},
      {"Math.clz32(0)", "32"},
      {"Math.clz32(-1)", "0"},
      {"Math.fround(1.5)", "none"},
      {"Math.fround(2)", "2"},
      {"Math.fround(16777217)", "16777216"},
      {"Math.fround(1e39)", "Infinity"},
      {"Math.fround(NaN)", "NaN"},
      {"Math.sqrt(16)", "4"},
      {"Math.sqrt(2)", "none"},
      {"Math.sqrt(-4)", "NaN"},
      {"Math.sqrt(-0)", "-0"},
      {"Math.cbrt(-8)", "-2"},
      {"Math.cbrt(2)", "none"},
      {"Math.min()", "Infinity"},
      {"Math.max()", "-Infinity"},
      {"Math.max(0, -0)", "0"},
      {"Math.min(0, -0)", "-0"},
      {"Math.max(1, NaN)", "NaN"},
      {"Math.imul(3, 4)", "12"},
      {"Math.imul(0xffffffff, 5)", "-5"},
      {"Math.imul(3)", "0"},
      {"Number.isInteger(5)", "true"},
      {"Number.isInteger(5.5)", "false"},
      {"Number.isInteger(5e-324)", "false"},
      {"Number.isSafeInteger(9007199254740992)", "false"},
      {"Number.isSafeInteger(9007199254740991)", "true"},
      {"Number.isFinite(1e400)", "false"},
      // The predicates do not convert: only number literals are answered.
      {"Number.isNaN(NaN)", "none"},
      {"Number.isFinite(\"1\")", "none"},
      {"String.fromCharCode(72, 105)", "\"Hi\""},
      {"String.fromCharCode(65601)", "\"A\""},
      {"String.fromCharCode(0xD83D)", "none"},
      {"String.fromCharCode(0xD83D, 0xDE00)", "\"😀\""},
      {"String.fromCharCode()", "\"\""},
  };
  expect_values(std::begin(cases), std::end(cases));
}

TEST(KnownCall, ToString) {
  // A radix narrows what is answered: -1 prints without one but not in base 2, and fractions and
  // 4294967296 are refused as well. 1e400 overflows to Infinity, whose text is the same in every
  // radix. Regular expression flags print in canonical order, so /a/ig becomes /a/gi. Calling a
  // method on null or undefined throws, so there is no value.
  const Case cases[] = {
      {"(255).toString(16)", "\"ff\""},
      {"(255).toString(2)", "\"11111111\""},
      {"(255).toString(10)", "\"255\""},
      {"(-1).toString(2)", "none"},
      {"(1.5).toString(2)", "none"},
      {"(4294967296).toString(16)", "none"},
      {"(1e400).toString(7)", "\"Infinity\""},
      {"(1).toString(10.5)", "none"},
      {"(1).toString(37)", "none"},
      {"(1).toString(x)", "none"},
      {"(1).toString()", "\"1\""},
      {"(-1).toString()", "\"-1\""},
      {"/a/g.toString()", "\"/a/g\""},
      {"/a/ig.toString()", "\"/a/gi\""},
      {"/a/g.toString(1)", "none"},
      {"true.toString()", "\"true\""},
      {"\"a\".toString()", "\"a\""},
      {"(12n).toString()", "\"12\""},
      {"null.toString()", "none"},
      {"undefined.toString()", "none"},
      {"(void 0).toString()", "none"},
      {"(f(), 1).toString()", "none"},
      {"x.toString()", "none"},
  };
  expect_values(std::begin(cases), std::end(cases));
}

// Positions count UTF-16 units, not bytes or characters: \"a\" is at index 1 in \"éa\", and the
// emoji has the codes 55357 and 56832. A cut through its middle has no answer, while
// \"a😀\".slice(1) cuts before it and succeeds.
TEST(KnownCall, StringMethods) {
  // Large positions must not wrap: 4294967298 is 2^32 + 2, and cut to 32 bits it would find \"c\"
  // at 2 instead of giving -1. NaN as an end counts as 0, so slice(1, NaN) is empty, but substring
  // swaps its bounds to 0 and 1 and returns \"a\". For lastIndexOf, NaN means searching from the
  // end. A missing search text becomes \"undefined\", found at 1 in \"xundefined\". A replacement
  // containing $& is a pattern, not plain text, and gets no answer.
  const Case cases[] = {
      {"\"abc\".charAt(1)", "\"b\""},
      {"\"abc\".charAt(5)", "\"\""},
      {"\"abc\".charAt(-1)", "\"\""},
      {"\"abc\".charAt(NaN)", "\"a\""},
      {"\"abc\".charAt()", "\"a\""},
      {"\"abc\".charAt(1.9)", "\"b\""},
      {"\"abc\".charAt(Infinity)", "\"\""},
      {"\"😀\".charAt(0)", "none"},
      {"\"😀\".charCodeAt(0)", "55357"},
      {"\"😀\".charCodeAt(1)", "56832"},
      {"\"abc\".charCodeAt(3)", "NaN"},
      {"(\"abc\").charCodeAt(0)", "97"},
      {"\"abcabc\".indexOf(\"c\")", "2"},
      {"\"abcabc\".indexOf(\"c\", 3)", "5"},
      {"\"éa\".indexOf(\"a\")", "1"},
      {"\"abc\".indexOf(\"\", 10)", "3"},
      {"\"abc\".indexOf(\"c\", Infinity)", "-1"},
      {"\"abc\".indexOf(\"a\", -Infinity)", "0"},
      {"\"abc\".indexOf(\"c\", 4294967298)", "-1"},
      {"\"abcabc\".lastIndexOf(\"c\")", "5"},
      {"\"abcabc\".lastIndexOf(\"c\", 4)", "2"},
      {"\"abcabc\".lastIndexOf(\"c\", NaN)", "5"},
      {"\"abcabc\".lastIndexOf(\"c\", undefined)", "5"},
      {"\"abcabc\".lastIndexOf(\"a\", -Infinity)", "0"},
      {"\"abc\".indexOf()", "-1"},
      {"\"xundefined\".indexOf()", "1"},
      {"\"abc\".indexOf(1)", "-1"},
      {"\"a1\".indexOf(1)", "1"},
      {"\"abc\".startsWith(\"ab\")", "true"},
      {"\"abc\".startsWith(x)", "none"},
      {"\"abc\".startsWith(\"b\", 1)", "none"},
      {"\"aXbX\".replace(\"X\", \"-\")", "\"a-bX\""},
      {"\"aXbX\".replaceAll(\"X\", \"-\")", "\"a-b-\""},
      {"\"ab\".replaceAll(\"\", \"-\")", "\"-a-b-\""},
      {"\"a\".replace(\"a\", \"$&\")", "none"},
      {"\"a\".replace(/a/, \"b\")", "none"},
      {"\"a\".replace(\"a\", () => \"b\")", "none"},
      {"\"a\".replace(\"a\", function () {})", "none"},
      {"\"a\".replace(\"a\", 1)", "\"1\""},
      {"\"abcdef\".slice(1, 3)", "\"bc\""},
      {"\"abcdef\".substring(1, 3)", "\"bc\""},
      {"\"abc\".slice(1, undefined)", "\"bc\""},
      {"\"abc\".substring(1, void 0)", "\"bc\""},
      {"\"abc\".substring(1, NaN)", "\"a\""},
      {"\"abc\".slice(1, NaN)", "\"\""},
      {"\"abc\".slice(NaN)", "\"abc\""},
      {"\"abc\".slice()", "\"abc\""},
      {"\"abc\".slice(-1)", "none"},
      {"\"abc\".substring(2, 1)", "none"},
      {"\"abc\".slice(0, 4)", "none"},
      {"\"😀\".slice(1)", "none"},
      {"\"a😀\".slice(1)", "\"😀\""},
      {"\"  a  \".trim()", "\"a\""},
      {"\"  a  \".trimStart()", "\"a  \""},
      {"\"  a  \".trimEnd()", "\"  a\""},
      // U+0085 is no white space of the language, U+FEFF is.
      {"\"\\u0085a\".trim()", "\"\u0085a\""},
      {"\"\\uFEFFa\".trim()", "\"a\""},
      {"\"ß\".toUpperCase()", "\"SS\""},
      {"\"ΑΣ\".toLowerCase()", "\"ας\""},
      {"\"A\".toLowerCase(1)", "none"},
      {"\"\\uD800\".trim()", "none"},
      {"x.trim()", "none"},
  };
  expect_values(std::begin(cases), std::end(cases));
}

TEST(KnownCall, ArgumentlessMethodsReadRecordedStrings) {
  // `x` is recorded as the string `text`, or as the number 1 where `text` is null.
  struct RecordedCase {
    std::string_view source;
    const char* text;
    std::string_view value;
  };
  // The initializer 1 has no trim method, so a string result proves that the recorded text was
  // used.
  const RecordedCase cases[] = {
      {"const x = 1; x.trim()", " a ", "\"a\""},
      {"const x = 1; x.toUpperCase()", "ab", "\"AB\""},
      {"const x = 1; x.trim()", nullptr, "none"},
      // The other string methods take only a literal receiver.
      {"const x = 1; x.charAt(0)", "ab", "none"},
  };
  for (const RecordedCase& c : cases) {
    // A run remembers a single recorded name and value, so each row gets its own, and the constant
    // has to be set before evaluate looks it up.
    EvaluationRun run(c.source);
    run.set_constant("x", c.text != nullptr ? EvaluatedValue::borrowed_string(c.text)
                                            : EvaluatedValue::number(1));
    EXPECT_EQ(describe(run.evaluate()), c.value) << c.source;
  }
}

// `[o] + ""` calls `o.toString()`: an array literal converts without user code only when its
// elements do.
TEST(KnownCall, ArrayLiteralsConvertSafelyOnlyWithSafeElements) {
  // The variable o has no known value and may hold an object with its own toString, so any
  // conversion that reaches it counts as an effect, through nested arrays, unary minus and <
  // alike. Literals, holes and an empty object run no user code when joined, but an object that
  // defines toString does.
  const Case cases[] = {
      {"[1, \"a\", null, , 2n] + \"\"", "free"},
      {"[[1, [2]], {}, /a/, `t`, -1, 1 + 1] + \"\"", "free"},
      {"{ let o; [o] + \"\" }", "effects"},
      {"{ let o; [[o]] + \"\" }", "effects"},
      {"{ let o; -[o] }", "effects"},
      {"{ let o; [o] < 1 }", "effects"},
      {"[{ toString() { return 1 } }] + \"\"", "effects"},
      {"{ let o; [...o] + \"\" }", "effects"},
  };
  for (const Case& c : cases) {
    EvaluationRun run(c.source);
    ASSERT_TRUE(run.parsed()) << c.source;
    // The yes or no answer is turned into the table's words, so the same Case type serves here
    // although no value is evaluated.
    EXPECT_EQ(run.expression_has_side_effects(run.expression()) ? "effects" : "free", c.value)
        << c.source;
  }
}

}  // namespace
}  // namespace velk
