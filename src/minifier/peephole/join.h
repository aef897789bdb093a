#pragma once

// Small constructors that the folds use when they merge pieces of code: logical chains that come
// out left-associated and already minimised, sequences, the statements of a nested block spliced
// into the enclosing list, and the first statement of a loop body replaced or dropped.

#include <optional>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// `left op right`, re-associated to the left (`a || (b || c)` gives `a || b || c`) and minimised;
// with a sequence on the left the operator applies to its last element: `(a, b) && c` gives
// `(a, b && c)`.
Expression join_logical_left_associative(Span span, LogicalOperator op, Expression left,
                                         Expression right, PeepholeState& state);

// Both expressions are taken out of their slots; a sequence on the left takes the second as one
// more element, a sequence on the right is spread after the first.
SequenceExpression* join_into_sequence(Expression& first, Expression& second, PeepholeState& state);

// A declaration other than `var` is scoped to its block: such a block stays one statement.
bool is_block_scoped_declaration(Statement statement);

// Appends the statements of `block` to `statements`, or the block itself when it declares
// block-scoped names.
void append_block_statements(ArenaVector<Statement>& statements, BlockStatement& block,
                             PeepholeState& state);

// The body of a loop after its first statement is replaced by `replacement`, or dropped when there
// is none. `not_a_block` tells that the body is a single statement; `block` is the body when it
// is a block. Does not set `changed`.
Statement replace_first_body_statement(Span span, bool not_a_block, BlockStatement* block,
                                       std::optional<Statement> replacement, PeepholeState& state);

}  // namespace velk
