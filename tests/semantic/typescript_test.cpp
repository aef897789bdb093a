// TypeScript: type-only bindings, type references, namespaces and enums.

#include <gtest/gtest.h>

#include "semantic_run.h"

namespace velk::testing {
namespace {

// Runs small TypeScript programs through parsing and analysis and compares the resulting symbols
// and references with short expected texts. What is tested is that values and types are resolved
// apart: a reference carries flags saying which kind of use it is, and a binding of the wrong kind
// is passed over on the way out through the scopes. SemanticRun does the work and the rendering;
// the separate tests after the table cover the scopes of modules and the names used in JSX.
struct TypeScriptCase {
  const char* source;
  const char* symbols;
  const char* references;
  SourceType type = kTypeScript;
};

class TypeScriptTest : public ::testing::TestWithParam<TypeScriptCase> {};

// A parse error ends the case at once, since tables built from a program that did not parse as
// intended would only add misleading failures.
TEST_P(TypeScriptTest, ResolvesValuesAndTypesApart) {
  const TypeScriptCase& c = GetParam();
  SemanticRun run(c.source, c.type);
  ASSERT_EQ(std::string_view(run.parse_errors()), "") << c.source;
  EXPECT_EQ(std::string_view(run.symbols()), c.symbols) << c.source;
  EXPECT_EQ(std::string_view(run.references()), c.references) << c.source;
  // Unresolved names such as `A` in `let v: A.B.C` become globals and are no semantic error, nor
  // is a class merged with an interface of the same name.
  EXPECT_EQ(std::string_view(run.semantic_errors()), "") << c.source;
  // The text above shows which symbol a reference points to; this checks the way back, that the
  // symbol lists the reference exactly once.
  EXPECT_TRUE(run.resolution_is_consistent()) << c.source;
}

// In `type T = 1; function f(T) { { { let v: T = T; } } }` the annotation gives `T:4=0`, the
// alias, because the parameter is no type, while the initializer gives `T=2`, the parameter.
INSTANTIATE_TEST_SUITE_P(
    Programs, TypeScriptTest,
    ::testing::Values(
        // A value used in a type resolves as a type reference.
        TypeScriptCase{"let x; type T = typeof x;", "x:2@0 T:100@0", "x:4=0"},
        // An interface is no value.
        TypeScriptCase{"interface I {} I; let v: I;", "I:200@0 v:2@0", "I=g I:4=0"},
        // A value binding in between does not capture a type use of its name, even through
        // blocks: the type use goes on out to the type.
        TypeScriptCase{"type T = 1; function f(T) { { { let v: T = T; } } }",
                       "T:100@0 f:20@0 T:1@2 v:2@4", "T:4=0 T=2"},
        TypeScriptCase{"class C {} interface C {} let a: C = new C();", "C:208@0 a:2@0",
                       "C:4=0 C=0"},
        TypeScriptCase{"interface I {} export { I };", "I:200@0", "I:4=0"},
        TypeScriptCase{"let X; export { X }; export type { X as Y };", "X:2@0", "X=0 X:4=g"},
        TypeScriptCase{"let v: A.B.C; type T = typeof x.y;", "v:2@0 T:100@0", "A:4=g x:8=g"},
        TypeScriptCase{"interface I { [k]: number; a: typeof b; c: d }", "I:200@0",
                       "k:8=g b:8=g d:4=g"},
        TypeScriptCase{"type X<T> = T extends infer U ? U : V;", "X:100@0 T:2000@1 U:2000@2",
                       "T:4=1 U:4=2 V:4=g"},
        TypeScriptCase{"(a as T) = 1; a! = 1; (<T>a) = 1;", "", "a:2=g T:4=g a:2=g T:4=g a:2=g"},
        TypeScriptCase{"function f<T>(a: T): T { return a; }", "f:20@0 T:2000@1 a:1@1",
                       "T:4=1 T:4=1 a=2"},
        TypeScriptCase{"import type { A } from 'm'; import { type B, C } from 'm'; let v: A;",
                       "A:80@0 B:80@0 C:40@0 v:2@0", "A:4=0"},
        TypeScriptCase{"import x = require('m'); import y = x.z;", "x:40@0 y:40@0", "x=0"},
        TypeScriptCase{"export = a;", "", "a:5=g"}, TypeScriptCase{"export = a.b;", "", "a=g"},
        TypeScriptCase{"enum E { A = 1, B = A }", "E:400@0 A:1000@1 B:1000@1", "A=1"},
        // Namespaces: values make a value namespace, types only a type namespace.
        TypeScriptCase{"namespace N { export const x = 1; }", "N:8000@0 x:6@1", ""},
        TypeScriptCase{"namespace N { type T = 1; }", "N:4000@0 T:100@1", ""},
        TypeScriptCase{"namespace N { }", "N:4000@0", ""},
        TypeScriptCase{"namespace N { const enum E { A } }", "N:8000@0 E:800@1 A:1000@2", ""},
        TypeScriptCase{"namespace N { interface I {} export { I }; }", "N:4000@0 I:200@1", "I:4=1"},
        TypeScriptCase{"namespace N { class C {} export { C }; }", "N:8000@0 C:8@1", "C=1"},
        TypeScriptCase{"type T = 1; namespace N { export { T }; }", "T:100@0 N:4000@0", "T:4=0"},
        TypeScriptCase{"namespace N { export { x }; }", "N:8000@0", "x:5=g"},
        TypeScriptCase{"namespace A.B { let x; }", "A:8000@0 B:8000@1 x:2@2", ""},
        // An export list that names the namespace itself must not send the analysis round in
        // circles.
        TypeScriptCase{"namespace N { export { N }; }", "N:4000@0", "N:4=0"}));

TEST(TypeScriptTest, ModuleScopes) {
  constexpr SourceType script{Language::TypeScript, ModuleKind::Script, LanguageVariant::Standard};
  SemanticRun strict("namespace N { 'use strict'; } namespace M { }", script);
  ASSERT_EQ(std::string_view(strict.parse_errors()), "");
  // The directive adds the strict bit to N alone (20 becomes 21); its sibling M stays at 20.
  EXPECT_EQ(std::string_view(strict.scopes()), "2 21<0 20<0");
  SemanticRun ambient("declare module 'm';", kTypeScript);
  ASSERT_EQ(std::string_view(ambient.parse_errors()), "");
  // A module declared without a body still opens a scope, strict because its parent is. Its name
  // is a string, so no symbol is created.
  EXPECT_EQ(std::string_view(ambient.scopes()), "3 21<0");
  EXPECT_EQ(std::string_view(ambient.symbols()), "");
}

TEST(TypeScriptTest, JsxNamesRefer) {
  SemanticRun run("<Foo.Bar a={b} />; <div />; <X></X>;", kJsx);
  ASSERT_EQ(std::string_view(run.parse_errors()), "");
  // `div` is an intrinsic element and no reference, `Bar` is only a property, and `X` counts once
  // for the opening tag and once for the closing one.
  EXPECT_EQ(std::string_view(run.references()), "Foo=g b=g X=g X=g");
}

}  // namespace
}  // namespace velk::testing
