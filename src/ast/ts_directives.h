#pragma once

// The comments that the TypeScript compiler reads as directives. At the top of a file:
// `/// <reference … />`, `/// <amd-module … />`, `/// <amd-dependency … />`, `// @ts-check` and
// `// @ts-nocheck`. Before a line of code: `// @ts-expect-error` and `// @ts-ignore`, which
// silence the errors of the next line that holds code. The compiler checks the output after
// minification, so these reach it, and a suppression still stands on its own line directly
// before the code it covered.

#include <cstdint>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/comment.h"

namespace velk {

// The comments before the first token of the file (after a hashbang ending at `start`) that are
// file directives, in source order. In JavaScript only `// @ts-nocheck` counts: the output of a
// JavaScript file lost its JSDoc types, so it is never checked more than the input was.
Vec<const Comment*> read_file_directive_comments(std::string_view source_text,
                                                 const ArenaVector<Comment>& comments,
                                                 std::uint32_t start, bool typescript);

// A `@ts-expect-error` or `@ts-ignore` comment and the start of the first token of the line it
// covers (a later line: blank lines and line comments between are passed over).
struct SuppressionComment {
  const Comment* comment;
  std::uint32_t covered;
};

// Every suppression comment whose covered line starts with a token, in source order. One that a
// block comment separates from the code it covers is left out: which line it covers then depends
// on line breaks that the output does not keep.
Vec<SuppressionComment> read_suppression_comments(std::string_view source_text,
                                                  const ArenaVector<Comment>& comments);

}  // namespace velk
