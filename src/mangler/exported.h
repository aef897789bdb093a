#pragma once

// The root bindings declared by `export` declarations: under `top_level` they keep their names,
// which are part of the module's interface.

#include <string_view>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "span/id.h"

namespace velk {

struct ExportedBindings {
  // Borrowed from the tree.
  FlatHashSet<std::string_view> names;
  FlatHashSet<SymbolId> symbols;
};

// Export lists (`export { a }`), default exports and `export *` contribute nothing: they name a
// binding without declaring one, and the printer gives a renamed binding its `as` clause.
ExportedBindings gather_exported_bindings(const ArenaVector<Statement>& body);

}  // namespace velk
