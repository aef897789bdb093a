#pragma once

// The printer reads the tree by following pointers, so on a tree larger than the caches it waits
// for each node record in turn. The parser's arena grows downward and a node is allocated after
// its children, so the subtree of a statement lies between its own record and the record of the
// statement before it. Streaming that address range through prefetches, a little ahead of the
// printer, turns those waits into one stream at memory bandwidth.
//
// A range starts with a short burst and is then carried forward a few lines per printed
// statement, never further than a fixed distance ahead of the statement being printed, so a large
// range neither floods the caches nor evicts what the printer is about to read.
//
// Prefetches never fault, so a range that holds something else (siblings built apart by a
// transform, records in two arena chunks) costs bandwidth only. All ranges together get a budget
// in proportion to the source text.

#include <cstddef>
#include <cstdint>

namespace velk {

class TreePrefetcher {
 public:
  static constexpr std::uintptr_t kLine = 64;
  // Lines fetched when a range starts, and at each statement after that.
  static constexpr std::uintptr_t kBurstLines = 32;
  static constexpr std::uintptr_t kStepLines = 16;
  // How far below the statement being printed the stream may run: the arena grows downward, so
  // lower addresses print later. This much stays well inside a core's second-level cache.
  static constexpr std::uintptr_t kLead = 64 * 1024;
  // The tree of a source shorter than this stays in the caches: streaming it is pure overhead.
  static constexpr std::size_t kMinSource = 64 * 1024;

  // A parsed tree takes a few bytes per source byte; 16 leaves room for dense code.
  static std::size_t budget_for_source(std::size_t source_len) {
    return source_len < kMinSource ? 0 : source_len * 16;
  }

  // Allows fetching up to `budget` bytes in all.
  void reset(std::size_t budget) {
    budget_ = budget;
    low_ = high_ = 0;
    cursor_ = 0;
  }

  // `record` is the next sibling to print and `previous` the one printed before it.
  void before_sibling(const void* record, const void* previous) {
    const auto low = reinterpret_cast<std::uintptr_t>(record);
    const auto high = reinterpret_cast<std::uintptr_t>(previous);
    if (low >= high) return;
    const std::uintptr_t size = high - low;
    // A nested list inside the current range is already being streamed.
    if (size > budget_ || (low >= low_ && high <= high_)) return;
    budget_ -= size;
    low_ = low;
    high_ = high;
    // Printing starts at the top of the range (the first child allocated): fetch downward.
    cursor_ = high & ~(kLine - 1);
    fetch(kBurstLines, low_);
  }

  // A sibling's own record lies at the low end of its range, where the stream arrives last:
  // fetched on its own one sibling ahead.
  static void next_record(const void* record) {
    __builtin_prefetch(record);
    __builtin_prefetch(static_cast<const char*>(record) + kLine);
  }

  // The next line the stream would fetch.
  std::uintptr_t cursor() const { return cursor_; }

  // Called once per statement, with its record: keeps the stream ahead of the printer.
  void step(const void* record) {
    const auto at = reinterpret_cast<std::uintptr_t>(record);
    const std::uintptr_t ahead = at > kLead ? at - kLead : 0;
    fetch(kStepLines, ahead > low_ ? ahead : low_);
  }

 private:
  // Fetches up to `lines` lines downward from the cursor, down to the one that holds `floor`.
  void fetch(std::uintptr_t lines, std::uintptr_t floor) {
    const std::uintptr_t line = cursor_;
    const std::uintptr_t last = floor & ~(kLine - 1);
    if (line < last) return;
    std::uintptr_t count = (line - last) / kLine + 1;
    if (count > lines) count = lines;
    for (std::uintptr_t i = 0; i < count; ++i) {
      __builtin_prefetch(reinterpret_cast<const void*>(line - i * kLine));
    }
    // The range held `floor`, so `last` is not below zero; only the line at address zero can
    // leave nothing below.
    cursor_ = line >= count * kLine ? line - count * kLine : 0;
  }

  std::uintptr_t budget_ = 0;
  std::uintptr_t low_ = 0;
  std::uintptr_t high_ = 0;
  std::uintptr_t cursor_ = 0;
};

}  // namespace velk
