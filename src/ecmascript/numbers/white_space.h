#pragma once

#include <cstdint>
#include <string_view>

#include "data_structures/text.h"

namespace velk {

// The language's white space for trimming and number parsing: WhiteSpace and LineTerminator.
// U+FEFF counts; U+0085 (next line) does not.
constexpr bool is_js_white_space_or_line_terminator(std::uint32_t cp) {
  return is_js_single_line_space(cp) || cp == 0x0A || cp == 0x0D || cp == 0x2028 || cp == 0x2029;
}

// `text` (UTF-8) without that white space at its start, its end, or both.
std::string_view trim_js_white_space_start(std::string_view text);
std::string_view trim_js_white_space_end(std::string_view text);
inline std::string_view trim_js_white_space(std::string_view text) {
  return trim_js_white_space_end(trim_js_white_space_start(text));
}

}  // namespace velk
