// The lexer core: the cursor, the first-byte dispatch, punctuators, look-ahead and checkpoints.

#include "parser/lexer/lexer.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "allocator/fatal.h"
#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/keywords.h"
#include "parser/lexer/lexer_internal.h"

namespace velk {

using lexer_detail::ByteHandler;
using lexer_detail::is_ascii_digit;
using lexer_detail::kByteHandlers;

// Decodes one character without checking it: the text is taken to be valid UTF-8 and `p` to stand
// on the first byte of a character, before `end`. For the bytes E2 80 A8 the lead gives 2 << 12,
// the others add 0 and 0x28, and the result is U+2028 with `*length` 3.
std::uint32_t Source::code_point_at(const std::uint8_t* p, std::uint32_t* length) const {
  std::uint32_t b0 = p[0];
  if (b0 < 0x80) {
    *length = 1;
    return b0;
  }
  std::uint32_t need = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  std::size_t available = static_cast<std::size_t>(end - p);
  // A character cut off by the end of the text reads as U+FFFD. Its length is what is left, so a
  // caller that steps by `length` stops at `end` and not behind it.
  if (available < need) {
    *length = static_cast<std::uint32_t>(available);
    return 0xFFFD;
  }
  *length = need;
  switch (need) {
    case 2:
      return ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
      return ((b0 & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3F);
    default:
      return ((b0 & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3F);
  }
}

const std::uint8_t* CommentEndFinder::find(const std::uint8_t* from,
                                           const std::uint8_t* end) const {
  if (end - from < 2) return nullptr;
#if defined(__SSE2__)
  // Documentation comments are full of `*`: look for the pair itself, 16 starting places at a
  // time, with a second load one byte further on for the `/`. Both loads stay inside the text.
  const __m128i star = _mm_set1_epi8('*');
  const __m128i slash = _mm_set1_epi8('/');
  // 17 bytes, because the second load starts one byte later and reads up to `from + 16`.
  while (end - from >= 17) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1));
    const int pairs =
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, star), _mm_cmpeq_epi8(next, slash)));
    if (pairs != 0) return from + __builtin_ctz(static_cast<unsigned>(pairs));
    // A `*` in the last place of this block was already checked against the `/` after it, so
    // moving on by 16 misses no pair across the border.
    from += 16;
  }
  if (end - from < 2) return nullptr;
#endif
  return static_cast<const std::uint8_t*>(
      memmem(from, static_cast<std::size_t>(end - from), "*/", 2));
}

// Keeps pointers into `source_text` and to `arena` and copies neither, so both have to outlive the
// lexer.
Lexer::Lexer(Allocator& arena, std::string_view source_text, SourceType type)
    : allocator(&arena), source_type(type) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(source_text.data());
  source.start = bytes;
  source.end = bytes + source_text.size();
  source.position = bytes;
  // The last place from which 32 bytes can still be read. A shorter text has no such place, and
  // `end - 32` would point before the buffer.
  source.scan_limit = source_text.size() >= 32 ? source.end - 32 : nullptr;
  // The start of the text counts as the start of a line, which lets `-->` open a comment there in
  // a script.
  token.is_on_new_line = true;
}

// Finds the first lone surrogate at an offset in [from, to), or null. The binary search relies on
// `lone_surrogates` being sorted by offset. With offsets 4 and 9, the range [5, 9) gives null and
// [5, 10) gives the second entry.
const SourceLoneSurrogate* Lexer::first_lone_surrogate_in(std::uint32_t from,
                                                          std::uint32_t to) const {
  if (lone_surrogates.empty()) return nullptr;
  auto it = std::lower_bound(
      lone_surrogates.begin(), lone_surrogates.end(), from,
      [](const SourceLoneSurrogate& lone, std::uint32_t offset) { return lone.offset < offset; });
  if (it == lone_surrogates.end() || it->offset >= to) return nullptr;
  return &*it;
}

// Entry i of `lone_surrogate_represented` belongs to entry i of `lone_surrogates`, so the two have
// to be kept the same length. The sorted order lets the walk stop at the first offset that reaches
// `to`.
void Lexer::mark_lone_surrogates(std::uint32_t from, std::uint32_t to, bool represented) {
  for (const SourceLoneSurrogate* lone = first_lone_surrogate_in(from, to);
       lone != nullptr && lone != lone_surrogates.data() + lone_surrogates.size() &&
       lone->offset < to;
       ++lone) {
    lone_surrogate_represented[static_cast<std::size_t>(lone - lone_surrogates.data())] =
        represented;
  }
}

void Lexer::attach_pending_comments(std::uint32_t token_start) {
  auto count = static_cast<std::uint32_t>(trivia.comments.size());
  for (std::uint32_t i = trivia.pending_start; i < count; ++i) {
    trivia.comments[i].position = CommentPosition::Leading;
    trivia.comments[i].attached_to = token_start;
  }
  // Moving the mark to the end keeps a later call from attaching the same comments to another
  // token.
  trivia.pending_start = count;
}

// Reads the next token for real and then puts the cursor, the current token and the error list
// back. Errors reported while peeking are dropped here and come up again when the token is read
// properly.
LexToken Lexer::peek_token() {
  LexerCheckpoint saved = checkpoint();
  LexToken peeked = next_token();
  restore_lexer(std::move(saved));
  return peeked;
}

// The cheap form: it notes how many errors there are, not which. Restoring can cut off errors
// added later, but cannot bring back ones that were removed or changed in between;
// `full_checkpoint` is for that.
LexerCheckpoint Lexer::checkpoint() const {
  LexerCheckpoint result;
  result.token = token;
  result.position = source.position;
  if (errors.empty()) {
    result.errors_snapshot.tag = ErrorSnapshot::Tag::Empty;
  } else {
    result.errors_snapshot.tag = ErrorSnapshot::Tag::Count;
    result.errors_snapshot.count = static_cast<std::uint32_t>(errors.size());
  }
  return result;
}

LexerCheckpoint Lexer::full_checkpoint() const {
  LexerCheckpoint result;
  result.token = token;
  result.position = source.position;
  result.errors_snapshot.tag = ErrorSnapshot::Tag::Saved;
  result.errors_snapshot.saved.reserve(errors.size());
  for (const VelkDiagnostic& diagnostic : errors) {
    VelkDiagnostic copy = VelkDiagnostic::error(DiagText());
    copy.inner() = diagnostic.inner();
    result.errors_snapshot.saved.push_back(std::move(copy));
  }
  return result;
}

void Lexer::restore_lexer(LexerCheckpoint checkpoint) {
  ErrorSnapshot& snapshot = checkpoint.errors_snapshot;
  switch (snapshot.tag) {
    case ErrorSnapshot::Tag::Empty:
      errors.clear();
      break;
    case ErrorSnapshot::Tag::Count:
      // If the list is now shorter than at the checkpoint, `begin() + count` would lie past its
      // end, so it is left alone.
      if (errors.size() > snapshot.count)
        errors.erase(errors.begin() + snapshot.count, errors.end());
      break;
    case ErrorSnapshot::Tag::Saved:
      errors = std::move(snapshot.saved);
      break;
  }
  source.position = checkpoint.position;
  token = checkpoint.token;
}

namespace {

// The bytes of a template part between its opening delimiter (backtick or `}`) and its closing
// one (backtick or `${`).
ArenaStringView template_part_source(const Source& source, const LexToken& token) {
  // A head or middle part ends in `${`, two bytes; the others end in a backtick. A head with start
  // 0 and end 5, made of a backtick, `ab` and `${`, gives 5 - 0 - 1 - 2 = 2 bytes: `ab`.
  std::uint32_t closing =
      token.kind == TokenKind::TemplateHead || token.kind == TokenKind::TemplateMiddle ? 2 : 1;
  VELK_ASSERT(token.end >= token.start + 1 + closing, "template part shorter than its delimiters");
  return ArenaStringView(reinterpret_cast<const char*>(source.start) + token.start + 1,
                         token.end - token.start - 1 - closing);
}

}  // namespace

ArenaStringView Lexer::template_cooked_value(const LexToken& part) const {
  VELK_ASSERT(is_template_part(part.kind), "template value of a token that is no template part");
  // Without escapes the source bytes are the value, so no map entry is needed. Escaped parts are
  // looked up by start offset and may give an absent view; callers that need text in every case
  // use `token_value`, which replaces it.
  if (!part.escaped) return template_part_source(source, part);
  auto found = escaped_templates.find(part.start);
  VELK_ASSERT(found != escaped_templates.end(), "missing cooked value of a template part");
  return found->second;
}

ArenaStringView Lexer::token_value(const LexToken& current) const {
  // Template parts keep their cooked values apart from identifier and string values; a part with
  // an invalid escape has no cooked value and reads as its source.
  if (is_template_part(current.kind)) {
    ArenaStringView cooked = template_cooked_value(current);
    return cooked.is_absent() ? template_part_source(source, current) : cooked;
  }
  if (current.escaped) {
    auto found = escaped_strings.find(current.start);
    VELK_ASSERT(found != escaped_strings.end(), "missing value of an escaped token");
    return found->second;
  }
  const char* text = reinterpret_cast<const char*>(source.start);
  switch (current.kind) {
    case TokenKind::Str:
      VELK_ASSERT(current.end >= current.start + 2, "string token without its quotes");
      return ArenaStringView(text + current.start + 1, current.end - current.start - 2);
    case TokenKind::PrivateIdentifier:
      return ArenaStringView(text + current.start + 1, current.end - current.start - 1);
    default:
      return ArenaStringView(text + current.start, current.end - current.start);
  }
}

void Lexer::record_escaped_string(ArenaStringView value) {
  // Overwrites an entry left by an earlier read of the same token: `peek_token` and
  // `restore_lexer` rewind the cursor but leave this map as it is, so a token may be recorded more
  // than once.
  escaped_strings.insert_or_assign(token.start, value);
  token.escaped = true;
}

// Splits a `<<` or `<<=` that was just read, where a single `<` is wanted. The cursor has to stand
// right behind that token. In `f<<T>`, with the cursor at 3 and length 2, the new token starts at
// 1, the cursor goes to 2, and the next read starts with the second `<`.
LexToken Lexer::relex_as_langle(std::uint32_t length) {
  VELK_ASSERT(length == 2 || length == 3, "re-read length must be 2 or 3");
  VELK_ASSERT(source.position - source.start >= length, "re-read before the start of the text");
  const std::uint8_t* token_start = source.position - length;
  VELK_ASSERT(*token_start == '<', "re-read of a token that does not start with <");
  source.position = token_start + 1;
  token = LexToken{};
  token.start = source.offset_of(token_start);
  return finish_token(TokenKind::LAngle);
}

// The mirror of `relex_as_langle` for tokens starting with `>`. `next_token` reads `>` as a token
// of one byte, so the longer ones come from `widen_right_angle`.
LexToken Lexer::relex_as_rangle(std::uint32_t length) {
  VELK_ASSERT(length == 2 || length == 3, "re-read length must be 2 or 3");
  VELK_ASSERT(source.position - source.start >= length, "re-read before the start of the text");
  const std::uint8_t* token_start = source.position - length;
  VELK_ASSERT(*token_start == '>', "re-read of a token that does not start with >");
  source.position = token_start + 1;
  token = LexToken{};
  token.start = source.offset_of(token_start);
  return finish_token(TokenKind::RAngle);
}

// `next_token` returns each `>` alone, which lets nested type arguments like `A<B<C>>` close one
// at a time. Where an operator is wanted, this extends it to the longest one present. For `>>>=`
// the kind passes through `ShiftRight` and `ShiftRight3` to `ShiftRight3Eq`, and `end` grows by 3.
void Lexer::widen_right_angle(LexToken& current) {
  VELK_ASSERT(current.kind == TokenKind::RAngle && source.offset() == current.end,
              "widening a token that is not the current >");
  const std::uint8_t* p = source.position;
  const std::uint8_t* end = source.end;
  if (p == end) return;
  if (*p == '=') {
    current.kind = TokenKind::GtEq;
    ++p;
  } else if (*p == '>') {
    ++p;
    current.kind = TokenKind::ShiftRight;
    if (p < end && *p == '=') {
      current.kind = TokenKind::ShiftRightEq;
      ++p;
    } else if (p < end && *p == '>') {
      current.kind = TokenKind::ShiftRight3;
      ++p;
      if (p < end && *p == '=') {
        current.kind = TokenKind::ShiftRight3Eq;
        ++p;
      }
    }
  }
  source.position = p;
  current.end = source.offset();
}

// Called once the expression inside `${...}` has ended: the cursor goes to just after its `}`, and
// reading goes on as template text. `token.start` stays on the `}`, which `template_part_source`
// counts as the opening delimiter.
LexToken Lexer::read_template_continuation(std::uint32_t right_curly_start) {
  VELK_ASSERT(
      right_curly_start < source.end - source.start && source.start[right_curly_start] == '}',
      "template continuation not at a }");
  source.position = source.start + right_curly_start + 1;
  token.start = right_curly_start;
  TokenKind kind =
      lexer_detail::read_template_part(*this, TokenKind::TemplateMiddle, TokenKind::TemplateTail);
  return finish_token(kind);
}

// Looks at the very first bytes of the text, so it belongs before any token is read; otherwise the
// cursor would be set back to the first line. Without `#!` nothing changes.
std::optional<LexToken> Lexer::read_hashbang() {
  if (source.remaining() < 2 || source.start[0] != '#' || source.start[1] != '!') {
    return std::nullopt;
  }
  const std::uint8_t* p = source.start + 2;
  while (p < source.end) {
    std::uint8_t byte = *p;
    // Leaves the line break unread, so that `next_token` meets it and treats it like any other.
    if (byte == '\n' || byte == '\r') break;
    if (byte < 0x80) {
      ++p;
      continue;
    }
    std::uint32_t length;
    std::uint32_t cp = source.code_point_at(p, &length);
    if (lexer_detail::is_line_separator(cp)) break;
    p += length;
  }
  source.position = p;
  token.start = 0;
  return finish_token(TokenKind::HashbangComment);
}

namespace lexer_detail {
namespace {

std::uint32_t peek_byte(const Source& source, std::size_t ahead) {
  // 256 stands for "past the end": it equals no byte.
  return source.remaining() > ahead ? source.position[ahead] : 256;
}

TokenKind skip_one(Lexer& lexer) {
  ++lexer.source.position;
  return TokenKind::Skip;
}

TokenKind handle_invalid_ascii(Lexer& lexer) {
  std::uint32_t byte = *lexer.source.position;
  ++lexer.source.position;
  // The cursor has moved already, so the span covers the one bad byte. Returning `Undetermined`
  // and not `Skip` hands the caller a token for it, and reading can go on behind it.
  lexer.error(diagnostics::invalid_character(byte, Span(lexer.token.start, lexer.source.offset())));
  return TokenKind::Undetermined;
}

// Reached for 0x80 to 0xC1 and 0xF5 to 0xFF, which `make_byte_handlers` leaves on this handler.
// The lexer therefore has to be given valid UTF-8, and its handlers have to stop on character
// borders.
TokenKind handle_invalid_utf8(Lexer&) {
  fatal_error("the lexer met a byte that starts no UTF-8 character");
}

// The punctuators of one byte that never start a longer token.
constexpr std::array<TokenKind, 256> make_single_kinds() {
  std::array<TokenKind, 256> kinds{};
  // Value initialization would give every entry kind number 0; `Undetermined` is what the byte
  // tables below test for to tell which bytes have an entry.
  for (TokenKind& kind : kinds) kind = TokenKind::Undetermined;
  kinds['>'] = TokenKind::RAngle;
  kinds['@'] = TokenKind::At;
  kinds['~'] = TokenKind::Tilde;
  kinds['('] = TokenKind::LParen;
  kinds[')'] = TokenKind::RParen;
  kinds['['] = TokenKind::LBrack;
  kinds[']'] = TokenKind::RBrack;
  kinds['{'] = TokenKind::LCurly;
  kinds['}'] = TokenKind::RCurly;
  kinds[':'] = TokenKind::Colon;
  kinds[';'] = TokenKind::Semicolon;
  kinds[','] = TokenKind::Comma;
  return kinds;
}

inline constexpr std::array<TokenKind, 256> kSingleKinds = make_single_kinds();

TokenKind handle_single(Lexer& lexer) { return kSingleKinds[*lexer.source.position++]; }

// `&` and the vertical bar: `X=`, `XX=`, `XX`, `X`.
template <char C, TokenKind Single, TokenKind Double, TokenKind DoubleEq, TokenKind SingleEq>
TokenKind logical_operator(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '=') {
    ++source.position;
    return SingleEq;
  }
  if (next == static_cast<std::uint8_t>(C)) {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return DoubleEq;
    }
    return Double;
  }
  return Single;
}

// `^` and `%`: `X=`, `X`.
template <TokenKind Single, TokenKind SingleEq>
TokenKind operator_or_assign(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  if (peek_byte(source, 0) == '=') {
    ++source.position;
    return SingleEq;
  }
  return Single;
}

TokenKind handle_star(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '=') {
    ++source.position;
    return TokenKind::StarEq;
  }
  if (next == '*') {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return TokenKind::Star2Eq;
    }
    return TokenKind::Star2;
  }
  return TokenKind::Star;
}

TokenKind handle_plus(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '=') {
    ++source.position;
    return TokenKind::PlusEq;
  }
  if (next == '+') {
    ++source.position;
    return TokenKind::Plus2;
  }
  return TokenKind::Plus;
}

TokenKind handle_minus(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '=') {
    ++source.position;
    return TokenKind::MinusEq;
  }
  if (next == '-') {
    // `-->` opens an HTML-like comment only at the start of a line of a script.
    if (lexer.source_type.is_script() && lexer.token.is_on_new_line &&
        peek_byte(source, 1) == '>') {
      // The cursor is on the second `-` here, so two more bytes pass `->`. In a module, or after
      // another token on the line, `-->` reads as `--` and `>`.
      source.position += 2;
      return skip_line_comment(lexer);
    }
    ++source.position;
    return TokenKind::Minus2;
  }
  return TokenKind::Minus;
}

TokenKind handle_equals(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '>') {
    ++source.position;
    return TokenKind::Arrow;
  }
  if (next == '=') {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return TokenKind::Eq3;
    }
    return TokenKind::Eq2;
  }
  return TokenKind::Eq;
}

TokenKind handle_bang(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  if (peek_byte(source, 0) == '=') {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return TokenKind::Neq2;
    }
    return TokenKind::Neq;
  }
  return TokenKind::Bang;
}

TokenKind handle_less_than(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  // The cursor is behind the `<`, so offsets 0 to 2 cover `!--`. In a module the text is not a
  // comment and yields `<`, `!` and `--` one after the other.
  if (next == '!' && lexer.source_type.is_script() && peek_byte(source, 1) == '-' &&
      peek_byte(source, 2) == '-') {
    source.position += 3;
    return skip_line_comment(lexer);
  }
  if (next == '=') {
    ++source.position;
    return TokenKind::LtEq;
  }
  if (next == '<') {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return TokenKind::ShiftLeftEq;
    }
    return TokenKind::ShiftLeft;
  }
  return TokenKind::LAngle;
}

TokenKind handle_question(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '.') {
    // `a?.5:b` is a conditional: the point starts a number.
    if (is_ascii_digit(peek_byte(source, 1))) return TokenKind::Question;
    ++source.position;
    return TokenKind::QuestionDot;
  }
  if (next == '?') {
    ++source.position;
    if (peek_byte(source, 0) == '=') {
      ++source.position;
      return TokenKind::Question2Eq;
    }
    return TokenKind::Question2;
  }
  return TokenKind::Question;
}

TokenKind handle_dot(Lexer& lexer) {
  Source& source = lexer.source;
  // The cursor has not moved yet, so the peeks start at 1 and `read_number_from_point` finds it on
  // the point. Two points without a third, as in `a..b`, give two `Dot` tokens.
  std::uint32_t next = peek_byte(source, 1);
  if (next == '.' && peek_byte(source, 2) == '.') {
    source.position += 3;
    return TokenKind::Dot3;
  }
  if (is_ascii_digit(next)) return read_number_from_point(lexer);
  ++source.position;
  return TokenKind::Dot;
}

// Never decides on a regular expression: a `/` that starts one comes back as `Slash`, or as
// `SlashEq` when `=` follows, since only the grammar around it can tell the two apart.
TokenKind handle_slash(Lexer& lexer) {
  Source& source = lexer.source;
  ++source.position;
  std::uint32_t next = peek_byte(source, 0);
  if (next == '/') {
    ++source.position;
    return skip_line_comment(lexer);
  }
  if (next == '*') {
    ++source.position;
    return skip_block_comment(lexer);
  }
  if (next == '=') {
    ++source.position;
    return TokenKind::SlashEq;
  }
  return TokenKind::Slash;
}

// Later entries overwrite earlier ones, so the broad defaults have to come first: tab, line feed,
// vertical tab, form feed and carriage return lie below 0x20 and get their own handlers after the
// loop over control bytes.
constexpr std::array<ByteHandler, 256> make_byte_handlers() {
  std::array<ByteHandler, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = handle_invalid_utf8;
  for (unsigned b = 0; b < 0x20; ++b) table[b] = handle_invalid_ascii;
  table[0x7F] = handle_invalid_ascii;
  table['\t'] = skip_one;
  table[' '] = skip_one;
  table['\n'] = handle_line_terminator;
  table['\r'] = handle_line_terminator;
  table[0x0B] = handle_irregular_whitespace_byte;
  table[0x0C] = handle_irregular_whitespace_byte;
  table['&'] =
      logical_operator<'&', TokenKind::Amp, TokenKind::Amp2, TokenKind::Amp2Eq, TokenKind::AmpEq>;
  table['|'] = logical_operator<'|', TokenKind::Pipe, TokenKind::Pipe2, TokenKind::Pipe2Eq,
                                TokenKind::PipeEq>;
  table['^'] = operator_or_assign<TokenKind::Caret, TokenKind::CaretEq>;
  table['%'] = operator_or_assign<TokenKind::Percent, TokenKind::PercentEq>;
  table['*'] = handle_star;
  table['+'] = handle_plus;
  table['-'] = handle_minus;
  table['='] = handle_equals;
  table['!'] = handle_bang;
  table['<'] = handle_less_than;
  table['?'] = handle_question;
  table['.'] = handle_dot;
  table['/'] = handle_slash;
  for (unsigned b = 0; b < 256; ++b) {
    if (kSingleKinds[b] != TokenKind::Undetermined) table[b] = handle_single;
  }
  table['"'] = handle_string;
  table['\''] = handle_string;
  table['`'] = handle_template;
  table['#'] = handle_private_name;
  table['\\'] = handle_escaped_identifier_start;
  table['0'] = handle_number_zero;
  for (unsigned b = '1'; b <= '9'; ++b) table[b] = handle_decimal_number;
  table['$'] = handle_identifier;
  table['_'] = handle_identifier;
  for (unsigned b = 'A'; b <= 'Z'; ++b) table[b] = handle_identifier;
  for (unsigned b = 'a'; b <= 'z'; ++b) table[b] = handle_identifier;
  // The bytes that can start a multi-byte character in valid UTF-8; 0xC0, 0xC1 and anything above
  // 0xF4 never occur there.
  for (unsigned b = 0xC2; b <= 0xF4; ++b) table[b] = handle_non_ascii;
  return table;
}

}  // namespace

const std::array<ByteHandler, 256> kByteHandlers = make_byte_handlers();

namespace {

// Where the first byte of a token sends `next_token`.
enum class ByteClass : std::uint8_t {
  // Has to stay first: `make_byte_classes` starts from a value-initialized array, so bytes it does
  // not name get the value 0, this class, and go to the handler table.
  Other,
  Identifier,
  Single,
  LineBreak,
  Dot,
  Equals,
  String,
  Template,
  Zero,
  Decimal,
  Slash,
  Plus,
  Minus,
  Star,
  Bang,
  Amp,
  Pipe,
  LessThan,
  Question,
};

constexpr std::array<ByteClass, 256> make_byte_classes() {
  std::array<ByteClass, 256> classes{};
  for (unsigned b = 0; b < 256; ++b) {
    if (is_ascii_identifier_start(b)) classes[b] = ByteClass::Identifier;
    if (kSingleKinds[b] != TokenKind::Undetermined) classes[b] = ByteClass::Single;
  }
  classes['\n'] = ByteClass::LineBreak;
  classes['\r'] = ByteClass::LineBreak;
  classes['.'] = ByteClass::Dot;
  classes['='] = ByteClass::Equals;
  classes['"'] = ByteClass::String;
  classes['\''] = ByteClass::String;
  classes['`'] = ByteClass::Template;
  classes['0'] = ByteClass::Zero;
  for (unsigned b = '1'; b <= '9'; ++b) classes[b] = ByteClass::Decimal;
  classes['/'] = ByteClass::Slash;
  classes['+'] = ByteClass::Plus;
  classes['-'] = ByteClass::Minus;
  classes['*'] = ByteClass::Star;
  classes['!'] = ByteClass::Bang;
  classes['&'] = ByteClass::Amp;
  classes['|'] = ByteClass::Pipe;
  classes['<'] = ByteClass::LessThan;
  classes['?'] = ByteClass::Question;
  return classes;
}

inline constexpr std::array<ByteClass, 256> kByteClasses = make_byte_classes();

// Runs `handler` with the cursor at `p` and brings the cursor back.
[[gnu::always_inline]] inline TokenKind call_handler(Lexer& lexer, const std::uint8_t*& p,
                                                     ByteHandler handler) {
  // Handlers know only `source.position`, while the reading loop keeps its cursor in `p`. Without
  // the store a handler would start at an old place; without the load back its progress would be
  // lost.
  lexer.source.position = p;
  TokenKind kind = handler(lexer);
  p = lexer.source.position;
  return kind;
}

// The token whose first byte is at `p` (at least two bytes remain), moving `p` past it, or `Skip`
// after trivia. The first token of a line is read by a copy of its own (`AtLineStart`): the
// tokens that start lines are a different mix from those that follow a token, and a separate jump
// for each predicts far better than one shared jump.
template <bool AtLineStart>
[[gnu::always_inline]] inline TokenKind lex_token(Lexer& lexer, const std::uint8_t*& p,
                                                  std::uint8_t byte) {
  Source& source = lexer.source;
  // Identifiers and one-byte punctuators are read in place, each family at one target of the jump
  // on the class, and the other frequent tokens through a direct call to their handler; only rare
  // bytes go through the handler table.
  ByteClass byte_class = kByteClasses[byte];
  switch (byte_class) {
    case ByteClass::Identifier: {
#if defined(VELK_KEYWORD_TABLE_SSE2)
      // The 16 bytes at the start give both the length (most identifiers end within them) and
      // the keyword comparison.
      if (source.end - p >= 16) [[likely]] {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned stops = identifier_part_stops(bytes);
        if (stops != 0) [[likely]] {
          // The lowest set bit is the first byte that is no part of the identifier. For `let x`
          // that is the space at bit 3, so the length is 3. It is at most 15 here, which keeps
          // `p[length]` inside the bytes already loaded.
          unsigned length = static_cast<unsigned>(__builtin_ctz(stops));
          if (kIdentifierSlowStop[p[length]]) [[unlikely]] {
            // `p` has not moved, so the handler reads the whole identifier again from its first
            // byte.
            return call_handler(lexer, p, handle_identifier);
          }
          p += length;
          return identifier_kind(bytes, length);
        }
        // 16 bytes and more: longer than any keyword.
        const std::uint8_t* tail = scan_identifier_tail(source, p + 16);
        if (tail < source.end && kIdentifierSlowStop[*tail]) [[unlikely]] {
          return call_handler(lexer, p, handle_identifier);
        }
        p = tail;
        return TokenKind::Ident;
      }
#endif
      return call_handler(lexer, p, handle_identifier);
    }
    case ByteClass::Single:
      ++p;
      return kSingleKinds[byte];
    case ByteClass::LineBreak:
      // Only the version for a token within a line passes a line break on to `lex_token<true>`.
      // That version compiles this part away, so the inlining stops after one step instead of
      // recursing.
      if constexpr (!AtLineStart) {
        source.position = p;
        skip_line_break(lexer);
        p = source.position;
        // Too close to the end, the loop of `next_token` takes over.
        if (source.end - p < 2) return TokenKind::Skip;
        lexer.token.start = source.offset_of(p);
        return lex_token<true>(lexer, p, *p);
      }
      // At the start of a line the line breaks are behind: only the handler table (which skips
      // the break) would be left.
      break;
    case ByteClass::Dot:
      return call_handler(lexer, p, handle_dot);
    case ByteClass::Equals:
      return call_handler(lexer, p, handle_equals);
    case ByteClass::String:
      return call_handler(lexer, p, handle_string);
    case ByteClass::Template:
      return call_handler(lexer, p, handle_template);
    case ByteClass::Zero:
      return call_handler(lexer, p, handle_number_zero);
    case ByteClass::Decimal:
      return call_handler(lexer, p, handle_decimal_number);
    case ByteClass::Slash:
      return call_handler(lexer, p, handle_slash);
    case ByteClass::Plus:
      return call_handler(lexer, p, handle_plus);
    case ByteClass::Minus:
      return call_handler(lexer, p, handle_minus);
    case ByteClass::Star:
      return call_handler(lexer, p, handle_star);
    case ByteClass::Bang:
      return call_handler(lexer, p, handle_bang);
    case ByteClass::Amp:
      return call_handler(lexer, p, kByteHandlers['&']);
    case ByteClass::Pipe:
      return call_handler(lexer, p, kByteHandlers['|']);
    case ByteClass::LessThan:
      return call_handler(lexer, p, handle_less_than);
    case ByteClass::Question:
      return call_handler(lexer, p, handle_question);
    case ByteClass::Other:
      break;
  }
  return call_handler(lexer, p, kByteHandlers[byte]);
}

}  // namespace
}  // namespace lexer_detail

// Handles the last byte of the text or none at all, where `next_token` may not read two bytes.
// Trivia uses up the one byte left, so a `Skip` here can only mean the end, and `Eof` starts
// there.
TokenKind Lexer::next_token_at_end() {
  token.start = source.offset();
  if (source.at_end()) return TokenKind::Eof;
  TokenKind kind = kByteHandlers[*source.position](*this);
  if (kind == TokenKind::Skip) {
    token.start = source.offset();
    return TokenKind::Eof;
  }
  return kind;
}

LexToken Lexer::next_token() {
  // These flags describe the comments before the token about to be read, so they are cleared for
  // each one. `peek_token` comes through here too and its checkpoint does not hold them, so read
  // them before peeking.
  trivia.has_pure_comment = false;
  trivia.has_no_side_effects_comment = false;
  // The cursor stays in a register while tokens are read in place.
  const std::uint8_t* p = source.position;
  TokenKind kind;
  for (;;) {
    if (source.end - p < 2) [[unlikely]] {
      source.position = p;
      kind = next_token_at_end();
      p = source.position;
      break;
    }
    // Single spaces between tokens are the common case: skip one without a call (and without a
    // branch, which would be mispredicted as often as not). Both bytes are loaded at once, so
    // that the jump on the token's first byte does not wait for a second load after the first.
    std::uint8_t first = p[0];
    std::uint8_t second = p[1];
    bool space = first == ' ';
    // Adds 1 for a space and 0 otherwise; the byte now at `p` is `second` or `first`, which is
    // passed on without reading it again. Further spaces come back as `Skip` and go round the
    // loop.
    p += space;
    token.start = source.offset_of(p);
    kind = lexer_detail::lex_token<false>(*this, p, space ? second : first);
    // After trivia the loop starts over and sets `token.start` anew, so a token does not begin at
    // the space or comment before it.
    if (kind != TokenKind::Skip) break;
  }
  source.position = p;
  return finish_token(kind);
}

}  // namespace velk
