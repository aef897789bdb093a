/*
 * Decides for each symbol whether an anonymous function or class, or a named one, shows the
 * symbol's name at run time. The declaring node is asked first, then the parent of each resolved
 * reference, and one hit is enough. Declarators, parameters and catch clauses share one search for
 * the default that belongs to a symbol inside a pattern. The reference step reads the parents
 * recorded by semantic analysis, so that recording must be switched on before the tree is
 * analysed.
 */
#include "mangler/kept_names.h"

namespace velk {

namespace {

// The keep settings, passed down as one value. A form whose setting is off never matches, so with
// only `classes` set, `x = () => {}` leaves x free to be renamed.
struct Wanted {
  bool functions;
  bool classes;

  // Whether `expression`, seen through parentheses only, is an anonymous function or class that
  // takes its `name` from the binding it is assigned to.
  bool anonymous_definition(Expression expression) const {
    // Parentheses do not stop naming: `x = ((function () {}))` still names the function "x". Other
    // wrappers do, so `x = (0, function () {})` ends in the final false.
    while (expression.tag == ExpressionKind::ParenthesizedExpression) {
      expression = expression.as_parenthesized_expression()->expression;
    }
    // A class or function with an id of its own shows that id: in `x = class A {}` the name is
    // "A", whatever x becomes.
    if (expression.is_class_expression()) {
      return classes && expression.as_class_expression()->id.is_absent();
    }
    if (expression.is_arrow_function_expression()) return functions;
    if (expression.is_function_expression()) {
      return functions && expression.as_function_expression()->id.is_absent();
    }
    return false;
  }
};

// Compares ids and not spellings, because a parent node can hold more identifiers than the one
// being asked about.
bool carries(const IdentifierReference& identifier, ReferenceId reference) {
  VELK_ASSERT(identifier.reference_id.is_some(), "identifier reference without a reference id");
  return identifier.reference_id == reference;
}

// Two scopes may declare the same spelling; only the id tells the bindings apart.
bool is_bound_to(const BindingIdentifier& identifier, SymbolId symbol) {
  VELK_ASSERT(identifier.symbol_id.is_some(), "binding identifier without a symbol id");
  return identifier.symbol_id == symbol;
}

// `x = function () {}` and `[x = class {}] = list`, with the reference `reference` as `x`.
bool assigns_definition(ParentKind parent, ReferenceId reference, const Wanted& wanted) {
  if (parent.kind == NodeKind::AssignmentExpression) {
    const auto& assignment = *static_cast<const AssignmentExpression*>(parent.node);
    return assignment.left.tag == AssignmentTargetKind::AssignmentTargetIdentifier &&
           carries(*assignment.left.as_assignment_target_identifier(), reference) &&
           wanted.anonymous_definition(assignment.right);
  }
  if (parent.kind == NodeKind::AssignmentTargetWithDefault) {
    const auto& target = *static_cast<const AssignmentTargetWithDefault*>(parent.node);
    return target.binding.tag == AssignmentTargetKind::AssignmentTargetIdentifier &&
           carries(*target.binding.as_assignment_target_identifier(), reference) &&
           wanted.anonymous_definition(target.init);
  }
  return false;
}

// Only the reference's own parent can be the assignment: an assignment whose target is an
// identifier holds that identifier directly, and one whose target wraps it (`(x as T) = ...`,
// `x.y = ...`) names no binding.
bool reference_keeps_name(const SemanticResult& semantic, ReferenceId reference,
                          const Wanted& wanted) {
  ParentKind parent = semantic.sites.reference_parent(reference);
  if (assigns_definition(parent, reference, wanted)) return true;
  // The shorthand form `({ x = () => {} } = o)` keeps its default in the property itself. In `({ x
  // } = o)` there is no default, so its absence is tested before the expression is examined.
  if (parent.kind == NodeKind::AssignmentTargetPropertyIdentifier) {
    const auto& property = *static_cast<const AssignmentTargetPropertyIdentifier*>(parent.node);
    return carries(property.binding, reference) && !property.init.is_absent() &&
           wanted.anonymous_definition(property.init);
  }
  return false;
}

// One site can bind several symbols, so finding a function there is not enough; it must belong to
// this symbol. In `const { a, b = () => {} } = o` both share the declarator, but only b is kept.
bool declaration_keeps_name(const SemanticResult& semantic, SymbolId symbol, const Wanted& wanted) {
  const DeclarationSite& entry = semantic.sites.symbol_declarations[symbol];
  switch (entry.kind) {
    case NodeKind::Class: {
      const auto& klass = *static_cast<const Class*>(entry.node);
      return wanted.classes && !klass.id.is_absent() && is_bound_to(klass.id, symbol);
    }
    case NodeKind::Function: {
      const auto& function = *static_cast<const Function*>(entry.node);
      return wanted.functions && !function.id.is_absent() && is_bound_to(function.id, symbol);
    }
    case NodeKind::VariableDeclarator: {
      const auto& declarator = *static_cast<const VariableDeclarator*>(entry.node);
      // The initializer names a function only when the declarator binds a plain identifier, as in
      // `const f = () => {}`. For a pattern it is the value taken apart, so the symbol's own
      // default is looked up instead.
      if (declarator.id.kind.tag == BindingPatternKindTag::BindingIdentifier &&
          is_bound_to(*declarator.id.kind.as_binding_identifier(), symbol)) {
        return !declarator.init.is_absent() && wanted.anonymous_definition(declarator.init);
      }
      const AssignmentPattern* with_default = find_binding_default(declarator.id, symbol);
      return with_default != nullptr && wanted.anonymous_definition(with_default->right);
    }
    // A default names its function too: `function f(p = () => {})` and
    // `catch ({ p = () => {} })` give the arrow the name "p".
    case NodeKind::FormalParameter: {
      const auto& parameter = *static_cast<const FormalParameter*>(entry.node);
      const AssignmentPattern* with_default = find_binding_default(parameter.pattern, symbol);
      return with_default != nullptr && wanted.anonymous_definition(with_default->right);
    }
    case NodeKind::CatchParameter: {
      const auto& parameter = *static_cast<const CatchParameter*>(entry.node);
      const AssignmentPattern* with_default = find_binding_default(parameter.pattern, symbol);
      return with_default != nullptr && wanted.anonymous_definition(with_default->right);
    }
    default:
      return false;
  }
}

}  // namespace

// In `let f; f = () => {};` the declaration has no initializer and gives false, but the reference
// on the left of the assignment keeps f. With both settings off nothing could match, so the scan
// is skipped.
KeptNames gather_kept_name_symbols(bool keep_function_names, bool keep_class_names,
                                   const SemanticResult& semantic) {
  KeptNames kept;
  if (!keep_function_names && !keep_class_names) return kept;
  const Wanted wanted{keep_function_names, keep_class_names};
  const Scoping& scoping = semantic.scoping;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    SymbolId symbol = SymbolId::from_index(i);
    bool keep = declaration_keeps_name(semantic, symbol, wanted);
    for (ReferenceId reference : scoping.resolved_references(symbol)) {
      // Stops at the first hit, the declaration's included; otherwise the assignment below would
      // overwrite it with a later reference's false.
      if (keep) break;
      keep = reference_keeps_name(semantic, reference, wanted);
    }
    if (keep) kept.symbols.insert(symbol);
  }
  // Symbols that share a spelling add it once.
  for (SymbolId symbol : kept.symbols) kept.names.insert(scoping.symbol_name(symbol));
  return kept;
}

// Searches depth first and returns a pointer into the tree. For c in `{ a, b: [c = 1] }`, a is
// popped and dropped, then the array is popped and pushes `c = 1`, which is returned.
const AssignmentPattern* find_binding_default(const BindingPattern& pattern, SymbolId symbol) {
  // Nested patterns are searched with an explicit stack: the parser bounds their depth, but a
  // loop keeps the native stack flat whatever the input.
  Vec<const BindingPattern*> pending;
  pending.push_back(&pattern);
  while (!pending.empty()) {
    const BindingPattern* current = pending.back();
    pending.pop_back();
    // A default on a nested pattern, as in `{ p: { q = 1 } = {} }`, names no single binding, so
    // the loop steps to its left side and the search goes on inside.
    while (current->kind.tag == BindingPatternKindTag::AssignmentPattern) {
      const AssignmentPattern& assignment = *current->kind.as_assignment_pattern();
      if (assignment.left.kind.tag == BindingPatternKindTag::BindingIdentifier) {
        if (is_bound_to(*assignment.left.kind.as_binding_identifier(), symbol)) return &assignment;
        // This default belongs to another name and has no pattern below it. Null tells the outer
        // loop to take the next entry: for b in `[a = 1, b = 2]`, the first element ends here.
        current = nullptr;
        break;
      }
      current = &assignment.left;
    }
    if (current == nullptr) continue;
    // Pushed in reverse so that the first property or element is searched first.
    if (current->kind.tag == BindingPatternKindTag::ObjectPattern) {
      const ObjectPattern& object = *current->kind.as_object_pattern();
      // The index is unsigned, so it is compared before it is decremented: size 2 visits 1, then
      // 0, and an empty pattern visits nothing.
      for (std::uint32_t i = object.properties.size(); i-- > 0;) {
        pending.push_back(&object.properties[i].value);
      }
    } else if (current->kind.tag == BindingPatternKindTag::ArrayPattern) {
      const ArrayPattern& array = *current->kind.as_array_pattern();
      for (std::uint32_t i = array.elements.size(); i-- > 0;) {
        // Holes, as in `[, a = 1]`, are absent elements with no pattern to search.
        if (!array.elements[i].is_absent()) pending.push_back(&array.elements[i]);
      }
    }
  }
  return nullptr;
}

}  // namespace velk
