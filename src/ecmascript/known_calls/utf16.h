#pragma once

// UTF-16 views of UTF-8 texts: the string methods count and cut in code units.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

using Utf16Units = Vec<char16_t>;

// The code units of a UTF-8 text (valid UTF-8 assumed).
Utf16Units utf8_to_utf16(std::string_view text);

// The UTF-8 text of code units `[begin, end)`; none when they hold a lone surrogate, which no
// UTF-8 text can carry.
std::optional<String> utf16_to_utf8(const char16_t* begin, const char16_t* end);

inline bool is_surrogate_unit(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace velk
