// How deep an expression nests, as the folds that put one expression inside another ask it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "minifier/peephole/folds.h"
#include "parser/parser.h"

namespace velk {
namespace {

// The text has to begin with an expression statement, because body[0] is read as one. The returned
// node belongs to the tree parsed into the arena, so the arena has to outlive it.
Expression parsed_expression(Allocator& arena, const std::string& text) {
  ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_script());
  EXPECT_TRUE(parsed.errors.empty()) << text;
  Expression expression = parsed.program.body[0].as_expression_statement()->expression;
  // Strips the outer parentheses alone; those around an inner operand stay in the tree.
  while (expression.is_parenthesized_expression()) {
    expression = expression.as_parenthesized_expression()->expression;
  }
  return expression;
}

Expression alternate(Expression e) { return e.as_conditional_expression()->alternate; }
Expression right(Expression e) { return e.as_logical_expression()->right; }
// Chains nest to the left, so following left reaches the first operand: a in a || b || c.
Expression leftmost(Expression e) {
  while (e.is_logical_expression()) e = e.as_logical_expression()->left;
  return e;
}

TEST(NestingHeight, CountsEachLevelAndAChainOnce) {
  // In a ? b : c ? d : e the outer conditional is level 1, the inner one 2 and its operands 3. a
  // || b || c || d is three nested nodes but one level, plus one for the operands. The last row
  // would reach 4 and stops at its limit of 3.
  const struct {
    const char* source;
    std::uint32_t limit;
    std::uint32_t expected;
  } cases[] = {
      {"a;", 128, 1},
      {"a ? b : c;", 128, 2},
      {"a ? b : c ? d : e;", 128, 3},
      {"a || b || c || d;", 128, 2},
      {"a || (b && c);", 128, 3},
      {"f(a ? b : c);", 128, 3},
      {"a ? b : c ? d : e ? f : g;", 3, 3},
  };
  for (const auto& c : cases) {
    Allocator arena;
    EXPECT_EQ(nesting_height(parsed_expression(arena, c.source), c.limit), c.expected) << c.source;
  }
}

// A subtree whose height is known counts that height where it sits, unwalked: the claimed height
// stands even where the subtree itself nests otherwise.
TEST(NestingHeight, CountsAKnownSubtreeAtItsLevel) {
  // A known alternate of height 10 sits one level down and gives 11. At the left end of a chain
  // the claimed 10 stays 10, with no level added. A claim of 200 is cut to the limit of 128.
  const struct {
    const char* source;
    std::function<Expression(Expression)> known;
    std::uint32_t known_height;
    std::uint32_t expected;
  } cases[] = {
      {"a ? b : c;", alternate, 10, 11},
      {"a ? x : (b ? c : d ? e : f);", alternate, 1, 2},
      {"a || b;", right, 10, 11},
      {"a || b || c;", leftmost, 10, 10},
      {"f(a ? b : c);", [](Expression e) { return Expression(e); }, 7, 7},
      {"a ? b : c;", alternate, 200, 128},
  };
  for (const auto& c : cases) {
    Allocator arena;
    Expression expression = parsed_expression(arena, c.source);
    EXPECT_EQ(nesting_height(expression, 128, c.known(expression), c.known_height), c.expected)
        << c.source;
  }
}

}  // namespace
}  // namespace velk
