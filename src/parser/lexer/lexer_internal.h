#pragma once

// What the byte handlers of the lexer share: byte tables, the stop-byte scan, character classes
// and the handlers that the dispatch table of `next_token` points to.

#include <array>
#include <cstdint>
#include <string_view>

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

// Identifiers (identifier.cpp).
TokenKind handle_identifier(Lexer& lexer);
TokenKind handle_identifier_a(Lexer& lexer);
TokenKind handle_identifier_b(Lexer& lexer);
TokenKind handle_identifier_c(Lexer& lexer);
TokenKind handle_identifier_d(Lexer& lexer);
TokenKind handle_identifier_e(Lexer& lexer);
TokenKind handle_identifier_f(Lexer& lexer);
TokenKind handle_identifier_g(Lexer& lexer);
TokenKind handle_identifier_i(Lexer& lexer);
TokenKind handle_identifier_k(Lexer& lexer);
TokenKind handle_identifier_l(Lexer& lexer);
TokenKind handle_identifier_m(Lexer& lexer);
TokenKind handle_identifier_n(Lexer& lexer);
TokenKind handle_identifier_o(Lexer& lexer);
TokenKind handle_identifier_p(Lexer& lexer);
TokenKind handle_identifier_r(Lexer& lexer);
TokenKind handle_identifier_s(Lexer& lexer);
TokenKind handle_identifier_t(Lexer& lexer);
TokenKind handle_identifier_u(Lexer& lexer);
TokenKind handle_identifier_v(Lexer& lexer);
TokenKind handle_identifier_w(Lexer& lexer);
TokenKind handle_identifier_y(Lexer& lexer);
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
