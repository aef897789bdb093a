/*
 * Checks the graphical report character by character against expected text. Most inputs go through
 * render_graphical, which takes a source, labels and message and returns the finished report,
 * while the severity test calls GraphicalHandler directly. Small layouts are compared whole in a
 * table; for a generated text of 400 lines, only chosen lines are looked for, or checked to be
 * absent. The remaining tests use reports without a frame, so that wrapping and severity marks can
 * be seen on their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "report_test_util.h"

namespace velk {
namespace {

using testing::Label;
using testing::render_graphical;
using testing::ReportInput;

// One table row. The rows are filled by position, so the order of the members here and in
// ReportInput matters to every one of them.
struct GraphicalCase {
  const char* name;
  // Given as source, labels, message, help, code and a flag that is false when labels were never
  // set. A label is a byte offset and a length, then optional text and a primary mark.
  ReportInput input;
  // The whole report, with its leading blank line and final line break; a stray space at the end
  // of a line also fails the comparison.
  std::string_view expected;
};

// Seventeen one-letter lines; line k (from 1) starts at byte 2 * (k - 1).
constexpr std::string_view kSeventeenLines = "a\na\na\na\na\na\na\na\na\na\na\na\na\na\na\na\na\n";

// Positions use two measures. The header counts bytes from 1, while marks are placed by display
// columns. In the wide character row, x stands at byte 7, so the header says column 8, but the two
// characters before it take two columns each and the space one, so the caret sits after five
// columns. Tabs advance to the next multiple of four: in "a\tb;" the tab fills three columns and b
// lands after four.
TEST(GraphicalReportTest, Layouts) {
  const GraphicalCase cases[] = {
      {"bare label on one line",
       {"let x = ;\n", {{8, 1}}, "Unexpected token"},
       "\n"
       "  x Unexpected token\n"
       "   ,-[test.js:1:9]\n"
       " 1 | let x = ;\n"
       "   :         ^\n"
       "   `----\n"},
      {"label with text",
       {"let x = ;\n", {{8, 1, "here"}}, "Unexpected token"},
       "\n"
       "  x Unexpected token\n"
       "   ,-[test.js:1:9]\n"
       " 1 | let x = ;\n"
       "   :         |\n"
       "   :         `-- here\n"
       "   `----\n"},
      {"code and help",
       {"let x = ;\n", {{8, 1}}, "Expression expected", "Try inserting an expression here", "1109"},
       "\n"
       "  x TS(1109): Expression expected\n"
       "   ,-[test.js:1:9]\n"
       " 1 | let x = ;\n"
       "   :         ^\n"
       "   `----\n"
       "  help: Try inserting an expression here\n"},
      {"labels never set",
       {"let x = ;\n", {}, "Unexpected token", "h", std::nullopt, false},
       "\n"
       "  x Unexpected token\n"
       "  help: h\n"},
      {"empty label list",
       {"let x = ;\n", {}, "Unexpected token"},
       "\n"
       "  x Unexpected token\n"},
      {"two labels with text on one line",
       {"foo(a, b)\n", {{7, 1, "second"}, {4, 1, "first"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:5]\n"
       " 1 | foo(a, b)\n"
       "   :     |  |\n"
       "   :     |  `-- second\n"
       "   :     `-- first\n"
       "   `----\n"},
      {"two bare labels on one line",
       {"foo(a, b)\n", {{4, 1}, {7, 2}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:5]\n"
       " 1 | foo(a, b)\n"
       "   :     ^  ^^\n"
       "   `----\n"},
      {"label text of two lines",
       {"let x = ;\n", {{8, 1, "one\ntwo"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:9]\n"
       " 1 | let x = ;\n"
       "   :         |\n"
       "   :         `-| one\n"
       "   :           | two\n"
       "   `----\n"},
      {"label over three lines with text",
       {"x = [\n  1,\n];\n", {{4, 8, "list"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:5]\n"
       " 1 | ,-> x = [\n"
       " 2 | |     1,\n"
       " 3 | |-> ];\n"
       "   : `---- list\n"
       "   `----\n"},
      {"label over three lines without text",
       {"x = [\n  1,\n];\n", {{4, 8}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:5]\n"
       " 1 | ,-> x = [\n"
       " 2 | |     1,\n"
       " 3 | `-> ];\n"
       "   `----\n"},
      {"multi-line label ending beside a single-line label",
       {"x = [\n  1,\n];\n", {{4, 8, "list"}, {12, 1, "semi"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:5]\n"
       " 1 | ,-> x = [\n"
       " 2 | |     1,\n"
       " 3 | |-> ];\n"
       "   : `--- |\n"
       "   : `--- `-- semi\n"
       "   : `---- list\n"
       "   `----\n"},
      {"nested multi-line labels share the gutter",
       {"{\n[\n]\n}\n", {{0, 7, "outer"}, {2, 3, "inner"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:1]\n"
       " 1 | ,--> {\n"
       " 2 | |,-> [\n"
       " 3 | ||-> ]\n"
       "   : |`---- inner\n"
       " 4 | |--> }\n"
       "   : `----- outer\n"
       "   `----\n"},
      {"line outside a multi-line label is indented past the gutter",
       {"a\n{\n}\n", {{0, 1}, {2, 3}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:1]\n"
       " 1 |     a\n"
       "   :     ^\n"
       " 2 | ,-> {\n"
       " 3 | `-> }\n"
       "   `----\n"},
      {"tab before the label",
       {"a\tb;\n", {{2, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:3]\n"
       " 1 | a   b;\n"
       "   :     ^\n"
       "   `----\n"},
      {"tab after a non-ASCII character",
       {"\xC3\xA9\tb\n", {{3, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:4]\n"
       " 1 | \xC3\xA9   b\n"
       "   :     ^\n"
       "   `----\n"},
      {"wide characters before the label (header column counts bytes)",
       {"\xE6\x97\xA5\xE6\x9C\xAC x\n", {{7, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:8]\n"
       " 1 | \xE6\x97\xA5\xE6\x9C\xAC x\n"
       "   :      ^\n"
       "   `----\n"},
      {"combining mark takes no column",
       {"e\xCC\x81x\n", {{3, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:4]\n"
       " 1 | e\xCC\x81x\n"
       "   :  ^\n"
       "   `----\n"},
      {"span inside a multi-byte character widens to the whole character",
       {"a\xE6\x97\xA5"
        "b\n",
        {{2, 1}},
        "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:2]\n"
       " 1 | a\xE6\x97\xA5"
       "b\n"
       "   :  ^^\n"
       "   `----\n"},
      {"empty label at the end of a line",
       {"abc\n", {{3, 0}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:4]\n"
       " 1 | abc\n"
       "   :    ^\n"
       "   `----\n"},
      {"empty label at the very end after a line break",
       {"abc\n", {{4, 0}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:2:1]\n"
       " 1 | abc\n"
       "   `----\n"},
      {"empty source",
       {"", {{0, 0}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:1]\n"
       "   `----\n"},
      {"one context line before and after",
       {"a\nb\nc\nd\n", {{4, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:3:1]\n"
       " 2 | b\n"
       " 3 | c\n"
       "   : ^\n"
       " 4 | d\n"
       "   `----\n"},
      {"label covering its line break",
       {"ab\ncd\n", {{1, 2}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:2]\n"
       " 1 | ab\n"
       "   :  ^^\n"
       " 2 | cd\n"
       "   `----\n"},
      {"CR LF is one line break",
       {"x\r\ny;\r\n", {{3, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:2:1]\n"
       " 1 | x\n"
       " 2 | y;\n"
       "   : ^\n"
       "   `----\n"},
      {"labels on lines 1 and 5 get two frames",
       {"l1\nl2\nl3\nl4\nl5\nl6\n", {{0, 2}, {12, 2}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:1]\n"
       " 1 | l1\n"
       "   : ^^\n"
       " 2 | l2\n"
       "   `----\n"
       "   ,-[test.js:5:1]\n"
       " 4 | l4\n"
       " 5 | l5\n"
       "   : ^^\n"
       " 6 | l6\n"
       "   `----\n"},
      {"labels on lines 10 and 15 share a frame with a two-digit gutter",
       {kSeventeenLines, {{18, 1}, {28, 1}}, "msg"},
       "\n"
       "  x msg\n"
       "    ,-[test.js:10:1]\n"
       "  9 | a\n"
       " 10 | a\n"
       "    : ^\n"
       " 11 | a\n"
       " 12 | a\n"
       " 13 | a\n"
       " 14 | a\n"
       " 15 | a\n"
       "    : ^\n"
       " 16 | a\n"
       "    `----\n"},
      {"first label inside the frame names the position",
       {"ab\ncd\n", {{0, 1, "a"}, {3, 1, "c"}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:1]\n"
       " 1 | ab\n"
       "   : |\n"
       "   : `-- a\n"
       " 2 | cd\n"
       "   : |\n"
       "   : `-- c\n"
       "   `----\n"},
      {"primary label names the position",
       {"ab\ncd\n", {{0, 1, "a"}, {3, 1, "c", true}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:2:1]\n"
       " 1 | ab\n"
       "   : |\n"
       "   : `-- a\n"
       " 2 | cd\n"
       "   : |\n"
       "   : `-- c\n"
       "   `----\n"},
      {"label beyond the source is kept at its end",
       {"abc\n", {{100, 5}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:2:1]\n"
       " 1 | abc\n"
       "   `----\n"},
      {"label reaching past the source is cut at its end",
       {"abc\n", {{1, UINT64_MAX}}, "msg"},
       "\n"
       "  x msg\n"
       "   ,-[test.js:1:2]\n"
       " 1 | abc\n"
       "   :  ^^^\n"
       "   `----\n"},
  };
  for (const GraphicalCase& c : cases) {
    // Adds the row's name to a failure, since all rows share the same assertion.
    SCOPED_TRACE(c.name);
    // The view points into the temporary returned by render_graphical, which lives until the
    // comparison has finished.
    EXPECT_EQ(std::string_view(render_graphical(c.input)), c.expected);
  }
}

// A label over many lines shows the lines around its two ends, and one elision line between;
// labels far apart get a frame each, however far into the text they stand.
TEST(GraphicalReportTest, LongAndDistantLabels) {
  std::string many;
  for (int i = 1; i <= 400; ++i) many += "line " + std::to_string(i) + "\n";
  // Gives the byte offset where a line starts, counting lines from 1. The line must exist: once
  // find meets no further line break, npos + 1 wraps to 0 and the search starts again at the top.
  const auto offset_of_line = [&](int line) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = many.find('\n', at) + 1;
    return at;
  };
  {
    const std::size_t from = offset_of_line(100);
    const std::size_t to = offset_of_line(300) + 3;
    const String frame = render_graphical({many, {{from, to - from, "here"}}, "Long"});
    // Only a view, so frame has to stay alive for as long as text is used.
    const std::string_view text(frame);
    // One context line is expected outside each end (99 and 301) and one line inside each end (101
    // and 299). The ending line uses |-> and not `-> because the label has text, which follows
    // below it.
    for (std::string_view line :
         {"  99 |     line 99\n", " 100 | ,-> line 100\n", " 101 | |   line 101\n",
          " 299 | |   line 299\n", " 300 | |-> line 300\n", " 301 |     line 301\n"}) {
      EXPECT_NE(text.find(line), std::string_view::npos) << line << " in\n" << text;
    }
    EXPECT_EQ(text.find("line 200"), std::string_view::npos) << text;
    EXPECT_NE(text.find("     : |   ...\n"), std::string_view::npos) << text;
  }
  {
    const std::size_t first = offset_of_line(300);
    const std::size_t second = offset_of_line(390);
    const String frames = render_graphical({many, {{first, 4, "a"}, {second, 4, "b"}}, "Far"});
    const std::string_view text(frames);
    EXPECT_EQ(text.find("line 350"), std::string_view::npos) << text;
    EXPECT_NE(text.find(",-[test.js:390:1]"), std::string_view::npos) << text;
  }
}

// The title's prefix takes four columns and leaves 74 for text. Help has an eight-column prefix,
// so its 71 columns of text wrap although a title of that width would fit.
TEST(GraphicalReportTest, TitleAndHelpWrapping) {
  const String fits(74, 'm');
  // 70 letters, a space and 4 letters make 75 columns, one too many. The break falls at the space,
  // which is dropped, and the rest continues after a bar.
  const String overflowing = String(70, 'x') + " yyyy";
  // With no space to break at, 80 letters are cut after 74, leaving 6 for the next line.
  const String long_word(80, 'a');
  const String long_help = String(60, 'h') + " " + String(10, 'k');
  struct Case {
    const char* name;
    String message;
    std::optional<String> help;
    String expected;
  } cases[] = {
      {"74 columns fit", fits, std::nullopt, "\n  x " + fits + "\n"},
      {"75 columns wrap", overflowing, std::nullopt, "\n  x " + String(70, 'x') + "\n  | yyyy\n"},
      {"line breaks stay", "first\nsecond", std::nullopt, "\n  x first\n  | second\n"},
      {"long word is broken", long_word, std::nullopt,
       "\n  x " + String(74, 'a') + "\n  | " + String(6, 'a') + "\n"},
      {"long help", "m", long_help,
       "\n  x m\n  help: " + String(60, 'h') + "\n        " + String(10, 'k') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A view into the string held by the row, which outlives the call. It stays unset when the row
    // has no help, so no help line is expected.
    std::optional<std::string_view> help;
    if (c.help) help = *c.help;
    // The final false marks the labels as never set, so the output is the title and help alone.
    EXPECT_EQ(std::string_view(render_graphical({"", {}, c.message, help, std::nullopt, false})),
              std::string_view(c.expected));
  }
}

// Each severity differs only in the mark before the message; without labels no frame follows.
TEST(GraphicalReportTest, SeverityMarks) {
  struct Case {
    Severity severity;
    std::string_view expected;
  } cases[] = {
      {Severity::Error, "\n  x m\n"},
      {Severity::Warning, "\n  ! m\n"},
      {Severity::Advice, "\n  > m\n"},
  };
  for (const Case& c : cases) {
    // A new string for each row keeps the text of one report out of the next comparison.
    String out;
    GraphicalHandler().render_report(out, VelkDiagnostic::error("m").with_severity(c.severity));
    EXPECT_EQ(std::string_view(out), c.expected);
  }
}

}  // namespace
}  // namespace velk
