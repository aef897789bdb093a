#include "ast/ts_directives.h"

namespace velk {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool is_line_break(char c) { return c == '\n' || c == '\r'; }

bool is_space(char c) { return is_blank(c) || is_line_break(c); }

// ASCII case folding is enough: every name compared here is ASCII.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && is_space(text[i])) ++i;
  return i;
}

std::string_view text_of(std::string_view source_text, const Comment& comment) {
  if (comment.end > source_text.size() || comment.start >= comment.end) return {};
  return source_text.substr(comment.start, comment.end - comment.start);
}

// `/// <name …/>` with one of the names the compiler reads.
bool is_triple_slash_directive(std::string_view text) {
  if (!starts_with(text, "///")) return false;
  std::size_t i = skip_blanks(text, 3);
  if (i >= text.size() || text[i] != '<') return false;
  const std::size_t name_start = ++i;
  while (i < text.size() && !is_space(text[i])) ++i;
  if (i == name_start || i >= text.size()) return false;
  const std::string_view name = text.substr(name_start, i - name_start);
  if (text.find("/>", i + 1) == std::string_view::npos) return false;
  return equals_ignoring_case(name, "reference") || equals_ignoring_case(name, "amd-module") ||
         equals_ignoring_case(name, "amd-dependency");
}

// `// @name`, ended by the comment, white space or `:`; gives the name.
std::string_view single_line_pragma_name(std::string_view text) {
  if (!starts_with(text, "//")) return {};
  std::size_t i = 2;
  if (i < text.size() && text[i] == '/') ++i;
  i = skip_blanks(text, i);
  if (i >= text.size() || text[i] != '@') return {};
  const std::size_t name_start = ++i;
  while (i < text.size() && !is_space(text[i]) && text[i] != ':') ++i;
  return text.substr(name_start, i - name_start);
}

bool is_check_directive(std::string_view text) {
  const std::string_view name = single_line_pragma_name(text);
  return equals_ignoring_case(name, "ts-check") || equals_ignoring_case(name, "ts-nocheck");
}

bool is_suppression_word(std::string_view rest) {
  return starts_with(rest, "@ts-expect-error") || starts_with(rest, "@ts-ignore");
}

// The compiler matches a line comment from its start and a block comment on its last line.
bool is_suppression(const Comment& comment, std::string_view text) {
  if (text.size() < 4) return false;
  if (comment.is_line()) {
    std::size_t i = 2;
    if (i < text.size() && text[i] == '/') ++i;
    return is_suppression_word(text.substr(skip_blanks(text, i)));
  }
  std::size_t line = text.find_last_of("\r\n");
  std::size_t i = line == std::string_view::npos ? 0 : line + 1;
  while (i < text.size() && is_blank(text[i])) ++i;
  while (i < text.size() && (text[i] == '/' || text[i] == '*')) ++i;
  return is_suppression_word(text.substr(skip_blanks(text, i)));
}

}  // namespace

Vec<const Comment*> read_file_directive_comments(std::string_view source_text,
                                                 const ArenaVector<Comment>& comments,
                                                 std::uint32_t start, bool typescript) {
  Vec<const Comment*> found;
  std::size_t at = start;
  for (const Comment& comment : comments) {
    if (comment.start < start) continue;
    at = skip_blanks(source_text, at);
    // Only the comments before the first token count.
    if (comment.start != at) break;
    at = comment.end;
    if (!comment.is_line()) continue;
    const std::string_view text = text_of(source_text, comment);
    if (typescript ? is_triple_slash_directive(text) || is_check_directive(text)
                   : equals_ignoring_case(single_line_pragma_name(text), "ts-nocheck")) {
      found.push_back(&comment);
    }
  }
  return found;
}

Vec<SuppressionComment> read_suppression_comments(std::string_view source_text,
                                                  const ArenaVector<Comment>& comments) {
  Vec<SuppressionComment> found;
  const std::uint32_t n = comments.size();
  // The last scan: the comments before `scanned` were passed over, to the token at `token`, or to
  // a block comment (`blocked`). A suppression among the line comments it passed over covers the
  // same token: each comment is passed over once however many suppressions stand in a row.
  std::uint32_t scanned = 0;
  std::size_t token = 0;
  bool blocked = true;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Comment& comment = comments[i];
    if (!is_suppression(comment, text_of(source_text, comment))) continue;
    if (i < scanned) {
      if (!blocked && token < source_text.size()) {
        found.push_back(SuppressionComment{&comment, static_cast<std::uint32_t>(token)});
      }
      continue;
    }
    // The covered line is the next one with code; a line comment ends at its line break.
    bool new_line = comment.is_line();
    std::size_t at = comment.end;
    std::uint32_t next = i + 1;
    blocked = false;
    for (;;) {
      while (at < source_text.size() && is_space(source_text[at])) {
        if (is_line_break(source_text[at])) new_line = true;
        ++at;
      }
      if (next < n && comments[next].start == at) {
        if (!comments[next].is_line()) {
          blocked = true;
          break;
        }
        at = comments[next].end;
        ++next;
        new_line = true;
        continue;
      }
      break;
    }
    scanned = next;
    token = at;
    if (!blocked && new_line && at < source_text.size()) {
      found.push_back(SuppressionComment{&comment, static_cast<std::uint32_t>(at)});
    }
  }
  return found;
}

}  // namespace velk
