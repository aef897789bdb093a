/*
 * Checks the path from a diagnostic and a named source to the finished text, and how NO_GRAPHICS
 * switches between the drawn and the narrated form. Tests that depend on the form first set the
 * variable through ScopedNoGraphics, then render and compare the whole result. Others look at the
 * wrapper that joins a diagnostic to its source, including how many references to the source
 * remain.
 */
#include "report/handler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "parser/diagnostics/lexer_diagnostics.h"
#include "report/graphical.h"

namespace velk {
namespace {

constexpr std::string_view kGraphical =
    "\n"
    "  x Unexpected token\n"
    "   ,-[test.js:1:9]\n"
    " 1 | let x = ;\n"
    "   :         ^\n"
    "   `----\n";

// The snippet position is where the shown text begins, column 1, while the label line gives the
// label's own place, column 9.
constexpr std::string_view kNarrated =
    "Unexpected token\n"
    "    Diagnostic severity: error\n"
    "Begin snippet for test.js starting at line 1, column 1\n"
    "\n"
    "snippet line 1: let x = ;\n"
    "    label at line 1, column 9\n";

String codeframe(const NamedSourceRef& source) {
  // Span takes a start and an end, not a length: 8 to 9 covers the single byte of the semicolon.
  return render_codeframe(VelkDiagnostic::error("Unexpected token").with_label(Span(8, 9)), source);
}

// Sets NO_GRAPHICS for one scope and restores what was there before.
class ScopedNoGraphics {
 public:
  explicit ScopedNoGraphics(const char* value) {
    // The old value is copied because the pointer from getenv may stop being valid once the
    // variable is changed.
    if (const char* old = std::getenv("NO_GRAPHICS")) saved_ = to_heap_string(old);
    if (value == nullptr) {
      unsetenv("NO_GRAPHICS");
    } else {
      setenv("NO_GRAPHICS", value, 1);
    }
  }
  ~ScopedNoGraphics() {
    // An unset variable and an empty one mean different things here, so absence is restored by
    // unsetting and not by writing an empty string.
    if (saved_) {
      setenv("NO_GRAPHICS", saved_->c_str(), 1);
    } else {
      unsetenv("NO_GRAPHICS");
    }
  }

 private:
  std::optional<String> saved_;
};

// Only an unset variable, exactly "0" and a byte that is not valid UTF-8 keep the drawing; "00",
// "false" and the empty string all narrate. The value changes between renders in one process, so a
// choice remembered from the first row would fail at the empty string.
TEST(ReportHandlerTest, NoGraphicsChoosesTheNarration) {
  NamedSourceRef source = NamedSourceRef::make("test.js", "let x = ;\n");
  struct Case {
    const char* value;
    std::string_view expected;
  } cases[] = {
      {nullptr, kGraphical}, {"0", kGraphical},    {"\xFF", kGraphical}, {"", kNarrated},
      {"1", kNarrated},      {"false", kNarrated}, {"00", kNarrated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    ScopedNoGraphics env(c.value);
    EXPECT_EQ(std::string_view(codeframe(source)), c.expected);
  }
}

TEST(ReportHandlerTest, FirstUseFromTwoThreads) {
  // Set before the threads start and restored after both have joined, because changing the
  // environment while another thread reads it is a data race.
  ScopedNoGraphics env(nullptr);
  NamedSourceRef source = NamedSourceRef::make("test.js", "let x = ;\n");
  String first;
  String second;
  std::thread a([&] { first = codeframe(source); });
  std::thread b([&] { second = codeframe(source); });
  a.join();
  b.join();
  EXPECT_EQ(std::string_view(first), kGraphical);
  EXPECT_EQ(std::string_view(second), kGraphical);
  // Any references taken while rendering must be gone again, leaving just the local one.
  EXPECT_EQ(source.use_count(), 1u);
}

TEST(ReportHandlerTest, SourcedDiagnosticAnswersFromTheDiagnosticAndTheSource) {
  NamedSourceRef source = NamedSourceRef::make("a.ts", "x");
  VelkDiagnostic d =
      VelkDiagnostic::error("m").with_label(Span(0, 1)).with_help("h").with_code("TS", "1005");
  SourcedDiagnostic sourced(ErrorReport::make(std::move(d)), source);
  String message;
  sourced.write_message(message);
  EXPECT_EQ(message, "m");
  EXPECT_EQ(*sourced.help(), "h");
  EXPECT_EQ(*sourced.code(), "TS(1005)");
  EXPECT_EQ(sourced.severity(), Severity::Error);
  EXPECT_EQ(sourced.source_text(), source.get());
  EXPECT_EQ(sourced.labels()->size(), 1u);
  // One reference is the local handle and the other is held by sourced.
  EXPECT_EQ(source.use_count(), 2u);
}

TEST(ReportHandlerTest, DisplayFormIsTheMessage) {
  HeapBox<ErrorReport> report = ErrorReport::make(VelkDiagnostic::error("Unterminated string"));
  EXPECT_EQ(report->display_text(), "Unterminated string");
}

TEST(ReportHandlerTest, BadSpansStillGiveAReport) {
  ScopedNoGraphics env(nullptr);
  NamedSourceRef source = NamedSourceRef::make("test.js", "abc\n");
  const String eof_frame = to_heap_string(
      "\n"
      "  x m\n"
      "   ,-[test.js:2:1]\n"
      " 1 | abc\n"
      "   `----\n");
  // An inverted span, and one far beyond the text, both end up as a mark at the text's end.
  EXPECT_EQ(render_codeframe(VelkDiagnostic::error("m").with_label(Span(9, 3)), source), eof_frame);
  EXPECT_EQ(render_codeframe(VelkDiagnostic::error("m").with_label(Span(4000, 4100)), source),
            eof_frame);
  // Overrides the outer guard for the rest of the test. The guards are destroyed in reverse order,
  // so this one puts back the unset state before the outer one restores the original value.
  ScopedNoGraphics narrated("1");
  EXPECT_EQ(render_codeframe(VelkDiagnostic::error("m").with_label(Span(9, 3)), source),
            "m\n"
            "    Diagnostic severity: error\n"
            "Begin snippet for test.js starting at line 1, column 1\n"
            "\n"
            "snippet line 1: abc\n"
            "    label at line 1, column 4\n");
}

TEST(ReportHandlerTest, LexerDiagnosticEndToEnd) {
  ScopedNoGraphics env(nullptr);
  NamedSourceRef source = NamedSourceRef::make("test.js", "a \xC2\xA9 b\n");
  // The sign fills bytes 2 and 3, so the span ends at 4, yet the expected mark is one caret
  // because it takes one display column.
  String text = render_codeframe(diagnostics::invalid_character(0xA9, Span(2, 4)), source);
  EXPECT_EQ(std::string_view(text),
            "\n"
            "  x Invalid Character `\xC2\xA9`\n"
            "   ,-[test.js:1:3]\n"
            " 1 | a \xC2\xA9 b\n"
            "   :   ^\n"
            "   `----\n");
}

}  // namespace
}  // namespace velk
