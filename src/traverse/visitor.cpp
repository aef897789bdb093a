/*
 * Each visited identifier's reference id goes either into a set or into one bit of a word vector.
 */
#include "traverse/visitor.h"

#include "allocator/fatal.h"

namespace velk {

void ReferenceCollector::visit_identifier_reference(const IdentifierReference& identifier) {
  if (identifier.reference_id.is_none()) fatal_error("an identifier reference has no reference id");
  if (found_ != nullptr) {
    found_->insert(identifier.reference_id);
    return;
  }
  const std::uint32_t index = identifier.reference_id.index();
  // Index 130 is bit 2 of word 2, so a vector of two words stops here.
  if (index / 64 >= found_bits_->size()) fatal_error("a reference id beyond the tables");
  (*found_bits_)[index / 64] |= std::uint64_t{1} << (index % 64);
}

}  // namespace velk
