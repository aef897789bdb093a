#pragma once

// What the byte handlers of the lexer share: byte tables, the stop-byte scan, character classes
// and the handlers that the dispatch table of `next_token` points to.

#include <array>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/allocator.h"
#include "parser/lexer/lexer.h"

namespace velk::lexer_detail {

struct ByteTable {
  bool bits[256] = {};
  constexpr bool operator[](std::uint8_t byte) const { return bits[byte]; }
};

template <class Predicate>
constexpr ByteTable make_byte_table(Predicate predicate) {
  ByteTable table;
  for (unsigned byte = 0; byte < 256; ++byte) table.bits[byte] = predicate(byte);
  return table;
}

constexpr bool is_ascii_identifier_start(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_';
}
constexpr bool is_ascii_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_identifier_part(std::uint32_t c) {
  return is_ascii_identifier_start(c) || is_ascii_digit(c);
}
constexpr bool is_hex_digit(std::uint32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr std::uint32_t hex_value(std::uint32_t c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Stops the identifier tail: every byte that is not an ASCII identifier part, so a backslash and
// every byte from 0x80 up stop it too.
inline constexpr ByteTable kNotIdentifierPart =
    make_byte_table([](unsigned b) { return !is_ascii_identifier_part(b); });
// The bytes after an ASCII identifier part that send the identifier to the slow path: a backslash
// (an escape) and the first byte of a non-ASCII character.
inline constexpr ByteTable kIdentifierSlowStop =
    make_byte_table([](unsigned b) { return b == '\\' || b >= 0x80; });

// The first byte at or after `p` whose entry in `stop` is set, or the end of the text. Tests 32
// bytes per step while the whole step lies within the text.
inline const std::uint8_t* scan_until(const Source& source, const std::uint8_t* p,
                                      const ByteTable& stop) {
  if (source.scan_limit != nullptr) {
    while (p <= source.scan_limit) {
#pragma GCC unroll 32
      for (int i = 0; i < 32; ++i) {
        if (stop[p[i]]) return p + i;
      }
      p += 32;
    }
  }
  while (p < source.end && !stop[*p]) ++p;
  return p;
}

#if defined(__SSE2__)
// One bit per byte of `bytes` that is no ASCII identifier part.
inline unsigned identifier_part_stops(__m128i bytes) {
  const __m128i letter_bias = _mm_set1_epi8(static_cast<char>(128 - 'a'));
  const __m128i letter_limit = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i digit_bias = _mm_set1_epi8(static_cast<char>(128 - '0'));
  const __m128i digit_limit = _mm_set1_epi8(static_cast<char>(-128 + 10));
  __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(lower, letter_bias), letter_limit);
  __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(bytes, digit_bias), digit_limit);
  __m128i part = _mm_or_si128(_mm_or_si128(letter, digit),
                              _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('$')),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'))));
  return ~static_cast<unsigned>(_mm_movemask_epi8(part)) & 0xFFFF;
}
#endif

// The first byte at or after `p` that is no ASCII identifier part, or the end of the text. Most
// identifiers are shorter than 16 bytes, so a vector classification of 16 bytes ends the scan
// with one well-predicted branch where a byte loop would take a branch per byte.
inline const std::uint8_t* scan_identifier_tail(const Source& source, const std::uint8_t* p) {
#if defined(__SSE2__)
  if (source.scan_limit != nullptr) {
    while (p <= source.scan_limit) {
      for (int half = 0; half < 2; ++half) {
        unsigned stops =
            identifier_part_stops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (stops != 0) return p + __builtin_ctz(stops);
        p += 16;
      }
    }
  }
  while (p < source.end && !kNotIdentifierPart[*p]) ++p;
  return p;
#else
  return scan_until(source, p, kNotIdentifierPart);
#endif
}

// Non-ASCII identifier characters (ID_Start; ID_Continue with U+200C and U+200D).
bool is_unicode_identifier_start(std::uint32_t cp);
bool is_unicode_identifier_part(std::uint32_t cp);

inline bool is_identifier_start(std::uint32_t cp) {
  return cp < 0x80 ? is_ascii_identifier_start(cp) : is_unicode_identifier_start(cp);
}
inline bool is_identifier_part(std::uint32_t cp) {
  return cp < 0x80 ? is_ascii_identifier_part(cp) : is_unicode_identifier_part(cp);
}

// Irregular white space beyond ASCII (U+2028 and U+2029 are line terminators, not listed here).
constexpr bool is_irregular_whitespace(std::uint32_t cp) {
  switch (cp) {
    case 0x0B:
    case 0x0C:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200B;
  }
}
constexpr bool is_line_separator(std::uint32_t cp) { return cp == 0x2028 || cp == 0x2029; }

// A builder holding `prefix`, with room for twice its length and at least 16 bytes.
StringBuilder builder_with_prefix(Allocator& arena, std::string_view prefix);

// Handlers of the dispatch table. Each is entered with `position` on the token's first byte
// (at least one byte remains) and returns the token's kind, `Skip` for trivia.
using ByteHandler = TokenKind (*)(Lexer&);
extern const std::array<ByteHandler, 256> kByteHandlers;

// Identifiers and keywords (identifier.cpp).
TokenKind handle_identifier(Lexer& lexer);
TokenKind handle_escaped_identifier_start(Lexer& lexer);
TokenKind handle_private_name(Lexer& lexer);
TokenKind handle_non_ascii(Lexer& lexer);
// Scans identifier parts from `position` for an identifier that began at `start`; returns its
// text, decoded (and stored) when it holds escapes.
ArenaStringView read_identifier_tail(Lexer& lexer, const std::uint8_t* start);

// Numbers (number.cpp).
TokenKind handle_number_zero(Lexer& lexer);
TokenKind handle_decimal_number(Lexer& lexer);
// `position` on the `.` of a number such as `.5`.
TokenKind read_number_from_point(Lexer& lexer);

// Strings and templates (string.cpp).
TokenKind handle_string(Lexer& lexer);
TokenKind handle_template(Lexer& lexer);
TokenKind read_template_part(Lexer& lexer, TokenKind substitution_kind, TokenKind end_kind);

// Trivia (trivia.cpp).
// Moves over the line terminator at `position` and the blanks and line terminators after it.
void skip_line_break(Lexer& lexer);
TokenKind handle_line_terminator(Lexer& lexer);
TokenKind handle_irregular_whitespace_byte(Lexer& lexer);
// Skips irregular white space or a line separator of `length` bytes at `position`.
TokenKind skip_irregular_whitespace(Lexer& lexer, std::uint32_t length);
TokenKind skip_line_separator(Lexer& lexer, std::uint32_t length);
// `position` just after the comment opener; the comment starts at the token start.
TokenKind skip_line_comment(Lexer& lexer);
TokenKind skip_block_comment(Lexer& lexer);
void record_comment(Lexer& lexer, Comment comment);

}  // namespace velk::lexer_detail
