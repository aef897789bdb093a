// Unused expressions, assignments and declarations. (Not written yet: each function leaves its node
// as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void remove_unused_assignment(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unused_function_declaration(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unused_class_declaration(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
