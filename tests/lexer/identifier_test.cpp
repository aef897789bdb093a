#include <gtest/gtest.h>

#include "diagnostics/diagnostic.h"
#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

struct IdentifierCase {
  std::string_view text;
  TokenKind kind;
  std::string_view value;
  bool escaped;
  std::string_view errors;
};

TEST(Identifiers, KindsValuesAndEscapes) {
  const IdentifierCase cases[] = {
      {"await", TokenKind::Await, "await", false, ""},
      {"Await", TokenKind::Ident, "Await", false, ""},
      {"awaits", TokenKind::Ident, "awaits", false, ""},
      {"constructor", TokenKind::Constructor, "constructor", false, ""},
      {"instanceof", TokenKind::Instanceof, "instanceof", false, ""},
      {"keyof", TokenKind::KeyOf, "keyof", false, ""},
      {"yield", TokenKind::Yield, "yield", false, ""},
      {"x", TokenKind::Ident, "x", false, ""},
      {"$_0", TokenKind::Ident, "$_0", false, ""},
      {"hello", TokenKind::Ident, "hello", false, ""},
      {"an_identifier_that_is_longer_than_thirty_two_bytes", TokenKind::Ident,
       "an_identifier_that_is_longer_than_thirty_two_bytes", false, ""},
      {"caf\xC3\xA9", TokenKind::Ident, "caf\xC3\xA9", false, ""},
      {"\xCF\x80r", TokenKind::Ident, "\xCF\x80r", false, ""},
      {"a\xE2\x80\x8C"
       "b",
       TokenKind::Ident,
       "a\xE2\x80\x8C"
       "b",
       false, ""},
      {"\\u0061wait", TokenKind::Await, "await", true, ""},
      {"aw\\u0061it", TokenKind::Await, "await", true, ""},
      {"a\\u{62}c", TokenKind::Ident, "abc", true, ""},
      {"\\u{0000000061}", TokenKind::Ident, "a", true, ""},
      {"\\u{1D49C}", TokenKind::Ident, "\xF0\x9D\x92\x9C", true, ""},
      {"\\u00e9t\xC3\xA9", TokenKind::Ident, "\xC3\xA9t\xC3\xA9", true, ""},
      {"\\u0030x", TokenKind::Ident, "x", true, "Invalid Character `0`@6-6"},
      {"a\\u0030", TokenKind::Ident, "a0", true, ""},
      {"x\\uD83D\\uDE00", TokenKind::Ident, "x", true, "Invalid Unicode escape sequence@2-13"},
      {"x\\uD83Dy", TokenKind::Ident, "xy", true, "Invalid Unicode escape sequence@2-7"},
      {"x\\u{D800}", TokenKind::Ident, "x", true, "Invalid Unicode escape sequence@2-9"},
      {"x\\x41", TokenKind::Ident, "x41", true, "Invalid Unicode escape sequence@2-3"},
      {"x\\u12", TokenKind::Ident, "x", true, "Invalid Unicode escape sequence@2-5"},
      {"x\\u{61", TokenKind::Ident, "x", true, "Invalid Unicode escape sequence@2-6"},
      {"x\\", TokenKind::Ident, "x", true, "Invalid Unicode escape sequence@2-2"},
      {"\\u002D", TokenKind::Ident, "", true, "Invalid Character `-`@6-6"},
  };
  for (const IdentifierCase& c : cases) {
    // Alone, and followed by enough white space to be read by the path that reads ahead of the
    // identifier instead of the one near the end of the text (unless the text ends in a lone
    // backslash, whose escape would take the white space).
    String padded(c.text);
    if (!c.text.ends_with('\\')) padded.append(40, ' ');
    for (std::string_view text : {c.text, std::string_view(padded)}) {
      LexRun run(text);
      ASSERT_EQ(run.tokens.size(), 2u) << c.text;
      EXPECT_EQ(run.tokens[0].kind, c.kind) << c.text;
      EXPECT_EQ(run.tokens[0].end, c.text.size()) << c.text;
      EXPECT_EQ(run.value(0), c.value) << c.text;
      EXPECT_EQ(run.tokens[0].escaped, c.escaped) << c.text;
      EXPECT_EQ(run.errors(), c.errors) << c.text;
    }
  }
}

// A bad braced escape leaves its offending character (and the `}` after it) to the next token.
TEST(Identifiers, BadBracedEscapeStopsAtTheOffendingCharacter) {
  struct Case {
    std::string_view text;
    std::string_view value;
    std::string_view errors;
  };
  const Case cases[] = {
      {"x\\u{110000}", "x", "Invalid Unicode escape sequence@2-10"},
      {"x\\u{}", "x", "Invalid Unicode escape sequence@2-4"},
      {"x\\u{6g}", "xg", "Invalid Unicode escape sequence@2-5"},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), "Ident RCurly") << c.text;
    EXPECT_EQ(run.value(0), c.value) << c.text;
    EXPECT_EQ(run.errors(), c.errors) << c.text;
  }
}

TEST(Identifiers, EveryKeywordLexesAsItsKind) {
  for (int n = kind_number(TokenKind::Await); n <= kind_number(TokenKind::Null); ++n) {
    auto kind = static_cast<TokenKind>(n);
    LexRun run(kind_text(kind));
    EXPECT_EQ(run.tokens[0].kind, kind) << kind_text(kind);
    String longer(kind_text(kind));
    longer += "x";
    EXPECT_EQ(LexRun(longer).tokens[0].kind, TokenKind::Ident) << longer;
  }
}

// Keywords are looked up by hash where 16 bytes can be read at the identifier's start, and by
// first letter near the end of the text: both must agree with `keyword_kind` on every keyword and
// on the identifiers closest to one.
TEST(Identifiers, KeywordLookupAgreesWithKeywordKindOnNearMisses) {
  for (int n = kind_number(TokenKind::Await); n <= kind_number(TokenKind::Null); ++n) {
    std::string_view keyword = kind_text(static_cast<TokenKind>(n));
    Vec<String> variants;
    variants.emplace_back(keyword);
    variants.emplace_back(keyword.substr(0, keyword.size() - 1));
    variants.push_back(String(keyword) + "s");
    variants.push_back("_" + String(keyword.substr(1)));
    String changed_last(keyword);
    changed_last.back() =
        changed_last.back() == 'z' ? 'a' : static_cast<char>(changed_last.back() + 1);
    variants.push_back(changed_last);
    String capitalized(keyword);
    capitalized[0] = static_cast<char>(capitalized[0] - 'a' + 'A');
    variants.push_back(capitalized);
    // Around the length of the compared prefix (12 bytes) and of one read (16 bytes).
    for (std::size_t length : {12u, 13u, 16u, 17u}) {
      String padded(keyword);
      if (padded.size() < length) padded.append(length - padded.size(), 'x');
      variants.push_back(padded);
    }
    for (const String& variant : variants) {
      TokenKind expected = keyword_kind(variant);
      String followed = variant + " ;" + String(40, ' ');
      for (std::string_view text : {std::string_view(variant), std::string_view(followed)}) {
        LexRun run(text);
        EXPECT_EQ(run.tokens[0].kind, expected) << text;
        EXPECT_EQ(run.tokens[0].end, variant.size()) << text;
      }
    }
  }
}

TEST(Identifiers, KeywordFollowedByNonAsciiStopIsStillAKeyword) {
  LexRun run("if\xC2\xA0(x)");
  EXPECT_EQ(run.kinds(), "If LParen Ident RParen");
}

TEST(Identifiers, NonAsciiThatStartsNothing) {
  // U+00B7 is an identifier part but no start; U+00A9 is neither.
  LexRun run("\xC2\xB7 a \xC2\xA9");
  EXPECT_EQ(run.kinds(), "Undetermined Ident Undetermined");
  EXPECT_EQ(run.errors(), "Invalid Character `\xC2\xB7`@0-2; Invalid Character `\xC2\xA9`@5-7");
}

// Letters and marks of recent Unicode versions, which engines accept, whether or not the ICU on
// the build machine knows them; and code points no version has assigned, which stay errors.
TEST(Identifiers, RecentUnicodeLettersAndMarks) {
  enum class Role { Start, ContinueOnly, Neither };
  struct Case {
    std::uint32_t cp;
    Role role;
    const char* what;
  };
  const Case cases[] = {
      {0x2EBF0, Role::Start, "15.1 CJK extension I"},
      {0x30FB, Role::ContinueOnly, "15.1 katakana middle dot"},
      {0xFF65, Role::ContinueOnly, "15.1 halfwidth katakana middle dot"},
      {0x1C89, Role::Start, "16.0 Cyrillic capital TJE"},
      {0x16130, Role::ContinueOnly, "16.0 Gurung Khema digit zero"},
      {0x088F, Role::Start, "17.0 Arabic letter"},
      {0x11DB0, Role::Start, "17.0 Tolong Siki letter"},
      {0x11DE0, Role::ContinueOnly, "17.0 Tolong Siki digit zero"},
      {0x33479, Role::Start, "17.0 last of CJK extension J"},
      {0x3347A, Role::Neither, "unassigned after CJK extension J"},
      {0x1C8B, Role::Neither, "unassigned after TJE"},
      {0xE01F0, Role::Neither, "unassigned after the variation selectors"},
  };
  for (const Case& c : cases) {
    const String plain = utf8_of(c.cp);
    String escaped;
    fmt::format_to(std::back_inserter(escaped), "\\u{{{:X}}}", c.cp);
    for (bool first : {true, false}) {
      const bool accepted = first ? c.role == Role::Start : c.role != Role::Neither;
      for (bool escape : {false, true}) {
        const String& spelled = escape ? escaped : plain;
        const String text = first ? spelled + "x" : "x" + spelled;
        const String value = first ? plain + "x" : "x" + plain;
        LexRun run(text);
        const std::string context = fmt::format("{}{}{}", c.what, escape ? ", escaped" : "",
                                                first ? ", first" : ", after x");
        if (accepted) {
          EXPECT_EQ(run.kinds(), "Ident") << context;
          EXPECT_EQ(run.value(0), value) << context;
          EXPECT_EQ(run.errors(), "") << context;
        } else {
          EXPECT_NE(String(run.errors().text).find("Invalid Character"), String::npos) << context;
        }
      }
    }
  }
}

TEST(PrivateNames, ValuesAndErrors) {
  struct Case {
    std::string_view text;
    std::string_view kinds;
    std::string_view value;
    std::string_view errors;
  };
  const Case cases[] = {
      {"#x", "PrivateIdentifier", "x", ""},
      {"#constructor", "PrivateIdentifier", "constructor", ""},
      {"#\xC3\xA9t\xC3\xA9", "PrivateIdentifier", "\xC3\xA9t\xC3\xA9", ""},
      {"#\\u0061b", "PrivateIdentifier", "ab", ""},
      {"#a\\u0062", "PrivateIdentifier", "ab", ""},
      {"#", "Undetermined", "", "Unexpected end of file@1-1"},
      {"#1 a", "", "", "Invalid Character `1`@1-2"},
      {"# a", "", "", "Invalid Character ` `@1-2"},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), c.kinds) << c.text;
    if (run.tokens[0].kind == TokenKind::PrivateIdentifier) {
      EXPECT_EQ(run.value(0), c.value) << c.text;
    }
    EXPECT_EQ(run.errors(), c.errors) << c.text;
  }
  // A `#` that starts no name ends the token stream.
  LexRun stopped("#1 a");
  EXPECT_EQ(stopped.tokens.back().span(), Span(0, 4));
  EXPECT_EQ(stopped.lexer.next_token().span(), Span(4, 4));
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The wide scan and the byte-by-byte finish must agree on every byte, wherever it falls.
TEST(Identifiers, TailStopsExactlyAtTheFirstNonPartByte) {
  for (unsigned byte = 0; byte < 0x80; ++byte) {
    if (byte == '\\') continue;  // an escape, which goes on with the identifier
    bool part = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                (byte >= '0' && byte <= '9') || byte == '$' || byte == '_';
    for (std::size_t at : {1u, 7u, 15u, 16u, 17u, 31u, 32u, 40u}) {
      String text(at, 'x');
      text += static_cast<char>(byte);
      text += String(40, 'y');
      text += ' ';
      Allocator arena;
      Lexer lexer(arena, text, SourceType::js_module());
      LexToken token = lexer.next_token();
      EXPECT_EQ(token.end, part ? at + 41 : at) << byte << " at " << at;
    }
  }
}

}  // namespace
}  // namespace velk
