// Identifiers, keywords and private names: the ASCII fast path, the Unicode path and `\u` escapes.

#include <optional>

#include "data_structures/unicode_id.h"
#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/keywords.h"
#include "parser/lexer/lexer_internal.h"

namespace velk::lexer_detail {
namespace {

std::string_view bytes_between(const std::uint8_t* first, const std::uint8_t* last) {
  return std::string_view(reinterpret_cast<const char*>(first), last - first);
}

// Reads the escape after a backslash (`position` just after it) and returns its code point, or
// nothing after reporting why it is no valid identifier escape.
std::optional<std::uint32_t> read_identifier_escape(Lexer& lexer) {
  Source& source = lexer.source;
  // The position is already past the backslash, so reported spans begin at the character after it.
  std::uint32_t error_start = source.offset();
  auto fail = [&]() -> std::optional<std::uint32_t> {
    lexer.error(diagnostics::invalid_unicode_escape_sequence(Span(error_start, source.offset())));
    return std::nullopt;
  };
  if (source.at_end()) return fail();
  if (*source.position != 'u') {
    // The wrong character is stepped over whole, so that the span covers it and reading does not
    // resume in the middle of a multi-byte character.
    source.next_char();
    return fail();
  }
  ++source.position;
  std::uint32_t value = 0;
  if (!source.at_end() && *source.position == '{') {
    ++source.position;
    bool any_digit = false;
    for (;;) {
      if (source.at_end()) return fail();
      std::uint8_t c = *source.position;
      if (c == '}') {
        if (!any_digit) return fail();
        ++source.position;
        break;
      }
      if (!is_hex_digit(c)) return fail();
      ++source.position;
      // Leading zeros are free; a digit that would pass U+10FFFF ends the escape.
      if (value > 0x10FFF) return fail();
      // `value` is at most 0x10FFF here, so the result is at most 0x10FFF * 16 + 15 = 0x10FFFF and
      // cannot wrap however many digits are written.
      value = value * 16 + hex_value(c);
      any_digit = true;
    }
    if (value >= 0xD800 && value <= 0xDFFF) return fail();
    return value;
  }
  for (int i = 0; i < 4; ++i) {
    if (source.at_end() || !is_hex_digit(*source.position)) return fail();
    value = value * 16 + hex_value(*source.position);
    ++source.position;
  }
  if (value >= 0xD800 && value <= 0xDFFF) {
    // A written surrogate pair is one error over both escapes, not two.
    const std::uint8_t* p = source.position;
    // The length test comes first, as the six bytes of a second escape are read directly.
    if (value <= 0xDBFF && source.end - p >= 6 && p[0] == '\\' && p[1] == 'u' &&
        is_hex_digit(p[2]) && is_hex_digit(p[3]) && is_hex_digit(p[4]) && is_hex_digit(p[5])) {
      std::uint32_t low = (hex_value(p[2]) << 12) | (hex_value(p[3]) << 8) |
                          (hex_value(p[4]) << 4) | hex_value(p[5]);
      if (low >= 0xDC00 && low <= 0xDFFF) source.position += 6;
    }
    return fail();
  }
  return value;
}

// Moves over plain identifier parts, ASCII and beyond, stopping at a backslash or a non-part.
void skip_identifier_parts(Source& source) {
  for (;;) {
    const std::uint8_t* p = scan_identifier_tail(source, source.position);
    source.position = p;
    // The scan has stopped at the end or at an ASCII byte that is no identifier part, a backslash
    // included. Only a byte from 0x80 up needs decoding.
    if (p >= source.end || *p < 0x80) return;
    std::uint32_t length;
    std::uint32_t cp = source.code_point_at(p, &length);
    if (!is_unicode_identifier_part(cp)) return;
    // After a non-ASCII part the loop returns to the byte scan. A rejected character is left
    // unread, with the position in front of it.
    source.position = p + length;
  }
}

// `position` on a backslash; `builder` holds the identifier's text so far.
ArenaStringView read_escaped_identifier(Lexer& lexer, StringBuilder builder, bool first_character) {
  Source& source = lexer.source;
  for (;;) {
    ++source.position;
    std::optional<std::uint32_t> value = read_identifier_escape(lexer);
    if (value) {
      bool allowed = first_character ? is_identifier_start(*value) : is_identifier_part(*value);
      if (allowed) {
        builder.write_char(*value);
      } else {
        std::uint32_t at = source.offset();
        lexer.error(diagnostics::invalid_character(*value, Span(at, at)));
      }
    }
    // Cleared even after a bad first escape, so what follows is judged as identifier parts.
    first_character = false;
    const std::uint8_t* run = source.position;
    skip_identifier_parts(source);
    builder.write_string(bytes_between(run, source.position));
    if (source.at_end() || *source.position != '\\') break;
  }
  ArenaStringView text = builder.into_text();
  // The decoded text differs from the token's source, so the lexer has to be given it separately.
  lexer.record_escaped_string(text);
  return text;
}

}  // namespace

bool is_unicode_identifier_start(std::uint32_t cp) { return is_unicode_id_start(cp); }

bool is_unicode_identifier_part(std::uint32_t cp) {
  // The language names the joiners itself, whatever the Unicode data says of them.
  if (cp == 0x200C || cp == 0x200D) return true;
  return is_unicode_id_continue(cp);
}

StringBuilder builder_with_prefix(Allocator& arena, std::string_view prefix) {
  // Room for twice the prefix, but at least 16: a prefix of 5 bytes gets 16, one of 20 gets 40.
  // Widening before doubling keeps the product from wrapping where sizes are 32 bits.
  std::uint64_t capacity = 2 * static_cast<std::uint64_t>(prefix.size());
  StringBuilder builder = StringBuilder::with_capacity(capacity < 16 ? 16 : capacity, arena);
  builder.write_string(prefix);
  return builder;
}

// Continues from the current position, while `start` marks where the identifier began. A builder
// is made only once a backslash turns up, and it then takes over the text between the two.
ArenaStringView read_identifier_tail(Lexer& lexer, const std::uint8_t* start) {
  Source& source = lexer.source;
  skip_identifier_parts(source);
  if (!source.at_end() && *source.position == '\\') {
    return read_escaped_identifier(
        lexer, builder_with_prefix(*lexer.allocator, bytes_between(start, source.position)), false);
  }
  return ArenaStringView(bytes_between(start, source.position));
}

TokenKind handle_identifier(Lexer& lexer) {
  Source& source = lexer.source;
  const std::uint8_t* start = source.position;
  // The first byte is taken as an identifier start without a check, which the caller has to
  // ensure.
  const std::uint8_t* p = scan_identifier_tail(source, start + 1);
  source.position = p;
  if (p < source.end && (*p >= 0x80 || *p == '\\')) [[unlikely]] {
    return keyword_kind(read_identifier_tail(lexer, start));
  }
  return identifier_kind(start, static_cast<std::size_t>(p - start), source.end);
}

TokenKind handle_escaped_identifier_start(Lexer& lexer) {
  ArenaStringView text = read_escaped_identifier(lexer, builder_with_prefix(*lexer.allocator, {}),
                                                 /*first_character=*/true);
  return keyword_kind(text);
}

// Entered on the `#`. The name is not looked up as a keyword, so `#if` is a private identifier
// like any other.
TokenKind handle_private_name(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  if (source.at_end()) {
    std::uint32_t at = source.offset();
    lexer.error(diagnostics::unexpected_end_of_file(Span(at, at)));
    return TokenKind::Undetermined;
  }
  const std::uint8_t* name_start = source.position;
  std::uint8_t first = *name_start;
  if (is_ascii_identifier_start(first)) {
    ++source.position;
    // The call is made for its effects, moving the position and recording escaped text; the
    // returned name is not used here.
    read_identifier_tail(lexer, name_start);
    return TokenKind::PrivateIdentifier;
  }
  if (first == '\\') {
    read_escaped_identifier(lexer, builder_with_prefix(*lexer.allocator, {}),
                            /*first_character=*/true);
    return TokenKind::PrivateIdentifier;
  }
  std::uint32_t length;
  std::uint32_t cp = source.code_point_at(name_start, &length);
  source.position = name_start + length;
  // ASCII starts were dealt with above, so an ASCII byte that gets here cannot begin a name, and
  // the Unicode test is left to decide for the rest.
  if (first >= 0x80 && is_unicode_identifier_start(cp)) {
    read_identifier_tail(lexer, name_start);
    return TokenKind::PrivateIdentifier;
  }
  lexer.error(
      diagnostics::invalid_character(cp, Span(source.offset_of(name_start), source.offset())));
  // Abandons the rest of the text after the error. This has to follow the report, whose span ends
  // at the position.
  source.position = source.end;
  return TokenKind::Eof;
}

// Sorts a character beyond ASCII: identifier start first, then irregular whitespace, then line
// separators, and anything else is an error. The skipping functions get the length because the
// position has not moved yet.
TokenKind handle_non_ascii(Lexer& lexer) {
  Source& source = lexer.source;
  std::uint32_t length;
  std::uint32_t cp = source.code_point_at(source.position, &length);
  if (is_unicode_identifier_start(cp)) {
    const std::uint8_t* start = source.position;
    source.position += length;
    read_identifier_tail(lexer, start);
    // No keyword lookup is needed, since a name that begins with a non-ASCII character cannot be a
    // keyword.
    return TokenKind::Ident;
  }
  if (is_irregular_whitespace(cp)) return skip_irregular_whitespace(lexer, length);
  if (is_line_separator(cp)) return skip_line_separator(lexer, length);
  source.position += length;
  lexer.error(diagnostics::invalid_character(cp, Span(lexer.token.start, source.offset())));
  return TokenKind::Undetermined;
}

}  // namespace velk::lexer_detail
