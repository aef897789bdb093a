// For statements. (Not written yet: each function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void minimize_for_statement(ForStatement& statement, PeepholeState& state) {
  (void)statement;
  (void)state;
}

}  // namespace velk
