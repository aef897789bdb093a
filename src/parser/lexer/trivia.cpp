// White space, line terminators and comments: they never become tokens, but leave the comment
// list, the irregular white space spans and the next token's `is_on_new_line` behind.

#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/lexer_internal.h"

namespace velk::lexer_detail {
namespace {

// 0xE2 is the lead byte of U+2028 and U+2029 but of many other characters too, so a stop on it
// proves nothing until is_line_separator_at has looked at the next two bytes.
inline constexpr ByteTable kLineCommentStop =
    make_byte_table([](unsigned b) { return b == '\n' || b == '\r' || b == 0xE2; });
inline constexpr ByteTable kBlockCommentStop =
    make_byte_table([](unsigned b) { return b == '*' || b == '\n' || b == '\r' || b == 0xE2; });
inline constexpr ByteTable kBlankOrNewline =
    make_byte_table([](unsigned b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r'; });

// U+2028 or U+2029 at `p` (their UTF-8 forms are E2 80 A8 and E2 80 A9).
bool is_line_separator_at(const Source& source, const std::uint8_t* p) {
  return source.end - p >= 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0xA8 || p[2] == 0xA9);
}

// In UTF-8 a character led by 0xE2 takes three bytes. One cut short by the end of the text yields
// `source.end`, so the caller's scan cannot run past it.
const std::uint8_t* skip_e2_character(const Source& source, const std::uint8_t* p) {
  return source.end - p >= 3 ? p + 3 : source.end;
}

// The bound comes first because `substr` throws when `at` lies beyond the text; `at` equal to the
// size is allowed and gives an empty view.
bool starts_with_at(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && text.substr(at).starts_with(prefix);
}

// An `@` at an index below length - 8 followed by "license" or "preserve".
bool holds_legal_marker(std::string_view content) {
  if (content.size() < 9) return false;
  // Since `i` only grows, the first `@` too close to the end stops the search. In `x @license` (10
  // bytes, `@` at 2) 2 + 8 is not below 10, so nothing is found; one more byte after the word
  // makes it a match.
  for (std::size_t i = content.find('@'); i != std::string_view::npos && i + 8 < content.size();
       i = content.find('@', i + 1)) {
    if (starts_with_at(content, i + 1, "license") || starts_with_at(content, i + 1, "preserve")) {
      return true;
    }
  }
  return false;
}

// `at` is the index just after the `#` or `@`. Besides returning the annotation, a match raises a
// flag in `trivia`. Only a prefix is compared, so any text may follow the closing underscores.
CommentAnnotation marker_annotation(TriviaBuilder& trivia, std::string_view content,
                                    std::size_t at) {
  if (!starts_with_at(content, at, "__")) return CommentAnnotation::None;
  if (starts_with_at(content, at + 2, "PURE__")) {
    trivia.has_pure_comment = true;
    return CommentAnnotation::Pure;
  }
  if (starts_with_at(content, at + 2, "NO_SIDE_EFFECTS__")) {
    trivia.has_no_side_effects_comment = true;
    return CommentAnnotation::NoSideEffects;
  }
  return CommentAnnotation::None;
}

// The order of the tests decides: `!` wins for both kinds of comment, then a leading `*` in a
// block, then the first character that is not blank.
CommentAnnotation classify(TriviaBuilder& trivia, std::string_view content, CommentKind kind) {
  if (content.empty()) return CommentAnnotation::None;
  if (content[0] == '!') return CommentAnnotation::Legal;
  if (kind == CommentKind::Block && content[0] == '*') {
    if (content.find_first_not_of('*') == std::string_view::npos) return CommentAnnotation::None;
    return holds_legal_marker(content) ? CommentAnnotation::JsdocLegal : CommentAnnotation::Jsdoc;
  }
  std::size_t i = content.find_first_not_of(std::string_view("\t\n\f\r ", 5));
  if (i == std::string_view::npos) return CommentAnnotation::None;
  switch (content[i]) {
    case '#':
      return marker_annotation(trivia, content, i + 1);
    case '@':
      if (i + 1 == content.size()) return CommentAnnotation::None;
      if (starts_with_at(content, i + 1, "vite")) return CommentAnnotation::Vite;
      if (starts_with_at(content, i + 1, "license")) return CommentAnnotation::Legal;
      if (starts_with_at(content, i + 1, "preserve")) return CommentAnnotation::Legal;
      return marker_annotation(trivia, content, i + 1);
    case 'c':
    case 'i':
    case 'n':
    case 'v':
      if (starts_with_at(content, i, "v8 ignore") || starts_with_at(content, i, "c8 ignore") ||
          starts_with_at(content, i, "node:coverage") ||
          starts_with_at(content, i, "istanbul ignore")) {
        return CommentAnnotation::CoverageIgnore;
      }
      return CommentAnnotation::None;
    case 'w':
      // An upper case letter has to follow, so `webpackChunkName: "a"` is an annotation while
      // `webpack config` is ordinary prose.
      if (starts_with_at(content, i, "webpack") && i + 7 < content.size() &&
          content[i + 7] >= 'A' && content[i + 7] <= 'Z') {
        return CommentAnnotation::Webpack;
      }
      return CommentAnnotation::None;
    default:
      return holds_legal_marker(content) ? CommentAnnotation::Legal : CommentAnnotation::None;
  }
}

TokenKind record_block_comment_ending_at(Lexer& lexer, const std::uint8_t* after_close) {
  lexer.source.position = after_close;
  record_comment(lexer, Comment{lexer.token.start, lexer.source.offset(), 0, CommentKind::Block,
                                CommentPosition::Trailing, 0, CommentAnnotation::None});
  return TokenKind::Skip;
}

// Indentation comes in long runs: classify 16 bytes at a time while they lie within the text.
const std::uint8_t* skip_blanks_and_newlines(const Source& source, const std::uint8_t* p) {
#if defined(__SSE2__)
  if (source.scan_limit != nullptr) {
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    // One test of the limit covers two loads of 16 bytes, so 32 bytes must be readable from any
    // `p` that passes it. The byte loop below handles the rest, or everything when the limit is
    // null.
    while (p <= source.scan_limit) {
      for (int half = 0; half < 2; ++half) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i blank = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return)));
        // The mask has a bit for each blank byte, so its complement marks the bytes to stop at;
        // the `&` drops the upper bits that the complement turned on. With five blanks before an
        // `x`, bit 5 is the lowest one set and the result is `p + 5`. Zero is tested first because
        // `__builtin_ctz` is undefined for it.
        unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFF;
        if (stops != 0) return p + __builtin_ctz(stops);
        p += 16;
      }
    }
  }
#endif
  while (p < source.end && kBlankOrNewline[*p]) ++p;
  return p;
}

}  // namespace

// The caller supplies the span and the kind; the annotation, newline bits and position are filled
// in here. Comments are kept in increasing order of `start`, which the duplicate test relies on.
void record_comment(Lexer& lexer, Comment comment) {
  TriviaBuilder& trivia = lexer.trivia;
  std::string_view text = lexer.source_text();
  std::uint32_t content_end = comment.kind == CommentKind::Block ? comment.end - 2 : comment.end;
  std::string_view content = content_end > comment.start + 2
                                 ? text.substr(comment.start + 2, content_end - comment.start - 2)
                                 : std::string_view();
  // Classified even when dropped below, so that a token lexed again after a rewind still sees
  // its annotations.
  comment.annotation = classify(trivia, content, comment.kind);
  // A start at or before the last recorded one means this comment was already stored before a
  // rewind. Leaving here also keeps `saw_newline` and `pending_start` unchanged.
  if (!trivia.comments.empty() && comment.start <= trivia.comments.back().start) return;
  bool is_line = comment.kind == CommentKind::Line;
  if (trivia.saw_newline) {
    comment.newlines |= PRECEDED_BY_NEWLINE;
    // A line comment runs to a line break or the end of the text, so this bit is set at once
    // instead of waiting for skip_line_break.
    if (is_line) comment.newlines |= FOLLOWED_BY_NEWLINE;
  } else {
    comment.newlines &= static_cast<std::uint8_t>(~PRECEDED_BY_NEWLINE);
    if (is_line) {
      comment.newlines |= FOLLOWED_BY_NEWLINE;
      // A line comment after `=` or `(` introduces what follows it; elsewhere it (and what is
      // pending before it) closes the line of the previous token.
      if (trivia.previous_kind != TokenKind::Eq && trivia.previous_kind != TokenKind::LParen) {
        // The comment is pushed only further down, hence the + 1: with three comments stored, this
        // one gets index 3 and `pending_start` becomes 4, leaving none pending.
        trivia.pending_start = static_cast<std::uint32_t>(trivia.comments.size()) + 1;
      }
      // skip_line_comment consumes the terminator itself, so the line break has to be noted here
      // for the comments that follow.
      trivia.saw_newline = true;
    }
  }
  comment.position = CommentPosition::Trailing;
  trivia.comments.push_back(comment);
}

void skip_line_break(Lexer& lexer) {
  Source& source = lexer.source;
  TriviaBuilder& trivia = lexer.trivia;
  // Only one byte is consumed here; the LF of a CR LF pair goes with the blanks skipped at the
  // end.
  ++source.position;
  lexer.token.is_on_new_line = true;
  if (trivia.pending_start < trivia.comments.size()) {
    trivia.comments.back().newlines |= FOLLOWED_BY_NEWLINE;
    // Comments between the previous token and this line break stay with that token.
    if (!trivia.saw_newline)
      trivia.pending_start = static_cast<std::uint32_t>(trivia.comments.size());
  }
  trivia.saw_newline = true;
  source.position = skip_blanks_and_newlines(source, source.position);
}

TokenKind handle_line_terminator(Lexer& lexer) {
  skip_line_break(lexer);
  return TokenKind::Skip;
}

TokenKind handle_irregular_whitespace_byte(Lexer& lexer) {
  return skip_irregular_whitespace(lexer, 1);
}

// `length` is in bytes. The recorded span begins at `token.start`, so the current token has to
// start at this very character.
TokenKind skip_irregular_whitespace(Lexer& lexer, std::uint32_t length) {
  lexer.source.position += length;
  lexer.trivia.irregular_whitespace_spans.push_back(Span(lexer.token.start, lexer.source.offset()));
  return TokenKind::Skip;
}

TokenKind skip_line_separator(Lexer& lexer, std::uint32_t length) {
  lexer.token.is_on_new_line = true;
  return skip_irregular_whitespace(lexer, length);
}

TokenKind skip_line_comment(Lexer& lexer) {
  Source& source = lexer.source;
  const std::uint8_t* p = source.position;
  // The number of bytes to consume after the comment: 1 for LF or CR, 3 for a separator, 0 at the
  // end of the text.
  std::uint32_t terminator_length = 0;
  for (;;) {
    p = scan_until(source, p, kLineCommentStop);
    if (p >= source.end) break;
    if (*p != 0xE2) {
      terminator_length = 1;
      break;
    }
    if (is_line_separator_at(source, p)) {
      terminator_length = 3;
      break;
    }
    p = skip_e2_character(source, p);
  }
  source.position = p;
  // Recorded while the position is still before the terminator, so that the comment's span leaves
  // the line break out.
  record_comment(lexer, Comment{lexer.token.start, source.offset(), 0, CommentKind::Line,
                                CommentPosition::Trailing, 0, CommentAnnotation::None});
  if (terminator_length != 0) {
    source.position += terminator_length;
    lexer.token.is_on_new_line = true;
  }
  return TokenKind::Skip;
}

TokenKind skip_block_comment(Lexer& lexer) {
  Source& source = lexer.source;
  const std::uint8_t* from = source.position;
  if (!lexer.token.is_on_new_line) {
    // A short comment on one line is found by the table scan alone.
    const std::uint8_t* p = from;
    for (;;) {
      p = scan_until(source, p, kBlockCommentStop);
      if (p >= source.end) {
        from = p;
        break;
      }
      std::uint8_t byte = *p;
      if (byte == '*') {
        if (p + 1 < source.end && p[1] == '/') return record_block_comment_ending_at(lexer, p + 2);
        ++p;
        continue;
      }
      if (byte == '\n' || byte == '\r') {
        lexer.token.is_on_new_line = true;
        from = p + 1;
        break;
      }
      if (is_line_separator_at(source, p)) lexer.token.is_on_new_line = true;
      p = skip_e2_character(source, p);
    }
  }
  if (!lexer.comment_end_finder) lexer.comment_end_finder.emplace();
  const std::uint8_t* close = lexer.comment_end_finder->find(from, source.end);
  if (close != nullptr) return record_block_comment_ending_at(lexer, close + 2);
  // Moving to the end first makes the error span reach from the opening to the end of the text. No
  // comment is recorded in this case.
  source.position = source.end;
  lexer.error(
      diagnostics::unterminated_multiline_comment(Span(lexer.token.start, source.offset())));
  return TokenKind::Eof;
}

}  // namespace velk::lexer_detail
