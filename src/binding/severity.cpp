/*
 * Exports an object whose values equal the names `binding_severity_name` gives, so a script can
 * compare an error's `severity` with `Severity.Error`.
 */
#include "binding/exports.h"
#include "binding/napi.h"

namespace velk {

namespace {

// The `Severity` object: {Error: "Error", Warning: "Warning", Advice: "Advice"}.
MaybeFailure create_severity_enum(napi_env env, napi_value& result) {
  napi_status status = napi::create_object(env, &result);
  if (status != napi_ok) return failure(status, "Failed to create napi object");
  for (const char* name : {"Error", "Warning", "Advice"}) {
    napi_value text = nullptr;
    status = napi::create_string_utf8(env, name, NAPI_AUTO_LENGTH, &text);
    // Skipped when creating the text failed, so the check below reports whichever step went wrong
    // first.
    if (status == napi_ok) status = napi::set_named_property(env, result, name, text);
    if (status != napi_ok) return failure(status, "Failed to defined enum `Severity`");
  }
  return std::nullopt;
}

}  // namespace

void register_severity_export() { add_export_entry({"Severity", create_severity_enum}); }

}  // namespace velk
