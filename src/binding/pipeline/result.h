#pragma once

// The result of one minify call as plain records, before it becomes JavaScript values.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "sourcemap/shared_text.h"
#include "sourcemap/source_map.h"

namespace velk {

enum class BindingSeverity : std::uint8_t { Error = 0, Warning = 1, Advice = 2 };

struct BindingErrorLabel {
  std::optional<String> message;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

struct BindingError {
  String message;
  Vec<BindingErrorLabel> labels;
  std::optional<String> help_message;
  std::optional<String> codeframe;
  BindingSeverity severity = BindingSeverity::Error;
};

// The texts of a map share their storage with the code generator's map: the source text in
// `sourcesContent` is not copied again.
struct BindingSourceMap {
  std::optional<SharedText> file;
  String mappings;
  Vec<SharedText> names;
  std::optional<SharedText> source_root;
  Vec<SharedText> sources;
  // One entry per source; a source without content has the empty text.
  std::optional<Vec<SharedText>> sources_content;
  std::uint8_t version = 3;
  std::optional<Vec<std::uint32_t>> x_google_ignore_list;
};

struct MinifyResult {
  // Empty when an option value was invalid.
  String code;
  Vec<BindingError> errors;
  std::optional<BindingSourceMap> map;
};

std::string_view binding_severity_name(BindingSeverity severity);

// Encodes the finished map and takes its texts over; the map is consumed.
BindingSourceMap binding_source_map_from(SourceMap map);

}  // namespace velk
