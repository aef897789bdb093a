/*
 * Trims white space from the ends of UTF-8 text by decoding one code point at a time, and returns
 * views into the caller's bytes without copying.
 */
#include "ecmascript/numbers/white_space.h"

#include "data_structures/text.h"

namespace velk {

namespace {

// A printable ASCII byte is never white space: most texts start and end with one.
bool is_plain_ascii(char c) { return c > 0x20 && static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::string_view trim_js_white_space_start(std::string_view text) {
  if (!text.empty() && is_plain_ascii(text.front())) return text;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    if (!is_js_white_space_or_line_terminator(decode_utf8(text, next))) break;
    i = next;
  }
  return text.substr(i);
}

std::string_view trim_js_white_space_end(std::string_view text) {
  if (!text.empty() && is_plain_ascii(text.back())) return text;
  std::size_t end = text.size();
  while (end > 0) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so that U+2028, which takes
    // three bytes, is decoded and dropped whole.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t cursor = start;
    if (!is_js_white_space_or_line_terminator(decode_utf8(text, cursor))) break;
    end = start;
  }
  return text.substr(0, end);
}

}  // namespace velk
