#pragma once

// Logical expressions in their shortest forms: a strict `null` / `undefined` pair becomes one loose
// comparison with `null`, an assignment guarded by `||`, `&&` or `??` becomes a logical
// assignment where the targets have it, a `typeof x == "object"` test loses its null check, and
// right-nested chains of one operator lean to the left.

#include <optional>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// An identifier, or `x = e` with a plain `=` to an identifier: the name that both read. None for
// anything else.
const IdentifierReference* named_operand(Expression expression);

// Rewrites the slot in place when it holds a LogicalExpression; sets `changed`.
void minimize_logical_expression(Expression* slot, PeepholeState& state);

// `x === null || x === undefined` as `x == null`, `x !== null && x !== void 0` as `x != null`.
std::optional<Expression> fold_null_undefined_pair(Expression& left, Expression& right, Span span,
                                                   BinaryOperator comparison, LogicalOperator op,
                                                   PeepholeState& state);

// Whether assigning to `target` writes the place `expression` reads, with both evaluating the
// same object: the same identifier name, or the same member access on `this` or a local binding.
bool assignment_target_matches(AssignmentTarget target, Expression expression,
                               PeepholeState& state);

// An assignment that becomes a compound one reads its identifier target too.
void mark_target_read(AssignmentTarget target, PeepholeState& state);

// `typeof x == "object" && x !== null` as `typeof x == "object" && !!x` (and the `||` mirror).
std::optional<Expression> fold_typeof_object_null_check(Expression& left, Expression& right,
                                                        Span span, PeepholeState& state,
                                                        bool is_or);

// `a op (b op c)` as `(a op b) op c`.
void rotate_logical_chain(Expression* slot, PeepholeState& state);

// The steps that follow `minimize_logical_expression` in the expression exit hook: the typeof
// null check, then the rotation.
void finish_logical_expression(Expression* slot, PeepholeState& state);

}  // namespace velk
