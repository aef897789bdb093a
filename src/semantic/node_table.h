#pragma once

// The node table (every node the semantic walk entered, with its parent, its scope and a flags
// byte), the site tables (the few facts of nodes that later stages read, kept with or without the
// node table) and the class table (per class its members and the uses of its private names).

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/node_kind.h"
#include "span/id.h"
#include "span/span.h"

namespace velk {

struct Class;

using NodeFlags = std::uint8_t;
inline constexpr NodeFlags NODE_FLAG_CLASS = 0x2;
inline constexpr NodeFlags NODE_FLAG_HAS_YIELD = 0x4;
inline constexpr NodeFlags NODE_FLAG_EXPORT_SPECIFIER = 0x8;

// Two words: the table holds one per node of the program (the minifier's builds keep no table).
// A node's id is its index.
struct NodeTableEntry {
  const void* node = nullptr;
  ScopeId scope_id;
  NodeKind kind = NodeKind::Program;
};
static_assert(sizeof(NodeTableEntry) <= 2 * sizeof(void*));

struct ParentKind {
  NodeKind kind;
  const void* node;
};

class NodeTable {
 public:
  NodeId add_program_node(NodeKind kind, const void* program, ScopeId scope, NodeFlags flags);
  NodeId add_node(NodeKind kind, const void* node, NodeId parent, ScopeId scope, NodeFlags flags) {
    NodeId id = parent_ids.push(parent);
    entries.push(NodeTableEntry{node, scope, kind});
    flags_.push(flags);
    return id;
  }
  void reserve(std::uint64_t additional) {
    entries.reserve(entries.size() + additional);
    parent_ids.reserve(parent_ids.size() + additional);
    flags_.reserve(flags_.size() + additional);
  }

  std::uint32_t size() const { return static_cast<std::uint32_t>(entries.size()); }
  const NodeTableEntry& entry(NodeId id) const { return entries[id]; }
  NodeKind kind(NodeId id) const { return entries[id].kind; }
  const void* node(NodeId id) const { return entries[id].node; }
  NodeId parent_id(NodeId id) const { return parent_ids[id]; }
  ParentKind parent_kind(NodeId id) const {
    const NodeTableEntry& parent = entries[parent_ids[id]];
    return ParentKind{parent.kind, parent.node};
  }
  NodeFlags flags(NodeId id) const { return flags_[id]; }
  NodeFlags& flags_mut(NodeId id) { return flags_[id]; }

  IndexVector<NodeId, NodeTableEntry> entries;
  IndexVector<NodeId, NodeId> parent_ids;

 private:
  IndexVector<NodeId, NodeFlags> flags_;
};

// Climbing from a node: produces the parent, the grandparent, ... up to and including the
// program node, then ends.
struct AncestorIteration {
  const IndexVector<NodeId, NodeId>* parent_ids;
  NodeId current;
};
std::optional<NodeId> ancestor_step(AncestorIteration& iteration);

// The node a symbol was first declared at, and the scope that node is in (for the name of a
// function or class expression, the scope around its own).
struct DeclarationSite {
  const void* node = nullptr;
  ScopeId scope;
  NodeKind kind = NodeKind::Program;
};

// What the mangler reads of the nodes a build passed, in columns of a few bytes per reference
// and symbol. Every build fills them; a build without the node table has only these.
class SiteTables {
 public:
  void reserve(std::uint64_t symbols, std::uint64_t references, bool with_parents) {
    symbol_declarations.reserve(symbol_declarations.size() + symbols);
    reference_scopes.reserve(reference_scopes.size() + references);
    reference_parent_kinds.reserve(reference_parent_kinds.size() + references);
    if (with_parents) reference_parents.reserve(reference_parents.size() + references);
  }
  // The scope of a node that declared a symbol again, or of the first declaration of such a
  // symbol.
  ScopeId redeclaration_scope(NodeId declaration) const {
    auto it = redeclaration_scopes.find(declaration);
    VELK_ASSERT(it != redeclaration_scopes.end(), "a redeclaration without its scope");
    return it->second;
  }
  ParentKind reference_parent(ReferenceId reference) const {
    VELK_ASSERT(!reference_parents.empty(), "reference parents were not recorded");
    return ParentKind{reference_parent_kinds[reference], reference_parents[reference]};
  }

  IndexVector<SymbolId, DeclarationSite> symbol_declarations;
  // The scope each identifier reference is in, and the kind of the node around it.
  IndexVector<ReferenceId, ScopeId> reference_scopes;
  IndexVector<ReferenceId, NodeKind> reference_parent_kinds;
  // The node around each identifier reference: only when the build is asked for it.
  IndexVector<ReferenceId, const void*> reference_parents;
  FlatHashMap<NodeId, ScopeId> redeclaration_scopes;
};

// The member-kind bits of the class table (the syntax tree already uses the plain name for the
// tag of `ClassElement`).
using ClassElementKindBits = std::uint8_t;
inline constexpr ClassElementKindBits ELEMENT_ACCESSOR = 0x1;
inline constexpr ClassElementKindBits ELEMENT_METHOD = 0x2;
inline constexpr ClassElementKindBits ELEMENT_PROPERTY = 0x4;
inline constexpr ClassElementKindBits ELEMENT_SETTER = 0x8;
inline constexpr ClassElementKindBits ELEMENT_GETTER = 0x10;

struct ClassTableElement {
  ArenaStringView name;  // a private name without its "#"
  Span span;
  std::uint8_t is_private = 0;
  std::uint8_t is_static = 0;
  ClassElementKindBits kind = 0;
};

struct PrivateIdentifierReference {
  Vec<std::uint32_t> element_ids;
  ArenaStringView name;
  Span span;
  NodeId node_id;
};

class ClassTable {
 public:
  ClassId declare_class(std::optional<ClassId> parent, NodeId node, const Class* klass);
  // At most two indexes: a getter and setter pair, or the one field or accessor of that name.
  Vec<std::uint32_t> find_private_elements(ClassId class_id, std::string_view name,
                                           bool is_private) const;
  std::uint32_t size() const { return static_cast<std::uint32_t>(class_declarations.size()); }
  std::optional<ClassId> parent_of(ClassId class_id) const {
    auto it = class_parent_ids.find(class_id);
    if (it == class_parent_ids.end()) return std::nullopt;
    return it->second;
  }

  IndexVector<ClassId, NodeId> class_declarations;
  IndexVector<ClassId, const Class*> class_nodes;
  IndexVector<ClassId, Vec<ClassTableElement>> class_elements;
  IndexVector<ClassId, Vec<PrivateIdentifierReference>> private_identifier_references;
  FlatHashMap<ClassId, ClassId> class_parent_ids;
  // Holds the member names that had to be formatted (numeric keys).
  Allocator names;
};

}  // namespace velk
