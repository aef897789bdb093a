#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#include "codegen/tree_prefetch.h"

namespace velk {
namespace {

// Sibling records need not bracket memory of the tree: a transform can build them apart, and
// two arena chunks can have unmapped pages between them. Fetching such a range must not fault.
TEST(TreePrefetcher, RangesOverUnmappedMemoryAreHarmless) {
  constexpr std::size_t kSize = 1 << 20;
  void* block = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  ASSERT_EQ(munmap(block, kSize), 0);
  const char* base = static_cast<const char*>(block);

  TreePrefetcher prefetcher;
  prefetcher.reset(4 * kSize);
  prefetcher.before_sibling(base, base + 64 * 1024);
  // Statements printed inside a range carry its stream down to the lower end and no further.
  for (std::size_t offset = 64 * 1024; offset > 0; offset -= 512) {
    prefetcher.step(base + offset);
  }
  prefetcher.before_sibling(base + 100, base + kSize);
  for (std::size_t offset = kSize; offset > 0; offset -= 4096) prefetcher.step(base + offset);
  // A range at the bottom of the address space stops at zero instead of wrapping around.
  TreePrefetcher low;
  low.reset(SIZE_MAX);
  low.before_sibling(reinterpret_cast<const char*>(8), reinterpret_cast<const char*>(8192));
  for (int i = 0; i < 64; ++i) low.step(reinterpret_cast<const char*>(8));
  TreePrefetcher::next_record(base + 4096);
  TreePrefetcher::next_record(nullptr);
  // Null and reversed pairs (an elision, siblings in the other order) are skipped.
  prefetcher.before_sibling(nullptr, base);
  prefetcher.before_sibling(base, nullptr);
  prefetcher.before_sibling(base + 4096, base);
}

}  // namespace
}  // namespace velk
