#pragma once

// The code generator: prints one Program as compact text, with a source map when asked.
//
//   Codegen codegen = Codegen::create();
//   codegen.with_options(settings);
//   CodegenOutput output = std::move(codegen).build(program);
//
// Parentheses in the output follow from the Precedence and PrintContext that each expression
// printer receives, never from the source; spaces are written only where two tokens would merge.

#include <cstdint>
#include <string_view>

#include "allocator/heap.h"
#include "ast/ast.h"
#include "codegen/codegen_core.h"
#include "codegen/settings.h"
#include "codegen/tree_prefetch.h"
#include "semantic/scoping.h"

namespace velk {

// Whether an expression's first token is a function expression that the source did not wrap in
// parentheses itself; printers at a statement start then wrap the whole expression.
bool starts_with_unwrapped_function(Expression e);

class Codegen : public CodegenCore {
 public:
  static Codegen create();
  Codegen& with_options(CodegenSettings settings);
  // Names come from this table's symbols when one is installed (a renamed or mangled program);
  // without one every identifier prints as the tree holds it. The table must outlive build().
  Codegen& with_scoping(const Scoping* scoping);
  CodegenOutput build(const Program& program) &&;

  // ---- Statements (statements.cpp)
  // ---------------------------------------------------------------
  void print_program(const Program& program, PrintContext ctx);
  void print_directives_and_statements(const ArenaVector<Directive>& directives,
                                       const ArenaVector<Statement>& statements, PrintContext ctx);
  void print_statement(const Statement& statement, PrintContext ctx);
  void print_statement_body(const Statement& statement, PrintContext ctx);

  // ---- Expressions (expressions.cpp) -----------------------------------------------------------
  void print_expression(const Expression& expression, Precedence precedence, PrintContext ctx);

  // ---- Names (names.cpp): the one place where an installed Scoping supplies names --------------
  std::string_view printed_name_of_binding(const BindingIdentifier& id) const;
  std::string_view printed_name_of_reference(const IdentifierReference& id) const;
  void print_binding_identifier(const BindingIdentifier& id);
  void print_identifier_reference(const IdentifierReference& id);
  // `(let)`, where a bare `let` would begin a declaration; in TypeScript also the other names
  // that begin one there.
  [[gnu::noinline, gnu::cold]] void print_wrapped_reference(Span span, std::string_view name,
                                                            std::string_view written);
  void print_identifier_name(Span span, std::string_view name);
  void print_private_identifier(const PrivateIdentifier& id);

 private:
  Codegen() = default;

  // One pending operator of the binary-chain printer.
  struct BinaryExpressionVisitor {
    const void* node;
    bool logical;
    std::uint8_t op;
    bool wrap;
    Precedence precedence;
    Precedence left_precedence;
    Precedence right_precedence;
    PrintContext ctx;
  };

  // One pending link of the postfix-chain printer.
  struct PostfixFrame {
    PostfixFrame(Expression n, bool w, bool wo, PrintContext c)
        : node(n), wrap(w), wrap_object(wo), ctx(c) {}
    Expression node;
    bool wrap;         // the link is parenthesized
    bool wrap_object;  // the object of a computed access or the operand of `satisfies` is
                       // parenthesized
    PrintContext ctx;
  };

  // statements.cpp
  void print_directive(const Directive& directive);
  bool prints_as_template(const Statement& statement) const;
  void print_statement_prologue(Span span);
  void print_block(Span span, const ArenaVector<Statement>& body, PrintContext ctx);
  void print_block_statement(const BlockStatement& block, PrintContext ctx);
  void print_body(const Statement& body, bool need_space, PrintContext ctx);
  void print_expression_statement(const ExpressionStatement& statement, bool as_string_statement);
  void print_empty_statement(const EmptyStatement& statement);
  void print_if_statement(const IfStatement& statement, PrintContext ctx);
  void print_for_statement(const ForStatement& statement, PrintContext ctx);
  void print_for_in_statement(const ForInStatement& statement, PrintContext ctx);
  void print_for_of_statement(const ForOfStatement& statement, PrintContext ctx);
  void print_for_left(const ForStatementLeft& left, PrintContext ctx);
  bool declares_using_of(const VariableDeclaration& declaration) const;
  [[gnu::noinline, gnu::cold]] void print_escaped_using_of(const VariableDeclaration& declaration,
                                                           PrintContext ctx);
  void print_while_statement(const WhileStatement& statement, PrintContext ctx);
  void print_do_while_statement(const DoWhileStatement& statement, PrintContext ctx);
  void print_with_statement(const WithStatement& statement, PrintContext ctx);
  void print_labeled_statement(const LabeledStatement& statement, PrintContext ctx);
  void print_switch_statement(const SwitchStatement& statement, PrintContext ctx);
  void print_switch_case(const SwitchCase& switch_case, PrintContext ctx);
  void print_try_statement(const TryStatement& statement, PrintContext ctx);
  void print_catch_clause(const CatchClause& clause, PrintContext ctx);
  void print_keyword_statement(Span span, std::string_view keyword);
  void print_variable_declaration(const VariableDeclaration& declaration, PrintContext ctx);
  void print_variable_declarator(const VariableDeclarator& declarator, PrintContext ctx);
  void print_function_declaration_statement(const Function& function, PrintContext ctx);
  void print_class_declaration_statement(const Class& klass, PrintContext ctx);
  void print_declaration_statement(const Statement& statement, PrintContext ctx);

  // modules.cpp
  void print_import_declaration(const ImportDeclaration& declaration);
  void print_with_clause(const WithClause& clause);
  void print_from_clause(const StringLiteral& source, const WithClause* with_clause);
  void print_export_all_declaration(const ExportAllDeclaration& declaration);
  void print_export_named_declaration(const ExportNamedDeclaration& declaration, PrintContext ctx);
  void print_export_default_declaration(const ExportDefaultDeclaration& declaration,
                                        PrintContext ctx);
  void print_module_export_name(const ModuleExportName& name);
  std::string_view module_export_name_text(const ModuleExportName& name) const;
  void print_ts_import_equals_declaration(const TSImportEqualsDeclaration& declaration);
  void print_import_expression(const ImportExpression& expression, Precedence precedence,
                               PrintContext ctx);

  // expressions.cpp
  void print_other_expression(const Expression& expression, Precedence precedence,
                              PrintContext ctx);
  void print_binary_chain(const Expression& expression, Precedence precedence, PrintContext ctx);
  bool may_start_with_group(Expression expression, Precedence precedence) const;
  void finish_binary_operand(const BinaryExpressionVisitor& visitor);
  void print_exponent_chain_rest(Expression expression, PrintContext ctx);
  void map_call_start(const CallExpression& call);
  std::uint32_t call_paren_source_offset(const CallExpression& call) const;
  // `source_offset`: where the operator was written (kNoSourceOffset when not found).
  void print_binary_operator(bool logical, std::uint8_t op, std::uint32_t source_offset);
  // Where the operator `text` between `left` and `right` of the node spanning `whole` was
  // written, when a source map is being built.
  std::uint32_t operator_source_offset(Span whole, Span left, Span right,
                                       std::string_view text) const;
  void print_numeric_literal(const NumericLiteral& literal, Precedence precedence,
                             PrintContext ctx);
  void print_string_literal(const StringLiteral& literal, bool allow_backtick);
  void print_template_literal(const TemplateLiteral& literal, bool escape_script_close);
  void print_regexp_literal(const RegExpLiteral& literal);
  void print_array_expression(const ArrayExpression& array);
  void print_object_expression(const ObjectExpression& object);
  void print_object_property(const ObjectProperty& property);
  // A property's key, in brackets when computed.
  void print_property_key(const PropertyKey& key, bool computed);
  [[gnu::cold]] void print_infinite_key(const NumericLiteral& number);
  void print_call_expression(const CallExpression& call, Precedence precedence, PrintContext ctx);
  void print_new_expression(const NewExpression& expression, Precedence precedence);
  void print_arguments(Span span, const ArenaVector<Argument>& arguments);
  void print_static_member_expression(const StaticMemberExpression& member, PrintContext ctx);
  void print_computed_member_expression(const ComputedMemberExpression& member, PrintContext ctx);
  void print_private_field_expression(const PrivateFieldExpression& member, PrintContext ctx);
  void print_postfix_chain(Expression expression, Precedence precedence, PrintContext ctx);
  // The links of a postfix chain other than calls and member accesses: tagged templates,
  // non-null assertions, instantiation expressions, `as` and `satisfies`.
  static bool is_other_chain_link(Expression e) {
    constexpr std::uint64_t kLinks =
        std::uint64_t{1} << static_cast<unsigned>(Expression::Kind::TaggedTemplateExpression) |
        std::uint64_t{1} << static_cast<unsigned>(Expression::Kind::TSNonNullExpression) |
        std::uint64_t{1} << static_cast<unsigned>(Expression::Kind::TSInstantiationExpression) |
        std::uint64_t{1} << static_cast<unsigned>(Expression::Kind::TSAsExpression) |
        std::uint64_t{1} << static_cast<unsigned>(Expression::Kind::TSSatisfiesExpression);
    const auto tag = static_cast<unsigned>(e.tag);
    return tag < 64 && ((kLinks >> tag) & 1) != 0;
  }
  // Writes the prefix of such a link, pushes its frame and steps to its operand.
  void push_other_chain_link(Expression& e, Precedence& precedence, PrintContext& ctx,
                             std::size_t bottom);
  void finish_other_chain_link(Expression node, bool wrap, bool wrap_operand, PrintContext ctx);
  void print_static_member_name(const StaticMemberExpression& member);
  // `a.b` or `this.b`: a member whose object is a name, printed without the chain's stack.
  static bool is_name_head(Expression object) {
    return object.is_identifier() || object.is_this_expression();
  }
  void print_simple_member(const StaticMemberExpression& member);
  void print_this(const ThisExpression& expression) {
    print_space_before_identifier();
    add_source_mapping(expression.span);
    print_str("this");
  }
  void print_chain_expression(const ChainExpression& chain, Precedence precedence,
                              PrintContext ctx);
  void print_unary_expression(const UnaryExpression& unary, PrintContext ctx);
  void print_update_expression(const UpdateExpression& update, PrintContext ctx);
  // `a = b = c` and `a ? b : c ? d : e` nest to the right: printed link by link in a loop, the
  // parentheses a link opens closed after the last.
  void print_right_chain(Expression e, Precedence p, PrintContext ctx);
  void print_sequence_expression(const SequenceExpression& sequence, PrintContext ctx);
  void print_arrow_function(const ArrowFunctionExpression& arrow, PrintContext ctx);
  void print_private_in_expression(const PrivateInExpression& expression);
  void print_ts_type_assertion(const TSTypeAssertion& expression, PrintContext ctx);
  void print_simple_assignment_target(const SimpleAssignmentTarget& target, Precedence precedence,
                                      PrintContext ctx);
  void print_assignment_target(const AssignmentTarget& target, PrintContext ctx);
  void print_array_assignment_target(const ArrayAssignmentTarget& target, PrintContext ctx);
  void print_object_assignment_target(const ObjectAssignmentTarget& target, PrintContext ctx);
  void print_assignment_target_maybe_default(const AssignmentTargetMaybeDefault& target,
                                             PrintContext ctx);
  void print_assignment_target_rest(const AssignmentTargetRest& rest, PrintContext ctx);
  void print_assignment_target_property(const AssignmentTargetProperty& property, PrintContext ctx);
  void print_await_expression(const AwaitExpression& expression, PrintContext ctx);
  void print_yield_expression(const YieldExpression& expression, PrintContext ctx);
  void print_v8_intrinsic_expression(const V8IntrinsicExpression& expression);
  void print_meta_property(const MetaProperty& meta);

  // functions.cpp
  void print_function(const Function& function, PrintContext ctx);
  void print_this_parameter_prefix(const TSThisParameter& this_param,
                                   const FormalParameters& params, PrintContext ctx);
  void print_formal_parameters(const FormalParameters& params, PrintContext ctx);
  void print_formal_parameter(const FormalParameter& param, PrintContext ctx);
  void print_decorators(const ArenaVector<Decorator>& decorators);
  void print_function_body(const FunctionBody& body, PrintContext ctx);
  void print_class(const Class& klass, PrintContext ctx);
  void print_class_body(const ClassBody& body, PrintContext ctx);
  void print_class_element(const ClassElement& element, PrintContext ctx);
  void print_static_block(const StaticBlock& block, PrintContext ctx);
  void print_method_definition(const MethodDefinition& method, PrintContext ctx);
  void print_property_definition(const PropertyDefinition& property, PrintContext ctx);
  void print_accessor_property(const AccessorProperty& property, PrintContext ctx);
  void print_field_annotation_and_value(const TSTypeAnnotation* type_annotation,
                                        const Expression& value, PrintContext ctx);
  void print_definite_mark(bool definite, const TSTypeAnnotation* type_annotation,
                           const Expression& value);
  void print_index_signature(const TSIndexSignature& signature, PrintContext ctx);
  void print_modifier(std::string_view keyword);
  void print_binding_pattern(const BindingPattern& pattern, PrintContext ctx);
  void print_binding_pattern_kind(const BindingPatternKind& kind, PrintContext ctx);
  void print_binding_pattern_suffix(const BindingPattern& pattern, PrintContext ctx);
  void print_object_pattern(const ObjectPattern& pattern, PrintContext ctx);
  void print_array_pattern(const ArrayPattern& pattern, PrintContext ctx);
  void print_binding_property(const BindingProperty& property, PrintContext ctx);
  void print_binding_rest_element(const BindingRestElement& rest, PrintContext ctx);
  void print_type_annotation(const TSTypeAnnotation& annotation, PrintContext ctx);

  // ---- TypeScript, JSX and comments: members declared in their own file
  // --------------------------
#include "codegen/ts_jsx_comment_printers.inc"

  // TypeScript asks for `(a<T>).b` but reads `a<T>.b` as the same tree (reporting the missing
  // parentheses as an error). The parentheses nest one level per link, which a long chain of
  // such links would take past what the parser reads back: only this many stay open at once.
  static constexpr std::uint32_t kMaxWrappedInstantiations = 32;
  std::uint32_t wrapped_instantiations_ = 0;

  Vec<BinaryExpressionVisitor> binary_expr_stack_;
  Vec<PostfixFrame> postfix_stack_;
  TreePrefetcher prefetcher_;
  Vec<std::uint32_t> class_stack_;
  std::uint32_t next_class_id_ = 0;
  // Output position of a for-in/for-of left side or for-statement initialiser, where a leading
  // identifier `let` would be read as a declaration.
  std::size_t start_of_for_head_ = static_cast<std::size_t>(-1);
  const Scoping* scoping_ = nullptr;
};

}  // namespace velk
