#pragma once

// Node-API statuses as the binding reports them, and the failure record every conversion step
// hands back: a status (which becomes the thrown error's `code`) and a text (its `message`).

#include <node_api.h>

#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// The number under which a status is reported: the status itself for the statuses this module
// knows (0 to 22), 1024 for anything else.
unsigned status_number(napi_status status);

// "Ok", "InvalidArg", ..., "NoExternalBuffersAllowed"; "Unknown" for statuses beyond those.
std::string_view status_name(napi_status status);

struct BindingFailure {
  napi_status status = napi_generic_failure;
  String message;

  // Adds the " on Record.key" that tells the caller where in the options the value was.
  BindingFailure& on_field(std::string_view record, std::string_view key) {
    message.append(" on ");
    message.append(record);
    message.push_back('.');
    message.append(key);
    return *this;
  }
};

// Nothing when a step succeeded; the failure otherwise.
using MaybeFailure = std::optional<BindingFailure>;

inline BindingFailure failure(napi_status status, std::string_view message) {
  return BindingFailure{status, to_heap_string(message)};
}

// The message with a name in backticks, e.g. "Failed to set property with field `code`".
BindingFailure failure_with_name(napi_status status, std::string_view prefix,
                                 std::string_view name);

}  // namespace velk
