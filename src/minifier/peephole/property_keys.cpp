// Property keys and member access. (Not written yet: each function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void minimize_member_expression(MemberExpression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void minimize_property_key(PropertyKey& key, bool& computed, PeepholeState& state) {
  (void)key;
  (void)computed;
  (void)state;
}

}  // namespace velk
