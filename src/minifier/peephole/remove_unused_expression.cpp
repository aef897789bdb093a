// Unused declarations: a function declaration whose name nothing reads goes.

#include "minifier/peephole/folds.h"

namespace velk {

void remove_unused_assignment(Expression* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

void remove_unused_function_declaration(Statement* slot, PeepholeState& state) {
  if (state.options.unused == UnusedMode::Keep) return;
  const Function& function = *slot->as_function_declaration();
  if (function.id.is_absent() || function.id.symbol_id.is_none()) return;
  const SymbolId symbol = function.id.symbol_id;
  const Scoping& scoping = state.scoping.scoping;
  const ScopeId scope = scoping.symbol_scope_ids[symbol];
  // A script's root binding is a property of the global object; a pinned one is reached by a name
  // the tables cannot see (a `with` object's property, the function-level binding of a sloppy
  // block function); a direct `eval` may name anything.
  if (scope == ScopeId::from_index(0) && !state.source_type.is_module()) return;
  if ((scoping.symbol_flags[symbol] & SYMBOL_PINNED) != 0) return;
  if (state.scope_has_direct_eval(scope) || !scoping.symbol_is_unused(symbol)) return;
  *slot = Statement::make_empty_statement(state.allocator->make<EmptyStatement>(function.span));
  state.changed = true;
}

void remove_unused_class_declaration(Statement* slot, PeepholeState& state) {
  (void)slot;
  (void)state;
}

}  // namespace velk
