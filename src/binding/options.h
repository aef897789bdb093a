#pragma once

// Reading the options object of a minify call out of JavaScript into its records.

#include <node_api.h>

#include "binding/pipeline/options.h"
#include "binding/status.h"

namespace velk {

// Readers of the JavaScript options. Each reads its keys in the record's order and stops at the
// first value of the wrong kind; the failure's text then ends with one " on Record.key" per level,
// innermost first. The value need not be an object: the keys are read as properties of whatever
// was given, so a number or a string simply has none of them.
MaybeFailure minify_options_from_js(napi_env env, napi_value value, MinifyOptions& out);
MaybeFailure compress_options_from_js(napi_env env, napi_value value, CompressOptions& out);
MaybeFailure treeshake_options_from_js(napi_env env, napi_value value, TreeShakeOptions& out);
MaybeFailure mangle_options_from_js(napi_env env, napi_value value, MangleOptions& out);
MaybeFailure codegen_options_from_js(napi_env env, napi_value value, CodegenOptions& out);
MaybeFailure mangle_keep_names_from_js(napi_env env, napi_value value, MangleOptionsKeepNames& out);
MaybeFailure compress_keep_names_from_js(napi_env env, napi_value value,
                                         CompressOptionsKeepNames& out);

}  // namespace velk
