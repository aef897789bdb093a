#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

struct NumberCase {
  std::string_view text;
  std::string_view kinds;
  std::string_view errors;
};

TEST(Numbers, KindsAndErrors) {
  const NumberCase cases[] = {
      {"0", "Decimal", ""},
      {"00", "Octal", ""},
      {"017", "Octal", ""},
      {"08", "Decimal", ""},
      {"0189", "Decimal", ""},
      {"08.5", "Float", ""},
      {"08e1", "PositiveExponential", ""},
      {"017.5", "Octal Float", ""},
      {"1", "Decimal", ""},
      {"123456789", "Decimal", ""},
      {"1.5", "Float", ""},
      {"1.", "Float", ""},
      {".5", "Float", ""},
      {"0.5", "Float", ""},
      {"1e5", "PositiveExponential", ""},
      {"1E+5", "PositiveExponential", ""},
      {"1e-5", "NegativeExponential", ""},
      {"0e1", "PositiveExponential", ""},
      {"1.5e5", "Float", ""},
      {".5e-5", "Float", ""},
      {"0b101", "Binary", ""},
      {"0B1", "Binary", ""},
      {"0o17", "Octal", ""},
      {"0x1F", "Hex", ""},
      {"0XaBc", "Hex", ""},
      {"0b101n", "BinaryBigInt", ""},
      {"0o7n", "OctalBigInt", ""},
      {"0x1Fn", "HexBigInt", ""},
      {"10n", "DecimalBigInt", ""},
      {"0n", "DecimalBigInt", ""},
      {"5..toString", "Float Dot Ident", ""},
      {"1.5.5", "Float Float", ""},
      {"1_000", "Decimal", ""},
      {"0x_1", "", "Invalid Character `_`@2-2"},
      {"0x", "", "Unexpected end of file@2-2"},
      {"0b2", "", "Invalid Character `2`@2-2"},
      {"0b1_", "", "Unexpected end of file@4-4"},
      {"0b1_2", "", "Invalid Character `2`@4-4"},
      {"0b12", "", "Invalid characters after number@3-4"},
      {"1__0", "", "Invalid Character `_`@2-2; Invalid characters after number@2-3"},
      {"1_", "Decimal", "Unexpected end of file@2-2"},
      {"1_.5", "Float", "Invalid Character `.`@2-2"},
      {"1e", "PositiveExponential", "Unexpected end of file@2-2"},
      {"1e+;", "PositiveExponential Semicolon", "Invalid Character `;`@3-3"},
      {"1._5", "", "Invalid characters after number@2-3"},
      {"0_1", "", "Invalid characters after number@1-2"},
      {"0a", "", "Invalid characters after number@1-2"},
      {"017n", "", "Invalid characters after number@3-4"},
      {"09n", "", "Invalid characters after number@2-3"},
      {"1.5n", "", "Invalid characters after number@3-4"},
      {"3in x", "", "Invalid characters after number@1-3"},
      {"3\xC3\xA9x", "", "Invalid characters after number@1-4"},
      {"3a1", "", "Invalid characters after number@1-2"},
      {"0x1g", "", "Invalid characters after number@3-4"},
      {"1n_", "", "Invalid characters after number@2-3"},
  };
  for (const NumberCase& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), c.kinds) << c.text;
    EXPECT_EQ(run.errors(), c.errors) << c.text;
  }
}

TEST(Numbers, TokenCoversTheWholeLiteralAndNotesSeparators) {
  LexRun run("1_000 0x1_F 1.2_3e4_5 12 0b1_0n");
  ASSERT_EQ(run.kinds(), "Decimal Hex Float Decimal BinaryBigInt");
  EXPECT_EQ(run.text(0), "1_000");
  EXPECT_EQ(run.text(2), "1.2_3e4_5");
  EXPECT_EQ(run.text(4), "0b1_0n");
  const bool separators[] = {true, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run.tokens[i].has_separator, separators[i]) << i;
}

TEST(Numbers, AfterNumberErrorEndsTheTokenStream) {
  LexRun run("3in x");
  ASSERT_EQ(run.tokens.size(), 1u);
  EXPECT_EQ(run.tokens[0].kind, TokenKind::Eof);
  EXPECT_EQ(run.lexer.next_token().start, 5u);
}

TEST(DigitConversions, ExactWithOneRounding) {
  // 2^64 + 1: the nearest double is 2^64.
  EXPECT_EQ(hex_digits_to_double("10000000000000001"), 18446744073709551616.0);
  // 2^64 + 2^11 + 1 lies just above the midpoint between 2^64 and 2^64 + 4096.
  String binary = "1";
  for (int bit = 63; bit >= 0; --bit) binary += (bit == 11 || bit == 0) ? '1' : '0';
  ASSERT_EQ(binary.size(), 65u);
  EXPECT_EQ(binary_digits_to_double(binary), 18446744073709551616.0 + 4096.0);
  // Exactly the midpoint rounds to even (down here); one more ulp of the input rounds up.
  EXPECT_EQ(hex_digits_to_double("10000000000000800"), 18446744073709551616.0);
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
  EXPECT_EQ(decimal_text_to_double("0.0000001e-320"), 0.0);
  EXPECT_EQ(decimal_text_to_double("100000e305"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(decimal_text_to_double("0e999999999999"), 0.0);
}

}  // namespace
}  // namespace velk
