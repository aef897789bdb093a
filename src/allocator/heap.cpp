/*
 * Forwards heap requests to mimalloc and ends the process when a request for at least one byte
 * fails, so callers get null for size 0 at most.
 */
#include "allocator/heap.h"

#include <mimalloc.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "allocator/fatal.h"

namespace velk {

void* heap_alloc(std::size_t size) {
  void* block = mi_malloc(size);
  if (block == nullptr && size != 0) fatal_error("out of memory");
  return block;
}

void* heap_alloc_aligned(std::size_t size, std::size_t alignment) {
  void* block = mi_malloc_aligned(size, alignment);
  if (block == nullptr && size != 0) fatal_error("out of memory");
  return block;
}

void* heap_alloc_zeroed(std::size_t size) {
  void* block = mi_zalloc(size);
  if (block == nullptr && size != 0) fatal_error("out of memory");
  return block;
}

void* heap_realloc(void* block, std::size_t size) {
  void* grown = mi_realloc(block, size);
  if (grown == nullptr && size != 0) fatal_error("out of memory");
  return grown;
}

void heap_free(void* block) noexcept { mi_free(block); }

void heap_advise_huge_pages(void* block, std::size_t size) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  // The start rounds up and the end rounds down, so the advice never touches memory outside the
  // block. A 4 MiB block at address 3 MiB gives 4 to 6 MiB; a 2 MiB block at 1 MiB gives an empty
  // range and no call.
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace velk

namespace velk {
void heap_process_start() { mi_process_init(); }
void heap_release_unused() noexcept { mi_collect(true); }
}  // namespace velk
