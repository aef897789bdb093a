#pragma once

#include <cstdint>
#include <optional>

#include "allocator/heap.h"
#include "ast/comment.h"
#include "ast/operators.h"
#include "sourcemap/source_map.h"

namespace velk {

// What happens to legal comments (those opening with "!" or carrying @license / @preserve).
enum class LegalCommentKind : std::uint8_t {
  None = 0,      // no special treatment
  Inline = 1,    // printed where they stand, like other comments
  Eof = 2,       // gathered and printed at the end of the output
  Linked = 3,    // gathered and returned; the output ends with a pointer comment naming `path`
  External = 4,  // gathered and returned; nothing printed for them
};

struct LegalComment {
  LegalCommentKind kind = LegalCommentKind::Inline;
  String path;  // only for Linked
};

struct CodegenSettings {
  // A source map is built exactly when this is present.
  std::optional<String> source_map_path;
  LegalComment legal_comments;
  bool comments = true;
  bool jsdoc_comments = true;
  bool annotation_comments = true;
  std::uint64_t indent_width = 1;
  std::uint32_t initial_indent = 0;
  bool single_quote = false;
  // No optional whitespace, and string quotes chosen per string.
  bool minify = false;
  // Minified strings may print in backticks when that is shortest; off for engines without
  // template literals.
  bool backtick_strings = true;
  // `{a: a}` may print as `{a}` (object literals and destructuring); off for engines without
  // shorthand properties, where only a property the source already wrote short stays short.
  bool shorthand_properties = true;
  std::uint8_t indent_char = '\t';
};

struct CodegenOutput {
  String code;
  Vec<Comment> legal_comments;
  std::optional<SourceMap> map;
};

// Context flags that every expression printer receives.
using PrintContext = std::uint8_t;
// An unparenthesized binary "in" would be misread here (for-statement heads).
inline constexpr PrintContext FORBID_IN = 0x1;
// A call must not appear unparenthesized (inside the callee of "new").
inline constexpr PrintContext FORBID_CALL = 0x2;
// Printing inside a TypeScript type.
inline constexpr PrintContext TYPESCRIPT = 0x4;

}  // namespace velk
