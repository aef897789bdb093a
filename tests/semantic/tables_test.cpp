// The node table, the class table, labels, and the Scoping's own operations.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "semantic_run.h"

namespace velk::testing {
namespace {

// Checks the side tables that analysis leaves beside the scopes (classes, labels, nodes), then the
// operations that change a Scoping after it is built, and finally the hash behind its name
// lookups. Most tests parse a small program through SemanticRun and look entries up by index,
// which works because ids are handed out in creation order; a few fill a table by hand to reach
// states that source text does not give directly. The helper below writes a class's elements as
// `#name:kind`, with the kind in hex and a trailing `s` for static ones, so that one string
// comparison covers a whole class.
String class_elements(const ClassTable& classes, ClassId id) {
  String out;
  for (const ClassTableElement& element : classes.class_elements[id]) {
    if (!out.empty()) out.push_back(' ');
    fmt::format_to(std::back_inserter(out), "{}{}:{:x}{}", element.is_private ? "#" : "",
                   element.name.view(), element.kind, element.is_static ? "s" : "");
  }
  return out;
}

// The constructor and the computed `[k]` are missing from the expected list, while the numeric `1`
// is recorded under its text. Kinds are bit sets: the getter `#v` shows 12 and the setter a, and
// both contain the method bit 2.
TEST(ClassTableTest, RecordsNamedMembersAndPrivateUses) {
  SemanticRun run(
      "class A { #x; static m() { this.#x; } get #v() {} set #v(a) {} f() { this.#v; }"
      " constructor() {} [k]() {} 1() {} accessor w; }");
  const ClassTable& classes = run.result->classes;
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(std::string_view(class_elements(classes, ClassId::from_index(0))),
            "#x:4 m:2s #v:12 #v:a f:2 1:2 w:1");
  const auto& uses = classes.private_identifier_references[ClassId::from_index(0)];
  ASSERT_EQ(uses.size(), 2u);
  // The recorded name has no `#`; the rendered `#x` gets its sign from the is_private flag.
  EXPECT_EQ(uses[0].name, "x");
  EXPECT_EQ(uses[0].element_ids, (Vec<std::uint32_t>{0}));
  // An accessor pair shares one private name, so a single use points at both elements: `#v` is at
  // positions 2 (getter) and 3 (setter) of the list above.
  EXPECT_EQ(uses[1].element_ids, (Vec<std::uint32_t>{2, 3}));
  EXPECT_EQ(run.nodes().kind(uses[1].node_id), NodeKind::PrivateIdentifier);
  EXPECT_EQ(run.nodes().kind(classes.class_declarations[ClassId::from_index(0)]), NodeKind::Class);
}

// Ids follow creation order, so A is 0 and B, declared inside A's method, is 1. `#p` is declared
// after the method that uses it, and the use must still be recorded for A.
TEST(ClassTableTest, NestedClassesReturnToTheirParent) {
  SemanticRun run(
      "class A { m() { class B { #q; } this.#p; } #p; }"
      " class C extends (class { #z; }) {}");
  const ClassTable& classes = run.result->classes;
  ASSERT_EQ(classes.size(), 4u);
  EXPECT_EQ(classes.parent_of(ClassId::from_index(1)), ClassId::from_index(0));
  EXPECT_FALSE(classes.parent_of(ClassId::from_index(0)).has_value());
  // The `#p` use after B is A's again.
  EXPECT_EQ(classes.private_identifier_references[ClassId::from_index(0)].size(), 1u);
  // A class in another class's `extends` is not nested in its body.
  EXPECT_FALSE(classes.parent_of(ClassId::from_index(2)).has_value());
}

// The heritage expression of B is evaluated outside B's body, so `this.#p` there counts for A even
// though B has private members of its own. The test `#p in o` counts as a use just like a member
// access.
TEST(ClassTableTest, PrivateNamesInHeritageAndInTestsBelongToTheEnclosingClass) {
  SemanticRun run("class A { #p; m(o) { #p in o; class B extends (this.#p, Object) { #q; } } }");
  ASSERT_EQ(std::string_view(run.parse_errors()), "");
  const ClassTable& classes = run.result->classes;
  ASSERT_EQ(classes.size(), 2u);
  const auto& uses = classes.private_identifier_references[ClassId::from_index(0)];
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].element_ids, (Vec<std::uint32_t>{0}));
  EXPECT_EQ(uses[1].element_ids, (Vec<std::uint32_t>{0}));
  EXPECT_TRUE(classes.private_identifier_references[ClassId::from_index(1)].empty());
  // A private name outside every class is not recorded.
  SemanticRun outside("this.#x;");
  EXPECT_EQ(outside.result->classes.size(), 0u);
}

// A private name stands for at most a getter and a setter, so the lookup ends at two matches.
// Three elements named `a` are stored here and the result is {0, 1}; position 2 is left out
// although its name matches too.
TEST(ClassTableTest, FindsAtMostTwoElements) {
  ClassTable classes;
  ClassId id = classes.declare_class(std::nullopt, NodeId::from_index(1), nullptr);
  const ClassElementKindBits kinds[] = {ELEMENT_METHOD | ELEMENT_GETTER,
                                        ELEMENT_METHOD | ELEMENT_SETTER, ELEMENT_METHOD};
  for (ClassElementKindBits kind : kinds) {
    classes.class_elements[id].push_back(
        ClassTableElement{ArenaStringView(std::string_view("a")), Span(), 1, 0, kind});
  }
  EXPECT_EQ(classes.find_private_elements(id, "a", true), (Vec<std::uint32_t>{0, 1}));
  EXPECT_TRUE(classes.find_private_elements(id, "a", false).empty());
}

// `a` is left by a plain `break`, which names no label, so it stays unreferenced. One `break c`
// serves one of the two nested `c` labels, so `c` is listed once. `continue d` comes after a
// nested function with a label of its own, so `d` must still be known once that function has been
// left.
TEST(LabelTest, UnreferencedLabelsInLeaveOrder) {
  SemanticRun run(
      "a: while (x) break; b: while (x) break b; c: { c: { break c; } }"
      " d: for (;;) { function f() { e: ; } continue d; }");
  const Vec<NodeId>& labels = run.result->unreferenced_labels;
  ASSERT_EQ(labels.size(), 3u);
  for (NodeId id : labels) EXPECT_EQ(run.nodes().kind(id), NodeKind::LabeledStatement);
  auto label_of = [&](NodeId id) {
    return static_cast<const LabeledStatement*>(run.nodes().node(id))->label.name.view();
  };
  EXPECT_EQ(label_of(labels[0]), "a");
  EXPECT_EQ(label_of(labels[1]), "c");
  EXPECT_EQ(label_of(labels[2]), "e");
  EXPECT_LT(labels[1].index(), labels[2].index());
}

TEST(NodeTableTest, ParentsScopesAndFlags) {
  SemanticRun run("function* g() { yield; } export { a as b };", SourceType::js_module());
  // Preorder: Program, Function, BindingIdentifier, FormalParameters, FunctionBody, ...
  const NodeTable& nodes = run.nodes();
  EXPECT_EQ(nodes.kind(NodeId::from_index(0)), NodeKind::Program);
  // The program is its own parent, so a loop that only follows parent ids would never end;
  // ancestor_step has to stop there by itself.
  EXPECT_EQ(nodes.parent_id(NodeId::from_index(0)), NodeId::from_index(0));
  EXPECT_EQ(nodes.kind(NodeId::from_index(1)), NodeKind::Function);
  // The function's name node already lies in the scope that the function opens. This is the scope
  // of the node, not of the symbol: the TypeScript cases show a function's symbol in the
  // surrounding scope, as in `f:20@0`.
  EXPECT_EQ(nodes.entry(NodeId::from_index(2)).scope_id, ScopeId::from_index(1));
  EXPECT_EQ(nodes.flags(NodeId::from_index(1)) & NODE_FLAG_HAS_YIELD, NODE_FLAG_HAS_YIELD);
  int marked = 0;
  for (std::uint32_t i = 0; i < nodes.size(); ++i) {
    NodeId id = NodeId::from_index(i);
    const bool flagged = (nodes.flags(id) & NODE_FLAG_EXPORT_SPECIFIER) != 0;
    marked += flagged;
    // The flag marks what lies inside a specifier, not the specifier. `a as b` has two names,
    // which gives the count of 2 below.
    if (nodes.kind(id) == NodeKind::ExportSpecifier) {
      EXPECT_FALSE(flagged);
    }
  }
  EXPECT_EQ(marked, 2);
  // Climbing from any node ends after the program.
  AncestorIteration climb{&nodes.parent_ids, NodeId::from_index(nodes.size() - 1)};
  NodeId last;
  int steps = 0;
  while (std::optional<NodeId> ancestor = ancestor_step(climb)) {
    last = *ancestor;
    ++steps;
  }
  EXPECT_EQ(last, NodeId::from_index(0));
  // Without a minimum number of steps, a climb that ended at once could pass on the initial value
  // of `last`.
  EXPECT_GE(steps, 2);
  EXPECT_EQ(nodes.parent_kind(NodeId::from_index(1)).kind, NodeKind::Program);
}

// The first call succeeds because the table is empty. The second runs in the child process of the
// death test, so the abort does not end the test program.
TEST(NodeTableTest, ProgramMustComeFirst) {
  NodeTable nodes;
  nodes.add_program_node(NodeKind::Program, nullptr, ScopeId::from_index(0), 0);
  EXPECT_DEATH(nodes.add_program_node(NodeKind::Program, nullptr, ScopeId::from_index(0), 0),
               "Program node must be the first node in the AST.");
}

// ---- Scoping operations ---------------------------------------------------------------------

TEST(ScopingTest, MutationAndUse) {
  // An initializer is not a mutation (`l`), and neither is an assignment to a `const` (`c`). `m++`
  // both reads and writes, and counts as one.
  SemanticRun run("const c = 1; c = 2; let l = 1; l; let m; m++; let u;");
  const Scoping& scoping = run.scoping();
  EXPECT_FALSE(scoping.symbol_is_mutated(run.symbol("c")));
  EXPECT_FALSE(scoping.symbol_is_mutated(run.symbol("l")));
  EXPECT_TRUE(scoping.symbol_is_mutated(run.symbol("m")));
  EXPECT_TRUE(scoping.symbol_is_unused(run.symbol("u")));
  EXPECT_FALSE(scoping.symbol_is_unused(run.symbol("l")));
}

TEST(ScopingTest, DeletingResolvedReferences) {
  SemanticRun run("let a; a; a; a; g;");
  Scoping& scoping = run.result->scoping;
  SymbolId a = run.symbol("a");
  // References 0 to 2 belong to `a` and 3 is the global `g`. Removal swaps with the last entry, so
  // [0, 1, 2] becomes [2, 1]; callers cannot rely on the list staying in source order.
  scoping.delete_resolved_reference(ReferenceId::from_index(0));
  const ArenaVector<ReferenceId>& left = scoping.resolved_references(a);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], ReferenceId::from_index(2));  // the last moved into the gap
  EXPECT_EQ(left[1], ReferenceId::from_index(1));
  scoping.delete_resolved_reference(ReferenceId::from_index(3));  // unresolved: nothing
  // Deleting only unlists a reference. Its entry stays in the table, so the ids of the others
  // remain valid.
  EXPECT_EQ(scoping.references_len(), 4u);
  // Reference 0 is no longer listed under its symbol, so deleting it a second time aborts instead
  // of being ignored.
  EXPECT_DEATH(scoping.delete_resolved_reference(ReferenceId::from_index(0)), "");
}

TEST(ScopingTest, DeletingManyResolvedReferencesAtOnce) {
  // Several references of one symbol go at once and leave the list as deleting them one by one,
  // in the same order, does.
  const char* source = "let a; a; a; a; a; a; a;";
  SemanticRun one_by_one(source);
  SemanticRun at_once(source);
  const SymbolId a = one_by_one.symbol("a");
  ASSERT_EQ(at_once.symbol("a"), a);
  // The order matters because each removal moves the last entry. From [0, 1, 2, 3, 4, 5], deleting
  // 1 gives [0, 5, 2, 3, 4], deleting 5 gives [0, 4, 2, 3], deleting 0 gives [3, 4, 2] and
  // deleting 4 gives [3, 2].
  const ReferenceId stale[] = {ReferenceId::from_index(1), ReferenceId::from_index(5),
                               ReferenceId::from_index(0), ReferenceId::from_index(4)};
  for (ReferenceId id : stale) one_by_one.result->scoping.delete_resolved_reference(id);
  // The caller owns this buffer and may pass it again without clearing it, as the second call
  // below does.
  Vec<std::uint32_t> positions;
  at_once.result->scoping.delete_resolved_references(a, stale, positions);
  const ArenaVector<ReferenceId>& expected = one_by_one.scoping().resolved_references(a);
  const ArenaVector<ReferenceId>& left = at_once.scoping().resolved_references(a);
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(expected.size(), 2u);
  for (std::uint32_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], expected[i]) << i;
  // A reference no longer listed is a broken invariant.
  const ReferenceId gone[] = {ReferenceId::from_index(1)};
  EXPECT_DEATH(at_once.result->scoping.delete_resolved_references(a, gone, positions), "");
}

TEST(ScopingTest, NamesAndUnboundReferences) {
  SemanticRun run("let longName; longName; g; g;");
  // The Scoping moves out of the run, so from here on it is read through `traverse`. The run must
  // stay alive, because the syntax tree is still read from it below.
  TraverseScoping traverse{std::move(run.result->scoping)};
  Scoping& scoping = traverse.scoping;
  ASSERT_EQ(scoping.root_unresolved_references().size(), 1u);
  EXPECT_EQ(scoping.root_unresolved_references().at("g").size(), 2u);
  ReferenceId first = create_unbound_reference(traverse, "h", REF_READ);
  ReferenceId second = create_unbound_reference(traverse, "h", REF_WRITE);
  const ArenaVector<ReferenceId>& h = scoping.root_unresolved_references().at("h");
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0], first);
  EXPECT_EQ(h[1], second);
  // A reference made after the build has no node of its own and carries node id 0.
  // SemanticRun::resolution_is_consistent skips such references for that reason.
  EXPECT_EQ(scoping.get_reference(first).node_id, NodeId::from_index(0));

  SymbolId symbol = SymbolId::from_index(0);
  // Renaming changes the symbol's name but not the key of its binding, so the scope still finds it
  // under `longName`. The scoped name helpers go through the symbol and return `a`; a global has
  // no symbol, so its own text `g` is returned.
  scoping.set_symbol_name(symbol, "a");
  EXPECT_EQ(scoping.symbol_name(symbol), "a");
  EXPECT_TRUE(scoping.find_binding(ScopeId::from_index(0), "longName"));
  EXPECT_EQ(scoped_binding_name(*run.output.program.body[0]
                                     .as_variable_declaration()
                                     ->declarations[0]
                                     .id.kind.as_binding_identifier(),
                                scoping),
            "a");
  const IdentifierReference& use =
      *run.output.program.body[1].as_expression_statement()->expression.as_identifier();
  const IdentifierReference& global =
      *run.output.program.body[2].as_expression_statement()->expression.as_identifier();
  EXPECT_EQ(scoped_reference_name(use, scoping), "a");
  EXPECT_EQ(scoped_reference_name(global, scoping), "g");
  EXPECT_TRUE(is_global_reference(global, scoping));
  EXPECT_FALSE(is_global_reference(use, scoping));
}

TEST(ScopingTest, ChildScopesAfterTheBuild) {
  SemanticRun run("'use strict'; { }", SourceType::js_script(), std::nullopt, true);
  TraverseScoping traverse{std::move(run.result->scoping)};
  traverse.current_scope_id = ScopeId::from_index(1);
  // The new scope's parent is current_scope_id, which must be set first. Flags of 0 still produce
  // a strict scope, since strictness is inherited from the parent. The current scope does not move
  // to the child.
  ScopeId child = traverse.create_child_scope_of_current(0);
  const Scoping& scoping = traverse.scoping;
  EXPECT_EQ(scoping.scope_flags[child], SCOPE_STRICT_MODE);
  EXPECT_EQ(scoping.scope_parent_ids[child], ScopeId::from_index(1));
  EXPECT_EQ(scoping.scope_node_ids[child], NodeId::from_index(0));
  EXPECT_EQ(traverse.current_scope_id, ScopeId::from_index(1));
  EXPECT_EQ(scoping.scope_child_ids()[ScopeId::from_index(1)].size(), 1u);
  EXPECT_TRUE(scoping.bindings(child).empty());
}

TEST(ScopingTest, RedeclarationListStartsWithTheFirstDeclaration) {
  Scoping scoping;
  ScopeId root = scoping.add_scope(ScopeId::none(), NodeId::from_index(0), SCOPE_TOP);
  SymbolId a = scoping.add_symbol(Span(1, 2), "a", SYMBOL_VAR, root, NodeId::from_index(3));
  // There is no list until a symbol is declared again. The first redeclaration then creates two
  // entries, the original declaration (node 3) and the new one (node 5); later ones add one entry
  // each.
  EXPECT_EQ(scoping.redeclarations(a), nullptr);
  scoping.add_redeclaration(a, SYMBOL_FUNCTION, NodeId::from_index(5), Span(7, 8));
  ASSERT_EQ(scoping.redeclarations(a)->size(), 2u);
  EXPECT_EQ((*scoping.redeclarations(a))[0].declaration, NodeId::from_index(3));
  EXPECT_EQ((*scoping.redeclarations(a))[1].flags, SYMBOL_FUNCTION);
  // add_redeclaration does not merge the new flags into the symbol, which keeps the flags of its
  // first declaration.
  EXPECT_EQ(scoping.symbol_flags[a], SYMBOL_VAR);
  scoping.add_redeclaration(a, SYMBOL_VAR, NodeId::from_index(6), Span(9, 10));
  EXPECT_EQ(scoping.redeclarations(a)->size(), 3u);
  // A moved Scoping keeps its texts.
  Scoping moved = std::move(scoping);
  EXPECT_EQ(moved.symbol_name(a), "a");
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// The name hash feeds the binding tables (their groups take the low bits) and the scopes' name
// filters (the top six bits): names of every length and of the shapes bundles are full of must
// spread over both, and names that differ in one byte anywhere, or only in length, must differ.
TEST(NameHashTest, SpreadsTheNamesOfRealCodeOverEveryBitTheTablesUse) {
  // A set: the families below share a few names ("x", "xx").
  std::set<std::string> names;
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_$";
  for (char a : letters) names.emplace(1, a);
  for (char a : letters) {
    for (char b : letters) names.insert(std::string{a, b});
  }
  for (int i = 0; i < 3000; ++i) {
    names.insert("a" + std::to_string(i));
    names.insert("value" + std::to_string(i));
    names.insert("aVeryLongParameterName" + std::to_string(i));
    names.insert(std::to_string(i) + "_suffixedWithSomeLongerCommonTail_");
  }
  // One byte changed at every position, and the same byte repeated to every length.
  const std::string base = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t i = 0; i < base.size(); ++i) {
    std::string changed = base;
    changed[i] = '#';
    names.insert(changed);
  }
  for (std::size_t length = 0; length <= 70; ++length) names.emplace(length, 'x');

  std::set<std::size_t> hashes;
  std::set<std::size_t> top_six;
  std::set<std::size_t> low_seven;
  for (const std::string& name : names) {
    const std::size_t hash = hash_name(name);
    // Duplicates have to be gone before this point, because a repeated name would be reported as a
    // collision with itself.
    EXPECT_TRUE(hashes.insert(hash).second) << "collision at \"" << name << "\"";
    top_six.insert(hash >> 58);
    low_seven.insert(hash & 0x7F);
    // The same text read from another place hashes the same.
    const std::string copy = name;
    EXPECT_EQ(hash_name(copy), hash) << name;
  }
  // About 15,100 names fall into 64 and 128 possible values, so an even hash reaches each value
  // many times over; one missing value means that some bits barely vary.
  EXPECT_EQ(top_six.size(), 64u);
  EXPECT_EQ(low_seven.size(), 128u);
}

}  // namespace
}  // namespace velk::testing
