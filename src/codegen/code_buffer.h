#pragma once

// The code generator's output: one growing byte buffer. Appends are inline fast paths over a raw
// cursor; only growth leaves them. The bytes live in a heap String, so that `take` can hand the
// text out without a copy. The String's capacity is reserved up front and its size is raised in
// steps just ahead of the cursor: resizing zero-fills, and filling a small step right before it
// is written keeps those bytes in cache instead of sweeping the whole reservation twice.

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
  CodeBuffer(CodeBuffer&& other) noexcept { *this = std::move(other); }
  CodeBuffer& operator=(CodeBuffer&& other) noexcept {
    if (this != &other) {
      const std::size_t len = other.len();
      bytes_ = std::move(other.bytes_);
      // A moved short String keeps its bytes inline, so the cursors are rebuilt from the data.
      begin_ = bytes_.data();
      cur_ = begin_ + len;
      end_ = begin_ + bytes_.size();
      indent_width_ = other.indent_width_;
      indent_char_ = other.indent_char_;
      other.bytes_ = String();
      other.begin_ = other.cur_ = other.end_ = nullptr;
    }
    return *this;
  }
  CodeBuffer(const CodeBuffer&) = delete;
  CodeBuffer& operator=(const CodeBuffer&) = delete;

  std::size_t len() const { return static_cast<std::size_t>(cur_ - begin_); }
  bool empty() const { return cur_ == begin_; }
  std::string_view view() const { return std::string_view(begin_, len()); }
  // The last byte written; 0 for an empty buffer.
  std::uint8_t last_byte() const {
    return cur_ == begin_ ? 0 : static_cast<std::uint8_t>(cur_[-1]);
  }
  std::uint8_t byte_at(std::size_t i) const { return static_cast<std::uint8_t>(begin_[i]); }
  std::uint64_t indent_width() const { return indent_width_; }
  std::uint8_t indent_char() const { return indent_char_; }

  void print_byte(std::uint8_t b) {
    if (cur_ == end_) grow(1);
    *cur_++ = static_cast<char>(b);
  }
  void print_str(std::string_view text) {
    const std::size_t n = text.size();
    if (static_cast<std::size_t>(end_ - cur_) < n) grow(n);
    char* out = cur_;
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
      // One to three bytes: the first, the middle and the last byte cover them all.
      if (n != 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
      }
    } else if (n > 16 && n <= 32) {
      std::memcpy(out, in, 16);
      std::memcpy(out + n - 16, in + n - 16, 16);
    } else {
      std::memcpy(out, in, n);
    }
    cur_ = out + n;
  }
  void print_indent_bytes(std::uint64_t levels) {
    std::uint64_t count = levels * indent_width_;
    if (count <= 32 && end_ - cur_ >= 32) {
      std::memset(cur_, indent_char_, 32);
      cur_ += count;
      return;
    }
    fill(count);
  }
  // Makes room for `additional` more bytes without further growth.
  void reserve(std::size_t additional) {
    if (static_cast<std::size_t>(end_ - cur_) < additional) grow(additional);
  }
  // Reserves memory for `total` bytes of output without touching it.
  void reserve_capacity(std::size_t total);
  // Moves the bytes out; the buffer is left empty.
  String take() {
    bytes_.resize(len());
    begin_ = cur_ = end_ = nullptr;
    return std::exchange(bytes_, String());
  }

 private:
  void grow(std::size_t additional);
  void fill(std::uint64_t count);
  void advise_huge_pages();
  void rebase(std::size_t len) {
    begin_ = bytes_.data();
    cur_ = begin_ + len;
    end_ = begin_ + bytes_.size();
  }

  String bytes_;  // [begin_, end_) is its initialised part; only [begin_, cur_) is output
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  std::uint64_t indent_width_ = 1;
  std::uint8_t indent_char_ = '\t';
};

}  // namespace velk
