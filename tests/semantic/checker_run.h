#pragma once

// Parses and analyses one text with the early-error checks switched on, and renders the
// findings as short texts a table of cases can compare.

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk::testing {

struct CheckedRun {
  explicit CheckedRun(std::string_view source, SourceType type = SourceType::js_script(),
                      bool early_errors = true, ParseOptions options = ParseOptions{})
      : text(source.data(), source.size()), output(parse(arena, text, options, type)) {
    SemanticBuilder builder = SemanticBuilder::create();
    builder.early_errors_enabled = early_errors;
    result.emplace(std::move(builder).build(output.program));
  }

  // One diagnostic: its message, then " (help: ...)", " [code]" and one " @`covered text`" per
  // label, with "=label text" after a label that has one.
  String render(const VelkDiagnostic& diagnostic) const {
    String out(diagnostic.message());
    if (auto help = diagnostic.help_text()) {
      fmt::format_to(std::back_inserter(out), " (help: {})", *help);
    }
    if (auto code = diagnostic.code()) fmt::format_to(std::back_inserter(out), " [{}]", *code);
    if (const Vec<LabeledSpan>* labels = diagnostic.label_list()) {
      for (const LabeledSpan& label : *labels) {
        std::string_view covered =
            std::string_view(text).substr(label.span.offset, label.span.length);
        fmt::format_to(std::back_inserter(out), " @`{}`", covered);
        if (auto label_text = label.label_text()) {
          fmt::format_to(std::back_inserter(out), "={}", *label_text);
        }
      }
    }
    return out;
  }

  // Every diagnostic of the analysis, rendered, one per line.
  String errors() const {
    String out;
    for (const VelkDiagnostic& diagnostic : result->errors) {
      out.append(render(diagnostic));
      out.push_back('\n');
    }
    return out;
  }
  // Only the messages, one per line.
  String messages() const {
    String out;
    for (const VelkDiagnostic& diagnostic : result->errors) {
      out.append(diagnostic.message());
      out.push_back('\n');
    }
    return out;
  }
  String parse_errors() const {
    String out;
    for (const VelkDiagnostic& diagnostic : output.errors) {
      out.append(diagnostic.message());
      out.push_back('\n');
    }
    return out;
  }

  Allocator arena;
  String text;
  ParseOutput output;
  std::optional<SemanticResult> result;
};

}  // namespace velk::testing
