#include "codegen/source_scan.h"

#include "data_structures/text.h"

namespace velk {

namespace {

std::uint8_t byte_at(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// A byte that may continue an identifier; every non-ASCII byte and `\` count, to stay safe.
bool may_continue_identifier(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '$' ||
         b == '_' || b == '\\' || b >= 0x80;
}

bool is_line_terminator_at(std::string_view s, std::size_t i) {
  const std::uint8_t b = byte_at(s, i);
  return b == '\n' || b == '\r' ||
         (b == 0xE2 && i + 2 < s.size() && byte_at(s, i + 1) == 0x80 &&
          (byte_at(s, i + 2) | 1) == 0xA9);
}

// Byte length of the white space or line terminator at `i`, 0 when there is none.
std::size_t space_length_at(std::string_view s, std::size_t i) {
  const std::uint8_t b = byte_at(s, i);
  if (b < 0x80) return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == 0x0B || b == 0x0C;
  if (is_line_terminator_at(s, i)) return 3;
  std::size_t j = i;
  const std::uint32_t cp = decode_utf8(s, j);
  return is_js_single_line_space(cp) ? j - i : 0;
}

// From `i` over white space, comments and (when `close_parens`) `)`, up to `limit` and at most
// kMaxGapScan bytes: the offset of the next other byte, or kNoSourceOffset.
std::uint32_t skip_gap_forward(std::string_view s, std::size_t i, std::size_t limit,
                               bool close_parens) {
  const std::size_t budget_end = i + kMaxGapScan < limit ? i + kMaxGapScan : limit;
  while (i < budget_end) {
    const std::uint8_t b = byte_at(s, i);
    if (b == ')' && close_parens) {
      ++i;
    } else if (b == '/' && i + 1 < limit && byte_at(s, i + 1) == '/') {
      i += 2;
      while (i < budget_end && !is_line_terminator_at(s, i)) ++i;
    } else if (b == '/' && i + 1 < limit && byte_at(s, i + 1) == '*') {
      const std::size_t close = s.substr(0, budget_end).find("*/", i + 2);
      if (close == std::string_view::npos) return kNoSourceOffset;
      i = close + 2;
    } else if (std::size_t n = space_length_at(s, i); n != 0) {
      i += n;
    } else {
      return static_cast<std::uint32_t>(i);
    }
  }
  // The end, or the budget spent (perhaps inside a comment): no token found.
  return kNoSourceOffset;
}

bool is_word(std::string_view text) { return !text.empty() && text[0] >= 'a' && text[0] <= 'z'; }

// Whether the source byte after a punctuator ending in `last` would make it a longer token.
bool extends_punctuator(std::uint8_t last, std::uint8_t next) {
  if (next == '=' || (last == '=' && next == '>')) return true;
  switch (last) {
    case '<':
    case '>':
    case '&':
    case '|':
    case '*':
    case '?':
    case '+':
    case '-':
      return next == last;
    default:
      return false;
  }
}

// The length of the token `text` (or the strict form of a loose equality) at `at`, 0 if absent.
std::size_t operator_length_at(std::string_view s, std::size_t at, std::string_view text) {
  std::size_t length = 0;
  const bool loose_equality =
      text.size() == 2 && text[1] == '=' && (text[0] == '=' || text[0] == '!');
  if (loose_equality && at + 3 <= s.size() && s[at] == text[0] && s[at + 1] == '=' &&
      s[at + 2] == '=') {
    length = 3;
  } else if (s.compare(at, text.size(), text) == 0) {
    length = text.size();
  } else {
    return 0;
  }
  if (at + length >= s.size()) return 0;
  const std::uint8_t next = byte_at(s, at + length);
  if (is_word(text)) return may_continue_identifier(next) ? 0 : length;
  if (extends_punctuator(byte_at(s, at + length - 1), next)) return 0;
  // `<!--` opens a comment in scripts.
  if (text.size() == 1 && text[0] == '<' && s.compare(at, 4, "<!--") == 0) return 0;
  return length;
}

}  // namespace

std::uint32_t find_operator_token(std::string_view source, Span whole, Span left, Span right,
                                  std::string_view text) {
  if (whole.end > source.size() || whole.start >= whole.end) return kNoSourceOffset;
  const bool right_in_place =
      right.start >= whole.start && right.end <= whole.end && right.start < right.end;
  const std::uint32_t limit = right_in_place ? right.start : whole.end;
  if (left.start >= whole.start && left.end <= limit && left.start < left.end) {
    const std::uint32_t at = skip_gap_forward(source, left.end, limit, true);
    if (at == kNoSourceOffset) return kNoSourceOffset;
    const std::size_t length = operator_length_at(source, at, text);
    return length != 0 && at + length <= limit ? at : kNoSourceOffset;
  }
  if (!right_in_place) return kNoSourceOffset;
  // The left side came from elsewhere: the operator is the token just before the right side, when
  // that is the node's own right side (it ends the node, but for closing parentheses) and not a
  // part of it. Scanning backwards cannot tell a comment's text from code, so only spaces, tabs
  // and `(` on the right side's own line are crossed.
  if (whole.end - right.end > kMaxGapScan) return kNoSourceOffset;
  for (std::size_t i = right.end; i < whole.end; ++i) {
    const std::uint8_t b = byte_at(source, i);
    if (b != ')' && b != ' ' && b != '\t' && b != '\n' && b != '\r') return kNoSourceOffset;
  }
  std::size_t end = right.start;
  const std::size_t floor =
      right.start - whole.start > kMaxGapScan ? right.start - kMaxGapScan : whole.start;
  while (end > floor) {
    const std::uint8_t b = byte_at(source, end - 1);
    if (b != ' ' && b != '\t' && b != '(') break;
    --end;
  }
  for (std::size_t length : {text.size(), text.size() + 1}) {
    if (length > end - whole.start) continue;
    const std::size_t at = end - length;
    if (at == whole.start || operator_length_at(source, at, text) != length) continue;
    const std::uint8_t before = byte_at(source, at - 1);
    const bool separated =
        is_word(text) ? before == ' ' || before == '\t' || before == ')' || before == ']' ||
                            before == '"' || before == '\'' || before == '`'
                      : std::string_view("=!<>&|*?+-/%^~").find(static_cast<char>(before)) ==
                            std::string_view::npos;
    if (separated) return static_cast<std::uint32_t>(at);
  }
  return kNoSourceOffset;
}

std::uint32_t find_call_paren(std::string_view source, std::uint32_t from, std::uint32_t limit) {
  if (limit > source.size() || from >= limit) return kNoSourceOffset;
  std::uint32_t at = skip_gap_forward(source, from, limit, true);
  if (at != kNoSourceOffset && source.compare(at, 2, "?.") == 0) {
    at = skip_gap_forward(source, at + 2, limit, false);
  }
  return at != kNoSourceOffset && source[at] == '(' ? at : kNoSourceOffset;
}

bool is_new_keyword_at(std::string_view source, std::uint32_t offset) {
  return offset + 3 < source.size() && source.compare(offset, 3, "new") == 0 &&
         !may_continue_identifier(byte_at(source, offset + 3));
}

}  // namespace velk
