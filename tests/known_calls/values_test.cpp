// The known calls on plain values: the edge cases the language fixes, as tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ecmascript/known_calls/numeric_calls.h"
#include "ecmascript/known_calls/string_methods.h"
#include "ecmascript/url_encoding/url_encoding.h"

namespace velk {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// An empty optional stands for `undefined`, which is not the same as NaN: as the end of a slice it
// means the length, while a NaN end in string_substring counts as 0.
const std::optional<double> kUndefined = std::nullopt;

std::string text_of(const std::optional<String>& s) { return s ? std::string(*s) : "<none>"; }

// Same number, -0 and NaN included.
void expect_same(double expected, double actual, const std::string& what) {
  // NaN compares unequal even to itself, so it has to be handled before the equality check.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what;
    return;
  }
  EXPECT_EQ(expected, actual) << what;
  // 0.0 == -0.0 holds, so only the sign bit tells the two zeros apart.
  EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what;
}

// Folds the three outcomes into one string so that a table row can name any of them. The "="
// prefix marks Unchanged: "=abc" means the call reported that nothing changed, not merely that it
// returned equal text.
std::string uri(UriFunction f, std::string_view text) {
  UriResult r = apply_uri_function(f, text);
  if (r.outcome == UriResult::Outcome::Fails) return "<throws>";
  if (r.outcome == UriResult::Outcome::Unchanged) return "=" + std::string(text);
  return std::string(r.text);
}

// The component functions treat reserved characters as data and the whole-URI ones leave them
// alone. So `&` becomes %26 only for EncodeUriComponent, and "%41%2f" decodes to "A/" as a
// component but to "A%2f" as a URI, where the kept escape also keeps its lower-case digit.
TEST(UriFunctions, EncodeAndDecodeLikeTheEngine) {
  struct Case {
    UriFunction function;
    const char* input;
    const char* expected;
  } cases[] = {
      {UriFunction::EncodeUriComponent, "a b&c", "a%20b%26c"},
      {UriFunction::EncodeUri, "a b&c", "a%20b&c"},
      {UriFunction::EncodeUri, "\xC3\xA9", "%C3%A9"},
      {UriFunction::EncodeUri, "%", "%25"},
      {UriFunction::EncodeUriComponent, "abc", "=abc"},
      // A lone surrogate (here in its three-byte form) makes the engine throw.
      {UriFunction::EncodeUri, "\xED\xA0\x80", "<throws>"},
      {UriFunction::DecodeUriComponent, "%41%2f", "A/"},
      {UriFunction::DecodeUri, "%41%2f", "A%2f"},
      {UriFunction::DecodeUri, "%C3%A9", "\xC3\xA9"},
      {UriFunction::DecodeUri, "%C3", "<throws>"},
      {UriFunction::DecodeUri, "%4", "<throws>"},
      {UriFunction::DecodeUri, "%zz", "<throws>"},
      {UriFunction::DecodeUri, "100%", "<throws>"},
      {UriFunction::DecodeUri, "abc", "=abc"},
      // Overlong forms, encoded surrogates and code points past U+10FFFF throw.
      {UriFunction::DecodeUriComponent, "%C0%AF", "<throws>"},
      {UriFunction::DecodeUriComponent, "%ED%A0%80", "<throws>"},
      {UriFunction::DecodeUriComponent, "%F4%90%80%80", "<throws>"},
      // An escaped lead byte is not completed by a raw character.
      {UriFunction::DecodeUriComponent, "%C3\xC3\xA9", "<throws>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, uri(c.function, c.input)) << c.input;
}

// Positions count UTF-16 units although the text is held as UTF-8 bytes. Fractions, infinities and
// NaN are settled before the search, and each call has its own rule for negative or crossed
// positions.
TEST(StringMethods, PositionsAreIntegersClampedToTheString) {
  EXPECT_EQ(-1, string_index_of("abc", "c", kInf));
  EXPECT_EQ(2, string_index_of("abc", "c", -kInf));
  // An empty needle matches at the clamped start, so 10 becomes the length, 3.
  EXPECT_EQ(3, string_index_of("abc", "", 10));
  EXPECT_EQ(5, string_index_of("abcabc", "c", 3));
  // The two-byte character is one unit, which puts `a` at 1. The literal is split because `a` is a
  // hex digit and would otherwise be taken into the escape before it.
  EXPECT_EQ(1, string_index_of("\xC3\xA9"
                               "a",
                               "a", kUndefined));
  // A character beyond U+FFFF takes two units, 0 and 1, so `a` is at 2 and `b` at 3.
  EXPECT_EQ(3, string_index_of("\xF0\x9F\x98\x80"
                               "ab",
                               "b", kUndefined));
  // Here NaN means "search from the end", unlike the other positions, where it becomes 0.
  EXPECT_EQ(5, string_last_index_of("abcabc", "c", kNaN));
  // The position limits where a match may start: of the `c` at 2 and the one at 5, only the first
  // starts at or before 4.
  EXPECT_EQ(2, string_last_index_of("abcabc", "c", 4));
  EXPECT_EQ(-1, string_last_index_of("abcabc", "c", 0));
  EXPECT_EQ(0, string_last_index_of("abc", "a", -5));
  EXPECT_EQ(3, string_last_index_of("abc", "", kUndefined));
  EXPECT_EQ("bc", text_of(string_slice("abc", 1, kUndefined)));
  // slice counts a negative position from the end: 3 - 1 = 2.
  EXPECT_EQ("c", text_of(string_slice("abc", -1, kUndefined)));
  EXPECT_EQ("", text_of(string_slice("abc", 2, 1)));
  EXPECT_EQ("abc", text_of(string_slice("abc", kNaN, kUndefined)));
  // substring turns NaN into 0 and then swaps crossed ends, so (1, 0) reads as (0, 1). The next
  // check swaps (2, 1) the same way, where slice gave "".
  EXPECT_EQ("a", text_of(string_substring("abc", 1, kNaN)));
  EXPECT_EQ("b", text_of(string_substring("abc", 2, 1)));
  EXPECT_EQ("abc", text_of(string_substring("abc", -kInf, kInf)));
  // Position 1 falls between the halves of the pair. The remaining lone surrogate has no valid
  // UTF-8 form, so there is no result.
  EXPECT_EQ("<none>", text_of(string_slice("\xF0\x9F\x98\x80", 1, kUndefined)));
}

TEST(StringMethods, CharactersAndReplacement) {
  EXPECT_EQ("b", text_of(string_char_at("abc", 1.9)));
  // An index outside the string gives "" and is not clamped to the nearest character.
  EXPECT_EQ("", text_of(string_char_at("abc", -1)));
  EXPECT_EQ("a", text_of(string_char_at("abc", kNaN)));
  EXPECT_EQ("", text_of(string_char_at("abc", kInf)));
  EXPECT_EQ("<none>", text_of(string_char_at("\xF0\x9F\x98\x80", 0)));
  // A single half can be returned as a number though not as text. U+1F600 less 0x10000 is 0xF600,
  // which splits into 0xD800 + 0x3D = 55357 and 0xDC00 + 0x200 = 56832.
  EXPECT_EQ(55357, string_char_code_at("\xF0\x9F\x98\x80", 0).value_or(0));
  EXPECT_EQ(56832, string_char_code_at("\xF0\x9F\x98\x80", 1).value_or(0));
  EXPECT_FALSE(string_char_code_at("abc", 3));
  // The last argument selects every match instead of just the first.
  EXPECT_EQ("a-bX", text_of(string_replace("aXbX", "X", "-", false)));
  EXPECT_EQ("a-b-", text_of(string_replace("aXbX", "X", "-", true)));
  // An empty pattern matches before each unit and once more at the end; without the flag only the
  // match at 0 is replaced.
  EXPECT_EQ("-a-b-", text_of(string_replace("ab", "", "-", true)));
  EXPECT_EQ("-ab", text_of(string_replace("ab", "", "-", false)));
  // Between the halves of a pair the result is no longer text.
  EXPECT_EQ("<none>", text_of(string_replace("\xF0\x9F\x98\x80", "", "-", true)));
  // The language's white space: U+FEFF is trimmed, U+0085 is not.
  EXPECT_EQ("a", std::string(string_trim("\xEF\xBB\xBF"
                                         "a \n",
                                         TrimEnds::Both)));
  EXPECT_EQ(
      "\xC2\x85"
      "a",
      std::string(string_trim("\xC2\x85"
                              "a",
                              TrimEnds::Both)));
}

TEST(StringMethods, CaseMappingFollowsContextAndRefusesUnstableCharacters) {
  EXPECT_EQ("SS", text_of(string_to_upper_case("\xC3\x9F")));
  EXPECT_EQ("\xCE\xB1\xCF\x82", text_of(string_to_lower_case("\xCE\x91\xCE\xA3")));  // ΑΣ → ας
  EXPECT_EQ("\xCF\x83", text_of(string_to_lower_case("\xCE\xA3")));   // Σ alone → σ
  EXPECT_EQ("i\xCC\x87", text_of(string_to_lower_case("\xC4\xB0")));  // İ → i̇
  EXPECT_EQ("abc", text_of(string_to_lower_case("abc")));
  // ƛ got its capital in Unicode 16, ɤ too: an engine's answer depends on its tables.
  EXPECT_EQ("<none>", text_of(string_to_upper_case("\xC6\x9B")));
  EXPECT_EQ("<none>", text_of(string_to_upper_case("\xC9\xA4")));
  // One refused character refuses the whole text, the plain `a` before it included.
  EXPECT_EQ("<none>", text_of(string_to_upper_case("a\xE2\xB0\x80")));
}

TEST(StringMethods, NumberAndRegExpTexts) {
  EXPECT_EQ("ff", text_of(number_to_string_radix(255, 16)));
  EXPECT_EQ("11111111", text_of(number_to_string_radix(255, 2)));
  EXPECT_EQ("0", text_of(number_to_string_radix(-0.0, 2)));
  // Outside radix 10 a fraction, a negative number or 4294967296 gets no answer, while the same
  // 1.5 in radix 10 does.
  EXPECT_EQ("<none>", text_of(number_to_string_radix(1.5, 2)));
  EXPECT_EQ("<none>", text_of(number_to_string_radix(4294967296, 16)));
  EXPECT_EQ("<none>", text_of(number_to_string_radix(-1, 2)));
  EXPECT_EQ("-Infinity", text_of(number_to_string_radix(-kInf, 7)));
  EXPECT_EQ("1.5", text_of(number_to_string_radix(1.5, 10)));
  // Radix 37 lies outside the language's range of 2 to 36, where an engine throws.
  EXPECT_EQ("<none>", text_of(number_to_string_radix(1, 37)));
  // Flags come out in alphabetical order, whatever order they were given in.
  EXPECT_EQ("/a/gi", std::string(regexp_literal_text("a", "ig")));
  EXPECT_EQ("/a/dgimsuy", std::string(regexp_literal_text("a", "yusmigd")));
}

TEST(NumericCalls, ParseIntAndParseFloat) {
  struct Case {
    const char* text;
    std::optional<double> radix;
    // No value means the call declines to answer, as for 2^53; NaN is an answer like any other
    // number.
    std::optional<double> expected;
  } cases[] = {
      {"  -12px", kUndefined, -12},
      {"-0", kUndefined, -0.0},
      {"0x1f", kUndefined, 31},
      {"0x1f", 16, 31},
      {"0x1f", 10, 0},
      {"1f", 16, 31},
      {"z", 36, 35},
      {"v", 32, 31},
      {"11", 2, 3},
      {"1", 1, kNaN},
      {"1", 37, kNaN},
      {"", kUndefined, kNaN},
      {"x", kUndefined, kNaN},
      {"12", 0, 12},
      {"12", kNaN, 12},
      {"12", 4294967306.0, 12},
      {"4294967296", kUndefined, 4294967296.0},
      {"9007199254740992", kUndefined, std::nullopt},
      {"\xEF\xBB\xBF"
       "7",
       kUndefined, 7},
      {"\xC2\x85"
       "7",
       kUndefined, kNaN},
  };
  // The radix is wrapped to 32 bits first: 4294967306 is 2^32 + 10 and so means 10. After that, 0
  // counts as not given, and 1 and 37 give NaN.
  for (const Case& c : cases) {
    std::optional<double> got = parse_int_text(c.text, c.radix);
    // ASSERT stops the test on a mismatch, so *c.expected is only read when it holds a value.
    ASSERT_EQ(c.expected.has_value(), got.has_value()) << c.text;
    if (got) expect_same(*c.expected, *got, c.text);
  }
  // The longest numeric prefix counts: "1e" drops its unfinished exponent and "1_000" stops at the
  // underscore. With no digit at all, as in "." or "+.e1", the result is NaN.
  struct FloatCase {
    const char* text;
    double expected;
  } floats[] = {{" 3.14abc", 3.14}, {".5", 0.5},           {"1.", 1},    {"1.e2", 100},
                {"1e", 1},          {"-Infinityx", -kInf}, {"1_000", 1}, {"abc", kNaN},
                {"-.5e-1x", -0.05}, {"-0", -0.0},          {".", kNaN},  {"+.e1", kNaN}};
  for (const FloatCase& c : floats) expect_same(c.expected, parse_float_text(c.text), c.text);
}

TEST(NumericCalls, MathAndNumber) {
  // Halves round towards +Infinity, so -2.5 gives -2. The row 0.49999999999999994 catches floor(x
  // + 0.5), whose sum already rounds up to 1. math_clz32 converts to 32 unsigned bits first: -1
  // has all bits set and gives 0, Infinity becomes 0 and gives 32.
  struct Case {
    double (*function)(double);
    double input;
    double expected;
  } cases[] = {
      {math_round, 2.5, 3},
      {math_round, -2.5, -2},
      {math_round, 0.49999999999999994, 0},
      {math_round, -0.5000000000000001, -1},
      {math_round, -0.4, -0.0},
      {math_round, 4503599627370495.5, 4503599627370496},
      {math_sign, -0.0, -0.0},
      {math_sign, -3, -1},
      {math_clz32, 0, 32},
      {math_clz32, 1, 31},
      {math_clz32, -1, 0},
      {math_clz32, kInf, 32},
  };
  for (const Case& c : cases) expect_same(c.expected, c.function(c.input), std::to_string(c.input));
  EXPECT_FALSE(number_is_integer(5e-324));
  EXPECT_TRUE(number_is_integer(5));
  EXPECT_FALSE(number_is_integer(kInf));
  EXPECT_FALSE(number_is_safe_integer(9007199254740992));
  EXPECT_TRUE(number_is_safe_integer(-9007199254740991));
  // 4294967295 wraps to -1 as a 32-bit integer, and -1 * 5 = -5.
  expect_same(-5, math_imul(4294967295.0, 5), "imul");
  // C++ has no zero-length arrays, so an empty span over a one-element array stands for a call
  // without arguments.
  const double none[] = {0};
  expect_same(kInf, math_min(std::span<const double>(none, 0)), "min()");
  // The zeros compare equal, yet max has to pick +0 and min -0, which a plain `<` cannot decide.
  const double zeros[] = {0, -0.0};
  expect_same(0, math_max(zeros), "max(0, -0)");
  expect_same(-0.0, math_min(zeros), "min(0, -0)");
  const double with_nan[] = {1, kNaN};
  expect_same(kNaN, math_max(with_nan), "max(1, NaN)");
  // NaN is an exact answer here, whereas sqrt(2) below has none. Each fallback differs from the
  // expected number, so a missing result fails the check.
  expect_same(kNaN, math_exact_sqrt(-4).value_or(0), "sqrt(-4)");
  expect_same(-0.0, math_exact_sqrt(-0.0).value_or(1), "sqrt(-0)");
  EXPECT_FALSE(math_exact_sqrt(2));
  expect_same(-2, math_exact_cbrt(-8).value_or(0), "cbrt(-8)");
  EXPECT_FALSE(math_exact_cbrt(2));
  const double hi[] = {72, 105};
  EXPECT_EQ("Hi", text_of(string_from_char_codes(hi)));
  // Codes are taken modulo 65536: 65601 - 65536 = 65, which is `A`.
  const double wrapped[] = {65601};
  EXPECT_EQ("A", text_of(string_from_char_codes(wrapped)));
  const double lone[] = {0xD83D};
  EXPECT_EQ("<none>", text_of(string_from_char_codes(lone)));
  const double pair[] = {0xD83D, 0xDE00};
  EXPECT_EQ("\xF0\x9F\x98\x80", text_of(string_from_char_codes(pair)));
}

}  // namespace
}  // namespace velk
