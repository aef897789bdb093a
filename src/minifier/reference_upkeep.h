#pragma once

// Keeping the reference tables current while a pass discards code. The driver drops the
// references of discarded code only after each pass; a fold that discards an identifier of a
// rarely read binding says so at once, so that the folds asking how often that binding is read
// (single-use inlining, unused removal) see the new count in the same pass, not one pass later.

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// The identifier has left the tree for good (no live node holds its reference): its reference
// leaves the binding's list and the pass's recorded read and write counts. Only for bindings with
// few references, so that the list search stays short; the clean-up after the pass catches the
// rest.
void forget_discarded_reference(const IdentifierReference& identifier, PeepholeState& state);

// A rewrite made the reference read as well as written (`x = x + 1` to `x += 1`): the functions
// that refer to its binding are walked again, since what they saw of it has changed.
void add_read_to_reference(ReferenceId id, PeepholeState& state);

}  // namespace velk
