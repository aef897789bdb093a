// The difference finder that the corpus round trips rely on: it must reach the smallest differing
// pair, accept exactly the printer's deliberate reshapes, and leave anything else unexplained.

#include "codegen/tree_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocator/allocator.h"
#include "parser/parser.h"

namespace velk {
namespace {

using testing::Reshape;

// One row of the table: two source texts, both parsed as JavaScript scripts, and the exact
// differences expected between them. An empty `expected` means the two trees must count as
// structurally equal.
struct Case {
  const char* first;
  const char* second;
  // "<reshape> <first kind> <second kind>" per difference, in order.
  std::vector<std::string> expected;
};

// Flattens a difference to one comparable string, such as "unexplained ExpressionStatement (none)"
// for `a; b;` against `a;`. The spans are left out, so a row checks what kinds of nodes were
// paired and in which order, not where they sit in the text.
std::string summary(const testing::TreeDifference& d) {
  return std::string(testing::reshape_name(d.reshape)) + " " + std::string(d.first.kind) + " " +
         std::string(d.second.kind);
}

// Accepted reshapes stand beside near misses that must stay unexplained. `1e999` overflows a
// double to infinity and so matches `1/0`, but `-1/0` parses as `(-1)/0`, negative infinity, and
// does not. In `-1e999` against `-(1/0)` the minus is an equal parent on both sides, so the pair
// found is the literal and the division below it.
TEST(TreeDiff, FindsAndClassifiesDifferences) {
  // A recognised reshape does not hide what differs inside it: `a || (b || c)` against `a || b ||
  // d` gives the regroup and then the pair `c`, `d`. With a fourth operand on one side the
  // operands no longer pair up, and the whole chain is one unexplained difference. `__proto__: v`
  // sets an object's prototype while the shorthand defines an own property, so that row must not
  // pass as a shorthand reshape.
  const Case cases[] = {
      {"f(a, {b: [c]});", "f(a, {b: [c]});", {}},
      // The smallest pair, however deep it sits.
      {"function f() { if (a) { for (;;) return g(1, x => ({k: [1, 2]})) } }",
       "function f() { if (a) { for (;;) return g(1, x => ({k: [1, 3]})) } }",
       {"unexplained NumericLiteral NumericLiteral"}},
      {"class C { m() { try {} catch ({a = 1}) {} } }",
       "class C { m() { try {} catch ({a = 2}) {} } }",
       {"unexplained NumericLiteral NumericLiteral"}},
      {"x = a + b;", "x = a - b;", {"unexplained BinaryExpression BinaryExpression"}},
      {"a; b;", "a;", {"unexplained ExpressionStatement (none)"}},
      {"x = f;", "x = f();", {"unexplained Identifier CallExpression"}},
      // Infinite and NaN literals as divisions.
      {"x = 1e999;", "x = 1/0;", {"number as quotient NumericLiteral BinaryExpression"}},
      {"x = -1e999;", "x = -(1/0);", {"number as quotient NumericLiteral BinaryExpression"}},
      {"x = 1e999;", "x = -1/0;", {"unexplained NumericLiteral BinaryExpression"}},
      {"x = 1e999;", "x = 2/0;", {"unexplained NumericLiteral BinaryExpression"}},
      {"x = 1;", "x = 1/1;", {"unexplained NumericLiteral BinaryExpression"}},
      // Logical chains regroup only with their operands kept in order.
      {"x = a || (b || c);",
       "x = a || b || c;",
       {"logical regroup LogicalExpression LogicalExpression"}},
      {"x = a ?? (b ?? (c ?? d));",
       "x = a ?? b ?? c ?? d;",
       {"logical regroup LogicalExpression LogicalExpression"}},
      {"x = a || (b || c);",
       "x = a || b || d;",
       {"logical regroup LogicalExpression LogicalExpression",
        "unexplained Identifier Identifier"}},
      {"x = a || (b && c);",
       "x = (a || b) && c;",
       {"unexplained LogicalExpression LogicalExpression"}},
      {"x = a || (b || c);",
       "x = a || b || c || d;",
       {"unexplained LogicalExpression LogicalExpression"}},
      // Shorthand and longhand properties.
      {"x = {a: a};", "x = {a};", {"shorthand property ObjectProperty ObjectProperty"}},
      {"x = {a: b};", "x = {a};", {"unexplained Identifier Identifier"}},
      {"x = {__proto__: __proto__};",
       "x = {__proto__};",
       {"unexplained ObjectProperty ObjectProperty"}},
      {"var {a: a = 1} = z;",
       "var {a = 1} = z;",
       {"shorthand property BindingProperty BindingProperty"}},
      {"({a: a = 1, b: b} = z);",
       "({a = 1, b} = z);",
       {"shorthand property AssignmentTargetPropertyProperty AssignmentTargetPropertyIdentifier",
        "shorthand property AssignmentTargetPropertyProperty AssignmentTargetPropertyIdentifier"}},
      {"({a = 1} = z);",
       "({a: a = 2} = z);",
       {"shorthand property AssignmentTargetPropertyIdentifier AssignmentTargetPropertyProperty",
        "unexplained NumericLiteral NumericLiteral"}},
      {"({a: b} = z);",
       "({a} = z);",
       {"unexplained AssignmentTargetPropertyProperty AssignmentTargetPropertyIdentifier"}},
      // Strings in backticks.
      {"x = 's\\n';", "x = `s\n`;", {"string as template StringLiteral TemplateLiteral"}},
      {"x = 's';", "x = `t`;", {"unexplained StringLiteral TemplateLiteral"}},
      {"x = 's1';", "x = `s${1}`;", {"unexplained StringLiteral TemplateLiteral"}},
      // Keys too large for a double as the name Infinity.
      {"x = {1e400: 1};",
       "x = {Infinity: 1};",
       {"infinite key as name NumericLiteral StaticIdentifier"}},
      {"x = {1e400: 1};",
       "x = {NaN: 1};",
       {"unexplained NumericLiteral StaticIdentifier"}},  // Chains of calls, members, tags and
                                                          // operators: the innermost difference
                                                          // first.
      {"x = a.b(1)[c]`t`.d;", "x = a.b(2)[c]`t`.d;", {"unexplained NumericLiteral NumericLiteral"}},
      {"x = f(1)(2)(3);",
       "x = f(0)(2)(4);",
       {"unexplained NumericLiteral NumericLiteral", "unexplained NumericLiteral NumericLiteral"}},
      {"x = a.b(1).c;", "x = a.e(1).c;", {"unexplained IdentifierName IdentifierName"}},
      {"x = a[0]`t`;", "x = a[0]`u`;", {"unexplained TemplateElement TemplateElement"}},
      {"x = a.b.c;",
       "x = a.b;",
       {"unexplained StaticMemberExpression Identifier",
        "unexplained IdentifierName IdentifierName"}},

      {"x = a + b + c;",
       "x = a - b + d;",
       {"unexplained BinaryExpression BinaryExpression", "unexplained Identifier Identifier"}},
      {"x = f('s')('t');",
       "x = f(`s`)(`t`);",
       {"string as template StringLiteral TemplateLiteral",
        "string as template StringLiteral TemplateLiteral"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    // Both trees of a row share one arena, declared before them so that it is destroyed after
    // them.
    Allocator arena;
    ParseOutput first = parse(arena, c.first, ParseOptions{}, SourceType::js_script());
    ParseOutput second = parse(arena, c.second, ParseOptions{}, SourceType::js_script());
    // A row that fails to parse ends the whole test here, since trees from a broken parse would
    // make the comparison meaningless. A mismatch below only records a failure, and the later rows
    // still run.
    ASSERT_TRUE(first.errors.empty() && second.errors.empty());
    std::vector<std::string> found;
    for (const auto& d : testing::tree_differences(first.program, second.program)) {
      found.push_back(summary(d));
    }
    // Vector equality covers count and order too, so a missing, extra or swapped difference fails
    // the row.
    EXPECT_EQ(found, c.expected);
  }
}

// A million-link chain is walked link by link, without recursing or comparing its tail again at
// every link: every link's reshape is found, after the difference at the innermost end.
TEST(TreeDiff, MillionLinkChains) {
  // Every appended call takes the previous one as its callee, so the tree nests a million calls
  // deep to the left.
  const std::size_t n = 1000000;
  // Different callees put one unexplained pair at the deepest node, next to the reshapes that the
  // arguments add on the way out.
  std::string first = "x = f";
  std::string second = "x = g";
  for (std::size_t i = 0; i < n; ++i) {
    first += "('s')";
    second += "(`s`)";
  }
  Allocator arena;
  ParseOutput a = parse(arena, first, ParseOptions{}, SourceType::js_script());
  ParseOutput b = parse(arena, second, ParseOptions{}, SourceType::js_script());
  ASSERT_TRUE(a.errors.empty() && b.errors.empty());
  std::vector<testing::TreeDifference> differences =
      testing::tree_differences(a.program, b.program);
  // One reshape for each of the n arguments, plus the `f`/`g` pair. This has to stop the test on
  // failure, because the next line indexes the first element.
  ASSERT_EQ(differences.size(), n + 1);
  EXPECT_EQ(summary(differences[0]), "unexplained Identifier Identifier");
  std::size_t templates = 0;
  for (const testing::TreeDifference& d : differences) {
    if (d.reshape == Reshape::StringAsTemplate) ++templates;
  }
  // With n + 1 entries and the first one unexplained, n templates means that every other entry is
  // the string reshape.
  EXPECT_EQ(templates, n);
}

// The offset 20 is where `2` starts in the first text; the `3` sits at 16 in the second, which the
// message does not give. Double brackets mark the node within each program's own text.
TEST(TreeDiff, DescribesTheTextAtBothNodes) {
  Allocator arena;
  ParseOutput first =
      parse(arena, "let total = price * 2;", ParseOptions{}, SourceType::js_script());
  // Spaced differently on purpose: the shifted positions must not count as differences, so only
  // the literals are reported.
  ParseOutput second = parse(arena, "let total=price*3;", ParseOptions{}, SourceType::js_script());
  std::vector<testing::TreeDifference> differences =
      testing::tree_differences(first.program, second.program);
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(testing::describe(differences[0], first.program, second.program),
            "unexplained: NumericLiteral at 20 `let total = price * [[2]];` reads back as "
            "NumericLiteral `let total=price*[[3]];`");
}

}  // namespace
}  // namespace velk
