/*
 * Feeds short texts to the lexer and checks token kinds, byte offsets, the new-line flag and the
 * recorded diagnostics. Tests that only need the finished token list go through LexRun; those that
 * step in between tokens build an Allocator and a Lexer and call next_token by hand. Peeking,
 * checkpoints, relexing and widening all work from the position the last token left, so the order
 * of calls in those tests is part of what they check. Offsets count UTF-8 bytes and the end is
 * exclusive.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::describe_errors;
using testing::LexRun;

TEST(LexerCore, EmptyTextGivesEofAtZeroEveryTime) {
  Allocator arena;
  Lexer lexer(arena, "", SourceType::js_module());
  for (int i = 0; i < 3; ++i) {
    LexToken token = lexer.next_token();
    EXPECT_EQ(token.kind, TokenKind::Eof);
    EXPECT_EQ(token.start, 0u);
    EXPECT_EQ(token.end, 0u);
  }
}

// A default string_view has a null data pointer, unlike the "" above, so each entry point has to
// cope with a length of 0 without reading a byte.
TEST(LexerCore, TextWithoutBytesIsEmpty) {
  Allocator arena;
  Lexer lexer(arena, std::string_view(), SourceType::js_script());
  EXPECT_FALSE(lexer.read_hashbang().has_value());
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Eof);
  EXPECT_EQ(lexer.read_jsx_child().kind, TokenKind::Eof);
  EXPECT_EQ(lexer.read_jsx_identifier_tail(), 0u);
}

// White space after the last token belongs to no token: for "a  \t " Eof is 5-5, not 1-5. Reading
// on gives the same Eof again.
TEST(LexerCore, EofStartsAndEndsAtTheLength) {
  for (std::string_view text : {" ", "  ", "\t", "\n", "a ", "a\n", "a  \t "}) {
    LexRun run(text);
    const LexToken& eof = run.tokens.back();
    EXPECT_EQ(eof.kind, TokenKind::Eof) << text;
    EXPECT_EQ(eof.start, text.size()) << text;
    EXPECT_EQ(eof.end, text.size()) << text;
    LexToken again = run.lexer.next_token();
    EXPECT_EQ(again.kind, TokenKind::Eof);
    EXPECT_EQ(again.start, text.size());
  }
}

TEST(LexerCore, TokensStartAtTheirFirstByteWhateverPrecedesThem) {
  LexRun run("a  b\tc\n d\r\ne");
  // kinds() leaves out the closing Eof. ASSERT keeps the indexing below within the token list.
  ASSERT_EQ(run.kinds(), "Ident Ident Ident Ident Ident");
  const std::uint32_t starts[] = {0, 3, 5, 8, 11};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(run.tokens[i].start, starts[i]);
    EXPECT_EQ(run.tokens[i].end, starts[i] + 1);
  }
}

TEST(LexerCore, NewLineFlag) {
  LexRun run("a b\nc /* x\n */ d /* y */ e");
  ASSERT_EQ(run.kinds(), "Ident Ident Ident Ident Ident");
  // The first token counts as being on a new line. A line break inside a block comment counts too,
  // which sets the flag for `d`, while the one-line comment before `e` does not.
  const bool expected[] = {true, false, true, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run.tokens[i].is_on_new_line, expected[i]) << i;
}

TEST(LexerCore, PeekThenNextGiveEqualTokensAndErrorsOnce) {
  Allocator arena;
  Lexer lexer(arena, "a \x01 b", SourceType::js_module());
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
  // Peeking already reads the bad character but holds its diagnostic back until next_token takes
  // the token; otherwise the error would show up early or twice.
  LexToken peeked = lexer.peek_token();
  EXPECT_EQ(peeked.kind, TokenKind::Undetermined);
  EXPECT_TRUE(lexer.errors.empty());
  LexToken next = lexer.next_token();
  EXPECT_EQ(peeked, next);
  EXPECT_EQ(describe_errors(lexer.errors), "Invalid Character `\x01`@2-3");
  EXPECT_EQ(lexer.next_token().kind, TokenKind::Ident);
}

TEST(LexerCore, CheckpointsRestoreErrors) {
  Allocator arena;
  Lexer lexer(arena, "\x01 \x02 \x03 a", SourceType::js_module());
  lexer.next_token();
  // One error is recorded at this point, so the light checkpoint only keeps that count, and
  // restoring cuts the list from 3 back to 1.
  LexerCheckpoint light = lexer.checkpoint();
  EXPECT_EQ(light.errors_snapshot.tag, ErrorSnapshot::Tag::Count);
  lexer.next_token();
  lexer.next_token();
  ASSERT_EQ(lexer.errors.size(), 3u);
  lexer.restore_lexer(std::move(light));
  EXPECT_EQ(lexer.errors.size(), 1u);

  // A full checkpoint brings back a diagnostic that was removed after it was taken.
  LexerCheckpoint full = lexer.full_checkpoint();
  EXPECT_EQ(full.errors_snapshot.tag, ErrorSnapshot::Tag::Saved);
  lexer.errors.clear();
  // Records a new error for the second bad character. Restoring has to drop it as well as bring
  // back the cleared one, which a count alone could not do.
  lexer.next_token();
  lexer.restore_lexer(std::move(full));
  EXPECT_EQ(describe_errors(lexer.errors), "Invalid Character `\x01`@0-1");
  // The position is rewound along with the errors: the character at 2 is read a second time.
  LexToken token = lexer.next_token();
  EXPECT_EQ(token.start, 2u);

  Lexer clean(arena, "a b", SourceType::js_module());
  LexerCheckpoint empty = clean.checkpoint();
  // With no errors yet there is nothing to count or save; restoring such a checkpoint empties the
  // list.
  EXPECT_EQ(empty.errors_snapshot.tag, ErrorSnapshot::Tag::Empty);
  clean.errors.push_back(VelkDiagnostic::error("x"));
  clean.restore_lexer(std::move(empty));
  EXPECT_TRUE(clean.errors.empty());
}

TEST(LexerCore, RelexAsLAngleSplitsAFusedToken) {
  Allocator arena;
  Lexer lexer(arena, "a<b>(c);  <<=d", SourceType::js_module());
  LexToken token;
  do token = lexer.next_token();
  while (token.kind != TokenKind::ShiftLeftEq);
  ASSERT_EQ(token.start, 10u);
  // The argument is the length of the fused token: `<<=` ends at 13, and 13 - 3 takes the lexer
  // back to 10.
  LexToken left = lexer.relex_as_langle(3);
  EXPECT_EQ(left.kind, TokenKind::LAngle);
  EXPECT_EQ(left.start, 10u);
  EXPECT_EQ(left.end, 11u);
  // Reading goes on right after the single `<`, so the remaining `<=` is lexed afresh as one
  // token.
  LexToken rest = lexer.next_token();
  EXPECT_EQ(rest.kind, TokenKind::LtEq);
  EXPECT_EQ(rest.start, 11u);
}

// next_token never joins `>` with what follows, because nested type arguments close with several
// in a row. A caller that wants an operator asks for it with widen_right_angle.
TEST(LexerCore, RightAngleIsAlwaysSingleAndWidensOnRequest) {
  EXPECT_EQ(LexRun("a>>=b").kinds(), "Ident RAngle RAngle Eq Ident");
  struct Case {
    std::string_view text;
    TokenKind widened;
    std::uint32_t end;
    TokenKind next;
  };
  const Case cases[] = {
      {"a>b", TokenKind::RAngle, 2, TokenKind::Ident},
      {"a>=b", TokenKind::GtEq, 3, TokenKind::Ident},
      {"a>>b", TokenKind::ShiftRight, 3, TokenKind::Ident},
      {"a>>=b", TokenKind::ShiftRightEq, 4, TokenKind::Ident},
      {"a>>>b", TokenKind::ShiftRight3, 4, TokenKind::Ident},
      {"a>>>=b", TokenKind::ShiftRight3Eq, 5, TokenKind::Ident},
      {"a>>>>b", TokenKind::ShiftRight3, 4, TokenKind::RAngle},
      {"a> =b", TokenKind::RAngle, 2, TokenKind::Eq},
      {"a>", TokenKind::RAngle, 2, TokenKind::Eof},
      {"a>>>", TokenKind::ShiftRight3, 4, TokenKind::Eof},
  };
  for (const Case& c : cases) {
    Allocator arena;
    Lexer lexer(arena, c.text, SourceType::js_module());
    lexer.next_token();
    LexToken angle = lexer.next_token();
    // Changes the token in place and moves the lexer past the added characters, as the next token
    // shows. It takes at most `>>>` and an `=`, so "a>>>>b" leaves one `>`, and a space stops it.
    lexer.widen_right_angle(angle);
    EXPECT_EQ(angle.kind, c.widened) << c.text;
    EXPECT_EQ(angle.end, c.end) << c.text;
    EXPECT_EQ(lexer.next_token().kind, c.next) << c.text;
  }
  // Splitting a composed `>>` again for type arguments.
  Allocator arena;
  Lexer lexer(arena, "a>>b", SourceType::js_module());
  lexer.next_token();
  LexToken angle = lexer.next_token();
  lexer.widen_right_angle(angle);
  // The 2 is the width of the widened `>>`: the lexer goes back from 3 to 1, and the second `>`
  // becomes a token of its own.
  LexToken single = lexer.relex_as_rangle(2);
  EXPECT_EQ(single.kind, TokenKind::RAngle);
  EXPECT_EQ(single.span(), Span(1, 2));
  EXPECT_EQ(lexer.next_token().span(), Span(2, 3));
}

TEST(LexerCore, HashbangLine) {
  Allocator arena;
  Lexer lexer(arena, "#!/usr/bin/env node\nx", SourceType::js_module());
  std::optional<LexToken> hashbang = lexer.read_hashbang();
  ASSERT_TRUE(hashbang.has_value());
  EXPECT_EQ(hashbang->kind, TokenKind::HashbangComment);
  // The line break at 19 is not part of the comment, yet it still sets the new-line flag of `x`.
  EXPECT_EQ(hashbang->span(), Span(0, 19));
  LexToken x = lexer.next_token();
  EXPECT_EQ(x.span(), Span(20, 21));
  EXPECT_TRUE(x.is_on_new_line);

  // U+2028 ends the line just as "\n" does. The literal is split so that `b` is not taken as
  // another hex digit.
  Lexer ending(arena,
               "#!a\xE2\x80\xA8"
               "b",
               SourceType::js_module());
  EXPECT_EQ(ending.read_hashbang()->end, 3u);
  Lexer plain(arena, "#x", SourceType::js_module());
  // A failed attempt consumes nothing, so the `#` is still there to start a private name.
  EXPECT_FALSE(plain.read_hashbang().has_value());
  EXPECT_EQ(plain.next_token().kind, TokenKind::PrivateIdentifier);
}

TEST(LexerCore, MoveToEndEndsTheStream) {
  Allocator arena;
  Lexer lexer(arena, "a b c", SourceType::js_module());
  lexer.next_token();
  lexer.move_to_end();
  LexToken token = lexer.next_token();
  EXPECT_EQ(token.kind, TokenKind::Eof);
  EXPECT_EQ(token.start, 5u);
}

TEST(LexerCore, InvalidControlCharacters) {
  // A bad character becomes an Undetermined token with its own error, and lexing carries on after
  // it.
  LexRun run("a\x7F b\x1F");
  EXPECT_EQ(run.kinds(), "Ident Undetermined Ident Undetermined");
  EXPECT_EQ(run.errors(), "Invalid Character `\x7F`@1-2; Invalid Character `\x1F`@4-5");
}

}  // namespace
}  // namespace velk
