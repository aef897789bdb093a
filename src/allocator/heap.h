#pragma once

// Every heap allocation of the module goes through mimalloc. The host process keeps its own
// malloc: nothing here replaces the global allocation functions, so containers that must live on
// the heap name one of the aliases below.

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

void* heap_alloc(std::size_t size);
void* heap_alloc_aligned(std::size_t size, std::size_t alignment);
void* heap_alloc_zeroed(std::size_t size);
void* heap_realloc(void* block, std::size_t size);
void heap_free(void* block) noexcept;

template <class T>
struct HeapAllocator {
  using value_type = T;
  HeapAllocator() noexcept = default;
  template <class U>
  HeapAllocator(const HeapAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (alignof(T) > alignof(std::max_align_t)) {
      return static_cast<T*>(heap_alloc_aligned(n * sizeof(T), alignof(T)));
    }
    return static_cast<T*>(heap_alloc(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept { heap_free(p); }
  template <class U>
  bool operator==(const HeapAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using Vec = std::vector<T, HeapAllocator<T>>;

using String = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;

template <class K, class V, class Hash = typename absl::flat_hash_map<K, V>::hasher,
          class Eq = typename absl::flat_hash_map<K, V>::key_equal>
using FlatHashMap = absl::flat_hash_map<K, V, Hash, Eq, HeapAllocator<std::pair<const K, V>>>;

template <class K, class Hash = typename absl::flat_hash_set<K>::hasher,
          class Eq = typename absl::flat_hash_set<K>::key_equal>
using FlatHashSet = absl::flat_hash_set<K, Hash, Eq, HeapAllocator<K>>;

inline String to_heap_string(std::string_view text) { return String(text.data(), text.size()); }

// Offers the whole 2 MiB pages inside [block, block + size) to the system as transparent huge
// pages (Linux; elsewhere nothing happens). For large blocks that are filled front to back or
// walked soon after: one page fault and one translation entry per 2 MiB instead of per 4 KiB.
void heap_advise_huge_pages(void* block, std::size_t size) noexcept;

}  // namespace velk

namespace velk {
// The allocator's process start hook; runs from the module's initialiser.
void heap_process_start();
// Gives the memory that freed blocks left behind back to the system. Large calls end with it, so
// that a long-lived process returns near its baseline after each; it walks the calling thread's
// heap, which costs more than a small call itself, so small calls skip it.
void heap_release_unused() noexcept;
}  // namespace velk
