/*
 * Flattens the `var` names declared anywhere in a piece of removed code into the list `vars`, then
 * turns that list into one declaration without initializers. The statement walk recurses through
 * nested bodies and sends each declaration it meets to the gathering methods, which unpack
 * destructuring patterns down to plain identifiers. The list grows across calls, so several
 * statements can be visited before `into_declaration` empties it. A function declaration only
 * raises a flag that `into_declaration` does not consult, so the calling rule has to read it
 * separately.
 */
#include "minifier/keep_var.h"

namespace velk {

void KeepVar::visit_statements(const ArenaVector<Statement>& statements) {
  for (Statement statement : statements) visit_statement(statement);
}

// Block-scoped kinds such as `let` and `const` are invisible outside the removed code and go with
// it. Initializers are not visited, because an expression can hold a `var` only inside a function
// or class body, where it belongs to that body.
void KeepVar::gather_declaration(const VariableDeclaration& declaration) {
  if (declaration.kind != VariableDeclarationKind::Var) return;
  for (const VariableDeclarator& declarator : declaration.declarations) {
    gather_binding_pattern(declarator.id);
  }
}

// Recurses until it reaches identifiers; property keys are not names and are passed over. For `var
// {a, b: [c = 1, ...d]} = x` the object yields `a`, then the value of `b` is an array pattern
// whose first element is unwrapped to `c` and whose rest yields `d`, so the list gains a, c, d.
void KeepVar::gather_binding_pattern(const BindingPattern& pattern) {
  switch (pattern.kind.tag) {
    case BindingPatternKindTag::BindingIdentifier: {
      const BindingIdentifier& identifier = *pattern.kind.as_binding_identifier();
      // Duplicates are not filtered: `var a; var a;` gives two entries and later `var a, a`, which
      // is legal and declares one variable.
      vars.push_back(KeptVar{identifier.name, identifier.span, identifier.symbol_id});
      return;
    }
    case BindingPatternKindTag::ObjectPattern: {
      const ObjectPattern& object = *pattern.kind.as_object_pattern();
      for (const BindingProperty& property : object.properties) {
        gather_binding_pattern(property.value);
      }
      if (object.rest != nullptr) gather_binding_pattern(object.rest->argument);
      return;
    }
    case BindingPatternKindTag::ArrayPattern: {
      const ArrayPattern& array = *pattern.kind.as_array_pattern();
      for (const BindingPattern& element : array.elements) {
        // A hole, as in `[, a]`, is an absent element with no pattern to switch on.
        if (!element.is_absent()) gather_binding_pattern(element);
      }
      if (array.rest != nullptr) gather_binding_pattern(array.rest->argument);
      return;
    }
    case BindingPatternKindTag::AssignmentPattern:
      gather_binding_pattern(pattern.kind.as_assignment_pattern()->left);
      return;
  }
}

VariableDeclaration* KeepVar::into_declaration() {
  if (vars.empty()) return nullptr;
  Allocator& arena = *allocator;
  ArenaVector<VariableDeclarator> declarators =
      ArenaVector<VariableDeclarator>::with_capacity(vars.size(), arena);
  for (const KeptVar& kept : vars) {
    BindingIdentifier* identifier = arena.make<BindingIdentifier>();
    identifier->span = kept.span;
    identifier->name = kept.name;
    // Keeping the original symbol ties the new declaration to the references that already resolve
    // to it elsewhere in the function.
    identifier->symbol_id = kept.symbol_id;
    VariableDeclarator declarator;
    declarator.span = kept.span;
    declarator.kind = VariableDeclarationKind::Var;
    declarator.id.span = kept.span;
    declarator.id.kind = BindingPatternKind::make_binding_identifier(identifier);
    declarators.push(declarator);
  }
  // A second call returns null unless more names are gathered in between;
  // `found_function_declaration` keeps its value.
  vars.clear();
  VariableDeclaration* declaration = arena.make<VariableDeclaration>();
  declaration->declarations = declarators;
  declaration->kind = VariableDeclarationKind::Var;
  return declaration;
}

void KeepVar::visit_statement(Statement statement) {
  switch (statement.tag) {
    case StatementKind::BlockStatement:
      visit_statements(statement.as_block_statement()->body);
      return;
    case StatementKind::IfStatement: {
      const IfStatement& node = *statement.as_if_statement();
      visit_expression(node.test);
      visit_statement(node.consequent);
      if (!node.alternate.is_absent()) visit_statement(node.alternate);
      return;
    }
    case StatementKind::LabeledStatement:
      visit_statement(statement.as_labeled_statement()->body);
      return;
    case StatementKind::WhileStatement: {
      const WhileStatement& node = *statement.as_while_statement();
      visit_expression(node.test);
      visit_statement(node.body);
      return;
    }
    case StatementKind::WithStatement: {
      const WithStatement& node = *statement.as_with_statement();
      visit_expression(node.object);
      visit_statement(node.body);
      return;
    }
    case StatementKind::DoWhileStatement: {
      const DoWhileStatement& node = *statement.as_do_while_statement();
      visit_statement(node.body);
      visit_expression(node.test);
      return;
    }
    case StatementKind::ForStatement: {
      const ForStatement& node = *statement.as_for_statement();
      // A `var` in the loop head is hoisted like one in the body, so `for (var i = 0;;)` keeps
      // `i`; a `let` head is filtered out by `gather_declaration`.
      if (node.init.is_variable_declaration()) {
        gather_declaration(*node.init.as_variable_declaration());
      } else if (!node.init.is_absent()) {
        visit_expression(node.init.as_expression());
      }
      if (!node.test.is_absent()) visit_expression(node.test);
      if (!node.update.is_absent()) visit_expression(node.update);
      visit_statement(node.body);
      return;
    }
    case StatementKind::ForInStatement:
    case StatementKind::ForOfStatement: {
      const bool in = statement.tag == StatementKind::ForInStatement;
      const ForStatementLeft left =
          in ? statement.as_for_in_statement()->left : statement.as_for_of_statement()->left;
      if (left.is_variable_declaration()) {
        gather_declaration(*left.as_variable_declaration());
      } else {
        visit_assignment_target(left.as_assignment_target());
      }
      visit_expression(in ? statement.as_for_in_statement()->right
                          : statement.as_for_of_statement()->right);
      visit_statement(in ? statement.as_for_in_statement()->body
                         : statement.as_for_of_statement()->body);
      return;
    }
    case StatementKind::SwitchStatement: {
      const SwitchStatement& node = *statement.as_switch_statement();
      visit_expression(node.discriminant);
      for (const SwitchCase& each : node.cases) {
        if (!each.test.is_absent()) visit_expression(each.test);
        visit_statements(each.consequent);
      }
      return;
    }
    case StatementKind::TryStatement: {
      const TryStatement& node = *statement.as_try_statement();
      visit_statements(node.block->body);
      if (node.handler != nullptr) {
        // The catch parameter is scoped to its clause, so its pattern is walked as ordinary code
        // and not passed to `gather_binding_pattern`, which would turn it into a function-wide
        // `var`. A `var` inside the handler's body is still gathered.
        if (!node.handler->param.is_absent()) visit_binding_pattern(node.handler->param.pattern);
        visit_statements(node.handler->body->body);
      }
      if (node.finalizer != nullptr) visit_statements(node.finalizer->body);
      return;
    }
    case StatementKind::VariableDeclaration:
      gather_declaration(*statement.as_variable_declaration());
      return;
    case StatementKind::FunctionDeclaration:
      found_function_declaration = true;
      return;
    // The remaining statements, such as expression statements, `return` and `throw`, have no
    // nested statements of the same function, hence no `var` to keep.
    default:
      return;
  }
}

}  // namespace velk
