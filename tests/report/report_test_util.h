/*
 * Turns a short description of a source, its labels and a message into a rendered report.
 * make_diagnostic builds the diagnostic, render_with joins it to a source named test.js and lets
 * the given handler write into a fresh string, and render_graphical and render_narrated differ
 * only in the handler they pass.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "diagnostics/diagnostic.h"
#include "report/graphical.h"
#include "report/handler.h"
#include "report/narratable.h"

namespace velk::testing {

// Offset and length count bytes of the source, not columns.
struct Label {
  std::uint64_t offset;
  std::uint64_t length;
  std::optional<std::string_view> text = std::nullopt;
  bool primary = false;
};

// The text members are views, so what they point to must live until the render call returns.
struct ReportInput {
  std::string_view source;
  Vec<Label> labels;
  std::string_view message;
  std::optional<std::string_view> help = std::nullopt;
  std::optional<std::string_view> code = std::nullopt;  // the number; the scope is "TS"
  // When false, `labels` is ignored and with_labels is never called, which differs from passing an
  // empty list.
  bool with_labels = true;
};

inline VelkDiagnostic make_diagnostic(const ReportInput& input) {
  VelkDiagnostic d = VelkDiagnostic::error(DiagText::copy(input.message));
  if (input.with_labels) {
    Vec<LabeledSpan> labels;
    for (const Label& label : input.labels) {
      std::optional<String> text;
      if (label.text) text = to_heap_string(*label.text);
      labels.emplace_back(std::move(text), SourceSpan(label.offset, label.length), label.primary);
    }
    d = std::move(d).with_labels(std::move(labels));
  }
  if (input.help) d = std::move(d).with_help(DiagText::copy(*input.help));
  if (input.code) d = std::move(d).with_code("TS", DiagText::copy(*input.code));
  return d;
}

// The report of `input` against a source named test.js, drawn by `handler`.
inline String render_with(const ReportFormatter& handler, const ReportInput& input) {
  NamedSourceRef source = NamedSourceRef::make("test.js", input.source);
  HeapBox<ErrorReport> inner = ErrorReport::make(make_diagnostic(input));
  SourcedDiagnostic sourced(std::move(inner), source);
  String out;
  handler.render_report(out, sourced);
  return out;
}

inline String render_graphical(const ReportInput& input) {
  return render_with(GraphicalHandler(), input);
}

inline String render_narrated(const ReportInput& input) {
  return render_with(NarratableHandler(), input);
}

}  // namespace velk::testing
