/*
 * Hands the outcome of a call over as plain data: severities become their names, and a finished
 * source map is emptied, text by text, into the record that is later turned into JavaScript
 * values.
 */
#include "binding/pipeline/result.h"

#include <utility>

namespace velk {

std::string_view binding_severity_name(BindingSeverity severity) {
  switch (severity) {
    case BindingSeverity::Error:
      return "Error";
    case BindingSeverity::Warning:
      return "Warning";
    case BindingSeverity::Advice:
      return "Advice";
  }
  // Reached only when the enum holds a number outside its three enumerators.
  return "Error";
}

BindingSourceMap binding_source_map_from(SourceMap map) {
  SourceMapRecord record = map.to_json_record();
  BindingSourceMap result;
  result.file = std::move(record.file);
  result.mappings = std::move(record.mappings);
  result.names = std::move(record.names);
  result.source_root = std::move(record.source_root);
  result.sources = std::move(record.sources);
  if (record.sources_content) {
    Vec<SharedText> contents;
    contents.reserve(record.sources_content->size());
    for (std::optional<SharedText>& content : *record.sources_content) {
      // Dropping a missing entry would shift the later ones away from their index in `sources`.
      contents.push_back(content ? std::move(*content) : SharedText(std::string_view()));
    }
    result.sources_content = std::move(contents);
  }
  result.version = 3;
  // The ignore list is not part of what a caller gets.
  return result;
}

}  // namespace velk
