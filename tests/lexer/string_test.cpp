/*
 * Tests string literals and template parts, from the token kind and span to the cooked value,
 * which is the text after escapes are resolved. Plain cases go through `LexRun`. Tests that need a
 * lexer mode, a rewind or a template continuation drive a `Lexer` by hand, because there the
 * caller must act between two tokens. Cooked strings and cooked template parts are read through
 * different calls, and `token_value` has to work for both.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

struct StringCase {
  std::string_view text;
  std::string_view value;
  // True as soon as the literal holds a backslash, even when the escape adds nothing to the value,
  // as a line continuation does.
  bool escaped;
  bool lone_surrogates;
  std::string_view errors;
};

TEST(Strings, CookedValues) {
  const StringCase cases[] = {
      {R"("abc")", "abc", false, false, ""},
      {R"('abc')", "abc", false, false, ""},
      {R"("")", "", false, false, ""},
      {R"("it's")", "it's", false, false, ""},
      {"\"a\xE2\x80\xA8"
       "b\"",
       "a\xE2\x80\xA8"
       "b",
       false, false, ""},
      {R"("a string that is longer than thirty-two bytes, to use the wide scan")",
       "a string that is longer than thirty-two bytes, to use the wide scan", false, false, ""},
      {R"("a\u{1F600}b")",
       "a\xF0\x9F\x98\x80"
       "b",
       true, false, ""},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80", true, false, ""},
      {R"("\uD800")",
       "\xEF\xBF\xBD"
       "d800",
       true, true, ""},
      {R"("\uDC00x")",
       "\xEF\xBF\xBD"
       "dc00x",
       true, true, ""},
      {R"("\uD800\u0041")",
       "\xEF\xBF\xBD"
       "d800A",
       true, true, ""},
      {R"("\u{D83D}\u{DE00}")",
       "\xEF\xBF\xBD"
       "d83d\xEF\xBF\xBD"
       "de00",
       true, true, ""},
      {R"("\uFFFD\uD800")",
       "\xEF\xBF\xBD"
       "fffd\xEF\xBF\xBD"
       "d800",
       true, true, ""},
      {"\"\xEF\xBF\xBD\\uD800\xEF\xBF\xBD\"",
       "\xEF\xBF\xBD"
       "fffd\xEF\xBF\xBD"
       "d800\xEF\xBF\xBD"
       "fffd",
       true, true, ""},
      {"\"\xEF\xBF\xBD\\n\"", "\xEF\xBF\xBD\n", true, false, ""},
      {R"("\x41\101\0")", std::string_view("AA\0", 3), true, false, ""},
      {R"("\08")",
       std::string_view("\0"
                        "8",
                        2),
       true, false, ""},
      {R"("\400")", " 0", true, false, ""},
      {R"("\377\8\9")",
       "\xC3\xBF"
       "89",
       true, false, ""},
      {R"("\xe9")", "\xC3\xA9", true, false, ""},
      {R"("\n\t\r\b\f\v")", "\n\t\r\b\f\v", true, false, ""},
      {R"("\"\'\\\q")", "\"'\\q", true, false, ""},
      {"\"a\\\nb\"", "ab", true, false, ""},
      {"\"a\\\r\nb\"", "ab", true, false, ""},
      {"\"a\\\xE2\x80\xA9"
       "b\"",
       "ab", true, false, ""},
      {R"("a\u{10FFFF}")", "a\xF4\x8F\xBF\xBF", true, false, ""},
      {R"('\x4g')", "g", true, false, "Invalid escape sequence@1-4"},
      {R"("a\xZ")", "aZ", true, false, "Invalid escape sequence@2-4"},
      {R"("\u12")", "", true, false, "Invalid escape sequence@1-5"},
      {R"("\u{110000}")", "}", true, false, "Invalid escape sequence@1-10"},
      {R"("\u{}")", "}", true, false, "Invalid escape sequence@1-4"},
  };
  for (const StringCase& c : cases) {
    LexRun run(c.text);
    // One string and the `Eof`: even a bad escape must not split the literal or end it early.
    ASSERT_EQ(run.tokens.size(), 2u) << c.text;
    EXPECT_EQ(run.tokens[0].kind, TokenKind::Str) << c.text;
    EXPECT_EQ(run.tokens[0].end, c.text.size()) << c.text;
    EXPECT_EQ(run.value(0), c.value) << c.text;
    EXPECT_EQ(run.tokens[0].escaped, c.escaped) << c.text;
    EXPECT_EQ(run.tokens[0].lone_surrogates, c.lone_surrogates) << c.text;
    EXPECT_EQ(run.errors(), c.errors) << c.text;
  }
}

TEST(Strings, Unterminated) {
  struct Case {
    std::string_view text;
    std::string_view kinds;
    std::string_view errors;
  };
  // A raw line break ends the string and lexing goes on after it, so `x` is still found. The
  // reported span takes in one byte of the break: `"abc` is four bytes and the span ends at 5,
  // also for `\r\n`. An escape such as `\n` does not end the string, and neither does the other
  // kind of quote.
  const Case cases[] = {
      {"\"abc\nx", "Undetermined Ident", "Unterminated string@0-5"},
      {"'abc\r\nx", "Undetermined Ident", "Unterminated string@0-5"},
      {"\"abc", "Undetermined", "Unterminated string@0-4"},
      {"\"", "Undetermined", "Unterminated string@0-1"},
      {"\"a\\", "Undetermined", "Unterminated string@0-3"},
      {"\"a\\n", "Undetermined", "Unterminated string@0-4"},
      {"\"a\\nb\n", "Undetermined", "Unterminated string@0-6"},
      {"'a\"", "Undetermined", "Unterminated string@0-3"},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), c.kinds) << c.text;
    EXPECT_EQ(run.errors(), c.errors) << c.text;
  }
}

TEST(Strings, JsxAttributeValuesArePlainText) {
  Allocator arena;
  Lexer lexer(arena, "\"a\\n\nb\" 'x", SourceType::js_module());
  // Has to be set before the value is read. In this mode a backslash is an ordinary character and
  // a raw line break may stand inside the quotes.
  lexer.in_jsx_attribute_value = true;
  LexToken value = lexer.next_token();
  EXPECT_EQ(value.kind, TokenKind::Str);
  EXPECT_FALSE(value.escaped);
  EXPECT_EQ(lexer.token_value(value), "a\\n\nb");
  LexToken open = lexer.next_token();
  // An unterminated value gives `Eof` in this mode, where an ordinary string gives `Undetermined`.
  EXPECT_EQ(open.kind, TokenKind::Eof);
  EXPECT_EQ(testing::describe_errors(lexer.errors), "Unterminated string@8-10");
}

TEST(Strings, LexingAgainAfterARewindStoresTheSameValue) {
  Allocator arena;
  Lexer lexer(arena, "'\\x41' b", SourceType::js_module());
  LexerCheckpoint start = lexer.checkpoint();
  LexToken first = lexer.next_token();
  // Goes back to before the string, so the next call lexes the same bytes a second time.
  lexer.restore_lexer(std::move(start));
  LexToken again = lexer.next_token();
  EXPECT_EQ(first, again);
  EXPECT_EQ(lexer.token_value(again), "A");
  // The second pass must not add another entry for the same literal.
  EXPECT_EQ(lexer.escaped_strings.size(), 1u);
}

struct TemplateCase {
  std::string_view text;
  std::string_view kinds;
  // The cooked value of the first part; "<absent>" when it holds an invalid escape.
  std::string_view cooked;
  bool escaped;
};

TEST(Templates, PartsAndCookedValues) {
  // A `$` without `{` is plain text. `\r\n` and a lone `\r` are cooked to `\n`, and since the
  // value then differs from the source, `escaped` is set without any backslash. Invalid escapes
  // are not reported here; they only leave the part without a cooked value. `\0` is valid, but not
  // with a digit after it, as in `\01`.
  const TemplateCase cases[] = {
      {"`abc`", "NoSubstitutionTemplate", "abc", false},
      {"``", "NoSubstitutionTemplate", "", false},
      {"`a$b$`", "NoSubstitutionTemplate", "a$b$", false},
      {"`a${", "TemplateHead", "a", false},
      {"`a\nb`", "NoSubstitutionTemplate", "a\nb", false},
      {"`a\r\nb`", "NoSubstitutionTemplate", "a\nb", true},
      {"`a\rb`", "NoSubstitutionTemplate", "a\nb", true},
      {"`\\0`", "NoSubstitutionTemplate", std::string_view("\0", 1), true},
      {"`\\01`", "NoSubstitutionTemplate", "<absent>", true},
      {"`\\1`", "NoSubstitutionTemplate", "<absent>", true},
      {"`\\8`", "NoSubstitutionTemplate", "<absent>", true},
      {"`\\unicode`", "NoSubstitutionTemplate", "<absent>", true},
      {"`\\xg`", "NoSubstitutionTemplate", "<absent>", true},
      {"`\\u{61}\\n${", "TemplateHead", "a\n", true},
      {"`\\`\\$\\{`", "NoSubstitutionTemplate", "`${", true},
      {"`\\uD800`", "NoSubstitutionTemplate",
       "\xEF\xBF\xBD"
       "d800",
       true},
      {"`a\\\nb`", "NoSubstitutionTemplate", "ab", true},
  };
  for (const TemplateCase& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), c.kinds) << c.text;
    EXPECT_EQ(run.errors(), "") << c.text;
    const LexToken& part = run.tokens[0];
    EXPECT_EQ(part.escaped, c.escaped) << c.text;
    ArenaStringView cooked = run.lexer.template_cooked_value(part);
    // Absent and empty are different results: the empty template must give an empty value, not
    // `<absent>`.
    EXPECT_EQ(cooked.is_absent() ? std::string_view("<absent>") : cooked.view(), c.cooked)
        << c.text;
  }
}

// A template part sets `escaped` like an escaped string but keeps its value elsewhere: reading
// its value the generic way must still work, also for a part without a cooked value.
TEST(Templates, TokenValueOfAnEscapedPartDoesNotLookAmongStrings) {
  // `LexRun` never asks for a continuation, so what follows the `}` is lexed as ordinary tokens.
  // Only the head is looked at here.
  LexRun run("`a\\x41${x}\\unicode`");
  ASSERT_EQ(run.tokens[0].kind, TokenKind::TemplateHead);
  EXPECT_TRUE(run.tokens[0].escaped);
  EXPECT_EQ(run.value(0), "aA");

  Allocator arena;
  Lexer lexer(arena, "`a\\x41${x}\\unicode`", SourceType::js_module());
  LexToken head = lexer.next_token();
  LexToken x = lexer.next_token();
  LexToken close = lexer.next_token();
  ASSERT_EQ(close.kind, TokenKind::RCurly);
  // The lexer cannot tell by itself that this `}` closes a substitution. The caller passes its
  // start, and the bytes from there are read again as a template part.
  LexToken tail = lexer.read_template_continuation(close.start);
  EXPECT_EQ(tail.kind, TokenKind::TemplateTail);
  // From the `}` at 9 to just past the closing backtick at 18.
  EXPECT_EQ(tail.span(), Span(9, 19));
  EXPECT_TRUE(tail.escaped);
  EXPECT_TRUE(lexer.template_cooked_value(tail).is_absent());
  // With no cooked value the raw text between the delimiters is returned.
  EXPECT_EQ(lexer.token_value(tail), "\\unicode");
  EXPECT_EQ(lexer.token_value(head), "aA");
  EXPECT_EQ(lexer.token_value(x), "x");
  EXPECT_TRUE(lexer.escaped_strings.empty());
  EXPECT_TRUE(lexer.errors.empty());
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Eof);
}

TEST(Templates, ContinuationAfterASubstitution) {
  Allocator arena;
  Lexer lexer(arena, "`a${b}c${d}e` f", SourceType::js_module());
  EXPECT_EQ(lexer.next_token().kind, TokenKind::TemplateHead);
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
  LexToken close = lexer.next_token();
  LexToken middle = lexer.read_template_continuation(close.start);
  EXPECT_EQ(middle.kind, TokenKind::TemplateMiddle);
  // A middle part includes its delimiters: `}` at 5, `c`, and `${` up to 9.
  EXPECT_EQ(middle.span(), Span(5, 9));
  EXPECT_EQ(lexer.template_cooked_value(middle), "c");
  // Skips `d`, so that the next token is the second closing brace.
  lexer.next_token();
  close = lexer.next_token();
  LexToken tail = lexer.read_template_continuation(close.start);
  EXPECT_EQ(tail.kind, TokenKind::TemplateTail);
  EXPECT_EQ(lexer.template_cooked_value(tail), "e");
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
}

TEST(Templates, Unterminated) {
  // Unlike a string, a template runs on over line breaks, so each of these texts is one token with
  // an error that reaches the end of the text.
  for (std::string_view text : {"`abc", "`a$", "`a\\", "`a\\n", "`a\r", "`a\r\nb", "`"}) {
    LexRun run(text);
    EXPECT_EQ(run.kinds(), "Undetermined") << text;
    String expected = "Unterminated string@0-";
    expected += std::to_string(text.size());
    EXPECT_EQ(run.errors(), expected) << text;
  }
}

}  // namespace
}  // namespace velk
