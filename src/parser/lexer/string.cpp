// String and template literals. A literal without escapes is one scan that stores nothing; one
// with escapes (or, in a template, a carriage return) is cooked into an arena text kept under
// its token start.

#include <cstring>

#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/lexer_internal.h"

namespace velk::lexer_detail {
namespace {

// U+2028 and U+2029 are not stops, since ECMAScript lets a string hold them raw. 0xEF is not one
// either: the fast scan runs past a U+FFFD, and handle_string then asks the lexer whether a lone
// surrogate lay in that stretch.
inline constexpr ByteTable kDoubleQuoteStop =
    make_byte_table([](unsigned b) { return b == '"' || b == '\\' || b == '\n' || b == '\r'; });
inline constexpr ByteTable kSingleQuoteStop =
    make_byte_table([](unsigned b) { return b == '\'' || b == '\\' || b == '\n' || b == '\r'; });
// 0xEF is the first UTF-8 byte of U+FFFD, which the slow loop has to see both where it stands for
// a lone surrogate and where it is real and may need its "fffd".
inline constexpr ByteTable kDoubleQuoteSlowStop = make_byte_table(
    [](unsigned b) { return b == '"' || b == '\\' || b == '\n' || b == '\r' || b == 0xEF; });
inline constexpr ByteTable kSingleQuoteSlowStop = make_byte_table(
    [](unsigned b) { return b == '\'' || b == '\\' || b == '\n' || b == '\r' || b == 0xEF; });
// A template may span lines, so a line feed is no stop; a carriage return is one because it has to
// be cooked to a line feed.
inline constexpr ByteTable kTemplateStop =
    make_byte_table([](unsigned b) { return b == '$' || b == '\\' || b == '\r' || b == '`'; });
inline constexpr ByteTable kTemplateSlowStop = make_byte_table(
    [](unsigned b) { return b == '$' || b == '\\' || b == '\r' || b == '`' || b == 0xEF; });

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string_view bytes_between(const std::uint8_t* first, const std::uint8_t* last) {
  return std::string_view(reinterpret_cast<const char*>(first), last - first);
}

bool is_replacement_character_at(const Source& source, const std::uint8_t* p) {
  // The length test comes first, so that a 0xEF near the end of the source causes no read past it.
  return source.end - p >= 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD;
}

// Takes four bits at a time from the top, so 0xD83D gives d, 8, 3, d.
void write_hex4(StringBuilder& builder, std::uint32_t unit) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 12; shift >= 0; shift -= 4) {
    builder.push_byte(static_cast<std::uint8_t>(kDigits[(unit >> shift) & 0xF]));
  }
}

// A literal that holds a lone surrogate writes every U+FFFD with four hex digits after it, so
// that a reader can tell a real U+FFFD ("fffd") from an escaped surrogate ("d800").
void write_code_point(Lexer& lexer, StringBuilder& builder, std::uint32_t cp) {
  builder.write_char(cp);
  // Before the first lone surrogate the flag is off and nothing is added; write_lone_surrogate
  // goes back over the text when it turns the flag on.
  if (cp == 0xFFFD && lexer.token.lone_surrogates) builder.write_string("fffd");
}

void write_lone_surrogate(Lexer& lexer, StringBuilder& builder, std::uint32_t unit) {
  if (!lexer.token.lone_surrogates) {
    lexer.token.lone_surrogates = true;
    std::string_view so_far = builder.view();
    if (so_far.find(kReplacementCharacter) != std::string_view::npos) {
      StringBuilder rewritten = builder_with_prefix(*lexer.allocator, {});
      std::size_t from = 0;
      for (std::size_t at; (at = so_far.find(kReplacementCharacter, from)) != so_far.npos;) {
        rewritten.write_string(so_far.substr(from, at + 3 - from));
        rewritten.write_string("fffd");
        from = at + 3;
      }
      rewritten.write_string(so_far.substr(from));
      // `so_far` is a view taken from the old builder, so the builder is replaced after the tail
      // has been copied.
      builder = rewritten;
    }
  }
  // Not write_code_point, which would add "fffd" now that the flag is on.
  builder.write_char(0xFFFD);
  write_hex4(builder, unit);
}

// Up to `count` hex digits at `position`; false (with `position` on the first non-digit) when
// fewer are there.
bool read_hex_digits(Source& source, int count, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < count; ++i) {
    // The offending byte stays unread: in `"\x4"` the closing quote is left for the caller's scan
    // and still ends the string.
    if (source.at_end() || !is_hex_digit(*source.position)) return false;
    value = value * 16 + hex_value(*source.position);
    ++source.position;
  }
  return true;
}

// After `\u`.
void read_unicode_escape(Lexer& lexer, StringBuilder& builder, bool& valid) {
  Source& source = lexer.source;
  std::uint32_t value = 0;
  if (!source.at_end() && *source.position == '{') {
    ++source.position;
    bool any_digit = false;
    for (;;) {
      if (source.at_end()) {
        valid = false;
        return;
      }
      std::uint8_t c = *source.position;
      if (c == '}') {
        if (!any_digit) {
          valid = false;
          return;
        }
        ++source.position;
        break;
      }
      if (!is_hex_digit(c)) {
        valid = false;
        return;
      }
      ++source.position;
      if (value > 0x10FFF) {
        valid = false;
        return;
      }
      value = value * 16 + hex_value(c);
      any_digit = true;
    }
    // The braced form never pairs: a surrogate written so is always a lone one.
    if (value >= 0xD800 && value <= 0xDFFF) {
      write_lone_surrogate(lexer, builder, value);
    } else {
      write_code_point(lexer, builder, value);
    }
    return;
  }
  if (!read_hex_digits(source, 4, value)) {
    valid = false;
    return;
  }
  if (value >= 0xD800 && value <= 0xDBFF) {
    const std::uint8_t* after_first = source.position;
    std::uint32_t low = 0;
    if (source.end - after_first >= 2 && after_first[0] == '\\' && after_first[1] == 'u') {
      source.position += 2;
      if (read_hex_digits(source, 4, low) && low >= 0xDC00 && low <= 0xDFFF) {
        write_code_point(lexer, builder, 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
        return;
      }
      source.position = after_first;
    }
    write_lone_surrogate(lexer, builder, value);
    return;
  }
  if (value >= 0xDC00 && value <= 0xDFFF) {
    write_lone_surrogate(lexer, builder, value);
    return;
  }
  write_code_point(lexer, builder, value);
}

// `position` after a backslash, with at least one byte left; appends the escape's value.
void read_escape(Lexer& lexer, StringBuilder& builder, bool in_template, bool& valid) {
  Source& source = lexer.source;
  if (const SourceLoneSurrogate* lone = lexer.lone_surrogate_at(source.offset())) {
    // A backslash before a character that starts no escape keeps the character.
    lexer.mark_lone_surrogates(lone->offset, lone->offset + 1, true);
    // The source holds the three bytes of U+FFFD in place of the surrogate.
    source.position += 3;
    write_lone_surrogate(lexer, builder, lone->code_unit);
    return;
  }
  // Reads a whole code point, not a byte, so that U+2028 and U+2029 match their cases below and
  // any other non-ASCII character is kept entire.
  std::uint32_t c = source.next_char();
  switch (c) {
    case 'n':
      builder.push_byte('\n');
      return;
    case 't':
      builder.push_byte('\t');
      return;
    case 'r':
      builder.push_byte('\r');
      return;
    case 'b':
      builder.push_byte(0x08);
      return;
    case 'f':
      builder.push_byte(0x0C);
      return;
    case 'v':
      builder.push_byte(0x0B);
      return;
    // A backslash before a line terminator is a line continuation and adds nothing to the value.
    case '\n':
    case 0x2028:
    case 0x2029:
      return;
    case '\r':
      // CR LF is one terminator. A line feed left behind would end a string as unterminated, or
      // add a line to a template.
      if (!source.at_end() && *source.position == '\n') ++source.position;
      return;
    case 'x': {
      std::uint32_t value;
      if (!read_hex_digits(source, 2, value)) {
        valid = false;
        return;
      }
      // The value is a code point up to 0xFF, not a raw byte: from 0x80 on it takes two bytes in
      // UTF-8.
      builder.write_char(value);
      return;
    }
    case 'u':
      read_unicode_escape(lexer, builder, valid);
      return;
    case '0':
      // `\0` is NUL when no decimal digit follows. With one, a string falls through to legacy
      // octal, so `\08` is NUL and then an ordinary 8, while a template rejects the escape and
      // takes the digit into it.
      if (source.at_end() || !is_ascii_digit(*source.position)) {
        builder.push_byte(0);
        return;
      }
      if (in_template) {
        ++source.position;
        valid = false;
        return;
      }
      [[fallthrough]];
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7': {
      if (in_template) {
        valid = false;
        return;
      }
      // Legacy octal: at most three digits, and a third only after 0 to 3, so at most 255.
      std::uint32_t value = c - '0';
      // `\101` gives 1, 8, then 65, the letter A. `\400` stops after two digits because it starts
      // with 4, giving 32 and leaving the last 0 as text.
      if (!source.at_end() && *source.position >= '0' && *source.position <= '7') {
        value = value * 8 + (*source.position - '0');
        ++source.position;
        if (c <= '3' && !source.at_end() && *source.position >= '0' && *source.position <= '7') {
          value = value * 8 + (*source.position - '0');
          ++source.position;
        }
      }
      builder.write_char(value);
      return;
    }
    case '8':
    case '9':
      if (in_template) {
        valid = false;
        return;
      }
      builder.push_byte(static_cast<std::uint8_t>(c));
      return;
    default:
      // Any other character stands for itself, which covers quotes, the backslash, `$` and the
      // backtick. An escaped real U+FFFD also passes here and gets its "fffd" when the flag is on.
      write_code_point(lexer, builder, c);
      return;
  }
}

TokenKind unterminated_string_to_end(Lexer& lexer) {
  // Moving to the end first makes the reported span cover everything from the token's start, and
  // leaves the lexer no text to read again.
  lexer.source.position = lexer.source.end;
  lexer.error(diagnostics::unterminated_string(Span(lexer.token.start, lexer.source.offset())));
  return TokenKind::Undetermined;
}

TokenKind unterminated_string_at_line_end(Lexer& lexer, const std::uint8_t* terminator) {
  // The terminator byte is consumed and falls inside the reported span; of a CR LF that is the CR
  // alone.
  lexer.source.position = terminator + 1;
  lexer.error(diagnostics::unterminated_string(Span(lexer.token.start, lexer.source.offset())));
  return TokenKind::Undetermined;
}

// `position` on the first backslash; `body` is the byte after the opening quote.
TokenKind read_string_slow(Lexer& lexer, std::uint8_t quote, const std::uint8_t* body) {
  Source& source = lexer.source;
  const ByteTable& stop = quote == '"' ? kDoubleQuoteSlowStop : kSingleQuoteSlowStop;
  StringBuilder builder =
      builder_with_prefix(*lexer.allocator, bytes_between(body, source.position));
  // Each outer pass handles one backslash or lone surrogate, and the inner loop then copies plain
  // text up to the next one or finishes the literal.
  for (;;) {
    // On a backslash, or on the U+FFFD that stands for one of the caller's lone surrogates.
    std::uint32_t escape_start = source.offset();
    // Both ways to arrive here on 0xEF, from handle_string and from the inner loop's break, have
    // already found a lone surrogate at this offset, so the lookup is used without a null check.
    if (*source.position == 0xEF) {
      write_lone_surrogate(lexer, builder, lexer.lone_surrogate_at(escape_start)->code_unit);
      lexer.mark_lone_surrogates(escape_start, escape_start + 1, true);
      source.position += 3;
    } else {
      ++source.position;
      // read_escape needs at least one byte after the backslash.
      if (source.at_end()) return unterminated_string_to_end(lexer);
      // Reset for each escape: every bad one is reported with its own span, reading goes on, and
      // the token can still end as Str.
      bool valid = true;
      read_escape(lexer, builder, /*in_template=*/false, valid);
      if (!valid) {
        lexer.error(diagnostics::invalid_escape_sequence(Span(escape_start, source.offset())));
      }
    }
    // `run` is the first byte not yet copied. It stays behind while `position` moves over 0xEF
    // characters that need no change, so that one write takes them all.
    const std::uint8_t* run = source.position;
    for (;;) {
      const std::uint8_t* p = scan_until(source, source.position, stop);
      if (p >= source.end) return unterminated_string_to_end(lexer);
      std::uint8_t byte = *p;
      if (byte == 0xEF && lexer.lone_surrogate_at(source.offset_of(p)) != nullptr) {
        builder.write_string(bytes_between(run, p));
        source.position = p;
        break;
      }
      if (byte == 0xEF) {
        // A UTF-8 character that starts with 0xEF has three bytes; the clamp keeps a cut-off one
        // from stepping past the end.
        const std::uint8_t* after = source.end - p >= 3 ? p + 3 : source.end;
        // With the flag off a real U+FFFD stays in the run as it is, and write_lone_surrogate adds
        // its digits if a lone surrogate turns up later.
        if (lexer.token.lone_surrogates && is_replacement_character_at(source, p)) {
          builder.write_string(bytes_between(run, after));
          builder.write_string("fffd");
          run = after;
        }
        source.position = after;
        continue;
      }
      // An escaped terminator was consumed by read_escape, so one found here is raw and ends the
      // literal.
      if (byte == '\n' || byte == '\r') return unterminated_string_at_line_end(lexer, p);
      builder.write_string(bytes_between(run, p));
      source.position = p;
      if (byte == quote) {
        ++source.position;
        lexer.record_escaped_string(builder.into_text());
        return TokenKind::Str;
      }
      break;  // another backslash
    }
  }
}

// Inside a JSX attribute value a string is plain text up to its closing quote.
TokenKind read_jsx_attribute_string(Lexer& lexer, std::uint8_t quote) {
  Source& source = lexer.source;
  const std::uint8_t* body = source.position + 1;
  // Line breaks and backslashes do not stop the search. The quote is ASCII, so it cannot match a
  // byte inside a multi-byte UTF-8 character.
  const void* close = std::memchr(body, quote, static_cast<std::size_t>(source.end - body));
  if (close == nullptr) {
    unterminated_string_to_end(lexer);
    // The helper's Undetermined is dropped and Eof returned, with the position already at the end.
    return TokenKind::Eof;
  }
  source.position = static_cast<const std::uint8_t*>(close) + 1;
  // Plain text has no escape to write a lone surrogate with.
  lexer.mark_lone_surrogates(source.offset_of(body), source.offset(), false);
  return TokenKind::Str;
}

void store_template_value(Lexer& lexer, StringBuilder& builder, bool valid) {
  // An invalid part stores an absent text, which differs from the empty text of a valid part with
  // no characters. Reading a part again from the same start replaces its entry.
  lexer.escaped_templates.insert_or_assign(lexer.token.start,
                                           valid ? builder.into_text() : ArenaStringView::absent());
  lexer.token.escaped = true;
}

// `position` on the carriage return or backslash that needs cooking; `body` is the part's first
// byte.
TokenKind read_template_slow(Lexer& lexer, TokenKind substitution_kind, TokenKind end_kind,
                             const std::uint8_t* body) {
  Source& source = lexer.source;
  StringBuilder builder =
      builder_with_prefix(*lexer.allocator, bytes_between(body, source.position));
  // One flag for the whole part: a single bad escape makes the cooked value absent. No error is
  // raised here, and scanning goes on so that the token still ends at the right place.
  bool valid = true;
  const std::uint8_t* run = source.position;
  for (;;) {
    // The first scan starts on the byte that sent the lexer here, so it stops at once and the
    // switch handles it.
    const std::uint8_t* p = scan_until(source, source.position, kTemplateSlowStop);
    if (p >= source.end) return unterminated_string_to_end(lexer);
    switch (*p) {
      case '$':
        // A `$` without `{` is plain text: `run` does not move, so the character goes out with the
        // next write.
        source.position = p + 1;
        if (!source.at_end() && *source.position == '{') {
          builder.write_string(bytes_between(run, p));
          ++source.position;
          store_template_value(lexer, builder, valid);
          return substitution_kind;
        }
        continue;
      case '`':
        builder.write_string(bytes_between(run, p));
        source.position = p + 1;
        store_template_value(lexer, builder, valid);
        return end_kind;
      case '\r':
        // CR LF and a lone CR both cook to one line feed.
        builder.write_string(bytes_between(run, p));
        source.position = p + 1;
        if (source.at_end()) return unterminated_string_to_end(lexer);
        if (*source.position == '\n') ++source.position;
        builder.push_byte('\n');
        run = source.position;
        continue;
      case '\\':
        builder.write_string(bytes_between(run, p));
        source.position = p + 1;
        if (source.at_end()) return unterminated_string_to_end(lexer);
        read_escape(lexer, builder, /*in_template=*/true, valid);
        // The escape's source bytes are already replaced by their value, so the next run starts
        // after them, even when the escape was invalid.
        run = source.position;
        continue;
      default: {  // 0xEF
        const std::uint8_t* after = source.end - p >= 3 ? p + 3 : source.end;
        if (const SourceLoneSurrogate* lone = lexer.lone_surrogate_at(source.offset_of(p))) {
          // Cooked to the code unit itself; the parser decides what the raw text holds.
          builder.write_string(bytes_between(run, p));
          write_lone_surrogate(lexer, builder, lone->code_unit);
          run = after;
          source.position = after;
          continue;
        }
        if (lexer.token.lone_surrogates && is_replacement_character_at(source, p)) {
          builder.write_string(bytes_between(run, after));
          builder.write_string("fffd");
          run = after;
        }
        source.position = after;
        continue;
      }
    }
  }
}

}  // namespace

TokenKind handle_string(Lexer& lexer) {
  Source& source = lexer.source;
  std::uint8_t quote = *source.position;
  // Tested before any scan, because in an attribute value a backslash or line break must not stop
  // the string.
  if (lexer.in_jsx_attribute_value) return read_jsx_attribute_string(lexer, quote);
  const std::uint8_t* body = source.position + 1;
  const std::uint8_t* p =
      scan_until(source, body, quote == '"' ? kDoubleQuoteStop : kSingleQuoteStop);
  if (p >= source.end) return unterminated_string_to_end(lexer);
  // Checked before the stop byte is looked at: a lone surrogate ahead of it has to be cooked
  // first, even in a literal with no escapes, and the slow path then finds the stop byte again by
  // itself.
  if (const SourceLoneSurrogate* lone =
          lexer.first_lone_surrogate_in(source.offset_of(body), source.offset_of(p))) {
    source.position = source.start + lone->offset;
    return read_string_slow(lexer, quote, body);
  }
  std::uint8_t byte = *p;
  if (byte == quote) {
    // Nothing is recorded: the value is the source bytes between the quotes.
    source.position = p + 1;
    return TokenKind::Str;
  }
  if (byte == '\\') {
    source.position = p;
    return read_string_slow(lexer, quote, body);
  }
  // With the quote and the backslash ruled out, the stop byte is a raw line feed or carriage
  // return.
  return unterminated_string_at_line_end(lexer, p);
}

TokenKind handle_template(Lexer& lexer) {
  // Steps over the opening backtick, since read_template_part expects the part's first byte.
  ++lexer.source.position;
  return read_template_part(lexer, TokenKind::TemplateHead, TokenKind::NoSubstitutionTemplate);
}

TokenKind read_template_part(Lexer& lexer, TokenKind substitution_kind, TokenKind end_kind) {
  // The caller names the kind for each ending, `${` or a backtick, so the scan does not depend on
  // which part of the template it reads.
  Source& source = lexer.source;
  const std::uint8_t* body = source.position;
  const std::uint8_t* p = body;
  for (;;) {
    // Keeps each surrogate lookup to the stretch just scanned, as a part with many `$` signs goes
    // round this loop many times.
    const std::uint8_t* scanned_from = p;
    p = scan_until(source, p, kTemplateStop);
    if (p >= source.end) return unterminated_string_to_end(lexer);
    if (const SourceLoneSurrogate* lone =
            lexer.first_lone_surrogate_in(source.offset_of(scanned_from), source.offset_of(p))) {
      source.position = source.start + lone->offset;
      return read_template_slow(lexer, substitution_kind, end_kind, body);
    }
    std::uint8_t byte = *p;
    if (byte == '$') {
      // Steps past the `$` alone, so in `$${` the second one is still found and opens the
      // substitution.
      ++p;
      if (p < source.end && *p == '{') {
        source.position = p + 1;
        return substitution_kind;
      }
      continue;
    }
    if (byte == '`') {
      source.position = p + 1;
      return end_kind;
    }
    // A backslash or carriage return is left. The slow path gets `body` as well, so that it can
    // copy the text already scanned.
    source.position = p;
    return read_template_slow(lexer, substitution_kind, end_kind, body);
  }
}

}  // namespace velk::lexer_detail
