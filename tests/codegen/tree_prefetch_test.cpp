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
  for (std::size_t offset = 64 * 1024; offset > 0; offset -= 512) {
    prefetcher.step(base + offset);
  }
  prefetcher.before_sibling(base + 100, base + kSize);
  for (std::size_t offset = kSize; offset > 0; offset -= 4096) prefetcher.step(base + offset);
  TreePrefetcher::next_record(base + 4096);
  TreePrefetcher::next_record(nullptr);
  // Null and reversed pairs (an elision, siblings in the other order) are skipped.
  const std::uintptr_t cursor = prefetcher.cursor();
  prefetcher.before_sibling(nullptr, base);
  prefetcher.before_sibling(base, nullptr);
  prefetcher.before_sibling(base + 4096, base);
  EXPECT_EQ(prefetcher.cursor(), cursor);
}

TEST(TreePrefetcher, StreamStopsAtTheLowEndOfItsRange) {
  TreePrefetcher prefetcher;
  prefetcher.reset(SIZE_MAX);
  const std::uintptr_t low = 0x100000 + 24;
  const std::uintptr_t high = 0x100000 + 16 * 1024;
  prefetcher.before_sibling(reinterpret_cast<const void*>(low), reinterpret_cast<const void*>(high));
  EXPECT_EQ(prefetcher.cursor(), high - TreePrefetcher::kBurstLines * TreePrefetcher::kLine);
  for (int i = 0; i < 100; ++i) prefetcher.step(reinterpret_cast<const void*>(low));
  // The line holding the range's lowest byte was the last one fetched.
  EXPECT_EQ(prefetcher.cursor(), std::uintptr_t{0x100000} - TreePrefetcher::kLine);
  // A new sibling range inside the current one (a nested list) does not restart the stream.
  prefetcher.before_sibling(reinterpret_cast<const void*>(low + 64),
                            reinterpret_cast<const void*>(low + 4096));
  EXPECT_EQ(prefetcher.cursor(), std::uintptr_t{0x100000} - TreePrefetcher::kLine);
}

TEST(TreePrefetcher, StreamStaysALeadAheadOfThePrinter) {
  TreePrefetcher prefetcher;
  prefetcher.reset(SIZE_MAX);
  const std::uintptr_t low = 0x1000000;
  const std::uintptr_t high = low + 4 * 1024 * 1024;
  prefetcher.before_sibling(reinterpret_cast<const void*>(low), reinterpret_cast<const void*>(high));
  const std::uintptr_t printing = high - 4096;
  for (int i = 0; i < 1000; ++i) prefetcher.step(reinterpret_cast<const void*>(printing));
  EXPECT_EQ(prefetcher.cursor(), printing - TreePrefetcher::kLead - TreePrefetcher::kLine);
}

TEST(TreePrefetcher, RangeAtTheBottomOfTheAddressSpaceDoesNotWrap) {
  TreePrefetcher prefetcher;
  prefetcher.reset(SIZE_MAX);
  prefetcher.before_sibling(reinterpret_cast<const void*>(8), reinterpret_cast<const void*>(8192));
  for (int i = 0; i < 64; ++i) prefetcher.step(reinterpret_cast<const void*>(8));
  EXPECT_EQ(prefetcher.cursor(), 0u);
}

TEST(TreePrefetcher, SmallSourcesAreNotStreamed) {
  TreePrefetcher prefetcher;
  prefetcher.reset(TreePrefetcher::budget_for_source(1000));
  prefetcher.before_sibling(reinterpret_cast<const void*>(0x10000),
                            reinterpret_cast<const void*>(0x10400));
  EXPECT_EQ(prefetcher.cursor(), 0u);
  prefetcher.reset(TreePrefetcher::budget_for_source(1 << 20));
  prefetcher.before_sibling(reinterpret_cast<const void*>(0x10000),
                            reinterpret_cast<const void*>(0x10400));
  EXPECT_NE(prefetcher.cursor(), 0u);
}

}  // namespace
}  // namespace velk
