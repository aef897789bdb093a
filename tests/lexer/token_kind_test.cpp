/*
 * Pins down the token kinds without running a lexer: their numbers, their two kinds of text, the
 * keyword lookup and the predicates that sort them into groups. Several tests use kinds at the
 * edges of a group, so a kind inserted, moved or dropped in the enumeration shows up here.
 */
#include "parser/lexer/token_kind.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(TokenKind, NumbersAreFixed) {
  struct Case {
    TokenKind kind;
    int number;
  };
  // A sample rather than the full list, with many entries at the first or last number of a group.
  // A kind added in the middle shifts the numbers after it, so the next listed entry fails.
  const Case cases[] = {
      {TokenKind::Eof, 0},
      {TokenKind::Undetermined, 1},
      {TokenKind::Skip, 2},
      {TokenKind::HashbangComment, 3},
      {TokenKind::Ident, 4},
      {TokenKind::Await, 5},
      {TokenKind::With, 38},
      {TokenKind::Async, 39},
      {TokenKind::Override, 79},
      {TokenKind::Implements, 80},
      {TokenKind::Let, 82},
      {TokenKind::Static, 87},
      {TokenKind::Yield, 88},
      {TokenKind::True, 89},
      {TokenKind::Null, 91},
      {TokenKind::Amp, 92},
      {TokenKind::GtEq, 106},
      {TokenKind::RAngle, 130},
      {TokenKind::ShiftRight3Eq, 139},
      {TokenKind::Arrow, 148},
      {TokenKind::Decimal, 149},
      {TokenKind::Hex, 153},
      {TokenKind::HexBigInt, 159},
      {TokenKind::Str, 160},
      {TokenKind::RegExp, 161},
      {TokenKind::NoSubstitutionTemplate, 162},
      {TokenKind::TemplateTail, 165},
      {TokenKind::PrivateIdentifier, 166},
      {TokenKind::JSXText, 167},
      {TokenKind::At, 168},
  };
  for (const Case& c : cases) EXPECT_EQ(kind_number(c.kind), c.number) << kind_name(c.kind);
}

TEST(TokenKind, DisplayTextsAndNames) {
  struct Case {
    TokenKind kind;
    std::string_view text;
    std::string_view name;
  };
  // The display text is not unique: `Float`, `PositiveExponential` and `NegativeExponential` all
  // show as `float`, and only the name tells them apart. For keywords the text is the source
  // spelling, `keyof`, while the name is `KeyOf`.
  const Case cases[] = {
      {TokenKind::Eof, "EOF", "Eof"},
      {TokenKind::Undetermined, "Unknown", "Undetermined"},
      {TokenKind::Ident, "Identifier", "Ident"},
      {TokenKind::KeyOf, "keyof", "KeyOf"},
      {TokenKind::BigInt, "bigint", "BigInt"},
      {TokenKind::QuestionDot, "?.", "QuestionDot"},
      {TokenKind::Question2Eq, "?\?=", "Question2Eq"},
      {TokenKind::ShiftRight3Eq, ">>>=", "ShiftRight3Eq"},
      {TokenKind::Float, "float", "Float"},
      {TokenKind::PositiveExponential, "float", "PositiveExponential"},
      {TokenKind::NegativeExponential, "float", "NegativeExponential"},
      {TokenKind::OctalBigInt, "octal bigint", "OctalBigInt"},
      {TokenKind::RegExp, "/regexp/", "RegExp"},
      {TokenKind::NoSubstitutionTemplate, "${}", "NoSubstitutionTemplate"},
      {TokenKind::TemplateMiddle, "${expr}", "TemplateMiddle"},
      {TokenKind::TemplateTail, "}", "TemplateTail"},
      {TokenKind::PrivateIdentifier, "#identifier", "PrivateIdentifier"},
      {TokenKind::JSXText, "jsx", "JSXText"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_text(c.kind), c.text);
    EXPECT_EQ(kind_name(c.kind), c.name);
  }
  String out = "kind ";
  write_kind_name(TokenKind::Arrow, out);
  // The name is appended; what the string held before stays.
  EXPECT_EQ(out, "kind Arrow");
}

TEST(TokenKind, KeywordTextsRoundTripThroughKeywordKind) {
  // Relies on the keywords being numbered without a gap from `Await`, 5, to `Null`, 91, so that
  // each number in between casts to a keyword kind.
  for (int n = kind_number(TokenKind::Await); n <= kind_number(TokenKind::Null); ++n) {
    auto kind = static_cast<TokenKind>(n);
    EXPECT_EQ(keyword_kind(kind_text(kind)), kind) << kind_text(kind);
  }
  // Near misses: the empty text, wrong case, and keywords with a letter too many. `Ident` is the
  // answer for whatever is not a keyword.
  for (std::string_view text : {"", "a", "Await", "awaits", "constructors", "iff", "_if", "$"}) {
    EXPECT_EQ(keyword_kind(text), TokenKind::Ident) << text;
  }
}

TEST(TokenKind, RangeTests) {
  EXPECT_TRUE(is_any_keyword(TokenKind::Await) && is_any_keyword(TokenKind::Null));
  // `Ident` is 4 and `Amp` is 92, the direct neighbours of the keyword range 5 to 91.
  EXPECT_FALSE(is_any_keyword(TokenKind::Ident) || is_any_keyword(TokenKind::Amp));
  EXPECT_TRUE(is_identifier_or_keyword(TokenKind::Ident));
  // `With`, 38, and `Async`, 39, are adjacent, so this pair fixes the border between reserved and
  // contextual keywords. `Override`, 79, and `Implements`, 80, do the same for the end of the
  // contextual ones.
  EXPECT_TRUE(is_reserved_keyword(TokenKind::With) && !is_reserved_keyword(TokenKind::Async));
  EXPECT_TRUE(is_contextual_keyword(TokenKind::Override) &&
              !is_contextual_keyword(TokenKind::Implements));
  // `Yield`, 88, comes right after `Static`, 87, but is not counted in this group.
  EXPECT_TRUE(is_strict_mode_reserved_keyword(TokenKind::Let) &&
              !is_strict_mode_reserved_keyword(TokenKind::Yield));
  EXPECT_TRUE(is_number_kind(TokenKind::Decimal) && is_number_kind(TokenKind::HexBigInt));
  EXPECT_FALSE(is_number_kind(TokenKind::Str));
  EXPECT_TRUE(is_bigint_kind(TokenKind::DecimalBigInt) && !is_bigint_kind(TokenKind::Hex));
  EXPECT_TRUE(is_template_part(TokenKind::NoSubstitutionTemplate) &&
              is_template_part(TokenKind::TemplateTail) &&
              !is_template_part(TokenKind::PrivateIdentifier));
}

TEST(TokenKind, IdentifierReferenceKinds) {
  // The two flags act on different keywords: the first one set refuses `Yield` and the second one
  // set refuses `Await`. Each keyword is tried with the other's flag set, which catches swapped
  // arguments.
  EXPECT_TRUE(is_identifier_reference_kind(TokenKind::Ident, true, true));
  EXPECT_TRUE(is_identifier_reference_kind(TokenKind::Yield, false, true));
  EXPECT_FALSE(is_identifier_reference_kind(TokenKind::Yield, true, false));
  EXPECT_TRUE(is_identifier_reference_kind(TokenKind::Await, true, false));
  EXPECT_FALSE(is_identifier_reference_kind(TokenKind::Await, false, true));
  for (TokenKind kind : {TokenKind::Async, TokenKind::Let, TokenKind::Static, TokenKind::Of}) {
    EXPECT_FALSE(is_identifier_reference_kind(kind, false, false)) << kind_name(kind);
  }
}

}  // namespace
}  // namespace velk
