/*
 * Converts diagnostics into error records in two steps: the message, labels, help and severity are
 * copied first, then the diagnostic is given up to render its code frame. The list is taken by
 * value and its entries are moved out one by one.
 */
#include "binding/pipeline/errors.h"

#include "report/handler.h"

namespace velk {

BindingError error_record_from_diagnostic(const VelkDiagnostic& diagnostic) {
  BindingError error;
  error.message = to_heap_string(diagnostic.message());
  if (const Vec<LabeledSpan>* labels = diagnostic.label_list()) {
    error.labels.reserve(labels->size());
    for (const LabeledSpan& label : *labels) {
      BindingErrorLabel record;
      if (label.label) record.message = *label.label;
      // Offsets are 32-bit in every text this system reads.
      record.start = static_cast<std::uint32_t>(label.span.offset);
      // The end is exclusive: offset 10 with length 5 gives start 10 and end 15.
      record.end = static_cast<std::uint32_t>(label.span.offset) +
                   static_cast<std::uint32_t>(label.span.length);
      error.labels.push_back(std::move(record));
    }
  }
  if (std::optional<std::string_view> help = diagnostic.help_text()) {
    error.help_message = to_heap_string(*help);
  }
  // The two enums number severity in opposite directions: 0 becomes 2, 1 stays 1 and 2 becomes 0.
  // Renumbering either one breaks this.
  error.severity = static_cast<BindingSeverity>(2 - static_cast<int>(diagnostic.stored_severity()));
  return error;
}

BindingError diagnostic_to_error(const NamedSourceRef& source, VelkDiagnostic diagnostic) {
  BindingError error = error_record_from_diagnostic(diagnostic);
  // Must follow the copy above, because the diagnostic is moved from here.
  error.codeframe = render_codeframe(std::move(diagnostic), source);
  return error;
}

Vec<BindingError> diagnostics_to_errors(std::string_view file_name, std::string_view source_text,
                                        Diagnostics diagnostics) {
  Vec<BindingError> errors;
  if (diagnostics.empty()) return errors;
  NamedSourceRef source = NamedSourceRef::make(file_name, source_text);
  errors.reserve(diagnostics.size());
  for (VelkDiagnostic& diagnostic : diagnostics) {
    errors.push_back(diagnostic_to_error(source, std::move(diagnostic)));
  }
  return errors;
}

}  // namespace velk
