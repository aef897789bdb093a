/*
 * Pairs diagnostics with handlers and renders them. Each report made here gets its handler from a
 * process-wide hook, which chooses the graphical or the narrated form from the environment. To
 * render a code frame, a diagnostic goes into an inner report, that report and the source form a
 * second diagnostic, and an outer report around it produces the text.
 */
#include "report/handler.h"

#include <cstdlib>
#include <cstring>

#include "report/graphical.h"
#include "report/narratable.h"
#include "report/width.h"
#include "span/span.h"

namespace velk {

namespace {

using ReportHook = HeapBox<ReportFormatter> (*)(const ReportableDiagnostic&);

// The hook ignores the diagnostic and builds anew each time, so a change to NO_GRAPHICS affects
// the next report made, while existing reports keep their handler.
HeapBox<ReportFormatter> default_report_handler(const ReportableDiagnostic&) {
  return HandlerOptions{}.build();
}

// Installed once, on first use, by the language's thread-safe initialisation of function-local
// statics: two threads asking at once still install a single hook.
ReportHook report_hook() {
  static const ReportHook hook = &default_report_handler;
  return hook;
}

}  // namespace

bool graphics_enabled_by_environment() {
  const char* value = std::getenv("NO_GRAPHICS");
  if (value == nullptr) return true;
  std::string_view text(value, std::strlen(value));
  if (!is_valid_utf8(text)) return true;
  // The whole value is compared: "0" keeps graphics on, while "1", "00" or "false" turns them off.
  return text == "0";
}

HeapBox<ReportFormatter> HandlerOptions::build() const {
  const std::uint32_t context = context_lines.value_or(1);
  if (!graphical.value_or(graphics_enabled_by_environment())) {
    // The narrated form takes only the context; width and tab width have no effect on it.
    return HeapBox<ReportFormatter>::make<NarratableHandler>(context);
  }
  GraphicalSettings settings;
  settings.width = width.value_or(80);
  settings.context_lines = context;
  settings.tab_width = tab_width.value_or(4);
  return HeapBox<ReportFormatter>::make<GraphicalHandler>(settings);
}

HeapBox<ReportFormatter> make_report_handler(const ReportableDiagnostic& diagnostic) {
  return report_hook()(diagnostic);
}

SourcedDiagnostic::SourcedDiagnostic(HeapBox<ErrorReport> inner, NamedSourceRef source)
    : inner_(std::move(inner)), source_(std::move(source)) {}

// `inner_` must hold a report, since every forwarding method dereferences it here without a check.
const ReportableDiagnostic& SourcedDiagnostic::inner_diagnostic() const {
  return inner_->diagnostic();
}

void SourcedDiagnostic::write_debug(String& out) const { inner_diagnostic().write_debug(out); }
void SourcedDiagnostic::write_message(String& out) const { inner_diagnostic().write_message(out); }
std::optional<String> SourcedDiagnostic::code() const { return inner_diagnostic().code(); }
std::optional<Severity> SourcedDiagnostic::severity() const {
  return inner_diagnostic().severity();
}
std::optional<String> SourcedDiagnostic::help() const { return inner_diagnostic().help(); }
std::optional<String> SourcedDiagnostic::url() const { return inner_diagnostic().url(); }
const SourceReader* SourcedDiagnostic::source_text() const {
  // The inner diagnostic's own source wins; the paired one is only a fallback. Labels always come
  // from the inner diagnostic, so their offsets must fit whichever source is returned.
  if (const SourceReader* own = inner_diagnostic().source_text()) return own;
  return source_.get();
}
std::optional<Vec<LabeledSpan>> SourcedDiagnostic::labels() const {
  return inner_diagnostic().labels();
}

HeapBox<ErrorReport> ErrorReport::make(Payload payload) {
  // The report starts with an empty handler because the hook is given the diagnostic in its final
  // place, inside the report, after the payload has been moved in.
  HeapBox<ErrorReport> report =
      HeapBox<ErrorReport>::make<ErrorReport>(HeapBox<ReportFormatter>(), std::move(payload));
  report->handler_ = make_report_handler(report->diagnostic());
  return report;
}

const ReportableDiagnostic& ErrorReport::diagnostic() const {
  if (const auto* plain = std::get_if<VelkDiagnostic>(&payload_)) return *plain;
  // A third payload alternative would need its own branch, as `std::get` throws on any other type.
  return std::get<SourcedDiagnostic>(payload_);
}

String ErrorReport::debug_text() const {
  String out;
  if (handler_ && handler_->render_report(out, diagnostic())) return out;
  // Only a label beyond its text stops a rendering, and renderers keep labels inside it; should
  // one still fail, the report carries the message rather than a half-drawn frame.
  out.clear();
  diagnostic().write_message(out);
  return out;
}

String ErrorReport::display_text() const {
  String out;
  if (handler_) {
    handler_->write_message_chain(out, diagnostic());
  } else {
    diagnostic().write_message(out);
  }
  return out;
}

String render_codeframe(VelkDiagnostic diagnostic, const NamedSourceRef& source) {
  // This report only carries the diagnostic: its handler is built too, but the outer one does the
  // rendering.
  HeapBox<ErrorReport> inner = ErrorReport::make(std::move(diagnostic));
  HeapBox<ErrorReport> outer = ErrorReport::make(SourcedDiagnostic(std::move(inner), source));
  return outer->debug_text();
}

}  // namespace velk
