// The joining helpers: logical chains built left-associated, sequences, block statements spliced
// into lists and the first statement of a loop body replaced.

#include "minifier/peephole/join.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/codegen.h"
#include "codegen/print_support.h"
#include "fold_table.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk {
namespace {

using testing::expect_folds;

// In the first row only `b` is joined with the call, so `a` still runs first and its value is
// still ignored; the result needs no parentheses because the comma binds looser than `&&`. In the
// other rows each inner test goes onto the right end of the chain built so far. `a&&(b&&c)` can
// lean left as `a&&b&&c` with the same value and order, while `(b||c)` keeps its parentheses
// because `||` binds looser than `&&`.
TEST(JoinLogicalLeftAssociative, AppliesToTheLastValueOfASequence) {
  expect_folds({
      // An if whose test is a sequence joins with its last value.
      {"if ((a, b)) c();", "a,b&&c();"},
      // The joined test and the nested if's test lean to the left.
      {"if (a) if (b || c) if (d) e();", "a&&(b||c)&&d&&e();"},
      {"if (a) if (b && c) d();", "a&&b&&c&&d();"},
  });
}

// A parsed script with its pass state, for calling the helpers directly.
struct Helpers {
  // Members are initialised in the order they are declared, so `arena` and `text` must stay
  // declared above `parsed`, whose initialiser uses both. `state` is optional because it can only
  // be filled in the body, once there is a program to build the scoping from.
  explicit Helpers(std::string_view source)
      : text(source), parsed(parse(arena, text, ParseOptions{}, SourceType::js_script())) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a parse error
    // is recorded and construction goes on.
    EXPECT_TRUE(parsed.errors.empty()) << source;
    state.emplace(CompressSettings::defaults(), parsed.program.source_type,
                  SemanticResult::take_scoping(SemanticBuilder::create().build(parsed.program)),
                  arena);
  }
  // The reference leads into the tree, so a test can assign a new expression in place. Statement
  // `i` must exist and be an expression statement; neither is checked here.
  Expression& expression(std::uint32_t i) {
    return parsed.program.body[i].as_expression_statement()->expression;
  }
  std::string print() {
    Codegen codegen = Codegen::create();
    codegen.with_options(testing::minified());
    return std::string(std::move(codegen).build(parsed.program).code);
  }
  Allocator arena;
  std::string text;
  ParseOutput parsed;
  std::optional<PeepholeState> state;
};

// A sequence on the left takes the right side as one more item, so `(c,d)` stays nested. When the
// left side is a plain expression, the items of the right sequence are laid out flat after it.
TEST(JoinIntoSequence, AppendsToASequenceOnTheLeftAndSpreadsOneOnTheRight) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"(a, b); (c, d);", "a,b,(c,d);"},
      {"a; (c, d);", "a,c,d;"},
      {"a; b;", "a,b;"},
  };
  for (const auto& c : cases) {
    Helpers run(c.source);
    SequenceExpression* joined =
        join_into_sequence(run.expression(0), run.expression(1), *run.state);
    // The joined sequence takes over the first statement and the second is removed; otherwise the
    // right operand would be printed twice.
    run.expression(0) = Expression(joined);
    run.parsed.program.body.remove(1);
    EXPECT_EQ(run.print(), c.expected) << c.source;
  }
}

TEST(AppendBlockStatements, SplicesBlocksWithoutBlockScopedDeclarations) {
  Helpers run("{ f(); var x; } { g(); let y; } { h(); function k() {} }");
  auto list = ArenaVector<Statement>(run.arena);
  for (Statement statement : run.parsed.program.body) {
    // Reset for each block, so that the check below sees the effect of this call alone.
    run.state->changed = false;
    append_block_statements(list, *statement.as_block_statement(), *run.state);
    // The list has two entries only after the first block, whose `f();` and `var x;` are spliced.
    // The blocks with `let y` and `function k` each go in whole, giving sizes 3 and 4, and must
    // leave the flag unset.
    EXPECT_EQ(run.state->changed, list.size() == 2) << list.size();
  }
  run.parsed.program.body = list;
  EXPECT_EQ(run.print(), "f();var x;{g();let y}{h();function k(){}}");
}

TEST(ReplaceFirstBodyStatement, DropsOrReplacesTheFirstStatement) {
  Helpers run(
      "for (;;) { if (a) break; g(); }"
      "for (;;) { if (a) break; let x; }"
      "for (;;) if (a) break;"
      "for (;;) { if (a) break; g(); h(); }"
      "for (;;) {}");
  // With no replacement the first statement is dropped. A body that is not a block is itself that
  // first statement, so the helper gets a null block and a flag saying so. The bare `if` and the
  // empty block both end up printed as `;`.
  for (std::uint32_t i = 0; i < run.parsed.program.body.size(); ++i) {
    ForStatement* loop = run.parsed.program.body[i].as_for_statement();
    const bool is_block = loop->body.is_block_statement();
    loop->body = replace_first_body_statement(loop->span, !is_block,
                                              is_block ? loop->body.as_block_statement() : nullptr,
                                              std::nullopt, *run.state);
  }
  // A block left with one statement stays a block: the block fold decides whether it may go.
  EXPECT_EQ(run.print(), "for(;;){g()}for(;;){let x}for(;;);for(;;){g();h()}for(;;);");

  Helpers replaced("for (;;) { if (a) break; g(); } for (;;) if (a) break;");
  for (Statement statement : replaced.parsed.program.body) {
    ForStatement* loop = statement.as_for_statement();
    const bool is_block = loop->body.is_block_statement();
    // A new node is made for each loop, so the two bodies do not share one statement in the tree.
    Statement replacement(replaced.arena.make<ExpressionStatement>(ExpressionStatement{
        Span(), Expression(replaced.arena.make<IdentifierReference>(
                    IdentifierReference{Span(), ArenaStringView("z"), ReferenceId()}))}));
    loop->body = replace_first_body_statement(loop->span, !is_block,
                                              is_block ? loop->body.as_block_statement() : nullptr,
                                              replacement, *replaced.state);
  }
  EXPECT_EQ(replaced.print(), "for(;;){z;g()}for(;;)z;");
}

}  // namespace
}  // namespace velk
