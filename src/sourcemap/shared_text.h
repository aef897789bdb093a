#pragma once

// An immutable heap text with a reference count. A source map holds the same name or source text
// in several places (the list, the lookup map, the record handed to the binding), and copying a
// whole source file for each of them would double the memory of a call.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "allocator/heap.h"

namespace velk {

class SharedText {
 public:
  SharedText() noexcept = default;
  explicit SharedText(std::string_view text) {
    block_ = static_cast<Block*>(heap_alloc(sizeof(Block) + text.size()));
    block_->references = 1;
    block_->length = text.size();
    if (!text.empty()) std::memcpy(block_->bytes(), text.data(), text.size());
  }
  SharedText(const SharedText& other) noexcept : block_(other.block_) {
    if (block_ != nullptr) ++block_->references;
  }
  SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  SharedText& operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  std::string_view view() const noexcept {
    if (block_ == nullptr) return std::string_view();
    return std::string_view(block_->bytes(), block_->length);
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::size_t size() const noexcept { return block_ == nullptr ? 0 : block_->length; }
  bool empty() const noexcept { return size() == 0; }
  std::uint64_t use_count() const noexcept { return block_ == nullptr ? 0 : block_->references; }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }

 private:
  struct Block {
    std::uint64_t references;
    std::uint64_t length;
    char* bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
  };

  void release() noexcept {
    if (block_ != nullptr && --block_->references == 0) heap_free(block_);
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

}  // namespace velk
