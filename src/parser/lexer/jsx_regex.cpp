// Readings the parser asks for where the first byte alone cannot tell: a regular-expression
// literal after `/`, the text between JSX tags and JSX names with dashes.

#include "allocator/fatal.h"
#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/lexer_internal.h"

namespace velk {

using lexer_detail::ByteTable;
using lexer_detail::make_byte_table;

namespace {

// One scan stops at all four bytes: `<` and `{` end the text properly, while `>` and `}` are
// errors inside it. `read_jsx_child` tells them apart afterwards.
inline constexpr ByteTable kJsxTextStop =
    make_byte_table([](unsigned b) { return b == '<' || b == '{' || b == '>' || b == '}'; });

constexpr bool is_line_terminator(std::uint32_t cp) {
  return cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

RegExpToken Lexer::read_regex(TokenKind current_kind) {
  VELK_ASSERT(current_kind == TokenKind::Slash || current_kind == TokenKind::SlashEq,
              "a regular expression must start at / or /=");
  // The lexer has already passed `/` or `/=`, so the token's start moves back by one or two bytes.
  // The position itself stays: in `/=a/` the `=` belongs to the pattern but needs no second look.
  std::uint32_t back = current_kind == TokenKind::Slash ? 1 : 2;
  VELK_ASSERT(source.offset() >= back, "regular expression before the start of the text");
  token.start = source.offset() - back;
  RegExpToken result;
  bool escaped = false;
  bool in_class = false;
  for (;;) {
    if (source.at_end()) {
      error(diagnostics::unterminated_reg_exp(Span(token.start, source.offset())));
      result.closing_slash = source.offset();
      result.token = finish_token(TokenKind::RegExp);
      return result;
    }
    // Kept because `next_char` moves on, and the offset of the closing slash is that of its first
    // byte.
    const std::uint8_t* character = source.position;
    std::uint32_t cp = source.next_char();
    // Tested before the escape state, so a backslash does not carry a pattern over a line end. The
    // rest of the text is then given up.
    if (is_line_terminator(cp)) {
      error(diagnostics::unterminated_reg_exp(Span(token.start, source.offset())));
      source.position = source.end;
      result.closing_slash = source.offset();
      result.token = finish_token(TokenKind::RegExp);
      return result;
    }
    // A slash closes the pattern only outside a class and when not escaped. In `/[/]\//` the slash
    // in brackets and the escaped one are passed over, and the last one ends it.
    if (escaped) {
      escaped = false;
    } else if (cp == '\\') {
      escaped = true;
    } else if (cp == '[') {
      in_class = true;
    } else if (cp == ']') {
      in_class = false;
    } else if (cp == '/' && !in_class) {
      result.closing_slash = source.offset_of(character);
      break;
    }
  }
  // Takes every ASCII identifier character and not just known flags, so each wrong letter gets its
  // own one-byte error. For `/a/gg` the second `g` is reported and the set holds one.
  while (!source.at_end() && lexer_detail::is_ascii_identifier_part(*source.position)) {
    std::uint8_t letter = *source.position;
    Span span(source.offset(), source.offset() + 1);
    regex::RegExpFlags flag = regex::RegExpFlags::from_letter(letter);
    if (flag.empty()) {
      error(diagnostics::reg_exp_flag_unknown(letter, span));
    } else if (result.flags.contains(flag)) {
      error(diagnostics::reg_exp_flag_twice(letter, span));
    } else {
      result.flags.insert(flag);
    }
    ++source.position;
  }
  // A pattern keeps its source text, which is what `source` reads back: no escape may stand in.
  mark_lone_surrogates(token.start, source.offset(), false);
  result.token = finish_token(TokenKind::RegExp);
  return result;
}

LexToken Lexer::read_jsx_child() {
  // No whitespace is skipped before the token, because spaces and line breaks between tags are
  // part of the text.
  token.start = source.offset();
  if (source.at_end()) return finish_token(TokenKind::Eof);
  std::uint8_t first = *source.position;
  if (first == '<') {
    ++source.position;
    return finish_token(TokenKind::LAngle);
  }
  if (first == '{') {
    ++source.position;
    return finish_token(TokenKind::LCurly);
  }
  const std::uint8_t* p = lexer_detail::scan_until(source, source.position, kJsxTextStop);
  source.position = p;
  // Text that runs to the end without a `<` or `{` is not returned as a text token; the parser
  // sees the end of the file.
  if (p >= source.end) return finish_token(TokenKind::Eof);
  if (*p == '<' || *p == '{') {
    // JSX text has no escapes.
    mark_lone_surrogates(token.start, source.offset(), false);
    return finish_token(TokenKind::JSXText);
  }
  // A raw `>` or `}` must be written as an expression or an entity in JSX text.
  std::uint32_t at = source.offset();
  if (*p == '}') {
    error(diagnostics::unexpected_jsx_text_character(Span(at, at), '}', "rbrace"));
  } else {
    error(diagnostics::unexpected_jsx_text_character(Span(at, at), '>', "gt"));
  }
  // After the error the parser gets an end token, which makes `parse_jsx_child` stop the list of
  // children.
  return finish_token(TokenKind::Eof);
}

// Extends a name from the lexer's position and returns its new end. Dashes may stand anywhere, so
// `a--b` and `a-` are taken whole, and the first character that does not fit stays unread.
std::uint32_t Lexer::read_jsx_identifier_tail() {
  while (!source.at_end()) {
    std::uint8_t byte = *source.position;
    if (byte < 0x80) {
      if (!lexer_detail::is_ascii_identifier_part(byte) && byte != '-') break;
      ++source.position;
      continue;
    }
    std::uint32_t length;
    std::uint32_t cp = source.code_point_at(source.position, &length);
    if (!lexer_detail::is_unicode_identifier_part(cp)) break;
    source.position += length;
  }
  return source.offset();
}

}  // namespace velk
