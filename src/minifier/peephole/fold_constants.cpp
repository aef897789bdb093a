// Operators over constants, template literals, spreads, `Number(...)` and optional chains on
// nullish values. (Not written yet: each function leaves its node as it is.)

#include "minifier/peephole/folds.h"

namespace velk {

void fold_unary_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_binary_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_typeof_comparison(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_logical_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void inline_template_literal_expressions(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_number_call(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_optional_chain_on_nullish(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_object_spread(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void fold_computed_length_access(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
