#include "codegen/code_buffer.h"

#include <algorithm>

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

// A large output takes one page fault per 4 KiB page as the cursor first reaches it: offer the
// reservation as huge pages instead.
void CodeBuffer::advise_huge_pages() { heap_advise_huge_pages(bytes_.data(), bytes_.capacity()); }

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
