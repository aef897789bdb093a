#pragma once

// The TypeScript compiler rejects a comma whose left operand it takes, from the syntax alone, to
// be free of side effects ("left side of comma operator is unused"): an identifier, a literal,
// `x!`, `typeof x`, `-x`, a function or an object literal, and operators over such operands. The
// compressor treats most of these as code that may throw (an undeclared name, a getter), keeps
// them, and would join them to what follows. In TypeScript files such an expression does not
// start a sequence.

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// Whether the compiler may count `expression` as free of side effects on the left of a comma. It
// looks at a bounded part of the expression; an expression larger than that counts as free of
// side effects, which only keeps it out of a sequence.
bool typescript_counts_side_effect_free(Expression expression);

// Whether a TypeScript initializer holds an object literal that, written where a read of the
// binding stood, the read's context would type: the compiler checks such a fresh literal for
// excess properties (`const o = {a: 1, b: 2}; take(o)` type-checks, `take({a: 1, b: 2})` does
// not when `take` wants `{a: number}`). It looks through the operands that pass their value on
// (`?:` branches, logical operands, assertions, array elements, member objects), never into
// functions or call arguments; past a bounded part of the expression the answer is yes.
bool typescript_holds_fresh_object_literal(Expression init);

// Whether the compiler's control-flow analysis takes `expression`, as an expression statement, for
// a call that may end the flow or narrow a name (a function returning `never`, an assertion
// function): a call whose callee is an identifier, `this`, `super.x`, `import.meta` or a property
// access chain of those. It reads such a call only as a statement of its own (or as an operand of
// a comma, where it types the callee in full and may go circular): inside `&&`, `?:` or a
// `return` the call no longer ends the flow nor narrows, and what follows it types differently.
// A sequence counts when one of its elements is such a call. In TypeScript files such a
// statement neither joins its neighbours into a sequence nor folds into an expression.
bool typescript_reads_as_flow_call(Expression expression);

// Whether the compiler narrows by `test` as a condition through its `&&`, `||` or `??`: a logical
// expression, or one under `!` or parentheses. It narrows by those only where the operator is the
// condition itself; as the last element of a sequence it is a separate expression, so
// `if (n = 1, s && k) use(s, k)` narrows neither `s` nor `k` in the branch, and a method tested
// there counts as always defined (an uncalled function check). In TypeScript files no statement
// is joined in front of such a test.
bool typescript_narrows_by_logical_test(Expression test);

// After the compress passes of a TypeScript file: a sequence that still starts with such an
// expression gets it as the operand of `void`, which the compiler counts as an explicit discard
// and which evaluates the operand all the same.
void discard_side_effect_free_comma_operands(Program& program, PeepholeState& state);

}  // namespace velk
