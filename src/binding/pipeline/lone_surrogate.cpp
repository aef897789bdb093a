#include "binding/pipeline/lone_surrogate.h"

#include <emmintrin.h>

namespace velk {

namespace {

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// How many of the 16 units at `units` are ASCII before the first that is not, 16 when all are.
inline std::size_t ascii_prefix_of_16(const char16_t* units) {
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
  // A unit is ASCII when none of its bits above the low seven is set.
  const __m128i high_bits = _mm_set1_epi16(static_cast<short>(0xFF80));
  __m128i non_ascii_a = _mm_cmpeq_epi16(_mm_and_si128(a, high_bits), _mm_setzero_si128());
  __m128i non_ascii_b = _mm_cmpeq_epi16(_mm_and_si128(b, high_bits), _mm_setzero_si128());
  // One bit a unit, set where the unit is ASCII.
  unsigned mask =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(non_ascii_a, non_ascii_b)));
  if (mask == 0xFFFF) return 16;
  return static_cast<std::size_t>(__builtin_ctz(~mask));
}

// Narrows 16 ASCII units into 16 bytes.
inline void narrow_16(const char16_t* units, char* out) {
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
}

// The UTF-8 length of a text, a lone surrogate counting as the three bytes of U+FFFD.
std::size_t utf8_length(std::u16string_view utf16) {
  const char16_t* units = utf16.data();
  const std::size_t size = utf16.size();
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < size) {
    if (i + 16 <= size) {
      std::size_t ascii = ascii_prefix_of_16(units + i);
      length += ascii;
      i += ascii;
      if (ascii == 16) continue;
    }
    char16_t unit = units[i];
    if (unit < 0x80) {
      length += 1;
    } else if (unit < 0x800) {
      length += 2;
    } else if (is_high_surrogate(unit) && i + 1 < size && is_low_surrogate(units[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;
    }
    ++i;
  }
  return length;
}

}  // namespace

// Two reads: one for the length, one that writes. Runs of sixteen ASCII units, nearly all of any
// source, take a few instructions each; Node's own conversion of a string that holds one
// character outside Latin-1 costs about ten instructions a character in each of its two reads.
void utf16_to_utf8(std::u16string_view utf16, String& out, Vec<LoneSurrogate>& lone_surrogates) {
  lone_surrogates.clear();
  out.resize(utf8_length(utf16));
  const char16_t* units = utf16.data();
  const std::size_t size = utf16.size();
  char* const begin = out.data();
  char* dest = begin;
  std::size_t i = 0;
  while (i < size) {
    if (i + 16 <= size) {
      std::size_t ascii = ascii_prefix_of_16(units + i);
      if (ascii == 16) {
        narrow_16(units + i, dest);
        dest += 16;
        i += 16;
        continue;
      }
      for (std::size_t k = 0; k < ascii; ++k) *dest++ = static_cast<char>(units[i + k]);
      i += ascii;
    }
    std::uint32_t code_point = units[i];
    if (code_point < 0x80) {
      *dest++ = static_cast<char>(code_point);
      ++i;
      continue;
    }
    if (is_high_surrogate(units[i]) && i + 1 < size && is_low_surrogate(units[i + 1])) {
      code_point = 0x10000 + ((code_point - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    } else if (is_high_surrogate(units[i]) || is_low_surrogate(units[i])) {
      lone_surrogates.push_back(LoneSurrogate{static_cast<std::uint32_t>(dest - begin),
                                              static_cast<std::uint16_t>(code_point)});
      code_point = 0xFFFD;
    }
    ++i;
    if (code_point < 0x800) {
      *dest++ = static_cast<char>(0xC0 | (code_point >> 6));
    } else if (code_point < 0x10000) {
      *dest++ = static_cast<char>(0xE0 | (code_point >> 12));
      *dest++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    } else {
      *dest++ = static_cast<char>(0xF0 | (code_point >> 18));
      *dest++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
      *dest++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    }
    *dest++ = static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace velk
