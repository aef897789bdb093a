#pragma once

// The result of one minify call before it becomes JavaScript values, and its conversion.

#include <node_api.h>

#include <cstdint>
#include <optional>

#include "allocator/heap.h"
#include "binding/status.h"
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

MaybeFailure label_to_js_object(napi_env env, const BindingErrorLabel& label, napi_value& out);
MaybeFailure error_to_js_object(napi_env env, const BindingError& error, napi_value& out);
MaybeFailure source_map_to_js_object(napi_env env, const BindingSourceMap& map, napi_value& out);
// {code, map (only when there is one), errors}; the result is consumed.
MaybeFailure minify_result_to_js(napi_env env, MinifyResult result, napi_value& out);

}  // namespace velk
