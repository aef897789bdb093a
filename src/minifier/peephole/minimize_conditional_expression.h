#pragma once

// Conditional expressions in their shortest forms: logical expressions, a test without its
// negation, merged calls and assignments, `??` and `?.` where the targets have them, a boolean
// negation, or a sequence.

#include <optional>
#include <string_view>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// The parts it reuses are moved out of `conditional`: a caller that gets a result puts it in the
// conditional's place. None when no rule applies.
std::optional<Expression> minimize_conditional_expression(ConditionalExpression& conditional,
                                                          PeepholeState& state);

// The expression exit hook's step: a result replaces the conditional in the slot.
void minimize_conditional_expression(Expression* slot, PeepholeState& state);

// `test ? consequent : alternate`, minimised when a rule applies.
Expression make_minimized_conditional(Span span, Expression test, Expression consequent,
                                      Expression alternate, PeepholeState& state);

// Turns the access chain `expression` (calls and member accesses down to the identifier `name`)
// into an optional chain on that identifier, which `replacement` takes the place of. False, with
// nothing changed, when the chain does not reach the identifier.
bool make_optional_chain(std::string_view name, Expression& replacement, Expression& expression,
                         PeepholeState& state);

enum class RestLengthMatch : std::uint8_t { NoMatch, SameName, RestLength };

// `n` itself (for k = 0), or `n > k ? n - k : 0`.
RestLengthMatch match_rest_length_expression(Expression expression, std::string_view name,
                                             double k);

}  // namespace velk
