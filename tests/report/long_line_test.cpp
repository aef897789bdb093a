#include <gtest/gtest.h>

#include <string>

#include "report_test_util.h"

namespace velk {
namespace {

using testing::render_graphical;
using testing::render_narrated;
using testing::ReportInput;

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// One line of a million bytes (half a's, "XYZ", half b's), the shape of a minified bundle,
// followed by a short line.
const std::string& long_source() {
  static const std::string text = repeated('a', 500000) + "XYZ" + repeated('b', 500000) + "\nc;\n";
  return text;
}

struct LongLineCase {
  const char* name;
  std::string_view source;
  testing::Label label;
  std::string graphical;
  std::string narrated;
};

// A label far into a long line is shown with the columns around it, the rest replaced by a cut
// mark: the report stays small and still marks the same text.
TEST(LongLineReportTest, FramesKeepAWindowAroundTheLabels) {
  const std::string short_first = "x;\n" + long_source();
  const LongLineCase cases[] = {
      {"label half a million columns in",
       long_source(),
       {500000, 3, "here"},
       "\n  x msg\n"
       "   ,-[test.js:1:500001]\n"
       " 1 | ..." +
           repeated('a', 64) + "XYZ" + repeated('b', 64) +
           "...\n"
           "   : " +
           repeated(' ', 67) +
           "^|^\n"
           "   : " +
           repeated(' ', 68) +
           "`-- here\n"
           " 2 | c;\n"
           "   `----\n",
       "msg\n    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n\n"
       "snippet line 1: ..." +
           repeated('a', 64) + "XYZ" + repeated('b', 64) +
           "...\n"
           "    label at line 1, columns 500001 to 500003: here\n"
           "snippet line 2: c;\n"},
      {"label over the whole line, cut in its middle",
       long_source(),
       {10, 999993},
       "\n  x msg\n"
       "   ,-[test.js:1:11]\n"
       " 1 | " +
           repeated('a', 74) + "..." + repeated('b', 64) +
           "\n"
           "   : " +
           repeated(' ', 10) + repeated('^', 131) +
           "\n"
           " 2 | c;\n"
           "   `----\n",
       "msg\n    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n\n"
       "snippet line 1: " +
           repeated('a', 74) + "..." + repeated('b', 64) +
           "\n"
           "    label at line 1, columns 11 to 1000003\n"
           "snippet line 2: c;\n"},
      {"long context line without labels shows its start",
       short_first,
       {0, 1},
       "\n  x msg\n"
       "   ,-[test.js:1:1]\n"
       " 1 | x;\n"
       "   : ^\n"
       " 2 | " +
           repeated('a', 128) +
           "...\n"
           "   `----\n",
       "msg\n    Diagnostic severity: error\n"
       "Begin snippet for test.js starting at line 1, column 1\n\n"
       "snippet line 1: x;\n"
       "    label at line 1, column 1\n"
       "snippet line 2: " +
           repeated('a', 128) + "...\n"},
  };
  for (const LongLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportInput input{c.source, {c.label}, "msg"};
    String graphical = render_graphical(input);
    EXPECT_LT(graphical.size(), 4096u);
    EXPECT_EQ(std::string_view(graphical), c.graphical);
    String narrated = render_narrated(input);
    EXPECT_LT(narrated.size(), 4096u);
    EXPECT_EQ(std::string_view(narrated), c.narrated);
  }
}

// Lines up to the whole-line limit are never cut, however far apart their labels are.
TEST(LongLineReportTest, LinesUpToTheLimitStayWhole) {
  const std::string line = repeated('a', 256);
  String out = render_graphical({line + "\n", {{0, 1}, {255, 1}}, "msg"});
  EXPECT_NE(std::string_view(out).find(" 1 | " + line + "\n"), std::string_view::npos);
  EXPECT_EQ(std::string_view(out).find("..."), std::string_view::npos);
}

}  // namespace
}  // namespace velk
