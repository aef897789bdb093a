// Sequences, conditionals with known tests and calls of pure functions. Elements of a sequence
// whose value is unused and that do nothing go; a conditional with a known test becomes its taken
// branch.

#include "ast/ast_impl.h"
#include "ecmascript/constant_evaluation.h"
#include "minifier/ctx.h"
#include "minifier/peephole/fold_constants.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

bool in_parameter_list(const AncestryStack& ancestry) {
  bool found = false;
  ancestry.landmarks_inward_out([&](const AncestryEntry& entry) {
    found = entry.tag == AncestorTag::FormalParametersItems ||
            entry.tag == AncestorTag::FormalParametersRest;
    return found;
  });
  return found;
}

namespace {

Expression make_zero(Span span, Allocator& arena) {
  NumericLiteral* zero = arena.make<NumericLiteral>();
  zero->span = span;
  zero->base = NumberBase::Decimal;
  return Expression::make_numeric_literal(zero);
}

bool is_zero_literal(Expression expression) {
  return expression.is_numeric_literal() && expression.as_numeric_literal()->value == 0;
}

}  // namespace

bool expression_is_droppable(Expression expression, PeepholeState& state) {
  return state.expression_droppable_here(expression, in_parameter_list(state.ancestry));
}

namespace {

// Whether running the body can do nothing but give a value: no statement with side effects, and
// no read that may meet a binding in its dead zone (the function may be called before any
// declaration of the code around it has run).
bool body_only_gives_a_value(const FunctionBody& body, PeepholeState& state) {
  if (state.in_with_body()) return false;
  for (Statement statement : body.statements) {
    if (!state.statement_droppable_here(statement)) return false;
  }
  return true;
}

}  // namespace

// Only declarations are recorded: they are initialized before any code of their scope runs, so
// every call reaches the recorded function (a declarator's function would not be there for calls
// that run before it). A name declared more than once may be rebound to another function.
void record_pure_functions(Statement statement, PeepholeState& state) {
  if (!statement.is_function_declaration()) return;
  const Function& function = *statement.as_function_declaration();
  if (function.async || function.generator || function.body == nullptr) return;
  if (function.id.is_absent() || function.id.symbol_id.is_none()) return;
  for (const FormalParameter& parameter : function.params->items) {
    if (!parameter.pattern.kind.is_binding_identifier()) return;
  }
  if (function.params->rest != nullptr) return;
  const SymbolId symbol = function.id.symbol_id;
  const bool empty = function.body->statements.empty() && function.body->directives.empty();
  // A body only loses statements: a recorded function stays free of effects for the whole run,
  // and may only become empty.
  if (state.pure_functions.contains(symbol)) {
    if (empty && state.empty_functions.insert(symbol)) state.note_fact_changed(symbol);
    return;
  }
  const Scoping& scoping = state.scoping.scoping;
  // A script's root function is a global that other scripts may rebind.
  if (scoping.symbol_scope_ids[symbol] == ScopeId::from_index(0) &&
      !state.source_type.is_module()) {
    return;
  }
  // A sloppy block function is reached through another binding before its block runs.
  if ((scoping.symbol_flags[symbol] & SYMBOL_PINNED) != 0) return;
  if (scoping.redeclarations(symbol) != nullptr || scoping.symbol_is_mutated(symbol)) return;
  if (!empty && !body_only_gives_a_value(*function.body, state)) return;
  // Calls of both kinds do only what their arguments do; those of an empty function also give
  // `undefined`. Calls walked before this one was recorded fold in the next pass.
  const bool added = state.pure_functions.insert(symbol);
  if ((empty && state.empty_functions.insert(symbol)) || added) state.note_fact_changed(symbol);
}

bool calls_pure_function(const CallExpression& call, const PeepholeState& state) {
  if (state.pure_functions.empty() || call.optional || !call.callee.is_identifier()) return false;
  const SymbolId symbol = state.reference_symbol(*call.callee.as_identifier());
  return symbol.is_some() && state.pure_functions.contains(symbol);
}

namespace {

// The call reaches a recorded empty function: only what its arguments do stays, and `undefined`.
// Out of line, so that the test every call takes stays small.
[[gnu::noinline]] void drop_call_to_empty_function(Expression* slot, PeepholeState& state) {
  CallExpression& call = *slot->as_call_expression();
  Allocator& arena = *state.allocator;
  ArenaVector<Expression> kept = remove_unused_arguments(call.arguments, state);
  kept.push(make_void_zero(arena, call.span));
  state.changed = true;
  if (kept.size() == 1) {
    *slot = kept[0];
    return;
  }
  *slot = Expression::make_sequence_expression(arena.make<SequenceExpression>(call.span, kept));
}

}  // namespace

void fold_call_to_empty_pure_function(Expression* slot, PeepholeState& state) {
  const CallExpression& call = *slot->as_call_expression();
  if (state.empty_functions.empty() || call.optional || !call.callee.is_identifier()) return;
  const SymbolId symbol = state.reference_symbol(*call.callee.as_identifier());
  if (symbol.is_none() || !state.empty_functions.contains(symbol)) return;
  drop_call_to_empty_function(slot, state);
}

void fold_sequence_expression(Expression* slot, PeepholeState& state) {
  SequenceExpression& sequence = *slot->as_sequence_expression();
  ArenaVector<Expression>& elements = sequence.expressions;
  const std::uint32_t n = elements.size();
  if (n == 0) return;
  const bool indirect = needs_indirect_reference(elements[n - 1], state);
  if (indirect && n == 2 && is_zero_literal(elements[0])) return;
  // Unused elements go and the others shrink to what they must still do; a nested sequence
  // before the last element is unused as a whole, so its own elements are examined in its place.
  ArenaVector<Expression> kept(*state.allocator);
  bool dropped = false;
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    if (!elements[i].is_sequence_expression()) {
      if (!remove_unused_expression(&elements[i], state)) {
        kept.push(elements[i]);
      } else {
        dropped = true;
      }
      continue;
    }
    dropped = true;
    for (Expression& inner : elements[i].as_sequence_expression()->expressions) {
      if (!remove_unused_expression(&inner, state)) kept.push(inner);
    }
  }
  if (!dropped) return;
  if (indirect && kept.empty()) kept.push(make_zero(enum_node_span(elements[0]), *state.allocator));
  kept.push(elements[n - 1]);
  state.changed = true;
  if (kept.size() == 1) {
    *slot = kept[0];
    return;
  }
  sequence.expressions = kept;
}

void fold_conditional_with_known_test(Expression* slot, PeepholeState& state) {
  if (!slot->is_conditional_expression()) return;
  ConditionalExpression& node = *slot->as_conditional_expression();
  const std::optional<bool> known = evaluate_to_boolean(node.test, state);
  if (!known) return;
  Allocator& arena = *state.allocator;
  state.changed = true;
  Expression taken = take_expression(*known ? node.consequent : node.alternate, arena);
  Expression first = Expression::absent();
  // A test that stays shrinks to what it must still do.
  if (!expression_is_droppable(node.test, state) && !remove_unused_expression(&node.test, state)) {
    first = take_expression(node.test, arena);
  } else if (needs_indirect_reference(taken, state)) {
    first = make_zero(node.span, arena);
  }
  if (first.is_absent()) {
    *slot = taken;
    return;
  }
  ArenaVector<Expression> elements = ArenaVector<Expression>::with_capacity(2, arena);
  elements.push(first);
  elements.push(taken);
  *slot = Expression::make_sequence_expression(arena.make<SequenceExpression>(node.span, elements));
}

}  // namespace velk
