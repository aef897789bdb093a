#include <cstddef>
#include <optional>

#include "allocator/heap.h"
#include "binding/exports.h"
#include "binding/napi.h"
#include "binding/options.h"
#include "binding/pipeline/pipeline.h"
#include "binding/result.h"
#include "binding/values.h"

namespace velk {

namespace {

// Reads the three arguments, runs the call and builds the result object. Any failure on the way
// becomes the exception the caller sees; nothing is returned then.
MaybeFailure minify_call(napi_env env, napi_callback_info info, napi_value& result,
                         std::size_t& source_bytes) {
  std::size_t argc = 3;
  napi_value argv[3] = {nullptr, nullptr, nullptr};
  napi_status status = napi::get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) return failure(status, "Failed to initialize napi function call.");

  String file_name;
  if (MaybeFailure failed = string_from_js(env, argv[0], file_name)) return failed;
  String source_text;
  Vec<LoneSurrogate> lone_surrogates;
  if (MaybeFailure failed = source_text_from_js(env, argv[1], source_text, lone_surrogates)) {
    return failed;
  }

  source_bytes = source_text.size();
  napi_valuetype type = napi_undefined;
  if (MaybeFailure failed = type_of(env, argv[2], type)) return failed;
  std::optional<MinifyOptions> options;
  if (type != napi_undefined && type != napi_null) {
    options.emplace();
    if (MaybeFailure failed = minify_options_from_js(env, argv[2], *options)) return failed;
  }

  MinifyResult minified = run_minify(std::move(file_name), std::move(source_text),
                                     std::move(options), std::move(lone_surrogates));
  return minify_result_to_js(env, std::move(minified), result);
}

// From this source size on, a call gives its freed memory back before it returns (a call takes
// several times its source in memory; below this, what it leaves is small next to the process).
constexpr std::size_t kReleaseAfterSourceBytes = 1 << 20;

napi_value minify_js_entry(napi_env env, napi_callback_info info) {
  napi_value result = nullptr;
  std::size_t source_bytes = 0;
  MaybeFailure failed = minify_call(env, info, result, source_bytes);
  // Everything of the call is freed by now but the JavaScript values it made.
  if (source_bytes >= kReleaseAfterSourceBytes) heap_release_unused();
  if (failed) {
    throw_failure(env, *failed);
    return nullptr;
  }
  return result;
}

MaybeFailure create_minify_function(napi_env env, napi_value& result) {
  napi_status status = napi::create_function(env, "minify", 6, minify_js_entry, nullptr, &result);
  if (status != napi_ok) return failure(status, "Failed to register function `minify`");
  return std::nullopt;
}

}  // namespace

void register_minify_export() { add_export_entry({"minify", create_minify_function}); }

}  // namespace velk
