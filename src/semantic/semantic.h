#pragma once

// Semantic analysis: one walk over a parsed program that records every node in the node table
// (or, without it, only the facts of the site tables), declares every binding, files every
// identifier reference and resolves it when its scope closes, and registers classes with their
// members and private-name uses.

#include <absl/container/inlined_vector.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "ast/node_kind.h"
#include "diagnostics/diagnostic.h"
#include "semantic/node_table.h"
#include "semantic/scoping.h"
#include "span/id.h"
#include "span/source_type.h"

namespace velk {

// Table sizes, from the counting walk or from an earlier build of the same program.
struct NodeCounter {
  std::uint32_t nodes = 0;
  std::uint32_t scopes = 0;
  std::uint32_t symbols = 0;
  std::uint32_t references = 0;
  friend bool operator==(const NodeCounter&, const NodeCounter&) = default;
};

struct LabelEntry {
  std::string_view name;
  NodeId labeled_node_id;
  bool used = false;
};

enum class NamespaceContent : std::uint8_t { TypeOnly = 0, Values = 1, ConstEnumsOnly = 2 };

class SemanticResult {
 public:
  NodeTable nodes;  // empty from a build without the node table
  SiteTables sites;
  // How many node ids the build handed out, with or without the node table.
  std::uint32_t node_count = 0;
  Scoping scoping;
  ClassTable classes;
  Vec<NodeId> unreferenced_labels;
  std::string_view source_text;
  const ArenaVector<Comment>* comments = nullptr;  // the program's, borrowed
  SourceType source_type;
  Vec<VelkDiagnostic> errors;

  // The number of nodes and the lengths of the scope, symbol and reference tables: what a second
  // build of the same program presets.
  NodeCounter counts() const {
    return NodeCounter{node_count, scoping.scopes_len(), scoping.symbols_len(),
                       scoping.references_len()};
  }
  static Scoping take_scoping(SemanticResult&& result) { return std::move(result.scoping); }
};

// The references still looking for their binding, oldest first, each with its name hashed once:
// one stack for all open scopes. An open scope owns the entries from its start offset to the next
// scope's start (or the top). A scope resolves its own range against its bindings when it closes
// and compacts what stays in place, which is then the tail of the enclosing scope's range: nothing
// is copied from level to level, and a scope without bindings does nothing at all.
struct PendingReference {
  std::size_t hash;
  // The identifier carries the name and the reference id.
  const IdentifierReference* identifier;

  ReferenceId id() const { return identifier->reference_id; }
  std::string_view name() const { return identifier->name; }
  HashedName hashed_name() const { return HashedName{name(), hash}; }
};

// A reference one scope close binds, with its final flags.
struct Resolution {
  SymbolId symbol;
  ReferenceId reference;
  ReferenceFlags flags;
};

struct UnresolvedReferenceStack {
  Vec<PendingReference> entries;
  // One start offset per open scope, the program's first.
  Vec<std::uint32_t> level_starts;
  // What one scope close binds, and per symbol how many of those are its own: each symbol's list
  // grows once per close instead of once per doubling (the lists are arena blocks, and growing
  // lists in turn would leave a dead copy behind at every step).
  Vec<Resolution> resolved;
  Vec<std::uint32_t> symbol_counts;
};

// The path from the program to the node being visited; node ids grow along it. A push is a
// store and a compare: the rare growth is a call, so that the visit of every node stays short.
class NodePath {
 public:
  struct Entry {
    const void* node;
    NodeId id;
    ScopeId scope;  // the scope the node is in, as it was entered
    NodeKind kind;
  };

  void push(const Entry& entry) {
    if (depth_ == entries_.size()) grow();
    entries_[depth_++] = entry;
  }
  void pop() { --depth_; }
  bool empty() const { return depth_ == 0; }
  std::size_t size() const { return depth_; }
  const Entry& back() const { return entries_[depth_ - 1]; }
  const Entry& operator[](std::size_t index) const { return entries_[index]; }
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + depth_; }

 private:
  void grow();

  Vec<Entry> entries_;
  std::size_t depth_ = 0;
};

class SemanticBuilder {
 public:
  static SemanticBuilder create();
  SemanticBuilder(SemanticBuilder&&) noexcept = default;
  SemanticBuilder& operator=(SemanticBuilder&&) noexcept = default;

  // A builder whose build keeps no node table (see `without_node_table`).
  static SemanticBuilder create_without_node_table() {
    SemanticBuilder builder = create();
    builder.without_node_table = true;
    return builder;
  }

  // Settings before `build`.
  std::optional<NodeCounter> preset_counts;
  // Runs the early-error checks when nodes are left; the minifier's builds keep it off.
  bool early_errors_enabled = false;
  // Keeps only the path from the root to the node being visited instead of a node table entry
  // per node: what is needed of earlier nodes goes to the site tables. The early-error checks
  // read the node table and cannot run in such a build.
  bool without_node_table = false;
  // Records the parent node of every identifier reference in the site tables.
  bool record_reference_parents = false;
  double reserve_margin = 0.0;
  Scoping& scoping() { return scoping_; }

  SemanticResult build(const Program& program) &&;

  // The counting walk: what one build of `program` will put into each table. Reads the tree
  // only.
  static NodeCounter count(const Program& program);

 private:
  SemanticBuilder() = default;

  // ---- Frame ----
  // Called for every node: kept inline so that each visit pays no call for the bookkeeping.
  void enter_node(NodeKind kind, const void* node) {
    append_node(kind, node);
    if (counting_) return;
    enter_kind_work(kind, node);
  }
  void leave_node(NodeKind kind, const void* node) {
    if (counting_) return;
    if (early_errors_enabled || kind == NodeKind::TSPropertySignature ||
        kind == NodeKind::TSTypeQuery || kind == NodeKind::CatchParameter) {
      leave_kind_work(kind, node);
    }
    pop_node();
  }
  // Records a node like `enter_node` without the kind's own work.
  void append_node(NodeKind kind, const void* node) {
    if (counting_) {
      ++counter_.nodes;
      counter_.references += kind == NodeKind::IdentifierReference;
      counter_.symbols += kind == NodeKind::BindingIdentifier;
      return;
    }
    NodeId id = NodeId::from_index(node_count_++);
    if (!without_node_table) {
      nodes_.add_node(kind, node, current_node_id_, current_scope_id_, current_node_flags_);
    }
    path_.push(NodePath::Entry{node, id, current_scope_id_, kind});
    current_node_id_ = id;
  }
  void pop_node() {
    if (counting_) return;
    path_.pop();
    // Leaving the program returns to its own id, as its parent link in the node table does.
    current_node_id_ = path_.empty() ? NodeId::from_index(0) : path_.back().id;
  }
  // The node around the node being visited (the program is its own parent).
  ParentKind parent_kind() const {
    const NodePath::Entry& parent = path_[path_.size() >= 2 ? path_.size() - 2 : 0];
    return ParentKind{parent.kind, parent.node};
  }
  NodeId parent_id() const { return path_[path_.size() >= 2 ? path_.size() - 2 : 0].id; }
  void leave_kind_work(NodeKind kind, const void* node);
  void enter_leaf(NodeKind kind, const void* node) {
    enter_node(kind, node);
    leave_node(kind, node);
  }
  void enter_kind_work(NodeKind kind, const void* node);
  void run_early_error_checks(NodeKind kind, const void* node);

  // ---- Scopes and references ----
  void enter_scope(ScopeFlags flags);
  void leave_scope();
  void resolve_scope_references();
  void enter_merged_block(const BindingIdentifier& id, bool is_enum);
  void record_merged_member(const BindingIdentifier& id, std::string_view name, bool is_enum);
  void record_namespace_exports(const BindingIdentifier& id, const TSModuleBlock& block);
  void detach_merged_member_references();
  void file_resolutions();
  ScopeFlags inherited_strict() const;
  void create_reference(const IdentifierReference& identifier);

  // ---- Binder ----
  // A new symbol declared at the node being visited, and a repeat declaration there, with
  // their sites.
  SymbolId add_symbol(Span span, std::string_view name, SymbolFlags flags, ScopeId scope);
  void add_redeclaration(SymbolId symbol, SymbolFlags flags, Span span);
  // The name is hashed once for every lookup and insertion of one declaration.
  SymbolId declare_symbol(Span span, const HashedName& name, ScopeId scope, SymbolFlags includes,
                          SymbolFlags excludes);
  SymbolId declare_symbol(Span span, std::string_view name, ScopeId scope, SymbolFlags includes,
                          SymbolFlags excludes) {
    return declare_symbol(span, HashedName::of(name), scope, includes, excludes);
  }
  SymbolId check_redeclaration(ScopeId scope, Span span, const HashedName& name,
                               SymbolFlags excludes);
  void bind_function_name(const Function& function);
  void bind_class_name(const Class& klass);
  void bind_variable_declarator(const VariableDeclarator& declarator);
  void declare_hoisted_var(const BindingIdentifier& identifier, SymbolFlags includes);
  void bind_formal_parameter(const FormalParameter& parameter);
  void bind_rest_parameter(const BindingRestElement& rest);
  void bind_catch_parameter(const CatchParameter& parameter);
  void bind_type_parameter(const TSTypeParameter& parameter);
  void bind_namespace_declaration(const TSModuleDeclaration& declaration);
  void bind_import_local(const BindingIdentifier& local, bool type_only);
  void declare_pattern_bindings(const BindingPattern& pattern, SymbolFlags includes,
                                SymbolFlags excludes);
  void declare_binding_identifier(const BindingIdentifier& identifier, SymbolFlags includes,
                                  SymbolFlags excludes);
  bool is_sloppy_if_statement_function(const Function& function) const;
  void pin_annex_b_bindings();
  void keep_merging_type_parameters();
  bool parameters_without_body() const;
  SymbolFlags signature_pattern_flags(const BindingPattern& pattern) const;
  void pin_with_references();
  void pin_jsx_pragma_bindings(const Program& program);

  // ---- Namespaces ----
  NamespaceContent namespace_content(const TSModuleDeclaration& declaration, NodeId context,
                                     Vec<Statement>& candidates);
  NamespaceContent statement_namespace_content(Statement statement, NodeId context,
                                               Vec<Statement>& candidates);
  NamespaceContent export_specifier_content(const ExportSpecifier& specifier, NodeId context,
                                            Vec<Statement>& candidates);

  // ---- Classes ----
  void register_class_body(const ClassBody& body);
  void record_private_identifier(const PrivateIdentifier& identifier);

  // ---- Walk: program, functions, classes ----
  void visit_program(const Program& program);
  void visit_directives(const ArenaVector<Directive>& directives);
  void visit_function(const Function& function, ScopeFlags extra);
  void visit_arrow_function(const ArrowFunctionExpression& arrow);
  void visit_function_body(const FunctionBody& body);
  void visit_class(const Class& klass);
  void visit_class_element(const ClassElement& element);
  void visit_decorators(const ArenaVector<Decorator>& decorators);
  void visit_ts_type_parameter(const TSTypeParameter& parameter);
  void visit_ts_type_parameter_declaration(const TSTypeParameterDeclaration* declaration);
  void visit_ts_type_parameter_instantiation(const TSTypeParameterInstantiation* instantiation);
  void visit_ts_this_parameter(const TSThisParameter* parameter);

  // ---- Walk: statements, declarations, bindings ----
  void visit_statement(Statement statement);
  void visit_statements(const ArenaVector<Statement>& statements);
  void visit_declaration(Declaration declaration);
  void visit_declaration_body(Declaration declaration);
  void visit_block_statement(const BlockStatement& block);
  void visit_variable_declaration(const VariableDeclaration& declaration);
  void visit_for_statement_left(ForStatementLeft left);
  void visit_labeled_statement(const LabeledStatement& statement);
  void visit_try_statement(const TryStatement& statement);
  void visit_ts_module_declaration(const TSModuleDeclaration& declaration);
  void visit_ts_enum_declaration(const TSEnumDeclaration& declaration);
  void visit_ts_interface_declaration(const TSInterfaceDeclaration& declaration);
  void visit_module_declaration(Statement statement);
  void visit_export_named_declaration(const ExportNamedDeclaration& declaration);
  void visit_module_export_name(const ModuleExportName& name);
  void visit_with_clause(const WithClause* clause);
  void visit_binding_pattern(const BindingPattern& pattern);
  void visit_formal_parameters(const FormalParameters& parameters);
  void mark_label_used(const LabelIdentifier& label);

  // ---- Walk: expressions, targets, keys ----
  void visit_expression(Expression expression);
  // Long chains (a + b + c, a.b.c(), (((a))), and to the right a = b = c, a ? b : c ? d : e) are
  // walked down their spine with a loop: the records on the way are entered and parked on
  // `expression_spine_`, then finished bottom-up.
  bool descend_expression_spine(Expression expression, Expression& next);
  void finish_expression_spine(Expression expression);
  void visit_expression_leaf(Expression expression);
  void visit_arguments(const ArenaVector<Argument>& arguments);
  void visit_template_literal(const TemplateLiteral& literal);
  void visit_assignment_target(AssignmentTarget target);
  void visit_assignment_target_maybe_default(AssignmentTargetMaybeDefault target);
  void visit_simple_assignment_target(SimpleAssignmentTarget target);
  void visit_array_assignment_target(const ArrayAssignmentTarget& target);
  void visit_object_assignment_target(const ObjectAssignmentTarget& target);
  void visit_property_key(PropertyKey key);
  void visit_identifier_reference(const IdentifierReference& identifier);
  void visit_identifier_name(const IdentifierName& name);
  void visit_string_literal(const StringLiteral& literal);

  // ---- Walk: JSX ----
  void visit_jsx_element(const JSXElement& element);
  void visit_jsx_fragment(const JSXFragment& fragment);
  void visit_jsx_child(const JSXChild& child);
  void visit_jsx_element_name(JSXElementName name);
  void visit_jsx_member_expression(const JSXMemberExpression& member);
  void visit_jsx_expression_container(const JSXExpressionContainer& container);

  // ---- Walk: TypeScript types ----
  void visit_ts_type(TSType type);
  void visit_ts_type_annotation(const TSTypeAnnotation* annotation);
  void visit_ts_type_name(TSTypeName name);
  void visit_ts_tuple_element(TSTupleElement element);
  void visit_ts_signature(TSSignature signature);
  void visit_ts_import_type(const TSImportType& type);
  void visit_ts_import_type_qualifier(TSImportTypeQualifier qualifier);
  void visit_ts_literal(TSLiteral literal);

  // ---- Output under construction ----
  NodeTable nodes_;
  SiteTables sites_;
  Scoping scoping_;
  ClassTable classes_;
  std::optional<ClassId> current_class_id_;
  Vec<LabelEntry> label_stack_;
  Vec<NodeId> unreferenced_labels_;
  Vec<VelkDiagnostic> errors_;

  // ---- Working state ----
  UnresolvedReferenceStack unresolved_;
  FlatHashMap<ScopeId, FlatHashMap<std::string_view, SymbolId, NameHash, NameEq>>
      hoisted_var_scopes_;
  FlatHashMap<const void*, NamespaceContent> namespace_content_cache_;
  // Merged enums and namespaces: the member names each one's blocks so far declare (true for an
  // enum member, false for a namespace export), and the scopes of later blocks with the symbol
  // they merge into and whether they are enum blocks. In a later enum block an earlier enum
  // member means that member, not an outer binding; in a later namespace block an earlier export
  // does. (The compiler qualifies only those; an enum member named in a namespace block is read
  // from the outer binding at run time.)
  FlatHashMap<SymbolId, FlatHashMap<std::string_view, bool, NameHash, NameEq>> merged_member_names_;
  FlatHashMap<ScopeId, std::pair<SymbolId, bool>> merged_block_scopes_;
  // References to such members: they resolve to no binding.
  Vec<PendingReference> merged_member_references_;
  NodePath path_;
  std::uint32_t node_count_ = 0;
  NodeId current_node_id_ = NodeId::from_index(0);
  ScopeId current_scope_id_ = ScopeId::from_index(0);
  NodeId current_function_node_id_ = NodeId::from_index(0);
  NodeFlags current_node_flags_ = 0;
  ReferenceFlags current_reference_flags_ = 0;
  // How many `with` bodies enclose the walk, and the references made inside one.
  std::uint32_t with_depth_ = 0;
  // How many ambient namespaces, modules and global blocks enclose the walk: what they declare
  // exists elsewhere at run time.
  std::uint32_t ambient_depth_ = 0;
  // How many ambient contexts (those and `declare` declarations) enclose the walk: every name
  // they bind is kept as written.
  std::uint32_t as_written_depth_ = 0;
  // The type parameters of interfaces and class declarations, with the symbol of their
  // declaration: whether that one merges is known once the walk has seen every declaration.
  Vec<std::pair<SymbolId, SymbolId>> declaration_type_parameters_;
  // Whether the parameter list being bound is simple, found once per list: it is asked at each
  // parameter, and a list may hold tens of thousands.
  const FormalParameters* simple_list_seen_ = nullptr;
  bool simple_list_ = false;
  Vec<ReferenceId> with_references_;
  // Functions declared in a block of sloppy code: (the block's scope, the function's symbol).
  Vec<std::pair<ScopeId, SymbolId>> annex_b_functions_;
  Vec<Expression> expression_spine_;
  Vec<TSType> type_spine_;

  // ---- Inputs ----
  std::string_view source_text_;
  SourceType source_type_ = SourceType::js_module();

  // The counting walk runs the same visits with every table update switched off.
  bool counting_ = false;
  bool saw_jsx_ = false;
  NodeCounter counter_;
};

// The redeclaration diagnostic: the name, where it was first declared, where again.
VelkDiagnostic redeclaration_error(std::string_view name, Span first, Span second);

// Whether some binding identifier of the pattern has that name.
bool pattern_binds_name(const BindingPattern& pattern, std::string_view name);

}  // namespace velk
