#pragma once

#include <node_api.h>

#include <string_view>

#include "binding/status.h"

namespace velk {

// What a module export is made of: a name and the function that creates its value in one
// environment. A creator that fails hands back the status and the text to throw.
struct ExportEntry {
  std::string_view name;
  MaybeFailure (*create)(napi_env env, napi_value& result);
};

// Appended to only by the load-time initialiser, in a fixed order.
void add_export_entry(ExportEntry entry);

// Creates each registered export in `env` and sets it on `exports`.
napi_value register_exports(napi_env env, napi_value exports);

// The exports the module contributes; each is appended from the initialiser.
void register_minify_export();
void register_severity_export();

}  // namespace velk
