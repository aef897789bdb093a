/*
 * Runs the peephole folds as a walk leaves each node, so a fold sees children that were already
 * visited. Most exit methods hand the node, or the slot that holds it, to fold functions, which
 * may put a different node in its place; a few do their small rewrite themselves. The shared
 * PeepholeState carries the symbol tables, the ancestry, the options and the `changed` flag. For
 * functions and arrows the skip method decides whether to walk at all, then enter and exit bracket
 * the walk so that `changed` is tracked for each function. Where several folds apply to one kind
 * of expression, their order is fixed and the slot is checked again between most of them.
 */
#include "minifier/peephole/peephole.h"

#include "compat/engine_targets.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"

namespace velk {

namespace {

// Reads the tag from the slot again instead of trusting a node fetched earlier, since the previous
// fold may have put another kind of node there.
bool still(const Expression* slot, ExpressionKind kind) { return slot->tag == kind; }

// `catch (e) { var e = 1 }` assigns the catch parameter, not the hoisted `var`: without the
// parameter the assignment would reach the outer binding. Conservatively, any binding of the same
// name up to the enclosing function keeps the parameter.
bool catch_name_is_redeclared_by_var(const Scoping& tables, SymbolId parameter) {
  // Walks outward from the catch parameter by name. In `function f() { try {} catch (e) { var e =
  // 1 } }` the walk reaches the scope that holds the function's `var`s, finds `e` there and
  // returns true, so the parameter stays.
  const std::string_view name = tables.symbol_name(parameter);
  // The search starts one scope out, because the parameter's own scope binds this very name and
  // would match at once.
  ScopeId scope = tables.scope_parent_ids[tables.symbol_scope_ids[parameter]];
  while (scope.is_some()) {
    if (tables.get_binding(scope, name).is_some()) return true;
    // The test for a `var` target comes after the lookup, so the function's own scope is still
    // searched before the walk stops. Stopping first would miss the hoisted `var`.
    if ((tables.scope_flags[scope] & SCOPE_VAR_TARGET) != 0) break;
    scope = tables.scope_parent_ids[scope];
  }
  return false;
}

}  // namespace

void PeepholePass::enter_statement(Statement* slot, PeepholeState& state) {
  // Recorded on the way in, so the facts are in the state before the exits of the nodes inside
  // this statement run.
  record_pure_functions(*slot, state);
}

void PeepholePass::exit_statement(Statement* slot, PeepholeState& state) {
  switch (slot->tag) {
    case StatementKind::BlockStatement:
      fold_block_statement(slot, state);
      break;
    case StatementKind::DoWhileStatement:
      // A loop test is read for its truthiness alone, so it may become any expression that is
      // truthy in the same cases and has the same effects. The tests of `for`, `if` and `while`
      // below are treated likewise.
      minimize_boolean_context_expression(&slot->as_do_while_statement()->test, state);
      break;
    case StatementKind::ForStatement: {
      ForStatement& loop = *slot->as_for_statement();
      // `for (;;)` has no test, and there is then nothing to minimize.
      if (!loop.test.is_absent()) minimize_boolean_context_expression(&loop.test, state);
      fold_for_statement(slot, state);
      break;
    }
    case StatementKind::IfStatement:
      minimize_boolean_context_expression(&slot->as_if_statement()->test, state);
      fold_if_statement(slot, state);
      // The fold before this may have replaced the whole `if`, so the slot is minimized as an `if`
      // just when it still holds one.
      if (slot->tag == StatementKind::IfStatement) minimize_if_statement(slot, state);
      break;
    case StatementKind::LabeledStatement:
      fold_labeled_statement(slot, state);
      break;
    case StatementKind::TryStatement:
      fold_try_statement(slot, state);
      break;
    case StatementKind::WhileStatement:
      minimize_boolean_context_expression(&slot->as_while_statement()->test, state);
      break;
    case StatementKind::FunctionDeclaration:
      remove_unused_function_declaration(slot, state);
      break;
    case StatementKind::ClassDeclaration:
      remove_unused_class_declaration(slot, state);
      break;
    default:
      break;
  }
  // Runs after the switch and on whatever the slot holds by now, so an expression statement that
  // one of the folds above has just produced is handled in the same visit.
  fold_expression_statement(slot, state);
}

// Shortens `return undefined` and `return void 0` to `return`, which yields the same value except
// in an async generator.
void PeepholePass::exit_return_statement(ReturnStatement& statement, PeepholeState& state) {
  // TypeScript types a function whose `return` has no value as returning `void`, which its
  // declared return type, or the type it is passed as, may refuse.
  if (statement.argument.is_absent() || state.source_type.is_typescript()) return;
  const Expression argument = statement.argument;
  bool undefined_value = false;
  if (argument.tag == ExpressionKind::Identifier) {
    const IdentifierReference& identifier = *argument.as_identifier();
    // A local binding may also be called `undefined` and hold any value, so the name counts just
    // when it refers to the global.
    undefined_value = identifier.name == "undefined" && state.is_global_reference(identifier);
  } else if (argument.tag == ExpressionKind::UnaryExpression) {
    // `void 0` can go, but the operand of `void f()` still has to run, so that `return` keeps its
    // argument.
    undefined_value = argument.as_unary_expression()->op == UnaryOperator::Void &&
                      !state.expression_has_side_effects(argument);
  }
  if (!undefined_value) return;
  bool awaits = false;
  // Looks outward for the function this `return` belongs to, and returning true ends the search
  // there. An arrow function cannot be a generator, so `awaits` stays false for it.
  state.ancestry.landmarks_inward_out([&](const AncestryEntry& entry) {
    if (entry.tag == AncestorTag::ArrowFunctionExpressionBody) return true;
    if (entry.tag != AncestorTag::FunctionBody) return false;
    // An async generator's `return x` awaits x; `return` does not.
    const Function& function = *static_cast<const Function*>(entry.parent);
    awaits = function.async && function.generator;
    return true;
  });
  if (awaits) return;
  statement.argument = Expression::absent();
  state.changed = true;
}

void PeepholePass::exit_for_statement(ForStatement& statement, PeepholeState& state) {
  minimize_for_statement(statement, state);
}

void PeepholePass::exit_variable_declaration(VariableDeclaration& declaration,
                                             PeepholeState& state) {
  // `const` needs its initializer, and `var x = undefined` resets a hoisted binding.
  if (declaration.kind != VariableDeclarationKind::Let) return;
  // `let x = undefined` becomes `let x`, which also sets x to undefined each time it is executed,
  // even in a loop body. Declarations that NormalizePass turned from `const` into `let` are
  // covered too. A destructuring pattern keeps its initializer, which the syntax requires.
  for (VariableDeclarator& declarator : declaration.declarations) {
    if (declarator.init.is_absent() || binding_pattern_is_destructuring(declarator.id)) continue;
    if (is_global_undefined(state, declarator.init)) {
      declarator.init = Expression::absent();
      state.changed = true;
    }
  }
}

void PeepholePass::exit_variable_declarator(VariableDeclarator& declarator, PeepholeState& state) {
  // The declarator is left before its declaration, so an `= undefined` initializer is still in
  // place here; exit_variable_declaration removes it afterwards.
  collect_symbol_constant_value(declarator, state);
}

void PeepholePass::exit_catch_clause(CatchClause& clause, PeepholeState& state) {
  // An engine without optional catch binding rejects `catch {}` as a syntax error, so the
  // parameter stays for such targets.
  if (state.options.target.lacks_feature(EsFeature::OptionalCatchBinding)) return;
  // A destructuring parameter such as `catch ({ a })` reads from the thrown value, which can run a
  // getter or throw, so just a plain name is considered.
  if (clause.param.is_absent() || !clause.param.pattern.kind.is_binding_identifier()) return;
  const SymbolId symbol = clause.param.pattern.kind.as_binding_identifier()->symbol_id;
  if (symbol.is_none()) return;
  const Scoping& tables = state.scoping.scoping;
  // A direct `eval` in the body may read the parameter without a reference to show for it.
  if (state.scope_has_direct_eval(tables.symbol_scope_ids[symbol])) return;
  // An empty body cannot read the parameter, whatever the symbol tables say. With any statement in
  // the body, the tables must show the symbol as unused.
  if (!clause.body->body.empty() && !tables.symbol_is_unused(symbol)) return;
  if (catch_name_is_redeclared_by_var(tables, symbol)) return;
  clause.param = CatchParameter::absent();
}

void PeepholePass::exit_call_expression(CallExpression& call, PeepholeState& state) {
  rewrite_call_arguments(call, state);
}

void PeepholePass::exit_new_expression(NewExpression& expression, PeepholeState& state) {
  rewrite_new_arguments(expression, state);
}

void PeepholePass::exit_unary_expression(UnaryExpression& unary, PeepholeState& state) {
  if (unary.op == UnaryOperator::LogicalNot) {
    // `!` looks at nothing but the truthiness of its operand. The `!` itself is dealt with by
    // minimize_not, when the expression slot is left.
    minimize_boolean_context_expression(&unary.argument, state);
  }
}

void PeepholePass::exit_member_expression(MemberExpression* slot, PeepholeState& state) {
  minimize_member_expression(slot, state);
}

void PeepholePass::exit_private_field_expression(PrivateFieldExpression& node,
                                                 PeepholeState& state) {
  record_private_name(node.field.name.view(), state);
}
void PeepholePass::exit_private_in_expression(PrivateInExpression& node, PeepholeState& state) {
  // `#x in obj` counts as a use just as `obj.#x` does: without the declaration of `#x` in an
  // enclosing class, either one is a syntax error.
  record_private_name(node.left.name.view(), state);
}
void PeepholePass::enter_class_body(ClassBody& body, PeepholeState& state) {
  enter_class_private_names(body, state);
}
void PeepholePass::exit_class_body(ClassBody& body, PeepholeState& state) {
  // Relies on the names recorded while the body was walked, so it has to come at the exit. A use
  // that was not recorded would make a needed member look unused.
  remove_unused_private_members(body, state);
}

namespace {

// The private names a class uses are gathered from the walk of its body: no function inside a
// class that declares one may be left out.
bool walks_function(ScopeId scope, std::uint8_t iteration, PeepholeState& state) {
  // Inside a class that declares private names the first operand is false, so `walks` is not asked
  // and the function is walked regardless.
  if (state.classes_declaring_private == 0 && !state.rewritten_functions.walks(scope, iteration)) {
    return false;
  }
  state.rewritten_functions.note_walked(scope, iteration);
  return true;
}

// Hands the flag of the enclosing code to rewritten_functions and clears it, so that at the exit
// `changed` tells whether this function was rewritten. Each call needs its matching
// leave_function_walk, innermost function first.
void enter_function_walk(PeepholeState& state) {
  state.rewritten_functions.enter(state.changed);
  state.changed = false;
}

void leave_function_walk(ScopeId scope, std::uint8_t iteration, PeepholeState& state) {
  // Passes in the function's own result; what comes back becomes the flag for the enclosing code.
  state.changed = state.rewritten_functions.leave(scope, iteration, state.changed);
}

}  // namespace

bool PeepholePass::skip_function(const Function& node, PeepholeState& state) const {
  // Although const, this is more than a query: an answer of false has already noted the function
  // as walked in this iteration.
  return !walks_function(node.scope_id, iteration, state);
}
bool PeepholePass::skip_arrow_function_expression(const ArrowFunctionExpression& node,
                                                  PeepholeState& state) const {
  return !walks_function(node.scope_id, iteration, state);
}
void PeepholePass::enter_function(Function&, PeepholeState& state) { enter_function_walk(state); }
void PeepholePass::exit_function(Function& node, PeepholeState& state) {
  leave_function_walk(node.scope_id, iteration, state);
}
void PeepholePass::enter_arrow_function_expression(ArrowFunctionExpression&, PeepholeState& state) {
  enter_function_walk(state);
}
void PeepholePass::exit_arrow_function_expression(ArrowFunctionExpression& node,
                                                  PeepholeState& state) {
  leave_function_walk(node.scope_id, iteration, state);
}

void PeepholePass::exit_method_definition(MethodDefinition& node, PeepholeState& state) {
  // `["constructor"]() {}` is an ordinary method while `constructor() {}` is the class
  // constructor, so brackets on a method key can carry meaning.
  minimize_method_key(node, state);
}
void PeepholePass::exit_property_definition(PropertyDefinition& node, PeepholeState& state) {
  // Which plain keys are legal depends on `is_static`: `static prototype` is a syntax error, while
  // an instance field may have that name.
  minimize_class_field_key(node.key, node.computed, node.is_static, state);
}
void PeepholePass::exit_accessor_property(AccessorProperty& node, PeepholeState& state) {
  minimize_class_field_key(node.key, node.computed, node.is_static, state);
}
void PeepholePass::exit_object_property(ObjectProperty& node, PeepholeState& state) {
  // In an object literal `["__proto__"]: v` defines a property but `__proto__: v` sets the
  // prototype. Patterns have no such special key, and the two pattern hooks below share the
  // general key fold.
  minimize_object_property_key(node, state);
}
void PeepholePass::exit_binding_property(BindingProperty& node, PeepholeState& state) {
  minimize_property_key(node.key, node.computed, state);
}
void PeepholePass::exit_assignment_target_property_property(AssignmentTargetPropertyProperty& node,
                                                            PeepholeState& state) {
  minimize_property_key(node.name, node.computed, state);
}
void PeepholePass::exit_assignment_target_property(AssignmentTargetProperty* slot,
                                                   PeepholeState& state) {
  minimize_assignment_target_property(slot, state);
}

namespace {

// The kinds with several folds run them out of line, so that `exit_expression` only dispatches:
// each of its cases is one jump, and the identifiers, literals and member accesses that most
// nodes are pay nothing for the folds of other kinds.
[[gnu::noinline]] void run_template_literal_folds(Expression* slot, PeepholeState& state) {
  inline_template_literal_expressions(slot, state);
  if (still(slot, ExpressionKind::TemplateLiteral)) substitute_template_literal(slot, state);
}

[[gnu::noinline]] void run_assignment_expression_folds(Expression* slot, PeepholeState& state) {
  substitute_assignment_expression(slot, state);
  if (still(slot, ExpressionKind::AssignmentExpression)) remove_unused_assignment(slot, state);
}

[[gnu::noinline]] void run_binary_expression_folds(Expression* slot, PeepholeState& state) {
  // Goes first, so the folds after it see the operands in their final order. No tag check follows,
  // so whatever this call leaves in the slot goes straight to fold_binary_expression.
  move_binary_literal_right(slot, state);
  fold_binary_expression(slot, state);
  if (still(slot, ExpressionKind::BinaryExpression)) fold_typeof_comparison(slot, state);
  if (still(slot, ExpressionKind::BinaryExpression)) substitute_equality(slot, state);
}

[[gnu::noinline]] void run_call_expression_folds(Expression* slot, PeepholeState& state) {
  // The first fold that turns the call into something else ends the sequence: if this one leaves a
  // literal, the five below are skipped.
  fold_number_call(slot, state);
  if (still(slot, ExpressionKind::CallExpression)) fold_call_to_empty_pure_function(slot, state);
  if (still(slot, ExpressionKind::CallExpression)) merge_concat_chain(slot, state);
  if (still(slot, ExpressionKind::CallExpression)) fold_known_call(slot, state);
  if (still(slot, ExpressionKind::CallExpression)) replace_known_method(slot, state);
  if (still(slot, ExpressionKind::CallExpression)) substitute_call_expression(slot, state);
}

[[gnu::noinline]] void run_chain_expression_folds(Expression* slot, PeepholeState& state) {
  fold_optional_chain_on_nullish(slot, state);
  if (still(slot, ExpressionKind::ChainExpression)) substitute_chain_expression(slot, state);
}

[[gnu::noinline]] void run_conditional_expression_folds(Expression* slot, PeepholeState& state) {
  // Taken before any fold runs, because afterwards the slot may no longer hold a conditional to
  // read the alternate from. note_conditional_height needs both this old alternate and the final
  // result.
  const Expression rest = slot->as_conditional_expression()->alternate;
  minimize_boolean_context_expression(&slot->as_conditional_expression()->test, state);
  minimize_conditional_expression(slot, state);
  // Called without a tag check, as is the note after it, so both have to accept whatever
  // minimize_conditional_expression leaves in the slot.
  fold_conditional_with_known_test(slot, state);
  note_conditional_height(rest, *slot, state);
}

[[gnu::noinline]] void run_logical_expression_folds(Expression* slot, PeepholeState& state) {
  fold_logical_expression(slot, state);
  if (still(slot, ExpressionKind::LogicalExpression)) minimize_logical_expression(slot, state);
  if (still(slot, ExpressionKind::LogicalExpression)) finish_logical_expression(slot, state);
}

[[gnu::noinline]] void run_unary_expression_folds(Expression* slot, PeepholeState& state) {
  fold_unary_expression(slot, state);
  if (still(slot, ExpressionKind::UnaryExpression)) minimize_not(slot, state);
  if (still(slot, ExpressionKind::UnaryExpression)) remove_unary_plus(slot, state);
}

[[gnu::noinline]] void run_computed_member_expression_folds(Expression* slot,
                                                            PeepholeState& state) {
  fold_computed_length_access(slot, state);
  if (still(slot, ExpressionKind::ComputedMemberExpression)) replace_known_property(slot, state);
}

[[gnu::noinline]] void run_static_member_expression_folds(Expression* slot, PeepholeState& state) {
  substitute_constant_length(slot, state);
  if (still(slot, ExpressionKind::StaticMemberExpression)) replace_known_property(slot, state);
}

}  // namespace

void PeepholePass::exit_expression(Expression* slot, PeepholeState& state) {
  // The tag is read once. A conditional that its folds turn into a logical expression does not go
  // on to the logical folds in this visit.
  switch (slot->tag) {
    case ExpressionKind::BooleanLiteral:
      substitute_boolean_literal(slot, state);
      break;
    case ExpressionKind::TemplateLiteral:
      run_template_literal_folds(slot, state);
      break;
    case ExpressionKind::Identifier:
      substitute_identifier_reference(slot, state);
      break;
    case ExpressionKind::ArrayExpression:
      substitute_array_expression(slot, state);
      break;
    case ExpressionKind::ArrowFunctionExpression:
      substitute_arrow_function_body(slot, state);
      break;
    case ExpressionKind::AssignmentExpression:
      run_assignment_expression_folds(slot, state);
      break;
    case ExpressionKind::BinaryExpression:
      run_binary_expression_folds(slot, state);
      break;
    case ExpressionKind::CallExpression:
      run_call_expression_folds(slot, state);
      break;
    case ExpressionKind::ChainExpression:
      run_chain_expression_folds(slot, state);
      break;
    case ExpressionKind::FunctionExpression:
    case ExpressionKind::ClassExpression:
      // The name of a function or class expression is in scope just inside that expression, unlike
      // a declaration's name, so both kinds share one fold.
      remove_unused_expression_name(slot, state);
      break;
    case ExpressionKind::ConditionalExpression:
      run_conditional_expression_folds(slot, state);
      break;
    case ExpressionKind::LogicalExpression:
      run_logical_expression_folds(slot, state);
      break;
    case ExpressionKind::NewExpression:
      substitute_new_expression(slot, state);
      break;
    case ExpressionKind::ObjectExpression:
      fold_object_spread(slot, state);
      break;
    case ExpressionKind::SequenceExpression:
      fold_sequence_expression(slot, state);
      break;
    case ExpressionKind::UnaryExpression:
      run_unary_expression_folds(slot, state);
      break;
    case ExpressionKind::ComputedMemberExpression:
      run_computed_member_expression_folds(slot, state);
      break;
    case ExpressionKind::StaticMemberExpression:
      run_static_member_expression_folds(slot, state);
      break;
    default:
      break;
  }
}

}  // namespace velk
