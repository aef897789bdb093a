/*
 * Translates Node-API status codes into stable numbers and names, and composes failure messages
 * that quote a name. Both lookups go through `status_number`, which folds codes beyond the table
 * into one unknown value.
 */
#include "binding/status.h"

namespace velk {

namespace {

// Indexed by the numeric value of `napi_status`, so the order must follow that enum:
// `napi_generic_failure` is 9 and finds "GenericFailure". A new name belongs at the end.
constexpr std::string_view kStatusNames[] = {"Ok",
                                             "InvalidArg",
                                             "ObjectExpected",
                                             "StringExpected",
                                             "NameExpected",
                                             "FunctionExpected",
                                             "NumberExpected",
                                             "BooleanExpected",
                                             "ArrayExpected",
                                             "GenericFailure",
                                             "PendingException",
                                             "Cancelled",
                                             "EscapeCalledTwice",
                                             "HandleScopeMismatch",
                                             "CallbackScopeMismatch",
                                             "QueueFull",
                                             "Closing",
                                             "BigintExpected",
                                             "DateExpected",
                                             "ArrayBufferExpected",
                                             "DetachableArraybufferExpected",
                                             "WouldDeadlock",
                                             "NoExternalBuffersAllowed"};
constexpr unsigned kKnownStatuses = sizeof(kStatusNames) / sizeof(kStatusNames[0]);
// Has to stay outside the table's range, or a known status would be reported as unknown.
constexpr unsigned kUnknownStatus = 1024;

}  // namespace

unsigned status_number(napi_status status) {
  auto number = static_cast<unsigned>(status);
  // The table has 23 names, so 22 stays 22 and 23 becomes 1024.
  return number < kKnownStatuses ? number : kUnknownStatus;
}

std::string_view status_name(napi_status status) {
  unsigned number = status_number(status);
  return number == kUnknownStatus ? std::string_view("Unknown") : kStatusNames[number];
}

// Only the closing backtick is added here, so `prefix` must end with the opening one: "Bad field
// `" and "code" give "Bad field `code`".
BindingFailure failure_with_name(napi_status status, std::string_view prefix,
                                 std::string_view name) {
  BindingFailure result{status, to_heap_string(prefix)};
  result.message.append(name);
  result.message.push_back('`');
  return result;
}

}  // namespace velk
