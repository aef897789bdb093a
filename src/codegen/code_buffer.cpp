#include "codegen/code_buffer.h"

#include <algorithm>

namespace velk {

void CodeBuffer::grow(std::size_t additional) {
  constexpr std::size_t kMaxBytes = 9223372036854775807ull;
  if (additional > kMaxBytes - len_) fatal_error("capacity overflow");
  std::size_t needed = len_ + additional;
  std::size_t doubled = bytes_.size() > kMaxBytes / 2 ? kMaxBytes : bytes_.size() * 2;
  std::size_t capacity = std::max({doubled, needed, std::size_t{8}});
  bytes_.resize(capacity);
}

void CodeBuffer::fill(std::uint64_t count) {
  reserve(count);
  std::memset(bytes_.data() + len_, indent_char_, count);
  len_ += count;
}

}  // namespace velk
