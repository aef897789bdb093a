#pragma once

// Expressions whose value only matters for its truthiness (tests of `if`, loops and conditionals,
// the operand of `!`): `x != 0` as `x` for a 32-bit integer `x`, `!!x` as `x`, and logical and
// conditional expressions without their constant boolean parts.

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// Rewrites the slot in place; sets `changed` when it rewrites.
void minimize_boolean_context_expression(Expression* slot, PeepholeState& state);

}  // namespace velk
