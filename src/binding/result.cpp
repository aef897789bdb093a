/*
 * Builds the JavaScript object a minify call returns, through Node-API. `minify_result_to_js`
 * drives the rest, attaching code, map and errors in that order and freeing the native code and
 * map once they are converted. Each helper creates its value, fills it and gives it back through
 * `out`. The first failure is returned at once, so `out` is meaningful only when no failure comes
 * back.
 */
#include "binding/result.h"

#include "binding/napi.h"
#include "binding/values.h"

namespace velk {

namespace {

// The values one element of a long list makes are reachable from the list once it is stored:
// their handles go with a scope of their own. Handles left open stay roots of every collection
// until the call returns, so each collection during a list of n errors would visit all the
// handles made so far, and building the list would cost n squared.
class ElementHandleScope {
 public:
  // The scope opens when the object is constructed and closes when it is destroyed, so early
  // returns inside a loop body close it too.
  explicit ElementHandleScope(napi_env env) : env_(env) {
    // Without a scope the handles stay open until the call returns: slower, still correct.
    if (napi::open_handle_scope(env, &scope_) != napi_ok) scope_ = nullptr;
  }
  ~ElementHandleScope() {
    if (scope_ != nullptr) napi::close_handle_scope(env_, scope_);
  }
  // A copy would close the same scope a second time.
  ElementHandleScope(const ElementHandleScope&) = delete;
  ElementHandleScope& operator=(const ElementHandleScope&) = delete;

 private:
  napi_env env_;
  napi_handle_scope scope_ = nullptr;
};

MaybeFailure shared_text_list_to_js(napi_env env, const Vec<SharedText>& texts, napi_value& out) {
  if (MaybeFailure failed = array_to_js(env, texts.size(), out)) return failed;
  // The index in the native list is kept as the array index, which is what lets a reader pair
  // `sources` with `sourcesContent`.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    napi_value element = nullptr;
    if (MaybeFailure failed = string_to_js(env, texts[i].view(), element)) return failed;
    if (MaybeFailure failed = set_element(env, out, static_cast<std::uint32_t>(i), element)) {
      return failed;
    }
  }
  return std::nullopt;
}

MaybeFailure set_string_field(napi_env env, napi_value object, std::string_view key,
                              std::string_view text) {
  napi_value value = nullptr;
  if (MaybeFailure failed = string_to_js(env, text, value)) return failed;
  return set_field(env, object, key, value);
}

// The key is set whether or not there is a text, and `optional_string_to_js` decides what stands
// for an absent one. The optional fields of a source map work differently: their keys are left
// out.
MaybeFailure set_optional_string_field(napi_env env, napi_value object, std::string_view key,
                                       const std::optional<String>& text) {
  napi_value value = nullptr;
  if (MaybeFailure failed = optional_string_to_js(env, text, value)) return failed;
  return set_field(env, object, key, value);
}

}  // namespace

MaybeFailure label_to_js_object(napi_env env, const BindingErrorLabel& label, napi_value& out) {
  if (MaybeFailure failed = object_to_js(env, out)) return failed;
  if (MaybeFailure failed = set_optional_string_field(env, out, "message", label.message)) {
    return failed;
  }
  // One variable serves both numbers, which works because "start" is stored in the object before
  // the handle is overwritten.
  napi_value number = nullptr;
  if (MaybeFailure failed = uint32_to_js(env, label.start, number)) return failed;
  if (MaybeFailure failed = set_field(env, out, "start", number)) return failed;
  if (MaybeFailure failed = uint32_to_js(env, label.end, number)) return failed;
  return set_field(env, out, "end", number);
}

MaybeFailure error_to_js_object(napi_env env, const BindingError& error, napi_value& out) {
  if (MaybeFailure failed = object_to_js(env, out)) return failed;
  // The severity crosses as its name, such as "Warning", not as the enum's number.
  if (MaybeFailure failed =
          set_string_field(env, out, "severity", binding_severity_name(error.severity))) {
    return failed;
  }
  if (MaybeFailure failed = set_string_field(env, out, "message", error.message)) return failed;
  napi_value labels = nullptr;
  if (MaybeFailure failed = array_to_js(env, error.labels.size(), labels)) return failed;
  // `minify_result_to_js` opens a scope around each error, so the handles made for its labels are
  // released with that error and need no scope here.
  for (std::size_t i = 0; i < error.labels.size(); ++i) {
    napi_value label = nullptr;
    if (MaybeFailure failed = label_to_js_object(env, error.labels[i], label)) return failed;
    if (MaybeFailure failed = set_element(env, labels, static_cast<std::uint32_t>(i), label)) {
      return failed;
    }
  }
  if (MaybeFailure failed = set_field(env, out, "labels", labels)) return failed;
  if (MaybeFailure failed =
          set_optional_string_field(env, out, "helpMessage", error.help_message)) {
    return failed;
  }
  return set_optional_string_field(env, out, "codeframe", error.codeframe);
}

// `file`, `sourceRoot`, `sourcesContent` and `x_google_ignoreList` appear only when the record has
// them; the other keys are set on every successful call.
MaybeFailure source_map_to_js_object(napi_env env, const BindingSourceMap& map, napi_value& out) {
  if (MaybeFailure failed = object_to_js(env, out)) return failed;
  // Reused for each list and number in turn; each value is attached to `out` before the next one
  // replaces it.
  napi_value value = nullptr;
  if (map.file) {
    if (MaybeFailure failed = set_string_field(env, out, "file", map.file->view())) return failed;
  }
  if (MaybeFailure failed = set_string_field(env, out, "mappings", map.mappings)) return failed;
  if (MaybeFailure failed = shared_text_list_to_js(env, map.names, value)) return failed;
  if (MaybeFailure failed = set_field(env, out, "names", value)) return failed;
  if (map.source_root) {
    if (MaybeFailure failed = set_string_field(env, out, "sourceRoot", map.source_root->view())) {
      return failed;
    }
  }
  if (MaybeFailure failed = shared_text_list_to_js(env, map.sources, value)) return failed;
  if (MaybeFailure failed = set_field(env, out, "sources", value)) return failed;
  if (map.sources_content) {
    if (MaybeFailure failed = shared_text_list_to_js(env, *map.sources_content, value)) {
      return failed;
    }
    if (MaybeFailure failed = set_field(env, out, "sourcesContent", value)) return failed;
  }
  if (MaybeFailure failed = uint32_to_js(env, map.version, value)) return failed;
  if (MaybeFailure failed = set_field(env, out, "version", value)) return failed;
  // `binding_source_map_from` leaves this list unset, so a map made by it has no such key.
  if (map.x_google_ignore_list) {
    if (MaybeFailure failed = optional_index_list_to_js(env, map.x_google_ignore_list, value)) {
      return failed;
    }
    if (MaybeFailure failed = set_field(env, out, "x_google_ignoreList", value)) return failed;
  }
  return std::nullopt;
}

// Taken by value so that parts of the result can be released while the object is still being
// built.
MaybeFailure minify_result_to_js(napi_env env, MinifyResult result, napi_value& out) {
  if (MaybeFailure failed = object_to_js(env, out)) return failed;
  if (MaybeFailure failed = set_string_field(env, out, "code", result.code)) return failed;
  // Releasing the code before the rest is built keeps the peak lower for large outputs.
  String().swap(result.code);
  if (result.map) {
    napi_value map = nullptr;
    if (MaybeFailure failed = source_map_to_js_object(env, *result.map, map)) return failed;
    if (MaybeFailure failed = set_field(env, out, "map", map)) return failed;
    // Gives up this record's hold on the map's texts before the errors are built; texts shared
    // elsewhere live on.
    result.map.reset();
  }
  // Created outside the loop on purpose: a handle opened within an element's scope would be
  // invalid after that round, and the array is needed until it is attached at the end.
  napi_value errors = nullptr;
  if (MaybeFailure failed = array_to_js(env, result.errors.size(), errors)) return failed;
  for (std::size_t i = 0; i < result.errors.size(); ++i) {
    // Must precede the creation of `error`, so that the handles of the error and its labels belong
    // to this scope. By the time it closes, the array refers to the error and keeps it alive.
    const ElementHandleScope scope(env);
    napi_value error = nullptr;
    if (MaybeFailure failed = error_to_js_object(env, result.errors[i], error)) return failed;
    if (MaybeFailure failed = set_element(env, errors, static_cast<std::uint32_t>(i), error)) {
      return failed;
    }
  }
  return set_field(env, out, "errors", errors);
}

}  // namespace velk
