#pragma once

// The normalize pass: run once before the peephole passes, to bring the tree into the shapes the
// folds expect (no parentheses, `for` instead of `while`, literals for the global `undefined`,
// `NaN` and `Infinity`) and to apply the drop options. It never asks for another pass.

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

struct NormalizePass {
  void exit_program(Program& program, PeepholeState& state);
  void exit_statements(ArenaVector<Statement>& statements, PeepholeState& state);
  void exit_statement(Statement* slot, PeepholeState& state);
  void exit_function_body(FunctionBody& body, PeepholeState& state);
  void exit_variable_declaration(VariableDeclaration& declaration, PeepholeState& state);
  void exit_call_expression(CallExpression& call, PeepholeState& state);
  void exit_new_expression(NewExpression& expression, PeepholeState& state);
  void exit_expression(Expression* slot, PeepholeState& state);
  void enter_with_statement(WithStatement&, PeepholeState& state) { ++state.with_depth; }
  void exit_with_statement(WithStatement&, PeepholeState& state) { --state.with_depth; }
  void enter_function(Function& node, PeepholeState& state) {
    state.enter_function_run_order(node);
  }
  void exit_function(Function&, PeepholeState& state) { state.leave_run_order_boundary(); }
  void enter_switch_statement(SwitchStatement& node, PeepholeState& state) {
    state.enter_switch_run_order(node);
  }
  void exit_switch_statement(SwitchStatement&, PeepholeState& state) {
    state.leave_run_order_boundary();
  }
};

}  // namespace velk
