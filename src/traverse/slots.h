#pragma once

// Moving a child out of its slot: the old node is returned and a placeholder takes its place, so
// that no node is ever reachable from two places while a rewrite puts the child elsewhere.

#include "allocator/allocator.h"
#include "ast/ast.h"

namespace velk {

template <class Slot>
Slot take_slot(Slot& slot, Slot placeholder) {
  Slot taken = slot;
  slot = placeholder;
  return taken;
}

inline Expression take_expression(Expression& slot, Allocator& arena) {
  return take_slot(slot, placeholder_expression(arena));
}
inline Statement take_statement(Statement& slot, Allocator& arena) {
  return take_slot(slot, placeholder_statement(arena));
}
inline AssignmentTarget take_assignment_target(AssignmentTarget& slot, Allocator& arena) {
  return take_slot(slot, placeholder_assignment_target(arena));
}
inline ChainElement take_chain_element(ChainElement& slot, Allocator& arena) {
  return take_slot(slot, placeholder_chain_element(arena));
}
inline BindingPattern take_binding_pattern(BindingPattern& slot, Allocator& arena) {
  return take_slot(slot, placeholder_binding_pattern(arena));
}
inline TSType take_ts_type(TSType& slot, Allocator& arena) {
  return take_slot(slot, placeholder_ts_type(arena));
}
// The statements of a list, which is left empty (a list needs no placeholder element).
inline ArenaVector<Statement> take_statements(ArenaVector<Statement>& slot, Allocator& arena) {
  return take_slot(slot, ArenaVector<Statement>(arena));
}

}  // namespace velk
