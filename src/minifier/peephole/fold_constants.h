#pragma once

// Services of the operator folds that other rule families share.

#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// Whether a value pulled out to the position the walk is leaving must keep a `0,` in front: a
// method called without its object, a direct `eval` made indirect, `typeof` or `delete` of a
// name, and with keepNames an anonymous function or class that would take a name.
bool needs_indirect_reference(Expression value, const PeepholeState& state);
// Plain text as the raw text of a template literal (the input itself when nothing needs an
// escape).
std::string_view escape_template_raw_text(std::string_view text, Allocator& arena);
// The raw text `right` as it continues, in the same quasi, the raw text `left`: `right` itself, or
// with its opening `{` escaped when `left` ends in a `$` of its own, since the two side by side
// would open a substitution. Every fold that joins template texts goes through here.
std::string_view template_raw_continuation(std::string_view left, std::string_view right,
                                           Allocator& arena);
// `||` or `&&` whose left side decides it, or whose left side holds a redundant operand.
std::optional<Expression> fold_logical_with_known_left(LogicalExpression& logical,
                                                       PeepholeState& state);
// `(left, right)` with the given span, a new node.
Expression make_sequence(Allocator& arena, Span span, Expression left, Expression right);

}  // namespace velk
