#include "ecmascript/evaluation_context.h"

#include "ecmascript/tree_access.h"

namespace velk {

bool is_global_identifier_named(Expression expression, std::string_view name,
                                const EvaluationContext& context) {
  IdentifierReference* identifier = inner_identifier_reference(expression);
  return identifier != nullptr && identifier->name == name &&
         context.is_global_reference(*identifier);
}

}  // namespace velk
