#include "codegen/code_buffer.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velk {

namespace {

// How far the initialised part runs ahead of the cursor at most: small enough that the zeroes
// are still cached when they are overwritten.
constexpr std::size_t kInitStep = 64 * 1024;
constexpr std::size_t kMaxBytes = 9223372036854775807ull;

}  // namespace

void CodeBuffer::reserve_capacity(std::size_t total) {
  if (total <= bytes_.capacity()) return;
  const std::size_t len = this->len();
  bytes_.reserve(total);
  rebase(len);
  advise_huge_pages();
}

// A large output takes one page fault per 4 KiB page as the cursor first reaches it; on Linux
// the whole 2 MiB pages inside the reservation are offered as transparent huge pages instead.
void CodeBuffer::advise_huge_pages() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes_.data());
  const std::uintptr_t end = begin + bytes_.capacity();
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = end & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

void CodeBuffer::grow(std::size_t additional) {
  const std::size_t len = this->len();
  if (additional > kMaxBytes - len) fatal_error("capacity overflow");
  const std::size_t needed = len + additional;
  const std::size_t capacity = bytes_.capacity();
  if (needed > capacity) {
    std::size_t doubled = capacity > kMaxBytes / 2 ? kMaxBytes : capacity * 2;
    bytes_.reserve(std::max({doubled, needed, std::size_t{64}}));
  }
  const std::size_t step = bytes_.size() + kInitStep;
  bytes_.resize(std::min(bytes_.capacity(), std::max(needed, step)));
  rebase(len);
}

void CodeBuffer::fill(std::uint64_t count) {
  reserve(count);
  std::memset(cur_, indent_char_, count);
  cur_ += count;
}

}  // namespace velk
