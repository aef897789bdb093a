#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "report/graphical.h"
#include "report/handler.h"
#include "report/narratable.h"

namespace velk {
namespace {

// Any label over any text (line breaks of every kind, tabs, wide and combining characters,
// escapes, even bytes that are not UTF-8) gives a complete report in both forms. Under the
// sanitizers this also shows that no reader leaves the text.
TEST(ReportRobustnessTest, ArbitraryLabelsOverArbitraryText) {
  // Long enough that a line holding it is shown cut, with tabs and wide characters around the
  // cuts.
  String long_piece;
  for (int k = 0; k < 60; ++k) long_piece += "a\xE6\x97\xA5\t\xC3\xA9";
  const std::string_view kLongPiece = long_piece;
  const std::string_view pieces[] = {"a",
                                     "bc",
                                     "\n",
                                     "\r\n",
                                     "\r",
                                     "\t",
                                     " ",
                                     "\xC3\xA9",
                                     "\xE6\x97\xA5",
                                     "e\xCC\x81",
                                     "\xFF",
                                     "\x1b[1m",
                                     "\xF0\x9F\x98\x80",
                                     kLongPiece};
  const std::uint64_t lengths[] = {0, 1, 2, 3, 7, 40, UINT64_MAX};
  std::mt19937 random(12345);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

  int cut_reports = 0;
  for (int round = 0; round < 600; ++round) {
    String text;
    const std::size_t piece_count = pick(24);
    for (std::size_t k = 0; k < piece_count; ++k) text += pieces[pick(std::size(pieces))];
    NamedSourceRef source = NamedSourceRef::make("t.js", text);

    Vec<LabeledSpan> labels;
    const std::size_t label_count = pick(4);
    for (std::size_t k = 0; k < label_count; ++k) {
      std::optional<String> label_text;
      switch (pick(3)) {
        case 0:
          break;
        case 1:
          label_text = to_heap_string("label");
          break;
        default:
          label_text = to_heap_string("two\nlines\n");
          break;
      }
      const std::uint64_t offset = pick(text.size() + 4);
      labels.emplace_back(std::move(label_text),
                          SourceSpan(offset, lengths[pick(std::size(lengths))]), pick(2) == 0);
    }
    VelkDiagnostic diagnostic =
        VelkDiagnostic::error("m").with_labels(std::move(labels)).with_help("h");
    SourcedDiagnostic sourced(ErrorReport::make(std::move(diagnostic)), source);

    String graphical;
    ASSERT_TRUE(GraphicalHandler().render_report(graphical, sourced)) << round;
    EXPECT_TRUE(std::string_view(graphical).starts_with("\n  x m\n")) << round;
    EXPECT_TRUE(std::string_view(graphical).ends_with("  help: h\n")) << round;

    String narrated;
    ASSERT_TRUE(NarratableHandler().render_report(narrated, sourced)) << round;
    EXPECT_TRUE(std::string_view(narrated).starts_with("m\n    Diagnostic severity: error\n"))
        << round;
    EXPECT_TRUE(std::string_view(narrated).ends_with("diagnostic help: h\n")) << round;
    if (std::string_view(graphical).find("...") != std::string_view::npos) ++cut_reports;
  }
  EXPECT_GT(cut_reports, 0);
}

}  // namespace
}  // namespace velk
