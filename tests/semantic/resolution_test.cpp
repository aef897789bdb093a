// Which declaration every identifier reference resolves to, for small programs.

#include <gtest/gtest.h>

#include "semantic_run.h"

namespace velk::testing {
namespace {

struct ResolutionCase {
  const char* source;
  const char* symbols;     // name:flags@scope, in declaration order
  const char* references;  // name[:flags]=symbol index, or =g for a global
  SourceType type = SourceType::js_script();
};

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, ResolvesEveryReference) {
  const ResolutionCase& c = GetParam();
  SemanticRun run(c.source, c.type);
  ASSERT_EQ(std::string_view(run.parse_errors()), "") << c.source;
  EXPECT_EQ(std::string_view(run.symbols()), c.symbols) << c.source;
  EXPECT_EQ(std::string_view(run.references()), c.references) << c.source;
  EXPECT_TRUE(run.resolution_is_consistent()) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ResolutionTest,
    ::testing::Values(
        // Resolution waits for the end of the scope, so a later declaration still captures.
        ResolutionCase{"x; let x;", "x:2@0", "x=0"},
        ResolutionCase{"let x; { x; }", "x:2@0", "x=0"},
        ResolutionCase{"let x; function f() { let x; x; } x;", "x:2@0 f:20@0 x:2@1", "x=2 x=0"},
        // Parameter defaults see the parameters only, never the body's declarations.
        ResolutionCase{"function f(a = b) { var b; }", "f:20@0 a:1@1 b:1@1", "b=g"},
        ResolutionCase{"function f() { return g; }", "f:20@0", "g=g"},
        ResolutionCase{"function f() { return arguments; }", "f:20@0", "arguments=g"},
        // Function names: a declaration's in the enclosing scope, an expression's in its own.
        ResolutionCase{"function f() {} f;", "f:20@0", "f=0"},
        ResolutionCase{"(function f() { f; });", "f:20@1", "f=0"},
        ResolutionCase{"var g = function g() { var g; };", "g:1@0 g:20@1 g:1@1", ""},
        // Class names likewise.
        ResolutionCase{"class C extends D { m() { C; } }", "C:8@0", "D=g C=0"},
        ResolutionCase{"(class C { m() { C; } });", "C:8@1", "C=0"},
        // `var` hoists out of blocks to the function scope.
        ResolutionCase{"function f() { { var v; } v; }", "f:20@0 v:1@1", "v=1"},
        ResolutionCase{"for (let i = 0; i < n; i++) { let j; }", "i:2@1 j:2@2", "i=0 n=g i:3=0"},
        ResolutionCase{"switch (x) { case 1: let a; }", "a:2@1", "x=g"},
        // The catch parameter ends up in the body block's scope.
        ResolutionCase{"try {} catch (e) { e; }", "e:11@3", "e=0"},
        ResolutionCase{"try {} catch ({ a = b }) { a; }", "a:12@3", "b=g a=0"},
        ResolutionCase{"try {} catch (e) { var e = 1; } e;", "e:11@0", "e=0"},
        // Reads, writes and read-writes.
        ResolutionCase{"let a; a = 1; a += 1; a ||= 2; a++; a.b = 1; a.b++; a[a] = 1;", "a:2@0",
                       "a:2=0 a:3=0 a:3=0 a:3=0 a=0 a=0 a=0 a=0"},
        ResolutionCase{"[a, b = c] = d; ({ x: a, b = c } = d); for (a of b);", "",
                       "a:2=g b:2=g c=g d=g a:2=g b:2=g c=g d=g a:2=g b=g"},
        // Labels and property names are no references.
        ResolutionCase{"a: for (;;) { break a; } o.p; ({ p: 1 });", "", "o=g"},
        ResolutionCase{"import a from 'm'; import { b as c } from 'm'; export { a, c as d };",
                       "a:40@0 c:40@0", "a=0 c=1", SourceType::js_module()},
        ResolutionCase{"export default a;", "", "a:5=g", SourceType::js_module()},
        ResolutionCase{"export default a + 1;", "", "a=g", SourceType::js_module()},
        ResolutionCase{"export { a } from 'm'; export * as b from 'm';", "", "",
                       SourceType::js_module()},
        ResolutionCase{"let v; export default v;", "v:2@0", "v=0", SourceType::js_module()},
        ResolutionCase{"`${x}${y}`; f(...a, b);", "", "x=g y=g f=g a=g b=g"},
        // Blocks without bindings hand their references on untouched, to the first scope out
        // that binds the name, however many of them lie between.
        ResolutionCase{"let x; function f() { { { { x; y; } } } { let y; { { y; x; } } } }",
                       "x:2@0 f:20@0 y:2@5", "x=0 y=g y=2 x=0"},
        // A `var` hoisted past several blocks captures the references in its sibling blocks,
        // and parameters capture theirs before the body declares anything.
        ResolutionCase{"function f(a = v, b = a) { { { var v; } } { { v; a; } } } v;",
                       "f:20@0 a:1@1 b:1@1 v:1@1", "v=g a=1 v=3 a=1 v=g"}));

constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
constexpr SourceType kDts{Language::TypeScriptDefinition, ModuleKind::Module,
                          LanguageVariant::Standard};

// Ambient declarations bind no value: their value uses read the name as a global does, while
// type uses still find them. The declarations keep their symbols, marked ambient (0x10000).
INSTANTIATE_TEST_SUITE_P(
    Ambient, ResolutionTest,
    ::testing::Values(
        ResolutionCase{"declare const a: number; a;", "a:10006@0", "a=g", kTs},
        ResolutionCase{"declare class C {} let c: C = C;", "C:10008@0 c:2@0", "C:4=0 C=g", kTs},
        ResolutionCase{"declare namespace N { const x: number; } N; x;", "N:18000@0 x:10006@1",
                       "N=g x=g", kTs},
        ResolutionCase{"declare global { var g: number; } g;", "g:10001@1", "g=g", kTs},
        ResolutionCase{"const a = 1; a;", "a:10006@0", "a=g", kDts},
        // A runtime declaration merged with an ambient one is the runtime binding.
        ResolutionCase{"function N() {} declare namespace N { const x: number; } N;",
                       "N:8020@0 x:10006@2", "N=0", kTs},
        ResolutionCase{"declare var v: number; var v = 1; v;", "v:1@0", "v=0", kTs}));

// In a later block of a merged enum or namespace, the members earlier blocks declare (every
// enum member, a namespace's exports) come ahead of outer bindings: such a reference binds
// nothing. Names an earlier block keeps to itself still reach the outer binding.
INSTANTIATE_TEST_SUITE_P(
    MergedDeclarations, ResolutionTest,
    ::testing::Values(
        ResolutionCase{"const A = 5; enum E { A = 1 } enum E { B = A + 1 }",
                       "A:6@0 E:400@0 A:1000@1 B:1000@2", "A=g", kTs},
        ResolutionCase{"const v = 1; namespace N { export const v = 2; } "
                       "namespace N { export function g() { return v; } }",
                       "v:6@0 N:8000@0 v:6@1 g:20@2", "v=g", kTs},
        ResolutionCase{
            "const P = 1; namespace S { export const q = 2; } namespace N { export import P = S; } "
            "namespace N { P; }",
            "P:6@0 S:8000@0 q:6@1 N:8000@0 P:40@2", "S=1 P=g", kTs},
        ResolutionCase{"const v = 1; namespace N { const v = 2; } namespace N { v; }",
                       "v:6@0 N:8000@0 v:6@1", "v=0", kTs},
        // Enum blocks see earlier enum members, namespace blocks earlier exports; the
        // compiler leaves other names to the outer bindings.
        ResolutionCase{"const f = 1; namespace E { export const f = 2; } enum E { X = f }",
                       "f:6@0 E:8400@0 f:6@1 X:1000@2", "f=0", kTs},
        ResolutionCase{"const Up = 1; enum D { Up } namespace D { Up; }",
                       "Up:6@0 D:8400@0 Up:1000@1", "Up=0", kTs},
        ResolutionCase{"const A = 5; enum E { A = 1 } enum F { B = A }",
                       "A:6@0 E:400@0 A:1000@1 F:400@0 B:1000@2", "A=0", kTs}));

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// Each symbol lists its references in the order they were made, and so does each global name,
// whichever scopes they were made in and whenever those scopes resolved them.
TEST(ResolutionTest, ReferencesAreListedInTheOrderTheyWereMade) {
  SemanticRun run(
      "let x; g; function f(a = x, b = g) { x; { g; { x; } } } x; { g; x; } "
      "function h() { { x; } g; }");
  ASSERT_EQ(std::string_view(run.parse_errors()), "");
  auto made_order = [&](std::string_view name) {
    Vec<ReferenceId> ids;
    for (std::uint32_t i = 0; i < run.scoping().references_len(); ++i) {
      ReferenceId id = ReferenceId::from_index(i);
      if (run.reference_name(id) == name) ids.push_back(id);
    }
    return ids;
  };
  auto listed = [](const ArenaVector<ReferenceId>& list) {
    return Vec<ReferenceId>(list.begin(), list.end());
  };
  EXPECT_EQ(listed(run.scoping().resolved_references(run.symbol("x"))), made_order("x"));
  EXPECT_EQ(made_order("x").size(), 6u);
  EXPECT_EQ(listed(run.scoping().root_unresolved_references().at("g")), made_order("g"));
  EXPECT_EQ(made_order("g").size(), 5u);
}

// A string local without `from` is an error the parser reports; its export flags must not
// reach the next identifier.
TEST(ResolutionTest, ExportFlagsDoNotLeakPastAStringLocal) {
  SemanticRun run("export { 'a' as b }; c;", SourceType::js_module());
  EXPECT_NE(std::string_view(run.parse_errors()), "");
  EXPECT_EQ(std::string_view(run.references()), "c=g");
}

}  // namespace
}  // namespace velk::testing
