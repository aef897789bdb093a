/*
 * Checks how a VelkDiagnostic is built up, read back, copied and printed. A diagnostic starts as a
 * bare message with a severity, and chained with_ calls add labels, help and codes. Spans given as
 * start and end are stored as offset and length. Several tests overwrite, move or clear the source
 * before reading a result, to show that texts outlive the object they came from.
 */
#include "diagnostics/diagnostic.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(DiagnosticTest, ErrorStartsWithMessageOnly) {
  VelkDiagnostic d = VelkDiagnostic::error("Unexpected token");
  EXPECT_EQ(d.message(), "Unexpected token");
  // A message made from a literal is borrowed, not copied; the formatted text in a later test is
  // owned.
  EXPECT_FALSE(d.inner().message.is_owned());
  EXPECT_EQ(d.label_list(), nullptr);
  EXPECT_FALSE(d.labels().has_value());
  EXPECT_FALSE(d.help().has_value());
  EXPECT_FALSE(d.code().has_value());
  EXPECT_FALSE(d.url().has_value());
  EXPECT_EQ(d.severity(), Severity::Error);
}

TEST(DiagnosticTest, WithLabelReplacesTwoLabelledSpansByOneBareMarker) {
  VelkDiagnostic d = VelkDiagnostic::error("x").with_two_labels(
      LabeledSpan::labeled(Span(0, 3), "first"), LabeledSpan::labeled(Span(5, 9), "second"));
  ASSERT_EQ(d.label_list()->size(), 2u);
  EXPECT_EQ((*d.label_list())[0].label_text(), "first");
  EXPECT_EQ((*d.label_list())[1].span, SourceSpan(5, 4));
  // with_label drops the whole earlier list instead of appending. Span(2, 7) is stored as offset 2
  // and length 5, with no text and not primary.
  d = std::move(d).with_label(Span(2, 7));
  ASSERT_EQ(d.label_list()->size(), 1u);
  const LabeledSpan& only = (*d.label_list())[0];
  EXPECT_FALSE(only.label.has_value());
  EXPECT_EQ(only.span, SourceSpan(2, 5));
  EXPECT_FALSE(only.primary);
}

TEST(DiagnosticTest, SpanToSourceSpan) {
  struct Case {
    Span span;
    SourceSpan expected;
  } cases[] = {
      {Span(4, 4), SourceSpan(4, 0)},
      {Span(0, 10), SourceSpan(0, 10)},
      // An inverted span is kept as an empty mark at its start instead of wrapping around.
      {Span(9, 3), SourceSpan(9, 0)},
  };
  for (const Case& c : cases) {
    VelkDiagnostic d = VelkDiagnostic::error("x").with_label(c.span);
    EXPECT_EQ((*d.label_list())[0].span, c.expected) << c.span.start << ".." << c.span.end;
  }
}

// The display form depends on which parts are set: scope and number give "TS(1176)", either one
// alone is printed bare, and neither gives no code.
TEST(DiagnosticTest, CodeDisplay) {
  EXPECT_EQ(*VelkDiagnostic::error("x").with_code("TS", "1176").code(), "TS(1176)");
  EXPECT_EQ(*VelkDiagnostic::error("x").with_error_code_num("1176").code(), "1176");
  VelkCode scope_only;
  scope_only.scope = DiagText("TS");
  EXPECT_EQ(*scope_only.display(), "TS");
  EXPECT_FALSE(VelkDiagnostic::error("x").code().has_value());
}

// A list set to empty differs from one never set: labels() then holds a value with no entries,
// where a fresh diagnostic gives an empty optional.
TEST(DiagnosticTest, EmptyLabelListIsPresent) {
  VelkDiagnostic d = VelkDiagnostic::error("x").with_labels(Vec<LabeledSpan>());
  ASSERT_TRUE(d.labels().has_value());
  EXPECT_TRUE(d.labels()->empty());
}

TEST(DiagnosticTest, LabelsAreCopiedWithTheirTexts) {
  VelkDiagnostic d = VelkDiagnostic::error("x").with_two_labels(
      LabeledSpan::labeled(Span(0, 1), "a"), LabeledSpan::at(Span(2, 3)).as_primary());
  std::optional<Vec<LabeledSpan>> copy = d.labels();
  // Overwriting the diagnostic before the copy is read shows that the copy does not point into its
  // old labels.
  d = VelkDiagnostic::error("y");
  ASSERT_EQ(copy->size(), 2u);
  EXPECT_EQ((*copy)[0].label_text(), "a");
  EXPECT_TRUE((*copy)[1].primary);
}

TEST(DiagnosticTest, OwnedTextsSurviveMovesAndCopies) {
  VelkDiagnostic d = VelkDiagnostic::error(DiagText::format("Identifier `{}` x", "abc"))
                         .with_help(DiagText::copy("help text"));
  EXPECT_TRUE(d.inner().message.is_owned());
  Diagnostics list;
  list.push_back(std::move(d));
  // The extra entries push the list to grow, so the first diagnostic's owned texts must survive
  // being relocated.
  for (int i = 0; i < 40; ++i) list.push_back(VelkDiagnostic::warning("w"));
  EXPECT_EQ(list[0].message(), "Identifier `abc` x");
  EXPECT_EQ(list[0].help_text(), "help text");
  // Reading `d` after the move is deliberate: a moved-from diagnostic must report itself invalid.
  EXPECT_FALSE(d.is_valid());
  DiagText copy = list[0].inner().message;
  // The copied text has to stay readable once the diagnostic it was taken from is destroyed.
  list.clear();
  EXPECT_EQ(copy.view(), "Identifier `abc` x");
}

TEST(DiagnosticTest, SetHelpReplacesInPlace) {
  VelkDiagnostic d = VelkDiagnostic::error("x").with_help("old");
  d.set_help(DiagText::format("new {}", 1));
  EXPECT_EQ(*d.help(), "new 1");
}

// The debug form escapes quotes inside texts and writes absent fields as None, while write_message
// gives the message unescaped.
TEST(DiagnosticTest, DebugForm) {
  VelkDiagnostic d = VelkDiagnostic::error("a \"b\"").with_label(Span(1, 2)).with_help("h");
  String out;
  d.write_debug(out);
  EXPECT_EQ(out,
            "VelkDiagnostic { inner: VelkDiagnosticInner { message: \"a \\\"b\\\"\", labels: "
            "Some([LabeledSpan { label: None, span: SourceSpan { offset: SourceOffset(1), length: "
            "1 }, primary: false }]), help: Some(\"h\"), severity: Error, code: VelkCode { scope: "
            "None, number: None }, url: None } }");
  String message;
  d.write_message(message);
  EXPECT_EQ(message, "a \"b\"");
}

// One case for each UTF-8 length from one to four bytes. 0xD800 is a surrogate, which UTF-8 cannot
// encode, so it becomes the replacement character U+FFFD.
TEST(DiagnosticTest, Utf8OfCodePoints) {
  EXPECT_EQ(utf8_of('a'), "a");
  EXPECT_EQ(utf8_of(0xA9), "\xC2\xA9");
  EXPECT_EQ(utf8_of(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(utf8_of(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_of(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace velk
