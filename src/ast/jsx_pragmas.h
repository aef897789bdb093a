#pragma once

// The comments that tell a JSX compiler what the elements of a file call: `@jsx h`,
// `@jsxFrag Fragment`, `@jsxImportSource preact` and `@jsxRuntime classic`. The compiler reads
// them after minification, so they reach the output, and the bindings they name are used by
// every element.

#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/comment.h"

namespace velk {

struct JsxPragmas {
  // The comments that hold at least one pragma, in source order.
  Vec<const Comment*> comments;
  // The first name of every factory and fragment they give (`React` of `React.createElement`),
  // borrowed from the source text. Without a `@jsx` or `@jsxFrag` pragma, and without one that
  // asks for the automatic runtime, elements call `React.createElement` and `React.Fragment`,
  // so `React` is among them then.
  FlatHashSet<std::string_view> binding_names;
};

JsxPragmas read_jsx_pragmas(std::string_view source_text, const ArenaVector<Comment>& comments);

// Whether the text of one comment holds a pragma.
bool has_jsx_pragma(std::string_view comment_text);

}  // namespace velk
