/*
 * Tests what the lexer records between tokens: comments with their position, annotation and
 * line-break flags, and the spans of unusual whitespace. Most tests lex a whole text with `LexRun`
 * and then read `lexer.trivia`. The pure and no-side-effects flags describe only the token read
 * last, so the tests for them step through the text by hand. Offsets are in bytes, and a span ends
 * just past its last byte.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

struct AttachmentCase {
  std::string_view text;
  CommentPosition position;
  // For a leading comment the start of the token after it. For a trailing comment 0 is expected,
  // wherever the previous token starts: in the first case that is the `;` at 1.
  std::uint32_t attached_to;
  // Bit flags. The start of the text counts as a line break before the comment, and the end of the
  // text as one after a line comment.
  std::uint8_t newlines;
};

TEST(Comments, Attachment) {
  const AttachmentCase cases[] = {
      // Closes the line of the previous token.
      {"a; // note\nb", CommentPosition::Trailing, 0, FOLLOWED_BY_NEWLINE},
      // After `=` or `(` a line comment introduces what follows.
      {"x = // note\n1", CommentPosition::Leading, 12, FOLLOWED_BY_NEWLINE},
      {"f( // note\n1)", CommentPosition::Leading, 11, FOLLOWED_BY_NEWLINE},
      {"/* c */ b", CommentPosition::Leading, 8, PRECEDED_BY_NEWLINE},
      {"a;\n/* c */ b", CommentPosition::Leading, 11, PRECEDED_BY_NEWLINE},
      {"a /* c */\nb", CommentPosition::Trailing, 0, FOLLOWED_BY_NEWLINE},
      {"a /* c */ b", CommentPosition::Leading, 10, 0},
      {"a;\n// c\nb", CommentPosition::Leading, 8, PRECEDED_BY_NEWLINE | FOLLOWED_BY_NEWLINE},
      {"// only", CommentPosition::Leading, 7, PRECEDED_BY_NEWLINE | FOLLOWED_BY_NEWLINE},
  };
  for (const AttachmentCase& c : cases) {
    LexRun run(c.text);
    ASSERT_EQ(run.lexer.trivia.comments.size(), 1u) << c.text;
    const Comment& comment = run.lexer.trivia.comments[0];
    EXPECT_EQ(comment.position, c.position) << c.text;
    EXPECT_EQ(comment.attached_to, c.attached_to) << c.text;
    EXPECT_EQ(comment.newlines, c.newlines) << c.text;
  }
}

TEST(Comments, SpansAndKinds) {
  LexRun run("a // x\r\nb /* y */ c /*\nz*/ d // e");
  ASSERT_EQ(run.kinds(), "Ident Ident Ident Ident");
  const auto& comments = run.lexer.trivia.comments;
  ASSERT_EQ(comments.size(), 4u);
  // A line comment stops before its line break, here before the `\r` at 6.
  EXPECT_EQ(comments[0].span(), Span(2, 6));
  EXPECT_EQ(comments[0].kind, CommentKind::Line);
  EXPECT_EQ(comments[1].span(), Span(10, 17));
  EXPECT_EQ(comments[1].kind, CommentKind::Block);
  // A block comment's span includes both delimiters and the newline between them.
  EXPECT_EQ(comments[2].span(), Span(20, 26));
  EXPECT_EQ(comments[3].span(), Span(29, 33));
  EXPECT_TRUE(run.tokens[1].is_on_new_line);
  EXPECT_FALSE(run.tokens[2].is_on_new_line);
  // A line break inside a block comment puts the next token on a new line.
  EXPECT_TRUE(run.tokens[3].is_on_new_line);
}

TEST(Comments, LineSeparatorsEndLineComments) {
  // The euro sign, E2 82 AC, begins with the same byte as U+2028 and U+2029, so that byte alone
  // must not end the comment. The second comment runs on over it to 19, where U+2029 begins.
  LexRun run(
      "a // x\xE2\x80\xA8"
      "b // \xE2\x82\xAC y\xE2\x80\xA9");
  EXPECT_EQ(run.kinds(), "Ident Ident");
  ASSERT_EQ(run.lexer.trivia.comments.size(), 2u);
  EXPECT_EQ(run.lexer.trivia.comments[0].end, 6u);
  EXPECT_EQ(run.lexer.trivia.comments[1].end, 19u);
  EXPECT_TRUE(run.tokens[1].is_on_new_line);
}

TEST(Comments, Annotations) {
  struct Case {
    std::string_view text;
    CommentAnnotation annotation;
  };
  const Case cases[] = {
      {"/*! keep */", CommentAnnotation::Legal},
      {"//! keep", CommentAnnotation::Legal},
      {"/** @license MIT */", CommentAnnotation::JsdocLegal},
      {"/** @preserve it */", CommentAnnotation::JsdocLegal},
      {"/** doc */", CommentAnnotation::Jsdoc},
      {"/***/", CommentAnnotation::None},
      {"/****/", CommentAnnotation::None},
      {"/**/", CommentAnnotation::None},
      {"/* #__PURE__ */", CommentAnnotation::Pure},
      {"/*@__PURE__*/", CommentAnnotation::Pure},
      {"// #__PURE__ trailing text", CommentAnnotation::Pure},
      {"/* __PURE__ */", CommentAnnotation::None},
      {"/* #__NO_SIDE_EFFECTS__ */", CommentAnnotation::NoSideEffects},
      {"/* @__NO_SIDE_EFFECTS__ */", CommentAnnotation::NoSideEffects},
      {"/* #__OTHER__ */", CommentAnnotation::None},
      {"// webpackChunkName: x", CommentAnnotation::Webpack},
      {"/* webpackIgnore: true */", CommentAnnotation::Webpack},
      {"// webpack chunk", CommentAnnotation::None},
      {"/* @vite-ignore */", CommentAnnotation::Vite},
      {"/* @license MIT */", CommentAnnotation::Legal},
      {"/* @preserve */", CommentAnnotation::Legal},
      {"/* @other */", CommentAnnotation::None},
      {"// @", CommentAnnotation::None},
      {"/* istanbul ignore next */", CommentAnnotation::CoverageIgnore},
      {"// c8 ignore next", CommentAnnotation::CoverageIgnore},
      {"/* v8 ignore start */", CommentAnnotation::CoverageIgnore},
      {"/* node:coverage disable */", CommentAnnotation::CoverageIgnore},
      {"/* v8 */", CommentAnnotation::None},
      {"/* Copyright 2020 @license MIT */", CommentAnnotation::Legal},
      {"/* plain */", CommentAnnotation::None},
      {"/*   \n\t */", CommentAnnotation::None},
      {"//", CommentAnnotation::None},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    ASSERT_EQ(run.lexer.trivia.comments.size(), 1u) << c.text;
    EXPECT_EQ(run.lexer.trivia.comments[0].annotation, c.annotation) << c.text;
  }
}

TEST(Comments, PureFlagsBelongToTheFollowingToken) {
  Allocator arena;
  Lexer lexer(arena, "/* #__PURE__ */ f() /* @__NO_SIDE_EFFECTS__ */ g h", SourceType::js_module());
  LexToken f = lexer.next_token();
  EXPECT_EQ(f.kind, TokenKind::Ident);
  EXPECT_TRUE(lexer.trivia.has_pure_comment);
  EXPECT_FALSE(lexer.trivia.has_no_side_effects_comment);
  // Reads `(`. The flag must be gone by now, or the annotation would seem to belong to this token
  // too.
  lexer.next_token();
  EXPECT_FALSE(lexer.trivia.has_pure_comment);
  lexer.next_token();
  LexToken g = lexer.next_token();
  // The offset confirms that this is the token right behind the second comment, which ends at 46.
  EXPECT_EQ(g.start, 47u);
  EXPECT_TRUE(lexer.trivia.has_no_side_effects_comment);
  lexer.next_token();
  EXPECT_FALSE(lexer.trivia.has_no_side_effects_comment);
}

TEST(Comments, RelexingAfterARewindRecordsOnceButSeesTheAnnotationAgain) {
  Allocator arena;
  Lexer lexer(arena, "a /* #__PURE__ */ b", SourceType::js_module());
  lexer.next_token();
  // Taken after `a` and before the comment, so the comment is scanned again after the restore.
  LexerCheckpoint saved = lexer.checkpoint();
  lexer.next_token();
  lexer.restore_lexer(std::move(saved));
  LexToken b = lexer.next_token();
  EXPECT_EQ(b.start, 18u);
  EXPECT_TRUE(lexer.trivia.has_pure_comment);
  // The list of comments must not grow on the second pass, while the flag above has to be set
  // again for `b`.
  ASSERT_EQ(lexer.trivia.comments.size(), 1u);
  EXPECT_EQ(lexer.trivia.comments[0].attached_to, 18u);
}

// A multi-line comment's end is searched for many bytes at a time; the `*/` may sit at any place
// of such a block, after runs of `*` and single `/`, and as the last bytes of the text.
TEST(Comments, MultiLineCommentEndsAtTheFirstClose) {
  for (std::size_t filler = 0; filler < 40; ++filler) {
    for (const char* tail : {"", " x"}) {
      String text = "/*\n";
      for (std::size_t i = 0; i < filler; ++i) text += "* /"[i % 3];
      text += "*/";
      const std::size_t close_end = text.size();
      text += tail;
      // A second comment makes a missed close visible: the first comment would run on to the end
      // of this one, and the count would be 1 instead of 2.
      text += " /* not */";
      LexRun run(text);
      SCOPED_TRACE(text);
      ASSERT_EQ(run.lexer.trivia.comments.size(), 2u);
      EXPECT_EQ(run.lexer.trivia.comments[0].span(),
                Span(0, static_cast<std::uint32_t>(close_end)));
      EXPECT_EQ(run.errors(), "");
    }
  }
}

TEST(Comments, UnterminatedBlockCommentEndsTheStream) {
  struct Case {
    std::string_view text;
    std::string_view errors;
  };
  const Case cases[] = {
      {"a /*", "Unterminated multiline comment@2-4"},
      {"a /* x *", "Unterminated multiline comment@2-8"},
      {"a /* x\n y", "Unterminated multiline comment@2-9"},
      {"a\n/* x", "Unterminated multiline comment@2-6"},
      {"/*", "Unterminated multiline comment@0-2"},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.errors(), c.errors) << c.text;
    EXPECT_EQ(run.tokens.back().kind, TokenKind::Eof) << c.text;
    // An unterminated comment is reported but not recorded.
    EXPECT_EQ(run.lexer.trivia.comments.size(), 0u) << c.text;
  }
}

TEST(Whitespace, IrregularSpansAreRecorded) {
  // Form feed, vertical tab, no-break space, ideographic space, BOM, U+2028 between tokens.
  LexRun run(
      "a\fb\vc\xC2\xA0"
      "d\xE3\x80\x80"
      "e\xEF\xBB\xBF"
      "f\xE2\x80\xA8g");
  EXPECT_EQ(run.kinds(), "Ident Ident Ident Ident Ident Ident Ident");
  EXPECT_EQ(run.errors(), "");
  // The widths follow the UTF-8 forms: one byte for form feed and vertical tab, two for the
  // no-break space, three for the others.
  const Span expected[] = {Span(1, 2),  Span(3, 4),   Span(5, 7),
                           Span(8, 11), Span(12, 15), Span(16, 19)};
  ASSERT_EQ(run.lexer.trivia.irregular_whitespace_spans.size(), 6u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(run.lexer.trivia.irregular_whitespace_spans[i], expected[i]);
  // Only the line separator starts a new line.
  EXPECT_FALSE(run.tokens[5].is_on_new_line);
  EXPECT_TRUE(run.tokens[6].is_on_new_line);
}

TEST(Whitespace, AllIrregularCharacters) {
  // These code points all lie between 0x80 and 0xFFFF, so the two- and three-byte UTF-8 forms
  // below are enough.
  for (std::uint32_t cp : {0x85u, 0xA0u, 0x1680u, 0x2000u, 0x2005u, 0x200Au, 0x200Bu, 0x202Fu,
                           0x205Fu, 0x3000u, 0xFEFFu, 0x2028u, 0x2029u}) {
    String text = "a";
    char buffer[4];
    int n = 0;
    // Encodes by hand. 0xA0 gives C2 A0; 0x2028 takes the other branch and gives E2 80 A8. The
    // last byte has the same form in both cases and is added after the branch.
    if (cp < 0x800) {
      buffer[n++] = static_cast<char>(0xC0 | (cp >> 6));
    } else {
      buffer[n++] = static_cast<char>(0xE0 | (cp >> 12));
      buffer[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    buffer[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    text.append(buffer, n);
    text += "b";
    LexRun run(text);
    // Two identifiers mean that the character separated them; as part of a name it would leave
    // only one.
    EXPECT_EQ(run.kinds(), "Ident Ident") << std::hex << cp;
    EXPECT_EQ(run.lexer.trivia.irregular_whitespace_spans.size(), 1u) << std::hex << cp;
  }
}

}  // namespace
}  // namespace velk
