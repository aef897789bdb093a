#pragma once

// The symbols whose names a function's or class's `name` property shows, which the keep-names
// settings ask to survive mangling.

#include <string_view>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "semantic/semantic.h"

namespace velk {

struct KeptNames {
  FlatHashSet<SymbolId> symbols;
  // Borrowed from the Scoping: no generated name may equal one of these, in any scope.
  FlatHashSet<std::string_view> names;
};

KeptNames gather_kept_name_symbols(bool keep_function_names, bool keep_class_names,
                                   const SemanticResult& semantic);

// The `AssignmentPattern` of `pattern` whose left side binds `symbol`, or null. Rest elements are
// not searched: a rest binding never takes a default.
const AssignmentPattern* find_binding_default(const BindingPattern& pattern, SymbolId symbol);

}  // namespace velk
