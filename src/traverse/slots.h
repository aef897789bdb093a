#pragma once

// Moving a child out of its slot: the old node is returned and a placeholder takes its place, so
// that no node is ever reachable from two places while a rewrite puts the child elsewhere.

#include "allocator/allocator.h"
#include "ast/ast.h"

namespace velk {

inline Expression take_expression(Expression& slot, Allocator& arena) {
  Expression taken = slot;
  slot = placeholder_expression(arena);
  return taken;
}

inline Statement take_statement(Statement& slot, Allocator& arena) {
  Statement taken = slot;
  slot = placeholder_statement(arena);
  return taken;
}

inline AssignmentTarget take_assignment_target(AssignmentTarget& slot, Allocator& arena) {
  AssignmentTarget taken = slot;
  slot = placeholder_assignment_target(arena);
  return taken;
}

inline ChainElement take_chain_element(ChainElement& slot, Allocator& arena) {
  ChainElement taken = slot;
  slot = placeholder_chain_element(arena);
  return taken;
}

inline BindingPattern take_binding_pattern(BindingPattern& slot, Allocator& arena) {
  BindingPattern taken = slot;
  slot = placeholder_binding_pattern(arena);
  return taken;
}

inline TSType take_ts_type(TSType& slot, Allocator& arena) {
  TSType taken = slot;
  slot = placeholder_ts_type(arena);
  return taken;
}

// The statements of a list, which is left empty (a list needs no placeholder element).
inline ArenaVector<Statement> take_statements(ArenaVector<Statement>& slot, Allocator& arena) {
  ArenaVector<Statement> taken = slot;
  slot = ArenaVector<Statement>(arena);
  return taken;
}

}  // namespace velk
