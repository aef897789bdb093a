/*
 * Looks up the host's functions by symbol name, once per process, into one table; a failed lookup
 * leaves a slot null, which the wrappers test before each call.
 */
#include "binding/napi.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace velk::napi {

Table table;

void report_missing(const char* name) {
  std::fprintf(stderr, "Node-API symbol %s has not been loaded\n", name);
  std::fflush(stderr);
}

void load_table() {
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    void* host = dlopen(nullptr, RTLD_NOW);
    if (host == nullptr) return;
#define VELK_NAPI_LOAD(name, symbol) \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(host, #symbol));
    VELK_NAPI_FUNCTIONS(VELK_NAPI_LOAD)
#undef VELK_NAPI_LOAD
    dlerror();
    // The stored pointers outlive this handle, because the main program stays loaded.
    dlclose(host);
  });
}

}  // namespace velk::napi
