/*
 * Keeps per-node and per-class facts in parallel columns that share one id as index, so a push to
 * one column has to be matched in the others. The program node must come first: it takes index 0,
 * which is where the climb through parent ids ends.
 */
#include "semantic/node_table.h"

#include "allocator/fatal.h"

namespace velk {

NodeId NodeTable::add_program_node(NodeKind kind, const void* program, ScopeId scope,
                                   NodeFlags flags) {
  if (!parent_ids.empty()) fatal_error("Program node must be the first node in the AST.");
  NodeId id = NodeId::from_index(0);
  // The root is stored as its own parent, so a parent lookup on it yields index 0 again.
  parent_ids.push(id);
  entries.push(NodeTableEntry{program, scope, kind});
  flags_.push(flags);
  return id;
}

std::optional<NodeId> ancestor_step(AncestorIteration& iteration) {
  if (iteration.current.index() == 0) return std::nullopt;
  iteration.current = (*iteration.parent_ids)[iteration.current];
  return iteration.current;
}

ClassId ClassTable::declare_class(std::optional<ClassId> parent, NodeId node, const Class* klass) {
  ClassId id = class_declarations.push(node);
  class_nodes.push(klass);
  if (parent) class_parent_ids.emplace(id, *parent);
  class_elements.push(Vec<ClassTableElement>());
  private_identifier_references.push(Vec<PrivateIdentifierReference>());
  return id;
}

Vec<std::uint32_t> ClassTable::find_private_elements(ClassId class_id, std::string_view name,
                                                     bool is_private) const {
  Vec<std::uint32_t> found;
  const Vec<ClassTableElement>& elements = class_elements[class_id];
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ClassTableElement& element = elements[i];
    if (element.name.view() != name || (element.is_private != 0) != is_private) continue;
    VELK_ASSERT(i < 0xFFFFFFFFull, "assertion failed: idx <= Self::MAX");
    found.push_back(static_cast<std::uint32_t>(i));
    // A field or accessor ends the search alone, while a getter at 1 and a setter at 3 give {1,
    // 3}.
    if ((element.kind & (ELEMENT_PROPERTY | ELEMENT_ACCESSOR)) != 0) break;
    if (found.size() == 2) break;
  }
  return found;
}

}  // namespace velk
