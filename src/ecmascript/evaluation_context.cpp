/*
 * Decides whether an identifier reads a well-known global by comparing its name first and asking
 * the context about bindings only on a match.
 */
#include "ecmascript/evaluation_context.h"

#include "ecmascript/tree_access.h"

namespace velk {

GlobalValueName global_value_name(const IdentifierReference& identifier,
                                  const EvaluationContext& context) {
  const std::string_view name = identifier.name;
  GlobalValueName which = GlobalValueName::None;
  if (name == "undefined") {
    which = GlobalValueName::Undefined;
  } else if (name == "NaN") {
    which = GlobalValueName::NaN;
  } else if (name == "Infinity") {
    which = GlobalValueName::Infinity;
  }
  // A matching name is not enough: in a function with a parameter called `undefined`, the
  // reference is bound and the answer is None.
  if (which == GlobalValueName::None || !context.is_global_reference(identifier)) {
    return GlobalValueName::None;
  }
  return which;
}

bool is_global_identifier_named(Expression expression, std::string_view name,
                                const EvaluationContext& context) {
  IdentifierReference* identifier = inner_identifier_reference(expression);
  // The null test must come first, since an expression that is no identifier gives no reference to
  // read.
  return identifier != nullptr && identifier->name == name &&
         context.is_global_reference(*identifier);
}

}  // namespace velk
