/*
 * Two growable stacks that keep their entries in one contiguous heap buffer and differ in whether
 * they may be empty. Both test for room before a push; a full buffer goes through the shared
 * byte-level growth routine, after which the pointers are rebuilt from the address it returns.
 * Pointers and iterators into a stack therefore hold only until the next push.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "allocator/fatal.h"
#include "allocator/heap.h"

namespace velk {

namespace stack_detail {
// Doubles a heap buffer of `old_bytes` (capped at `max_bytes`), keeping its contents.
std::uint8_t* stack_grow(std::uint8_t* buffer, std::size_t old_bytes, std::size_t max_bytes,
                         std::size_t* new_bytes);
}  // namespace stack_detail

// A heap stack that always holds at least one entry: the bottom entry is written at creation and
// can never be popped, so reading the top needs no emptiness test.
template <class T>
class NonEmptyStack {
  // Growth moves entries as raw bytes and the destructor frees the buffer without destroying
  // entries, so T must allow both.
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // A limit in bytes, not entries: the largest multiple of the entry size within 2^63 - 1. For
  // 16-byte entries it is 9223372036854775792, so a buffer at the cap still holds whole entries.
  static constexpr std::size_t kMaxCapacity = (9223372036854775807ull / sizeof(T)) * sizeof(T);

  explicit NonEmptyStack(const T& initial, std::size_t capacity = 4) {
    if (capacity == 0) capacity = 1;
    start_ = static_cast<T*>(heap_alloc(capacity * sizeof(T)));
    end_ = start_ + capacity;
    top_ = start_;
    *top_ = initial;
  }
  ~NonEmptyStack() { heap_free(start_); }
  NonEmptyStack(const NonEmptyStack&) = delete;
  NonEmptyStack& operator=(const NonEmptyStack&) = delete;

  void push(const T& entry) {
    T* next = top_ + 1;
    // With 4 slots and 4 entries, next equals end_; growing gives 8 slots and returns the address
    // of slot 4.
    if (next == end_) next = push_grow();
    *next = entry;
    top_ = next;
  }
  T pop() {
    VELK_ASSERT(top_ != start_, "Cannot pop all entries");
    return *top_--;
  }
  const T& last() const { return *top_; }
  T& last_mut() { return *top_; }
  std::size_t size() const { return static_cast<std::size_t>(top_ - start_) + 1; }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - start_); }
  bool is_exhausted() const { return top_ == start_; }  // only the initial entry is left
  const T* begin() const { return start_; }
  const T* end() const { return top_ + 1; }
  const T& operator[](std::size_t i) const { return start_[i]; }

 private:
  T* push_grow() {
    // Read before start_ changes. The old byte size is also the offset of the first free slot,
    // since this runs only when the buffer is full; top_ is stale until push assigns it.
    std::size_t old_bytes = capacity() * sizeof(T);
    std::size_t new_bytes = 0;
    auto* buffer = stack_detail::stack_grow(reinterpret_cast<std::uint8_t*>(start_), old_bytes,
                                            kMaxCapacity, &new_bytes);
    start_ = reinterpret_cast<T*>(buffer);
    end_ = reinterpret_cast<T*>(buffer + new_bytes);
    return reinterpret_cast<T*>(buffer + old_bytes);
  }

  // Points at the top entry itself, not one past it, which is why size() and end() add one.
  T* top_;
  T* start_;
  T* end_;
};

// A heap stack that may be empty; it owns no buffer until its first push, which takes 4 entries.
template <class T>
class Stack {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  static constexpr std::size_t kMaxCapacity = (9223372036854775807ull / sizeof(T)) * sizeof(T);

  Stack() = default;
  ~Stack() { heap_free(start_); }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  void push(const T& entry) {
    // Before the first push all three pointers are null, so this test also triggers the first
    // allocation.
    if (cursor_ == end_) grow();
    *cursor_++ = entry;
  }
  void pop() {
    if (cursor_ != start_) --cursor_;
  }
  T* last() { return cursor_ == start_ ? nullptr : cursor_ - 1; }
  const T* last() const { return cursor_ == start_ ? nullptr : cursor_ - 1; }
  bool empty() const { return cursor_ == start_; }
  std::size_t size() const { return static_cast<std::size_t>(cursor_ - start_); }
  std::size_t capacity() const { return static_cast<std::size_t>(end_ - start_); }
  const T* begin() const { return start_; }
  const T* end() const { return cursor_; }

 private:
  void grow() {
    if (start_ == nullptr) {
      start_ = static_cast<T*>(heap_alloc(4 * sizeof(T)));
      cursor_ = start_;
      end_ = start_ + 4;
      return;
    }
    std::size_t old_bytes = capacity() * sizeof(T);
    std::size_t new_bytes = 0;
    auto* buffer = stack_detail::stack_grow(reinterpret_cast<std::uint8_t*>(start_), old_bytes,
                                            kMaxCapacity, &new_bytes);
    start_ = reinterpret_cast<T*>(buffer);
    cursor_ = reinterpret_cast<T*>(buffer + old_bytes);
    end_ = reinterpret_cast<T*>(buffer + new_bytes);
  }

  // One past the last entry: equal to start_ when empty and to end_ when full.
  T* cursor_ = nullptr;
  T* start_ = nullptr;
  T* end_ = nullptr;
};

}  // namespace velk
