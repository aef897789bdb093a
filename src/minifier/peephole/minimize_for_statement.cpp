// For statements: the loop that copies `arguments` into an array (what a down-levelled rest
// parameter looks like) becomes a spread of `arguments`, and a leading `if (x) break;` of the body
// moves into the loop test.

#include <cmath>
#include <cstdint>
#include <optional>

#include "allocator/fatal.h"
#include "ast/ast_impl.h"
#include "compat/engine_targets.h"
#include "minifier/ctx.h"
#include "minifier/peephole/fold_constants.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_if_statement.h"
#include "traverse/generated/visit.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// ---- The `arguments` copy loop ------------------------------------------------------------------

SymbolId symbol_of(Expression expression, const PeepholeState& state) {
  if (!expression.is_identifier()) return SymbolId();
  return state.reference_symbol(*expression.as_identifier());
}

bool is_symbol(Expression expression, SymbolId symbol, const PeepholeState& state) {
  return symbol.is_some() && symbol_of(expression, state) == symbol;
}

// The unbound `arguments`: the function's arguments object (a parameter or variable of that name
// would have a symbol).
bool is_arguments_object(Expression expression, const PeepholeState& state) {
  if (!expression.is_identifier()) return false;
  const IdentifierReference& identifier = *expression.as_identifier();
  return identifier.name == "arguments" && state.is_global_reference(identifier);
}

bool is_arguments_length(Expression expression, const PeepholeState& state) {
  if (!expression.is_static_member_expression()) return false;
  const StaticMemberExpression& member = *expression.as_static_member_expression();
  return !member.optional && member.property.name == "length" &&
         is_arguments_object(member.object, state);
}

bool is_number(Expression expression, double value) {
  return expression.is_numeric_literal() && expression.as_numeric_literal()->value == value;
}

// A whole number of at least 0, as `k` of `R[I - k]`.
std::optional<double> offset_literal(Expression expression) {
  if (!expression.is_numeric_literal()) return std::nullopt;
  const double value = expression.as_numeric_literal()->value;
  if (!(value >= 0) || std::trunc(value) != value || value > 9007199254740991.0) {
    return std::nullopt;
  }
  return value;
}

// The binding of a plain `name = ...` declarator.
SymbolId declarator_symbol(const VariableDeclarator& declarator) {
  if (!declarator.id.kind.is_binding_identifier()) return SymbolId();
  return declarator.id.kind.as_binding_identifier()->symbol_id;
}

std::size_t reference_count(SymbolId symbol, const PeepholeState& state) {
  return state.scoping.scoping.resolved_references(symbol).size();
}

// `arguments` names the arguments object only inside an ordinary function: an arrow function
// sees the one of the function around it, and outside every function it is a global lookup.
bool in_non_arrow_function(const PeepholeState& state) {
  const Scoping& tables = state.scoping.scoping;
  for (ScopeId scope = state.scoping.current_scope_id; scope.is_some();
       scope = tables.scope_parent_ids[scope]) {
    const ScopeFlags flags = tables.scope_flags[scope];
    if ((flags & SCOPE_FUNCTION) != 0 && (flags & SCOPE_ARROW) == 0) return true;
  }
  return false;
}

// What the copy loop was found to be.
struct ArgumentsCopy {
  VariableDeclarator* array = nullptr;
  Expression* arguments_reference = nullptr;
  double offset = 0;
};

// `R = []`, `R = Array(L)` (offset 0 only) or `R = Array(L > k ? L - k : 0)`; the length form
// must account for exactly the references of `L` that the loop holds.
bool array_initializer_matches(Expression init, SymbolId length, double offset,
                               const PeepholeState& state) {
  if (init.is_array_expression()) {
    return init.as_array_expression()->elements.empty() &&
           (length.is_none() || reference_count(length, state) == 1);
  }
  if (length.is_none() || !init.is_call_expression()) return false;
  const CallExpression& call = *init.as_call_expression();
  if (call.optional || call.arguments.size() != 1 || !call.callee.is_identifier() ||
      call.callee.as_identifier()->name != "Array" ||
      !state.is_global_reference(*call.callee.as_identifier()) ||
      call.arguments[0].is_spread_element()) {
    return false;
  }
  const Expression size = call.arguments[0].as_expression();
  if (is_symbol(size, length, state)) return offset == 0 && reference_count(length, state) == 2;
  if (!size.is_conditional_expression()) return false;
  const ConditionalExpression& choice = *size.as_conditional_expression();
  if (!choice.test.is_binary_expression() || !choice.consequent.is_binary_expression() ||
      !is_number(choice.alternate, 0)) {
    return false;
  }
  const BinaryExpression& more = *choice.test.as_binary_expression();
  const BinaryExpression& rest = *choice.consequent.as_binary_expression();
  return more.op == BinaryOperator::Greater && is_symbol(more.left, length, state) &&
         is_number(more.right, offset) && rest.op == BinaryOperator::Subtract &&
         is_symbol(rest.left, length, state) && is_number(rest.right, offset) &&
         reference_count(length, state) == 3;
}

std::optional<ArgumentsCopy> match_arguments_copy(ForStatement& loop, PeepholeState& state) {
  // The loop is how code for engines without spread copies its arguments.
  if (state.options.target.lacks_feature(EsFeature::Spread)) return std::nullopt;
  const Scoping& tables = state.scoping.scoping;
  if ((tables.scope_flags[state.scoping.current_scope_id] & SCOPE_STRICT_MODE) == 0) {
    return std::nullopt;
  }
  if (!loop.init.is_variable_declaration() || loop.test.is_absent() || loop.update.is_absent()) {
    return std::nullopt;
  }
  VariableDeclaration& head = *loop.init.as_variable_declaration();
  // A `const` counter would throw at its first increment.
  if (head.kind != VariableDeclarationKind::Var && head.kind != VariableDeclarationKind::Let) {
    return std::nullopt;
  }
  const std::uint32_t count = head.declarations.size();
  if (count != 2 && count != 3) return std::nullopt;
  const bool has_length = count == 3;
  VariableDeclarator& array = head.declarations[count - 2];
  const VariableDeclarator& counter = head.declarations[count - 1];
  const SymbolId r = declarator_symbol(array);
  const SymbolId i = declarator_symbol(counter);
  const SymbolId l = has_length ? declarator_symbol(head.declarations[0]) : SymbolId();
  if (r.is_none() || i.is_none() || r == i || (has_length && (l.is_none() || l == r || l == i))) {
    return std::nullopt;
  }
  if (has_length && !is_arguments_length(head.declarations[0].init, state)) return std::nullopt;

  // The body: `R[I] = arguments[I]` or `R[I - k] = arguments[I]`.
  const std::optional<Statement> only = single_statement_of(loop.body);
  if (!only || !only->is_expression_statement()) return std::nullopt;
  Expression& copy = only->as_expression_statement()->expression;
  if (!copy.is_assignment_expression()) return std::nullopt;
  AssignmentExpression& assignment = *copy.as_assignment_expression();
  if (assignment.op != AssignmentOperator::Assign ||
      !assignment.left.is_computed_member_expression() ||
      !assignment.right.is_computed_member_expression()) {
    return std::nullopt;
  }
  const ComputedMemberExpression& target = *assignment.left.as_computed_member_expression();
  ComputedMemberExpression& source = *assignment.right.as_computed_member_expression();
  if (target.optional || source.optional || !is_symbol(target.object, r, state) ||
      !is_arguments_object(source.object, state) || !is_symbol(source.expression, i, state)) {
    return std::nullopt;
  }
  double offset = 0;
  if (!is_symbol(target.expression, i, state)) {
    if (!target.expression.is_binary_expression()) return std::nullopt;
    const BinaryExpression& index = *target.expression.as_binary_expression();
    const std::optional<double> k = offset_literal(index.right);
    if (index.op != BinaryOperator::Subtract || !is_symbol(index.left, i, state) || !k) {
      return std::nullopt;
    }
    offset = *k;
  }

  // The update `I++` or `++I`, the test `I < arguments.length` or `I < L`.
  if (!loop.update.is_update_expression()) return std::nullopt;
  const UpdateExpression& step = *loop.update.as_update_expression();
  if (step.op != UpdateOperator::Increment || !step.argument.is_assignment_target_identifier() ||
      state.reference_symbol(*step.argument.as_assignment_target_identifier()) != i) {
    return std::nullopt;
  }
  if (!loop.test.is_binary_expression()) return std::nullopt;
  const BinaryExpression& test = *loop.test.as_binary_expression();
  if (test.op != BinaryOperator::Less || !is_symbol(test.left, i, state)) return std::nullopt;
  if (has_length ? !is_symbol(test.right, l, state) : !is_arguments_length(test.right, state)) {
    return std::nullopt;
  }

  if (!is_number(counter.init, offset) ||
      !array_initializer_matches(array.init, l, offset, state)) {
    return std::nullopt;
  }
  // The counter is read nowhere but in the loop: test, update, index and source.
  if (reference_count(i, state) != 4 || !in_non_arrow_function(state)) return std::nullopt;
  return ArgumentsCopy{&array, &source.object, offset};
}

void fold_arguments_copy(ForStatement& loop, PeepholeState& state) {
  const std::optional<ArgumentsCopy> found = match_arguments_copy(loop, state);
  if (!found) return;
  Allocator& arena = *state.allocator;
  auto elements = ArenaVector<ArrayExpressionElement>::with_capacity(1, arena);
  elements.push(ArrayExpressionElement(
      arena.make<SpreadElement>(Span{}, take_expression(*found->arguments_reference, arena))));
  Expression value = Expression(arena.make<ArrayExpression>(Span{}, elements));
  if (found->offset > 0) {
    auto arguments = ArenaVector<Argument>::with_capacity(1, arena);
    arguments.push(argument_from_expression(make_numeric_literal(arena, Span{}, found->offset)));
    Expression slice = Expression(arena.make<StaticMemberExpression>(
        Span{}, value, IdentifierName{Span{}, ArenaStringView("slice", 5)}));
    value = Expression(arena.make<CallExpression>(Span{}, slice, nullptr, arguments));
  }
  VariableDeclaration& head = *loop.init.as_variable_declaration();
  const SymbolId array = declarator_symbol(*found->array);
  if (reference_count(array, state) >= 2) {
    VariableDeclarator declarator{found->array->span, take_binding_pattern(found->array->id, arena),
                                  value, head.kind};
    head.declarations.clear();
    head.declarations.push(declarator);
  } else {
    // Nothing reads the array after the loop. No declaration is left, and a declaration without
    // declarators would print as `var;` once the dead loop becomes its init.
    loop.init = ForStatementInit::absent();
  }
  loop.test = make_numeric_literal(arena, loop.span, 0);
  loop.update = Expression::absent();
  loop.body = Statement(arena.make<EmptyStatement>(Span{}));
  state.changed = true;
}

// ---- The leading break ------------------------------------------------------------------------

bool is_plain_break(Statement statement) {
  const std::optional<Statement> only = single_statement_of(statement);
  return only && only->is_break_statement() && only->as_break_statement()->label.is_absent();
}

// A statement that may stand as the body of a loop: no declaration other than `var`, and no
// labelled function declaration.
bool may_be_loop_body(Statement statement) {
  while (statement.is_labeled_statement()) statement = statement.as_labeled_statement()->body;
  if (statement.is_variable_declaration()) {
    return statement.as_variable_declaration()->kind == VariableDeclarationKind::Var;
  }
  return statement.is_own_variant();
}

// Whether the expression reads a binding of the block's own scope (a `let`, `const`, class or
// function declared in the loop body), which it would no longer see from the loop test.
class BlockBindingReads : public Visitor<BlockBindingReads> {
 public:
  BlockBindingReads(ScopeId block, const PeepholeState& state) : block_(block), state_(state) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    const SymbolId symbol = state_.reference_symbol(identifier);
    if (symbol.is_some() && state_.scoping.scoping.symbol_scope_ids[symbol] == block_) {
      found = true;
    }
  }

  bool found = false;

 private:
  ScopeId block_;
  const PeepholeState& state_;
};

bool reads_block_binding(Expression test, const BlockStatement& block, PeepholeState& state) {
  if (block.scope_id.is_none()) return false;
  const Scoping& tables = state.scoping.scoping;
  if (tables.bindings(block.scope_id).empty()) return false;
  // A direct `eval` in the test would read the block's names without a reference to show for it.
  if (state.scope_has_direct_eval(block.scope_id)) return true;
  BlockBindingReads reads(block.scope_id, state);
  reads.visit_expression(test);
  return reads.found;
}

void fold_leading_break(ForStatement& loop, PeepholeState& state) {
  BlockStatement* block = loop.body.is_block_statement() ? loop.body.as_block_statement() : nullptr;
  if (block != nullptr && block->body.empty()) return;
  Statement& slot = block != nullptr ? block->body[0] : loop.body;
  if (!slot.is_if_statement()) return;
  IfStatement& branch = *slot.as_if_statement();
  const bool breaks_when_true = is_plain_break(branch.consequent);
  if (!breaks_when_true && (branch.alternate.is_absent() || !is_plain_break(branch.alternate))) {
    return;
  }
  const Statement kept = breaks_when_true ? branch.alternate : branch.consequent;
  if (!kept.is_absent() && !may_be_loop_body(kept)) return;
  if (block != nullptr && reads_block_binding(branch.test, *block, state)) return;

  Allocator& arena = *state.allocator;
  Statement taken = take_statement(slot, arena);
  VELK_ASSERT(taken.is_if_statement(), "the leading statement of the loop body is not an if");
  IfStatement& leading = *taken.as_if_statement();
  Expression condition = take_expression(leading.test, arena);
  if (breaks_when_true) {
    if (condition.is_unary_expression() &&
        condition.as_unary_expression()->op == UnaryOperator::LogicalNot) {
      condition = take_expression(condition.as_unary_expression()->argument, arena);
    } else {
      condition = negate_expression(condition.span(), condition, state);
    }
  }
  if (loop.test.is_absent()) {
    loop.test = condition;
  } else {
    LogicalExpression* joined = arena.make<LogicalExpression>(LogicalExpression{
        loop.test.span(), take_expression(loop.test, arena), condition, LogicalOperator::And});
    const std::optional<Expression> folded = fold_logical_with_known_left(*joined, state);
    loop.test = folded ? *folded : Expression(joined);
  }
  std::optional<Statement> replacement;
  Statement& rest = breaks_when_true ? leading.alternate : leading.consequent;
  if (!rest.is_absent()) replacement = take_statement(rest, arena);
  loop.body = replace_first_body_statement(enum_node_span(loop.body), block == nullptr, block,
                                           replacement, state);
  state.changed = true;
}

}  // namespace

void minimize_for_statement(ForStatement& statement, PeepholeState& state) {
  fold_arguments_copy(statement, state);
  fold_leading_break(statement, state);
}

}  // namespace velk
