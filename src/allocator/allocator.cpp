#include "allocator/allocator.h"

#include "allocator/heap.h"

namespace velk {

ArenaChunk empty_chunk = {
    reinterpret_cast<std::uint8_t*>(&empty_chunk), 8, sizeof(ArenaChunk), &empty_chunk,
    reinterpret_cast<std::uint8_t*>(&empty_chunk), 0,
};

namespace {

constexpr std::size_t kFirstChunkBytes = 16 * 1024;
// Chunks stop doubling here. Blocks of this size stay in the heap's own caches when an arena
// releases them, so the next call's arena reuses pages already mapped instead of faulting in
// fresh ones; doubling on would reach blocks the heap hands straight back to the system.
constexpr std::size_t kLargestGrownChunk = 4u << 20;
constexpr std::size_t kChunkBlockAlignment = 16;

std::size_t round_up(std::size_t value, std::size_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

void capacity_overflow() { fatal_error("capacity overflow"); }

void Allocator::release() noexcept {
  ArenaChunk* chunk = current_chunk_;
  while (chunk != &empty_chunk) {
    ArenaChunk* previous = chunk->previous;
    heap_free(chunk->start);
    chunk = previous;
  }
  current_chunk_ = &empty_chunk;
}

void* Allocator::take_chunk(std::size_t alignment, std::size_t size) {
  ArenaChunk* old = current_chunk_;
  // Chunks grow geometrically, each twice the size of the one before, up to `kLargestGrownChunk`;
  // a request larger than that gets a chunk of its own size.
  std::size_t needed = round_up(size, 8) + alignment + sizeof(ArenaChunk);
  if (needed < size) fatal_error("out of memory");
  std::size_t block_size = old == &empty_chunk ? kFirstChunkBytes : 2 * old->size;
  if (block_size > kLargestGrownChunk) block_size = kLargestGrownChunk;
  if (block_size < needed) block_size = round_up(needed, 4096);
  auto* block = static_cast<std::uint8_t*>(heap_alloc_aligned(block_size, kChunkBlockAlignment));
  if (block == nullptr) fatal_error("out of memory");
  // A full-size chunk holds a few megabytes of tree that the later stages walk in an order that
  // jumps between a node and its children's regions: huge pages keep those walks out of the
  // translation misses that 4 KiB pages cost.
  if (block_size >= kLargestGrownChunk) heap_advise_huge_pages(block, block_size);

  // The record sits at the high end of the block; usable memory is everything below it.
  std::uintptr_t record_address =
      (reinterpret_cast<std::uintptr_t>(block) + block_size - sizeof(ArenaChunk)) &
      ~static_cast<std::uintptr_t>(alignof(ArenaChunk) - 1);
  auto* chunk = reinterpret_cast<ArenaChunk*>(record_address);
  chunk->start = block;
  chunk->alignment = kChunkBlockAlignment;
  chunk->size = block_size;
  chunk->previous = old;
  chunk->allocated_bytes =
      old->allocated_bytes + (record_address - reinterpret_cast<std::uintptr_t>(block));

  std::uintptr_t address = (record_address - size) & ~static_cast<std::uintptr_t>(alignment - 1);
  chunk->bump = reinterpret_cast<std::uint8_t*>(address);
  current_chunk_ = chunk;
  return chunk->bump;
}

void* Allocator::grow(void* block, std::size_t old_size, std::size_t new_size,
                      std::size_t alignment) {
  ArenaChunk* chunk = current_chunk_;
  auto* bytes = static_cast<std::uint8_t*>(block);
  if (bytes == chunk->bump && (reinterpret_cast<std::uintptr_t>(bytes) & (alignment - 1)) == 0) {
    std::size_t delta = round_up(new_size - old_size, alignment);
    if (static_cast<std::size_t>(chunk->bump - chunk->start) >= delta) {
      chunk->bump -= delta;
      std::memmove(chunk->bump, bytes, old_size);
      return chunk->bump;
    }
  }
  void* fresh = alloc(new_size, alignment);
  if (old_size != 0) std::memcpy(fresh, block, old_size);
  return fresh;
}

ArenaStringView Allocator::alloc_string(std::string_view text) {
  if (text.empty()) {
    return ArenaStringView(reinterpret_cast<const char*>(current_chunk_->bump), 0);
  }
  auto* copy = static_cast<char*>(alloc(text.size(), 1));
  std::memcpy(copy, text.data(), text.size());
  return ArenaStringView(copy, text.size());
}

ArenaStringView Allocator::alloc_concat_strings(std::initializer_list<std::string_view> texts) {
  std::uint64_t total = 0;
  for (std::string_view text : texts) {
    total += text.size();
    if (total > kMaxStringBytes) {
      fatal_error("attempted to create a string longer than `isize::MAX` bytes");
    }
  }
  if (total == 0) return ArenaStringView();
  auto* copy = static_cast<char*>(alloc(total, 1));
  std::size_t offset = 0;
  for (std::string_view text : texts) {
    if (!text.empty()) std::memcpy(copy + offset, text.data(), text.size());
    offset += text.size();
  }
  return ArenaStringView(copy, total);
}

StringBuilder StringBuilder::with_capacity(std::uint64_t n, Allocator& arena) {
  if (n > kMaxStringBytes) fatal_error("attempt to grow `StringBuilder` beyond `isize::MAX` bytes");
  StringBuilder builder(arena);
  if (n == 0) return builder;
  builder.start_ = static_cast<std::uint8_t*>(arena.alloc(n, 1));
  builder.cursor_ = builder.start_;
  builder.end_ = builder.start_ + n;
  return builder;
}

void StringBuilder::grow(std::uint64_t additional) {
  VELK_ASSERT(allocator_ != nullptr, "string builder without an arena");
  std::uint64_t capacity = this->capacity();
  std::uint64_t length = size();
  if (capacity == 0) {
    std::uint64_t new_capacity = additional > 8 ? additional : 8;
    if (new_capacity > kMaxStringBytes) {
      fatal_error("attempt to grow `StringBuilder` beyond `isize::MAX` bytes");
    }
    start_ = static_cast<std::uint8_t*>(allocator_->alloc(new_capacity, 1));
    cursor_ = start_;
    end_ = start_ + new_capacity;
    return;
  }
  std::uint64_t step = capacity;
  if (additional > step) step = additional;
  if (step < 8) step = 8;
  std::uint64_t new_capacity = capacity + step;
  if (new_capacity < capacity || new_capacity > kMaxStringBytes) {
    fatal_error("attempt to grow `StringBuilder` beyond `isize::MAX` bytes");
  }
  start_ = static_cast<std::uint8_t*>(allocator_->grow(start_, capacity, new_capacity, 1));
  cursor_ = start_ + length;
  end_ = start_ + new_capacity;
}

void StringBuilder::write_char(std::uint32_t cp) {
  if (cp < 0x80) {
    push_byte(static_cast<std::uint8_t>(cp));
    return;
  }
  char bytes[4];
  std::size_t n;
  if (cp < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 4;
  }
  write_string(std::string_view(bytes, n));
}

BitSet BitSet::create(std::uint64_t bit_count, Allocator& arena) {
  BitSet set;
  set.word_count_ = (bit_count + 63) / 64;
  if (set.word_count_ != 0) {
    set.words_ = static_cast<std::uint64_t*>(arena.alloc(set.word_count_ * 8, 8));
    std::memset(set.words_, 0, set.word_count_ * 8);
  } else {
    set.words_ = reinterpret_cast<std::uint64_t*>(8);
  }
  return set;
}

}  // namespace velk
