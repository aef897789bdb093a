#include "minifier/peephole_state.h"

namespace velk {

SymbolId PeepholeState::reference_symbol(const IdentifierReference& identifier) const {
  if (identifier.reference_id.is_none()) return SymbolId::none();
  return scoping.scoping.reference_symbol(identifier.reference_id);
}

bool PeepholeState::scope_has_direct_eval(ScopeId scope) const {
  return (scoping.scoping.scope_flags[scope] & SCOPE_DIRECT_EVAL) != 0;
}

bool PeepholeState::is_global_reference(const IdentifierReference& identifier) const {
  if (in_with_body()) return false;
  return velk::is_global_reference(identifier, scoping.scoping);
}

std::optional<EvaluatedValue> PeepholeState::symbol_constant_value(
    const IdentifierReference& identifier) const {
  if (in_with_body()) return std::nullopt;
  const SymbolId symbol = reference_symbol(identifier);
  if (symbol.is_none()) return std::nullopt;
  const Scoping& tables = scoping.scoping;
  // A name read inside a `with` body may have been written through it.
  if ((tables.symbol_flags[symbol] & SYMBOL_PINNED) != 0) return std::nullopt;
  // A direct `eval` may write any binding it can see.
  if (scope_has_direct_eval(tables.symbol_scope_ids[symbol])) return std::nullopt;
  auto found = symbol_constants.find(symbol);
  if (found == symbol_constants.end()) return std::nullopt;
  const ConstantBinding& binding = found->second;
  if (binding.write_references != 0 || !binding.value) return std::nullopt;
  return binding.value->clone();
}

bool PeepholeState::expression_has_side_effects(Expression expression) {
  // Inside a `with` body every name may be a getter of its object.
  if (in_with_body()) return true;
  return velk::expression_has_side_effects(expression, side_effect_settings, *this);
}

}  // namespace velk
