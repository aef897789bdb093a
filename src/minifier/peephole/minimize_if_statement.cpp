// If statements and negations. (Not written yet: each function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void minimize_not(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void minimize_if_statement(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
