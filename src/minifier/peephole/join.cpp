#include "minifier/peephole/join.h"

#include "allocator/heap.h"
#include "minifier/peephole/minimize_logical_expression.h"
#include "traverse/slots.h"

namespace velk {

Expression join_logical_left_associative(Span span, LogicalOperator op, Expression left,
                                         Expression right, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (left.is_sequence_expression()) {
    // The operator binds to the last value only; nested sequences in last place are followed
    // down without recursion.
    SequenceExpression* sequence = left.as_sequence_expression();
    VELK_ASSERT(sequence->expressions.size() != 0, "a sequence without elements");
    Expression* last = &sequence->expressions.back();
    while (last->is_sequence_expression() &&
           last->as_sequence_expression()->expressions.size() != 0) {
      last = &last->as_sequence_expression()->expressions.back();
    }
    Expression element = take_expression(*last, arena);
    *last = join_logical_left_associative(span, op, element, right, state);
    return left;
  }
  // The operands of the right side's chain of `op`, in order, each joined to the left in turn.
  // A chain written without parentheses can be as long as the source, so it is walked with an
  // explicit stack rather than by recursion.
  Vec<Expression> pending;
  pending.push_back(right);
  Expression joined = left;
  while (!pending.empty()) {
    Expression next = pending.back();
    pending.pop_back();
    if (next.is_logical_expression() && next.as_logical_expression()->op == op) {
      LogicalExpression* inner = next.as_logical_expression();
      pending.push_back(take_expression(inner->right, arena));
      pending.push_back(take_expression(inner->left, arena));
      continue;
    }
    joined = arena.make<LogicalExpression>(LogicalExpression{span, joined, next, op});
    minimize_logical_expression(&joined, state);
  }
  return joined;
}

SequenceExpression* join_into_sequence(Expression& first, Expression& second,
                                       PeepholeState& state) {
  Allocator& arena = *state.allocator;
  Expression a = take_expression(first, arena);
  Expression b = take_expression(second, arena);
  if (a.is_sequence_expression()) {
    SequenceExpression* sequence = a.as_sequence_expression();
    sequence->expressions.push(b);
    return sequence;
  }
  Span span = a.span();
  if (b.is_sequence_expression()) {
    ArenaVector<Expression>& rest = b.as_sequence_expression()->expressions;
    auto expressions = ArenaVector<Expression>::with_capacity(rest.size() + 1, arena);
    expressions.push(a);
    for (Expression element : rest) expressions.push(element);
    return arena.make<SequenceExpression>(SequenceExpression{span, expressions});
  }
  auto expressions = ArenaVector<Expression>::with_capacity(2, arena);
  expressions.push(a);
  expressions.push(b);
  return arena.make<SequenceExpression>(SequenceExpression{span, expressions});
}

bool is_block_scoped_declaration(Statement statement) {
  if (statement.is_variable_declaration()) {
    return statement.as_variable_declaration()->kind != VariableDeclarationKind::Var;
  }
  return statement.is_declaration() || statement.is_module_declaration();
}

void append_block_statements(ArenaVector<Statement>& statements, BlockStatement& block,
                             PeepholeState& state) {
  for (Statement statement : block.body) {
    if (is_block_scoped_declaration(statement)) {
      statements.push(Statement(&block));
      return;
    }
  }
  for (Statement statement : block.body) statements.push(statement);
  block.body.clear();
  state.changed = true;
}

Statement replace_first_body_statement(Span span, bool not_a_block, BlockStatement* block,
                                       std::optional<Statement> replacement, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (!not_a_block && block != nullptr && block->body.size() != 0) {
    if (replacement) {
      block->body[0] = *replacement;
      return Statement(block);
    }
    // A block left with one statement stays a block here: the block fold unwraps it where that is
    // safe (an `if` without `else` lifted out could capture an `else` that follows the loop).
    block->body.remove(0);
    return Statement(block);
  }
  if (replacement) return *replacement;
  return Statement(arena.make<EmptyStatement>(EmptyStatement{span}));
}

}  // namespace velk
