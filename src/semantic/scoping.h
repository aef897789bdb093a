#pragma once

// The scope, symbol and reference tables of one program.
//
// Every table is a set of parallel columns indexed by the complemented ids of span/id.h. The
// texts, binding maps and per-symbol lists live in an arena that belongs to the Scoping (held in
// a heap block that stays put when the Scoping moves), so a Scoping outlives the syntax tree and
// the builder that filled it, and is released in one piece.

#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>
#include <absl/strings/string_view.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/generated/ast.h"
#include "span/id.h"
#include "span/span.h"

namespace velk {

// ---- Flags ---------------------------------------------------------------------------------

using ScopeFlags = std::uint16_t;
inline constexpr ScopeFlags SCOPE_STRICT_MODE = 0x1;
inline constexpr ScopeFlags SCOPE_TOP = 0x2;
inline constexpr ScopeFlags SCOPE_FUNCTION = 0x4;
inline constexpr ScopeFlags SCOPE_ARROW = 0x8;
inline constexpr ScopeFlags SCOPE_CLASS_STATIC_BLOCK = 0x10;
inline constexpr ScopeFlags SCOPE_TS_MODULE_BLOCK = 0x20;
inline constexpr ScopeFlags SCOPE_CONSTRUCTOR = 0x40;
inline constexpr ScopeFlags SCOPE_GET_ACCESSOR = 0x80;
inline constexpr ScopeFlags SCOPE_SET_ACCESSOR = 0x100;
inline constexpr ScopeFlags SCOPE_CATCH_CLAUSE = 0x200;
inline constexpr ScopeFlags SCOPE_DIRECT_EVAL = 0x400;
inline constexpr ScopeFlags SCOPE_TS_CONDITIONAL_TYPE = 0x800;
// The scope holds a `with` statement's body or contains one: a name used inside may be a property
// of the `with` object at run time, so the symbols it resolves to must keep their names. Passed to
// the parent when the scope closes, like SCOPE_DIRECT_EVAL.
inline constexpr ScopeFlags SCOPE_CONTAINS_WITH = 0x1000;
// The scopes in which `var` declarations stop hoisting.
inline constexpr ScopeFlags SCOPE_VAR_TARGET =
    SCOPE_TOP | SCOPE_FUNCTION | SCOPE_CLASS_STATIC_BLOCK | SCOPE_TS_MODULE_BLOCK;

using SymbolFlags = std::uint32_t;
inline constexpr SymbolFlags SYMBOL_VAR = 0x1;
inline constexpr SymbolFlags SYMBOL_BLOCK_SCOPED = 0x2;
inline constexpr SymbolFlags SYMBOL_CONST = 0x4;
inline constexpr SymbolFlags SYMBOL_CLASS = 0x8;
inline constexpr SymbolFlags SYMBOL_CATCH_PARAMETER = 0x10;
inline constexpr SymbolFlags SYMBOL_FUNCTION = 0x20;
inline constexpr SymbolFlags SYMBOL_IMPORT = 0x40;
inline constexpr SymbolFlags SYMBOL_TYPE_IMPORT = 0x80;
inline constexpr SymbolFlags SYMBOL_TYPE_ALIAS = 0x100;
inline constexpr SymbolFlags SYMBOL_INTERFACE = 0x200;
inline constexpr SymbolFlags SYMBOL_ENUM = 0x400;
inline constexpr SymbolFlags SYMBOL_CONST_ENUM = 0x800;
inline constexpr SymbolFlags SYMBOL_ENUM_MEMBER = 0x1000;
inline constexpr SymbolFlags SYMBOL_TYPE_PARAMETER = 0x2000;
inline constexpr SymbolFlags SYMBOL_NAMESPACE_MODULE = 0x4000;
inline constexpr SymbolFlags SYMBOL_VALUE_MODULE = 0x8000;
inline constexpr SymbolFlags SYMBOL_AMBIENT = 0x10000;
// The symbol may be reached by a name the tables cannot see (a `with` object's property, the
// Annex B copy of a block function into its function scope): it keeps its name and its
// declaration.
inline constexpr SymbolFlags SYMBOL_PINNED = 0x20000;
// The TypeScript compiler reads the name as written, though nothing refers to it by name: the type
// parameters of a declaration that merges with another (whose lists must match), what an ambient
// declaration binds, and the names inside a parameter pattern of a signature without a body
// (where `{ a: e }` reads as a renaming the compiler rejects). Only the mangler looks at it.
inline constexpr SymbolFlags SYMBOL_AS_WRITTEN = 0x40000;
inline constexpr SymbolFlags SYMBOL_VALUE = 0x9C6B;
inline constexpr SymbolFlags SYMBOL_VALUE_OR_TYPE_IMPORT = 0x9CEB;
inline constexpr SymbolFlags SYMBOL_TYPE = 0xFFC8;

using ReferenceFlags = std::uint8_t;
inline constexpr ReferenceFlags REF_READ = 0x1;
inline constexpr ReferenceFlags REF_WRITE = 0x2;
inline constexpr ReferenceFlags REF_TYPE = 0x4;
inline constexpr ReferenceFlags REF_VALUE_AS_TYPE = 0x8;

// ---- Arena-backed hash maps ----------------------------------------------------------------

// A standard allocator over an arena: memory is never given back one block at a time, only
// with the whole arena.
template <class T>
struct ArenaStdAllocator {
  using value_type = T;
  Allocator* arena = nullptr;

  ArenaStdAllocator() noexcept = default;
  explicit ArenaStdAllocator(Allocator* a) noexcept : arena(a) {}
  template <class U>
  ArenaStdAllocator(const ArenaStdAllocator<U>& other) noexcept : arena(other.arena) {}  // NOLINT

  T* allocate(std::size_t n) {
    VELK_ASSERT(arena != nullptr, "arena map without an arena");
    constexpr std::size_t alignment = alignof(T) < 8 ? 8 : alignof(T);
    return static_cast<T*>(arena->alloc(n * sizeof(T), alignment));
  }
  void deallocate(T*, std::size_t) noexcept {}
  template <class U>
  bool operator==(const ArenaStdAllocator<U>& other) const noexcept {
    return arena == other.arena;
  }
};

namespace name_hash_detail {

constexpr std::uint64_t kMultiplier0 = 0xa0761d6478bd642full;
constexpr std::uint64_t kMultiplier1 = 0xe7037ed1a0b428dbull;

// The high and the low half of the 128-bit product, folded together.
inline std::uint64_t fold_product(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

inline std::uint64_t load_8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

inline std::uint64_t load_4(const unsigned char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// Differs from one process to the next (the address of a variable of this library), as the
// general-purpose hash's own seed does, so that no fixed set of names collides everywhere.
extern const std::uint64_t kSeed;

}  // namespace name_hash_detail

// The hash of a name, asked for every reference, binding and lookup of a semantic build. Names
// are short: up to sixteen bytes are read as two overlapping words and mixed with the length in
// two wide multiplications, about a third of the general-purpose string hash's instructions.
// Longer names fold in sixteen bytes per step first. Every bit of the result depends on every
// byte, the top ones (the scopes' name filters) and the low ones (the tables' groups) alike.
inline std::size_t hash_name(std::string_view text) {
  using namespace name_hash_detail;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  const std::uint64_t length = n;
  std::uint64_t seed = kSeed;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n <= 16) {
    if (n >= 8) {
      a = load_8(p);
      b = load_8(p + n - 8);
    } else if (n >= 4) {
      a = load_4(p);
      b = load_4(p + n - 4);
    } else if (n > 0) {
      a = (std::uint64_t{p[0]} << 16) | (std::uint64_t{p[n >> 1]} << 8) | p[n - 1];
    }
  } else {
    while (n > 16) {
      seed = fold_product(load_8(p) ^ kMultiplier1, load_8(p + 8) ^ seed);
      p += 16;
      n -= 16;
    }
    a = load_8(p + n - 16);
    b = load_8(p + n - 8);
  }
  const unsigned __int128 product = static_cast<unsigned __int128>(a ^ kMultiplier1) * (b ^ seed);
  a = static_cast<std::uint64_t>(product);
  b = static_cast<std::uint64_t>(product >> 64);
  return fold_product(a ^ kMultiplier0 ^ length, b ^ kMultiplier1);
}

// A name with its hash, computed once: a reference's name is looked up at every scope level it
// passes on its way to its binding.
struct HashedName {
  std::string_view name;
  std::size_t hash;

  static HashedName of(std::string_view text) { return HashedName{text, hash_name(text)}; }
  friend bool operator==(const HashedName& a, const HashedName& b) { return a.name == b.name; }
};

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return hash_name(text); }
  std::size_t operator()(const HashedName& name) const { return name.hash; }
};

struct NameEq {
  using is_transparent = void;
  static std::string_view view(std::string_view text) { return text; }
  static std::string_view view(const HashedName& name) { return name.name; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return view(a) == view(b);
  }
};

template <class V>
using ArenaNameMap = absl::flat_hash_map<std::string_view, V, NameHash, NameEq,
                                         ArenaStdAllocator<std::pair<const std::string_view, V>>>;

// A scope's names: arena text -> symbol.
using BindingMap = ArenaNameMap<SymbolId>;

// ---- Records -------------------------------------------------------------------------------

struct Reference {
  NodeId node_id;
  SymbolId symbol_id;  // none while unresolved
  ReferenceFlags flags = 0;

  bool is_read() const { return (flags & REF_READ) != 0; }
  bool is_write() const { return (flags & REF_WRITE) != 0; }
};

struct Redeclaration {
  Span span;
  SymbolFlags flags = 0;
  NodeId declaration;
};

struct ScopingArenaData {
  Allocator arena;
  IndexVector<SymbolId, ArenaStringView> symbol_names;
  IndexVector<SymbolId, ArenaVector<ReferenceId>> resolved_references;
  FlatHashMap<SymbolId, ArenaVector<Redeclaration>> redeclarations;
  IndexVector<ScopeId, BindingMap> bindings;
  IndexVector<ScopeId, ArenaVector<ScopeId>> scope_child_ids;
  ArenaNameMap<ArenaVector<ReferenceId>> root_unresolved_references;

  ScopingArenaData();
};

class Scoping {
 public:
  Scoping();
  ~Scoping();
  Scoping(Scoping&& other) noexcept;
  Scoping& operator=(Scoping&& other) noexcept;
  Scoping(const Scoping&) = delete;
  Scoping& operator=(const Scoping&) = delete;

  // ---- Building ----
  ScopeId add_scope(ScopeId parent, NodeId node, ScopeFlags flags);
  SymbolId add_symbol(Span span, std::string_view name, SymbolFlags flags, ScopeId scope,
                      NodeId declaration);
  ReferenceId add_reference(Reference reference);
  void add_redeclaration(SymbolId symbol, SymbolFlags flags, NodeId declaration, Span span);
  bool find_binding(ScopeId scope, std::string_view name) const;
  // The symbol bound to `name` in exactly that scope.
  SymbolId get_binding(ScopeId scope, const HashedName& name) const;
  SymbolId get_binding(ScopeId scope, std::string_view name) const {
    return get_binding(scope, HashedName::of(name));
  }
  // Binds `name` in the scope (the name copied into the arena); replaces an existing binding.
  void insert_binding(ScopeId scope, const HashedName& name, SymbolId symbol);
  void insert_binding(ScopeId scope, std::string_view name, SymbolId symbol) {
    insert_binding(scope, HashedName::of(name), symbol);
  }
  void remove_binding(ScopeId scope, std::string_view name);
  void add_root_unresolved_reference(std::string_view name, ReferenceId reference);
  void add_no_side_effects_symbol(SymbolId symbol);
  void reserve(std::uint64_t symbols, std::uint64_t references, std::uint64_t scopes);
  // Binds a reference to a symbol with its final flags and files it in the symbol's list.
  void resolve_reference(ReferenceId reference, SymbolId symbol, ReferenceFlags flags);
  // Makes room in the symbol's list for that many more references at once.
  void reserve_resolved_references(SymbolId symbol, std::uint32_t additional) {
    data_->resolved_references[symbol].reserve(additional);
  }

  // ---- Queries and updates after the build ----
  std::uint32_t symbols_len() const { return static_cast<std::uint32_t>(symbol_flags.size()); }
  std::uint32_t references_len() const { return static_cast<std::uint32_t>(references.size()); }
  std::uint32_t scopes_len() const { return static_cast<std::uint32_t>(scope_flags.size()); }

  std::string_view symbol_name(SymbolId symbol) const { return data_->symbol_names[symbol]; }
  void set_symbol_name(SymbolId symbol, std::string_view name);
  const Reference& get_reference(ReferenceId reference) const { return references[reference]; }
  Reference& get_reference_mut(ReferenceId reference) { return references[reference]; }
  // The symbol a reference resolved to; none for a global name.
  SymbolId reference_symbol(ReferenceId reference) const { return references[reference].symbol_id; }

  const ArenaVector<ReferenceId>& resolved_references(SymbolId symbol) const {
    return data_->resolved_references[symbol];
  }
  bool symbol_is_unused(SymbolId symbol) const { return resolved_references(symbol).empty(); }
  bool symbol_is_mutated(SymbolId symbol) const;
  void delete_resolved_reference(ReferenceId reference);
  // The same for several references of one symbol, in that order and with the same result, in
  // one pass over its list: a binding read many thousand times loses as many references at once.
  // `positions` is scratch room, one entry per reference, kept between calls.
  void delete_resolved_references(SymbolId symbol, std::span<const ReferenceId> stale,
                                  Vec<std::uint32_t>& positions);
  ReferenceId create_unbound_reference(std::string_view name, ReferenceFlags flags);

  const BindingMap& bindings(ScopeId scope) const { return data_->bindings[scope]; }
  BindingMap& bindings_mut(ScopeId scope) { return data_->bindings[scope]; }
  // Empty unless child lists are built.
  const IndexVector<ScopeId, ArenaVector<ScopeId>>& scope_child_ids() const {
    return data_->scope_child_ids;
  }
  const ArenaNameMap<ArenaVector<ReferenceId>>& root_unresolved_references() const {
    return data_->root_unresolved_references;
  }
  // Every declaration of a symbol declared more than once, the first included; null otherwise.
  const ArenaVector<Redeclaration>* redeclarations(SymbolId symbol) const;
  bool is_no_side_effects_symbol(SymbolId symbol) const {
    return no_side_effects_symbols.contains(symbol);
  }
  Allocator& arena() { return data_->arena; }

  // ---- Columns, read directly by later stages ----
  IndexVector<SymbolId, Span> symbol_spans;
  IndexVector<SymbolId, SymbolFlags> symbol_flags;
  IndexVector<SymbolId, ScopeId> symbol_scope_ids;
  IndexVector<SymbolId, NodeId> symbol_declaration_ids;
  FlatHashSet<SymbolId> no_side_effects_symbols;

  IndexVector<ReferenceId, Reference> references;

  IndexVector<ScopeId, ScopeId> scope_parent_ids;
  IndexVector<ScopeId, NodeId> scope_node_ids;
  IndexVector<ScopeId, ScopeFlags> scope_flags;

  bool child_lists_enabled = false;

 private:
  void destroy() noexcept;

  ScopingArenaData* data_;
};

// The traversal's view of the tables: the Scoping first, so a pointer to this is a pointer to it.
struct TraverseScoping {
  Scoping scoping;
  ScopeId current_scope_id = ScopeId::from_index(0);

  // Takes over the tables; the walk starts at the root scope.
  static TraverseScoping create(Scoping&& scoping) {
    return TraverseScoping{std::move(scoping), ScopeId::from_index(0)};
  }

  // A scope under `parent` made after the build: it inherits the parent's strict mode and has
  // no opening node.
  ScopeId create_child_scope(ScopeId parent, ScopeFlags flags);
  ScopeId create_child_scope_of_current(ScopeFlags flags);
};

ReferenceId create_unbound_reference(TraverseScoping& scoping, std::string_view name,
                                     ReferenceFlags flags);

// False when the identifier was never given a reference; otherwise whether it resolved to no
// symbol (a global name).
bool is_global_reference(const IdentifierReference& identifier, const Scoping& scoping);

// The name a binding or a reference prints under: the symbol's current name when it has one,
// else the tree's own text. The code generator uses these when a Scoping is installed.
std::string_view scoped_binding_name(const BindingIdentifier& identifier, const Scoping& scoping);
std::string_view scoped_reference_name(const IdentifierReference& identifier,
                                       const Scoping& scoping);

}  // namespace velk
