/*
 * Feeds number literals to the lexer through `LexRun` and compares the token kinds and diagnostics
 * it collects. The first test runs a table of short texts, each with a fresh lexer. The other two
 * look at the tokens themselves: the text they cover, the separator flag, and where the stream
 * stops after a malformed literal.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

struct NumberCase {
  std::string_view text;
  // Kind names without the final `Eof`, so an empty string means that `Eof` was the first token.
  std::string_view kinds;
  std::string_view errors;
};

TEST(Numbers, KindsAndErrors) {
  // `017.5` splits in two because a leading-zero octal takes no fraction, while the `8` in `08.5`
  // makes that literal decimal. With a fraction and an exponent together the kind is `Float`; the
  // exponential kinds are for literals without a fraction. A trailing separator still yields a
  // token in `1_`, but not in `0b1_`. In `3\xC3\xA9x` the span 1-4 counts bytes: two for the
  // accented letter and one for `x`.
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
  // `12` sits between literals with separators, so a flag carried over from an earlier token would
  // show up here.
  const bool separators[] = {true, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run.tokens[i].has_separator, separators[i]) << i;
}

TEST(Numbers, AfterNumberErrorEndsTheTokenStream) {
  LexRun run("3in x");
  ASSERT_EQ(run.tokens.size(), 1u);
  EXPECT_EQ(run.tokens[0].kind, TokenKind::Eof);
  // The text is five bytes long: lexing has jumped past `x` to the end, and a further call still
  // answers from there.
  EXPECT_EQ(run.lexer.next_token().start, 5u);
}

}  // namespace
}  // namespace velk
