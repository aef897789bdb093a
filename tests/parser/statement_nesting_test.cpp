// Deeply nested statements, functions, classes and patterns stop with one error instead of
// exhausting the native stack, also on a thread with a small stack like a Worker's.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "span/limits.h"
#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// The full size is reserved first, so even a hundred thousand pieces are appended without
// reallocating. Zero times gives an empty string.
std::string repeat(std::string_view piece, std::uint32_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::uint32_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

// The name stands for the source in failure texts, since printing a source of this size would be
// useless.
struct DeepCase {
  const char* name;
  std::string source;
};

// A hundred times the limit of 1000 levels that the expected message states.
constexpr std::uint32_t kDeep = 100000;

// With `{`, an empty middle, `}` and depth 2 this gives `{{}}`. Prefix forms such as `if (a) `
// pass an empty close.
std::string deep_source(const char* open, const char* middle, const char* close,
                        std::uint32_t depth) {
  return repeat(open, depth) + middle + repeat(close, depth);
}

std::string else_if_chain(std::uint32_t depth) {
  // Each `else if` is an `if` inside the previous `else`, so the chain nests in the tree although
  // the text looks flat. Depth 2 gives three `if` statements.
  return "if (a) b;" + repeat(" else if (a) b;", depth);
}

// Runs `body` on a thread whose stack is about as small as a Node Worker's.
template <class F>
void on_small_stack(F body) {
  struct Call {
    F* body;
    // pthread_create takes a plain function with one untyped argument, so the callable travels
    // through a pointer to Call.
    static void* run(void* self) {
      (*static_cast<Call*>(self)->body)();
      return nullptr;
    }
  } call{&body};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 4 MiB, set explicitly so that the result does not depend on the platform's default thread
  // stack.
  pthread_attr_setstacksize(&attributes, 4u << 20);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, &Call::run, &call), 0);
  // The thread uses `call` and whatever the body captured by reference, both on the caller's
  // stack, so it must end before this function returns.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(StatementNesting, DeepNestingStopsWithOneError) {
  const DeepCase cases[] = {
      {"blocks", deep_source("{", "", "}", kDeep)},
      {"functions", deep_source("function f() {", "", "}", kDeep)},
      {"if statements", deep_source("if (a) ", "b;", "", kDeep)},
      {"labels", deep_source("l: ", "b;", "", kDeep)},
      {"while loops", deep_source("while (a) ", "b;", "", kDeep)},
      {"for loops", deep_source("for (;;) ", "b;", "", kDeep)},
      {"classes", deep_source("class A { m() {", "", "} }", kDeep)},
      {"static blocks", deep_source("class A { static {", "", "} }", kDeep)},
      {"array patterns", "let " + deep_source("[", "a", "]", kDeep) + " = b;"},
      {"object patterns", "let " + deep_source("{a: ", "b", "}", kDeep) + " = c;"},
      {"parameters", deep_source("function f(a = function (b = ", "c", ") {}) {}", kDeep)},
  };
  for (const DeepCase& c : cases) {
    on_small_stack([&] {
      ParseRun run(c.source, SourceType::js_script());
      // Leaves just the lambda when it fails, which protects the index below and lets the loop go
      // on with the next case.
      ASSERT_EQ(run.output.errors.size(), 1u) << c.name << "\n" << run.messages();
      EXPECT_EQ(run.output.errors[0].message(), "Nesting is too deep: more than 1000 levels")
          << c.name;
      EXPECT_TRUE(run.output.aborted) << c.name;
      EXPECT_EQ(run.statement_count(), 0u) << c.name;
    });
  }
}

TEST(StatementNesting, NestingWithinTheLimitParses) {
  // Functions are tried at 400 levels only, so this does not promise that 900 nested functions
  // fit.
  const DeepCase cases[] = {
      {"blocks", deep_source("{", "", "}", 900)},
      {"else if chain", else_if_chain(900)},
      {"functions", deep_source("function f() {", "", "}", 400)},
  };
  for (const DeepCase& c : cases) {
    ParseRun run(c.source, SourceType::js_script());
    EXPECT_EQ(run.messages(), "") << c.name;
    // Counts top-level statements: 900 nested blocks are one.
    EXPECT_EQ(run.statement_count(), 1u) << c.name;
  }
}

TEST(StatementNesting, LongStatementListsAreNoNesting) {
  ParseRun run(repeat("a; if (b) { c } else d;\n", 100000), SourceType::js_script());
  EXPECT_EQ(run.messages(), "");
  // Each repetition adds two top-level statements, `a;` and the `if`; the inner `c` and `d` are
  // not counted. Depth must drop back after each statement, or this list would hit the limit.
  EXPECT_EQ(run.statement_count(), 200000u);
}

// Cut anywhere, a text full of statements, classes and module items still yields a program and
// diagnostics; a parse that stopped at a fatal error leaves an empty program.
TEST(StatementNesting, EveryPrefixOfAStatementRichTextParses) {
  constexpr std::string_view kText =
      "import a, { b as c } from 'm' with { type: 'json' };\n"
      "export default class extends a { static #x = 1; get y() { return 1 } static { this.z } }\n"
      "export const { d, e: [f, ...g] } = h;\n"
      "label: for (let i = 0, j; i < 1; i++) { if (i) continue label; else break; }\n"
      "for await (const [k, v] of w) try { throw k } catch ({ message }) {} finally {}\n"
      "async function* gen(a = 1, { b } = {}, ...rest) { yield* rest; await using x = y; }\n"
      "switch (a) { case 1: let q = 2; default: do q++; while (q < 3) }\n"
      "with (o) { using r = s; }\n"
      "export * as ns from 'n'; export { a as 'str' };\n";
  // Runs from the empty text up to and including the full one.
  for (std::size_t cut = 0; cut <= kText.size(); ++cut) {
    ParseRun run(kText.substr(0, cut));
    // Prefixes that do not abort have no expectation beyond returning from the parse, since many
    // are cut inside a construct.
    if (run.output.aborted) {
      EXPECT_EQ(run.statement_count(), 0u) << kText.substr(0, cut);
      EXPECT_FALSE(run.output.errors.empty()) << kText.substr(0, cut);
    }
  }
  // Proves that the uncut text is valid, so errors in the prefixes come from the cut.
  ParseRun whole(kText);
  EXPECT_EQ(whole.messages(), "");
}

}  // namespace
}  // namespace velk
