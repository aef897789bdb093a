// Shorter spellings of the same behaviour. (Not written yet: each function leaves its node as it
// is.)

#include "minifier/peephole/folds.h"

namespace velk {

void substitute_boolean_literal(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_template_literal(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_identifier_reference(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_array_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_arrow_function_body(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_assignment_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void move_binary_literal_right(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_equality(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_chain_expression(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unused_class_expression_name(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unused_function_expression_name(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unary_plus(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void substitute_constant_length(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
