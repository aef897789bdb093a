/*
 * Checks the reads that next_token cannot choose by itself, because only the caller knows whether
 * a regular expression or JSX may stand at that place. For a regular expression the slash is first
 * read as an ordinary token and its kind is handed to read_regex, which finishes the literal from
 * there. In JSX the caller switches between read_jsx_child for content and next_token for what
 * stands inside tags and braces. Both kinds of read share the lexer's position and error list, so
 * the calls have to follow the text exactly.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::describe_errors;

struct RegexCase {
  std::string_view text;  // an expression position follows the first token
  std::string_view body;
  // The flags that were accepted, each once: "gig" leaves "gi", and unknown ones are left out.
  std::string_view flags;
  std::string_view errors;
  // Exclusive end of the token, rejected flags included: `= /a/gx` ends at 7 although `x` is
  // dropped.
  std::uint32_t end;
};

// A slash inside a class or after a backslash does not close the body, and an escaped `]` does not
// close the class: in `[\]/]` the slash is still body text.
TEST(RegularExpressions, BodiesFlagsAndErrors) {
  const RegexCase cases[] = {
      {"= /abc/g.test", "abc", "g", "", 8},
      {"= /=x/g", "=x", "g", "", 7},
      {"= /[/]/", "[/]", "", "", 7},
      {"= /\\//", "\\/", "", "", 6},
      {"= /[\\]/]/", "[\\]/]", "", "", 9},
      {"= /\xC3\xA9/u", "\xC3\xA9", "u", "", 7},
      {"= /a/dgimsuvy", "a", "dgimsuvy", "", 13},
      {"= /abc/gig", "abc", "gi", "Flag g is mentioned twice in regular expression literal@9-10",
       10},
      {"= /a/gx", "a", "g", "Unexpected flag x in regular expression literal@6-7", 7},
      {"= /a/g1$_", "a", "g",
       "Unexpected flag 1 in regular expression literal@6-7; "
       "Unexpected flag $ in regular expression literal@7-8; "
       "Unexpected flag _ in regular expression literal@8-9",
       9},
  };
  for (const RegexCase& c : cases) {
    Allocator arena;
    Lexer lexer(arena, c.text, SourceType::js_module());
    lexer.next_token();
    LexToken slash = lexer.next_token();
    // The kind tells read_regex which punctuator was read. For `= /=x/g` the body must still begin
    // with the `=`.
    RegExpToken regex = lexer.read_regex(slash.kind);
    EXPECT_EQ(regex.token.kind, TokenKind::RegExp) << c.text;
    EXPECT_EQ(regex.token.start, 2u) << c.text;
    EXPECT_EQ(regex.token.end, c.end) << c.text;
    // The opening slash is at 2 in each row, so the body runs from 3 up to the closing slash.
    EXPECT_EQ(c.text.substr(3, regex.closing_slash - 3), c.body) << c.text;
    EXPECT_EQ(regex.flags.to_text().view(), c.flags) << c.text;
    EXPECT_EQ(describe_errors(lexer.errors), c.errors) << c.text;
  }
}

// A line terminator ends the search even after a backslash or as U+2028, and the error span takes
// it in: for "= /a\nb" it is 2-5.
TEST(RegularExpressions, Unterminated) {
  struct Case {
    std::string_view text;
    std::string_view errors;
  };
  const Case cases[] = {
      {"= /a\nb", "Unterminated regular expression@2-5"},
      {"= /a\\\nb", "Unterminated regular expression@2-6"},
      {"= /a\xE2\x80\xA8"
       "b",
       "Unterminated regular expression@2-7"},
      {"= /[a", "Unterminated regular expression@2-5"},
      {"= /a\\", "Unterminated regular expression@2-5"},
      {"= /", "Unterminated regular expression@2-3"},
  };
  for (const Case& c : cases) {
    Allocator arena;
    Lexer lexer(arena, c.text, SourceType::js_module());
    lexer.next_token();
    RegExpToken regex = lexer.read_regex(lexer.next_token().kind);
    EXPECT_EQ(regex.token.kind, TokenKind::RegExp) << c.text;
    // The token covers the rest of the source, so the `b` on the next line is never lexed and Eof
    // follows.
    EXPECT_EQ(regex.token.end, c.text.size()) << c.text;
    EXPECT_EQ(describe_errors(lexer.errors), c.errors) << c.text;
    EXPECT_EQ(lexer.next_token().kind, TokenKind::Eof) << c.text;
  }
}

TEST(Jsx, ChildTokens) {
  Allocator arena;
  Lexer lexer(arena, "<a>hello {name}<b/>tail", SourceType::js_module());
  EXPECT_EQ(lexer.next_token().kind, TokenKind::LAngle);
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
  EXPECT_EQ(lexer.next_token().kind, TokenKind::RAngle);
  // Has to come straight after the `>`, since next_token would skip white space and split the text
  // into words. The blank before `{` belongs to the text, hence 3-9.
  LexToken text = lexer.read_jsx_child();
  EXPECT_EQ(text.kind, TokenKind::JSXText);
  EXPECT_EQ(text.span(), Span(3, 9));
  LexToken open = lexer.read_jsx_child();
  EXPECT_EQ(open.kind, TokenKind::LCurly);
  EXPECT_EQ(open.span(), Span(9, 10));
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
  EXPECT_EQ(lexer.next_token().kind, TokenKind::RCurly);
  LexToken tag = lexer.read_jsx_child();
  EXPECT_EQ(tag.kind, TokenKind::LAngle);
  // Steps over `b`, `/` and `>`, which brings the lexer to 19, where child text starts again.
  lexer.next_token();
  lexer.next_token();
  lexer.next_token();
  // Text that runs to the end of the source ends the stream.
  LexToken tail = lexer.read_jsx_child();
  EXPECT_EQ(tail.kind, TokenKind::Eof);
  EXPECT_EQ(tail.span(), Span(19, 23));
  EXPECT_TRUE(lexer.errors.empty());
}

TEST(Jsx, RawClosingCharactersInText) {
  struct Case {
    std::string_view text;
    std::string_view errors;
  };
  const Case cases[] = {
      {"a > b</x>", "Unexpected token. Did you mean `{'>'}` or `&gt;`?@2-2"},
      {"}", "Unexpected token. Did you mean `{'}'}` or `&rbrace;`?@0-0"},
  };
  for (const Case& c : cases) {
    Allocator arena;
    Lexer lexer(arena, c.text, SourceType::js_module());
    LexToken child = lexer.read_jsx_child();
    // A raw `>` or `}` ends the stream instead of giving a text token; the error is an empty span
    // at that character.
    EXPECT_EQ(child.kind, TokenKind::Eof) << c.text;
    EXPECT_EQ(describe_errors(lexer.errors), c.errors) << c.text;
  }
}

TEST(Jsx, IdentifierTailTakesDashes) {
  Allocator arena;
  Lexer lexer(arena, "data-id-\xC3\xA9=1", SourceType::js_module());
  LexToken name = lexer.next_token();
  EXPECT_EQ(name.span(), Span(0, 4));
  // Returns the offset where the name ends, not a length. next_token stopped at the first dash, at
  // 4; the tail goes on over dashes and the two-byte letter up to 10.
  EXPECT_EQ(lexer.read_jsx_identifier_tail(), 10u);
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Eq);
}

}  // namespace
}  // namespace velk
