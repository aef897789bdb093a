#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// Case conversions that hand back nothing (meaning: the input itself) when no character changes,
// and a new heap text otherwise. Full Unicode default mappings; lower-casing applies final sigma.
std::optional<String> to_lowercase_if_changed(std::string_view text);
std::optional<String> to_uppercase_if_changed(std::string_view text);
std::optional<String> ascii_lowercase_if_changed(std::string_view text);

// The input when it needs no change, else the converted text kept in `storage`.
inline std::string_view to_lowercase(std::string_view text, String& storage) {
  auto changed = to_lowercase_if_changed(text);
  if (!changed) return text;
  storage = std::move(*changed);
  return storage;
}

// ECMAScript white space that is not a line terminator.
constexpr bool is_js_single_line_space(std::uint32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0B:
    case 0x0C:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

constexpr bool strings_equal(std::string_view a, std::string_view b) { return a == b; }

// Decodes one UTF-8 code point at `text[i]` (valid UTF-8 assumed) and advances `i`.
std::uint32_t decode_utf8(std::string_view text, std::size_t& i);

// The number of UTF-16 code units of a UTF-8 text (characters above U+FFFF count two).
std::uint64_t utf16_length(std::string_view text);

}  // namespace velk
