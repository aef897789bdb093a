#include "mangler/mangler.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "ast/jsx_pragmas.h"
#include "mangler/exported.h"
#include "mangler/kept_names.h"
#include "mangler/names.h"

namespace velk {

namespace {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
constexpr ScopeId kRootScope = ScopeId::from_raw(~0u);

// A debug name is the longer of the two kinds; short names fit in it as well.
using GeneratedName = DebugName;

template <class T>
T* arena_array(Allocator& arena, std::uint64_t count, const T& value) {
  if (count == 0) return nullptr;
  T* items = static_cast<T*>(arena.alloc(count * sizeof(T), 8));
  std::uninitialized_fill(items, items + count, value);
  return items;
}

struct Build {
  const Mangler& settings;
  SemanticResult& semantic;
  Scoping& scoping;
  Allocator& arena;
  ExportedBindings exported;
  KeptNames kept;
  std::uint32_t* slot_of = nullptr;  // per symbol; kNoSlot for one that never got a slot
  std::uint32_t slot_count = 0;
  // Per symbol, whether it is in `kept.symbols`: the slot walk and the tally ask once per symbol,
  // which a flag answers without probing the set.
  std::uint8_t* is_kept = nullptr;

  bool stays_in_root(SymbolId symbol) const {
    return scoping.symbol_scope_ids[symbol] == kRootScope &&
           (!settings.top_level || exported.symbols.contains(symbol));
  }

  void keep(SymbolId symbol) {
    kept.symbols.insert(symbol);
    kept.names.insert(scoping.symbol_name(symbol));
    is_kept[symbol.index()] = 1;
  }

  // Besides the keep-names settings, some symbols must keep their names because the tables
  // cannot follow every use: names a `with` body may resolve at run time and Annex B block
  // functions (both pinned by semantic analysis), ambient declarations and the members of
  // namespaces and enums (reached as properties of an object), parameter properties (whose name
  // is also the name of the property they declare), names the TypeScript compiler reads as
  // written (merging type parameters, what ambient declarations and bodiless signatures' patterns
  // bind), and components named in JSX tags, where a lower-case name would turn into an
  // intrinsic element.
  void keep_untraceable_names() {
    is_kept = arena_array<std::uint8_t>(arena, scoping.symbols_len(), 0);
    for (SymbolId symbol : kept.symbols) is_kept[symbol.index()] = 1;
    for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
      SymbolId symbol = SymbolId::from_index(i);
      if (stays_in_root(symbol)) continue;
      const SymbolFlags flags = scoping.symbol_flags[symbol];
      const ScopeFlags scope_flags = scoping.scope_flags[scoping.symbol_scope_ids[symbol]];
      if ((flags & (SYMBOL_PINNED | SYMBOL_AMBIENT | SYMBOL_AS_WRITTEN | SYMBOL_ENUM_MEMBER)) !=
              0 ||
          (scope_flags & SCOPE_TS_MODULE_BLOCK) != 0 || is_parameter_property(symbol)) {
        keep(symbol);
      }
    }
    if (!semantic.source_type.is_jsx()) return;
    for (std::uint32_t i = 0; i < scoping.references_len(); ++i) {
      const Reference& reference = scoping.get_reference(ReferenceId::from_index(i));
      if (reference.symbol_id.is_none() || stays_in_root(reference.symbol_id)) continue;
      NodeKind parent = semantic.sites.reference_parent_kinds[ReferenceId::from_index(i)];
      if (parent == NodeKind::JSXOpeningElement || parent == NodeKind::JSXClosingElement) {
        keep(reference.symbol_id);
      }
    }
  }

  // `constructor(public a: number)` binds `a` and declares the property `a` of the instance.
  bool is_parameter_property(SymbolId symbol) const {
    const DeclarationSite& site = semantic.sites.symbol_declarations[symbol];
    if (site.kind != NodeKind::FormalParameter) return false;
    const auto& parameter = *static_cast<const FormalParameter*>(site.node);
    return parameter.accessibility != kTSAccessibilityAbsent || parameter.readonly ||
           parameter.override;
  }

  // The scope of the node a symbol was first declared at.
  ScopeId declaration_scope(SymbolId symbol) const {
    return semantic.sites.symbol_declarations[symbol].scope;
  }

  // The tables the slot assignment's steps fill and read, per call.
  // Per scope, the slots live in it.
  ArenaVector<std::uint32_t>* live = nullptr;
  // Per scope, the symbol (index + 1) whose liveness walk passed it last: a walk that meets its
  // own trail stops, since the rest of the way up was marked already.
  std::uint32_t* walked_by = nullptr;
  // Per symbol, its run in `uses`: the scopes it is used in outside its own.
  std::uint32_t* use_starts = nullptr;
  ScopeId* uses = nullptr;
  // Per symbol, the scope of a declaration that sits below its binding scope, or none.
  ScopeId* declaration_scopes = nullptr;
  // Per scope, whether it reads its list of live slots.
  std::uint8_t* reads_live = nullptr;
  // Per scope, its run in `by_scope`: the symbols bound there, in declaration order.
  std::uint32_t* scope_starts = nullptr;
  SymbolId* by_scope = nullptr;
  // Per slot, the scope (index + 1) that last found it live: marking beats sorting the lists,
  // and a scope never hands out more slots than there are symbols.
  std::uint32_t* taken_by = nullptr;

  // Where each symbol is used outside its own scope, as runs of scopes per symbol, built in
  // passes over the reference table in order, which sweep the tables instead of hopping
  // through them once per reference of each symbol. Uses in the binding scope mark nothing,
  // and a use in the same scope as the symbol's previous use marks nothing new.
  void count_outer_uses() {
    const std::uint32_t symbol_count = scoping.symbols_len();
    const std::uint32_t reference_count = scoping.references_len();
    ScopeId* reference_scopes = arena_array(arena, reference_count, ScopeId::none());
    ScopeId* last_use = arena_array(arena, symbol_count, ScopeId::none());
    use_starts = arena_array<std::uint32_t>(arena, symbol_count + 1u, 0);
    for (std::uint32_t i = 0; i < reference_count; ++i) {
      const Reference& reference = scoping.references[ReferenceId::from_index(i)];
      if (reference.symbol_id.is_none()) continue;
      const std::uint32_t symbol = reference.symbol_id.index();
      const ScopeId use = semantic.sites.reference_scopes[ReferenceId::from_index(i)];
      if (use == scoping.symbol_scope_ids[reference.symbol_id] || use == last_use[symbol]) continue;
      last_use[symbol] = use;
      reference_scopes[i] = use;
      ++use_starts[symbol + 1];
    }
    for (std::uint32_t i = 0; i < symbol_count; ++i) use_starts[i + 1] += use_starts[i];
    uses = arena_array(arena, use_starts[symbol_count], ScopeId::none());
    std::uint32_t* use_fill = arena_array<std::uint32_t>(arena, symbol_count, 0);
    for (std::uint32_t i = 0; i < symbol_count; ++i) use_fill[i] = use_starts[i];
    for (std::uint32_t i = 0; i < reference_count; ++i) {
      if (reference_scopes[i].is_none()) continue;
      const std::uint32_t symbol = scoping.references[ReferenceId::from_index(i)].symbol_id.index();
      uses[use_fill[symbol]++] = reference_scopes[i];
    }
  }

  // A `var` in a nested block is live in that block, though bound in the function. Other
  // declarations sit in their binding scope, or (the names of function and class expressions)
  // in its parent, which is handed out already: only these can mark.
  void find_nested_declarations() {
    const std::uint32_t symbol_count = scoping.symbols_len();
    declaration_scopes = arena_array(arena, symbol_count, ScopeId::none());
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
      const SymbolId symbol = SymbolId::from_index(i);
      if ((scoping.symbol_flags[symbol] & (SYMBOL_VAR | SYMBOL_TYPE_PARAMETER)) == 0) continue;
      const ScopeId declared = declaration_scope(symbol);
      if (declared != scoping.symbol_scope_ids[symbol]) declaration_scopes[i] = declared;
    }
  }

  // Only scopes that hand out slots read their lists (and catch clauses, for the parameters
  // bound in their bodies): the walk passes the others without writing to them.
  void find_scopes_reading_liveness() {
    const std::uint32_t scope_count = scoping.scopes_len();
    reads_live = arena_array<std::uint8_t>(arena, scope_count, 0);
    for (std::uint32_t i = 0; i < scope_count; ++i) {
      const ScopeId id = ScopeId::from_index(i);
      reads_live[i] =
          !scoping.bindings(id).empty() || (scoping.scope_flags[id] & SCOPE_CATCH_CLAUSE) != 0;
    }
  }

  // The symbols of each scope in declaration order, from one pass over the symbol table: the
  // binding maps hold the same symbols, but reading them scope by scope hops through memory.
  void list_symbols_by_scope() {
    const std::uint32_t symbol_count = scoping.symbols_len();
    const std::uint32_t scope_count = scoping.scopes_len();
    scope_starts = arena_array<std::uint32_t>(arena, scope_count + 1u, 0);
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
      ++scope_starts[scoping.symbol_scope_ids[SymbolId::from_index(i)].index() + 1];
    }
    for (std::uint32_t i = 0; i < scope_count; ++i) scope_starts[i + 1] += scope_starts[i];
    by_scope = arena_array(arena, symbol_count, SymbolId::none());
    std::uint32_t* fill = arena_array<std::uint32_t>(arena, scope_count, 0);
    for (std::uint32_t i = 0; i < scope_count; ++i) fill[i] = scope_starts[i];
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
      const SymbolId symbol = SymbolId::from_index(i);
      by_scope[fill[scoping.symbol_scope_ids[symbol].index()]++] = symbol;
    }
  }

  // The scope's bindings that get a slot, in declaration order. A scope whose map holds another
  // number of symbols than claim it is read from its map.
  void gather_renamable_bindings(ScopeId scope, ArenaVector<SymbolId>& bindings) const {
    const std::uint32_t scope_index = scope.index();
    bindings.clear();
    const std::uint32_t claimed = scope_starts[scope_index + 1] - scope_starts[scope_index];
    if (claimed == scoping.bindings(scope).size()) {
      for (std::uint32_t i = scope_starts[scope_index]; i < scope_starts[scope_index + 1]; ++i) {
        if (is_kept[by_scope[i].index()] == 0) bindings.push(by_scope[i]);
      }
      return;
    }
    for (const auto& [name, symbol] : scoping.bindings(scope)) {
      if (is_kept[symbol.index()] == 0) bindings.push(symbol);
    }
    std::sort(bindings.begin(), bindings.end());
  }

  // The lowest slots live nowhere in the scope, one per binding, new ones past the last.
  void choose_free_slots(ScopeId scope, const ArenaVector<SymbolId>& bindings,
                         ArenaVector<std::uint32_t>& chosen) {
    // A catch parameter is bound in the catch body's scope, but its pattern's defaults and
    // computed keys run in the catch clause around it: what is live there is taken too.
    const std::uint32_t scope_stamp = scope.index() + 1;
    for (std::uint32_t slot : live[scope.index()]) taken_by[slot] = scope_stamp;
    for (SymbolId symbol : bindings) {
      if ((scoping.symbol_flags[symbol] & SYMBOL_CATCH_PARAMETER) == 0) continue;
      const ScopeId clause = declaration_scope(symbol);
      if (clause == scope) continue;
      for (std::uint32_t slot : live[clause.index()]) taken_by[slot] = scope_stamp;
      break;
    }
    const std::uint32_t wanted = bindings.size();
    chosen.clear();
    for (std::uint32_t slot = 0; slot < slot_count && chosen.size() < wanted; ++slot) {
      if (taken_by[slot] != scope_stamp) chosen.push(slot);
    }
    while (chosen.size() < wanted) chosen.push(slot_count++);
  }

  // Marks the symbol's slot live in every scope between its uses (and declarations) and its
  // binding scope.
  void mark_live(ScopeId scope, SymbolId symbol, std::uint32_t slot) {
    const std::uint32_t stamp = symbol.index() + 1;
    // Marks `from` and its ancestors up to, not including, the binding scope.
    auto mark_from = [&](ScopeId from) {
      for (ScopeId at = from; at.is_some() && at != scope; at = scoping.scope_parent_ids[at]) {
        if (walked_by[at.index()] == stamp) break;
        walked_by[at.index()] = stamp;
        if (reads_live[at.index()] != 0) live[at.index()].push(slot);
      }
    };
    for (std::uint32_t u = use_starts[symbol.index()]; u < use_starts[symbol.index() + 1]; ++u) {
      mark_from(uses[u]);
    }
    if (const ArenaVector<Redeclaration>* redeclarations = scoping.redeclarations(symbol)) {
      for (const Redeclaration& redeclaration : *redeclarations) {
        mark_from(semantic.sites.redeclaration_scope(redeclaration.declaration));
      }
    }
    if (declaration_scopes[symbol.index()].is_some()) {
      mark_from(declaration_scopes[symbol.index()]);
    }
  }

  // Each scope, from the root outward, gives its bindings the lowest slots that no symbol live
  // in it holds. Liveness is kept per scope as the list of slots live there: every scope is
  // marked only while its ancestors are handed out, which all come before it, so its list is
  // complete when its turn comes.
  void assign_slots() {
    const std::uint32_t symbol_count = scoping.symbols_len();
    const std::uint32_t scope_count = scoping.scopes_len();
    slot_of = arena_array<std::uint32_t>(arena, symbol_count, kNoSlot);
    live = arena_array(arena, scope_count, ArenaVector<std::uint32_t>::create(arena));
    walked_by = arena_array<std::uint32_t>(arena, scope_count, 0);
    taken_by = arena_array<std::uint32_t>(arena, symbol_count, 0);
    count_outer_uses();
    find_nested_declarations();
    find_scopes_reading_liveness();
    list_symbols_by_scope();
    auto bindings = ArenaVector<SymbolId>::with_capacity(100, arena);
    auto chosen = ArenaVector<std::uint32_t>::with_capacity(100, arena);
    for (std::uint32_t scope_index = 0; scope_index < scope_count; ++scope_index) {
      const ScopeId scope = ScopeId::from_index(scope_index);
      gather_renamable_bindings(scope, bindings);
      if (bindings.empty()) continue;
      choose_free_slots(scope, bindings, chosen);
      for (std::uint32_t i = 0; i < bindings.size(); ++i) {
        slot_of[bindings[i].index()] = chosen[i];
        mark_live(scope, bindings[i], chosen[i]);
      }
    }
  }

  struct SlotRecord {
    std::uint64_t frequency = 0;
    std::uint32_t slot = 0;  // 0 for a slot none of whose symbols is renamed
    std::uint32_t first_symbol = 0;
    std::uint32_t symbol_count = 0;
  };

  bool is_left_out(SymbolId symbol) const {
    return slot_of[symbol.index()] == kNoSlot || stays_in_root(symbol) ||
           is_kept[symbol.index()] != 0 || scoping.symbol_name(symbol) == "arguments";
  }

  // The slots' records, most referenced first; equal frequencies stay in slot order, so one
  // input always gets the same names.
  SlotRecord* tally_slot_frequencies(SymbolId*& record_symbols, std::uint32_t*& order) {
    SlotRecord* records = arena_array(arena, slot_count, SlotRecord{});
    const std::uint32_t symbol_count = scoping.symbols_len();
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
      const SymbolId symbol = SymbolId::from_index(i);
      if (is_left_out(symbol)) continue;
      SlotRecord& record = records[slot_of[i]];
      record.slot = slot_of[i];
      record.frequency += scoping.resolved_references(symbol).size();
      ++record.symbol_count;
    }
    std::uint32_t offset = 0;
    for (std::uint32_t slot = 0; slot < slot_count; ++slot) {
      records[slot].first_symbol = offset;
      offset += records[slot].symbol_count;
      records[slot].symbol_count = 0;
    }
    record_symbols = arena_array(arena, offset, SymbolId::none());
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
      const SymbolId symbol = SymbolId::from_index(i);
      if (is_left_out(symbol)) continue;
      SlotRecord& record = records[slot_of[i]];
      record_symbols[record.first_symbol + record.symbol_count++] = symbol;
    }
    order = arena_array<std::uint32_t>(arena, slot_count, 0);
    for (std::uint32_t slot = 0; slot < slot_count; ++slot) order[slot] = slot;
    std::stable_sort(order, order + slot_count, [&](std::uint32_t a, std::uint32_t b) {
      return records[a].frequency > records[b].frequency;
    });
    return records;
  }

  // Whether a candidate would clash with a name that stays in the program.
  bool is_rejected(std::string_view candidate) const {
    if (is_never_generated(candidate)) return true;
    if (scoping.root_unresolved_references().contains(candidate)) return true;
    if (scoping.bindings(kRootScope).contains(candidate) &&
        (!settings.top_level || exported.names.contains(candidate))) {
      return true;
    }
    return kept.names.contains(candidate);
  }

  // One accepted name per slot, in counter order and so in non-decreasing length.
  GeneratedName* generate_names() {
    GeneratedName* names = arena_array(arena, slot_count, GeneratedName{});
    std::uint32_t counter = 0;
    for (std::uint32_t slot = 0; slot < slot_count; ++slot) {
      while (true) {
        GeneratedName candidate;
        if (settings.debug) {
          candidate = encode_debug_name(counter);
        } else {
          ShortName name = encode_mangled_name(counter);
          for (char c : name.view()) candidate.push(c);
        }
        VELK_ASSERT(counter != 0xFFFFFFFFu, "mangled name counter overflow");
        ++counter;
        if (is_rejected(candidate.view())) continue;
        names[slot] = candidate;
        break;
      }
    }
    return names;
  }

  // Names of one length go to their records in slot order: within a length it is the order
  // of the scope walk, not the frequency, that decides.
  void hand_out_names(const SlotRecord* records, const SymbolId* record_symbols,
                      const std::uint32_t* order, const GeneratedName* names) {
    auto group = ArenaVector<std::uint32_t>::with_capacity(100, arena);
    for (std::uint32_t start = 0; start < slot_count;) {
      std::uint32_t end = start;
      while (end < slot_count && names[end].length == names[start].length) ++end;
      group.clear();
      for (std::uint32_t i = start; i < end; ++i) group.push(order[i]);
      std::stable_sort(group.begin(), group.end(), [&](std::uint32_t a, std::uint32_t b) {
        return records[a].slot < records[b].slot;
      });
      for (std::uint32_t i = 0; i < group.size(); ++i) {
        const SlotRecord& record = records[group[i]];
        const std::string_view name = names[start + i].view();
        for (std::uint32_t j = 0; j < record.symbol_count; ++j) {
          scoping.set_symbol_name(record_symbols[record.first_symbol + j], name);
        }
      }
      start = end;
    }
  }

  void rename() {
    keep_untraceable_names();
    assign_slots();
    // A symbol outside every binding map got no slot and keeps its name: no other may take it.
    for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
      const SymbolId symbol = SymbolId::from_index(i);
      if (slot_of[i] == kNoSlot && !stays_in_root(symbol)) {
        kept.names.insert(scoping.symbol_name(symbol));
      }
    }
    SymbolId* record_symbols = nullptr;
    std::uint32_t* order = nullptr;
    SlotRecord* records = tally_slot_frequencies(record_symbols, order);
    GeneratedName* names = generate_names();
    hand_out_names(records, record_symbols, order, names);
  }
};

}  // namespace

PrivateNameMaps Mangler::build(SemanticResult& semantic, const Program& program) && {
  PrivateNameMaps maps = assign_private_member_names(semantic);
  Scoping& scoping = semantic.scoping;
  VELK_ASSERT(scoping.child_lists_enabled, "child_id needs to be generated");
  // A direct `eval` may name any binding of the scopes around it, and every scope is around
  // some code of the root: nothing can be renamed.
  if (scoping.scopes_len() == 0 || (scoping.scope_flags[kRootScope] & SCOPE_DIRECT_EVAL) != 0) {
    arena_.release();
    return maps;
  }
  Build build{*this, semantic, scoping, arena_, {}, {}};
  if (top_level) build.exported = gather_exported_bindings(program.body);
  build.kept = gather_kept_name_symbols(keep_function_names, keep_class_names, semantic);
  // Compiled JSX calls the names its pragmas give, a global one included: no binding may take
  // them.
  if (semantic.source_type.is_jsx() && semantic.comments != nullptr) {
    JsxPragmas pragmas = read_jsx_pragmas(semantic.source_text, *semantic.comments);
    for (std::string_view name : pragmas.binding_names) build.kept.names.insert(name);
  }
  build.rename();
  arena_.release();
  return maps;
}

MangleOutput mangle_program(Mangler mangler, const Program& program,
                            std::optional<NodeCounter> preset) {
  SemanticBuilder builder = SemanticBuilder::create_without_node_table();
  builder.preset_counts = preset;
  // The keep-names settings look at the assignment around a reference.
  builder.record_reference_parents = mangler.keep_function_names || mangler.keep_class_names;
  builder.scoping().child_lists_enabled = true;
  MangleOutput output{std::move(builder).build(program), {}};
  output.private_names = std::move(mangler).build(output.semantic, program);
  return output;
}

}  // namespace velk
