/*
 * Checks how parser-style diagnostics become the error records given to JavaScript: order,
 * severity, labels, help text and the rendered code frame. The frames are searched for fragments
 * instead of being compared whole, so their layout may change without breaking these tests.
 */
#include "binding/pipeline/errors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velk {
namespace {

TEST(DiagnosticsToErrors, NoDiagnosticsNoErrors) {
  EXPECT_TRUE(diagnostics_to_errors("x.js", "a", Diagnostics()).empty());
}

TEST(DiagnosticsToErrors, RecordsKeepOrderLabelsHelpAndSeverity) {
  // Rendering should not depend on what the surrounding environment happens to set.
  unsetenv("NO_GRAPHICS");
  // The first line is 9 characters plus a newline, so the second starts at 10. Span 8 to 9 is the
  // first semicolon, 14 to 15 the name b, and 18 to 19 the second semicolon.
  const std::string_view source = "let a = ;\nlet b = ;\n";
  Diagnostics diagnostics;
  diagnostics.push_back(VelkDiagnostic::error("Unexpected token").with_label(Span(8, 9)));
  diagnostics.push_back(VelkDiagnostic::warning("Second")
                            .with_two_labels(LabeledSpan::labeled(Span(14, 15), "here"),
                                             LabeledSpan::at(Span(18, 19)))
                            .with_help("Try something else"));
  diagnostics.push_back(VelkDiagnostic::advice("Third"));
  Vec<BindingError> errors = diagnostics_to_errors("in.js", source, std::move(diagnostics));
  ASSERT_EQ(errors.size(), 3u);

  EXPECT_EQ(errors[0].message, "Unexpected token");
  EXPECT_EQ(errors[0].severity, BindingSeverity::Error);
  ASSERT_EQ(errors[0].labels.size(), 1u);
  // A label made without text has no message at all, which is distinct from an empty one.
  EXPECT_FALSE(errors[0].labels[0].message);
  EXPECT_EQ(errors[0].labels[0].start, 8u);
  EXPECT_EQ(errors[0].labels[0].end, 9u);
  EXPECT_FALSE(errors[0].help_message);
  ASSERT_TRUE(errors[0].codeframe);
  EXPECT_NE(errors[0].codeframe->find("Unexpected token"), String::npos);
  EXPECT_NE(errors[0].codeframe->find("in.js"), String::npos);
  EXPECT_NE(errors[0].codeframe->find("let a = ;"), String::npos);

  EXPECT_EQ(errors[1].severity, BindingSeverity::Warning);
  ASSERT_EQ(errors[1].labels.size(), 2u);
  EXPECT_EQ(errors[1].labels[0].message, std::optional<String>(to_heap_string("here")));
  EXPECT_EQ(errors[1].labels[0].start, 14u);
  EXPECT_EQ(errors[1].labels[1].end, 19u);
  EXPECT_EQ(errors[1].help_message, std::optional<String>(to_heap_string("Try something else")));

  EXPECT_EQ(errors[2].severity, BindingSeverity::Advice);
  EXPECT_TRUE(errors[2].labels.empty());
  // A frame is rendered even with neither labels nor help.
  ASSERT_TRUE(errors[2].codeframe);
}

TEST(DiagnosticsToErrors, AnErrorWithoutLabelsShowsNoSource) {
  unsetenv("NO_GRAPHICS");
  Diagnostics diagnostics;
  diagnostics.push_back(VelkDiagnostic::error(DiagText::copy("Invalid unused option: `x`.")));
  Vec<BindingError> errors =
      diagnostics_to_errors("x.js", "const secret = 1;", std::move(diagnostics));
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_TRUE(errors[0].codeframe);
  EXPECT_NE(errors[0].codeframe->find("Invalid unused option: `x`."), String::npos);
  // The source was passed in, yet with no label to point at, none of it may appear in the frame.
  EXPECT_EQ(errors[0].codeframe->find("secret"), String::npos);
}

}  // namespace
}  // namespace velk
