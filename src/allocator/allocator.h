#pragma once

// The per-call bump arena and the containers whose memory lives in it.
//
// Allocation moves downward inside a chunk: the chunk record sits at the high end of its heap
// block and `bump` walks toward `start`. Nothing in an arena is ever finalised, so only trivially
// destructible values (arena memory, slices of the source text, constant data) may be put in it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "allocator/fatal.h"

namespace velk {

struct ArenaChunk {
  std::uint8_t* start;
  std::uint64_t alignment;
  std::uint64_t size;
  ArenaChunk* previous;
  std::uint8_t* bump;
  std::uint64_t allocated_bytes;
};

// The one shared chunk with no room that every new arena starts from.
extern ArenaChunk empty_chunk;

struct ArenaStringView;

class Allocator {
 public:
  Allocator() noexcept : current_chunk_(&empty_chunk) {}
  ~Allocator() { release(); }
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;
  Allocator(Allocator&& other) noexcept : current_chunk_(other.current_chunk_) {
    other.current_chunk_ = &empty_chunk;
  }
  Allocator& operator=(Allocator&& other) noexcept {
    if (this != &other) {
      release();
      current_chunk_ = other.current_chunk_;
      other.current_chunk_ = &empty_chunk;
    }
    return *this;
  }

  // Frees every chunk, newest first. Every pointer into the arena becomes invalid.
  void release() noexcept;

  // A block of `size` bytes at `alignment` (8 for records and element buffers, 1 for texts).
  void* alloc(std::size_t size, std::size_t alignment) {
    ArenaChunk* chunk = current_chunk_;
    if (alignment == 1) {
      if (static_cast<std::size_t>(chunk->bump - chunk->start) < size) {
        return take_chunk(alignment, size);
      }
      chunk->bump -= size;
      return chunk->bump;
    }
    auto address = reinterpret_cast<std::uintptr_t>(chunk->bump) & ~(alignment - 1);
    auto start = reinterpret_cast<std::uintptr_t>(chunk->start);
    if (address < start || address - start < size) return take_chunk(alignment, size);
    chunk->bump = reinterpret_cast<std::uint8_t*>(address - size);
    return chunk->bump;
  }

  // Moves a value into a new arena block at alignment 8 and hands out its pointer.
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena values are never finalised");
    static_assert(alignof(T) <= 8, "arena records are aligned to 8");
    void* block = alloc(sizeof(T), 8);
    // Tree records are aggregates: brace initialisation builds them from their fields with every
    // compiler (clang 14 lacks parenthesised aggregate initialisation).
    if constexpr (std::is_aggregate_v<T>) {
      return new (block) T{std::forward<Args>(args)...};
    } else {
      return new (block) T(std::forward<Args>(args)...);
    }
  }

  ArenaStringView alloc_string(std::string_view text);
  ArenaStringView alloc_concat_strings(std::initializer_list<std::string_view> texts);

  // A block of `new_size` bytes that starts with the first `old_size` bytes of `block`. The newest
  // block of the current chunk grows downward in place; any other is copied, its old room left.
  void* grow(void* block, std::size_t old_size, std::size_t new_size, std::size_t alignment);

  // Usable bytes of every chunk this arena has taken so far.
  std::uint64_t allocated_bytes() const noexcept { return current_chunk_->allocated_bytes; }
  const ArenaChunk* current_chunk() const noexcept { return current_chunk_; }

 private:
  void* take_chunk(std::size_t alignment, std::size_t size);

  ArenaChunk* current_chunk_;
};

// Owning pointer to a node in the arena: the tree refers to each child record through one.
template <class T>
using ArenaPointer = T*;

// Text of the tree: a slice of the call's source text or a copy in an arena. The empty text has
// the non-null placeholder data pointer 1 so that a null pointer can mark an absent text.
struct ArenaStringView {
  const char* data = reinterpret_cast<const char*>(1);
  std::uint64_t length = 0;

  constexpr ArenaStringView() = default;
  constexpr ArenaStringView(const char* d, std::uint64_t n) : data(d), length(n) {}
  ArenaStringView(std::string_view text)  // NOLINT(google-explicit-constructor)
      : data(text.empty() ? reinterpret_cast<const char*>(1) : text.data()), length(text.size()) {}

  static constexpr ArenaStringView absent() { return ArenaStringView(nullptr, 0); }
  bool is_absent() const noexcept { return data == nullptr; }

  std::string_view view() const noexcept {
    return length == 0 ? std::string_view() : std::string_view(data, length);
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::size_t size() const noexcept { return length; }
  bool empty() const noexcept { return length == 0; }
  char operator[](std::size_t i) const noexcept { return data[i]; }
  const char* begin() const noexcept { return data; }
  const char* end() const noexcept { return data + length; }

  friend bool operator==(ArenaStringView a, ArenaStringView b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(ArenaStringView a, std::string_view b) noexcept { return a.view() == b; }
};
static_assert(sizeof(ArenaStringView) == 16);

[[noreturn]] void capacity_overflow();

inline constexpr std::uint64_t kMaxVectorBytes = 4294967295ull;
inline constexpr std::uint64_t kMaxStringBytes = 9223372036854775807ull;

// A growable vector whose buffer lies in an arena; length and capacity are 32-bit and the buffer
// never exceeds 4 GiB - 1 bytes. A vector without buffer holds the placeholder pointer 8; a null
// buffer marks an absent optional vector.
template <class T>
class ArenaVector {
  static_assert(std::is_trivially_destructible_v<T>, "arena values are never finalised");
  static_assert(alignof(T) <= 8, "arena element buffers are aligned to 8");

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  ArenaVector() noexcept = default;
  explicit ArenaVector(Allocator& arena) noexcept : allocator_(&arena) {}

  static ArenaVector create(Allocator& arena) noexcept { return ArenaVector(arena); }
  static ArenaVector with_capacity(std::uint64_t n, Allocator& arena) {
    ArenaVector v(arena);
    if (n == 0) return v;
    if (n * sizeof(T) > kMaxVectorBytes || n > kMaxVectorBytes) capacity_overflow();
    v.buffer_ = static_cast<T*>(arena.alloc(n * sizeof(T), 8));
    v.capacity_ = static_cast<std::uint32_t>(n);
    return v;
  }
  // The absent optional vector: a null buffer.
  static ArenaVector absent() noexcept {
    ArenaVector v;
    v.buffer_ = nullptr;
    return v;
  }
  bool is_absent() const noexcept { return buffer_ == nullptr; }

  template <class It>
  static ArenaVector collect_in(It first, It last, std::uint64_t count, Allocator& arena) {
    ArenaVector v = with_capacity(count, arena);
    for (; first != last; ++first) v.push(*first);
    return v;
  }

  std::uint32_t size() const noexcept { return length_; }
  std::uint32_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return length_ == 0; }
  Allocator* allocator() const noexcept { return allocator_; }
  T* data() noexcept { return buffer_; }
  const T* data() const noexcept { return buffer_; }

  T* begin() noexcept { return buffer_; }
  T* end() noexcept { return buffer_ + length_; }
  const T* begin() const noexcept { return buffer_; }
  const T* end() const noexcept { return buffer_ + length_; }

  T& operator[](std::uint32_t i) noexcept {
    VELK_ASSERT(i < length_, "index out of bounds");
    return buffer_[i];
  }
  const T& operator[](std::uint32_t i) const noexcept {
    VELK_ASSERT(i < length_, "index out of bounds");
    return buffer_[i];
  }
  T& front() noexcept { return (*this)[0]; }
  T& back() noexcept { return (*this)[length_ - 1]; }
  const T& front() const noexcept { return (*this)[0]; }
  const T& back() const noexcept { return (*this)[length_ - 1]; }

  void push(const T& element) {
    if (length_ == capacity_) grow_amortized(1);
    new (buffer_ + length_) T(element);
    ++length_;
  }
  void push_back(const T& element) { push(element); }

  void reserve(std::uint64_t additional) {
    if (static_cast<std::uint64_t>(capacity_ - length_) < additional) grow_amortized(additional);
  }

  T pop() noexcept {
    VELK_ASSERT(length_ > 0, "pop from an empty vector");
    return buffer_[--length_];
  }
  void clear() noexcept { length_ = 0; }
  void truncate(std::uint32_t n) noexcept {
    if (n < length_) length_ = n;
  }

  T remove_first() noexcept { return remove(0); }
  T remove(std::uint32_t index) noexcept {
    VELK_ASSERT(index < length_, "assertion failed: index < len");
    T removed = buffer_[index];
    std::memmove(static_cast<void*>(buffer_ + index), buffer_ + index + 1,
                 (length_ - index - 1) * sizeof(T));
    --length_;
    return removed;
  }

  void insert(std::uint32_t index, const T& element) {
    VELK_ASSERT(index <= length_, "insertion index out of bounds");
    if (length_ == capacity_) grow_amortized(1);
    std::memmove(static_cast<void*>(buffer_ + index + 1), buffer_ + index,
                 (length_ - index) * sizeof(T));
    new (buffer_ + index) T(element);
    ++length_;
  }

  // Removes the elements [first, last) and inserts `count` elements from `items` in their place;
  // the tail ends directly behind the last inserted element.
  void splice(std::uint32_t first, std::uint32_t last, const T* items, std::uint32_t count) {
    VELK_ASSERT(first <= last && last <= length_, "splice range out of bounds");
    std::uint32_t removed = last - first;
    if (count > removed) reserve(count - removed);
    std::uint32_t tail = length_ - last;
    std::memmove(static_cast<void*>(buffer_ + first + count), buffer_ + last, tail * sizeof(T));
    if (count != 0) std::memcpy(static_cast<void*>(buffer_ + first), items, count * sizeof(T));
    length_ = first + count + tail;
  }
  void erase(std::uint32_t first, std::uint32_t last) { splice(first, last, nullptr, 0); }

  void append(const ArenaVector& other) {
    reserve(other.size());
    for (const T& e : other) push(e);
  }

  // Growth rule: the larger of twice the capacity and the needed length; the buffer may never
  // exceed 4 GiB - 1 bytes, and growth never stops short of doubling.
  void grow_amortized(std::uint64_t additional) {
    VELK_ASSERT(allocator_ != nullptr, "arena vector without an arena");
    std::uint64_t required = static_cast<std::uint64_t>(length_) + additional;
    if (required < additional) capacity_overflow();
    std::uint64_t doubled = 2 * static_cast<std::uint64_t>(capacity_);
    std::uint64_t new_capacity = doubled > required ? doubled : required;
    if (new_capacity > kMaxVectorBytes / sizeof(T)) capacity_overflow();
    std::uint64_t new_bytes = new_capacity * sizeof(T);
    if (capacity_ == 0) {
      buffer_ = static_cast<T*>(allocator_->alloc(new_bytes, 8));
    } else {
      buffer_ = static_cast<T*>(
          allocator_->grow(buffer_, static_cast<std::size_t>(capacity_) * sizeof(T), new_bytes, 8));
    }
    capacity_ = static_cast<std::uint32_t>(new_capacity);
  }

 private:
  T* buffer_ = reinterpret_cast<T*>(8);
  std::uint32_t length_ = 0;
  std::uint32_t capacity_ = 0;
  Allocator* allocator_ = nullptr;
};
static_assert(sizeof(ArenaVector<int>) == 24);

// A text being built in an arena. Growth at least doubles; the newest block grows in place.
class StringBuilder {
 public:
  StringBuilder() noexcept = default;
  explicit StringBuilder(Allocator& arena) noexcept : allocator_(&arena) {}
  static StringBuilder create(Allocator& arena) noexcept { return StringBuilder(arena); }
  static StringBuilder with_capacity(std::uint64_t n, Allocator& arena);

  std::uint64_t size() const noexcept { return static_cast<std::uint64_t>(cursor_ - start_); }
  std::uint64_t capacity() const noexcept { return static_cast<std::uint64_t>(end_ - start_); }
  bool empty() const noexcept { return cursor_ == start_; }
  std::string_view view() const noexcept {
    return std::string_view(reinterpret_cast<const char*>(start_), size());
  }

  void push_byte(std::uint8_t byte) {
    if (cursor_ == end_) grow_one();
    *cursor_++ = byte;
  }
  void write_string(std::string_view text) {
    if (static_cast<std::uint64_t>(end_ - cursor_) < text.size()) grow(text.size());
    if (!text.empty()) std::memcpy(cursor_, text.data(), text.size());
    cursor_ += text.size();
  }
  void write_char(std::uint32_t code_point);

  // The bytes written so far; the spare capacity stays unused in the arena.
  ArenaStringView into_text() const noexcept {
    if (start_ == cursor_) return ArenaStringView();
    return ArenaStringView(reinterpret_cast<const char*>(start_), size());
  }

  void grow(std::uint64_t additional);
  void grow_one() { grow(1); }

  // Output-iterator support so that fmt::format_to can write straight into the builder.
  struct Inserter {
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;
    StringBuilder* builder;
    Inserter& operator=(char c) {
      builder->push_byte(static_cast<std::uint8_t>(c));
      return *this;
    }
    Inserter& operator*() { return *this; }
    Inserter& operator++() { return *this; }
    Inserter& operator++(int) { return *this; }
  };
  Inserter inserter() noexcept { return Inserter{this}; }

 private:
  std::uint8_t* start_ = nullptr;
  std::uint8_t* cursor_ = nullptr;
  std::uint8_t* end_ = nullptr;
  Allocator* allocator_ = nullptr;
};

// A fixed set of bits in an arena; bits are only ever set.
class BitSet {
 public:
  BitSet() noexcept = default;
  static BitSet create(std::uint64_t bit_count, Allocator& arena);
  bool get(std::uint64_t i) const noexcept {
    VELK_ASSERT(i / 64 < word_count_, "index out of bounds");
    return (words_[i / 64] >> (i % 64)) & 1;
  }
  void set(std::uint64_t i) noexcept {
    VELK_ASSERT(i / 64 < word_count_, "index out of bounds");
    words_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  std::uint64_t word_count() const noexcept { return word_count_; }

 private:
  std::uint64_t* words_ = nullptr;
  std::uint64_t word_count_ = 0;
};

// Moves the record in `slot` into the arena and leaves an empty record of the same type behind.
template <class T>
T* move_node_to_arena(T& slot, Allocator& arena) {
  T* moved = arena.make<T>(slot);
  slot = T{};
  return moved;
}

}  // namespace velk
