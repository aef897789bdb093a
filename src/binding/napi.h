#pragma once

// The Node-API functions this module calls. None of them is linked: registration looks each one up
// by name in the host process and fills one table; a function that is missing reports itself on
// standard error when it is called and fails with napi_generic_failure.

#include <node_api.h>

namespace velk::napi {

#define VELK_NAPI_FUNCTIONS(X)                                       \
  X(get_cb_info, napi_get_cb_info)                                   \
  X(type_of, napi_typeof)                                            \
  X(get_value_string_utf8, napi_get_value_string_utf8)               \
  X(get_value_string_utf16, napi_get_value_string_utf16)             \
  X(coerce_to_string, napi_coerce_to_string)                         \
  X(get_value_bool, napi_get_value_bool)                             \
  X(get_value_uint32, napi_get_value_uint32)                         \
  X(get_value_double, napi_get_value_double)                         \
  X(is_array, napi_is_array)                                         \
  X(get_array_length, napi_get_array_length)                         \
  X(get_element, napi_get_element)                                   \
  X(create_string_utf8, napi_create_string_utf8)                     \
  X(create_string_latin1, napi_create_string_latin1)                 \
  X(create_string_utf16, napi_create_string_utf16)                   \
  X(get_property, napi_get_property)                                 \
  X(create_object, napi_create_object)                               \
  X(set_property, napi_set_property)                                 \
  X(create_array_with_length, napi_create_array_with_length)         \
  X(set_element, napi_set_element)                                   \
  X(create_uint32, napi_create_uint32)                               \
  X(get_null, napi_get_null)                                         \
  X(get_undefined, napi_get_undefined)                               \
  X(create_error, napi_create_error)                                 \
  X(set_named_property, napi_set_named_property)                     \
  X(get_named_property, napi_get_named_property)                     \
  X(throw_, napi_throw)                                              \
  X(is_exception_pending, napi_is_exception_pending)                 \
  X(get_and_clear_last_exception, napi_get_and_clear_last_exception) \
  X(is_error, napi_is_error)                                         \
  X(create_reference, napi_create_reference)                         \
  X(delete_reference, napi_delete_reference)                         \
  X(get_reference_value, napi_get_reference_value)                   \
  X(get_global, napi_get_global)                                     \
  X(call_function, napi_call_function)                               \
  X(create_function, napi_create_function)                           \
  X(create_threadsafe_function, napi_create_threadsafe_function)     \
  X(unref_threadsafe_function, napi_unref_threadsafe_function)       \
  X(open_handle_scope, napi_open_handle_scope)                       \
  X(close_handle_scope, napi_close_handle_scope)

struct Table {
#define VELK_NAPI_SLOT(name, symbol) decltype(&::symbol) name = nullptr;
  VELK_NAPI_FUNCTIONS(VELK_NAPI_SLOT)
#undef VELK_NAPI_SLOT
};

extern Table table;

// Looks every function up in the host process (once per process; later calls wait for the first).
void load_table();

// Prints "Node-API symbol <name> has not been loaded" on standard error.
void report_missing(const char* name);

// Callers write napi::create_object(env, &out) and so on: the name without its napi_ prefix.
#define VELK_NAPI_WRAPPER(name, symbol)   \
  template <class... Args>                \
  inline napi_status name(Args... args) { \
    if (table.name == nullptr) {          \
      report_missing(#symbol);            \
      return napi_generic_failure;        \
    }                                     \
    return table.name(args...);           \
  }
VELK_NAPI_FUNCTIONS(VELK_NAPI_WRAPPER)
#undef VELK_NAPI_WRAPPER

}  // namespace velk::napi
