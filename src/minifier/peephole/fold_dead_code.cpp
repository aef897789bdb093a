// Statements that can never run, or whose shape can be simpler. (Not written yet: each function
// leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void fold_block_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_for_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_if_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_labeled_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_try_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_expression_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
