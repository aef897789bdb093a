// Statements that can never run, or never do anything: the dead branch of an `if` whose test is
// known, a `for` loop whose test is false, a `try` with an empty block, a labelled statement
// that does nothing or whose label is dropped, blocks of one statement or none, and expression
// statements without effects. Code that goes may still declare `var` names for the rest of its
// function: `KeepVar` gathers them and a declaration without initializers takes its place.

#include <span>

#include "allocator/fatal.h"
#include "ast/ast_impl.h"
#include "ecmascript/constant_evaluation.h"
#include "minifier/keep_var.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

Statement make_empty(Span span, Allocator& arena) {
  return Statement::make_empty_statement(arena.make<EmptyStatement>(span));
}

bool is_sloppy(const PeepholeState& state) {
  return (state.scoping.scoping.scope_flags[state.scoping.current_scope_id] & SCOPE_STRICT_MODE) ==
         0;
}

// Gathers the `var` names of code about to go. False when the code cannot go: in sloppy code a
// function declared in a block also binds its name in the enclosing function, which a plain
// `var` cannot stand for.
bool gather_removed(Statement statement, KeepVar& kept, const PeepholeState& state) {
  kept.visit_statement(statement);
  return !(kept.found_function_declaration && is_sloppy(state));
}

// The statements as one: nothing is an empty statement, one is itself, more share a new block.
Statement as_one_statement(Statement first, Statement second, Span span, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (first.is_absent()) return second.is_absent() ? make_empty(span, arena) : second;
  if (second.is_absent()) return first;
  ArenaVector<Statement> body = ArenaVector<Statement>::with_capacity(2, arena);
  body.push(first);
  body.push(second);
  BlockStatement* block =
      arena.make<BlockStatement>(span, body, state.scoping.create_child_scope_of_current(0));
  return Statement::make_block_statement(block);
}

Statement kept_declaration(KeepVar& kept) {
  VariableDeclaration* declaration = kept.into_declaration();
  return declaration == nullptr ? Statement::absent()
                                : Statement::make_variable_declaration(declaration);
}

// A statement that can close with an `if` without `else`: lifted out of its block it could
// capture an `else` that follows the block.
bool may_end_with_if(Statement statement) {
  switch (statement.tag) {
    case StatementKind::IfStatement:
    case StatementKind::ForStatement:
    case StatementKind::ForInStatement:
    case StatementKind::ForOfStatement:
    case StatementKind::WhileStatement:
    case StatementKind::LabeledStatement:
    case StatementKind::WithStatement:
      return true;
    default:
      return false;
  }
}

// Whether the block being left is the consequent of an `if` with an `else`: lifted out, a
// statement that closes with an `if` without `else` would capture it.
bool else_follows(const PeepholeState& state) {
  const AncestryEntry& slot = state.ancestry.parent();
  return slot.tag == AncestorTag::IfStatementConsequent &&
         !static_cast<const IfStatement*>(slot.parent)->alternate.is_absent();
}

// The statement of a concise arrow body is its value: it stays whatever it is.
bool in_concise_arrow_body(const PeepholeState& state) {
  std::span<const AncestryEntry> entries = state.ancestry.ancestors();
  if (entries.size() < 2 || entries.back().tag != AncestorTag::FunctionBodyStatements) {
    return false;
  }
  const AncestryEntry& function = entries[entries.size() - 2];
  return function.tag == AncestorTag::ArrowFunctionExpressionBody &&
         static_cast<const ArrowFunctionExpression*>(function.parent)->expression;
}

}  // namespace

void fold_block_statement(Statement* slot, PeepholeState& state) {
  BlockStatement& block = *slot->as_block_statement();
  if (block.body.empty()) {
    *slot = make_empty(block.span, *state.allocator);
    state.changed = true;
    return;
  }
  if (block.body.size() != 1) return;
  const Statement inner = block.body[0];
  const bool plain = inner.is_own_variant() ||
                     (inner.is_variable_declaration() &&
                      inner.as_variable_declaration()->kind == VariableDeclarationKind::Var);
  if (!plain || (may_end_with_if(inner) && else_follows(state))) return;
  *slot = take_statement(block.body[0], *state.allocator);
  state.changed = true;
}

void fold_if_statement(Statement* slot, PeepholeState& state) {
  IfStatement& node = *slot->as_if_statement();
  Allocator& arena = *state.allocator;
  if (!node.alternate.is_absent() && is_empty_body(node.alternate)) {
    node.alternate = Statement::absent();
    state.changed = true;
  }
  const std::optional<bool> known = evaluate_to_boolean(node.test, state);
  if (!known) return;
  Statement& taken = *known ? node.consequent : node.alternate;
  Statement& dropped = *known ? node.alternate : node.consequent;
  // A sloppy `if (x) function f() {}` means more than its function: leave such code alone.
  if (!taken.is_absent() && taken.is_function_declaration()) return;
  KeepVar kept(arena);
  if (!dropped.is_absent() && !gather_removed(dropped, kept, state)) return;
  Statement test = Statement::absent();
  if (!expression_is_droppable(node.test, state)) {
    Expression expression = take_expression(node.test, arena);
    test = Statement::make_expression_statement(
        arena.make<ExpressionStatement>(enum_node_span(expression), expression));
  }
  Statement body = taken.is_absent() ? Statement::absent() : take_statement(taken, arena);
  body = as_one_statement(body, kept_declaration(kept), node.span, state);
  if (body.is_empty_statement() && !test.is_absent()) body = Statement::absent();
  *slot = as_one_statement(test, body, node.span, state);
  state.changed = true;
}

// The init and the update of a loop give values nobody uses: what does nothing goes.
void remove_unused_for_parts(ForStatement& loop, PeepholeState& state) {
  if (loop.init.is_expression()) {
    Expression init = loop.init.as_expression();
    if (remove_unused_expression(&init, state)) {
      loop.init = ForStatementInit::absent();
      state.changed = true;
    } else {
      loop.init = ForStatementInit(init);
    }
  }
  if (!loop.update.is_absent() && remove_unused_expression(&loop.update, state)) {
    loop.update = Expression::absent();
    state.changed = true;
  }
}

// A `let` or `const` head that does nothing but bind: its names live only in the loop. A `using`
// head disposes of its values when the loop ends, and patterns read their values.
bool lexical_head_does_nothing(const VariableDeclaration& head, PeepholeState& state) {
  if (head.kind != VariableDeclarationKind::Let && head.kind != VariableDeclarationKind::Const) {
    return false;
  }
  for (const VariableDeclarator& declarator : head.declarations) {
    if (!declarator.id.kind.is_binding_identifier()) return false;
    if (!declarator.init.is_absent() && !expression_is_droppable(declarator.init, state)) {
      return false;
    }
  }
  return true;
}

void fold_for_statement(Statement* slot, PeepholeState& state) {
  ForStatement& loop = *slot->as_for_statement();
  Allocator& arena = *state.allocator;
  remove_unused_for_parts(loop, state);
  if (loop.test.is_absent()) return;
  const std::optional<bool> known = evaluate_to_boolean(loop.test, state);
  if (!known || !expression_is_droppable(loop.test, state)) return;
  if (*known) {
    loop.test = Expression::absent();
    state.changed = true;
    return;
  }
  // The test is false: only the init runs.
  Statement init = Statement::absent();
  if (loop.init.is_variable_declaration()) {
    VariableDeclaration* declaration = loop.init.as_variable_declaration();
    if (declaration->kind == VariableDeclarationKind::Var) {
      init = Statement::make_variable_declaration(declaration);
    } else if (!lexical_head_does_nothing(*declaration, state)) {
      // Lexical bindings with work to do would need a scope of their own.
      return;
    }
  } else if (!loop.init.is_absent()) {
    Expression expression = loop.init.as_expression();
    init = Statement::make_expression_statement(
        arena.make<ExpressionStatement>(enum_node_span(expression), expression));
  }
  KeepVar kept(arena);
  if (!gather_removed(loop.body, kept, state)) return;
  loop.init = ForStatementInit::absent();
  *slot = as_one_statement(init, kept_declaration(kept), loop.span, state);
  state.changed = true;
}

namespace {

bool is_break_of(Statement statement, std::string_view label) {
  if (!statement.is_break_statement()) return false;
  const BreakStatement& jump = *statement.as_break_statement();
  return !jump.label.is_absent() && jump.label.name.view() == label;
}

// `a: break a;` and `a: { break a; ... }` leave the label as soon as they enter it.
bool breaks_own_label_first(const LabeledStatement& node) {
  const std::string_view label = node.label.name.view();
  if (is_break_of(node.body, label)) return true;
  if (!node.body.is_block_statement()) return false;
  const ArenaVector<Statement>& body = node.body.as_block_statement()->body;
  return !body.empty() && is_break_of(body[0], label);
}

}  // namespace

void fold_labeled_statement(Statement* slot, PeepholeState& state) {
  LabeledStatement& node = *slot->as_labeled_statement();
  Allocator& arena = *state.allocator;
  const bool dropped_label = state.options.drop_labels.contains(String(node.label.name.view()));
  if (!dropped_label) {
    if (is_empty_body(node.body)) {
      *slot = make_empty(node.span, arena);
      state.changed = true;
      return;
    }
    if (!breaks_own_label_first(node)) return;
  }
  KeepVar kept(arena);
  if (!gather_removed(node.body, kept, state)) return;
  *slot = as_one_statement(kept_declaration(kept), Statement::absent(), node.span, state);
  state.changed = true;
}

void fold_try_statement(Statement* slot, PeepholeState& state) {
  TryStatement& node = *slot->as_try_statement();
  // With a catch clause to stand for it, an empty finalizer adds nothing.
  if (node.handler != nullptr && node.finalizer != nullptr && node.finalizer->body.empty()) {
    node.finalizer = nullptr;
    state.changed = true;
  }
  if (!node.block->body.empty()) return;
  Allocator& arena = *state.allocator;
  KeepVar kept(arena);
  if (node.handler != nullptr &&
      !gather_removed(Statement::make_block_statement(node.handler->body), kept, state)) {
    return;
  }
  // The finalizer runs alone, in its own block: its lexical names may be the kept `var` names.
  const Statement finalizer = node.finalizer == nullptr
                                  ? Statement::absent()
                                  : Statement::make_block_statement(node.finalizer);
  *slot = as_one_statement(finalizer, kept_declaration(kept), node.span, state);
  state.changed = true;
}

void fold_expression_statement(Statement* slot, PeepholeState& state) {
  if (!slot->is_expression_statement() || in_concise_arrow_body(state)) return;
  ExpressionStatement& node = *slot->as_expression_statement();
  if (!remove_unused_expression(&node.expression, state)) return;
  *slot = make_empty(node.span, *state.allocator);
  state.changed = true;
}

}  // namespace velk
