// Expressions whose value is only used as a boolean. (Not written yet: each function leaves its
// node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void minimize_boolean_context_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
