#pragma once

// Small services the peephole folds share: constant values back to nodes, `void 0`, recognising
// `undefined`, comparing expressions, identifier names and the per-pass record of what each
// declarator binds.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/ast.h"
#include "ecmascript/evaluated_value.h"
#include "minifier/peephole_state.h"

namespace velk {

// A literal node for the value (`void 0` for undefined); numbers stay one NumericLiteral, signs,
// NaN and the infinities included, and print as the code generator decides.
Expression constant_to_expression(PeepholeState& state, Span span, EvaluatedValue value);
Expression make_void_zero(Allocator& arena, Span span);
// New literals: decimal base and no raw text; the text is used in place.
Expression make_numeric_literal(Allocator& arena, Span span, double value);
Expression make_string_literal(Allocator& arena, Span span, std::string_view text);
Expression make_boolean_literal(Allocator& arena, Span span, bool value);
Expression make_unary_expression(Allocator& arena, Span span, UnaryOperator op,
                                 Expression argument);
// An array literal of the arguments in order, spreads as spreads; the argument list is emptied.
Expression make_array_from_arguments(Allocator& arena, Span span, ArenaVector<Argument>& arguments);
// A computed, static or private member access.
bool is_member_expression_kind(Expression expression);
// The constant a side-effect-free binary expression evaluates to, as a new node.
std::optional<Expression> fold_binary_expression_to_constant(PeepholeState& state,
                                                             const BinaryExpression& binary);
// `void <number>` or the unbound `undefined`.
bool is_global_undefined(const PeepholeState& state, Expression expression);
// Structurally equal (spans ignored), or both the value undefined.
bool expressions_equal(const PeepholeState& state, Expression a, Expression b);
bool is_identifier_name(std::string_view text);
// The exit hook of every variable declarator: records it in `symbol_constants`.
void collect_symbol_constant_value(const VariableDeclarator& declarator, PeepholeState& state);
const ConstantBinding* find_constant_binding(const SymbolConstants& map, SymbolId symbol);
// A function, arrow or class expression without a name takes the name of the binding or
// property it initialises or is assigned to when it stands there alone (`var x = function(){}`
// names it "x"), and not inside another expression (`var x = (0, function(){})`). Whether this
// expression is such a one: a fold must then neither move it alone into a slot where it stood
// wrapped nor wrap it where it stood alone, so that its `name` stays. This holds whatever
// keepNames says: the names the mangler changes are those of renamed bindings, while this one
// would change even where no binding is renamed (a property key, a global).
bool is_anonymous_function_definition(Expression expression);
// Whether the lists differ in any pair after the first `skip` pairs (lists of equal length).
bool expression_pairs_differ(const ArenaVector<Argument>& a, const ArenaVector<Argument>& b,
                             std::uint32_t skip);
inline ArrayExpressionElement array_element_from_expression(Expression expression) {
  return ArrayExpressionElement(static_cast<ArrayExpressionElementKind>(expression.tag),
                                expression.ptr);
}
inline Argument argument_from_expression(Expression expression) {
  return Argument(static_cast<ArgumentKind>(expression.tag), expression.ptr);
}
// Walks the scope chain up from `*cursor`: true at the first function scope, with the cursor
// left at that scope's parent so that a second call continues above it.
bool any_ancestor_scope_is_function(ScopeId* cursor, const PeepholeState& state);
// A step of a fold that builds a string from expressions: the string survives only while every
// expression it absorbs is free of side effects.
std::optional<String> keep_if_side_effect_free(std::optional<String> text, Expression expression,
                                               PeepholeState& state);

}  // namespace velk
