// The driver: the loop's stop rules, the reference clean-up and what a run without folds leaves.

#include "minifier/driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "compress_support.h"
#include "fold_table.h"
#include "minifier/peephole/peephole.h"
#include "minifier/reference_upkeep.h"
#include "parser/parser.h"
#include "semantic/semantic.h"
#include "traverse/slots.h"
#include "traverse/visitor.h"

namespace velk {
namespace {

TEST(CompressLoop, StopsAfterAnUnchangedPassOrAtTheLimit) {
  const struct {
    std::optional<std::uint8_t> max_iterations;
    std::uint8_t iteration;
    bool changed;
    bool another;
  } cases[] = {
      {std::nullopt, 0, false, false},  // nothing changed: done at once
      {std::nullopt, 10, true, true},
      {std::nullopt, 11, true, false},  // the twelfth pass is the last
      {0, 0, true, false},              // maxIterations 0: one pass, whatever it changed
      {1, 0, true, true},
      {255, 254, true, true},  // up to 256 passes
      {255, 255, true, false},
  };
  for (const auto& c : cases) {
    PeepholePass pass;
    pass.max_iterations = c.max_iterations;
    pass.iteration = c.iteration;
    pass.changed = c.changed;
    EXPECT_EQ(another_pass_follows(pass), c.another)
        << "max " << (c.max_iterations ? int(*c.max_iterations) : -1) << " at " << int(c.iteration)
        << (c.changed ? " changed" : "");
  }
}

struct Analysed {
  explicit Analysed(std::string_view source)
      : text(source), output(parse(arena, text, ParseOptions{}, SourceType::js_module())) {}
  Scoping analyse() {
    return SemanticResult::take_scoping(SemanticBuilder::create().build(output.program));
  }
  Allocator arena;
  std::string text;
  ParseOutput output;
};

TEST(CompressLoop, ARunWithoutFoldsIsOnePassAndOnlyTheMangledScopingIsKept) {
  for (std::optional<std::uint8_t> max_iterations : {std::optional<std::uint8_t>(), {0}, {255}}) {
    for (bool mangle : {false, true}) {
      Analysed run("let x = 1; function f(a) { return a + x; } f(2);");
      MinifierSettings settings;
      settings.compress = CompressSettings::defaults();
      settings.compress->max_iterations = max_iterations;
      if (mangle) settings.mangle = MangleSettings{};
      MinifierOutput output = run_minifier(settings, run.arena, run.output.program);
      EXPECT_EQ(output.pass_count, 0);
      // The compressor's tables are dropped; the mangler's reach the printer.
      EXPECT_EQ(output.scoping.has_value(), mangle);
      // The tables were built: every scope-bearing record carries its scope.
      EXPECT_TRUE(run.output.program.scope_id.is_some());
    }
  }
  Analysed off("f();");
  MinifierOutput output = run_minifier(MinifierSettings{}, off.arena, off.output.program);
  EXPECT_EQ(output.pass_count, 0);
  EXPECT_FALSE(output.scoping.has_value());
  // Without compression or mangling no semantic analysis runs.
  EXPECT_TRUE(off.output.program.scope_id.is_none());
}

// `x;` statements of the program whose references are `x`'s resolved ones.
std::uint32_t x_uses(const PeepholeState& state) {
  const Scoping& scoping = state.scoping.scoping;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    SymbolId symbol = SymbolId::from_index(i);
    if (scoping.symbol_name(symbol) == "x") return scoping.resolved_references(symbol).size();
  }
  return 0;
}

TEST(StaleReferences, RemovedOnlyAfterAPassThatChangedTheTree) {
  for (bool changed : {true, false}) {
    Analysed run("let x = 1; x; x; y;");
    PeepholeState state(CompressSettings::defaults(), run.output.program.source_type, run.analyse(),
                        run.arena);
    ASSERT_EQ(x_uses(state), 2u);
    // A rewrite drops the first use.
    take_expression(run.output.program.body[1].as_expression_statement()->expression, run.arena);
    PeepholePass pass;
    EXPECT_EQ(finish_pass(pass, changed, run.output.program, state), changed);
    EXPECT_EQ(pass.changed, changed);
    EXPECT_EQ(x_uses(state), changed ? 1u : 2u);
    if (!changed) continue;
    // Every reference still listed is in the tree.
    FlatHashSet<ReferenceId> present;
    ReferenceCollector collector(present);
    for (Statement statement : run.output.program.body) collector.visit_statement(statement);
    for (ReferenceId id : collect_resolved_reference_ids(state.scoping.scoping)) {
      EXPECT_TRUE(present.contains(id));
    }
  }
}

SymbolId symbol_named(const PeepholeState& state, std::string_view name) {
  const Scoping& scoping = state.scoping.scoping;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    if (scoping.symbol_name(SymbolId::from_index(i)) == name) return SymbolId::from_index(i);
  }
  return SymbolId::none();
}

TEST(ReferenceUpkeep, ADiscardedReadIsCountedDownOnceInTheTablesAndTheRecordedCounts) {
  Analysed run("let x = 1; x; x;");
  PeepholeState state(CompressSettings::defaults(), run.output.program.source_type, run.analyse(),
                      run.arena);
  const SymbolId x = symbol_named(state, "x");
  ConstantBinding recorded;
  recorded.read_references = 2;
  state.symbol_constants.insert_or_assign(x, std::move(recorded));
  const IdentifierReference& first =
      *run.output.program.body[1].as_expression_statement()->expression.as_identifier();
  // A second word about the same node (or a node whose reference is gone) changes nothing: the
  // other read is still in the tree.
  for (int i = 0; i < 2; ++i) {
    forget_discarded_reference(first, state);
    EXPECT_EQ(x_uses(state), 1u);
    EXPECT_EQ(state.symbol_constants.find(x)->read_references, 1u);
  }
}

// One pass only: the conditional fold drops one of two reads, and the inlining at the end of the
// same body sees the single read left (it waited for the next pass's counts before).
TEST(ReferenceUpkeep, TheSamePassInlinesAfterAConditionalDropsARead) {
  const testing::FoldCase cases[] = {
      {"export function f() { const o = g(); return o ? o : h(); }",
       "export function f(){return g()||h()}"},
      {"export function f() { const o = g(); return o ? h() : o; }",
       "export function f(){return g()&&h()}"},
      // Still read twice after the fold.
      {"export function f() { const o = g(); k(o); return o ? o : h(); }",
       "export function f(){let o=g();return k(o),o||h()}", "two reads remain"},
  };
  CompressSettings one_pass = CompressSettings::defaults();
  one_pass.max_iterations = 0;
  testing::expect_rows(cases, one_pass);
}

TEST(RewrittenFunctions, ALaterPassWalksOnlyWhatHeldARewriteInThePassBefore) {
  RewrittenFunctions functions(4);
  const ScopeId outer = ScopeId::from_index(1);
  const ScopeId changed = ScopeId::from_index(2);
  const ScopeId untouched = ScopeId::from_index(3);
  // Pass 0 walks everything: `outer` holds `changed` (which has a rewrite) and `untouched`.
  EXPECT_TRUE(functions.walks(untouched, 0));
  functions.enter(false);
  functions.enter(false);
  EXPECT_TRUE(functions.leave(changed, 0, true));
  functions.enter(true);
  EXPECT_TRUE(functions.leave(untouched, 0, false)) << "what changed before stays changed";
  EXPECT_TRUE(functions.leave(outer, 0, true));
  EXPECT_TRUE(functions.walks(outer, 1));
  EXPECT_TRUE(functions.walks(changed, 1));
  EXPECT_FALSE(functions.walks(untouched, 1));
  EXPECT_TRUE(functions.walks(ScopeId::from_index(40), 1)) << "a scope made by a rewrite";
  // Pass 1 finds nothing more in `changed`: pass 2 leaves both out.
  functions.enter(false);
  functions.enter(false);
  EXPECT_FALSE(functions.leave(changed, 1, false));
  EXPECT_FALSE(functions.leave(outer, 1, false));
  EXPECT_FALSE(functions.walks(outer, 2));
  EXPECT_FALSE(functions.walks(changed, 2));
}

TEST(RewrittenFunctions, AChangedFactIsFollowedUpWhereverTheSymbolIsAndWhatEnclosesIt) {
  RewrittenFunctions functions(5);
  const ScopeId program = ScopeId::from_index(0);
  const ScopeId outer = ScopeId::from_index(1);
  const ScopeId reader = ScopeId::from_index(2);
  const ScopeId other = ScopeId::from_index(3);
  functions.set_enclosing(outer, program);
  functions.set_enclosing(reader, outer);
  functions.set_enclosing(other, program);
  const SymbolId symbol = SymbolId::from_index(7);
  functions.note_fact_changed(symbol);
  functions.note_fact_changed(symbol);
  const Vec<SymbolId> noted = functions.take_changed_facts();
  ASSERT_EQ(noted.size(), 1u) << "a symbol is listed once per pass";
  EXPECT_EQ(noted[0], symbol);
  EXPECT_TRUE(functions.take_changed_facts().empty());
  // The reader of the symbol, and the function around it, are walked in pass 1; nothing else is.
  functions.walk_next(reader, 0, program);
  EXPECT_TRUE(functions.walks(reader, 1));
  EXPECT_TRUE(functions.walks(outer, 1));
  EXPECT_FALSE(functions.walks(other, 1));
  // Listed again in the next pass.
  functions.note_fact_changed(symbol);
  EXPECT_EQ(functions.take_changed_facts().size(), 1u);
  // The setting for tests walks everything in every pass.
  functions.walk_every_function = true;
  EXPECT_TRUE(functions.walks(other, 1));
  EXPECT_TRUE(functions.walks(other, 2));
}

// A rewrite that a fact changed elsewhere makes possible is made: a reference, a write or a
// declaration that went, a function found empty after its callers were walked, a constant that
// became known. Each row gives the same with every function walked in every pass.
TEST(CompressLoop, AFactChangedElsewhereIsFollowedUpWhereTheSymbolIsUsed) {
  const testing::FoldCase cases[] = {
      // `g` is found empty after `a` was walked.
      {"export function a(){ g(); } function g(){} export const z = 1 + 2;",
       "export function a(){}export const z=3;"},
      // The dead write goes in the first pass; `x` is a constant in the second.
      {"function outer(){ let x = 1; const A = () => { if (false) x = 2; }; return [A, () => x + "
       "1] } use(outer)",
       "function outer(){return[()=>{},()=>2]}use(outer);"},
      // The dead read goes in the first pass; the write in `inner` is unused in the second.
      {"export function o(){ var x = 0; function inner(){ x = g(); } inner(); if (false) h(x); }",
       "export function o(){function inner(){g()}inner()}"},
      // `f` goes in the second pass without its body being walked: its call of `g` goes with it,
      // and `g` in the third.
      {"function g(){ h() } function f(){ g() } if (false) f();", ""},
      // The dead read after the jump goes in the first pass, which says so: `x` is unused in the
      // second.
      {"export function k(){ var x = g(); function h(){ x = 1 } h(); return; x; }",
       "export function k(){g()}"},
      // Still read: nothing to follow up.
      {"export function a(){ g(); } function g(){ h() }",
       "export function a(){g()}function g(){h()}", "`g` does something"},
  };
  CompressSettings every = CompressSettings::defaults();
  every.walk_every_function = true;
  testing::expect_rows(cases);
  testing::expect_rows(cases, every, SourceType::js_module(), " walking everything");
}

// A rewrite inside a nested function may enable one in the functions around it: those are walked
// again, down to where the rewrite was.
TEST(CompressLoop, ARewriteInANestedFunctionIsFollowedUpInTheFunctionsAroundIt) {
  const testing::FoldCase cases[] = {
      // The dead read of `a` goes in the first pass; `a` is unused in the second.
      {"export function f() { var a = g(); return function () { if (0) a; return 1; }; }",
       "export function f(){return g(),function(){return 1}}"},
      {"export function f() { var a = g(); return function () { return function () { if (0) a; "
       "return 1; }; }; }",
       "export function f(){return g(),function(){return function(){return 1}}}"},
      // `g` is left out of the second pass and of the clean-up after it; its read of `a` stays
      // counted, so `a` stays when the third pass meets its declarator.
      {"export function f() { var a = h(), b = k(); function g() { return a; } return [g, "
       "function () { if (0) b; return 1; }]; }",
       "export function f(){var a=h();k();function g(){return a}return[g,function(){return 1}]}"},
      // Private names are gathered while the class body is walked: a function that uses one is
      // walked in every pass, or `#x` would look unused once `n` has changed.
      {"export class A { #x = 1; m() { return () => this.#x; } n() { return 1 + 2; } }",
       "export class A{#x=1;m(){return()=>this.#x}n(){return 3}}"},
      {"export class A { #x = 1; m() { return class { k() { return () => this.#x; } }; } n() { "
       "return 1 + 2; } }",
       "export class A{#x=1;m(){return class{k(){return()=>this.#x}}}n(){return 3}}"},
  };
  testing::expect_rows(cases);
}

}  // namespace
}  // namespace velk
