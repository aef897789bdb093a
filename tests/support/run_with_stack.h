#pragma once

// Runs a piece of work on a thread with a small stack, for tests that show an algorithm does not
// recurse once per node where the input decides the depth.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace velk::testing {

// A quarter of the 4 MB a Node Worker's thread gets. The unoptimised frames of a sanitizer build
// are many times larger, so there the check is only that the work finishes on a main thread's 8 MB.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kSmallStackBytes = std::size_t{8} << 20;
#else
inline constexpr std::size_t kSmallStackBytes = std::size_t{1} << 20;
#endif

// Runs `work` on a thread whose stack holds `bytes`; false when the thread could not start.
inline bool run_with_stack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  auto call = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const bool started =
      pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace velk::testing
