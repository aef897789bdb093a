#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>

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
  prefetcher.before_sibling(base + 100, base + TreePrefetcher::kMaxRange);
  // Null and reversed pairs (an elision, siblings in the other order) are skipped.
  prefetcher.before_sibling(nullptr, base);
  prefetcher.before_sibling(base, nullptr);
  prefetcher.before_sibling(base + 4096, base);
}

}  // namespace
}  // namespace velk
