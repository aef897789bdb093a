// Literal values: booleans, null, strings, numbers in every base, BigInts, regular expressions
// and templates.

#include <gmp.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "ecmascript/numbers/string_to_number.h"
#include "parser/diagnostics/lexer_diagnostics.h"
#include "parser/parser.h"
#include "regular_expression/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

// `text` without `_` separators, copied into the arena only when it holds one.
std::string_view without_separators(ParserState& p, std::string_view text) {
  if (text.find('_') == std::string_view::npos) return text;
  StringBuilder builder = StringBuilder::with_capacity(text.size(), p.arena());
  for (char c : text) {
    if (c != '_') builder.push_byte(static_cast<std::uint8_t>(c));
  }
  return builder.into_text().view();
}

// Setting bit 0x20 turns an upper case letter into lower case: `F` becomes `f`, 5 places after
// `a`, giving 15. Nothing is validated, so the character must be a digit of the base in use.
std::uint32_t digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  return static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
}

// Accumulates digits of `base` into 64 bits, skipping separators; the caller guarantees that the
// digits fit.
double accumulate_digits(std::string_view digits, std::uint32_t base) {
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c == '_') continue;
    value = value * base + digit_value(c);
  }
  // The integer is exact up to here, so the conversion to double is the only rounding.
  return static_cast<double>(value);
}

struct NumberValue {
  double value = 0;
  NumberBase base = NumberBase::Decimal;
};

// Short literals go through 64-bit accumulation and longer ones through the dedicated converters.
// The length tests count separators as digits, which can only send a literal to the slower path,
// not overflow the fast one.
NumberValue number_value(ParserState& p, TokenKind kind, std::string_view raw, bool separators) {
  switch (kind) {
    case TokenKind::Decimal: {
      // Nineteen decimal digits stay below 10^19, which is less than 2^64 (about 1.8 * 10^19); a
      // twentieth could overflow.
      if (raw.size() < 20) return {accumulate_digits(raw, 10), NumberBase::Decimal};
      return {decimal_text_to_double(without_separators(p, raw)), NumberBase::Decimal};
    }
    case TokenKind::Binary: {
      std::string_view digits = raw.substr(2);
      if (digits.empty()) return {0, NumberBase::Binary};
      if (digits.size() <= 64) return {accumulate_digits(digits, 2), NumberBase::Binary};
      return {separators ? binary_digits_with_separators_to_double(digits)
                         : binary_digits_to_double(digits),
              NumberBase::Binary};
    }
    case TokenKind::Octal: {
      // `0o17` has a prefix of two characters, the old form `017` only its leading zero.
      std::size_t prefix = raw.size() >= 2 && (raw[1] == 'o' || raw[1] == 'O') ? 2 : 1;
      std::string_view digits = raw.substr(prefix);
      if (digits.empty()) return {0, NumberBase::Octal};
      // 21 octal digits take 63 bits; 22 could need 66.
      if (digits.size() < 22) return {accumulate_digits(digits, 8), NumberBase::Octal};
      return {separators ? octal_digits_with_separators_to_double(digits)
                         : octal_digits_to_double(digits),
              NumberBase::Octal};
    }
    case TokenKind::Hex: {
      std::string_view digits = raw.substr(2);
      if (digits.empty()) return {0, NumberBase::Hex};
      if (digits.size() <= 16) return {accumulate_digits(digits, 16), NumberBase::Hex};
      return {
          separators ? hex_digits_with_separators_to_double(digits) : hex_digits_to_double(digits),
          NumberBase::Hex};
    }
    default: {
      // `std::from_chars` stops at an underscore, so separators have to go before the text reaches
      // it.
      std::string_view text = without_separators(p, raw);
      double value = 0;
      auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::general);
      // On overflow or underflow, as with `1e400`, from_chars leaves `value` untouched, so the
      // other converter has to supply the result.
      if (error == std::errc::result_out_of_range) {
        value = decimal_text_to_double(text);
      } else if (error != std::errc() || stop != text.data() + text.size()) {
        p.set_fatal_error(invalid_number("invalid float", p.token_span()));
        return {0, NumberBase::Float};
      }
      NumberBase base = NumberBase::Float;
      // An exponent literal with an integral or infinite value counts as decimal: `1e3` is
      // Decimal, `1e-3` is Float. A token of kind Float stays Float even when its value is whole,
      // as in `1.0`.
      if (kind != TokenKind::Float && (!std::isfinite(value) || value == std::trunc(value))) {
        base = NumberBase::Decimal;
      }
      return {value, base};
    }
  }
}

// The decimal digits of a BigInt written in base 2, 8 or 16.
ArenaStringView bigint_to_decimal(ParserState& p, std::string_view digits, int base) {
  // mpz_set_str needs text ending in a null character, which a view does not promise. It also
  // knows no `_` separators, so the caller removes them along with the base prefix.
  String text(digits.data(), digits.size());
  mpz_t value;
  mpz_init(value);
  // Empty or rejected digits give zero instead of an unset result.
  if (text.empty() || mpz_set_str(value, text.c_str(), base) != 0) mpz_set_ui(value, 0);
  // GMP asks for two bytes beyond mpz_sizeinbase, for a sign and the terminating null. The size
  // itself may be one too large in base 10, so the final length is measured from the text written.
  std::size_t size = mpz_sizeinbase(value, 10) + 2;
  char* buffer = static_cast<char*>(p.arena().alloc(size, 1));
  mpz_get_str(buffer, 10, value);
  mpz_clear(value);
  return ArenaStringView(buffer, std::char_traits<char>::length(buffer));
}

// The current token was lexed as `/` or `/=`. The lexer now reads it again as a regular
// expression, and the result replaces `p.token`.
Expression parse_regexp_literal(ParserState& p) {
  // Counting beforehand tells an error raised by this read from those already in the list.
  const std::size_t errors_before = p.lexer.errors.size();
  RegExpToken read = p.lexer.read_regex(p.kind());
  p.token = read.token;
  if (p.lexer.errors.size() > errors_before) {
    // This literal's own lexer error stops the parse, as it does for any malformed token.
    VelkDiagnostic last = std::move(p.lexer.errors.back());
    p.lexer.errors.pop_back();
    p.set_fatal_error(std::move(last));
    p.bump();
    RegExpLiteral* node = p.arena().make<RegExpLiteral>();
    node->span = Span();
    node->pattern = ArenaStringView();
    return Expression(node);
  }
  // A copy, because `bump` replaces `p.token` while the span and raw text are still needed.
  const LexToken token = p.token;
  // For `/ab/gi` at 10 the closing slash is at 13 and the token ends at 16: the pattern is 2 bytes
  // from 11, the flags 2 bytes from 14. Counting from `token.start` keeps the `=` of a `/=` token
  // in the pattern.
  std::string_view pattern =
      p.source_text.substr(token.start + 1, read.closing_slash - token.start - 1);
  std::string_view flags =
      p.source_text.substr(read.closing_slash + 1, token.end - read.closing_slash - 1);
  p.bump();
  RegExpLiteral* node = p.arena().make<RegExpLiteral>();
  node->span = token.span();
  node->pattern = ArenaStringView(pattern);
  node->flags = read.flags;
  node->raw = ArenaStringView(p.source_text.substr(token.start, token.end - token.start));
  if (p.options.parse_regex_patterns) {
    regex::RegexParseRequest request;
    request.allocator = p.allocator;
    request.pattern_text = pattern;
    request.flags_text = flags;
    // Both offsets count from the start of the source text, so the pattern parser can place its
    // errors in the file.
    request.pattern_offset = token.start + 1;
    request.flags_offset = read.closing_slash + 1;
    regex::RegexParseResult result = regex::parse_regex_literal(request);
    if (result.ok()) {
      node->parsed_pattern = p.arena().make<RegexPattern>(std::move(result.value()));
    } else {
      // A bad pattern is not fatal: the node is still returned, only without `parsed_pattern`.
      p.push_error(result.take_error());
    }
  }
  if (read.flags.contains(regex::RegExpFlags::U) && read.flags.contains(regex::RegExpFlags::V)) {
    p.push_error(reg_exp_flags_u_and_v(node->span));
  }
  return Expression(node);
}

// The raw text of a template part: CR LF and lone CR become LF.
ArenaStringView normalize_line_ends(ParserState& p, std::string_view text) {
  if (text.find('\r') == std::string_view::npos) return ArenaStringView(text);
  StringBuilder builder = StringBuilder::with_capacity(text.size(), p.arena());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      builder.push_byte('\n');
      // The LF of a CR LF pair is skipped since the CR has already produced one: `a\r\nb\rc`
      // becomes `a\nb\nc`.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      builder.push_byte(static_cast<std::uint8_t>(text[i]));
    }
  }
  return builder.into_text();
}

// The raw text of a template part from `start` with every lone surrogate of the caller's text
// written as its escape, which cooks to the same code unit. After a backslash that escapes it,
// the character already cooks to itself, and the backslash begins the escape.
std::string_view with_lone_surrogate_escapes(ParserState& p, std::uint32_t start,
                                             std::string_view text) {
  constexpr char kDigits[] = "0123456789abcdef";
  StringBuilder builder = StringBuilder::with_capacity(text.size() + 8, p.arena());
  bool escaping = false;
  for (std::size_t i = 0; i < text.size();) {
    // Lone surrogates are found by their offset in the source and not by their bytes, so `text`
    // must be the unmodified source starting at `start`.
    const SourceLoneSurrogate* lone =
        p.lexer.lone_surrogate_at(start + static_cast<std::uint32_t>(i));
    if (lone == nullptr) {
      // A backslash that is itself escaped does not escape what follows, so in a run of
      // backslashes the flag alternates.
      escaping = text[i] == '\\' && !escaping;
      builder.push_byte(static_cast<std::uint8_t>(text[i]));
      ++i;
      continue;
    }
    builder.write_string(escaping ? "u" : "\\u");
    escaping = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      builder.push_byte(static_cast<std::uint8_t>(kDigits[(lone->code_unit >> shift) & 0xF]));
    }
    // A surrogate takes three bytes of the text.
    i += 3;
  }
  return builder.into_text();
}

}  // namespace

// The token is copied up front because each branch moves past it before or after building its
// node. A token that starts no literal is reported and yields a placeholder, so callers still
// receive an expression.
Expression parse_literal_expression(ParserState& p) {
  const LexToken token = p.token;
  const TokenKind kind = token.kind;
  switch (kind) {
    case TokenKind::True:
    case TokenKind::False: {
      p.advance();
      BooleanLiteral* node = p.arena().make<BooleanLiteral>();
      node->span = token.span();
      node->value = kind == TokenKind::True;
      return Expression(node);
    }
    case TokenKind::Null: {
      p.advance();
      NullLiteral* node = p.arena().make<NullLiteral>();
      node->span = token.span();
      return Expression(node);
    }
    case TokenKind::Str: {
      StringLiteral* node = p.arena().make<StringLiteral>();
      node->span = token.span();
      // The value and raw text are read from the current token, so both must be taken before
      // `bump`.
      node->value = p.token_value();
      node->raw = ArenaStringView(p.token_source());
      node->lone_surrogates = token.lone_surrogates ? 1 : 0;
      p.bump();
      return Expression(node);
    }
    case TokenKind::Slash:
    case TokenKind::SlashEq:
      return parse_regexp_literal(p);
    default:
      break;
  }
  if (is_bigint_kind(kind)) {
    std::string_view raw = p.token_source();
    VELK_ASSERT(!raw.empty() && raw.back() == 'n', "BigInt literal without its n");
    std::string_view digits = raw.substr(0, raw.size() - 1);
    // The base is the distance from DecimalBigInt, so the BigInt token kinds and the members of
    // BigIntBase must stay in the same order. Reordering one alone would give literals the wrong
    // base.
    BigIntBase base =
        static_cast<BigIntBase>(kind_number(kind) - kind_number(TokenKind::DecimalBigInt));
    // The prefix goes first, then the separators: `0xF_Fn` shrinks to `0xF_F`, `F_F` and `FF`,
    // which is stored as 255.
    if (base != BigIntBase::Decimal) digits = digits.substr(2);
    if (token.has_separator) digits = without_separators(p, digits);
    BigIntLiteral* node = p.arena().make<BigIntLiteral>();
    node->span = token.span();
    node->raw = ArenaStringView(raw);
    node->base = base;
    switch (base) {
      case BigIntBase::Decimal:
        node->value = ArenaStringView(digits);
        break;
      case BigIntBase::Binary:
        node->value = bigint_to_decimal(p, digits, 2);
        break;
      case BigIntBase::Octal:
        node->value = bigint_to_decimal(p, digits, 8);
        break;
      case BigIntBase::Hex:
        node->value = bigint_to_decimal(p, digits, 16);
        break;
    }
    p.bump();
    return Expression(node);
  }
  if (is_number_kind(kind)) {
    std::string_view raw = p.token_source();
    // Evaluated before `bump`, since the report of an invalid float uses the span of the current
    // token.
    NumberValue value = number_value(p, kind, raw, token.has_separator);
    NumericLiteral* node = p.arena().make<NumericLiteral>();
    node->span = token.span();
    node->value = value.value;
    node->raw = ArenaStringView(raw);
    node->base = value.base;
    p.bump();
    return Expression(node);
  }
  p.report_unexpected();
  return placeholder_expression(p.arena());
}

TemplateElement parse_template_element(ParserState& p, bool tagged) {
  const LexToken token = p.token;
  const bool is_tail =
      token.kind == TokenKind::NoSubstitutionTemplate || token.kind == TokenKind::TemplateTail;
  // The opening delimiter is one byte, a backtick or `}`; the closing one is a backtick or the two
  // bytes of `${`. A head token at 0 to 5 holding `ab` therefore gets the span 1 to 3.
  const std::uint32_t closing = is_tail ? 1 : 2;
  Span span(token.start + 1, token.end - closing);
  TemplateElement element;
  element.span = span;
  std::string_view text = p.source_of(span);
  // Without escapes the cooked text is the source text itself. With them the lexer supplies it,
  // and an absent value stands for a bad escape, reported below.
  element.cooked = token.escaped ? p.lexer.template_cooked_value(token) : ArenaStringView(text);
  std::string_view raw = text;
  if (p.lexer.first_lone_surrogate_in(span.start, span.end) != nullptr) {
    // Untagged, only the cooked value is seen, and an escape in the raw text keeps it; a tag
    // reads the raw text itself, which cannot hold the code unit.
    p.lexer.mark_lone_surrogates(span.start, span.end, !tagged);
    if (!tagged) raw = with_lone_surrogate_escapes(p, span.start, text);
  }
  // Line ends are normalized last: turning CR LF into LF shortens the text, and the surrogate
  // lookup by source offset would then miss.
  element.raw = normalize_line_ends(p, raw);
  element.tail = is_tail;
  element.lone_surrogates = token.lone_surrogates;
  p.bump();
  // A tagged template may contain a malformed escape, whose cooked value is then undefined; only
  // an untagged one is an error.
  if (element.cooked.is_absent() && !tagged) p.push_error(untagged_template_bad_escape(span));
  return element;
}

// Parts and expressions alternate, so a complete literal has one more quasi than expressions. When
// an error ends the loop early, that relation may not hold.
TemplateLiteral parse_template_literal(ParserState& p, bool tagged) {
  VELK_ASSERT(p.at(TokenKind::NoSubstitutionTemplate) || p.at(TokenKind::TemplateHead),
              "template literal read at a token that starts none");
  const std::uint32_t start = p.token_start();
  TemplateLiteral literal;
  literal.quasis = ArenaVector<TemplateElement>(p.arena());
  literal.expressions = ArenaVector<Expression>(p.arena());
  if (p.at(TokenKind::NoSubstitutionTemplate)) {
    literal.quasis.push(parse_template_element(p, tagged));
  } else {
    literal.quasis.push(parse_template_element(p, tagged));
    while (!p.has_fatal_error()) {
      ContextFlags saved = p.context;
      // `in` is an ordinary operator inside `${ }`, even where the surrounding code forbids it, as
      // in the head of a `for` loop. The saved context comes back right after the expression.
      p.context |= context::IN;
      literal.expressions.push(parse_expression(p));
      p.context = saved;
      if (p.has_fatal_error()) break;
      if (p.at(TokenKind::RCurly)) {
        // The `}` was lexed as punctuation. Reading again from its start turns it into a middle or
        // tail part, and this has to happen before anything moves past it.
        p.token = p.lexer.read_template_continuation(p.token_start());
      }
      if (p.at(TokenKind::TemplateMiddle)) {
        literal.quasis.push(parse_template_element(p, tagged));
      } else if (p.at(TokenKind::TemplateTail)) {
        literal.quasis.push(parse_template_element(p, tagged));
        break;
      } else {
        p.report_expected_kind(TokenKind::TemplateTail);
        p.advance();
        break;
      }
    }
  }
  // The last part has been consumed by now, so the end of the previous token includes the closing
  // backtick.
  literal.span = Span(start, p.previous_token_end);
  return literal;
}

}  // namespace velk
