/*
 * Scans comment texts for `@jsx` words that carry a value. One scanner hands each kind and value
 * to a callback: the yes-or-no query only notes that it was called, while the reader walks the
 * comment list, gathers names and comments, and decides after the last one whether `React` joins
 * the names. The values are views into the scanned text.
 */
#include "ast/jsx_pragmas.h"

namespace velk {

namespace {

enum class PragmaKind : std::uint8_t { None, Factory, Fragment, ImportSource, Runtime };

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A value runs to white space or to the `*` of a closing `*/`.
bool is_value_byte(char c) { return !is_space(c) && c != '*'; }

PragmaKind pragma_kind(std::string_view suffix) {
  if (suffix.empty()) return PragmaKind::Factory;
  if (suffix == "Frag") return PragmaKind::Fragment;
  if (suffix == "ImportSource") return PragmaKind::ImportSource;
  if (suffix == "Runtime") return PragmaKind::Runtime;
  return PragmaKind::None;
}

// Calls `found(kind, value)` for each `@jsx…` word of the text that a value follows.
template <class Found>
void for_each_pragma(std::string_view text, Found&& found) {
  const std::size_t n = text.size();
  std::size_t at = 0;
  while ((at = text.find("@jsx", at)) != std::string_view::npos) {
    std::size_t end = at + 4;
    while (end < n && is_letter(text[end])) ++end;
    const PragmaKind kind = pragma_kind(text.substr(at + 4, end - at - 4));
    // Moving on before the checks makes each rejected word advance the search: `@jsx@jsx h` drops
    // the first word for want of white space and still finds the second.
    at = end;
    if (kind == PragmaKind::None || end >= n || !is_space(text[end])) continue;
    std::size_t value = end;
    while (value < n && is_space(text[value])) ++value;
    std::size_t value_end = value;
    while (value_end < n && is_value_byte(text[value_end])) ++value_end;
    if (value_end == value) continue;
    found(kind, text.substr(value, value_end - value));
    at = value_end;
  }
}

std::string_view first_name(std::string_view dotted) { return dotted.substr(0, dotted.find('.')); }

}  // namespace

bool has_jsx_pragma(std::string_view comment_text) {
  bool any = false;
  for_each_pragma(comment_text, [&](PragmaKind, std::string_view) { any = true; });
  return any;
}

JsxPragmas read_jsx_pragmas(std::string_view source_text, const ArenaVector<Comment>& comments) {
  JsxPragmas pragmas;
  bool factory = false;
  bool fragment = false;
  bool automatic = false;
  for (const Comment& comment : comments) {
    if (comment.end > source_text.size() || comment.start >= comment.end) continue;
    const std::string_view text = source_text.substr(comment.start, comment.end - comment.start);
    bool any = false;
    for_each_pragma(text, [&](PragmaKind kind, std::string_view value) {
      any = true;
      switch (kind) {
        case PragmaKind::Factory:
        case PragmaKind::Fragment:
          (kind == PragmaKind::Factory ? factory : fragment) = true;
          if (!first_name(value).empty()) pragmas.binding_names.insert(first_name(value));
          break;
        case PragmaKind::ImportSource:
          automatic = true;
          break;
        case PragmaKind::Runtime:
          if (value == "automatic") automatic = true;
          break;
        case PragmaKind::None:
          break;
      }
    });
    // Points into the caller's vector, which must outlive the result and not reallocate.
    if (any) pragmas.comments.push_back(&comment);
  }
  if (!automatic && (!factory || !fragment)) pragmas.binding_names.insert("React");
  return pragmas;
}

}  // namespace velk
