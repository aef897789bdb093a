/*
 * Converts text between UTF-8 and UTF-16 so that code can work on 16-bit code units. One direction
 * expands code points above U+FFFF into surrogate pairs. The other joins such pairs and emits one
 * to four bytes, giving up with no value at the first unpaired surrogate.
 */
#include "ecmascript/known_calls/utf16.h"

#include "data_structures/text.h"

namespace velk {

Utf16Units utf8_to_utf16(std::string_view text) {
  Utf16Units units;
  // Enough for any text: a unit never takes less than one byte, and a four-byte sequence gives
  // just two units.
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // The loop has no step of its own, so this call must move `i` forward.
    std::uint32_t cp = decode_utf8(text, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  return units;
}

std::optional<String> utf16_to_utf8(const char16_t* begin, const char16_t* end) {
  String out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (const char16_t* p = begin; p != end; ++p) {
    std::uint32_t cp = *p;
    // The test against `end` has to come before `p[1]` is read.
    if (cp >= 0xD800 && cp <= 0xDBFF && p + 1 != end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (is_surrogate_unit(cp)) {
      return std::nullopt;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace velk
