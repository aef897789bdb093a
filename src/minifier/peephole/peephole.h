#pragma once

// The peephole pass of the fixed-point loop and its hooks. The walker calls a node kind's own
// exit hook first and the general exit hook of its enumeration last; the general hooks dispatch
// by kind to the rule families of folds.h, in a fixed order.

#include <cstdint>
#include <optional>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// What a pass does with a statement list once its statements are walked.
void minimize_statements(ArenaVector<Statement>& statements, PeepholeState& state);

struct PeepholePass {
  std::optional<std::uint8_t> max_iterations;
  // The outcome of the running pass (copied from the state at its end).
  bool changed = false;
  // Index of the running pass, from 0.
  std::uint8_t iteration = 0;

  // Later passes walk only the functions that held a rewrite in the pass before or whose facts
  // it changed, and what encloses them (`RewrittenFunctions`).
  bool skip_function(const Function& node, PeepholeState& state) const;
  bool skip_arrow_function_expression(const ArrowFunctionExpression& node,
                                      PeepholeState& state) const;
  void enter_function(Function&, PeepholeState& state);
  void exit_function(Function& node, PeepholeState& state);
  void enter_arrow_function_expression(ArrowFunctionExpression&, PeepholeState& state);
  void exit_arrow_function_expression(ArrowFunctionExpression& node, PeepholeState& state);

  void enter_statement(Statement* slot, PeepholeState& state);
  void exit_statement(Statement* slot, PeepholeState& state);
  void exit_return_statement(ReturnStatement& statement, PeepholeState& state);
  void exit_for_statement(ForStatement& statement, PeepholeState& state);
  void exit_statements(ArenaVector<Statement>& statements, PeepholeState& state) {
    minimize_statements(statements, state);
  }
  void exit_variable_declaration(VariableDeclaration& declaration, PeepholeState& state);
  void exit_variable_declarator(VariableDeclarator& declarator, PeepholeState& state);
  void exit_catch_clause(CatchClause& clause, PeepholeState& state);
  void enter_with_statement(WithStatement&, PeepholeState& state) { ++state.with_depth; }
  void exit_with_statement(WithStatement&, PeepholeState& state) { --state.with_depth; }
  void enter_switch_statement(SwitchStatement& node, PeepholeState& state) {
    state.enter_switch_run_order(node);
  }
  void exit_switch_statement(SwitchStatement&, PeepholeState& state) {
    state.leave_run_order_boundary();
  }
  void enter_formal_parameters(FormalParameters&, PeepholeState& state) {
    ++state.parameter_list_depth;
  }
  void exit_formal_parameters(FormalParameters&, PeepholeState& state) {
    --state.parameter_list_depth;
  }

  void exit_expression(Expression* slot, PeepholeState& state);
  void exit_call_expression(CallExpression& call, PeepholeState& state);
  void exit_new_expression(NewExpression& expression, PeepholeState& state);
  void exit_unary_expression(UnaryExpression& unary, PeepholeState& state);
  void exit_member_expression(MemberExpression* slot, PeepholeState& state);

  void exit_private_field_expression(PrivateFieldExpression& node, PeepholeState& state);
  void exit_private_in_expression(PrivateInExpression& node, PeepholeState& state);
  void enter_class_body(ClassBody& body, PeepholeState& state);
  void exit_class_body(ClassBody& body, PeepholeState& state);

  void exit_method_definition(MethodDefinition& node, PeepholeState& state);
  void exit_property_definition(PropertyDefinition& node, PeepholeState& state);
  void exit_accessor_property(AccessorProperty& node, PeepholeState& state);
  void exit_object_property(ObjectProperty& node, PeepholeState& state);
  void exit_binding_property(BindingProperty& node, PeepholeState& state);
  void exit_assignment_target_property_property(AssignmentTargetPropertyProperty& node,
                                                PeepholeState& state);
  void exit_assignment_target_property(AssignmentTargetProperty* slot, PeepholeState& state);
};

}  // namespace velk
