#pragma once

// Imports whose modules must still run. The TypeScript compiler, and every tool that strips
// types, drops an import none of whose bindings is read as a value, and with it the evaluation
// of the module. When compression removes the last value use of an import's bindings, the
// stripped output would no longer run the module: such an import also gets the form that always
// runs it, `import "m";`.

#include <cstdint>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/ast.h"
#include "semantic/scoping.h"

namespace velk {

class LiveImports {
 public:
  // Before compression, with the tables of `program`: the imports of a TypeScript program (not a
  // declaration file) that some binding of theirs reads as a value.
  static LiveImports find(const Program& program, const Scoping& scoping);

  // After compression, with the same tables: each such import whose bindings the program no
  // longer reads as values runs its module from `import "m";`, which stands in its place when
  // nothing refers to its bindings any more, and before it otherwise.
  void keep_evaluated(Allocator& arena, Program& program, const Scoping& scoping) const;

 private:
  // One of these imports as it stands after compression, with its bindings.
  ImportDeclaration* watched(Statement statement) const;

  // Such imports. Held by node rather than by position: compression removes and joins the
  // statements around them.
  FlatHashSet<const ImportDeclaration*> imports_;
};

}  // namespace velk
