#pragma once

#include <node_api.h>

#include <string_view>

namespace velk {

// What a module export is made of: a name and the function that creates its value in one
// environment. Creators return napi_ok or the failing status, having filed a message.
struct ExportEntry {
  std::string_view name;
  napi_status (*create)(napi_env env, napi_value* result);
};

// Appended to only by the load-time initialiser, in a fixed order.
void add_export_entry(ExportEntry entry);

// Creates each registered export in `env` and sets it on `exports`.
napi_value register_exports(napi_env env, napi_value exports);

// The exports the module contributes; each is appended from the initialiser.
void register_severity_export();

}  // namespace velk
