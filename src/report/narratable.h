#pragma once

// The narrated report: the same facts as the graphical one, told in plain sentences.

#include <cstdint>

#include "report/handler.h"

namespace velk {

class NarratableHandler final : public ReportFormatter {
 public:
  explicit NarratableHandler(std::uint32_t context_lines = 1) : context_lines_(context_lines) {}

  bool render_report(String& out, const ReportableDiagnostic& diagnostic) const override;

 private:
  bool write_snippets(String& out, const ReportableDiagnostic& diagnostic,
                      const SourceReader* source) const;
  void write_footer(String& out, const ReportableDiagnostic& diagnostic) const;

  std::uint32_t context_lines_;
};

}  // namespace velk
