/*
 * Calls the diagnostic constructors with a fixed span and checks the finished VelkDiagnostic:
 * message, optional help, error severity, no code or url, and a single unnamed, non-primary label.
 * One table drives the text checks, so another constructor needs just a row there. Two further
 * tests pin down that constant texts are not owned and that an empty span keeps its position.
 */
#include "parser/diagnostics/lexer_diagnostics.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// A nullopt help means the diagnostic must carry none, since the loop compares the two optionals
// directly.
struct Case {
  const char* name;
  VelkDiagnostic diagnostic;
  std::string_view message;
  std::optional<std::string_view> help;
};

TEST(LexerDiagnosticsTest, MessagesLabelsAndHelp) {
  using namespace diagnostics;
  // Span takes start and end while SourceSpan takes offset and length, so 3 to 5 must come out
  // below as offset 3 and length 5 - 3 = 2.
  const Span span(3, 5);
  Case cases[] = {
      {"eof", unexpected_end_of_file(span), "Unexpected end of file", std::nullopt},
      {"char", invalid_character('#', span), "Invalid Character `#`", std::nullopt},
      {"char_copyright", invalid_character(0xA9, span), "Invalid Character `\xC2\xA9`",
       std::nullopt},
      {"after_number", invalid_characters_after_number(span), "Invalid characters after number",
       std::nullopt},
      {"jsx_text", unexpected_jsx_text_character(span, '>', "gt"),
       "Unexpected token. Did you mean `{'>'}` or `&gt;`?", std::nullopt},
      {"string", unterminated_string(span), "Unterminated string", std::nullopt},
      {"escape", invalid_escape_sequence(span), "Invalid escape sequence", std::nullopt},
      {"unicode_escape", invalid_unicode_escape_sequence(span), "Invalid Unicode escape sequence",
       std::nullopt},
      {"comment", unterminated_multiline_comment(span), "Unterminated multiline comment",
       std::nullopt},
      {"flag_unknown", reg_exp_flag_unknown('x', span),
       "Unexpected flag x in regular expression literal", "The allowed flags are `gimsuydv`"},
      {"flag_twice", reg_exp_flag_twice('g', span),
       "Flag g is mentioned twice in regular expression literal",
       "Remove the duplicated flag here"},
      {"u_and_v", reg_exp_flags_u_and_v(span),
       "The 'u' and 'v' regular expression flags cannot be enabled at the same time",
       "v flag enables additional syntax over u flag"},
      {"regexp", unterminated_reg_exp(span), "Unterminated regular expression", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VelkDiagnostic& d = c.diagnostic;
    EXPECT_EQ(d.message(), c.message);
    EXPECT_EQ(d.help_text(), c.help);
    EXPECT_EQ(d.stored_severity(), Severity::Error);
    EXPECT_FALSE(d.code().has_value());
    EXPECT_FALSE(d.url().has_value());
    // Both list checks are fatal because the next step reads element 0 through this pointer.
    ASSERT_NE(d.label_list(), nullptr);
    ASSERT_EQ(d.label_list()->size(), 1u);
    const LabeledSpan& label = (*d.label_list())[0];
    EXPECT_EQ(label.span, SourceSpan(3, 2));
    EXPECT_FALSE(label.label.has_value());
    EXPECT_FALSE(label.primary);
  }
}

TEST(LexerDiagnosticsTest, ConstantMessagesAreNotCopied) {
  VelkDiagnostic d = diagnostics::unterminated_string(Span(0, 1));
  // A message without inserted parts is expected to be held without ownership, which spares a
  // copy.
  EXPECT_FALSE(d.inner().message.is_owned());
  VelkDiagnostic r = diagnostics::reg_exp_flags_u_and_v(Span(0, 1));
  EXPECT_FALSE(r.inner().help->is_owned());
}

TEST(LexerDiagnosticsTest, EmptySpanGivesEmptyLabel) {
  // With start equal to end the length becomes 7 - 7 = 0, while the offset must stay 7.
  VelkDiagnostic d = diagnostics::unexpected_end_of_file(Span(7, 7));
  EXPECT_EQ((*d.label_list())[0].span, SourceSpan(7, 0));
}

}  // namespace
}  // namespace velk
