#include "traverse/visitor.h"

#include "allocator/fatal.h"

namespace velk {

void ReferenceCollector::visit_identifier_reference(const IdentifierReference& identifier) {
  if (identifier.reference_id.is_none()) fatal_error("an identifier reference has no reference id");
  found_.insert(identifier.reference_id);
}

}  // namespace velk
