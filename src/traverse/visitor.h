#pragma once

// Read-only visits over the tree: the generated `Visitor` and the collector of the references a
// program still holds.

#include "allocator/heap.h"
#include "ast/ast.h"
#include "span/id.h"
#include "traverse/generated/visit.h"

namespace velk {

// Adds the reference id of every IdentifierReference it reaches. Every reference of a tree that
// semantic analysis saw, or that a rewrite made, carries an id; one without is a broken invariant.
class ReferenceCollector : public Visitor<ReferenceCollector> {
 public:
  explicit ReferenceCollector(FlatHashSet<ReferenceId>& found) : found_(found) {}

  void visit_identifier_reference(const IdentifierReference& identifier);

 private:
  FlatHashSet<ReferenceId>& found_;
};

}  // namespace velk
