#pragma once

// Heap texts made from fmt patterns, for the messages the call reports.

#include <fmt/format.h>

#include <iterator>
#include <utility>

#include "allocator/heap.h"

namespace velk {

// A heap text formatted from a pattern.
template <class... Args>
String format_text(fmt::format_string<Args...> pattern, Args&&... args) {
  String text;
  fmt::format_to(std::back_inserter(text), pattern, std::forward<Args>(args)...);
  return text;
}

}  // namespace velk
