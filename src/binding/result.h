#pragma once

// The result records of a minify call turned into JavaScript values.

#include <node_api.h>

#include "binding/pipeline/result.h"
#include "binding/status.h"

namespace velk {

MaybeFailure label_to_js_object(napi_env env, const BindingErrorLabel& label, napi_value& out);
MaybeFailure error_to_js_object(napi_env env, const BindingError& error, napi_value& out);
MaybeFailure source_map_to_js_object(napi_env env, const BindingSourceMap& map, napi_value& out);
// {code, map (only when there is one), errors}; the result is consumed.
MaybeFailure minify_result_to_js(napi_env env, MinifyResult result, napi_value& out);

}  // namespace velk
