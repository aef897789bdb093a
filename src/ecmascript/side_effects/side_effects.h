#pragma once

// Side-effect analysis: true means "may have side effects" (call user code, throw, write, or read
// something whose reading may run code), false means certainly free of them. Every form no rule
// proves free answers true. Running forever does not count, nor reading a `let`, `const` or
// `class` binding before its declaration.
//
// A built-in counts as free only for argument shapes known neither to throw nor to reach user
// code through a conversion (`toString`, `valueOf`, getters, proxies, iteration).

#include <span>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "ecmascript/evaluation_context.h"

namespace velk {

// The tree-shaking settings the analysis reads; the driver fills it from the call's settings.
struct SideEffectSettings {
  // Identifier callees, `new` callees and template tags with one of these names are free calls:
  // only their arguments are examined.
  std::span<const String> manual_pure_functions;
  // Calls and `new` expressions marked with a pure annotation are free calls.
  bool annotations = true;
  // Whether reading a property counts (except reads known to be plain, such as "abc".length).
  bool property_read_side_effects = true;
  // Whether reading an identifier that resolves to no binding of the program counts.
  bool unknown_global_side_effects = true;
};

bool expression_has_side_effects(Expression expression, const SideEffectSettings& settings,
                                 EvaluationContext& context);
bool statement_has_side_effects(Statement statement, const SideEffectSettings& settings,
                                EvaluationContext& context);

// Whether converting the value of `expression` (of static type `type`) to a primitive may run
// user code or throw: false for primitives other than symbols, regular-expression literals, plain
// object literals, and array literals whose elements are all conversion-safe themselves.
bool is_conversion_safe_operand(Expression expression, EvaluationContext& context);

}  // namespace velk
