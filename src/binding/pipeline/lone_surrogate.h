#pragma once

// Unpaired UTF-16 surrogates in a source text, which UTF-8 cannot carry, and the conversion of a
// JavaScript string's UTF-16 units into the UTF-8 text the pipeline reads.

#include <cstdint>
#include <string_view>

#include "allocator/heap.h"

namespace velk {

// Where the source text holds an unpaired UTF-16 surrogate: the UTF-8 text holds U+FFFD in its
// place, at `offset`.
struct LoneSurrogate {
  std::uint32_t offset = 0;
  std::uint16_t code_unit = 0;
};

// Writes the UTF-8 form of a UTF-16 text into `out` (replacing what it held), with U+FFFD for
// every lone surrogate, and lists those in `lone_surrogates`, in order, with their UTF-8 offsets.
void utf16_to_utf8(std::u16string_view utf16, String& out, Vec<LoneSurrogate>& lone_surrogates);

}  // namespace velk
