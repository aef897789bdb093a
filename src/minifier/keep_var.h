#pragma once

// Var keeping: a `var` is hoisted to its function, so code that a rule removes may still declare
// names for the rest of the function. The rule hands that code to `KeepVar` first, which gathers
// the names it declares with `var`, and then puts a declaration of them where the code was.

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/ast.h"
#include "span/id.h"
#include "span/span.h"
#include "traverse/visitor.h"

namespace velk {

struct KeptVar {
  ArenaStringView name;
  Span span;  // the binding identifier's
  SymbolId symbol_id;
};

class KeepVar : public Visitor<KeepVar> {
 public:
  explicit KeepVar(Allocator& arena) : allocator(&arena) {}

  // Gathers the `var` names of the statement and of the statements nested in it, in depth-first
  // order; the bodies of functions, arrow functions and classes are not entered, since their
  // `var`s belong to them.
  void visit_statement(Statement statement);
  // Appends every binding identifier of a `var` declarator's pattern (default values are not
  // looked at).
  void gather_binding_pattern(const BindingPattern& pattern);

  // Met inside walked expressions: their `var`s are not the removed code's.
  void visit_function_body(const FunctionBody&) {}
  void visit_arrow_function_expression(const ArrowFunctionExpression&) {}
  void visit_class(const Class&) {}

  // A `var` declaration of the gathered names without initializers, in the order found; null
  // when no name was gathered. The names are consumed.
  VariableDeclaration* into_declaration();

  Vec<KeptVar> vars;
  // Whether a function declaration was met in a nested statement list: in sloppy code it also
  // binds its name in the enclosing function, which a `var` without initializer cannot stand for.
  bool found_function_declaration = false;
  Allocator* allocator;

 private:
  void gather_declaration(const VariableDeclaration& declaration);
  void visit_statements(const ArenaVector<Statement>& statements);
};

}  // namespace velk
