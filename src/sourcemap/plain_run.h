#pragma once

// Line tables and the output cursor both step over long runs of bytes that can neither end a line
// nor change the UTF-16 column count: ASCII above '\r'. Finding where such a run stops is the
// whole cost of a scan, so it looks at 16 bytes at a time.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velk {

// A byte that stops a plain run: '\r' or below (the terminators '\n' and '\r' among them) or
// non-ASCII (a multi-byte character, perhaps U+2028 or U+2029).
inline bool stops_plain_run(std::uint8_t b) { return b <= '\r' || b >= 0x80; }

// The first position in [from, end) whose byte stops a plain run, or `end`. `data[0, end)` must be
// readable; nothing outside it is read.
inline std::size_t skip_plain_run(const std::uint8_t* data, std::size_t from, std::size_t end) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Signed bytes: everything from 0x80 up is negative, so one "less than 14" finds both kinds.
  const __m128i limit = _mm_set1_epi8('\r' + 1);
  for (; i + 16 <= end; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, limit)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  if (i == end) return end;
  if (end >= 16) {
    // The last partial block: load the 16 bytes that end at `end` and drop the ones before `i`.
    const std::size_t skipped = 16 - (end - i);
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + end - 16));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, limit))) >>
                      skipped;
    return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : end;
  }
#endif
  while (i < end && !stops_plain_run(data[i])) ++i;
  return i;
}

}  // namespace velk
