#pragma once

// Unpaired UTF-16 surrogates in a source text, which UTF-8 cannot carry.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// Where the source text holds an unpaired UTF-16 surrogate: Node's conversion writes U+FFFD in
// its place, so the UTF-8 text holds U+FFFD at `offset`.
struct LoneSurrogate {
  std::uint32_t offset = 0;
  std::uint16_t code_unit = 0;
};

// The first lone surrogate of a UTF-16 text, with its offset in the text's UTF-8 form; nothing
// when every surrogate is paired.
std::optional<LoneSurrogate> find_lone_surrogate(std::u16string_view utf16);

// Every lone surrogate of a UTF-16 text, in order, with its offset in the text's UTF-8 form.
Vec<LoneSurrogate> find_lone_surrogates(std::u16string_view utf16);

}  // namespace velk
