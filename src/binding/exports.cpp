#include "binding/exports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "allocator/heap.h"
#include "binding/napi.h"
#include "binding/values.h"

namespace velk {

namespace {

std::mutex& registry_lock() {
  static std::mutex lock;
  return lock;
}

Vec<ExportEntry>& registry() {
  static Vec<ExportEntry>* entries = new (heap_alloc(sizeof(Vec<ExportEntry>))) Vec<ExportEntry>();
  return *entries;
}

bool process_exiting = false;

void on_process_exit() { process_exiting = true; }

// The allocator gives every thread that allocates a heap of its own and frees it from a
// thread-exit destructor (thread-specific data) that lives in this module's code. Node unloads the
// module when the last environment that loaded it goes away, and when that environment is a
// Worker's, the unload happens before the Worker's thread finishes: its destructor would then jump
// into unmapped code. Marking the module never to be unloaded keeps the code mapped for as long as
// any thread can still run such a destructor, that is, for the life of the process. The module is
// already in the loader's list while its initialiser runs, so the reopen only sets the flag (and
// adds one reference); it never loads a second copy.
void keep_module_loaded() {
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&keep_module_loaded), &self) == 0) return;
  if (self.dli_fname == nullptr) return;
  dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Runs before any registration: the pin that keeps the module mapped, the allocator's start hook,
// the export entries in their fixed order, then the exit handler.
__attribute__((constructor)) void initialise_module() {
  keep_module_loaded();
  heap_process_start();
  register_minify_export();
  register_severity_export();
  std::atexit(on_process_exit);
}

void ignore_call(napi_env, napi_value, void*, void*) {}

// Every environment gets one threadsafe function that nothing calls. It is unreferenced at once,
// so it never keeps the event loop alive, and Node releases it with the environment.
void create_idle_threadsafe_function(napi_env env) {
  napi_value name = nullptr;
  if (napi::create_string_utf8(env, "velk", NAPI_AUTO_LENGTH, &name) != napi_ok) return;
  napi_threadsafe_function function = nullptr;
  if (napi::create_threadsafe_function(env, nullptr, nullptr, name, 0, 1, nullptr, nullptr, nullptr,
                                       ignore_call, &function) != napi_ok) {
    return;
  }
  napi::unref_threadsafe_function(env, function);
}

}  // namespace

void add_export_entry(ExportEntry entry) { registry().push_back(entry); }

napi_value register_exports(napi_env env, napi_value exports) {
  napi::load_table();
  if (process_exiting) return exports;
  std::lock_guard<std::mutex> guard(registry_lock());
  create_idle_threadsafe_function(env);
  for (const ExportEntry& entry : registry()) {
    napi_value value = nullptr;
    if (MaybeFailure failed = entry.create(env, value)) {
      throw_failure(env, *failed);
      return exports;
    }
    String name(entry.name.data(), entry.name.size());
    if (napi::set_named_property(env, exports, name.c_str(), value) != napi_ok) return exports;
  }
  return exports;
}

}  // namespace velk

extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(
    napi_env env, napi_value exports) {
  return velk::register_exports(env, exports);
}
