/*
 * Pins down where arena blocks land, when chunks and buffers grow, and which misuse ends the
 * process. The tests share no state: each case works on a fresh arena, declared before the
 * containers that draw room from it. Many expectations compare addresses or capacities, because
 * contents alone cannot tell growth in place from a copy. A changed growth rule therefore needs
 * new expected numbers here.
 */
#include "allocator/allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velk {
namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(Arena, NewArenaOwnsNothingAndFirstAllocationTakesAChunk) {
  Allocator arena;
  EXPECT_EQ(arena.current_chunk(), &empty_chunk);
  EXPECT_EQ(arena.allocated_bytes(), 0u);
  void* block = arena.alloc(24, 8);
  EXPECT_NE(arena.current_chunk(), &empty_chunk);
  EXPECT_EQ(address(block) % 8, 0u);
  EXPECT_GT(arena.allocated_bytes(), 24u);
}

TEST(Arena, AllocationMovesDownwardAndRespectsAlignment) {
  Allocator arena;
  auto* first = static_cast<std::uint8_t*>(arena.alloc(16, 8));
  auto* text = static_cast<std::uint8_t*>(arena.alloc(3, 1));
  auto* second = static_cast<std::uint8_t*>(arena.alloc(8, 8));
  EXPECT_EQ(text, first - 3);
  EXPECT_EQ(address(second) % 8, 0u);
  // With `first` at 1000, `text` starts at 997; 8 bytes below that is 989, which rounds down to
  // 984, leaving a gap of 5 bytes. Hence an inequality here and an exact distance for `text`.
  EXPECT_LE(second + 8, text);
  EXPECT_LT(second, first);
}

TEST(Arena, ChunksGrowGeometricallyAndLargeRequestsFit) {
  Allocator arena;
  arena.alloc(8, 8);
  std::uint64_t first_size = arena.current_chunk()->size;
  std::uint64_t previous = first_size;
  for (int i = 0; i < 5; ++i) {
    arena.alloc(previous, 8);  // cannot fit in the current chunk
    EXPECT_GE(arena.current_chunk()->size, 2 * previous);
    previous = arena.current_chunk()->size;
  }
  void* huge = arena.alloc(10u << 20, 8);
  const ArenaChunk* chunk = arena.current_chunk();
  EXPECT_GE(address(huge), address(chunk->start));
  // The chunk's own record lies above its room, so a block has to end at or before the record's
  // address.
  EXPECT_LE(address(huge) + (10u << 20), address(chunk));
}

TEST(Arena, EmptyStringsTakeNoRoom) {
  Allocator arena;
  // Takes a real chunk first, so that the unchanged bump pointer at the end shows that neither
  // empty text used any of it.
  arena.alloc(8, 8);
  const std::uint8_t* bump = arena.current_chunk()->bump;
  ArenaStringView empty = arena.alloc_string("");
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_NE(empty.data, nullptr);
  ArenaStringView concat = arena.alloc_concat_strings({"", ""});
  EXPECT_EQ(concat.size(), 0u);
  EXPECT_EQ(arena.current_chunk()->bump, bump);
}

TEST(Arena, StringsAreCopiedAndConcatenated) {
  Allocator arena;
  std::string source = "hello";
  ArenaStringView copy = arena.alloc_string(source);
  // Equal text would also hold for a view that borrowed the source; only the address shows a copy.
  EXPECT_NE(copy.data, source.data());
  EXPECT_EQ(copy, std::string_view("hello"));
  EXPECT_EQ(arena.alloc_concat_strings({"ab", "", "cde"}), std::string_view("abcde"));
}

TEST(ArenaVector, GrowthRuleDoublesFromOne) {
  Allocator arena;
  ArenaVector<std::uint64_t> v(arena);
  EXPECT_EQ(v.capacity(), 0u);
  EXPECT_FALSE(v.is_absent());
  std::vector<std::uint32_t> capacities;
  for (int i = 0; i < 5; ++i) {
    v.push(static_cast<std::uint64_t>(i));
    capacities.push_back(v.capacity());
  }
  // The third push finds both places used and doubles to 4, the fourth fits, and the fifth doubles
  // to 8.
  EXPECT_EQ(capacities, (std::vector<std::uint32_t>{1, 2, 4, 4, 8}));
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(v[i], i);
}

TEST(ArenaVector, ReserveTakesTheLargerOfDoubleAndNeeded) {
  Allocator arena;
  ArenaVector<int> v = ArenaVector<int>::with_capacity(4, arena);
  for (int i = 0; i < 3; ++i) v.push(i);
  v.reserve(1);
  EXPECT_EQ(v.capacity(), 4u);
  // The argument counts additional elements: 3 held plus 10 makes 13, which beats twice the
  // capacity, 8. The earlier reserve(1) needed just 4 and changed nothing.
  v.reserve(10);
  EXPECT_EQ(v.capacity(), 13u);
  EXPECT_EQ(v.size(), 3u);
}

TEST(ArenaVector, NewestBufferGrowsInPlaceDownwardOlderOneIsCopied) {
  Allocator arena;
  ArenaVector<std::uint64_t> v(arena);
  v.push(1);
  v.push(2);
  std::uint64_t* before = v.data();
  v.push(3);
  // The added room lies below the old start, so the elements move down to the new one. Pointers
  // into the buffer go stale even when it grows in place.
  EXPECT_LT(v.data(), before);  // newest block: grown downward in place
  EXPECT_EQ(v[0], 1u);
  EXPECT_EQ(v[2], 3u);

  ArenaVector<std::uint64_t> w(arena);
  w.push(9);
  std::uint64_t* v_buffer = v.data();
  // This push takes the last of 4 places; the next one needs the larger buffer.
  v.push(4);
  v.push(5);  // v is no longer the newest block: copied, old room left behind
  EXPECT_NE(v.data(), v_buffer);
  EXPECT_EQ(v_buffer[0], 1u);
  EXPECT_EQ(v[4], 5u);
  EXPECT_EQ(w[0], 9u);
}

TEST(ArenaVector, RemoveFirstShiftsTheRest) {
  Allocator arena;
  ArenaVector<char> v(arena);
  v.push('a');
  v.push('b');
  v.push('c');
  EXPECT_EQ(v.remove_first(), 'a');
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], 'b');
  EXPECT_EQ(v[1], 'c');
}

TEST(ArenaVector, SpliceReplacesARangeAndKeepsTheTail) {
  struct Case {
    std::uint32_t first, last;
    std::vector<int> replacement;
    std::vector<int> expected;
  };
  // The range is half-open: {2, 4} drops elements 2 and 3, and {6, 6} drops nothing and appends.
  // The cases cover removal, shrinking, growing and insertion at both ends.
  std::vector<Case> cases = {
      {2, 4, {}, {0, 1, 4, 5}},
      {2, 4, {7}, {0, 1, 7, 4, 5}},
      {2, 4, {7, 8, 9, 10}, {0, 1, 7, 8, 9, 10, 4, 5}},
      {0, 0, {7}, {7, 0, 1, 2, 3, 4, 5}},
      {6, 6, {7, 8}, {0, 1, 2, 3, 4, 5, 7, 8}},
  };
  for (const Case& c : cases) {
    Allocator arena;
    ArenaVector<int> v(arena);
    for (int i = 0; i < 6; ++i) v.push(i);
    v.splice(c.first, c.last, c.replacement.data(),
             static_cast<std::uint32_t>(c.replacement.size()));
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.expected);
  }
}

TEST(ArenaVectorDeathTest, CapacityOverflowAndBadIndexAbort) {
  Allocator arena;
  struct Big {
    char bytes[16];
  };
  // 2^28 elements of 16 bytes is 4 GiB: one past the limit.
  EXPECT_DEATH(ArenaVector<Big>::with_capacity(268435456, arena), "capacity overflow");
  ArenaVector<int> v(arena);
  // The vector is empty, so even index 0 is out of range. Each death statement runs in a child
  // process and leaves `v` as it was.
  EXPECT_DEATH(v.remove_first(), "index < len");
  EXPECT_DEATH((void)v[0], "index out of bounds");
}

TEST(StringBuilder, GrowthRule) {
  struct Case {
    std::uint64_t initial_capacity;
    std::uint64_t additional;
    std::uint64_t expected;
  };
  // The result is the largest of 8, twice the capacity, and the capacity plus the request: 8 grown
  // by 20 gives 28, although the builder holds no bytes yet.
  for (const Case& c : std::vector<Case>{{0, 3, 8}, {0, 20, 20}, {8, 1, 16}, {8, 20, 28},
                                         {100, 1, 200}}) {
    Allocator arena;
    StringBuilder builder = StringBuilder::with_capacity(c.initial_capacity, arena);
    builder.grow(c.additional);
    EXPECT_EQ(builder.capacity(), c.expected) << c.initial_capacity << " + " << c.additional;
  }
}

TEST(StringBuilder, WritesBytesTextsAndUtf8) {
  Allocator arena;
  StringBuilder builder(arena);
  builder.push_byte('a');
  builder.write_string("bc");
  // The three code points take two, three and four UTF-8 bytes, so the size goes from 3 to 5, 8
  // and 12.
  builder.write_char(0xE9);
  EXPECT_EQ(builder.size(), 5u);
  builder.write_char(0x20AC);
  EXPECT_EQ(builder.size(), 8u);
  builder.write_char(0x1F600);
  EXPECT_EQ(builder.size(), 12u);
  EXPECT_EQ(builder.into_text(), std::string_view("abc\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  // Long writes keep their contents across growth.
  std::string long_text(1000, 'x');
  builder.write_string(long_text);
  EXPECT_EQ(builder.into_text().view().substr(12), long_text);
}

TEST(BitSet, WordsAndBounds) {
  Allocator arena;
  EXPECT_EQ(BitSet::create(0, arena).word_count(), 0u);
  EXPECT_EQ(BitSet::create(64, arena).word_count(), 1u);
  BitSet set = BitSet::create(65, arena);
  EXPECT_EQ(set.word_count(), 2u);
  set.set(3);
  set.set(64);
  EXPECT_TRUE(set.get(3));
  EXPECT_TRUE(set.get(64));
  EXPECT_FALSE(set.get(4));
  // With 64 bits the last word is exactly full, so index 64 lies past both the bit count and the
  // storage.
  BitSet one = BitSet::create(64, arena);
  EXPECT_DEATH(one.get(64), "index out of bounds");
  EXPECT_DEATH(one.set(64), "index out of bounds");
}

}  // namespace
}  // namespace velk
