#include "allocator/heap.h"

#include <mimalloc.h>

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

}  // namespace velk

namespace velk {
void heap_process_start() { mi_process_init(); }
}  // namespace velk
