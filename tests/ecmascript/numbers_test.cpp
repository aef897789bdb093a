/*
 * Checks conversions between doubles, big integers and text in both directions, against local
 * tables and single cases. Parsing a big integer returns an optional: `big_text` flattens it to
 * one string so that failures and values share a table, while other tests dereference it and so
 * need texts that parse. `expect_same_double` compares results where NaN or the sign of zero
 * matters. The digit conversions near the end concentrate on ties and on the limits of the double
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "ecmascript/numbers/big_int.h"
#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/string_to_number.h"
#include "ecmascript/numbers/white_space.h"

namespace velk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The buffer holds exactly the longest text: a sign, "0.", five zeros and 17 digits make 1 + 2 + 5
// + 17 = 25 characters. No room is left for a terminator, so the string is built from the returned
// length.
std::string shortest(double value) {
  char buffer[25];
  return std::string(buffer, write_shortest_number(buffer, value));
}

TEST(NumberToString, LanguageLayout) {
  struct Case {
    double value;
    std::string_view text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-5, "-5"},
      {0.5, "0.5"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {123.456, "123.456"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {1.2345678901234568e20, "123456789012345680000"},
      {1e-6, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {-1e-7, "-1e-7"},
      {0.000123, "0.000123"},
      {9007199254740992.0, "9007199254740992"},
      {9007199254740991.0, "9007199254740991"},
      {9007199254740994.0, "9007199254740994"},
      {-123456789012345.0, "-123456789012345"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
      {std::ldexp(1.0, -44), "5.684341886080802e-14"},
      // The longest text: a negative number of 17 digits after "0." and five zeros.
      {-1.2345678901234567e-6, "-0.0000012345678901234567"},
      {1e100, "1e+100"},
      {4294967295.0, "4294967295"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortest(c.value), c.text) << c.text;
    EXPECT_EQ(number_to_js_string(c.value).view(), c.text) << c.text;
  }
  EXPECT_EQ(number_to_js_string(kNaN).view(), "NaN");
  EXPECT_EQ(number_to_js_string(kInfinity).view(), "Infinity");
  EXPECT_EQ(number_to_js_string(-kInfinity).view(), "-Infinity");
}

TEST(NumberToString, DecimalDigits) {
  const std::uint32_t values[] = {0, 7, 10, 99, 100, 12345, 99999999, 100000000, 999999999};
  for (std::uint32_t v : values) {
    // Ten characters fit the largest 32-bit value, 4294967295, without a terminator; the returned
    // count marks the end.
    char buffer[10];
    int count = write_decimal_digits(v, buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), std::to_string(v));
  }
}

// Same bits, so that NaN equals NaN and -0 differs from +0.
void expect_same_double(double actual, double expected, std::string_view text) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << text;
  } else {
    EXPECT_EQ(actual, expected) << text;
    // `==` takes 0.0 and -0.0 as equal, so the sign is compared too: "-0" has to give -0.0, while
    // "1e-1000" has to underflow to +0.0.
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << text;
  }
}

TEST(StringToNumber, Table) {
  struct Case {
    std::string_view text;
    double value;
  };
  // After trimming, the whole text must be one numeral: "1 2" and "1e+" give NaN, yet blank text
  // gives 0. A sign may precede decimal digits or `Infinity` but not a radix prefix, and a decimal
  // too large for a double becomes an infinity, not NaN.
  const Case cases[] = {
      {"", 0},
      {"  ", 0},
      {" 12 ", 12},
      {"\n12\u2028", 12},
      {"\t\v\f\r 12\u00A0\u1680\u2000\u200A\u202F\u205F\u3000\uFEFF", 12},
      {"\u008512", kNaN},  // next line is no white space for the language
      {"1 2", kNaN},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0b101", 5},
      {"0o17", 15},
      {"0B2", kNaN},
      {"0x", kNaN},
      {"0x+1", kNaN},
      {"0x-1", kNaN},
      {"-0x10", kNaN},
      {"0x1_0", kNaN},
      {"0x100000000", 4294967296.0},
      {"0x1fffffffffffff", 9007199254740991.0},
      {"Infinity", kInfinity},
      {"+Infinity", kInfinity},
      {"-Infinity", -kInfinity},
      {"infinity", kNaN},
      {"INF", kNaN},
      {"-inf", kNaN},
      {"+-Infinity", kNaN},
      {"Infinityx", kNaN},
      {".5", 0.5},
      {"5.", 5},
      {".", kNaN},
      {"+.5e1", 5},
      {"-.5", -0.5},
      {"1e1000", kInfinity},
      {"-1e1000", -kInfinity},
      {"1e-1000", 0},
      {"-0", -0.0},
      {"+0", 0},
      {"00012", 12},
      {"1_000", kNaN},
      {"NaN", kNaN},
      {"1e", kNaN},
      {"1e+", kNaN},
      {"e5", kNaN},
      {"--1", kNaN},
      {"1n", kNaN},
      {"12345678901234567890123", 1.2345678901234568e22},
      {"0.30000000000000004", 0.30000000000000004},
  };
  for (const Case& c : cases) expect_same_double(string_to_number(c.text), c.value, c.text);
}

TEST(WhiteSpace, LanguageSetAtBothEnds) {
  EXPECT_EQ(trim_js_white_space("\uFEFF a \u2029"), "a");
  EXPECT_EQ(trim_js_white_space("\u0085a"), "\u0085a");
  EXPECT_EQ(trim_js_white_space_start(" a "), "a ");
  EXPECT_EQ(trim_js_white_space_end(" a\u3000"), " a");
  EXPECT_EQ(trim_js_white_space("\u3000"), "");
  // U+00E9 is C3 A9 in UTF-8 and shares its last byte with U+2029, E2 80 A9, so a trim that judged
  // by single bytes would cut the letter in half.
  EXPECT_EQ(trim_js_white_space("\u00e9"), "\u00e9");
}

TEST(ToInt32, Table) {
  struct Case {
    double value;
    std::int32_t result;
  };
  // The value is cut toward zero, reduced modulo 2^32 and, from 2^31 up, lowered by 2^32:
  // 4294967295 becomes -1, and -2147483649 becomes 2147483647. NaN and the infinities give 0. The
  // smallest result is spelled -2147483647 - 1 because 2147483648 does not fit an `int`.
  const Case cases[] = {
      {2147483648.0, -2147483647 - 1},
      {4294967296.0 + 5, 5},
      {-1.9, -1},
      {1.9, 1},
      {4294967295.0, -1},
      {1e20, 1661992960},
      {-1e20, -1661992960},
      {kNaN, 0},
      {kInfinity, 0},
      {-kInfinity, 0},
      {-0.0, 0},
      {-2147483649.0, 2147483647},
      {9007199254740991.0, -1},
      {1.8446744073709552e19, 0},
      {std::numeric_limits<double>::max(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(to_int32(c.value), c.result) << c.value;
  EXPECT_EQ(to_uint32(-1), 4294967295u);
}

// "none" or the decimal text of the value.
std::string big_text(const std::optional<BigInt>& value) {
  if (!value.has_value()) return "none";
  return std::string(value->to_decimal());
}

TEST(StringToBigInt, Table) {
  struct Case {
    std::string_view text;
    std::string_view value;
  };
  // Blank text is zero and leading zeros stay decimal, so "012" is 12. A sign goes with decimal
  // digits only, and a fraction, exponent or separator makes the text fail. The last row needs
  // more than 64 bits.
  const Case cases[] = {
      {"", "0"},
      {"  ", "0"},
      {" 12 ", "12"},
      {"-12", "-12"},
      {"+12", "12"},
      {"0x1f", "31"},
      {"0X1F", "31"},
      {"0o17", "15"},
      {"0b101", "5"},
      {"0b2", "none"},
      {"012", "12"},
      {"000", "0"},
      {"00", "0"},
      {"-0", "0"},
      {"1.0", "none"},
      {"1e3", "none"},
      {"\v1\v", "1"},
      {"\uFEFF7", "7"},
      {"\u00857", "none"},
      {"1_000", "none"},
      {"0x-1", "none"},
      {"-0x1", "none"},
      {"0x", "none"},
      {"-", "none"},
      {"+", "none"},
      {"1 2", "none"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
  };
  for (const Case& c : cases) EXPECT_EQ(big_text(string_to_big_int(c.text)), c.value) << c.text;
  EXPECT_EQ(string_to_big_int("-0")->sign(), BigIntSign::NoSign);
}

TEST(BigIntLiteralText, Table) {
  struct Case {
    std::string_view text;
    std::string_view value;
  };
  // Two rules differ from `string_to_big_int`: empty text fails instead of giving zero, and an
  // underscore between digits is skipped, so "1_000" is 1000. An underscore before the first digit
  // still fails, with or without a sign.
  const Case cases[] = {
      {"123", "123"}, {"-5", "-5"},    {"+5", "5"},     {"", "none"},   {"1_000", "1000"},
      {"_1", "none"}, {"-_1", "none"}, {"+-1", "none"}, {"1a", "none"}, {"0", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(big_text(parse_bigint_literal_text(c.text)), c.value) << c.text;
  }
  EXPECT_EQ(parse_bigint_literal_text("10")->sign(), BigIntSign::Plus);
  EXPECT_EQ(parse_bigint_literal_text("0")->sign(), BigIntSign::NoSign);
}

TEST(BigInt, ToUint32AndCompareWithNumber) {
  EXPECT_EQ(bigint_to_uint32(*string_to_big_int("4294967295")), 4294967295u);
  EXPECT_EQ(bigint_to_uint32(*string_to_big_int("4294967296")), std::nullopt);
  EXPECT_EQ(bigint_to_uint32(*string_to_big_int("-1")), std::nullopt);
  EXPECT_EQ(bigint_to_uint32(BigInt()), 0u);
  struct Case {
    std::string_view big;
    double number;
    std::optional<Ordering> order;
  };
  // The comparison has to be exact. 9007199254740993 is 2^53 + 1, which no double can hold:
  // converting it first would round to 2^53 and report `Equal`. Cutting off the number's fraction
  // would fail likewise, as 1 against 1.5 must be `Less`. NaN and infinity give no order.
  const Case cases[] = {
      {"1", 2, Ordering::Less},
      {"1", 1.5, Ordering::Less},
      {"2", 1.5, Ordering::Greater},
      {"1", 1, Ordering::Equal},
      {"-1", -1.5, Ordering::Greater},
      {"-2", -1.5, Ordering::Less},
      {"0", -0.0, Ordering::Equal},
      {"0", 0.5, Ordering::Less},
      {"9007199254740993", 9007199254740992.0, Ordering::Greater},
      {"1", kNaN, std::nullopt},
      {"1", kInfinity, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_bigint_with_number(*string_to_big_int(c.big), c.number), c.order) << c.big;
  }
}

TEST(BigInt, BitwiseInTwosComplement) {
  auto big = [](std::string_view text) { return *string_to_big_int(text); };
  EXPECT_EQ(big("5").bit_and(big("3")).to_decimal(), "1");
  EXPECT_EQ(big("-1").bit_or(big("0")).to_decimal(), "-1");
  // Negative operands act as if sign-extended without end: -6 ends in ...1010, and with 0111 that
  // leaves 0010, which is 2.
  EXPECT_EQ(big("-6").bit_and(big("7")).to_decimal(), "2");
  EXPECT_EQ(big("5").bit_xor(big("-1")).to_decimal(), "-6");
  EXPECT_EQ(big("0").bit_not().to_decimal(), "-1");
  EXPECT_EQ(big("1").bit_not().to_decimal(), "-2");
  EXPECT_EQ(big("1").plus(big("-3")).to_decimal(), "-2");
  EXPECT_EQ(big("7").negated().to_decimal(), "-7");
  EXPECT_EQ(BigInt::from_double_truncated(-2.9)->to_decimal(), "-2");
  EXPECT_EQ(BigInt::from_double_truncated(kNaN).has_value(), false);
}

TEST(DigitConversions, ExactWithOneRounding) {
  // 2^64 + 1: the nearest double is 2^64.
  EXPECT_EQ(hex_digits_to_double("10000000000000001"), 18446744073709551616.0);
  // 2^64 + 2^11 + 1 lies just above the midpoint between 2^64 and 2^64 + 4096.
  String binary = "1";
  // The leading "1" is bit 64; the loop appends bits 63 down to 0 and sets only 11 and 0, for 65
  // digits in all.
  for (int bit = 63; bit >= 0; --bit) binary += (bit == 11 || bit == 0) ? '1' : '0';
  ASSERT_EQ(binary.size(), 65u);
  // Doubles from 2^64 up lie 4096 apart. 2^11 is half a step, a tie by itself, so the lowest bit
  // alone decides that the result goes up; dropping it early would round down to 2^64.
  EXPECT_EQ(binary_digits_to_double(binary), 18446744073709551616.0 + 4096.0);
  // Exactly the midpoint rounds to even (down here); one more ulp of the input rounds up.
  EXPECT_EQ(hex_digits_to_double("10000000000000800"), 18446744073709551616.0);
  // 0x1800 is 6144, halfway between 4096 and 8192. The tie goes to 2^64 + 8192, whose significand
  // is even.
  EXPECT_EQ(hex_digits_to_double("10000000000001800"), 18446744073709551616.0 + 8192.0);
  // 2^53 + 1 in octal: a tie, to even.
  EXPECT_EQ(octal_digits_to_double("400000000000000001"), 9007199254740992.0);
  EXPECT_EQ(octal_digits_to_double("400000000000000003"), 9007199254740996.0);
  EXPECT_EQ(hex_digits_to_double("fFfFfFfFfFfFfFfF"), 18446744073709551615.0);
  EXPECT_EQ(hex_digits_to_double("0000000000000000000001"), 1.0);
  EXPECT_EQ(hex_digits_to_double("000"), 0.0);
  // Rounding up into the next binade, and beyond the largest double.
  EXPECT_EQ(hex_digits_to_double("1fffffffffffffff"), 2305843009213693952.0);
  String huge(300, 'f');
  EXPECT_EQ(hex_digits_to_double(huge), std::numeric_limits<double>::infinity());
  String largest = "f";  // 0xfffffffffffff8 × 16^242 is the largest double
  largest += "ffffffffffff8";
  // 14 digits and 242 zeros make 256 digits, or 1024 bits. The top 53 bits are ones and the rest
  // zeros, so the value is exact and must not tip over into infinity.
  largest += String(242, '0');
  EXPECT_EQ(hex_digits_to_double(largest), std::numeric_limits<double>::max());
}

TEST(DigitConversions, SeparatorsAreSkipped) {
  EXPECT_EQ(hex_digits_with_separators_to_double("1_0000_0000_0000_0001"), 18446744073709551616.0);
  EXPECT_EQ(octal_digits_with_separators_to_double("7_7"), 63.0);
  EXPECT_EQ(binary_digits_with_separators_to_double("1_0_1"), 5.0);
}

TEST(DigitConversions, DecimalTextIsCorrectlyRounded) {
  EXPECT_EQ(decimal_text_to_double("12345678901234567890"), 12345678901234567890.0);
  EXPECT_EQ(decimal_text_to_double("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(decimal_text_to_double("9007199254740995"), 9007199254740996.0);
  EXPECT_EQ(decimal_text_to_double("0.1"), 0.1);
  EXPECT_EQ(decimal_text_to_double(".5"), 0.5);
  EXPECT_EQ(decimal_text_to_double("5."), 5.0);
  EXPECT_EQ(decimal_text_to_double("08.5"), 8.5);
  EXPECT_EQ(decimal_text_to_double("1e-7"), 1e-7);
  EXPECT_EQ(decimal_text_to_double("1E+5"), 1e5);
  EXPECT_EQ(decimal_text_to_double("2.2250738585072011e-308"), 2.2250738585072011e-308);
  EXPECT_EQ(decimal_text_to_double("5e-324"), 5e-324);
  EXPECT_EQ(decimal_text_to_double("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(decimal_text_to_double("1e-400"), 0.0);
  // Digits and exponent have to be judged together: this is 1e-327, under half the smallest
  // subnormal, and the next text is 1e310, although neither exponent alone is out of range.
  EXPECT_EQ(decimal_text_to_double("0.0000001e-320"), 0.0);
  EXPECT_EQ(decimal_text_to_double("100000e305"), std::numeric_limits<double>::infinity());
  // Zero digits win over an exponent that does not even fit 32 bits.
  EXPECT_EQ(decimal_text_to_double("0e999999999999"), 0.0);
}

}  // namespace
}  // namespace velk
