#pragma once

// A comment as the lexer records it. Comments never enter the tree as nodes; the program keeps
// them in one list in source order, and the code generator and the annotation checks read them.

#include <cstdint>

#include "span/span.h"

namespace velk {

enum class CommentKind : std::uint8_t { Line = 0, Block = 1 };

// Which token a comment belongs to: the one after it (Leading) or the one before it (Trailing).
enum class CommentPosition : std::uint8_t { Leading = 0, Trailing = 1 };

// Bits of `Comment::newlines`.
inline constexpr std::uint8_t PRECEDED_BY_NEWLINE = 0x1;
inline constexpr std::uint8_t FOLLOWED_BY_NEWLINE = 0x2;

// What the content of a comment says to later stages.
enum class CommentAnnotation : std::uint8_t {
  None = 0,
  Legal = 1,
  Jsdoc = 2,
  JsdocLegal = 3,
  Pure = 4,
  NoSideEffects = 5,
  Webpack = 6,
  Vite = 7,
  CoverageIgnore = 8,
};

struct Comment {
  // Offset of the first byte of the comment opener.
  std::uint32_t start = 0;
  // A line comment: offset of the terminator that ends it; a block comment: offset after `*/`.
  std::uint32_t end = 0;
  // For a Leading comment the start of the token it leads; 0 otherwise.
  std::uint32_t attached_to = 0;
  CommentKind kind = CommentKind::Line;
  CommentPosition position = CommentPosition::Trailing;
  std::uint8_t newlines = 0;
  CommentAnnotation annotation = CommentAnnotation::None;

  constexpr Span span() const { return Span(start, end); }
  constexpr bool is_line() const { return kind == CommentKind::Line; }
  constexpr bool is_block() const { return kind == CommentKind::Block; }
  constexpr bool is_leading() const { return position == CommentPosition::Leading; }
  constexpr bool is_trailing() const { return position == CommentPosition::Trailing; }
  constexpr bool preceded_by_newline() const { return (newlines & PRECEDED_BY_NEWLINE) != 0; }
  constexpr bool followed_by_newline() const { return (newlines & FOLLOWED_BY_NEWLINE) != 0; }
  constexpr bool is_legal() const {
    return annotation == CommentAnnotation::Legal || annotation == CommentAnnotation::JsdocLegal;
  }
  constexpr bool is_jsdoc() const {
    return annotation == CommentAnnotation::Jsdoc || annotation == CommentAnnotation::JsdocLegal;
  }
  constexpr bool is_pure() const { return annotation == CommentAnnotation::Pure; }
  constexpr bool is_no_side_effects() const {
    return annotation == CommentAnnotation::NoSideEffects;
  }
  friend constexpr bool operator==(const Comment& a, const Comment& b) = default;
};
static_assert(sizeof(Comment) == 16);

}  // namespace velk
