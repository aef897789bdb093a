#pragma once

// What the generated walkers share: the hook call, the scope-id check and the record of one
// link of a chain walked with a loop.

#include <cstdint>

#include "allocator/fatal.h"
#include "allocator/heap.h"
#include "span/id.h"

// Calls `pass_.name(args..., state_)` when the pass defines such a hook; compiles to nothing
// otherwise, so a pass pays only for the hooks it has.
#define VELK_WALK_HOOK(name, ...)                                            \
  do {                                                                       \
    if constexpr (requires { this->pass_.name(__VA_ARGS__, this->state_); }) \
      this->pass_.name(__VA_ARGS__, this->state_);                           \
  } while (0)

// Returns from the walk of a scope-bearing record, before any hook of it or of what it holds, when
// the pass defines `skip_name` and it says so: a pass may leave out parts it knows need no visit.
#define VELK_WALK_SKIP(name, node)                                                   \
  do {                                                                               \
    if constexpr (requires { this->pass_.skip_##name(node, this->state_); }) {       \
      if (this->pass_.skip_##name(node, this->state_)) return;                       \
    }                                                                                \
  } while (0)

namespace velk {

// Semantic analysis gives every scope-bearing record its scope before a pass runs; a record
// without one means the tree and the tables are out of step.
inline ScopeId checked_scope_id(ScopeId id) {
  if (id.is_none()) fatal_error("a scope-bearing node has no scope id");
  return id;
}

// A record of a chain (a + b + c, a.b.c, A.B.C) entered on the way down, finished on the way up.
struct SpineLink {
  void* slot;  // the enumeration slot that holds the record
  void* node;
  ScopeId saved_scope;
  std::uint8_t tag;
  bool conditional_spine;  // the link continues through its record's conditional spine
};

}  // namespace velk
