#pragma once

// The checks behind `check_node`, shared by the files of this folder: one object per node left,
// over the builder's state at that moment.

#include <cstdint>
#include <string_view>
#include <utility>

#include "ast/ast.h"
#include "semantic/checker/checker.h"

namespace velk::early_errors {

class Checker {
 public:
  explicit Checker(const EarlyErrorContext& context) : cx_(context) {}

  // ---- Names, directives, private names, literals, modules ----
  void check_undefined_exports(const Program& program);
  void check_reserved_word(std::string_view name, Span span);
  // True when it reported.
  bool check_strict_assignment(const IdentifierReference& identifier);
  void check_arguments_in_class_initializer(const IdentifierReference& identifier);
  void check_strict_binding(const BindingIdentifier& identifier);
  void check_let_lexical_name(const BindingIdentifier& identifier);
  void check_use_strict_directive(const Directive& directive);
  void check_private_identifier_outside_class(const PrivateIdentifier& identifier);
  void check_numeric_literal(const NumericLiteral& literal);
  void check_string_literal(const StringLiteral& literal);
  void check_module_declaration_placement(NodeKind kind, Span span);

  // ---- Statements, expressions, functions, classes ----
  void check_duplicate_class_members();
  void check_duplicate_proto(const ObjectExpression& object);
  void check_private_field_on_super(const PrivateFieldExpression& expression);
  void check_meta_property(const MetaProperty& meta);
  void check_delete(const UnaryExpression& unary);
  void check_compound_assignment_to_pattern(const AssignmentExpression& assignment);
  void check_super(const Super& node);
  void check_await(const AwaitExpression& expression);
  void check_yield(const YieldExpression& expression);
  void check_function_declaration_in_statement(Statement child, NodeKind parent_kind);
  void check_for_head_declaration(ForStatementLeft left, bool is_for_of);
  bool reports_unreachable_label(NodeKind kind, Span label_span);
  void check_continue(const ContinueStatement& statement);
  void check_break(const BreakStatement& statement);
  void check_with(const WithStatement& statement);
  void check_duplicate_default(const SwitchStatement& statement);
  void check_duplicate_label(const LabeledStatement& statement);
  void check_var_over_block_function(const VariableDeclarator& declarator);
  void check_function_redeclaration(const Function& function);
  void check_class(const Class& klass);
  void check_class_over_function(const Class& klass);

  // ---- TypeScript ----
  void check_reserved_type_name(const BindingIdentifier& identifier, std::string_view kind_word);
  void check_ts_class(const Class& klass);
  void check_array_pattern(const ArrayPattern& pattern);
  void check_object_property_accessor(const ObjectProperty& property);
  void check_formal_parameters(const FormalParameters& parameters);
  void check_method_definition(const MethodDefinition& method);
  void check_type_parameter(const TSTypeParameter& parameter);
  void check_for_head_type_annotations(ForStatementLeft left, bool is_for_of);
  void check_jsdoc_type(const TSTypeAnnotation& annotation);
  void check_enum(const TSEnumDeclaration& declaration);
  void check_namespace_placement(const TSModuleDeclaration& declaration);
  void check_jsx_expression_container(const JSXExpressionContainer& container);
  void check_import_alias(const TSImportEqualsDeclaration& declaration);

 private:
  ScopeFlags flags_of(ScopeId scope) const { return cx_.scoping.scope_flags[scope]; }
  bool current_scope_has(ScopeFlags bits) const {
    return (flags_of(cx_.current_scope_id) & bits) != 0;
  }
  bool strict() const { return current_scope_has(SCOPE_STRICT_MODE); }
  bool is_javascript() const { return cx_.source_type.is_javascript(); }
  NodeId parent_of(NodeId id) const { return cx_.nodes.parent_id(id); }
  NodeKind kind_of(NodeId id) const { return cx_.nodes.kind(id); }
  const void* node_of(NodeId id) const { return cx_.nodes.node(id); }
  void report(VelkDiagnostic diagnostic) { cx_.errors.push_back(std::move(diagnostic)); }
  // The class record a class-table entry was made for.
  const Class& class_record(ClassId id) const {
    return *static_cast<const Class*>(node_of(cx_.classes.class_declarations[id]));
  }
  // Walks the ancestors of `from`, nearest first, up to and including the program node. `visit`
  // gets (ancestor, child through which it was reached) and returns false to stop.
  template <class F>
  void walk_ancestors(NodeId from, F&& visit) const {
    NodeId child = from;
    while (child.index() != 0) {
      NodeId ancestor = parent_of(child);
      if (!visit(ancestor, child)) return;
      child = ancestor;
    }
  }
  // Which member of a class a range lies in, and whether in that member's initialiser (a field's
  // or accessor's value, an index signature's type). Members are in source order: a binary
  // search keeps this cheap for every use in a long chain.
  struct MemberPart {
    const ClassElement* element = nullptr;  // none: the range is in no member
    bool in_initializer = false;
  };
  static MemberPart member_part_at(const Class& klass, Span span);
  // Where an `await` or `yield` stands inside a parameter list of its function.
  bool is_inside_formal_parameter(Span span) const;
  void report_function_redeclarations(const BindingPattern& pattern, Span span);

  const EarlyErrorContext& cx_;
};

}  // namespace velk::early_errors
