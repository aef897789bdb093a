// Statement lists shrink to their minimum: empty statements and code after a jump go (keeping the
// `var` names that code declared), neighbouring expression statements become one sequence,
// declarations of one kind join, `for` heads absorb what precedes them, two `if`s that jump alike
// join, an early `continue` or `return` becomes an `if` around the rest of the list, a final jump
// that does nothing goes, and the statements before a final `return` or `throw` fold into its
// argument.
//
// Unused declarators go (what their initializers do stays as statements), and so does the value
// of a `return` that is always undefined; these ask the unused-value rules what must remain. A
// variable read once takes its initializer where it is read (inline_single_use.cpp). Every other
// rule here only moves nodes (the tests the jump folds join or negate go through the logical and
// `!` minimisers).

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "allocator/fatal.h"
#include "ast/ast_impl.h"
#include "ast/placeholders.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/keep_var.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_conditional_expression.h"
#include "minifier/peephole/minimize_if_statement.h"
#include "minifier/peephole/peephole.h"
#include "minifier/peephole/typescript_commas.h"
#include "traverse/slots.h"

namespace velk {

namespace {

bool is_plain_statement(Statement statement) { return statement.is_own_variant(); }

bool is_var_declaration(Statement statement) {
  return statement.is_variable_declaration() &&
         statement.as_variable_declaration()->kind == VariableDeclarationKind::Var;
}

bool is_lexical_kind(VariableDeclarationKind kind) { return kind != VariableDeclarationKind::Var; }

Expression make_sequence(Span span, Expression first, Expression second, Allocator& arena) {
  ArenaVector<Expression> elements = ArenaVector<Expression>::with_capacity(2, arena);
  elements.push(first);
  elements.push(second);
  return Expression::make_sequence_expression(arena.make<SequenceExpression>(span, elements));
}

// The symbol an identifier reference resolved to; none for a global name or an identifier that
// never got a reference.
SymbolId resolved_symbol(const IdentifierReference& identifier, const Scoping& scoping) {
  if (identifier.reference_id.is_none()) return SymbolId();
  return scoping.reference_symbol(identifier.reference_id);
}

// The function whose body the innermost ancestry entries are in: none inside an arrow function
// or outside any function.
const Function* enclosing_function(const AncestryStack& ancestry) {
  const Function* function = nullptr;
  ancestry.landmarks_inward_out([&](const AncestryEntry& entry) {
    if (entry.tag == AncestorTag::ArrowFunctionExpressionBody) return true;
    if (entry.tag != AncestorTag::FunctionBody) return false;
    function = static_cast<const Function*>(entry.parent);
    return true;
  });
  return function;
}

// In an async generator `return;` and `return undefined` differ: the second awaits its operand.
bool in_async_generator(const AncestryStack& ancestry) {
  const Function* function = enclosing_function(ancestry);
  return function != nullptr && function->async && function->generator;
}

bool list_is_function_body(const AncestryStack& ancestry) {
  std::span<const AncestryEntry> entries = ancestry.ancestors();
  return !entries.empty() && entries.back().tag == AncestorTag::FunctionBodyStatements;
}

bool list_is_for_loop_body(const AncestryStack& ancestry) {
  std::span<const AncestryEntry> entries = ancestry.ancestors();
  if (entries.size() < 2) return false;
  const AncestorTag below = entries[entries.size() - 2].tag;
  return below == AncestorTag::ForStatementBody || below == AncestorTag::ForInStatementBody ||
         below == AncestorTag::ForOfStatementBody;
}

// A non-ambient namespace the analysis found to hold values.
bool namespace_is_instantiated(const TSModuleDeclaration& declaration, const Scoping& scoping) {
  if (declaration.declare || !declaration.id.is_identifier()) return false;
  const SymbolId symbol = declaration.id.as_identifier().symbol_id;
  if (symbol.is_none()) return false;
  const SymbolFlags flags = scoping.symbol_flags[symbol];
  return (flags & SYMBOL_VALUE_MODULE) != 0 && (flags & SYMBOL_AMBIENT) == 0;
}

// Whether the list is the body of a derived class's constructor that TypeScript extends after
// its `super(...)` statement: with parameter properties, or fields assigned in the constructor.
// Such a `super(...)` must stay a statement of its own for the compiler to find it.
bool list_needs_standalone_super(const AncestryStack& ancestry, SourceType source_type) {
  if (!source_type.is_typescript()) return false;
  std::span<const AncestryEntry> entries = ancestry.ancestors();
  const std::size_t n = entries.size();
  if (n < 5 || entries[n - 1].tag != AncestorTag::FunctionBodyStatements ||
      entries[n - 2].tag != AncestorTag::FunctionBody ||
      entries[n - 3].tag != AncestorTag::MethodDefinitionValue ||
      entries[n - 5].tag != AncestorTag::ClassBody) {
    return false;
  }
  const auto& method = *static_cast<const MethodDefinition*>(entries[n - 3].parent);
  const auto& klass = *static_cast<const Class*>(entries[n - 5].parent);
  if (method.kind != MethodDefinitionKind::Constructor || klass.super_class.is_absent()) {
    return false;
  }
  for (const FormalParameter& parameter : method.value->params->items) {
    if (parameter.accessibility != kTSAccessibilityAbsent || parameter.readonly ||
        parameter.override) {
      return true;
    }
  }
  for (const ClassElement& element : klass.body->body) {
    if (element.is_property_definition() && !element.as_property_definition()->is_static) {
      return true;
    }
    if (element.is_accessor_property() && !element.as_accessor_property()->is_static) return true;
  }
  return false;
}

// The namespace whose body the list is, when it is one that exists at run time.
const TSModuleDeclaration* instantiated_namespace_of_list(const AncestryStack& ancestry,
                                                          const Scoping& scoping) {
  std::span<const AncestryEntry> entries = ancestry.ancestors();
  const std::size_t n = entries.size();
  if (n < 2 || entries[n - 1].tag != AncestorTag::TSModuleBlockBody) return nullptr;
  const auto* declaration = static_cast<const TSModuleDeclaration*>(entries[n - 2].parent);
  return namespace_is_instantiated(*declaration, scoping) ? declaration : nullptr;
}

// Whether the statement makes the namespace that holds it exist at run time (as the TypeScript
// compiler judges it). Unsure cases count as doing so.
bool instantiates_namespace(Statement statement, const Scoping& scoping) {
  if (statement.is_export_named_declaration()) {
    const ExportNamedDeclaration& node = *statement.as_export_named_declaration();
    if (node.declaration.is_absent()) return true;
    statement = Statement(static_cast<StatementKind>(node.declaration.tag), node.declaration.ptr);
  }
  switch (statement.tag) {
    case StatementKind::TSTypeAliasDeclaration:
    case StatementKind::TSInterfaceDeclaration:
      return false;
    case StatementKind::TSEnumDeclaration:
      return !statement.as_ts_enum_declaration()->is_const &&
             !statement.as_ts_enum_declaration()->declare;
    case StatementKind::TSModuleDeclaration:
      return namespace_is_instantiated(*statement.as_ts_module_declaration(), scoping);
    case StatementKind::VariableDeclaration:
      return !statement.as_variable_declaration()->declare;
    case StatementKind::FunctionDeclaration:
      return !statement.as_function_declaration()->declare &&
             statement.as_function_declaration()->body != nullptr;
    case StatementKind::ClassDeclaration:
      return !statement.as_class_declaration()->declare;
    default:
      return true;
  }
}

bool is_super_call_statement(Statement statement) {
  if (!statement.is_expression_statement()) return false;
  const Expression expression = statement.as_expression_statement()->expression;
  return expression.is_call_expression() && expression.as_call_expression()->callee.is_super();
}

// Each inverted jump nests the rest of its list one block deeper, and later stages recurse per
// level: inversions stop after a few levels per list, and in lists that already sit deep.
constexpr std::uint32_t kMaxInversionDepth = 4;
constexpr std::size_t kMaxInversionAncestry = 48;

// A statement that means the same inside a new block: no lexical or function declaration (which
// would be scoped to the block) and no labelled function.
bool may_move_into_block(Statement statement) {
  if (is_var_declaration(statement)) return true;
  while (statement.is_labeled_statement()) statement = statement.as_labeled_statement()->body;
  return is_plain_statement(statement);
}

class StatementList {
 public:
  StatementList(ArenaVector<Statement>& list, PeepholeState& state, std::uint32_t depth = 0)
      : list_(list),
        state_(state),
        arena_(*state.allocator),
        result_(*state.allocator),
        kept_(*state.allocator),
        kept_vars_(*state.allocator),
        old_(*state.allocator),
        depth_(depth),
        standalone_super_(list_needs_standalone_super(state.ancestry, state.source_type)) {}

  void run() {
    old_ = take_statements(list_, arena_);
    const TSModuleDeclaration* namespace_body =
        instantiated_namespace_of_list(state_.ancestry, state_.scoping.scoping);
    const bool instantiated = namespace_body != nullptr && instantiates(old_);
    // The new list is rarely longer than the old one: one buffer instead of a doubling series.
    result_.reserve(old_.size());
    while (next_ < old_.size()) {
      // `old_` is read only from `next_` on: a statement taken from it leaves no placeholder
      // (one per statement per pass, in the arena, that nothing would ever read).
      Statement statement = old_[next_++];
      if (unreachable_ && !statement.is_module_declaration()) {
        drop_unreachable(statement);
        continue;
      }
      if (state_.is_suppressed(statement)) {
        keep_whole_and_alone(statement);
        continue;
      }
      add(statement);
    }
    append_kept_vars();
    remove_trailing_jump();
    if (state_.options.sequences) fold_trailing_jumps();
    if (!kept_.empty()) {
      kept_.append(result_);
      result_ = kept_;
    }
    // A namespace that held values must still create its object, which an empty statement
    // does; without it the namespace would no longer exist (nor be exported).
    if (instantiated && !instantiates(result_)) {
      result_.push(Statement::make_empty_statement(
          arena_.make<EmptyStatement>(Span{namespace_body->span.end, namespace_body->span.end})));
    }
    list_ = result_;
  }

 private:
  bool instantiates(const ArenaVector<Statement>& statements) const {
    for (Statement statement : statements) {
      if (instantiates_namespace(statement, state_.scoping.scoping)) return true;
    }
    return false;
  }
  Statement* previous() { return result_.empty() ? nullptr : &result_.back(); }

  // A statement that a suppression comment covers joins no neighbour and takes none of their
  // code: the rules of this list see only what follows it (`kept_` holds it and what came
  // before), so nothing moves into it, out of it or across it.
  void keep_whole_and_alone(Statement statement) {
    kept_.append(result_);
    result_.clear();
    kept_.push(statement);
    if (is_jump_statement(statement)) unreachable_ = true;
  }
  ExpressionStatement* previous_expression_statement() {
    Statement* last = previous();
    if (last == nullptr || !last->is_expression_statement() || keeps_alone(*last) ||
        leads_no_sequence(*last) || is_flow_call_statement(*last)) {
      return nullptr;
    }
    return last->as_expression_statement();
  }
  bool keeps_alone(Statement statement) const {
    return standalone_super_ && is_super_call_statement(statement);
  }
  // A call statement that TypeScript's control-flow analysis reads as a statement of its own.
  bool is_flow_call_statement(Statement statement) const {
    return state_.source_type.is_typescript() &&
           typescript_reads_as_flow_call(statement.as_expression_statement()->expression);
  }
  // An expression statement that TypeScript would reject on the left of a comma.
  bool leads_no_sequence(Statement statement) const {
    return state_.source_type.is_typescript() &&
           typescript_counts_side_effect_free(statement.as_expression_statement()->expression);
  }
  VariableDeclaration* previous_declaration() {
    Statement* last = previous();
    return last != nullptr && last->is_variable_declaration() ? last->as_variable_declaration()
                                                              : nullptr;
  }
  void mark_changed() { state_.changed = true; }

  // Code after a jump never runs. Function declarations are hoisted and stay; lexical
  // declarations stay too, since a hoisted function may still observe their dead zone; so does
  // sloppy code that declares a function in a block, whose name the enclosing function also
  // binds. The rest goes, leaving its `var` names behind.
  void drop_unreachable(Statement statement) {
    if (statement.is_function_declaration() || statement.is_class_declaration() ||
        (statement.is_variable_declaration() &&
         is_lexical_kind(statement.as_variable_declaration()->kind))) {
      result_.push(statement);
      return;
    }
    KeepVar found(arena_);
    found.visit_statement(statement);
    const ScopeFlags flags = state_.scoping.scoping.scope_flags[state_.scoping.current_scope_id];
    if (found.found_function_declaration && (flags & SCOPE_STRICT_MODE) == 0) {
      result_.push(statement);
      return;
    }
    kept_vars_.vars.insert(kept_vars_.vars.end(), found.vars.begin(), found.vars.end());
    // Dropped code may have held the last read of a binding: the next pass must see it gone. A
    // `var` without initializers comes back as it was, and asks for no other pass.
    if (!is_bare_var_declaration(statement)) mark_changed();
  }

  static bool is_bare_var_declaration(Statement statement) {
    if (statement.is_empty_statement()) return true;
    if (!statement.is_variable_declaration()) return false;
    const VariableDeclaration& declaration = *statement.as_variable_declaration();
    if (declaration.kind != VariableDeclarationKind::Var) return false;
    for (const VariableDeclarator& declarator : declaration.declarations) {
      if (!declarator.init.is_absent() || !declarator.id.kind.is_binding_identifier()) return false;
    }
    return true;
  }

  void add(Statement statement) {
    switch (statement.tag) {
      case StatementKind::EmptyStatement:
        return;
      case StatementKind::BlockStatement:
        append_block(statement);
        return;
      case StatementKind::ExpressionStatement:
        add_expression_statement(statement);
        return;
      case StatementKind::VariableDeclaration:
        add_declaration(*statement.as_variable_declaration(), statement);
        return;
      case StatementKind::ForStatement:
        inline_into_for_init(*statement.as_for_statement());
        remove_unused_head_declarators(*statement.as_for_statement());
        absorb_into_for(*statement.as_for_statement());
        break;
      case StatementKind::ForInStatement: {
        ForInStatement& node = *statement.as_for_in_statement();
        inline_into_iterated(node.left, node.right);
        // Joining statements is what `sequences` switches; `for`-`of` joins its `var` always.
        if (state_.options.sequences) join_var_into_left(node.left);
        if (state_.options.sequences && previous_expression_statement() != nullptr &&
            left_allows_earlier_expression(node.left)) {
          merge_previous_expression(node.right);
        }
        break;
      }
      case StatementKind::ForOfStatement:
        inline_into_iterated(statement.as_for_of_statement()->left,
                             statement.as_for_of_statement()->right);
        join_var_into_left(statement.as_for_of_statement()->left);
        break;
      case StatementKind::SwitchStatement:
        inline_previous_declarations(statement.as_switch_statement()->discriminant);
        merge_previous_expression(statement.as_switch_statement()->discriminant);
        break;
      case StatementKind::ThrowStatement:
        inline_previous_declarations(statement.as_throw_statement()->argument);
        merge_previous_expression(statement.as_throw_statement()->argument);
        unreachable_ = true;
        break;
      case StatementKind::ReturnStatement: {
        ReturnStatement& node = *statement.as_return_statement();
        drop_undefined_return_value(node);
        if (!node.argument.is_absent()) {
          inline_previous_declarations(node.argument);
          merge_previous_expression(node.argument);
        }
        unreachable_ = true;
        break;
      }
      case StatementKind::BreakStatement:
      case StatementKind::ContinueStatement:
        unreachable_ = true;
        break;
      case StatementKind::IfStatement: {
        IfStatement& node = *statement.as_if_statement();
        inline_previous_declarations(node.test);
        if (!state_.options.sequences) break;
        if (!state_.source_type.is_typescript() || !typescript_narrows_by_logical_test(node.test)) {
          merge_previous_expression(node.test);
        }
        if (is_jump_statement(node.consequent)) {
          fold_equal_jumps(node);
          if (invert_conditional_jump(node)) return;
        }
        result_.push(statement);
        split_else_after_jump();
        return;
      }
      default:
        break;
    }
    result_.push(statement);
  }

  // `if (a) return x; if (b) return x;` is `if (a || b) return x;`: the same jump, taken when
  // either test holds, and `b` is evaluated only when `a` fails in both.
  void fold_equal_jumps(IfStatement& node) {
    Statement* last = previous();
    if (last == nullptr || !last->is_if_statement()) return;
    IfStatement& before = *last->as_if_statement();
    if (!before.alternate.is_absent() || !is_jump_statement(before.consequent) ||
        !structurally_equal(before.consequent, node.consequent) ||
        state_.branch_is_suppressed(before.consequent) ||
        state_.branch_is_suppressed(node.consequent)) {
      return;
    }
    const Span span = node.test.span();
    Expression first = take_expression(before.test, arena_);
    Expression second = take_expression(node.test, arena_);
    node.test = join_logical_left_associative(span, LogicalOperator::Or, first, second, state_);
    result_.pop();
    mark_changed();
  }

  // `if (c) continue;` at the top level of a `for` body, or `if (c) return;` at the top level of
  // a function body, skips the rest of the list: `if (!c) { rest }` does the same. The rest moves
  // into a new block, so nothing in it may declare a name scoped to the list.
  bool invert_conditional_jump(IfStatement& node) {
    const std::optional<Statement> jump = single_statement_of(node.consequent);
    if (!jump || state_.branch_is_suppressed(node.consequent)) return false;
    const AncestryStack& ancestry = state_.ancestry;
    bool skips_rest = false;
    if (jump->is_continue_statement()) {
      skips_rest =
          jump->as_continue_statement()->label.is_absent() && list_is_for_loop_body(ancestry);
    } else if (jump->is_return_statement()) {
      skips_rest =
          jump->as_return_statement()->argument.is_absent() && list_is_function_body(ancestry);
    }
    if (!skips_rest || depth_ >= kMaxInversionDepth ||
        ancestry.ancestors().size() > kMaxInversionAncestry) {
      return false;
    }
    if (!node.alternate.is_absent() && !may_move_into_block(node.alternate)) return false;
    for (std::uint32_t i = next_; i < old_.size(); ++i) {
      if (!may_move_into_block(old_[i])) return false;
    }
    auto rest =
        ArenaVector<Statement>::with_capacity(std::uint64_t(old_.size() - next_) + 1, arena_);
    if (!node.alternate.is_absent()) rest.push(take_statement(node.alternate, arena_));
    for (; next_ < old_.size(); ++next_) rest.push(old_[next_]);
    StatementList(rest, state_, depth_ + 1).run();

    const Span test_span = node.test.span();
    Expression test = make_unary_expression(arena_, test_span, UnaryOperator::LogicalNot,
                                            take_expression(node.test, arena_));
    minimize_not(&test, state_);
    minimize_boolean_context_expression(&test, state_);
    Statement consequent = Statement::absent();
    if (rest.size() == 1) {
      consequent = rest[0];
    } else {
      const Span span = rest.empty() ? enum_node_span(node.consequent) : enum_node_span(rest[0]);
      consequent = Statement(arena_.make<BlockStatement>(
          BlockStatement{span, rest, state_.scoping.create_child_scope_of_current(ScopeFlags{})}));
    }
    IfStatement* inverted = arena_.make<IfStatement>(IfStatement{test_span, test, consequent});
    const std::optional<Statement> replacement = minimize_if_statement(*inverted, state_);
    result_.push(replacement ? *replacement : Statement(inverted));
    mark_changed();
    return true;
  }

  // `if (a) return; else b();` is `if (a) return; b();`: the `else` runs exactly when the jump
  // does not. A sloppy `else function f() {}` is left alone, since it would become hoisted.
  void split_else_after_jump() {
    for (;;) {
      Statement* last = previous();
      if (last == nullptr || !last->is_if_statement()) return;
      IfStatement& branch = *last->as_if_statement();
      if (branch.alternate.is_absent() || !is_jump_statement(branch.consequent) ||
          branch.alternate.is_function_declaration()) {
        return;
      }
      Statement alternate = take_statement(branch.alternate, arena_);
      branch.alternate = Statement::absent();
      if (alternate.is_block_statement()) {
        append_block(alternate);
      } else {
        result_.push(alternate);
        mark_changed();
      }
    }
  }

  // A block of plain statements and `var` declarations declares nothing of its own: its
  // statements join the list.
  void append_block(Statement statement) {
    BlockStatement& block = *statement.as_block_statement();
    for (Statement inner : block.body) {
      if (!is_plain_statement(inner) && !is_var_declaration(inner)) {
        result_.push(statement);
        return;
      }
    }
    for (Statement& inner : block.body) result_.push(take_statement(inner, arena_));
    mark_changed();
  }

  // The variables that the previous declarations initialize and `slot` reads once may move there.
  void inline_previous_declarations(Expression& slot, bool literals_only = false) {
    if (inline_into_expression(slot, result_, state_, literals_only)) mark_changed();
  }

  // A `for` head that declares with `let` or `const` binds its names around its initializers,
  // where they would capture the names a moved expression reads: only literal values move there.
  void inline_into_for_init(ForStatement& loop) {
    if (loop.init.is_expression()) {
      Expression init = loop.init.as_expression();
      inline_previous_declarations(init);
      loop.init = ForStatementInit(init);
    } else if (loop.init.is_variable_declaration()) {
      VariableDeclaration& head = *loop.init.as_variable_declaration();
      if (!head.declarations.empty() && !head.declarations[0].init.is_absent()) {
        inline_previous_declarations(head.declarations[0].init, is_lexical_kind(head.kind));
      }
      if (inline_within_declaration(head, state_)) mark_changed();
    }
  }

  // The iterated object of a `for`-`in` or `for`-`of` is evaluated first, unless a legacy
  // initializer in the head runs before it; a lexical head's names are in their dead zone there.
  void inline_into_iterated(const ForStatementLeft& left, Expression& right) {
    if (!left.is_variable_declaration()) {
      inline_previous_declarations(right);
      return;
    }
    const VariableDeclaration& head = *left.as_variable_declaration();
    if (has_initialized_declarator(head)) return;
    inline_previous_declarations(right, is_lexical_kind(head.kind));
  }

  // With `sequences` on, a previous expression statement is evaluated just before `slot`: it
  // becomes the first part of a sequence there.
  void merge_previous_expression(Expression& slot) {
    if (!state_.options.sequences) return;
    ExpressionStatement* before = previous_expression_statement();
    if (before == nullptr) return;
    Expression first = take_expression(before->expression, arena_);
    Expression second = take_expression(slot, arena_);
    slot = join_into_sequence(first, second);
    result_.pop();
    mark_changed();
  }

  // A first sequence takes the second as one element; a first plain expression is put in front
  // of a second sequence's elements.
  Expression join_into_sequence(Expression first, Expression second) {
    if (first.is_sequence_expression()) {
      first.as_sequence_expression()->expressions.push(second);
      return first;
    }
    if (second.is_sequence_expression()) {
      const ArenaVector<Expression>& rest = second.as_sequence_expression()->expressions;
      ArenaVector<Expression> elements =
          ArenaVector<Expression>::with_capacity(std::uint64_t(rest.size()) + 1, arena_);
      elements.push(first);
      elements.append(rest);
      return Expression::make_sequence_expression(
          arena_.make<SequenceExpression>(enum_node_span(first), elements));
    }
    return make_sequence(enum_node_span(first), first, second, arena_);
  }

  void add_expression_statement(Statement statement) {
    ExpressionStatement& node = *statement.as_expression_statement();
    inline_previous_declarations(node.expression);
    if (!keeps_alone(statement) && !is_flow_call_statement(statement)) {
      merge_previous_expression(node.expression);
    }
    if (node.expression.is_assignment_expression() &&
        join_assignment_into_declaration(*node.expression.as_assignment_expression())) {
      mark_changed();
      return;
    }
    if (node.expression.is_sequence_expression() && previous_declaration() != nullptr) {
      ArenaVector<Expression>& elements = node.expression.as_sequence_expression()->expressions;
      std::uint32_t joined = 0;
      while (joined < elements.size() && elements[joined].is_assignment_expression() &&
             join_assignment_into_declaration(*elements[joined].as_assignment_expression())) {
        ++joined;
      }
      if (joined == elements.size()) {
        mark_changed();
        return;
      }
      if (joined + 1 == elements.size()) {
        Expression last = take_expression(elements[joined], arena_);
        result_.push(Statement::make_expression_statement(
            arena_.make<ExpressionStatement>(enum_node_span(last), last)));
        mark_changed();
        return;
      }
      if (joined > 0) {
        elements.erase(0, joined);
        mark_changed();
      }
    }
    result_.push(statement);
  }

  // `var a; a = v;` is `var a = v;`. The previous declaration's declarators are scanned from the
  // last: ones that bind other names without an initializer are passed over, since moving the
  // value in front of them changes nothing (a `let` would: it is initialized where it stands).
  bool join_assignment_into_declaration(AssignmentExpression& assignment) {
    VariableDeclaration* declaration = previous_declaration();
    if (declaration == nullptr || assignment.op != AssignmentOperator::Assign ||
        !assignment.left.is_assignment_target_identifier()) {
      return false;
    }
    if (declaration->kind != VariableDeclarationKind::Var &&
        declaration->kind != VariableDeclarationKind::Let) {
      return false;
    }
    const IdentifierReference& target = *assignment.left.as_assignment_target_identifier();
    const Scoping& scoping = state_.scoping.scoping;
    for (std::uint32_t i = declaration->declarations.size(); i-- > 0;) {
      VariableDeclarator& declarator = declaration->declarations[i];
      const BindingIdentifier* binding = binding_pattern_identifier(declarator.id);
      if (binding == nullptr || !declarator.id.kind.is_binding_identifier()) return false;
      if (binding->name == target.name) {
        if (!declarator.init.is_absent()) return false;
        // The same name may still be another binding (a `with` object's property, say).
        if (binding->symbol_id.is_none() ||
            resolved_symbol(target, scoping) != binding->symbol_id) {
          return false;
        }
        // A `let` is initialized where it stands: the value must not be able to read it.
        if (declarator.kind == VariableDeclarationKind::Let &&
            !is_literal_value(assignment.right, true, state_)) {
          return false;
        }
        declarator.init = take_expression(assignment.right, arena_);
        return true;
      }
      if (!declarator.init.is_absent() || declarator.kind == VariableDeclarationKind::Let) {
        return false;
      }
    }
    return false;
  }

  // `return e` of an `e` that is always undefined is `e; return`: the value is the same, and
  // what `e` does stays in front of the jump. An async generator awaits the value of its
  // `return`, so there it stays. In TypeScript a function with a value-less `return` returns
  // `void`, which a declared return type or the type a callback is passed as may refuse.
  void drop_undefined_return_value(ReturnStatement& node) {
    if (node.argument.is_absent() || state_.source_type.is_typescript() ||
        expression_value_type(node.argument, state_) != ValueType::Undefined ||
        in_async_generator(state_.ancestry)) {
      return;
    }
    Expression argument = take_expression(node.argument, arena_);
    node.argument = Expression::absent();
    mark_changed();
    if (remove_unused_expression(&argument, state_)) return;
    ExpressionStatement* before = previous_expression_statement();
    if (state_.options.sequences && before != nullptr) {
      before->expression =
          join_into_sequence(take_expression(before->expression, arena_), argument);
      return;
    }
    result_.push(Statement::make_expression_statement(
        arena_.make<ExpressionStatement>(enum_node_span(argument), argument)));
  }

  void add_declaration(VariableDeclaration& declaration, Statement statement) {
    if (!declaration.declarations.empty() && !declaration.declarations[0].init.is_absent()) {
      inline_previous_declarations(declaration.declarations[0].init);
    }
    if (inline_within_declaration(declaration, state_)) mark_changed();
    if (split_off_unused_initialized(declaration)) return;
    remove_unused_declarators(declaration.declarations);
    if (declaration.declarations.empty()) {
      // A declaration that lost every declarator would print as `var;`.
      mark_changed();
      return;
    }
    VariableDeclaration* before = previous_declaration();
    if (state_.options.join_vars && before != nullptr && before->kind == declaration.kind &&
        !is_using_kind(declaration.kind) && before->declare == declaration.declare) {
      before->declarations.append(declaration.declarations);
      mark_changed();
      return;
    }
    result_.push(statement);
  }

  // An unused declarator with an initializer goes, leaving what the initializer does as an
  // expression statement in its place; the declarators around it keep their order, those after
  // it in a new declaration (or joined to a previous one of the same kind). False when no
  // declarator of the declaration qualifies.
  bool split_off_unused_initialized(VariableDeclaration& declaration) {
    bool any = false;
    for (const VariableDeclarator& declarator : declaration.declarations) {
      if (!declarator.init.is_absent() && declarator_is_removable(declarator)) {
        any = true;
        break;
      }
    }
    if (!any) return false;
    mark_changed();
    for (VariableDeclarator& declarator : declaration.declarations) {
      if (declarator_is_removable(declarator)) {
        if (declarator.init.is_absent()) continue;
        Expression init = take_expression(declarator.init, arena_);
        if (remove_unused_expression(&init, state_)) continue;
        result_.push(Statement::make_expression_statement(
            arena_.make<ExpressionStatement>(enum_node_span(init), init)));
        continue;
      }
      VariableDeclaration* before = previous_declaration();
      if (before != nullptr && before->kind == declaration.kind &&
          before->declare == declaration.declare && !is_using_kind(declaration.kind)) {
        before->declarations.push(declarator);
        continue;
      }
      ArenaVector<VariableDeclarator> one =
          ArenaVector<VariableDeclarator>::with_capacity(1, arena_);
      one.push(declarator);
      VariableDeclaration* single = arena_.make<VariableDeclaration>(declaration);
      single->declarations = one;
      result_.push(Statement::make_variable_declaration(single));
    }
    return true;
  }

  // Declarators without initializer whose binding nothing reads or writes declare nothing anyone
  // sees.
  void remove_unused_declarators(ArenaVector<VariableDeclarator>& declarators) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < declarators.size(); ++i) {
      if (declarators[i].init.is_absent() && declarator_is_removable(declarators[i])) continue;
      declarators[kept++] = declarators[i];
    }
    if (kept != declarators.size()) {
      declarators.truncate(kept);
      mark_changed();
    }
  }

  bool declarator_is_removable(const VariableDeclarator& declarator) const {
    if (is_using_kind(declarator.kind) || !declarator.id.kind.is_binding_identifier()) {
      return false;
    }
    const SymbolId symbol = declarator.id.kind.as_binding_identifier()->symbol_id;
    if (symbol.is_none()) return false;
    const Scoping& scoping = state_.scoping.scoping;
    // `catch (e) { var e = 1 }` assigns the parameter but also declares `e` in the function,
    // where it may hide another binding of the name: the declarator stands for two bindings.
    if ((scoping.symbol_flags[symbol] & SYMBOL_CATCH_PARAMETER) != 0) return false;
    return unused_binding_may_go(symbol, state_) && scoping.symbol_is_unused(symbol);
  }

  // `for (var i = 0, j; ...)` with `j` unused: the head has no statement list to leave an
  // initializer's effects in, so only declarators whose initializers do nothing go.
  void remove_unused_head_declarators(ForStatement& loop) {
    if (!loop.init.is_variable_declaration()) return;
    ArenaVector<VariableDeclarator>& declarators =
        loop.init.as_variable_declaration()->declarations;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < declarators.size(); ++i) {
      const VariableDeclarator& declarator = declarators[i];
      if (declarator_is_removable(declarator) &&
          (declarator.init.is_absent() || expression_is_droppable(declarator.init, state_))) {
        continue;
      }
      declarators[kept++] = declarators[i];
    }
    if (kept == declarators.size()) return;
    declarators.truncate(kept);
    if (kept == 0) loop.init = ForStatementInit::absent();
    mark_changed();
  }

  void absorb_into_for(ForStatement& loop) {
    if (!state_.options.sequences) return;
    Statement* last = previous();
    if (last == nullptr) return;
    if (is_var_declaration(*last)) {
      VariableDeclaration* before = last->as_variable_declaration();
      if (loop.init.is_absent()) {
        loop.init = ForStatementInit::make_variable_declaration(before);
      } else if (loop.init.is_variable_declaration() &&
                 loop.init.as_variable_declaration()->kind == VariableDeclarationKind::Var) {
        VariableDeclaration& head = *loop.init.as_variable_declaration();
        ArenaVector<VariableDeclarator> joined = ArenaVector<VariableDeclarator>::with_capacity(
            std::uint64_t(before->declarations.size()) + head.declarations.size(), arena_);
        joined.append(before->declarations);
        joined.append(head.declarations);
        head.declarations = joined;
      } else {
        return;
      }
      result_.pop();
      mark_changed();
      return;
    }
    if (!last->is_expression_statement() || keeps_alone(*last) || leads_no_sequence(*last) ||
        is_flow_call_statement(*last)) {
      return;
    }
    ExpressionStatement& before = *last->as_expression_statement();
    if (loop.init.is_absent()) {
      loop.init = ForStatementInit(take_expression(before.expression, arena_));
    } else if (loop.init.is_expression()) {
      Expression init = loop.init.as_expression();
      loop.init =
          ForStatementInit(join_into_sequence(take_expression(before.expression, arena_), init));
    } else {
      return;
    }
    result_.pop();
    mark_changed();
  }

  // `var x; for (x in o)` is `for (var x in o)`.
  void join_var_into_left(ForStatementLeft& left) {
    VariableDeclaration* before = previous_declaration();
    if (before == nullptr || before->kind != VariableDeclarationKind::Var ||
        before->declarations.size() != 1 || !left.is_assignment_target_identifier()) {
      return;
    }
    const VariableDeclarator& declarator = before->declarations[0];
    if (!declarator.init.is_absent() || !declarator.id.kind.is_binding_identifier()) return;
    // A loop head's declaration may not carry a type annotation.
    if (declarator.id.type_annotation != nullptr || declarator.definite) return;
    const BindingIdentifier& binding = *declarator.id.kind.as_binding_identifier();
    const IdentifierReference& target = *left.as_assignment_target_identifier();
    if (binding.name != target.name || binding.symbol_id.is_none() ||
        resolved_symbol(target, state_.scoping.scoping) != binding.symbol_id) {
      return;
    }
    left = ForStatementLeft::make_variable_declaration(before);
    result_.pop();
    mark_changed();
  }

  // The right side of a `for`-`in` is evaluated while the head's lexical bindings are in their
  // dead zone, so an earlier expression may move there only when the head binds with `var`
  // (without initializer) or assigns to a target.
  static bool left_allows_earlier_expression(const ForStatementLeft& left) {
    if (!left.is_variable_declaration()) return true;
    const VariableDeclaration& declaration = *left.as_variable_declaration();
    return declaration.kind == VariableDeclarationKind::Var &&
           declaration.declarations.size() == 1 && declaration.declarations[0].init.is_absent();
  }

  void append_kept_vars() {
    VariableDeclaration* declaration = kept_vars_.into_declaration();
    if (declaration == nullptr) return;
    remove_unused_declarators(declaration->declarations);
    if (!declaration->declarations.empty()) {
      result_.push(Statement::make_variable_declaration(declaration));
    }
  }

  // A final `return;` of a function body, or `continue;` of a `for` loop's body, jumps where the
  // code would go anyway.
  void remove_trailing_jump() {
    Statement* last = previous();
    if (last == nullptr) return;
    const AncestryStack& ancestry = state_.ancestry;
    if (last->is_return_statement() && last->as_return_statement()->argument.is_absent() &&
        list_is_function_body(ancestry)) {
      result_.pop();
      mark_changed();
      return;
    }
    if (last->is_continue_statement() && last->as_continue_statement()->label.is_absent() &&
        list_is_for_loop_body(ancestry)) {
      result_.pop();
      mark_changed();
    }
  }

  // `a(); return b;` is `return a(), b;` and `if (t) return a; return b;` is `return t ? a : b;`
  // (the same for `throw`).
  void fold_trailing_jumps() {
    while (result_.size() >= 2) {
      const Statement last = result_.back();
      const bool is_return = last.is_return_statement();
      if (!is_return && !last.is_throw_statement()) return;
      Expression& argument =
          is_return ? last.as_return_statement()->argument : last.as_throw_statement()->argument;
      Statement before = result_[result_.size() - 2];
      if (before.is_expression_statement()) {
        if (argument.is_absent() || keeps_alone(before) || leads_no_sequence(before) ||
            is_flow_call_statement(before)) {
          return;
        }
        Expression first = take_expression(before.as_expression_statement()->expression, arena_);
        argument = join_into_sequence(first, take_expression(argument, arena_));
      } else if (before.is_if_statement()) {
        IfStatement& branch = *before.as_if_statement();
        if (!branch.alternate.is_absent() || branch.consequent.tag != last.tag ||
            state_.branch_is_suppressed(branch.consequent)) {
          return;
        }
        Expression& taken = is_return ? branch.consequent.as_return_statement()->argument
                                      : branch.consequent.as_throw_statement()->argument;
        if (is_return && (taken.is_absent() || argument.is_absent()) &&
            in_async_generator(state_.ancestry)) {
          return;
        }
        // Each fold nests the jumps after it one level deeper: a long ladder of `if`s stops
        // folding at the bound and its earlier statements stay.
        if (!conditional_stays_shallow(branch.test, taken, argument)) return;
        Expression when_true = take_or_void(taken, branch.consequent);
        Expression when_false = take_or_void(argument, last);
        argument = conditional(branch, when_true, when_false);
      } else {
        return;
      }
      result_.erase(result_.size() - 2, result_.size() - 1);
      mark_changed();
    }
  }

  static bool conditional_stays_shallow(Expression test, Expression when_true,
                                        Expression when_false) {
    const std::uint32_t below = kMaxFoldNesting - 1;
    return nesting_height(when_false, below) < below && nesting_height(when_true, below) < below &&
           nesting_height(test, below) < below;
  }

  Expression take_or_void(Expression& argument, Statement jump) {
    if (!argument.is_absent()) return take_expression(argument, arena_);
    return make_void_zero(arena_, enum_node_span(jump));
  }

  Expression conditional(IfStatement& branch, Expression when_true, Expression when_false) {
    Expression test = take_expression(branch.test, arena_);
    if (test.is_unary_expression() && test.as_unary_expression()->op == UnaryOperator::LogicalNot) {
      test = test.as_unary_expression()->argument;
      std::swap(when_true, when_false);
    }
    std::optional<Expression> leading;
    if (test.is_sequence_expression()) {
      ArenaVector<Expression>& elements = test.as_sequence_expression()->expressions;
      Expression last = elements.pop();
      if (elements.size() == 1) {
        leading = elements[0];
      } else if (!elements.empty()) {
        leading = test;
      }
      test = last;
    }
    Expression result = Expression::make_conditional_expression(
        arena_.make<ConditionalExpression>(branch.span, test, when_true, when_false));
    // At once, so that a pass limit does not leave `t ? !0 : !1` behind.
    minimize_conditional_expression(&result, state_);
    return leading ? join_into_sequence(*leading, result) : result;
  }

  ArenaVector<Statement>& list_;
  PeepholeState& state_;
  Allocator& arena_;
  ArenaVector<Statement> result_;
  // The list up to and with the last statement kept whole and alone (see `keep_whole_and_alone`).
  ArenaVector<Statement> kept_;
  KeepVar kept_vars_;
  // The list as it was, taken from the tree; the statements from `next_` on are still to come
  // (a jump inversion takes them all), the ones before it have moved on and are never read.
  ArenaVector<Statement> old_;
  std::uint32_t next_ = 0;
  // How many jump inversions enclose this list's rebuild.
  std::uint32_t depth_;
  // The list is a constructor body whose `super(...)` statement must stay alone.
  bool standalone_super_;
  bool unreachable_ = false;
};

}  // namespace

void minimize_statements(ArenaVector<Statement>& statements, PeepholeState& state) {
  StatementList(statements, state).run();
}

}  // namespace velk
