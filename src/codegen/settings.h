#pragma once

#include <cstdint>
#include <optional>

#include "allocator/heap.h"
#include "ast/comment.h"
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
  std::uint8_t indent_char = '\t';
};

struct CodegenOutput {
  String code;
  Vec<Comment> legal_comments;
  std::optional<SourceMap> map;
};

// The weakest binding an expression's position accepts; an expression whose own precedence is too
// weak for it is printed in parentheses.
enum class Precedence : std::uint8_t {
  Lowest = 0,
  Comma = 1,
  Spread = 2,
  Yield = 3,
  Assign = 4,
  Conditional = 5,
  Coalesce = 6,
  LogicalOr = 7,
  LogicalAnd = 8,
  BitwiseOr = 9,
  BitwiseXor = 10,
  BitwiseAnd = 11,
  Equals = 12,
  Compare = 13,
  Shift = 14,
  Add = 15,
  Multiply = 16,
  Exponentiation = 17,
  Prefix = 18,
  Postfix = 19,
  New = 20,
  Call = 21,
  Member = 22,
};

constexpr bool operator<(Precedence a, Precedence b) {
  return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b);
}
constexpr bool operator<=(Precedence a, Precedence b) { return !(b < a); }
constexpr bool operator>(Precedence a, Precedence b) { return b < a; }
constexpr bool operator>=(Precedence a, Precedence b) { return !(a < b); }

// Context flags that every expression printer receives.
using PrintContext = std::uint8_t;
// An unparenthesized binary "in" would be misread here (for-statement heads).
inline constexpr PrintContext FORBID_IN = 0x1;
// A call must not appear unparenthesized (inside the callee of "new").
inline constexpr PrintContext FORBID_CALL = 0x2;
// Printing inside a TypeScript type.
inline constexpr PrintContext TYPESCRIPT = 0x4;

}  // namespace velk
