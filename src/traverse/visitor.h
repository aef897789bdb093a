#pragma once

// Read-only visits over the tree: the generated `Visitor` and the collector of the references a
// program still holds.

#include <cstdint>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "span/id.h"
#include "traverse/generated/visit.h"

namespace velk {

// Adds the reference id of every IdentifierReference it reaches. Every reference of a tree that
// semantic analysis saw, or that a rewrite made, carries an id; one without is a broken invariant.
// The collector either fills a set, or sets the bit of each id's index in a bit vector that the
// caller sized for every reference of the tables (a pass over a large program keeps far fewer
// bytes and no hashing that way).
class ReferenceCollector : public Visitor<ReferenceCollector> {
 public:
  explicit ReferenceCollector(FlatHashSet<ReferenceId>& found) : found_(&found) {}
  explicit ReferenceCollector(Vec<std::uint64_t>& found_bits) : found_bits_(&found_bits) {}

  void visit_identifier_reference(const IdentifierReference& identifier);

 private:
  FlatHashSet<ReferenceId>* found_ = nullptr;
  Vec<std::uint64_t>* found_bits_ = nullptr;
};

}  // namespace velk
