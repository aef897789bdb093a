#include "minifier/reference_upkeep.h"

#include <cstdint>

#include "semantic/scoping.h"

namespace velk {

namespace {

// Single-use inlining asks for one read and no write, unused removal for none: a binding with
// more references than this is far from either, and its list is not searched.
constexpr std::uint32_t kMostReferencesKeptCurrent = 8;

}  // namespace

void forget_discarded_reference(const IdentifierReference& identifier, PeepholeState& state) {
  if (identifier.reference_id.is_none()) return;
  Scoping& tables = state.scoping.scoping;
  const Reference& reference = tables.get_reference(identifier.reference_id);
  const SymbolId symbol = reference.symbol_id;
  if (symbol.is_none()) return;
  const ArenaVector<ReferenceId>& list = tables.resolved_references(symbol);
  if (list.size() > kMostReferencesKeptCurrent) return;
  bool listed = false;
  for (ReferenceId id : list) listed = listed || id == identifier.reference_id;
  // Already gone: counted down before, or never resolved to this binding.
  if (!listed) return;
  const bool read = reference.is_read();
  const bool write = reference.is_write();
  tables.delete_resolved_reference(identifier.reference_id);
  state.note_fact_changed(symbol);
  // The recorded counts of a declarator walked earlier in this pass included this reference.
  if (ConstantBinding* binding = state.symbol_constants.find_mut(symbol)) {
    if (read && binding->read_references != 0) --binding->read_references;
    if (write && binding->write_references != 0) --binding->write_references;
  }
}

void add_read_to_reference(ReferenceId id, PeepholeState& state) {
  Reference& reference = state.scoping.scoping.get_reference_mut(id);
  if (reference.is_read()) return;
  reference.flags |= REF_READ;
  state.note_fact_changed(reference.symbol_id);
  if (reference.symbol_id.is_none()) return;
  if (ConstantBinding* binding = state.symbol_constants.find_mut(reference.symbol_id)) {
    ++binding->read_references;
  }
}

}  // namespace velk
