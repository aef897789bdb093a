// The scopes a program opens, their flags and parents.

#include <gtest/gtest.h>

#include "semantic_run.h"

namespace velk::testing {
namespace {

struct ScopeCase {
  const char* source;
  const char* scopes;  // flags<parent, in creation order
  SourceType type = SourceType::js_script();
};

class ScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeTest, OpensTheseScopes) {
  const ScopeCase& c = GetParam();
  SemanticRun run(c.source, c.type);
  ASSERT_EQ(std::string_view(run.parse_errors()), "") << c.source;
  EXPECT_EQ(std::string_view(run.scopes()), c.scopes) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ScopeTest,
    ::testing::Values(
        ScopeCase{"", "2"}, ScopeCase{"", "3", SourceType::js_module()},
        ScopeCase{"'use strict'; function f() {}", "3 5<0"},
        // A directive in a function body makes that function and its children strict.
        ScopeCase{"function f() { 'use strict'; { } } function g() {}", "2 5<0 1<1 4<0"},
        ScopeCase{"() => {}; async () => {};", "2 c<0 c<0"},
        // Class scopes and methods are strict even in a script.
        ScopeCase{"class A { constructor() {} m() {} get g() {} set s(v) {} static { } }",
                  "2 1<0 45<1 5<1 85<1 105<1 11<1"},
        ScopeCase{"({ get x() {}, set x(v) {}, m() {} });", "2 84<0 104<0 4<0"},
        ScopeCase{"for (;;) {} for (x in y) ; for (x of y) ; switch (x) {}",
                  "2 0<0 0<1 0<0 0<0 0<0"},
        ScopeCase{"try {} catch (e) {} finally {}", "2 0<0 200<0 0<2 0<0"},
        ScopeCase{"try {} catch {}", "2 0<0 200<0 0<2"},
        // `eval` marks its scope and every scope around it.
        ScopeCase{"function a() { function b() { function c() { eval('x'); } } } function d() {}",
                  "402 404<0 404<1 404<2 4<0"},
        ScopeCase{"function a() { (eval)('x'); eval?.('x'); }", "402 404<0"},
        ScopeCase{"function a() { eval?.('x'); window.eval('x'); }", "2 4<0"},
        // A `with` body's scope, and every scope around it, says that it contains one.
        ScopeCase{"function f(o) { with (o) { x; } }", "1002 1004<0 1000<1 0<2"}));

TEST(ScopeTest, EveryScopeOpeningNodeKnowsItsScope) {
  SemanticRun run("function f() { for (;;) { } } class C { static { } } try {} catch (e) {}");
  const Scoping& scoping = run.scoping();
  for (std::uint32_t i = 1; i < scoping.scopes_len(); ++i) {
    ScopeId scope = ScopeId::from_index(i);
    NodeId node = scoping.scope_node_ids[scope];
    EXPECT_NE(node.index(), 0u);
    EXPECT_EQ(run.nodes().entry(node).scope_id, scoping.scope_parent_ids[scope])
        << node_kind_name(run.nodes().kind(node));
  }
  EXPECT_EQ(run.output.program.scope_id, ScopeId::from_index(0));
}

TEST(ScopeTest, ChildListsFollowCreationOrder) {
  SemanticRun without("{ } { }");
  EXPECT_TRUE(without.scoping().scope_child_ids().empty());
  SemanticRun with("{ { } } { }", SourceType::js_script(), std::nullopt, true);
  const auto& children = with.scoping().scope_child_ids();
  ASSERT_EQ(children.size(), 4u);
  const ArenaVector<ScopeId>& root = children[ScopeId::from_index(0)];
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[0], ScopeId::from_index(1));
  EXPECT_EQ(root[1], ScopeId::from_index(3));
  EXPECT_EQ(children[ScopeId::from_index(1)].size(), 1u);
}

}  // namespace
}  // namespace velk::testing
