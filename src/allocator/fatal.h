#pragma once

#include <string_view>

namespace velk {

// A broken invariant: an impossible case, an index beyond a table, exhausted memory. These are
// bugs, never results, so the process stops with the message instead of carrying on corrupted.
[[noreturn]] void fatal_error(std::string_view message);

#define VELK_ASSERT(condition, message)      \
  do {                                       \
    if (__builtin_expect(!(condition), 0)) { \
      ::velk::fatal_error(message);          \
    }                                        \
  } while (0)

}  // namespace velk
