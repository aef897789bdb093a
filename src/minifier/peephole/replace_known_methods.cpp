// Built-in methods and properties whose results are known. (Not written yet: each function leaves
// its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void replace_known_property(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void replace_known_method(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
