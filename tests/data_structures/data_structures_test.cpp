/*
 * Checks the growth and popping rules of the two stacks, and the text helpers for case conversion
 * and JavaScript spaces. NonEmptyStack is built with a first entry that must stay, whereas Stack
 * starts with no storage and may run empty. The case conversions return an empty optional when the
 * input needs no change, so a caller can keep using its own text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data_structures/stack.h"
#include "data_structures/text.h"

namespace velk {
namespace {

struct Entry16 {
  std::uint64_t a, b;
};

TEST(NonEmptyStack, GrowsAtTheSixtyFifthEntryAndKeepsOrder) {
  // The initial entry takes one of the 64 slots, so 63 pushes fill the stack and the next one
  // doubles it to 128.
  NonEmptyStack<Entry16> stack(Entry16{0, 0}, 64);
  EXPECT_EQ(stack.capacity(), 64u);
  for (std::uint64_t i = 1; i <= 63; ++i) stack.push(Entry16{i, i});
  EXPECT_EQ(stack.capacity(), 64u);
  stack.push(Entry16{64, 64});
  EXPECT_EQ(stack.capacity(), 128u);
  EXPECT_EQ(stack.size(), 65u);
  for (std::uint64_t i = 0; i < 65; ++i) EXPECT_EQ(stack[i].a, i);
  EXPECT_EQ(stack.pop().a, 64u);
  EXPECT_EQ(stack.last().a, 63u);
}

TEST(NonEmptyStack, TheInitialEntryCannotBePopped) {
  NonEmptyStack<Entry16> stack(Entry16{7, 7}, 4);
  stack.push(Entry16{8, 8});
  stack.pop();
  EXPECT_EQ(stack.last().a, 7u);
  // The death check runs in a child process, so the abort does not end the test run.
  EXPECT_DEATH(stack.pop(), "Cannot pop all entries");
}

TEST(Stack, TakesFourEntriesThenDoubles) {
  Stack<std::uint32_t> stack;
  EXPECT_EQ(stack.capacity(), 0u);
  stack.pop();  // nothing to pop: no change
  EXPECT_TRUE(stack.empty());
  for (std::uint32_t i = 0; i < 4; ++i) stack.push(i);
  EXPECT_EQ(stack.capacity(), 4u);
  stack.push(4);
  EXPECT_EQ(stack.capacity(), 8u);
  EXPECT_EQ(*stack.last(), 4u);
  stack.pop();
  EXPECT_EQ(*stack.last(), 3u);
}

TEST(Text, CaseConversionsBorrowWhenNothingChanges) {
  struct Case {
    std::optional<String> (*convert)(std::string_view);
    const char* input;
    const char* expected;  // nullptr: the input comes back unchanged
  };
  // Lowercase sigma depends on position: the last one becomes the final form CF 82, the first CF
  // 83. Uppercasing can lengthen the text, as sharp s becomes "SS". The ASCII variant leaves the
  // bytes C3 80 alone and lowers only the B.
  const std::vector<Case> cases = {
      {to_lowercase_if_changed, "abc", nullptr},
      {to_lowercase_if_changed, "123", nullptr},
      {to_lowercase_if_changed, "ABC", "abc"},
      {to_lowercase_if_changed, "\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},  // ΣΑΣ
      {to_uppercase_if_changed, "stra\xC3\x9F" "e", "STRASSE"},
      {to_uppercase_if_changed, "ABC", nullptr},
      {ascii_lowercase_if_changed, "ES2020", "es2020"},
      {ascii_lowercase_if_changed, "es2020", nullptr},
      {ascii_lowercase_if_changed, "\xC3\x80" "B", "\xC3\x80" "b"},
  };
  for (const Case& c : cases) {
    std::optional<String> result = c.convert(c.input);
    if (c.expected == nullptr) {
      EXPECT_FALSE(result.has_value()) << c.input;
    } else {
      ASSERT_TRUE(result.has_value()) << c.input;
      EXPECT_EQ(std::string(result->data(), result->size()), c.expected);
    }
  }
}

TEST(Text, SingleLineSpace) {
  for (std::uint32_t cp : {0x09u, 0x0Bu, 0x0Cu, 0x20u, 0xA0u, 0x1680u, 0x2000u, 0x200Au, 0x202Fu,
                           0x205Fu, 0x3000u, 0xFEFFu}) {
    EXPECT_TRUE(is_js_single_line_space(cp)) << cp;
  }
  // Line terminators are excluded because they end a line; U+0085 and U+200B are not JavaScript
  // white space at all.
  for (std::uint32_t cp : {0x0Au, 0x0Du, 0x85u, 0x2028u, 0x2029u, 0x200Bu, 0x41u}) {
    EXPECT_FALSE(is_js_single_line_space(cp)) << cp;
  }
}

}  // namespace
}  // namespace velk
