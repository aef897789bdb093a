// Sequences, conditionals with known tests and calls of pure functions. (Not written yet: each
// function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void record_pure_functions(Statement statement, PeepholeState& state) {
  (void)statement;
  (void)state;
}

void fold_call_to_empty_pure_function(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_sequence_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_conditional_with_known_test(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
