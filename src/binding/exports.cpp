#include "binding/exports.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "allocator/heap.h"
#include "binding/napi.h"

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

void throw_registration_error(napi_env env, std::string_view name, napi_status status) {
  // The message names the export; the status travels as the error's code.
  String message = to_heap_string("Failed to register function `");
  message.append(name.data(), name.size());
  message.append("`");
  napi_value message_value = nullptr;
  napi_value error = nullptr;
  static const char* kStatusNames[] = {"Ok",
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
  const char* code = static_cast<unsigned>(status) <= 22 ? kStatusNames[status] : "Unknown";
  napi_value code_value = nullptr;
  if (napi::create_string_utf8(env, message.data(), message.size(), &message_value) != napi_ok ||
      napi::create_string_utf8(env, code, NAPI_AUTO_LENGTH, &code_value) != napi_ok ||
      napi::create_error(env, code_value, message_value, &error) != napi_ok) {
    return;
  }
  napi::throw_(env, error);
}

// Runs before any registration: the allocator's start hook, the export entries in their fixed
// order, then the exit handler.
__attribute__((constructor)) void initialise_module() {
  heap_process_start();
  register_severity_export();
  std::atexit(on_process_exit);
}

}  // namespace

void add_export_entry(ExportEntry entry) { registry().push_back(entry); }

napi_value register_exports(napi_env env, napi_value exports) {
  napi::load_table();
  if (process_exiting) return exports;
  std::lock_guard<std::mutex> guard(registry_lock());
  for (const ExportEntry& entry : registry()) {
    napi_value value = nullptr;
    napi_status status = entry.create(env, &value);
    if (status != napi_ok) {
      throw_registration_error(env, entry.name, status);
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
