/*
 * Checks the narrated report byte for byte against written-out texts, and its column numbers
 * against a count made character by character. The table cases and the random lines go through
 * render_narrated, which builds a diagnostic from a ReportInput, attaches the source as test.js
 * and returns the text. The severity cases call NarratableHandler directly with no source
 * attached, so they expect no snippet. The random test takes its expected columns from the helpers
 * in report/width.h, so it holds only while narrator and helpers measure characters alike.
 */
#include <gtest/gtest.h>

#include <random>

#include "report/width.h"
#include "report_test_util.h"

namespace velk {
namespace {

using testing::render_narrated;
using testing::ReportInput;

// Label offsets in the input are zero-based bytes, while the expected text gives one-based lines
// and columns: offset 8 in "let x = ;" is column 9.
struct NarratedCase {
  const char* name;
  ReportInput input;
  std::string_view expected;
};

TEST(NarratedReportTest, Narrations) {
  const NarratedCase cases[] = {
      {"one bare label",
       {"let x = ;\n", {{8, 1}}, "Unexpected token"},
       "Unexpected token\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: let x = ;\n"
       "    label at line 1, column 9\n"},
      {"label text, help and code",
       {"let x = ;\n", {{8, 1, "here"}}, "Expression expected", "Add one", "1109"},
       "Expression expected\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: let x = ;\n"
       "    label at line 1, column 9: here\n"
       "diagnostic help: Add one\n"
       "diagnostic code: TS(1109)\n"},
      {"no labels",
       {"let x = ;\n", {}, "m", "h", std::nullopt, false},
       "m\n"
       "    Diagnostic severity: error\n"
       "diagnostic help: h\n"},
      {"label of several columns",
       {"let x = ;\n", {{4, 5}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: let x = ;\n"
       "    label at line 1, columns 5 to 9\n"},
      {"empty label",
       {"abc\n", {{3, 0}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: abc\n"
       "    label at line 1, column 4\n"},
      {"label over two lines",
       {"ab\ncd\n", {{1, 3, "t"}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: ab\n"
       "    label starting at line 1, column 2: t\n"
       "snippet line 2: cd\n"
       "    label ending at line 2, column 1: t\n"},
      {"whole line with its break",
       {"ab\ncd\nef\n", {{0, 3}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: ab\n"
       "    label starting at line 1, column 1\n"
       "snippet line 2: cd\n"
       "    label ending at line 2, column 0\n"
       "snippet line 3: ef\n"},
      {"wide character and tab before the label",
       {"\t\xE6\x97\xA5x\n", {{4, 1}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: \t\xE6\x97\xA5x\n"
       "    label at line 1, column 4\n"},
      {"span inside a multi-byte character",
       {"a\xE6\x97\xA5"
        "b\n",
        {{2, 1}},
        "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: a\xE6\x97\xA5"
       "b\n"
       "    label at line 1, columns 2 to 3\n"},
      {"two labels on one line in offset order",
       {"foo(a, b)\n", {{7, 1, "second"}, {4, 1, "first"}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: foo(a, b)\n"
       "    label at line 1, column 5: first\n"
       "    label at line 1, column 8: second\n"},
      {"context lines and a later line number",
       {"a\nb\nc\nd\n", {{4, 1}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 2, column 1\n"
       "\n"
       "snippet line 2: b\n"
       "snippet line 3: c\n"
       "    label at line 3, column 1\n"
       "snippet line 4: d\n"},
      // Each snippet lists the labels that touch its lines; the label of the second snippet is
      // not named on the last line of the first.
      {"two snippets",
       {"l1\nl2\nl3\nl4\nl5\nl6\n", {{0, 2}, {12, 2}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: l1\n"
       "    label at line 1, columns 1 to 2\n"
       "snippet line 2: l2\n"
       "Begin snippet for test.js starting at line 4, column 1\n"
       "\n"
       "snippet line 4: l4\n"
       "snippet line 5: l5\n"
       "    label at line 5, columns 1 to 2\n"
       "snippet line 6: l6\n"},
      {"label beyond the source",
       {"ab", {{50, 50}}, "m"},
       "m\n"
       "    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n"
       "\n"
       "snippet line 1: ab\n"
       "    label at line 1, column 3\n"},
  };
  for (const NarratedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string_view(render_narrated(c.input)), c.expected);
  }
}

// With neither labels nor a source the report ends after the severity line, so the whole output
// can be compared.
TEST(NarratedReportTest, SeverityWords) {
  struct Case {
    Severity severity;
    std::string_view expected;
  } cases[] = {
      {Severity::Error, "m\n    Diagnostic severity: error\n"},
      {Severity::Warning, "m\n    Diagnostic severity: warning\n"},
      {Severity::Advice, "m\n    Diagnostic severity: advice\n"},
  };
  for (const Case& c : cases) {
    String out;
    NarratableHandler().render_report(out, VelkDiagnostic::error("m").with_severity(c.severity));
    EXPECT_EQ(std::string_view(out), c.expected);
  }
}

// Columns far into long lines of mixed text (wide, combining, control and C1 characters, tabs,
// bytes that are not UTF-8) are the same as counting every character before the label.
TEST(NarratedReportTest, ColumnsFarIntoLongLinesCountEveryCharacterBefore) {
  const std::string_view pieces[] = {"ab",   "\xC3\xA9",     "\xE6\x97\xA5",    "e\xCC\x81",
                                     "\x01", "\x7f",         "\xC2\x85",        "\t",
                                     "\xFF", "\xE0\x80\x80", "\xF0\x9F\x98\x80"};
  // The fixed seed with plain modulo picks the same lines and labels on every run, so a failing
  // round number can be reproduced.
  std::mt19937 random(2024);
  for (int round = 0; round < 200; ++round) {
    // Pieces are appended whole until the line has at least 6000 bytes; as the longest piece has
    // four, it ends up with 6000 to 6003.
    String line;
    while (line.size() < 6000) line += pieces[random() % std::size(pieces)];
    // Label bounds on bytes that do not continue a character; an end one past the line lies in
    // its break.
    auto boundary = [&](std::uint64_t at) {
      while (at < line.size() && is_utf8_continuation(line[at])) ++at;
      return at;
    };
    const std::uint64_t start = boundary(random() % line.size());
    const bool into_break = round % 4 == 0;
    const std::uint64_t end =
        into_break ? line.size() + 1 : boundary(start + 1 + random() % (line.size() - start));
    if (end == start) continue;

    // The first column is one more than the width of all that precedes the label; the last is the
    // width of everything up to its end. With a width of 3 before a one-column label both are 4,
    // which gives the singular form.
    std::uint64_t first = string_width(std::string_view(line).substr(0, start)) + 1;
    std::uint64_t last = 0;
    if (into_break) {
      // A label that reaches into the break has its end measured with char_width, which gives tabs
      // and control characters 0 where string_width gives 1. The sum therefore can't be replaced
      // by string_width(line).
      for (std::size_t i = 0; i < line.size();) {
        std::size_t length;
        last += char_width(decode_char(line, i, length));
        i += length;
      }
    } else {
      last = string_width(std::string_view(line).substr(0, end));
    }
    // ReportInput keeps only a view of the source, so the text with its break needs a variable
    // that outlives the call.
    const String source = line + "\n";
    const String out = render_narrated({source, {{start, end - start}}, "m"});
    // The closing newline keeps "column 12" from matching inside "column 123". The report is
    // searched, not compared whole, because a line this long is shown cut.
    const std::string expected = first == last
                                     ? "label at line 1, column " + std::to_string(first) + "\n"
                                     : "label at line 1, columns " + std::to_string(first) +
                                           " to " + std::to_string(last) + "\n";
    EXPECT_NE(std::string_view(out).find(expected), std::string_view::npos)
        << round << ": " << start << "-" << end << " " << expected;
  }
}

}  // namespace
}  // namespace velk
