// Calls and `new` expressions. (Not written yet: each function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void rewrite_call_arguments(CallExpression& call, PeepholeState& state) {
  (void)call;
  (void)state;
}

void rewrite_new_arguments(NewExpression& expression, PeepholeState& state) {
  (void)expression;
  (void)state;
}

void substitute_call_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_new_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
