// Declarations: which repeats merge, which are reported, and where `var` lands.

#include <gtest/gtest.h>

#include "semantic_run.h"

namespace velk::testing {
namespace {

// `symbols` lists name:flags@scope, with the flags in hexadecimal and 0 as the outermost scope.
// Merged declarations share one entry with their flags combined: a function (20) and a `var` (1)
// of one name give 21.
struct DeclarationCase {
  const char* source;
  const char* symbols;
  const char* errors;  // one message per line
  SourceType type = SourceType::js_script();
};

class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

// The source must parse without errors first, since the symbols and semantic errors of a broken
// program would say nothing about declarations. Both are then compared in full, so an extra symbol
// or message fails too.
TEST_P(DeclarationTest, DeclaresAndReports) {
  const DeclarationCase& c = GetParam();
  SemanticRun run(c.source, c.type);
  ASSERT_EQ(std::string_view(run.parse_errors()), "") << c.source;
  EXPECT_EQ(std::string_view(run.symbols()), c.symbols) << c.source;
  EXPECT_EQ(std::string_view(run.semantic_errors()), c.errors) << c.source;
}

// Each message ends in a newline because the errors are compared as one text with a message per
// line.
constexpr const char* kA = "Identifier `a` has already been declared\n";
constexpr const char* kF = "Identifier `f` has already been declared\n";
constexpr const char* kX = "Identifier `x` has already been declared\n";

// A reported repeat still merges: `{ var x; } let x;` gives one x with flags 3. A `var` also takes
// the symbol outward, so in `{ let x; { var x; } }` x keeps flag 2 but is listed in scope 0.
// Repeated parameters pass only in a plain function of a sloppy script; strict mode, an arrow
// function or a default value makes them an error. Two enums of one name share a symbol while each
// body has its own scope, hence A in 1 and B in 2.
INSTANTIATE_TEST_SUITE_P(
    Programs, DeclarationTest,
    ::testing::Values(DeclarationCase{"let a; let a;", "a:2@0", kA},
                      DeclarationCase{"var a; var a;", "a:1@0", ""},
                      DeclarationCase{"function f() {} var f;", "f:21@0", ""},
                      DeclarationCase{"{ var x; } let x;", "x:3@0", kX},
                      DeclarationCase{"{ let x; { var x; } }", "x:2@0", kX},
                      DeclarationCase{"{ var x; let x; }", "x:3@0", kX},
                      DeclarationCase{"function f(a, a) {}", "f:20@0 a:1@1", ""},
                      DeclarationCase{"'use strict'; function f(a, a) {}", "f:20@0 a:1@1", kA},
                      DeclarationCase{"(a, a) => {};", "a:1@1", kA},
                      DeclarationCase{"function f(a, a = 1) {}", "f:20@0 a:1@1", kA},
                      DeclarationCase{"let f; if (x) function f() {}", "f:22@0", ""},
                      DeclarationCase{"let f; function f() {}", "f:22@0", kF},
                      DeclarationCase{"var f; function f() {}", "f:21@0", ""},
                      DeclarationCase{"var f; function f() {}", "f:21@0", kF, kTypeScript},
                      DeclarationCase{"class C {}; var C;", "C:9@0",
                                      "Identifier `C` has already been declared\n"},
                      DeclarationCase{"try {} catch (e) { let e; }", "e:13@3",
                                      "Identifier `e` has already been declared\n"},
                      DeclarationCase{"enum E { A } enum E { B }", "E:400@0 A:1000@1 B:1000@2", "",
                                      kTypeScript},
                      DeclarationCase{"const enum E {} enum E {}", "E:c00@0",
                                      "Identifier `E` has already been declared\n", kTypeScript},
                      DeclarationCase{"class C {} interface C {}", "C:208@0", "", kTypeScript}));

// Three declarations give three list entries but two errors, one for each repeat. The list
// includes the first declaration, with the flags it had on its own.
TEST(DeclarationTest, RedeclarationKeepsEveryDeclarationAndPointsAtBoth) {
  SemanticRun run("let a; let a; let a;");
  SymbolId a = run.symbol("a");
  const ArenaVector<Redeclaration>* list = run.scoping().redeclarations(a);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 3u);
  // Span holds start and end, while the SourceSpan of a label holds offset and length, so the same
  // `a` is (4, 5) here and (4, 1) below.
  EXPECT_EQ((*list)[0].span, Span(4, 5));
  EXPECT_EQ((*list)[1].span, Span(11, 12));
  EXPECT_EQ((*list)[2].span, Span(18, 19));
  EXPECT_EQ((*list)[0].flags, SYMBOL_BLOCK_SCOPED);

  ASSERT_EQ(run.result->errors.size(), 2u);
  const Vec<LabeledSpan>* labels = run.result->errors[0].label_list();
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->size(), 2u);
  EXPECT_EQ((*labels)[0].span, SourceSpan(4, 1));
  EXPECT_EQ(*(*labels)[0].label_text(), "`a` has already been declared here");
  EXPECT_EQ((*labels)[1].span, SourceSpan(11, 1));
  EXPECT_EQ(*(*labels)[1].label_text(), "It can not be redeclared here");
  EXPECT_FALSE((*labels)[0].primary || (*labels)[1].primary);
}

// Every name bound inside nested patterns, defaults and rest elements gets a symbol. `b` is only a
// property key and the hole binds nothing, so neither is listed.
TEST(DeclarationTest, IdentifiersCarryTheirSymbols) {
  SemanticRun run("var { a, b: [c, , d = 1], ...e } = o; function f(g, ...h) {}");
  EXPECT_EQ(std::string_view(run.symbols()), "a:1@0 c:1@0 d:1@0 e:1@0 f:20@0 g:1@1 h:1@1");
  const auto& declarator = run.output.program.body[0].as_variable_declaration()->declarations[0];
  const ObjectPattern& pattern = *declarator.id.kind.as_object_pattern();
  EXPECT_EQ(pattern.properties[0].value.kind.as_binding_identifier()->symbol_id, run.symbol("a"));
  EXPECT_EQ(pattern.rest->argument.kind.as_binding_identifier()->symbol_id, run.symbol("e"));
  EXPECT_EQ(run.scoping().symbol_declaration_ids[run.symbol("a")].index(), 2u);
}

// The comment marks just the function right after it, so `g` stays unmarked although it follows
// `f`. For an arrow function the mark lands on the variable it initializes.
TEST(DeclarationTest, PureFunctionsAreRecorded) {
  SemanticRun run(
      "/* @__NO_SIDE_EFFECTS__ */ function f() {} function g() {}"
      " const h = /* @__NO_SIDE_EFFECTS__ */ () => {};");
  const Scoping& scoping = run.scoping();
  EXPECT_TRUE(scoping.is_no_side_effects_symbol(run.symbol("f")));
  EXPECT_FALSE(scoping.is_no_side_effects_symbol(run.symbol("g")));
  EXPECT_TRUE(scoping.is_no_side_effects_symbol(run.symbol("h")));
}

}  // namespace
}  // namespace velk::testing
