// The lexer core: the cursor, the first-byte dispatch, punctuators, look-ahead and checkpoints.

#include "parser/lexer/lexer.h"

#include <cstring>

#include "allocator/fatal.h"
#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/lexer/lexer_internal.h"

namespace velk {

using lexer_detail::ByteHandler;
using lexer_detail::is_ascii_digit;
using lexer_detail::kByteHandlers;

std::uint32_t Source::code_point_at(const std::uint8_t* p, std::uint32_t* length) const {
  std::uint32_t b0 = p[0];
  if (b0 < 0x80) {
    *length = 1;
    return b0;
  }
  std::uint32_t need = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  std::size_t available = static_cast<std::size_t>(end - p);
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
  return static_cast<const std::uint8_t*>(
      memmem(from, static_cast<std::size_t>(end - from), "*/", 2));
}

Lexer::Lexer(Allocator& arena, std::string_view source_text, SourceType type)
    : allocator(&arena), source_type(type) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(source_text.data());
  source.start = bytes;
  source.end = bytes + source_text.size();
  source.position = bytes;
  source.scan_limit = source_text.size() >= 32 ? source.end - 32 : nullptr;
  token.is_on_new_line = true;
}

void Lexer::attach_pending_comments(std::uint32_t token_start) {
  auto count = static_cast<std::uint32_t>(trivia.comments.size());
  for (std::uint32_t i = trivia.pending_start; i < count; ++i) {
    trivia.comments[i].position = CommentPosition::Leading;
    trivia.comments[i].attached_to = token_start;
  }
  trivia.pending_start = count;
}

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
  trivia.has_pure_comment = false;
  trivia.has_no_side_effects_comment = false;
  TokenKind kind;
  for (;;) {
    if (source.end - source.position < 2) {
      kind = next_token_at_end();
      break;
    }
    // Single spaces between tokens are the common case: skip one without a call (and without a
    // branch, which would be mispredicted as often as not).
    source.position += *source.position == ' ';
    token.start = source.offset();
    kind = kByteHandlers[*source.position](*this);
    if (kind != TokenKind::Skip) break;
  }
  return finish_token(kind);
}

LexToken Lexer::peek_token() {
  LexerCheckpoint saved = checkpoint();
  LexToken peeked = next_token();
  restore_lexer(std::move(saved));
  return peeked;
}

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
  std::uint32_t closing =
      token.kind == TokenKind::TemplateHead || token.kind == TokenKind::TemplateMiddle ? 2 : 1;
  VELK_ASSERT(token.end >= token.start + 1 + closing, "template part shorter than its delimiters");
  return ArenaStringView(reinterpret_cast<const char*>(source.start) + token.start + 1,
                         token.end - token.start - 1 - closing);
}

}  // namespace

ArenaStringView Lexer::template_cooked_value(const LexToken& part) const {
  VELK_ASSERT(is_template_part(part.kind), "template value of a token that is no template part");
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
  escaped_strings.insert_or_assign(token.start, value);
  token.escaped = true;
}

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

std::optional<LexToken> Lexer::read_hashbang() {
  if (source.remaining() < 2 || source.start[0] != '#' || source.start[1] != '!') {
    return std::nullopt;
  }
  const std::uint8_t* p = source.start + 2;
  while (p < source.end) {
    std::uint8_t byte = *p;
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
  lexer.error(diagnostics::invalid_character(byte, Span(lexer.token.start, lexer.source.offset())));
  return TokenKind::Undetermined;
}

TokenKind handle_invalid_utf8(Lexer&) {
  fatal_error("the lexer met a byte that starts no UTF-8 character");
}

template <TokenKind Kind>
TokenKind single(Lexer& lexer) {
  ++lexer.source.position;
  return Kind;
}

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
  std::uint32_t next = peek_byte(source, 1);
  if (next == '.' && peek_byte(source, 2) == '.') {
    source.position += 3;
    return TokenKind::Dot3;
  }
  if (is_ascii_digit(next)) return read_number_from_point(lexer);
  ++source.position;
  return TokenKind::Dot;
}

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
  table['>'] = single<TokenKind::RAngle>;
  table['?'] = handle_question;
  table['.'] = handle_dot;
  table['/'] = handle_slash;
  table['@'] = single<TokenKind::At>;
  table['~'] = single<TokenKind::Tilde>;
  table['('] = single<TokenKind::LParen>;
  table[')'] = single<TokenKind::RParen>;
  table['['] = single<TokenKind::LBrack>;
  table[']'] = single<TokenKind::RBrack>;
  table['{'] = single<TokenKind::LCurly>;
  table['}'] = single<TokenKind::RCurly>;
  table[':'] = single<TokenKind::Colon>;
  table[';'] = single<TokenKind::Semicolon>;
  table[','] = single<TokenKind::Comma>;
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
  table['a'] = handle_identifier_a;
  table['b'] = handle_identifier_b;
  table['c'] = handle_identifier_c;
  table['d'] = handle_identifier_d;
  table['e'] = handle_identifier_e;
  table['f'] = handle_identifier_f;
  table['g'] = handle_identifier_g;
  table['i'] = handle_identifier_i;
  table['k'] = handle_identifier_k;
  table['l'] = handle_identifier_l;
  table['m'] = handle_identifier_m;
  table['n'] = handle_identifier_n;
  table['o'] = handle_identifier_o;
  table['p'] = handle_identifier_p;
  table['r'] = handle_identifier_r;
  table['s'] = handle_identifier_s;
  table['t'] = handle_identifier_t;
  table['u'] = handle_identifier_u;
  table['v'] = handle_identifier_v;
  table['w'] = handle_identifier_w;
  table['y'] = handle_identifier_y;
  for (unsigned b = 0xC2; b <= 0xF4; ++b) table[b] = handle_non_ascii;
  return table;
}

}  // namespace

const std::array<ByteHandler, 256> kByteHandlers = make_byte_handlers();

}  // namespace lexer_detail
}  // namespace velk
