#pragma once

#include <cstdint>

#include "parser/lexer/token_kind.h"
#include "span/span.h"

namespace velk {

// One token: a byte range of the source, its kind and what the lexer noticed while reading it.
// A plain value: the parser keeps the current one and the lexer builds the next one in place.
struct LexToken {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  TokenKind kind = TokenKind::Eof;
  // A line terminator (or the start of the text) lies between the previous token and this one.
  bool is_on_new_line = false;
  // The token's value differs from its source bytes: an identifier or private name written with
  // `\u` escapes, a string with escapes, or a template part that needed cooking. Identifier and
  // string values are kept in the lexer's `escaped_strings`, template values apart from them in
  // `escaped_templates`.
  bool escaped = false;
  // The value holds the escape form of a lone surrogate.
  bool lone_surrogates = false;
  // A numeric literal written with `_` separators.
  bool has_separator = false;

  constexpr Span span() const { return Span(start, end); }
  friend constexpr bool operator==(const LexToken& a, const LexToken& b) = default;
};
static_assert(sizeof(LexToken) <= 16);

}  // namespace velk
