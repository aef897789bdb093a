#pragma once

// Deep copy of the trees that other subsystems own but that hang off syntax-tree records.

#include "allocator/allocator.h"
#include "regular_expression/ast.h"

namespace velk {

// The parsed pattern of a regular-expression literal, moved into `arena` with its literal.
inline RegexPattern* copy_regex_pattern(const RegexPattern* pattern, Allocator& arena) {
  if (pattern == nullptr) return nullptr;
  return arena.make<RegexPattern>(pattern->deep_copy_in(arena));
}

}  // namespace velk
