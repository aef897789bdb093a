/*
 * Stores scopes, symbols and references as ids into parallel columns, together with the links
 * between them. Part of the data sits in Scoping itself; names, binding maps and reference lists
 * sit in one heap block along with the arena they allocate from. A resolved reference is recorded
 * twice, on its own record and in its symbol's list, and both must agree; an unresolved one is
 * filed by name at the root. Adding a symbol and binding its name in a scope are separate steps
 * left to the caller.
 */
#include "semantic/scoping.h"

#include <new>

namespace velk {

namespace name_hash_detail {

namespace {
// Only the address of this byte matters. It feeds kSeed, so the seed can change from run to run
// where programs load at random addresses, and no output may depend on it.
const char kSeedAnchor = 0;
}  // namespace

const std::uint64_t kSeed =
    fold_product(reinterpret_cast<std::uintptr_t>(&kSeedAnchor) ^ kMultiplier0, kMultiplier1);

}  // namespace name_hash_detail

// The map's allocator points at the arena in the same object, so this object must stay at one
// address. That is why Scoping holds it through a pointer and moves hand over the pointer.
ScopingArenaData::ScopingArenaData()
    : root_unresolved_references(
          0, NameHash(), NameEq(),
          ArenaStdAllocator<std::pair<const std::string_view, ArenaVector<ReferenceId>>>(&arena)) {}

Scoping::Scoping() {
  void* block = heap_alloc(sizeof(ScopingArenaData));
  data_ = new (block) ScopingArenaData();
}

Scoping::~Scoping() { destroy(); }

// Placement new in the constructor is undone by hand here: destructor first, then the memory. A
// null pointer marks a moved-from object, for which nothing is left to free.
void Scoping::destroy() noexcept {
  if (data_ == nullptr) return;
  data_->~ScopingArenaData();
  heap_free(data_);
  data_ = nullptr;
}

// Leaves the source with a null data_, so it may only be destroyed or assigned to; methods that
// reach into the block need a live one.
Scoping::Scoping(Scoping&& other) noexcept
    : symbol_spans(std::move(other.symbol_spans)),
      symbol_flags(std::move(other.symbol_flags)),
      symbol_scope_ids(std::move(other.symbol_scope_ids)),
      symbol_declaration_ids(std::move(other.symbol_declaration_ids)),
      no_side_effects_symbols(std::move(other.no_side_effects_symbols)),
      references(std::move(other.references)),
      scope_parent_ids(std::move(other.scope_parent_ids)),
      scope_node_ids(std::move(other.scope_node_ids)),
      scope_flags(std::move(other.scope_flags)),
      child_lists_enabled(other.child_lists_enabled),
      data_(std::exchange(other.data_, nullptr)) {}

Scoping& Scoping::operator=(Scoping&& other) noexcept {
  // Without this check, destroy() would free the very block that is about to be taken over.
  if (this == &other) return *this;
  destroy();
  symbol_spans = std::move(other.symbol_spans);
  symbol_flags = std::move(other.symbol_flags);
  symbol_scope_ids = std::move(other.symbol_scope_ids);
  symbol_declaration_ids = std::move(other.symbol_declaration_ids);
  no_side_effects_symbols = std::move(other.no_side_effects_symbols);
  references = std::move(other.references);
  scope_parent_ids = std::move(other.scope_parent_ids);
  scope_node_ids = std::move(other.scope_node_ids);
  scope_flags = std::move(other.scope_flags);
  child_lists_enabled = other.child_lists_enabled;
  data_ = std::exchange(other.data_, nullptr);
  return *this;
}

ScopeId Scoping::add_scope(ScopeId parent, NodeId node, ScopeFlags flags) {
  ScopeId id = scope_parent_ids.push(parent);
  scope_flags.push(flags);
  data_->bindings.push(
      BindingMap(0, NameHash(), NameEq(),
                 ArenaStdAllocator<std::pair<const std::string_view, SymbolId>>(&data_->arena)));
  scope_node_ids.push(node);
  // The child lists match scope ids only if the switch is on before the first scope is added.
  // Turned on after three scopes, the list of scope 3 would land at index 0.
  if (child_lists_enabled) {
    data_->scope_child_ids.push(ArenaVector<ScopeId>(data_->arena));
    if (parent.is_some()) data_->scope_child_ids[parent].push(id);
  }
  return id;
}

SymbolId Scoping::add_symbol(Span span, std::string_view name, SymbolFlags flags, ScopeId scope,
                             NodeId declaration) {
  SymbolId id = symbol_spans.push(span);
  data_->symbol_names.push(data_->arena.alloc_string(name));
  data_->resolved_references.push(ArenaVector<ReferenceId>(data_->arena));
  symbol_flags.push(flags);
  symbol_scope_ids.push(scope);
  symbol_declaration_ids.push(declaration);
  return id;
}

ReferenceId Scoping::add_reference(Reference reference) { return references.push(reference); }

// The first call for a symbol also records its original declaration, so a symbol declared three
// times ends with three entries after two calls. That first entry copies the symbol's current
// flags, so call this before merging the new declaration's flags into them.
void Scoping::add_redeclaration(SymbolId symbol, SymbolFlags flags, NodeId declaration, Span span) {
  auto [it, inserted] =
      data_->redeclarations.try_emplace(symbol, ArenaVector<Redeclaration>(data_->arena));
  if (inserted) {
    it->second.push(
        Redeclaration{symbol_spans[symbol], symbol_flags[symbol], symbol_declaration_ids[symbol]});
  }
  it->second.push(Redeclaration{span, flags, declaration});
}

bool Scoping::find_binding(ScopeId scope, std::string_view name) const {
  return data_->bindings[scope].contains(name);
}

// Looks in this one scope only; climbing to the parent scopes is up to the caller.
SymbolId Scoping::get_binding(ScopeId scope, const HashedName& name) const {
  const BindingMap& map = data_->bindings[scope];
  auto it = map.find(name);
  return it == map.end() ? SymbolId::none() : it->second;
}

void Scoping::insert_binding(ScopeId scope, const HashedName& name, SymbolId symbol) {
  // One probe: the arena copy of the name is made only when the name is new to the scope.
  BindingMap& map = data_->bindings[scope];
  auto it = map.lazy_emplace(name, [&](const BindingMap::constructor& construct) {
    construct(std::string_view(data_->arena.alloc_string(name.name)), symbol);
  });
  // Runs for old and new names alike, so a name already bound in the scope is pointed at the new
  // symbol.
  it->second = symbol;
}

void Scoping::remove_binding(ScopeId scope, std::string_view name) {
  data_->bindings[scope].erase(name);
}

void Scoping::add_root_unresolved_reference(std::string_view name, ReferenceId reference) {
  auto& map = data_->root_unresolved_references;
  auto it = map.find(name);
  if (it == map.end()) {
    // The key is only a view, so it has to point at the arena copy, which lives as long as the
    // map, and not at the caller's text.
    it = map.emplace(std::string_view(data_->arena.alloc_string(name)),
                     ArenaVector<ReferenceId>(data_->arena))
             .first;
  }
  it->second.push(reference);
}

void Scoping::add_no_side_effects_symbol(SymbolId symbol) {
  no_side_effects_symbols.insert(symbol);
}

// The counts are additions to what is already stored: with 5 symbols present, asking for 10 makes
// room for 15.
void Scoping::reserve(std::uint64_t symbols, std::uint64_t references_count, std::uint64_t scopes) {
  symbol_spans.reserve(symbol_spans.size() + symbols);
  symbol_flags.reserve(symbol_flags.size() + symbols);
  symbol_scope_ids.reserve(symbol_scope_ids.size() + symbols);
  symbol_declaration_ids.reserve(symbol_declaration_ids.size() + symbols);
  data_->symbol_names.reserve(data_->symbol_names.size() + symbols);
  data_->resolved_references.reserve(data_->resolved_references.size() + symbols);
  references.reserve(references.size() + references_count);
  scope_parent_ids.reserve(scope_parent_ids.size() + scopes);
  scope_flags.reserve(scope_flags.size() + scopes);
  scope_node_ids.reserve(scope_node_ids.size() + scopes);
  data_->bindings.reserve(data_->bindings.size() + scopes);
  if (child_lists_enabled) data_->scope_child_ids.reserve(data_->scope_child_ids.size() + scopes);
}

// Only adds links. A reference that already belongs to another symbol must first go through
// delete_resolved_reference, or it stays in both lists; an entry among the root unresolved
// references is not removed either.
void Scoping::resolve_reference(ReferenceId reference, SymbolId symbol, ReferenceFlags flags) {
  Reference& record = references[reference];
  record.symbol_id = symbol;
  record.flags = flags;
  data_->resolved_references[symbol].push(reference);
}

// Leaves the scope's binding map alone, which still finds the symbol under its old name until the
// caller rebinds it.
void Scoping::set_symbol_name(SymbolId symbol, std::string_view name) {
  VELK_ASSERT(symbol.index() < data_->symbol_names.size(), "index out of bounds");
  data_->symbol_names[symbol] = data_->arena.alloc_string(name);
}

bool Scoping::symbol_is_mutated(SymbolId symbol) const {
  // A constant counts as unmutated even if a write to it is recorded.
  if ((symbol_flags[symbol] & SYMBOL_CONST) != 0) return false;
  for (ReferenceId id : resolved_references(symbol)) {
    if (references[id].is_write()) return true;
  }
  return false;
}

void Scoping::delete_resolved_reference(ReferenceId reference) {
  SymbolId symbol = references[reference].symbol_id;
  if (symbol.is_none()) return;
  ArenaVector<ReferenceId>& list = data_->resolved_references[symbol];
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == reference) {
      // Filling the gap with the last entry avoids shifting but changes the order: removing 4 from
      // [4, 7, 9] leaves [9, 7].
      list[i] = list.back();
      list.pop();
      return;
    }
  }
  fatal_error("a resolved reference is missing from its symbol's list");
}

// Removes many references in time proportional to the list plus the stale ones, instead of one
// scan each. With list [4, 7, 9] and stale {4, 9}, removing 4 moves 9 to slot 0 and notes that;
// removing 9 then finds it there and leaves [7].
void Scoping::delete_resolved_references(SymbolId symbol, std::span<const ReferenceId> stale,
                                         Vec<std::uint32_t>& positions) {
  ArenaVector<ReferenceId>& list = data_->resolved_references[symbol];
  // The scratch vector is indexed by reference id and can be reused across calls without clearing,
  // since old entries are caught by the comparison with the list below.
  if (positions.size() < references.size()) positions.resize(references.size());
  for (std::uint32_t i = 0; i < list.size(); ++i) positions[list[i].index()] = i;
  for (ReferenceId reference : stale) {
    const std::uint32_t i = positions[reference.index()];
    // The range test must come first, as the slot may lie past the shrunken list. A reference
    // given twice in stale also ends here.
    if (i >= list.size() || list[i] != reference) {
      fatal_error("a resolved reference is missing from its symbol's list");
    }
    const ReferenceId last = list.back();
    list[i] = last;
    positions[last.index()] = i;
    list.pop();
  }
}

ReferenceId Scoping::create_unbound_reference(std::string_view name, ReferenceFlags flags) {
  // Carries index 0, the program node's, as its node id, so the id does not tell where the
  // reference stands.
  ReferenceId id = add_reference(Reference{NodeId::from_index(0), SymbolId::none(), flags});
  add_root_unresolved_reference(name, id);
  return id;
}

// Null means the symbol was never redeclared; otherwise the list starts with the original
// declaration.
const ArenaVector<Redeclaration>* Scoping::redeclarations(SymbolId symbol) const {
  auto it = data_->redeclarations.find(symbol);
  return it == data_->redeclarations.end() ? nullptr : &it->second;
}

ScopeId TraverseScoping::create_child_scope(ScopeId parent, ScopeFlags flags) {
  // Strict mode is the one flag passed down from the parent; the caller supplies the others.
  ScopeFlags inherited = scoping.scope_flags[parent] & SCOPE_STRICT_MODE;
  return scoping.add_scope(parent, NodeId::from_index(0), flags | inherited);
}

ScopeId TraverseScoping::create_child_scope_of_current(ScopeFlags flags) {
  return create_child_scope(current_scope_id, flags);
}

ReferenceId create_unbound_reference(TraverseScoping& scoping, std::string_view name,
                                     ReferenceFlags flags) {
  return scoping.scoping.create_unbound_reference(name, flags);
}

bool is_global_reference(const IdentifierReference& identifier, const Scoping& scoping) {
  // Without a reference id nothing is known about the name, so it is not reported as global.
  if (identifier.reference_id.is_none()) return false;
  return scoping.get_reference(identifier.reference_id).symbol_id.is_none();
}

std::string_view scoped_binding_name(const BindingIdentifier& identifier, const Scoping& scoping) {
  if (identifier.symbol_id.is_none()) return identifier.name;
  return scoping.symbol_name(identifier.symbol_id);
}

// Falls back to the text in the tree at two points: when there is no reference id, and when the
// reference has no symbol, as for globals. Otherwise the symbol's current name wins, so renames
// are seen.
std::string_view scoped_reference_name(const IdentifierReference& identifier,
                                       const Scoping& scoping) {
  if (identifier.reference_id.is_none()) return identifier.name;
  SymbolId symbol = scoping.get_reference(identifier.reference_id).symbol_id;
  if (symbol.is_none()) return identifier.name;
  return scoping.symbol_name(symbol);
}

}  // namespace velk
