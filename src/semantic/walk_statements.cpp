// The builder walk over the program, functions, classes, statements, declarations, modules and
// binding patterns. The order of the visits fixes the node ids, the parent links and which scope
// every declaration and reference lands in.

#include "semantic/semantic.h"

namespace velk {

namespace {

// Walks a parsed JavaScript or TypeScript tree top down and feeds nodes, scopes, bindings and
// labels to the builder. Each visit method brackets its children between enter_node and
// leave_node, and between enter_scope and leave_scope where names need a scope, so those calls
// must stay balanced on each path. The children rely on shared state set by their parents:
// current_scope_id_, current_node_id_, current_reference_flags_ and the depth counters. With
// counting_ set the same walk runs but skips the binding steps, so a visit added for one mode has
// to happen in the other as well.
Expression to_expression(ForStatementInit init) { return init.as_expression(); }

// Gives the flags that visit_class_element passes to visit_function as extra. Strictness is left
// out here because visit_function adds it from the enclosing scope and the body. A getter yields
// SCOPE_FUNCTION | SCOPE_GET_ACCESSOR, while a value outside the four cases falls through to a
// plain function scope.
ScopeFlags method_scope_flags(MethodDefinitionKind kind) {
  switch (kind) {
    case MethodDefinitionKind::Constructor:
      return SCOPE_FUNCTION | SCOPE_CONSTRUCTOR;
    case MethodDefinitionKind::Method:
      return SCOPE_FUNCTION;
    case MethodDefinitionKind::Get:
      return SCOPE_FUNCTION | SCOPE_GET_ACCESSOR;
    case MethodDefinitionKind::Set:
      return SCOPE_FUNCTION | SCOPE_SET_ACCESSOR;
  }
  return SCOPE_FUNCTION;
}

}  // namespace

// ---- Program, functions, classes ------------------------------------------------------------

void SemanticBuilder::visit_program(const Program& program) {
  if (counting_) {
    ++counter_.nodes;
    ++counter_.scopes;
  } else {
    // The node table can be left out, but the numbering cannot: node_count_ still advances below,
    // so ids come out the same with or without the table.
    if (!without_node_table) {
      nodes_.add_program_node(NodeKind::Program, &program, current_scope_id_, current_node_flags_);
    }
    current_node_id_ = NodeId::from_index(node_count_++);
    path_.push(NodePath::Entry{&program, current_node_id_, current_scope_id_, NodeKind::Program});
    ScopeFlags flags = SCOPE_TOP;
    // Strictness is decided before the directives are walked, because the flags are handed over
    // when the scope is created. A module is strict without any directive; a script needs its own
    // "use strict".
    if (program.source_type.is_module() || program_has_use_strict(program)) {
      flags |= SCOPE_STRICT_MODE;
    }
    // The root scope has no parent and is tied to node index 0. That matches the program only if
    // node_count_ was 0 on entry, so nothing may be numbered before this method runs.
    current_scope_id_ = scoping_.add_scope(ScopeId::none(), NodeId::from_index(0), flags);
    // The scope id is written back into the tree through a const reference, so the walk does
    // change the tree it is given, and a second building walk would overwrite the id.
    program.scope_id = current_scope_id_;
  }
  if (!program.hashbang.is_absent()) enter_leaf(NodeKind::Hashbang, &program.hashbang);
  visit_directives(program.directives);
  visit_statements(program.body);
  // No leave_scope call follows for the root, so its references are resolved explicitly here. This
  // has to come after the whole body, since a statement may use a name that is declared further
  // down.
  resolve_scope_references();
  leave_node(NodeKind::Program, &program);
}

// A directive takes two nodes, itself and its string literal. Strictness is not switched on here:
// the owners of the directives look for "use strict" before they create their scope.
void SemanticBuilder::visit_directives(const ArenaVector<Directive>& directives) {
  for (const Directive& directive : directives) {
    enter_node(NodeKind::Directive, &directive);
    visit_string_literal(directive.expression);
    leave_node(NodeKind::Directive, &directive);
  }
}

// Handles declarations, expressions and method values. Type parameters, parameters, return type
// and body all share the one scope entered here, since visit_function_body opens none. The extra
// argument carries what the caller knows about the function, such as SCOPE_CONSTRUCTOR for a
// constructor.
void SemanticBuilder::visit_function(const Function& function, ScopeFlags extra) {
  enter_node(NodeKind::Function, &function);
  // Functions nest, so the enclosing function's id is kept in a local and put back at the end.
  // Without that, code following an inner function would be attributed to the inner one.
  NodeId saved_function = current_function_node_id_;
  current_function_node_id_ = current_node_id_;
  const bool is_declaration = function.type == FunctionType::FunctionDeclaration ||
                              function.type == FunctionType::TSDeclareFunction;
  // A declaration's name belongs to the scope around it, so it is bound while that scope is still
  // current. In `function f() {}` the name f is thereby visible to the statements beside it.
  if (is_declaration && !counting_) bind_function_name(function);
  // inherited_strict() is evaluated before enter_scope changes the current scope, so it reads the
  // enclosing one. The look ahead for "use strict" makes the parameters strict too, although they
  // are walked before the directive in the body.
  enter_scope(extra | inherited_strict() |
              (function_has_use_strict(function) ? SCOPE_STRICT_MODE : 0));
  // The name of a function expression is bound after the new scope is entered, so in `x = function
  // f() {}` f can be seen from inside the function but not beside x. Anonymous functions also
  // reach the binding call, as the id is not tested first.
  if (!is_declaration && !counting_) bind_function_name(function);
  if (!function.id.is_absent()) enter_leaf(NodeKind::BindingIdentifier, &function.id);
  visit_ts_type_parameter_declaration(function.type_parameters);
  visit_ts_this_parameter(function.this_param);
  visit_formal_parameters(*function.params);
  visit_ts_type_annotation(function.return_type);
  // References made in the parameters and return type are resolved before the body adds its own
  // names to the same scope. In `var x = 1; function f(a = x) { var x = 2; }` the default must
  // find the outer x; resolved after the body, it would find the inner one. With no parameters and
  // no return type this step is skipped.
  if (!function.params->items.empty() || function.params->rest != nullptr ||
      function.return_type != nullptr) {
    resolve_scope_references();
  }
  // Overload signatures and declared functions have no body, so a null body is normal input and
  // the scope is still created and left.
  if (function.body != nullptr) visit_function_body(*function.body);
  leave_scope();
  leave_node(NodeKind::Function, &function);
  current_function_node_id_ = saved_function;
}

// Opens no scope, so declarations in the body land in the scope that the function or arrow has
// already entered. Callers must have entered it and dealt with the references of their parameters
// first.
void SemanticBuilder::visit_function_body(const FunctionBody& body) {
  enter_node(NodeKind::FunctionBody, &body);
  visit_directives(body.directives);
  visit_statements(body.statements);
  leave_node(NodeKind::FunctionBody, &body);
}

// Follows visit_function without a name to bind. It leaves current_function_node_id_ alone, so
// code in an arrow still counts as belonging to the nearest enclosing function that is not an
// arrow, and SCOPE_ARROW marks the scope for those who must tell the two apart.
void SemanticBuilder::visit_arrow_function(const ArrowFunctionExpression& arrow) {
  enter_node(NodeKind::ArrowFunctionExpression, &arrow);
  enter_scope(SCOPE_ARROW | SCOPE_FUNCTION | inherited_strict() |
              (arrow_function_has_use_strict(arrow) ? SCOPE_STRICT_MODE : 0));
  visit_ts_type_parameter_declaration(arrow.type_parameters);
  visit_formal_parameters(*arrow.params);
  visit_ts_type_annotation(arrow.return_type);
  // Same early step as in visit_function: the names in `(a = x) => { var x; }` are settled while
  // the scope holds the parameters but none of the body's declarations.
  if (!arrow.params->items.empty() || arrow.params->rest != nullptr ||
      arrow.return_type != nullptr) {
    resolve_scope_references();
  }
  // The body pointer is dereferenced without a test, so an arrow must come with a FunctionBody
  // even when it is written as a bare expression.
  visit_function_body(*arrow.body);
  leave_scope();
  leave_node(NodeKind::ArrowFunctionExpression, &arrow);
}

// The expressions are walked in whatever scope is current, so the caller's placement of this call
// decides where a decorator's names are looked up. An empty list adds no nodes.
void SemanticBuilder::visit_decorators(const ArenaVector<Decorator>& decorators) {
  for (const Decorator& decorator : decorators) {
    append_node(NodeKind::Decorator, &decorator);
    visit_expression(decorator.expression);
    leave_node(NodeKind::Decorator, &decorator);
  }
}

// Spreads the class over two scopes: decorators and a declaration's name belong to the outer one,
// while type parameters, heritage and members belong to the class scope. Moving a visit across
// enter_scope changes which names it can see.
void SemanticBuilder::visit_class(const Class& klass) {
  enter_node(NodeKind::Class, &klass);
  current_node_flags_ |= NODE_FLAG_CLASS;
  const bool is_declaration = klass.type == ClassType::ClassDeclaration;
  if (is_declaration && !counting_) bind_class_name(klass);
  // Decorators come before enter_scope, so `@dec class C<T> {}` looks up dec outside the class and
  // cannot reach T.
  visit_decorators(klass.decorators);
  // Class code is strict by the language's rules, so the flag is given outright and
  // inherited_strict() is not needed.
  enter_scope(SCOPE_STRICT_MODE);
  if (!klass.id.is_absent()) enter_leaf(NodeKind::BindingIdentifier, &klass.id);
  // For a class expression the name is bound inside the class scope, so `x = class C {}` does not
  // make C visible beside x. Because this precedes the heritage and the body, both can refer to
  // the class by that name.
  if (!is_declaration && !counting_) bind_class_name(klass);
  visit_ts_type_parameter_declaration(klass.type_parameters);
  // The superclass is walked inside the class scope, which puts its references where the class's
  // own type parameters and, for an expression, its own name are found first.
  if (!klass.super_class.is_absent()) visit_expression(klass.super_class);
  visit_ts_type_parameter_instantiation(klass.super_type_arguments);
  for (const TSClassImplements& implements : klass.implements) {
    enter_node(NodeKind::TSClassImplements, &implements);
    visit_ts_type_name(implements.expression);
    visit_ts_type_parameter_instantiation(implements.type_arguments);
    leave_node(NodeKind::TSClassImplements, &implements);
  }
  enter_node(NodeKind::ClassBody, klass.body);
  for (const ClassElement& element : klass.body->body) visit_class_element(element);
  leave_node(NodeKind::ClassBody, klass.body);
  leave_scope();
  leave_node(NodeKind::Class, &klass);
  current_node_flags_ &= static_cast<NodeFlags>(~NODE_FLAG_CLASS);
  // Steps back to the enclosing class through the parent link kept in classes_, not through a
  // saved local. It must therefore run once for each class, after the body is done. An empty
  // current_class_id_ stays empty.
  current_class_id_ = current_class_id_ ? classes_.parent_of(*current_class_id_) : std::nullopt;
}

// Members are walked with the class scope current. Keys, decorators, type annotations and property
// values stay in that scope; static blocks and methods enter one of their own.
void SemanticBuilder::visit_class_element(const ClassElement& element) {
  switch (element.tag) {
    case ClassElementKind::StaticBlock: {
      const StaticBlock& block = *element.as_static_block();
      enter_node(NodeKind::StaticBlock, &block);
      // Each static block gets its own scope, so `static { let a; } static { let a; }` declares
      // two separate names.
      enter_scope(SCOPE_CLASS_STATIC_BLOCK | inherited_strict());
      visit_statements(block.body);
      leave_scope();
      leave_node(NodeKind::StaticBlock, &block);
      return;
    }
    case ClassElementKind::MethodDefinition: {
      const MethodDefinition& method = *element.as_method_definition();
      enter_node(NodeKind::MethodDefinition, &method);
      visit_decorators(method.decorators);
      visit_property_key(method.key);
      // The key was visited before the function's scope is entered, so a computed key as in
      // `[k](k) {}` refers to a k outside the method and not to its parameter.
      visit_function(*method.value, method_scope_flags(method.kind));
      leave_node(NodeKind::MethodDefinition, &method);
      return;
    }
    case ClassElementKind::PropertyDefinition: {
      const PropertyDefinition& property = *element.as_property_definition();
      enter_node(NodeKind::PropertyDefinition, &property);
      visit_decorators(property.decorators);
      visit_property_key(property.key);
      visit_ts_type_annotation(property.type_annotation);
      // A field without a value, such as `a: number;`, has an absent initialiser and adds no
      // expression node. A present one is walked directly in the class scope.
      if (!property.value.is_absent()) visit_expression(property.value);
      leave_node(NodeKind::PropertyDefinition, &property);
      return;
    }
    case ClassElementKind::AccessorProperty: {
      const AccessorProperty& property = *element.as_accessor_property();
      enter_node(NodeKind::AccessorProperty, &property);
      visit_decorators(property.decorators);
      visit_property_key(property.key);
      visit_ts_type_annotation(property.type_annotation);
      if (!property.value.is_absent()) visit_expression(property.value);
      leave_node(NodeKind::AccessorProperty, &property);
      return;
    }
    case ClassElementKind::TSIndexSignature:
      // The pointer is wrapped again as a TSSignature so that index signatures in classes take the
      // same path as those in interfaces.
      visit_ts_signature(TSSignature(TSSignatureKind::TSIndexSignature, element.ptr));
      return;
  }
}

// The name is entered in the current scope, so callers enter the owner's scope first. In `<T, U
// extends T = T>` the constraint is walked before the default, and either may be absent.
void SemanticBuilder::visit_ts_type_parameter(const TSTypeParameter& parameter) {
  enter_node(NodeKind::TSTypeParameter, &parameter);
  enter_leaf(NodeKind::BindingIdentifier, &parameter.name);
  if (!parameter.constraint.is_absent()) visit_ts_type(parameter.constraint);
  if (!parameter.default_type.is_absent()) visit_ts_type(parameter.default_type);
  leave_node(NodeKind::TSTypeParameter, &parameter);
}

// A null declaration means that no type parameter list was written. Accepting it here lets
// functions, classes, aliases and interfaces pass their pointer on untested.
void SemanticBuilder::visit_ts_type_parameter_declaration(
    const TSTypeParameterDeclaration* declaration) {
  if (declaration == nullptr) return;
  enter_node(NodeKind::TSTypeParameterDeclaration, declaration);
  for (const TSTypeParameter& parameter : declaration->params) visit_ts_type_parameter(parameter);
  leave_node(NodeKind::TSTypeParameterDeclaration, declaration);
}

void SemanticBuilder::visit_ts_type_parameter_instantiation(
    const TSTypeParameterInstantiation* instantiation) {
  if (instantiation == nullptr) return;
  enter_node(NodeKind::TSTypeParameterInstantiation, instantiation);
  for (TSType type : instantiation->params) visit_ts_type(type);
  leave_node(NodeKind::TSTypeParameterInstantiation, instantiation);
}

// A `this` parameter enters no binding identifier, only its own node and the annotation, so it
// adds no name to the function's scope.
void SemanticBuilder::visit_ts_this_parameter(const TSThisParameter* parameter) {
  if (parameter == nullptr) return;
  enter_node(NodeKind::TSThisParameter, parameter);
  visit_ts_type_annotation(parameter->type_annotation);
  leave_node(NodeKind::TSThisParameter, parameter);
}

// ---- Statements -----------------------------------------------------------------------------

void SemanticBuilder::visit_statements(const ArenaVector<Statement>& statements) {
  for (Statement statement : statements) visit_statement(statement);
}

// Dispatches on the tag, with each case returning once its nodes are closed. Children are walked
// in source order, not in the order they run; a do-while thus has its body before its test, and a
// for loop its update before its body.
void SemanticBuilder::visit_statement(Statement statement) {
  switch (statement.tag) {
    case StatementKind::BlockStatement:
      visit_block_statement(*statement.as_block_statement());
      return;
    case StatementKind::BreakStatement: {
      const BreakStatement& node = *statement.as_break_statement();
      enter_node(NodeKind::BreakStatement, &node);
      if (!node.label.is_absent()) enter_leaf(NodeKind::LabelIdentifier, &node.label);
      leave_node(NodeKind::BreakStatement, &node);
      return;
    }
    case StatementKind::ContinueStatement: {
      const ContinueStatement& node = *statement.as_continue_statement();
      enter_node(NodeKind::ContinueStatement, &node);
      if (!node.label.is_absent()) enter_leaf(NodeKind::LabelIdentifier, &node.label);
      leave_node(NodeKind::ContinueStatement, &node);
      return;
    }
    case StatementKind::DebuggerStatement:
      enter_leaf(NodeKind::DebuggerStatement, statement.ptr);
      return;
    case StatementKind::EmptyStatement:
      enter_leaf(NodeKind::EmptyStatement, statement.ptr);
      return;
    case StatementKind::DoWhileStatement: {
      const DoWhileStatement& node = *statement.as_do_while_statement();
      enter_node(NodeKind::DoWhileStatement, &node);
      visit_statement(node.body);
      visit_expression(node.test);
      leave_node(NodeKind::DoWhileStatement, &node);
      return;
    }
    case StatementKind::ExpressionStatement: {
      const ExpressionStatement& node = *statement.as_expression_statement();
      enter_node(NodeKind::ExpressionStatement, &node);
      visit_expression(node.expression);
      leave_node(NodeKind::ExpressionStatement, &node);
      return;
    }
    case StatementKind::ForInStatement: {
      const ForInStatement& node = *statement.as_for_in_statement();
      enter_node(NodeKind::ForInStatement, &node);
      // The scope covers the head and the body, so `for (const k in o)` keeps k out of the
      // surrounding scope. The right side is walked inside it as well: in `for (let x in x)` the
      // second x meets the loop's own x, as the language requires.
      enter_scope(inherited_strict());
      visit_for_statement_left(node.left);
      visit_expression(node.right);
      visit_statement(node.body);
      leave_scope();
      leave_node(NodeKind::ForInStatement, &node);
      return;
    }
    case StatementKind::ForOfStatement: {
      const ForOfStatement& node = *statement.as_for_of_statement();
      enter_node(NodeKind::ForOfStatement, &node);
      enter_scope(inherited_strict());
      visit_for_statement_left(node.left);
      visit_expression(node.right);
      visit_statement(node.body);
      leave_scope();
      leave_node(NodeKind::ForOfStatement, &node);
      return;
    }
    case StatementKind::ForStatement: {
      const ForStatement& node = *statement.as_for_statement();
      enter_node(NodeKind::ForStatement, &node);
      // One scope holds the three head parts and the body, so an `i` from `let i = 0` is found by
      // the test, the update and the body. A braced body adds another scope beneath it.
      enter_scope(inherited_strict());
      if (!node.init.is_absent()) {
        // All three head parts are optional, as in `for (;;)`. An init that is not a declaration
        // is taken to be an expression.
        if (node.init.tag == ForStatementInitKind::VariableDeclaration) {
          visit_variable_declaration(*node.init.as_variable_declaration());
        } else {
          visit_expression(to_expression(node.init));
        }
      }
      if (!node.test.is_absent()) visit_expression(node.test);
      if (!node.update.is_absent()) visit_expression(node.update);
      visit_statement(node.body);
      leave_scope();
      leave_node(NodeKind::ForStatement, &node);
      return;
    }
    case StatementKind::IfStatement: {
      // An `else if` chain nests to the right: each `if` is entered on the way down, and all are
      // left, innermost first, after the last alternate.
      absl::InlinedVector<const IfStatement*, 8, HeapAllocator<const IfStatement*>> chain;
      const IfStatement* node = statement.as_if_statement();
      // The loop keeps the call depth flat along an else-if chain, however long it is. For `if (a)
      // A else if (b) B else C` it enters the first `if`, then the second as its child, visits C,
      // and leaves the second before the first. More than eight links move the chain from inline
      // storage to the heap.
      for (;;) {
        enter_node(NodeKind::IfStatement, node);
        chain.push_back(node);
        visit_expression(node->test);
        visit_statement(node->consequent);
        if (!node->alternate.is_if_statement()) break;
        node = node->alternate.as_if_statement();
      }
      // Here node is the last `if` of the chain, so its alternate is either a final `else` body or
      // absent.
      if (!node->alternate.is_absent()) visit_statement(node->alternate);
      while (!chain.empty()) {
        leave_node(NodeKind::IfStatement, chain.back());
        chain.pop_back();
      }
      return;
    }
    case StatementKind::LabeledStatement:
      visit_labeled_statement(*statement.as_labeled_statement());
      return;
    case StatementKind::ReturnStatement: {
      const ReturnStatement& node = *statement.as_return_statement();
      enter_node(NodeKind::ReturnStatement, &node);
      if (!node.argument.is_absent()) visit_expression(node.argument);
      leave_node(NodeKind::ReturnStatement, &node);
      return;
    }
    case StatementKind::ThrowStatement: {
      const ThrowStatement& node = *statement.as_throw_statement();
      enter_node(NodeKind::ThrowStatement, &node);
      visit_expression(node.argument);
      leave_node(NodeKind::ThrowStatement, &node);
      return;
    }
    case StatementKind::SwitchStatement: {
      const SwitchStatement& node = *statement.as_switch_statement();
      enter_node(NodeKind::SwitchStatement, &node);
      // The discriminant is evaluated outside the case block, so it is walked before the scope is
      // entered. In `switch (x) { case 0: let x; }` it must not find the inner x.
      visit_expression(node.discriminant);
      enter_scope(inherited_strict());
      // The cases share one scope, so a `let` in one case is visible in the next and the same name
      // declared in two cases collides. A case without a test is `default`.
      for (const SwitchCase& switch_case : node.cases) {
        enter_node(NodeKind::SwitchCase, &switch_case);
        if (!switch_case.test.is_absent()) visit_expression(switch_case.test);
        visit_statements(switch_case.consequent);
        leave_node(NodeKind::SwitchCase, &switch_case);
      }
      leave_scope();
      leave_node(NodeKind::SwitchStatement, &node);
      return;
    }
    case StatementKind::TryStatement:
      visit_try_statement(*statement.as_try_statement());
      return;
    case StatementKind::WhileStatement: {
      const WhileStatement& node = *statement.as_while_statement();
      enter_node(NodeKind::WhileStatement, &node);
      visit_expression(node.test);
      visit_statement(node.body);
      leave_node(NodeKind::WhileStatement, &node);
      return;
    }
    case StatementKind::WithStatement: {
      const WithStatement& node = *statement.as_with_statement();
      enter_node(NodeKind::WithStatement, &node);
      // The object itself is not looked up through the `with`, so it is visited before the scope
      // is entered and the depth is raised.
      visit_expression(node.object);
      // Names inside may be properties of the object: the scope says so to every enclosing
      // scope, and the references made inside pin the symbols they resolve to.
      enter_scope(inherited_strict() | SCOPE_CONTAINS_WITH);
      // A count and not a flag, because `with` statements nest: leaving the inner one takes the
      // depth from 2 to 1, and the names that follow are still inside the outer one.
      ++with_depth_;
      visit_statement(node.body);
      --with_depth_;
      leave_scope();
      leave_node(NodeKind::WithStatement, &node);
      return;
    }
    case StatementKind::VariableDeclaration:
    case StatementKind::FunctionDeclaration:
    case StatementKind::ClassDeclaration:
    case StatementKind::TSTypeAliasDeclaration:
    case StatementKind::TSInterfaceDeclaration:
    case StatementKind::TSEnumDeclaration:
    case StatementKind::TSModuleDeclaration:
    case StatementKind::TSImportEqualsDeclaration:
      // These kinds go through visit_declaration and not straight to their own visitors, since
      // that is where `declare` is noticed. Exported declarations enter by the same route.
      visit_declaration(statement.as_declaration());
      return;
    case StatementKind::ImportDeclaration:
    case StatementKind::ExportAllDeclaration:
    case StatementKind::ExportDefaultDeclaration:
    case StatementKind::ExportNamedDeclaration:
    case StatementKind::TSExportAssignment:
    case StatementKind::TSNamespaceExportDeclaration:
      visit_module_declaration(statement);
      return;
  }
  fatal_error("impossible statement tag");
}

// Used for plain blocks and for the try, catch and finally blocks. The enclosing scope id is saved
// before enter_scope because the catch handling needs both scopes.
void SemanticBuilder::visit_block_statement(const BlockStatement& block) {
  enter_node(NodeKind::BlockStatement, &block);
  ScopeId outer = current_scope_id_;
  enter_scope(inherited_strict());
  // A catch clause's body takes over the parameter's bindings, so that `let e` in the body
  // conflicts with it and `var e` merges into it.
  if (!counting_ && (scoping_.scope_flags[outer] & SCOPE_CATCH_CLAUSE) != 0 &&
      !scoping_.bindings(outer).empty()) {
    // The block's scope is brand new, so the swap hands it the parameter's bindings and leaves the
    // clause with none. Each moved symbol must then be pointed at the block's scope, or table and
    // symbol would disagree; `catch ({a, b})` moves two.
    std::swap(scoping_.bindings_mut(outer), scoping_.bindings_mut(current_scope_id_));
    for (const auto& [name, symbol] : scoping_.bindings(current_scope_id_)) {
      scoping_.symbol_scope_ids[symbol] = current_scope_id_;
    }
  }
  visit_statements(block.body);
  leave_scope();
  leave_node(NodeKind::BlockStatement, &block);
}

// The handler and the finalizer are each optional. The catch scope is left before the finalizer is
// visited, so a `finally` block cannot see the catch parameter.
void SemanticBuilder::visit_try_statement(const TryStatement& statement) {
  enter_node(NodeKind::TryStatement, &statement);
  visit_block_statement(*statement.block);
  if (statement.handler != nullptr) {
    const CatchClause& clause = *statement.handler;
    enter_node(NodeKind::CatchClause, &clause);
    // The clause scope receives the parameter first. SCOPE_CATCH_CLAUSE is what
    // visit_block_statement tests for when it moves those bindings into the body.
    enter_scope(inherited_strict() | SCOPE_CATCH_CLAUSE);
    if (!clause.param.is_absent()) {
      enter_node(NodeKind::CatchParameter, &clause.param);
      visit_binding_pattern(clause.param.pattern);
      leave_node(NodeKind::CatchParameter, &clause.param);
    }
    visit_block_statement(*clause.body);
    leave_scope();
    leave_node(NodeKind::CatchClause, &clause);
  }
  if (statement.finalizer != nullptr) visit_block_statement(*statement.finalizer);
  leave_node(NodeKind::TryStatement, &statement);
}

void SemanticBuilder::visit_labeled_statement(const LabeledStatement& statement) {
  enter_node(NodeKind::LabeledStatement, &statement);
  // The entry is pushed right after enter_node, while current_node_id_ is still the labeled
  // statement and not its label. It has to be in place before the body, where a `break` or
  // `continue` may name it.
  label_stack_.push_back(LabelEntry{statement.label.name, current_node_id_, false});
  enter_leaf(NodeKind::LabelIdentifier, &statement.label);
  visit_statement(statement.body);
  // The entry is copied before the pop because its used mark can change up to the end of the body.
  // Inner labels finish first: in `a: b: ;` with neither used, the node of b is recorded before
  // that of a.
  LabelEntry entry = label_stack_.back();
  label_stack_.pop_back();
  if (!entry.used && !counting_) unreferenced_labels_.push_back(entry.labeled_node_id);
  leave_node(NodeKind::LabeledStatement, &statement);
}

// Expects the loop's scope to be current, so a declared variable lands in it. Anything else, as in
// `for (a.b of list)`, is a target that already exists and declares nothing.
void SemanticBuilder::visit_for_statement_left(ForStatementLeft left) {
  if (left.tag == ForStatementLeftKind::VariableDeclaration) {
    visit_variable_declaration(*left.as_variable_declaration());
    return;
  }
  visit_assignment_target(left.as_assignment_target());
}

// ---- Declarations ---------------------------------------------------------------------------

void SemanticBuilder::visit_variable_declaration(const VariableDeclaration& declaration) {
  enter_node(NodeKind::VariableDeclaration, &declaration);
  for (const VariableDeclarator& declarator : declaration.declarations) {
    enter_node(NodeKind::VariableDeclarator, &declarator);
    visit_binding_pattern(declarator.id);
    if (!declarator.init.is_absent()) visit_expression(declarator.init);
    leave_node(NodeKind::VariableDeclarator, &declarator);
  }
  leave_node(NodeKind::VariableDeclaration, &declaration);
}

namespace {

// A `declare` declaration describes what exists elsewhere and is kept as written, down to the
// names of its parameters and type parameters.
bool is_declare(Declaration declaration) {
  switch (declaration.tag) {
    case DeclarationKind::VariableDeclaration:
      return declaration.as_variable_declaration()->declare;
    case DeclarationKind::FunctionDeclaration:
      return declaration.as_function_declaration()->declare;
    case DeclarationKind::ClassDeclaration:
      return declaration.as_class_declaration()->declare;
    case DeclarationKind::TSTypeAliasDeclaration:
      return declaration.as_ts_type_alias_declaration()->declare;
    case DeclarationKind::TSInterfaceDeclaration:
      return declaration.as_ts_interface_declaration()->declare;
    case DeclarationKind::TSEnumDeclaration:
      return declaration.as_ts_enum_declaration()->declare;
    // Namespaces fall in here although they can carry `declare`: visit_ts_module_declaration
    // raises the depth itself, and counting them here too would raise it twice for one
    // declaration.
    default:
      return false;
  }
}

}  // namespace

// The depth is raised around the whole declaration, so everything nested in it is covered. It is a
// counter because such regions nest, and the two steps must stay paired.
void SemanticBuilder::visit_declaration(Declaration declaration) {
  if (is_declare(declaration)) {
    ++as_written_depth_;
    visit_declaration_body(declaration);
    --as_written_depth_;
    return;
  }
  visit_declaration_body(declaration);
}

void SemanticBuilder::visit_declaration_body(Declaration declaration) {
  switch (declaration.tag) {
    case DeclarationKind::VariableDeclaration:
      visit_variable_declaration(*declaration.as_variable_declaration());
      return;
    case DeclarationKind::FunctionDeclaration:
      visit_function(*declaration.as_function_declaration(), SCOPE_FUNCTION);
      return;
    case DeclarationKind::ClassDeclaration:
      visit_class(*declaration.as_class_declaration());
      return;
    // The alias name is entered in the surrounding scope, and the new scope then holds the type
    // parameters, so in `type A<T> = T[]` T is not visible outside.
    case DeclarationKind::TSTypeAliasDeclaration: {
      const TSTypeAliasDeclaration& alias = *declaration.as_ts_type_alias_declaration();
      enter_node(NodeKind::TSTypeAliasDeclaration, &alias);
      enter_leaf(NodeKind::BindingIdentifier, &alias.id);
      enter_scope(inherited_strict());
      visit_ts_type_parameter_declaration(alias.type_parameters);
      visit_ts_type(alias.type_annotation);
      leave_scope();
      leave_node(NodeKind::TSTypeAliasDeclaration, &alias);
      return;
    }
    case DeclarationKind::TSInterfaceDeclaration:
      visit_ts_interface_declaration(*declaration.as_ts_interface_declaration());
      return;
    case DeclarationKind::TSEnumDeclaration:
      visit_ts_enum_declaration(*declaration.as_ts_enum_declaration());
      return;
    case DeclarationKind::TSModuleDeclaration:
      visit_ts_module_declaration(*declaration.as_ts_module_declaration());
      return;
    case DeclarationKind::TSImportEqualsDeclaration: {
      const TSImportEqualsDeclaration& node = *declaration.as_ts_import_equals_declaration();
      enter_node(NodeKind::TSImportEqualsDeclaration, &node);
      enter_leaf(NodeKind::BindingIdentifier, &node.id);
      if (node.module_reference.tag == TSModuleReferenceKind::ExternalModuleReference) {
        const TSExternalModuleReference& reference =
            *node.module_reference.as_external_module_reference();
        enter_node(NodeKind::TSExternalModuleReference, &reference);
        visit_string_literal(reference.expression);
        leave_node(NodeKind::TSExternalModuleReference, &reference);
      } else {
        // `import B = A` names a namespace, which may hold types only.
        current_reference_flags_ = REF_READ | REF_TYPE;
        visit_ts_type_name(node.module_reference.as_ts_type_name());
      }
      leave_node(NodeKind::TSImportEqualsDeclaration, &node);
      return;
    }
  }
  fatal_error("impossible declaration tag");
}

// The name stays in the surrounding scope, while the heritage is walked inside the new one. That
// lets `interface A<T> extends B<T>` find T in the arguments of B.
void SemanticBuilder::visit_ts_interface_declaration(const TSInterfaceDeclaration& declaration) {
  enter_node(NodeKind::TSInterfaceDeclaration, &declaration);
  enter_leaf(NodeKind::BindingIdentifier, &declaration.id);
  enter_scope(inherited_strict());
  visit_ts_type_parameter_declaration(declaration.type_parameters);
  for (const TSInterfaceHeritage& heritage : declaration.extends) {
    enter_node(NodeKind::TSInterfaceHeritage, &heritage);
    visit_expression(heritage.expression);
    visit_ts_type_parameter_instantiation(heritage.type_arguments);
    leave_node(NodeKind::TSInterfaceHeritage, &heritage);
  }
  enter_node(NodeKind::TSInterfaceBody, declaration.body);
  for (TSSignature signature : declaration.body->body) visit_ts_signature(signature);
  leave_node(NodeKind::TSInterfaceBody, declaration.body);
  leave_scope();
  leave_node(NodeKind::TSInterfaceDeclaration, &declaration);
}

void SemanticBuilder::visit_ts_enum_declaration(const TSEnumDeclaration& declaration) {
  enter_node(NodeKind::TSEnumDeclaration, &declaration);
  enter_leaf(NodeKind::BindingIdentifier, &declaration.id);
  enter_scope(inherited_strict());
  // Takes place after the enum's scope is entered and before its members, so the initialisers are
  // walked with the merged block already set up. The true tells an enum from a namespace, which
  // passes false.
  enter_merged_block(declaration.id, true);
  enter_node(NodeKind::TSEnumBody, &declaration.body);
  for (const TSEnumMember& member : declaration.body.members) {
    enter_node(NodeKind::TSEnumMember, &member);
    // None of the four forms goes through the identifier reference path: a plain name is only a
    // name, and `["a"]` is treated as the string it holds.
    switch (member.id.tag) {
      case TSEnumMemberNameKind::Identifier:
        visit_identifier_name(*member.id.as_identifier());
        break;
      case TSEnumMemberNameKind::String:
        visit_string_literal(*member.id.as_string());
        break;
      case TSEnumMemberNameKind::ComputedString:
        visit_string_literal(*member.id.as_computed_string());
        break;
      case TSEnumMemberNameKind::TemplateString:
        visit_template_literal(*member.id.as_template_string());
        break;
    }
    if (!member.initializer.is_absent()) visit_expression(member.initializer);
    leave_node(NodeKind::TSEnumMember, &member);
  }
  leave_node(NodeKind::TSEnumBody, &declaration.body);
  leave_scope();
  // Members are recorded after the scope is left, so enter_merged_block above ran without this
  // block's own members. A second `enum E` further on comes after the recording of the first.
  for (const TSEnumMember& member : declaration.body.members) {
    record_merged_member(declaration.id, enum_member_name_text(member.id), true);
  }
  leave_node(NodeKind::TSEnumDeclaration, &declaration);
}

// Calls itself for dotted names: `namespace A.B {}` is an A whose body is the declaration of B,
// which gives two nodes and two nested scopes. The name is entered before the scope, so it belongs
// to the surroundings.
void SemanticBuilder::visit_ts_module_declaration(const TSModuleDeclaration& declaration) {
  enter_node(NodeKind::TSModuleDeclaration, &declaration);
  if (declaration.id.is_identifier()) {
    enter_leaf(NodeKind::BindingIdentifier, &declaration.id.as_identifier());
  } else {
    visit_string_literal(declaration.id.as_string_literal());
  }
  enter_scope(inherited_strict() | SCOPE_TS_MODULE_BLOCK |
              (module_body_has_use_strict(declaration.body) ? SCOPE_STRICT_MODE : 0));
  // `declare namespace`, `declare module "m"` and `declare global` only describe what exists.
  const bool ambient = declaration.declare || !declaration.id.is_identifier() ||
                       declaration.kind == TSModuleDeclarationKind::Global;
  // Counters let ambient regions nest: `declare module "m" { global {} }` goes 1, 2, 1, 0. An
  // inner part of a dotted name need not be ambient itself, as the outer part's count is still up
  // while it is walked.
  ambient_depth_ += ambient ? 1 : 0;
  as_written_depth_ += ambient ? 1 : 0;
  if (declaration.id.is_identifier()) enter_merged_block(declaration.id.as_identifier(), false);
  if (!declaration.body.is_absent()) {
    if (declaration.body.tag == TSModuleDeclarationBodyKind::TSModuleBlock) {
      const TSModuleBlock& block = *declaration.body.as_ts_module_block();
      enter_node(NodeKind::TSModuleBlock, &block);
      visit_directives(block.directives);
      visit_statements(block.body);
      leave_node(NodeKind::TSModuleBlock, &block);
    } else {
      visit_ts_module_declaration(*declaration.body.as_ts_module_declaration());
    }
  }
  ambient_depth_ -= ambient ? 1 : 0;
  as_written_depth_ -= ambient ? 1 : 0;
  leave_scope();
  // Exports are recorded for the declaration that directly holds the block. In `namespace A.B {}`
  // that is B; the body of A is another declaration, so nothing is recorded for A here.
  if (declaration.id.is_identifier() &&
      declaration.body.tag == TSModuleDeclarationBodyKind::TSModuleBlock) {
    record_namespace_exports(declaration.id.as_identifier(),
                             *declaration.body.as_ts_module_block());
  }
  leave_node(NodeKind::TSModuleDeclaration, &declaration);
}

// ---- Modules --------------------------------------------------------------------------------

void SemanticBuilder::visit_module_declaration(Statement statement) {
  switch (statement.tag) {
    case StatementKind::ImportDeclaration: {
      const ImportDeclaration& node = *statement.as_import_declaration();
      enter_node(NodeKind::ImportDeclaration, &node);
      // `import "m"` has no specifier list at all, which is different from the empty list of
      // `import {} from "m"`.
      if (!node.specifiers.is_absent()) {
        for (const ImportDeclarationSpecifier& specifier : node.specifiers) {
          switch (specifier.tag) {
            case ImportDeclarationSpecifierKind::ImportSpecifier: {
              const ImportSpecifier& named = *specifier.as_import_specifier();
              enter_node(NodeKind::ImportSpecifier, &named);
              // The imported name is a name in the other module and binds nothing here; the local
              // one is the binding. Both are entered even when they are written once, so `import {
              // a }` gives two child nodes, just as `import { a as b }` does.
              visit_module_export_name(named.imported);
              enter_leaf(NodeKind::BindingIdentifier, &named.local);
              leave_node(NodeKind::ImportSpecifier, &named);
              break;
            }
            case ImportDeclarationSpecifierKind::ImportDefaultSpecifier: {
              const ImportDefaultSpecifier& named = *specifier.as_import_default_specifier();
              enter_node(NodeKind::ImportDefaultSpecifier, &named);
              enter_leaf(NodeKind::BindingIdentifier, &named.local);
              leave_node(NodeKind::ImportDefaultSpecifier, &named);
              break;
            }
            case ImportDeclarationSpecifierKind::ImportNamespaceSpecifier: {
              const ImportNamespaceSpecifier& named = *specifier.as_import_namespace_specifier();
              enter_node(NodeKind::ImportNamespaceSpecifier, &named);
              enter_leaf(NodeKind::BindingIdentifier, &named.local);
              leave_node(NodeKind::ImportNamespaceSpecifier, &named);
              break;
            }
          }
        }
      }
      visit_string_literal(node.source);
      visit_with_clause(node.with_clause);
      leave_node(NodeKind::ImportDeclaration, &node);
      return;
    }
    case StatementKind::ExportAllDeclaration: {
      const ExportAllDeclaration& node = *statement.as_export_all_declaration();
      enter_node(NodeKind::ExportAllDeclaration, &node);
      if (!node.exported.is_absent()) visit_module_export_name(node.exported);
      visit_string_literal(node.source);
      visit_with_clause(node.with_clause);
      leave_node(NodeKind::ExportAllDeclaration, &node);
      return;
    }
    case StatementKind::ExportDefaultDeclaration: {
      const ExportDefaultDeclaration& node = *statement.as_export_default_declaration();
      enter_node(NodeKind::ExportDefaultDeclaration, &node);
      ExportDefaultDeclarationKind declaration = node.declaration;
      switch (declaration.tag) {
        // A default-exported function or class may be anonymous, and is still walked by the same
        // method as a named one.
        case ExportDefaultDeclarationKindTag::FunctionDeclaration:
          visit_function(*declaration.as_function_declaration(), SCOPE_FUNCTION);
          break;
        case ExportDefaultDeclarationKindTag::ClassDeclaration:
          visit_class(*declaration.as_class_declaration());
          break;
        case ExportDefaultDeclarationKindTag::TSInterfaceDeclaration:
          visit_ts_interface_declaration(*declaration.as_ts_interface_declaration());
          break;
        default: {
          Expression expression = declaration.as_expression();
          // `export default Foo` may export a value, a type or both, so the reference is flagged
          // for both. For `Foo.bar` the flags are left alone, since they would otherwise reach an
          // identifier deeper in the expression.
          if (expression.tag == ExpressionKind::Identifier) {
            current_reference_flags_ = REF_READ | REF_TYPE;
          }
          visit_expression(expression);
          break;
        }
      }
      leave_node(NodeKind::ExportDefaultDeclaration, &node);
      return;
    }
    case StatementKind::ExportNamedDeclaration:
      visit_export_named_declaration(*statement.as_export_named_declaration());
      return;
    case StatementKind::TSExportAssignment: {
      const TSExportAssignment& node = *statement.as_ts_export_assignment();
      enter_node(NodeKind::TSExportAssignment, &node);
      // `export = Foo` is treated like a default export of a bare name: Foo may be a type as well
      // as a value.
      if (node.expression.tag == ExpressionKind::Identifier) {
        current_reference_flags_ = REF_READ | REF_TYPE;
      }
      visit_expression(node.expression);
      leave_node(NodeKind::TSExportAssignment, &node);
      return;
    }
    case StatementKind::TSNamespaceExportDeclaration: {
      const TSNamespaceExportDeclaration& node = *statement.as_ts_namespace_export_declaration();
      enter_node(NodeKind::TSNamespaceExportDeclaration, &node);
      // In `export as namespace Foo`, Foo is a new global name, so it is walked as a plain name
      // and makes no reference to a local symbol.
      visit_identifier_name(node.id);
      leave_node(NodeKind::TSNamespaceExportDeclaration, &node);
      return;
    }
    default:
      fatal_error("impossible module declaration tag");
  }
}

// Covers `export const a = 1`, `export { a }` and `export { a } from "m"`. The source literal is
// visited ahead of the specifiers although it is written after them, so it gets the lower node id.
void SemanticBuilder::visit_export_named_declaration(const ExportNamedDeclaration& declaration) {
  enter_node(NodeKind::ExportNamedDeclaration, &declaration);
  if (!declaration.declaration.is_absent()) visit_declaration(declaration.declaration);
  const bool has_source = !declaration.source.is_absent();
  if (has_source) visit_string_literal(declaration.source);
  for (const ExportSpecifier& specifier : declaration.specifiers) {
    // With a source, the names belong to the other module and no reference flags are needed.
    // Without one, the local name refers to a symbol here: `export { type T, v }` flags T as
    // REF_TYPE and v as REF_READ | REF_TYPE, while `export type { v }` makes it type only.
    if (!has_source) {
      const bool type_only = declaration.export_kind == ImportOrExportKind::Type ||
                             specifier.export_kind == ImportOrExportKind::Type;
      current_reference_flags_ = type_only ? REF_TYPE : (REF_READ | REF_TYPE);
    }
    enter_node(NodeKind::ExportSpecifier, &specifier);
    // The flag is raised after the specifier's node is entered and dropped before it is left, so
    // it surrounds just the two names.
    current_node_flags_ |= NODE_FLAG_EXPORT_SPECIFIER;
    visit_module_export_name(specifier.local);
    visit_module_export_name(specifier.exported);
    current_node_flags_ &= static_cast<NodeFlags>(~NODE_FLAG_EXPORT_SPECIFIER);
    // A local that is no identifier (an error the parser reports) must not hand the flags on.
    current_reference_flags_ = 0;
    leave_node(NodeKind::ExportSpecifier, &specifier);
  }
  visit_with_clause(declaration.with_clause);
  leave_node(NodeKind::ExportNamedDeclaration, &declaration);
}

// The tag chosen by the parser decides whether the name refers to a local symbol. An
// IdentifierReference takes up the current reference flags; the other two forms are only text.
void SemanticBuilder::visit_module_export_name(const ModuleExportName& name) {
  switch (name.tag) {
    case ModuleExportNameKind::IdentifierName:
      visit_identifier_name(name.as_identifier_name());
      return;
    case ModuleExportNameKind::IdentifierReference:
      visit_identifier_reference(name.as_identifier_reference());
      return;
    case ModuleExportNameKind::StringLiteral:
      visit_string_literal(name.as_string_literal());
      return;
  }
}

// A null clause means no attributes were written. In `with { type: "json" }` the key is a plain
// name, so a variable called type is not referenced.
void SemanticBuilder::visit_with_clause(const WithClause* clause) {
  if (clause == nullptr) return;
  enter_node(NodeKind::WithClause, clause);
  for (const ImportAttribute& attribute : clause->with_entries) {
    enter_node(NodeKind::ImportAttribute, &attribute);
    if (attribute.key.tag == ImportAttributeKeyKind::Identifier) {
      visit_identifier_name(attribute.key.as_identifier());
    } else {
      visit_string_literal(attribute.key.as_string_literal());
    }
    visit_string_literal(attribute.value);
    leave_node(NodeKind::ImportAttribute, &attribute);
  }
  leave_node(NodeKind::WithClause, clause);
}

// ---- Bindings -------------------------------------------------------------------------------

void SemanticBuilder::visit_binding_pattern(const BindingPattern& pattern) {
  switch (pattern.kind.tag) {
    case BindingPatternKindTag::BindingIdentifier:
      enter_leaf(NodeKind::BindingIdentifier, pattern.kind.as_binding_identifier());
      break;
    case BindingPatternKindTag::ObjectPattern: {
      const ObjectPattern& object = *pattern.kind.as_object_pattern();
      enter_node(NodeKind::ObjectPattern, &object);
      for (const BindingProperty& property : object.properties) {
        enter_node(NodeKind::BindingProperty, &property);
        // The key comes before the target, so for `{ [k]: v }` the computed k is walked ahead of
        // the binding v. Only the value side goes through the pattern walk and can bind a name.
        visit_property_key(property.key);
        visit_binding_pattern(property.value);
        leave_node(NodeKind::BindingProperty, &property);
      }
      if (object.rest != nullptr) {
        enter_node(NodeKind::BindingRestElement, object.rest);
        visit_binding_pattern(object.rest->argument);
        leave_node(NodeKind::BindingRestElement, object.rest);
      }
      leave_node(NodeKind::ObjectPattern, &object);
      break;
    }
    case BindingPatternKindTag::ArrayPattern: {
      const ArrayPattern& array = *pattern.kind.as_array_pattern();
      enter_node(NodeKind::ArrayPattern, &array);
      for (const BindingPattern& element : array.elements) {
        // Holes get no node: `[a, , b]` yields the array pattern and two identifiers, so child
        // positions do not tell element indexes.
        if (!element.is_absent()) visit_binding_pattern(element);
      }
      if (array.rest != nullptr) {
        enter_node(NodeKind::BindingRestElement, array.rest);
        visit_binding_pattern(array.rest->argument);
        leave_node(NodeKind::BindingRestElement, array.rest);
      }
      leave_node(NodeKind::ArrayPattern, &array);
      break;
    }
    case BindingPatternKindTag::AssignmentPattern: {
      const AssignmentPattern& assignment = *pattern.kind.as_assignment_pattern();
      enter_node(NodeKind::AssignmentPattern, &assignment);
      // In `{ a = b }` the target is visited first and the default after it. The default is an
      // ordinary expression, and its names are looked up like any other reference.
      visit_binding_pattern(assignment.left);
      visit_expression(assignment.right);
      leave_node(NodeKind::AssignmentPattern, &assignment);
      break;
    }
  }
  // The cases above use break and not return so that this line is reached. The pattern's own node
  // is closed by now, so the annotation becomes its sibling and not its child.
  visit_ts_type_annotation(pattern.type_annotation);
}

// Runs inside the function's scope, before the body. The list gets its node even when it is empty,
// so `f() {}` still has a FormalParameters child.
void SemanticBuilder::visit_formal_parameters(const FormalParameters& parameters) {
  enter_node(NodeKind::FormalParameters, &parameters);
  for (const FormalParameter& parameter : parameters.items) {
    enter_node(NodeKind::FormalParameter, &parameter);
    visit_decorators(parameter.decorators);
    visit_binding_pattern(parameter.pattern);
    leave_node(NodeKind::FormalParameter, &parameter);
  }
  if (parameters.rest != nullptr) {
    // Decorators of a rest parameter are visited before its node is entered and so hang from
    // FormalParameters, while those of an ordinary parameter hang from the FormalParameter itself.
    visit_decorators(parameters.rest_decorators);
    enter_node(NodeKind::BindingRestElement, parameters.rest);
    visit_binding_pattern(parameters.rest->argument);
    leave_node(NodeKind::BindingRestElement, parameters.rest);
  }
  leave_node(NodeKind::FormalParameters, &parameters);
}

}  // namespace velk
