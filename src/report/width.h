#pragma once

// Display widths of text as a terminal lays it out, and the line filling used for report titles
// and help texts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// Decodes the character at `text[i]` and stores its byte length in `length`. A byte that does not
// start a well-formed UTF-8 sequence decodes as U+FFFD of length 1, so a walk never stalls and
// never reads past the text.
std::uint32_t decode_char(std::string_view text, std::size_t i, std::size_t& length);

inline bool is_utf8_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The column width of one character: 0 for control characters (below 32, 127 to 159), combining
// and format characters; 2 for East Asian wide and fullwidth characters; 1 otherwise.
unsigned char_width(std::uint32_t cp);

// The width of one character as part of a string: every character below 161 counts 1.
unsigned string_char_width(std::uint32_t cp);

// The width of a string: the sum of `string_char_width`, where a CR directly before an LF
// counts 0.
std::uint64_t string_width(std::string_view text);

// The width used for filling: `char_width` of each character, escape sequences (ESC up to and
// including the next "m") counting 0.
std::uint64_t fill_width(std::string_view text);

// Columns of a text laid out on one line: tabs advance to the next multiple of `tab_width`, an
// escape sequence takes no room, and every other character takes the width of the grapheme
// cluster it begins (0 inside a cluster). All-ASCII text without tabs or escapes takes one
// column per byte and needs no table.
class LineWidths {
 public:
  LineWidths(std::string_view text, unsigned tab_width);

  // Columns taken by the bytes before `byte`; `byte` must lie on a character boundary or at the
  // text's end.
  std::uint64_t width_before(std::size_t byte) const {
    if (columns_.empty()) return byte;
    return columns_[byte];
  }
  std::uint64_t total() const { return width_before(text_.size()); }

 private:
  std::string_view text_;
  Vec<std::uint32_t> columns_;
};

// Fills `text` to lines of at most `width` columns (indents included): the text's own LFs stay
// line breaks, words break at Unicode line-break opportunities and after hyphens inside words,
// words longer than a line are cut, and the breaks are chosen to minimise raggedness over the
// whole paragraph. The first output line starts with `first_indent`, every other one with
// `later_indent`; lines are joined by LF, with no LF after the last.
String fill_text(std::string_view text, std::size_t width, std::string_view first_indent,
                 std::string_view later_indent);

}  // namespace velk
