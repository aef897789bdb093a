#pragma once

// The code generator's output: one growing byte buffer. Appends are inline fast paths; only growth
// leaves them. The bytes live in a heap String kept at its capacity, so that `take` can hand the
// text out without a copy.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "allocator/fatal.h"
#include "allocator/heap.h"

namespace velk {

class CodeBuffer {
 public:
  CodeBuffer() = default;
  CodeBuffer(std::uint64_t indent_width, std::uint8_t indent_char)
      : indent_width_(indent_width), indent_char_(indent_char) {}

  std::size_t len() const { return len_; }
  bool empty() const { return len_ == 0; }
  std::string_view view() const { return std::string_view(bytes_.data(), len_); }
  // The last byte written; 0 for an empty buffer.
  std::uint8_t last_byte() const {
    return len_ == 0 ? 0 : static_cast<std::uint8_t>(bytes_[len_ - 1]);
  }
  std::uint8_t byte_at(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  std::uint64_t indent_width() const { return indent_width_; }
  std::uint8_t indent_char() const { return indent_char_; }

  void print_byte(std::uint8_t b) {
    if (len_ == bytes_.size()) grow(1);
    bytes_[len_++] = static_cast<char>(b);
  }
  void print_str(std::string_view text) {
    const std::size_t n = text.size();
    if (bytes_.size() - len_ < n) grow(n);
    char* out = bytes_.data() + len_;
    const char* in = text.data();
    // Most texts are short names and punctuators: two overlapping fixed-size copies instead of a
    // call into memcpy.
    if (n >= 8 && n <= 16) {
      std::memcpy(out, in, 8);
      std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(out, in, 4);
      std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
    } else {
      std::memcpy(out, in, n);
    }
    len_ += n;
  }
  void print_indent_bytes(std::uint64_t levels) {
    std::uint64_t count = levels * indent_width_;
    if (count <= 32 && bytes_.size() - len_ >= 32) {
      std::memset(bytes_.data() + len_, indent_char_, 32);
      len_ += count;
      return;
    }
    fill(count);
  }
  void reserve(std::size_t additional) {
    if (bytes_.size() - len_ < additional) grow(additional);
  }
  // Moves the bytes out; the buffer is left empty.
  String take() {
    bytes_.resize(len_);
    len_ = 0;
    return std::exchange(bytes_, String());
  }

 private:
  void grow(std::size_t additional);
  void fill(std::uint64_t count);

  String bytes_;  // sized to the capacity; only the first len_ bytes are output
  std::size_t len_ = 0;
  std::uint64_t indent_width_ = 1;
  std::uint8_t indent_char_ = '\t';
};

}  // namespace velk
