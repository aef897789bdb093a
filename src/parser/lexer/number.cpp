// Numeric literals: the scanners choose one of the number kinds and note separator use; the
// parser computes their values with the number layer.

#include <cstdint>

#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/lexer_internal.h"

namespace velk {
namespace lexer_detail {
namespace {

constexpr bool is_binary_digit(std::uint32_t c) { return c == '0' || c == '1'; }
constexpr bool is_octal_digit(std::uint32_t c) { return c >= '0' && c <= '7'; }

bool next_is_digit(const Source& source) {
  return !source.at_end() && is_ascii_digit(*source.position);
}

// An empty mark where a digit was expected.
void report_separator_error(Lexer& lexer) {
  Source& source = lexer.source;
  std::uint32_t at = source.offset();
  if (source.at_end()) {
    lexer.error(diagnostics::unexpected_end_of_file(Span(at, at)));
  } else {
    lexer.error(
        diagnostics::invalid_character(source.code_point_at(source.position), Span(at, at)));
  }
}

// Digits and `_` separators after a first digit; a separator must be followed by a digit.
void read_decimal_digits(Lexer& lexer) {
  Source& source = lexer.source;
  for (;;) {
    const std::uint8_t* p = source.position;
    while (p < source.end && is_ascii_digit(*p)) ++p;
    source.position = p;
    if (p == source.end || *p != '_') return;
    ++source.position;
    lexer.token.has_separator = true;
    if (!next_is_digit(source)) {
      report_separator_error(lexer);
      return;
    }
  }
}

// After `e` or `E`: an optional sign and at least one digit.
TokenKind read_exponent(Lexer& lexer) {
  Source& source = lexer.source;
  TokenKind kind = TokenKind::PositiveExponential;
  if (!source.at_end() && (*source.position == '+' || *source.position == '-')) {
    if (*source.position == '-') kind = TokenKind::NegativeExponential;
    ++source.position;
  }
  if (next_is_digit(source)) {
    read_decimal_digits(lexer);
  } else {
    report_separator_error(lexer);
  }
  return kind;
}

bool next_is_exponent_mark(const Source& source) {
  return !source.at_end() && (*source.position == 'e' || *source.position == 'E');
}

// After the point: digits (none required) and an optional exponent. A separator cannot follow
// the point directly: `1._5` leaves the `_` to the after-number check.
TokenKind read_fraction(Lexer& lexer) {
  if (next_is_digit(lexer.source)) read_decimal_digits(lexer);
  if (next_is_exponent_mark(lexer.source)) {
    ++lexer.source.position;
    read_exponent(lexer);
  }
  return TokenKind::Float;
}

// An identifier character directly after a literal (`3in`, `0x1g`) makes the rest of the text
// unreadable as tokens.
TokenKind check_after_number(Lexer& lexer, TokenKind kind) {
  Source& source = lexer.source;
  if (source.at_end()) return kind;
  std::uint8_t byte = *source.position;
  if (byte < 0x80) {
    if (!is_ascii_identifier_part(byte)) return kind;
  } else if (!is_unicode_identifier_start(source.code_point_at(source.position))) {
    return kind;
  }
  std::uint32_t start = source.offset();
  source.next_char();
  while (!source.at_end()) {
    std::uint32_t length;
    std::uint32_t cp = source.code_point_at(source.position, &length);
    if (!is_identifier_start(cp)) break;
    source.position += length;
  }
  lexer.error(diagnostics::invalid_characters_after_number(Span(start, source.offset())));
  source.position = source.end;
  return TokenKind::Eof;
}

// `position` on the prefix letter of `0b`, `0o` or `0x`.
template <bool (*IsDigit)(std::uint32_t)>
TokenKind read_prefixed_number(Lexer& lexer, TokenKind kind) {
  Source& source = lexer.source;
  ++source.position;
  auto fail = [&] {
    report_separator_error(lexer);
    source.position = source.end;
    return TokenKind::Eof;
  };
  if (source.at_end() || !IsDigit(*source.position)) return fail();
  for (;;) {
    const std::uint8_t* p = source.position;
    while (p < source.end && IsDigit(*p)) ++p;
    source.position = p;
    if (p == source.end || *p != '_') break;
    ++source.position;
    lexer.token.has_separator = true;
    if (source.at_end() || !IsDigit(*source.position)) return fail();
  }
  if (!source.at_end() && *source.position == 'n') {
    ++source.position;
    // Each BigInt kind of a prefixed base lies six after its plain kind.
    kind = static_cast<TokenKind>(kind_number(kind) + 6);
  }
  return check_after_number(lexer, kind);
}

bool is_binary_digit_fn(std::uint32_t c) { return is_binary_digit(c); }
bool is_octal_digit_fn(std::uint32_t c) { return is_octal_digit(c); }
bool is_hex_digit_fn(std::uint32_t c) { return is_hex_digit(c); }

}  // namespace

TokenKind handle_decimal_number(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  read_decimal_digits(lexer);
  TokenKind kind = TokenKind::Decimal;
  if (!source.at_end()) {
    switch (*source.position) {
      case 'n':
        ++source.position;
        kind = TokenKind::DecimalBigInt;
        break;
      case '.':
        ++source.position;
        kind = read_fraction(lexer);
        break;
      case 'e':
      case 'E':
        ++source.position;
        kind = read_exponent(lexer);
        break;
      default:
        break;
    }
  }
  return check_after_number(lexer, kind);
}

TokenKind handle_number_zero(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  if (source.at_end()) return TokenKind::Decimal;
  TokenKind kind = TokenKind::Decimal;
  switch (*source.position) {
    case '.':
      ++source.position;
      kind = read_fraction(lexer);
      break;
    case 'n':
      ++source.position;
      kind = TokenKind::DecimalBigInt;
      break;
    case 'e':
    case 'E':
      ++source.position;
      kind = read_exponent(lexer);
      break;
    case 'b':
    case 'B':
      return read_prefixed_number<is_binary_digit_fn>(lexer, TokenKind::Binary);
    case 'o':
    case 'O':
      return read_prefixed_number<is_octal_digit_fn>(lexer, TokenKind::Octal);
    case 'x':
    case 'X':
      return read_prefixed_number<is_hex_digit_fn>(lexer, TokenKind::Hex);
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      // The legacy form: octal while every digit is below 8, decimal from the first 8 or 9.
      kind = TokenKind::Octal;
      while (next_is_digit(source)) {
        if (*source.position >= '8') kind = TokenKind::Decimal;
        ++source.position;
      }
      if (kind == TokenKind::Decimal && !source.at_end()) {
        if (*source.position == '.') {
          ++source.position;
          kind = read_fraction(lexer);
        } else if (next_is_exponent_mark(source)) {
          ++source.position;
          kind = read_exponent(lexer);
        }
      }
      break;
    }
    default:
      break;
  }
  return check_after_number(lexer, kind);
}

TokenKind read_number_from_point(Lexer& lexer) {
  ++lexer.source.position;
  return check_after_number(lexer, read_fraction(lexer));
}

}  // namespace lexer_detail

}  // namespace velk
