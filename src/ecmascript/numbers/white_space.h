#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

// The language's white space for trimming and number parsing: WhiteSpace and LineTerminator.
// U+FEFF counts; U+0085 (next line) does not.
constexpr bool is_js_white_space_or_line_terminator(std::uint32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// `text` (UTF-8) without that white space at its start, its end, or both.
std::string_view trim_js_white_space_start(std::string_view text);
std::string_view trim_js_white_space_end(std::string_view text);
inline std::string_view trim_js_white_space(std::string_view text) {
  return trim_js_white_space_end(trim_js_white_space_start(text));
}

}  // namespace velk
