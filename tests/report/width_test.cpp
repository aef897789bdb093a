/*
 * Checks how wide characters, strings and line prefixes are, how bytes are decoded, and how
 * fill_text wraps text to a width. Decoding comes first in what depends on what: the widths are
 * given per code point, and the wrapping cases count wide characters as two columns.
 */
#include "report/width.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Control characters, tabs among them, have width 0 alone but count 1 within a string. CR LF
// counts once, so "a\r\nb" is 3, and fill_width leaves escape sequences out.
TEST(WidthTest, CharacterWidths) {
  struct Case {
    std::uint32_t cp;
    unsigned width;
    unsigned in_string;
  } cases[] = {
      {'a', 1, 1},    {'\t', 0, 1},  {0x7F, 0, 1},   {0x9F, 0, 1},    {0xA9, 1, 1},  {0x65E5, 2, 2},
      {0xFF21, 2, 2}, {0x301, 0, 0}, {0x200B, 0, 0}, {0x1F600, 2, 2}, {0x3B1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_EQ(char_width(c.cp), c.width);
    EXPECT_EQ(string_char_width(c.cp), c.in_string);
  }
  EXPECT_EQ(string_width("a\r\nb"), 3u);
  EXPECT_EQ(string_width("\t\xE6\x97\xA5"), 3u);
  EXPECT_EQ(fill_width("\x1b[31mab\x1b[0m"), 2u);
}

// Tab stops are 4 columns apart: after "a" a tab fills columns 1 to 3, and after a wide character
// only two, so both reach 4.
TEST(WidthTest, LineColumns) {
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t byte;
    std::uint64_t columns;
  } cases[] = {
      {"ascii", "abc", 2, 2},
      {"tab to the next stop", "a\tb", 2, 4},
      {"two tabs", "\t\tb", 2, 8},
      {"tab after a wide character", "\xE6\x97\xA5\tb", 4, 4},
      {"escape sequence takes nothing", "\x1b[1mab", 5, 1},
      {"combining mark joins its base", "e\xCC\x81x", 3, 1},
      {"emoji sequence is one picture", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBBx", 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineWidths widths(c.text, 4);
    EXPECT_EQ(widths.width_before(c.byte), c.columns);
  }
}

// Truncated, overlong and surrogate sequences all decode to U+FFFD. For the truncated one the
// length is 1, so a caller goes on at the very next byte.
TEST(WidthTest, DecodeNeverReadsPastTheText) {
  std::size_t length;
  EXPECT_EQ(decode_char(std::string_view("\xE6\x97", 2), 0, length), 0xFFFDu);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(decode_char("\xC0\x80", 0, length), 0xFFFDu);
  EXPECT_EQ(decode_char("\xED\xA0\x80", 0, length), 0xFFFDu);
  EXPECT_EQ(decode_char("\xF0\x9F\x98\x80", 0, length), 0x1F600u);
  EXPECT_EQ(length, 4u);
}

// The width includes the prefix: at 10, "> aaa bbb" takes 9 and " ccc" would make it 13, so "ccc"
// moves to a line with the second prefix.
TEST(WidthTest, Fill) {
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t width;
    std::string_view expected;
  } cases[] = {
      {"fits", "one two", 20, "> one two"},
      {"greedy break", "aaa bbb ccc", 10, "> aaa bbb\n. ccc"},
      {"spaces at the break are dropped", "aaa    bbb", 6, "> aaa\n. bbb"},
      {"hyphen inside a word", "aaaa-bbbb", 8, "> aaaa-\n. bbbb"},
      {"leading hyphens are not a break", "--abcdef", 6, "> --ab\n. cdef"},
      {"own line breaks kept", "a\nb", 20, "> a\n. b"},
      {"empty line", "a\n\nb", 20, "> a\n. \n. b"},
      {"wide characters count two", "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 6,
       "> \xE6\x97\xA5\xE6\x97\xA5\n. \xE6\x97\xA5"},
      // A greedy fill would take "bbbbbb c" (gaps 5, 2, 6: cost 4065); moving "c" down evens the
      // gaps to 5, 4, 4 (cost 4057).
      {"optimal fit", "aaaaa bbbbbb c dddd eeeeee", 12, "> aaaaa\n. bbbbbb\n. c dddd\n. eeeeee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string_view(fill_text(c.text, c.width, "> ", ". ")), c.expected);
  }
}

}  // namespace
}  // namespace velk
