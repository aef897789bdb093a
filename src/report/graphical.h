/*
 * Holds the settings of the graphical report and declares the handler that draws with them, which
 * keeps its own copy from construction on and works through const methods that append to the
 * caller's string.
 */
#pragma once

// The graphical report: title, code frames with underlined labels, help.

#include <cstdint>

#include "report/handler.h"
#include "report/theme.h"

namespace velk {

struct GraphicalSettings {
  // `HandlerOptions::build()` repeats the defaults for width, context and tab width, so changing
  // them here alone does not affect the handlers it builds.
  std::uint32_t width = 80;
  std::uint32_t context_lines = 1;
  std::uint32_t tab_width = 4;
  // `HandlerOptions::build()` does not set characters or styles, so its handlers take these
  // defaults.
  CharacterSet characters = CharacterSet::ascii();
  StyleSet styles = StyleSet::plain();
};

class GraphicalHandler final : public ReportFormatter {
 public:
  explicit GraphicalHandler(GraphicalSettings settings = {}) : settings_(settings) {}

  bool render_report(String& out, const ReportableDiagnostic& diagnostic) const override;

  const GraphicalSettings& settings() const { return settings_; }

 private:
  void write_causes(String& out, const ReportableDiagnostic& diagnostic) const;
  bool write_snippets(String& out, const ReportableDiagnostic& diagnostic,
                      const SourceReader* source) const;
  bool write_code_frame(String& out, const SourceReader& source, const LabeledSpan& frame,
                        const Vec<LabeledSpan>& labels) const;
  void write_footer(String& out, const ReportableDiagnostic& diagnostic) const;

  GraphicalSettings settings_;
};

}  // namespace velk
