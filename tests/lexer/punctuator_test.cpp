/*
 * Checks how the lexer cuts operators and brackets into tokens. One table covers neighbouring
 * operators in running text, a second list puts a single operator at the very end of the text, and
 * the last test shows that `<!--` and `-->` depend on the source type.
 */
#include <gtest/gtest.h>

#include "lexer/lex_run.h"

namespace velk {
namespace {

using testing::LexRun;

TEST(Punctuators, LongestForm) {
  struct Case {
    std::string_view text;
    std::string_view kinds;
  };
  // The longest match wins, so `!===` is `!==` and then `=`. `>` is the exception and comes out
  // one character at a time: `>>>=` gives three `RAngle` and an `Eq`. `?.` before a digit is
  // split, so that `a?.5:b` reads as a conditional with the number `.5`. The backslash in `?\?=`
  // keeps the C++ compiler from seeing a trigraph.
  const Case cases[] = {
      {"& && &&= &=", "Amp Amp2 Amp2Eq AmpEq"},
      {"| || ||= |=", "Pipe Pipe2 Pipe2Eq PipeEq"},
      {"* ** **= *=", "Star Star2 Star2Eq StarEq"},
      {"^ ^= % %=", "Caret CaretEq Percent PercentEq"},
      {"+ ++ += - -- -=", "Plus Plus2 PlusEq Minus Minus2 MinusEq"},
      {"= == === =>", "Eq Eq2 Eq3 Arrow"},
      {"! != !==", "Bang Neq Neq2"},
      {"< <= << <<=", "LAngle LtEq ShiftLeft ShiftLeftEq"},
      {"> >= >> >>>=", "RAngle RAngle Eq RAngle RAngle RAngle RAngle RAngle Eq"},
      {"? ?? ?\?= ?.", "Question Question2 Question2Eq QuestionDot"},
      {". ...", "Dot Dot3"},
      {"..", "Dot Dot"},
      {"/ /=", "Slash SlashEq"},
      {"@ ~ ( ) [ ] { } : ; ,",
       "At Tilde LParen RParen LBrack RBrack LCurly RCurly Colon Semicolon Comma"},
      {"a?.b", "Ident QuestionDot Ident"},
      {"a?.5:b", "Ident Question Float Colon Ident"},
      {"a?.", "Ident QuestionDot"},
      {"a++b", "Ident Plus2 Ident"},
      {"=>=", "Arrow Eq"},
      {"!===", "Neq2 Eq"},
      {"&&&", "Amp2 Amp"},
      {"x=>{}", "Ident Arrow LCurly RCurly"},
  };
  for (const Case& c : cases) {
    LexRun run(c.text);
    EXPECT_EQ(run.kinds(), c.kinds) << c.text;
    EXPECT_EQ(run.errors(), "") << c.text;
  }
}

// The last byte of the text goes through the end-of-text branch of `next_token`.
TEST(Punctuators, EveryFormAtTheEndOfTheText) {
  for (std::string_view text : {"&", "&&", "|",  "*", "**", "^",  "%", "+", "-", "=", "==",
                                "!", "<",  "<<", ">", "?",  "??", ".", "/", "@", "~", "}"}) {
    LexRun run(text);
    // The operator and `Eof`; a third token would mean that a two-character form was split.
    ASSERT_EQ(run.tokens.size(), 2u) << text;
    EXPECT_EQ(run.tokens[0].end, text.size()) << text;
    EXPECT_EQ(kind_text(run.tokens[0].kind), text) << text;
  }
}

TEST(Punctuators, HtmlLikeCommentsOnlyInScripts) {
  LexRun module_run("<!-- x");
  EXPECT_EQ(module_run.kinds(), "LAngle Bang Minus2 Ident");
  LexRun script_run("a <!-- x\nb", SourceType::js_script());
  EXPECT_EQ(script_run.kinds(), "Ident Ident");
  ASSERT_EQ(script_run.lexer.trivia.comments.size(), 1u);
  // The comment runs from `<` up to the newline at offset 8, which is not part of it.
  EXPECT_EQ(script_run.lexer.trivia.comments[0].span(), Span(2, 8));

  LexRun module_arrow("-->x");
  EXPECT_EQ(module_arrow.kinds(), "Minus2 RAngle Ident");
  // The first `-->` opens the text and the second has only spaces before it on its line, so both
  // count as comments.
  LexRun script_arrow("--> x\n  --> y\nz", SourceType::js_script());
  EXPECT_EQ(script_arrow.kinds(), "Ident");
  EXPECT_EQ(script_arrow.lexer.trivia.comments.size(), 2u);
  // Not at the start of a line, `-->` is an operator and a `>` there too.
  LexRun inline_arrow("a --> b", SourceType::js_script());
  EXPECT_EQ(inline_arrow.kinds(), "Ident Minus2 RAngle Ident");
}

}  // namespace
}  // namespace velk
