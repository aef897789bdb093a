#pragma once

// `if` statements folded into expressions, empty branches dropped, nested `if`s joined with `&&`,
// and negations removed from tests by swapping the branches; with them the routines that build
// and simplify a logical not.

#include <optional>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// May change the statement in place; a returned statement (an ExpressionStatement, or an
// EmptyStatement when the test does nothing: `if (1) {}`) takes the place of the `if`, and the
// caller sets `changed` for it.
std::optional<Statement> minimize_if_statement(IfStatement& statement, PeepholeState& state);

// The statement exit hook's step: a replacement takes the place of the `if` in the slot.
void minimize_if_statement(Statement* slot, PeepholeState& state);

// An inner `if` with a jump in its consequent and an `else` goes into a block of its own, so the
// `else` cannot attach to the outer `if`.
void wrap_nested_if_with_else(IfStatement& statement, PeepholeState& state);

// `!expression`, simplified.
Expression negate_expression(Span span, Expression expression, PeepholeState& state);

// Simplifies the `!` expression in the slot: `!!b` for a boolean `b`, `!(x, e)` as `(x, !e)`,
// `!(a == b)` as `a != b`. Does nothing to other expressions.
void minimize_not(Expression* slot, PeepholeState& state);

}  // namespace velk
