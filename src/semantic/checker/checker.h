#pragma once

// The early errors of the language that the parser leaves to semantic analysis: misplaced jumps,
// `super`, `new.target`, `await` and `yield`, strict-mode restrictions, duplicate labels and
// class members, module placement and the TypeScript-only checks. They run when the builder
// leaves a node, with the node's subtree walked and its declarations in the tables; the
// minifier's builds never switch them on.

#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "ast/node_kind.h"
#include "diagnostics/diagnostic.h"
#include "semantic/node_table.h"
#include "semantic/scoping.h"
#include "span/id.h"
#include "span/source_type.h"

namespace velk {

// What the checks read of the builder at the moment a node is left. `current_node_id` is the
// node being left; `current_scope_id` the scope current at that moment.
struct EarlyErrorContext {
  const NodeTable& nodes;
  const Scoping& scoping;
  const ClassTable& classes;
  std::optional<ClassId> current_class_id;
  ScopeId current_scope_id;
  NodeId current_node_id;
  SourceType source_type;
  std::string_view source_text;
  Vec<VelkDiagnostic>& errors;
};

// Runs the checks of one node kind; findings are appended to `context.errors`.
void check_node(const EarlyErrorContext& context, NodeKind kind, const void* node);

// The module-declaration kinds: imports, the three export forms, `export =` and
// `export as namespace`.
bool is_module_declaration_kind(NodeKind kind);

}  // namespace velk
