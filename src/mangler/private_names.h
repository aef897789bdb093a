#pragma once

// New names for private class members, class by class. Private names live in a namespace of their
// own, so they only have to avoid the private names of the classes around them.

#include "allocator/heap.h"
#include "semantic/semantic.h"

namespace velk {

// Old private name (without "#") to new name (without "#").
using PrivateNameMap = FlatHashMap<String, String>;
// One map per class, indexed by ClassId.
using PrivateNameMaps = Vec<PrivateNameMap>;

// A class whose body contains a direct `eval` keeps its private names (the evaluated code sees the
// class's private environment), and so does every class nested in it, whose new names could
// otherwise shadow the names kept around it. `semantic` supplies the class table and each class's
// scope.
PrivateNameMaps assign_private_member_names(const SemanticResult& semantic);

}  // namespace velk
