/*
 * Writes the message to stderr by its explicit length, flushes it, then aborts without returning.
 */
#include "allocator/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace velk {

void fatal_error(std::string_view message) {
  std::fprintf(stderr, "velk: internal error: %.*s\n", static_cast<int>(message.size()),
               message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace velk
