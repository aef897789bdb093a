#pragma once

// Conversions between JavaScript values and native ones, each reporting a failure record instead
// of throwing.

#include <node_api.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "binding/pipeline/lone_surrogate.h"
#include "binding/status.h"

namespace velk {

// A JavaScript string as UTF-8 text.
MaybeFailure string_from_js(napi_env env, napi_value value, String& out);
MaybeFailure bool_from_js(napi_env env, napi_value value, bool& out);
// A number the host converts to 0..255.
MaybeFailure uint8_from_js(napi_env env, napi_value value, std::uint8_t& out);
MaybeFailure type_of(napi_env env, napi_value value, napi_valuetype& out);
// An array whose every element is a string.
MaybeFailure string_list_from_js(napi_env env, napi_value value, Vec<String>& out);

// Reads a source text. The UTF-8 conversion replaces lone surrogates by U+FFFD, which would
// silently change string values; where the text holds them is reported too.
MaybeFailure source_text_from_js(napi_env env, napi_value value, String& out,
                                 Vec<LoneSurrogate>& lone_surrogates);

MaybeFailure string_to_js(napi_env env, std::string_view text, napi_value& out);
MaybeFailure optional_string_to_js(napi_env env, const std::optional<String>& text,
                                   napi_value& out);
MaybeFailure uint32_to_js(napi_env env, std::uint32_t number, napi_value& out);
MaybeFailure null_to_js(napi_env env, napi_value& out);
MaybeFailure array_to_js(napi_env env, std::size_t length, napi_value& out);
MaybeFailure object_to_js(napi_env env, napi_value& out);
MaybeFailure string_list_to_js(napi_env env, const Vec<String>& texts, napi_value& out);
MaybeFailure optional_string_list_to_js(napi_env env, const std::optional<Vec<String>>& texts,
                                        napi_value& out);
MaybeFailure optional_index_list_to_js(napi_env env,
                                       const std::optional<Vec<std::uint32_t>>& indices,
                                       napi_value& out);

// Sets `object[key] = value` through a key string made for the call.
MaybeFailure set_field(napi_env env, napi_value object, std::string_view key, napi_value value);
MaybeFailure set_element(napi_env env, napi_value array, std::uint32_t index, napi_value value);

// Makes the pending JavaScript exception of a failed call stand, or throws a new Error whose
// `message` is the failure's text and whose `code` is its status name.
void throw_failure(napi_env env, const BindingFailure& failure);

}  // namespace velk
