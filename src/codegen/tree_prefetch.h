#pragma once

// The printer reads the tree by following pointers, so on a tree larger than the caches it waits
// for each node record in turn. The parser's arena grows downward and a node is allocated after
// its children, so the subtree of a statement lies between its own record and the record of the
// statement before it. Fetching that address range in one pass of prefetches before printing
// the statement turns those waits into one stream at memory bandwidth.
//
// Prefetches never fault, so a range that holds something else (siblings built apart by a
// transform, records in two arena chunks) costs bandwidth only. Each range is capped, and all of
// them together get a budget in proportion to the source text.

#include <cstddef>
#include <cstdint>

namespace velk {

class TreePrefetcher {
 public:
  // A range of up to this many bytes fits in a core's second-level cache with room to spare.
  static constexpr std::uintptr_t kMaxRange = 256 * 1024;
  static constexpr std::uintptr_t kLine = 64;

  // Allows fetching up to `budget` bytes in all.
  void reset(std::size_t budget) {
    budget_ = budget;
    low_ = high_ = 0;
  }

  // `record` is the next sibling to print and `previous` the one printed before it.
  void before_sibling(const void* record, const void* previous) {
    const auto low = reinterpret_cast<std::uintptr_t>(record);
    const auto high = reinterpret_cast<std::uintptr_t>(previous);
    if (low >= high) return;
    const std::uintptr_t size = high - low;
    // A nested list inside the range fetched last is already on its way.
    if (size > kMaxRange || size > budget_ || (low >= low_ && high <= high_)) return;
    budget_ -= size;
    low_ = low;
    high_ = high;
    // Printing starts at the top of the range (the first child allocated): fetch downward.
    for (std::uintptr_t line = high & ~(kLine - 1); line + kLine > low; line -= kLine) {
      __builtin_prefetch(reinterpret_cast<const void*>(line));
      if (line < kLine) break;
    }
  }

 private:
  std::uintptr_t budget_ = 0;
  std::uintptr_t low_ = 0;
  std::uintptr_t high_ = 0;
};

}  // namespace velk
