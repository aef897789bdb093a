// Sizing the tables, building twice, deep input, and the names that must keep their text.

#include <gtest/gtest.h>

#include "semantic_run.h"
#include "span/limits.h"

namespace velk::testing {
namespace {

// Checks the semantic tables by building them in several ways from the same source and demanding
// equal results. A counting walk, run by this helper on a fresh parse, has to predict the sizes a
// real build ends up with, and builds given other starting sizes have to yield the same symbols.
// The middle part builds one tree with and without the node table and uses the full table as the
// reference for what the lean build stored on its own. The rest feeds very long and very deep
// programs, then checks which symbols are marked as pinned.
NodeCounter count_of(std::string_view source, SourceType type = SourceType::js_script()) {
  Allocator arena;
  ParseOutput output = parse(arena, source, ParseOptions{}, type);
  return SemanticBuilder::count(output.program);
}

TEST(CountTest, CountsWhatTheBuildRecords) {
  // The four numbers are nodes, scopes, symbols and references. An empty text still has the
  // program node and its scope; `a;` adds a statement and an identifier, which makes three nodes,
  // and one reference but no symbol, since nothing declares `a`.
  EXPECT_EQ(count_of(""), (NodeCounter{1, 1, 0, 0}));
  EXPECT_EQ(count_of("a;"), (NodeCounter{3, 1, 0, 1}));
  EXPECT_EQ(count_of("\"use strict\"; let x = y;"), (NodeCounter{7, 1, 1, 1}));
  const char* programs[] = {
      "function f(a, {b, c = d}, ...e) { for (let i of a) { try { g(i) } catch (x) {} } }",
      "class A extends B { #p = 1; static { var s; } get x() { return this.#p } }",
      "a: for (;;) { switch (k) { case 1: break a; default: ({ m() {}, [n]: o, ...p }) } }",
      "[x, { y: z = w }] = q; `${t}` ; new F(...G); import('m'); x \?\?= y?.z;",
  };
  for (const char* source : programs) {
    SemanticRun run(source);
    ASSERT_EQ(std::string_view(run.parse_errors()), "") << source;
    // Parses the text a second time into an arena of its own, so the prediction shares no tree
    // with the build it is compared to.
    NodeCounter counted = count_of(source);
    // Symbols can merge, so the count of binding identifiers only bounds them.
    EXPECT_EQ(counted.nodes, run.nodes().size()) << source;
    EXPECT_EQ(counted.scopes, run.scoping().scopes_len()) << source;
    EXPECT_EQ(counted.references, run.scoping().references_len()) << source;
    EXPECT_GE(counted.symbols, run.scoping().symbols_len()) << source;
  }
}

// Type syntax and JSX have to keep the same agreement: whatever type names and tag names the build
// records as references, the counting walk must count as well, or the last comparison breaks.
TEST(CountTest, TypeScriptAndJsxAgreeWithTheBuild) {
  const std::pair<const char*, SourceType> programs[] = {
      {"type T<U> = U extends infer V ? V[] : { [K in keyof U]: U[K] }; let f: (a: T) => void;",
       kTypeScript},
      {"namespace N.M { export enum E { A } } interface I { m(): void; new (): I }", kTypeScript},
      {"<A.B x={y} {...z}><c:d /><>{w}</></A.B>;", kJsx},
  };
  for (const auto& [source, type] : programs) {
    SemanticRun run(source, type);
    ASSERT_EQ(std::string_view(run.parse_errors()), "") << source;
    NodeCounter counted = count_of(source, type);
    EXPECT_EQ(counted.nodes, run.nodes().size()) << source;
    EXPECT_EQ(counted.scopes, run.scoping().scopes_len()) << source;
    EXPECT_EQ(counted.references, run.scoping().references_len()) << source;
  }
}

TEST(BuildTest, SecondBuildWithPresetCountsMakesTheSameTables) {
  const char* source =
      "var a = 1; function f(b) { let c = a + b; return () => c; } class K { m() { f(K) } }";
  SemanticRun first(source);
  NodeCounter counts = first.result->counts();
  EXPECT_EQ(counts.nodes, first.nodes().size());
  // The counts of the first build become the starting sizes of this one, so nothing but the way
  // room is set aside may differ. The child lists checked below must then hold one entry per
  // scope.
  SemanticRun second(source, SourceType::js_script(), counts, true);
  EXPECT_EQ(second.symbols(), first.symbols());
  EXPECT_EQ(second.references(), first.references());
  EXPECT_EQ(second.scopes(), first.scopes());
  EXPECT_EQ(second.result->counts(), counts);
  EXPECT_EQ(second.scoping().scope_child_ids().size(), counts.scopes);
  // Presets are sizes, not limits.
  SemanticRun tiny(source, SourceType::js_script(), NodeCounter{0, 0, 0, 0});
  // A build that took the zeros as bounds would lose symbols here, so the tables have to grow
  // while they are filled.
  EXPECT_EQ(tiny.symbols(), first.symbols());
  // The Scoping lives on without the result.
  Scoping taken = SemanticResult::take_scoping(std::move(*second.result));
  // The result has been moved from by now, so nothing after this point may look at
  // `second.result`. Symbol 0 is `a` because it is the first declaration in the source.
  EXPECT_EQ(taken.symbols_len(), counts.symbols);
  EXPECT_EQ(taken.symbol_name(SymbolId::from_index(0)), "a");
}

TEST(BuildTest, MarginScalesTheReservation) {
  SemanticRun run("let a;");
  Allocator arena;
  ParseOutput output = parse(arena, "let a; a;", ParseOptions{}, SourceType::js_script());
  SemanticBuilder builder = SemanticBuilder::create();
  builder.reserve_margin = 1e12;  // clamped, never wraps
  // build() is called on an rvalue and uses up the builder, so its settings have to be in place
  // before this line.
  SemanticResult result = std::move(builder).build(output.program);
  // `let a` binds the name and `a;` reads it, so one reference is right however much room was
  // reserved.
  EXPECT_EQ(result.scoping.references_len(), 1u);
}

// ---- Builds without the node table -----------------------------------------------------------

constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};

// One program built twice, with the node table and without it; the site facts of the lean build
// are checked against what the full build's node table says of the same nodes.
struct TwoBuilds {
  // Keeps its own copy of the text and parses it once. Both builds walk that one tree, which is
  // what lets the checks compare a node recorded by the lean build with the same node in the full
  // build's table.
  TwoBuilds(std::string_view source, SourceType type)
      : text(source.data(), source.size()), output(parse(arena, text, ParseOptions{}, type)) {
    // The full build runs first, then the lean one. The loop variable hides the member of the same
    // name, which is why the member is written `this->lean` below.
    for (bool lean : {false, true}) {
      SemanticBuilder builder =
          lean ? SemanticBuilder::create_without_node_table() : SemanticBuilder::create();
      // The site checks read the parent of each reference from the lean build, so the recording
      // has to be switched on before build() runs.
      builder.record_reference_parents = true;
      (lean ? this->lean : full).emplace(std::move(builder).build(output.program));
    }
  }

  // Members are initialised in this order whatever the constructor's list says: the arena and the
  // text must come before `output`, whose parse uses both. Destruction runs the other way round,
  // so the results go before the tree they were built from.
  Allocator arena;
  String text;
  ParseOutput output;
  // Empty until the constructor's body runs, since a build needs the finished parse.
  std::optional<SemanticResult> full;
  std::optional<SemanticResult> lean;
};

// Compares the two results table by table, index by index. Lengths are asserted ahead of the loops
// that index both sides, because a shorter lean table would otherwise be read past its end. A
// failed ASSERT leaves just this function; the caller still goes on to its next check.
void expect_same_tables(const SemanticResult& full, const SemanticResult& lean) {
  const Scoping& a = full.scoping;
  const Scoping& b = lean.scoping;
  // The lean build stores no nodes but still numbers them: its node count equals the size of the
  // full table, and the node ids compared below have to come out the same.
  EXPECT_EQ(lean.nodes.size(), 0u);
  EXPECT_EQ(lean.counts(), full.counts());
  EXPECT_EQ(lean.node_count, full.nodes.size());
  ASSERT_EQ(b.scopes_len(), a.scopes_len());
  for (std::uint32_t i = 0; i < a.scopes_len(); ++i) {
    ScopeId id = ScopeId::from_index(i);
    EXPECT_EQ(b.scope_parent_ids[id], a.scope_parent_ids[id]) << i;
    EXPECT_EQ(b.scope_node_ids[id], a.scope_node_ids[id]) << i;
    EXPECT_EQ(b.scope_flags[id], a.scope_flags[id]) << i;
    // Comparing the number of bindings is enough here, because the symbol loop below checks name
    // and scope per symbol id.
    EXPECT_EQ(b.bindings(id).size(), a.bindings(id).size()) << i;
  }
  ASSERT_EQ(b.symbols_len(), a.symbols_len());
  for (std::uint32_t i = 0; i < a.symbols_len(); ++i) {
    SymbolId id = SymbolId::from_index(i);
    EXPECT_EQ(b.symbol_name(id), a.symbol_name(id)) << i;
    EXPECT_EQ(b.symbol_flags[id], a.symbol_flags[id]) << i;
    EXPECT_EQ(b.symbol_scope_ids[id], a.symbol_scope_ids[id]) << i;
    EXPECT_EQ(b.symbol_declaration_ids[id], a.symbol_declaration_ids[id]) << i;
    // A length is enough here too: the reference loop further down checks which symbol each
    // reference resolved to.
    EXPECT_EQ(b.resolved_references(id).size(), a.resolved_references(id).size()) << i;
    // Null stands for a symbol without repeated declarations. Both sides have to agree on that
    // before the lean pointer is dereferenced.
    const ArenaVector<Redeclaration>* again = a.redeclarations(id);
    ASSERT_EQ(b.redeclarations(id) != nullptr, again != nullptr) << i;
    if (again == nullptr) continue;
    ASSERT_EQ(b.redeclarations(id)->size(), again->size()) << i;
    for (std::uint32_t k = 0; k < again->size(); ++k) {
      EXPECT_EQ((*b.redeclarations(id))[k].declaration, (*again)[k].declaration) << i;
    }
  }
  ASSERT_EQ(b.references_len(), a.references_len());
  for (std::uint32_t i = 0; i < a.references_len(); ++i) {
    ReferenceId id = ReferenceId::from_index(i);
    // Equal node ids matter beyond this loop, since the site checks take ids from the full build
    // and use them to judge the lean one.
    EXPECT_EQ(b.get_reference(id).node_id, a.get_reference(id).node_id) << i;
    EXPECT_EQ(b.get_reference(id).symbol_id, a.get_reference(id).symbol_id) << i;
    EXPECT_EQ(b.get_reference(id).flags, a.get_reference(id).flags) << i;
  }
  // The fixture's `l: for (;;) break;` supplies such a label, as its `break` names none.
  EXPECT_EQ(lean.unreferenced_labels, full.unreferenced_labels);
  ASSERT_EQ(lean.classes.size(), full.classes.size());
  for (std::uint32_t i = 0; i < full.classes.size(); ++i) {
    ClassId id = ClassId::from_index(i);
    EXPECT_EQ(lean.classes.class_declarations[id], full.classes.class_declarations[id]);
    EXPECT_EQ(lean.classes.parent_of(id), full.classes.parent_of(id));
    EXPECT_EQ(lean.classes.class_elements[id].size(), full.classes.class_elements[id].size());
    // In the fixture, `this.#v` inside class B can only mean the `#v` of the enclosing class A, so
    // the element ids show whether the outward lookup agrees.
    const auto& uses = full.classes.private_identifier_references[id];
    ASSERT_EQ(lean.classes.private_identifier_references[id].size(), uses.size());
    for (std::uint32_t k = 0; k < uses.size(); ++k) {
      EXPECT_EQ(lean.classes.private_identifier_references[id][k].node_id, uses[k].node_id);
      EXPECT_EQ(lean.classes.private_identifier_references[id][k].element_ids, uses[k].element_ids);
    }
  }
  ASSERT_EQ(lean.errors.size(), full.errors.size());
  for (std::size_t i = 0; i < full.errors.size(); ++i) {
    EXPECT_EQ(lean.errors[i].message(), full.errors[i].message());
  }
}

// The site facts of `lean` against the node table of `full`.
void expect_sites_match_the_node_table(const SemanticResult& full, const SemanticResult& lean) {
  // Ids come from the full build but index the lean tables as well. That holds only if the tables
  // are equal, so `expect_same_tables` belongs before this function.
  const NodeTable& nodes = full.nodes;
  const SiteTables& sites = lean.sites;
  const Scoping& scoping = full.scoping;
  for (std::uint32_t i = 0; i < scoping.references_len(); ++i) {
    ReferenceId id = ReferenceId::from_index(i);
    NodeId node = scoping.get_reference(id).node_id;
    EXPECT_EQ(nodes.kind(node), NodeKind::IdentifierReference) << i;
    EXPECT_EQ(sites.reference_scopes[id], nodes.entry(node).scope_id) << i;
    ParentKind parent = sites.reference_parent(id);
    EXPECT_EQ(parent.kind, nodes.parent_kind(node).kind) << i;
    EXPECT_EQ(parent.node, nodes.parent_kind(node).node) << i;
  }
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    SymbolId id = SymbolId::from_index(i);
    const NodeTableEntry& declared = nodes.entry(scoping.symbol_declaration_ids[id]);
    EXPECT_EQ(sites.symbol_declarations[id].node, declared.node) << i;
    EXPECT_EQ(sites.symbol_declarations[id].kind, declared.kind) << i;
    EXPECT_EQ(sites.symbol_declarations[id].scope, declared.scope_id) << i;
    // A repeated declaration is looked up by its node id, because the lean build has no table
    // entry from which to read the scope.
    if (const ArenaVector<Redeclaration>* again = scoping.redeclarations(id)) {
      for (const Redeclaration& redeclaration : *again) {
        EXPECT_EQ(sites.redeclaration_scope(redeclaration.declaration),
                  nodes.entry(redeclaration.declaration).scope_id)
            << i;
      }
    }
  }
  for (std::uint32_t i = 0; i < full.classes.size(); ++i) {
    ClassId id = ClassId::from_index(i);
    EXPECT_EQ(lean.classes.class_nodes[id], nodes.node(full.classes.class_declarations[id]));
  }
}

TEST(LeanBuildTest, KeepsTheTablesAndTheFactsOfTheNodeTable) {
  // The first program mixes `var` in nested blocks, named function expressions, a destructured
  // catch parameter, JSX tags and a private name used from an inner class. The second repeats a
  // namespace, a function signature and an enum under one name, and exports a type from inside a
  // namespace.
  const std::pair<const char*, SourceType> programs[] = {
      {"function outer(a, { p = a }) {"
       "  var x = 1; { var y = x; let x2; var y; }"
       "  var f = function named() { var named; return named; };"
       "  function inner() { return a + y; } var inner;"
       "  try { inner(); } catch ({ c = y }) { c; }"
       "  k = function () {}; ({ m = class {} } = {});"
       "  l: for (;;) break;"
       "  return <Comp.Part a={f}><Comp /></Comp.Part>;"
       "}"
       "class A { #v; m() { return class B extends A { n() { return this.#v; } }; } }"
       "(class K { static { K; } });",
       kJsx},
      {"{ type T = 1; namespace N { export { T }; } }"
       "namespace M { export const v = 1; } namespace M { export const w = v; }"
       "function o(a: string): void; function o(a: any) { return a as T; }"
       "enum E { A } enum E { B = A }",
       kTypeScript},
  };
  for (const auto& [source, type] : programs) {
    TwoBuilds builds(source, type);
    ASSERT_EQ(builds.output.errors.size(), 0u) << source;
    expect_same_tables(*builds.full, *builds.lean);
    expect_sites_match_the_node_table(*builds.full, *builds.lean);
  }
}

// Guards the comparison above against passing for lack of interesting input. A smaller program
// with the same shapes must show declaring scopes that really differ from binding scopes, and a
// reference in a JSX tag; if the binder stopped producing them, this test would fail.
TEST(LeanBuildTest, TheFixtureHasTheShapesThatDiffer) {
  TwoBuilds builds(
      "function f() { { var y; } var g = function g() { var g; }; var y; <C />; }"
      "{ type T = 1; namespace N { export { T }; } }",
      kTsx);
  ASSERT_EQ(builds.output.errors.size(), 0u);
  const SemanticResult& lean = *builds.lean;
  const Scoping& scoping = lean.scoping;
  // Returns the symbol with this name after passing over `skip` earlier ones, in id order, or none
  // when there are too few. `skip` goes down on a name match only, because `&&` stops at a
  // different name.
  auto find = [&](std::string_view name, int skip) {
    for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
      SymbolId id = SymbolId::from_index(i);
      if (scoping.symbol_name(id) == name && skip-- == 0) return id;
    }
    return SymbolId::none();
  };
  // A `var` in a block is declared in the block and bound in the function; the second `var y`
  // redeclares it there.
  SymbolId y = find("y", 0);
  ASSERT_TRUE(y.is_some());
  EXPECT_NE(lean.sites.symbol_declarations[y].scope, scoping.symbol_scope_ids[y]);
  ASSERT_NE(scoping.redeclarations(y), nullptr);
  // A function expression's name is declared outside its scope, and a `var` of the same name
  // in its body is a new symbol, not a redeclaration of the name.
  SymbolId named = find("g", 1);
  ASSERT_TRUE(named.is_some());
  // Three symbols are called `g`: the outer `var` at skip 0, the function expression's own name at
  // 1 and the `var` in its body at 2. The kind confirms that the middle one was picked.
  EXPECT_EQ(lean.sites.symbol_declarations[named].kind, NodeKind::Function);
  EXPECT_NE(lean.sites.symbol_declarations[named].scope, scoping.symbol_scope_ids[named]);
  EXPECT_TRUE(find("g", 2).is_some());
  EXPECT_EQ(scoping.redeclarations(named), nullptr);
  // The namespace finds the type alias in the block around it: it holds types only.
  SymbolId n = find("N", 0);
  ASSERT_TRUE(n.is_some());
  EXPECT_TRUE((scoping.symbol_flags[n] & SYMBOL_NAMESPACE_MODULE) != 0);
  // The JSX tag's reference sits in an opening element.
  bool in_tag = false;
  for (std::uint32_t i = 0; i < scoping.references_len(); ++i) {
    in_tag = in_tag || lean.sites.reference_parent_kinds[ReferenceId::from_index(i)] ==
                           NodeKind::JSXOpeningElement;
  }
  EXPECT_TRUE(in_tag);
}

// ---- Deep input -----------------------------------------------------------------------------

String repeated(std::string_view head, std::uint32_t count, std::string_view separator,
                std::string_view tail = "") {
  // The separator goes between copies, never after the last, and the tail is added once: three
  // copies of `a` with `+` give `a+a+a`. The reservation counts one separator per copy, so it is
  // slightly generous.
  String text;
  text.reserve((head.size() + separator.size()) * count + tail.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) text.append(separator);
    text.append(head);
  }
  text.append(tail);
  return text;
}

TEST(DeepInputTest, MillionOperandChainsUseNoDeepRecursion) {
  const std::uint32_t operands = 1000000;
  // These operators, member accesses and calls group to the left, so each tree is about a million
  // levels deep. A walk that recursed once per level would run out of stack.
  const String chains[] = {
      repeated("a", operands, "+"),
      repeated("a", operands, "||"),
      repeated("a", operands, ".", ""),
      String("f") + repeated("()", operands, ""),
  };
  for (const String& text : chains) {
    SemanticRun run(text);
    // The cut keeps a failure from printing a text of a million operands.
    ASSERT_EQ(std::string_view(run.parse_errors()), "") << text.substr(0, 20);
    // A loose lower bound: in the `+` chain the identifiers alone make a million nodes. The next
    // line sends the counting walk through the same depth.
    EXPECT_GE(run.nodes().size(), operands);
    EXPECT_EQ(SemanticBuilder::count(run.output.program).nodes, run.nodes().size());
  }
  SemanticRun types("let v: " + repeated("A", 100000, ".") + repeated("[]", 100000, "") + ";",
                    kTypeScript);
  ASSERT_EQ(std::string_view(types.parse_errors()), "");
  // Only the leftmost `A` of the dotted type name is a reference, so 100,000 names leave a single
  // entry.
  EXPECT_EQ(std::string_view(types.references()), "A:4=g");
}

// The deepest program of a family that the parser still accepts.
template <class Make>
String deepest_accepted(Make make) {
  // Binary search for the edge between the two. With low 1 and high 9 it tries 5; if that is
  // accepted it tries 7 next. The loop ends when the bounds are neighbours, and since the middle
  // lies strictly between them, the range shrinks on every turn.
  std::uint32_t low = 1, high = kMaxNestingDepth + 1;  // low is accepted, high is not
  while (high - low > 1) {
    std::uint32_t middle = (low + high) / 2;
    // A fresh arena per attempt releases the refused or outgrown tree before the next one is
    // parsed.
    Allocator arena;
    String text = make(middle);
    ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
    (output.errors.empty() ? low : high) = middle;
  }
  return make(low);
}

TEST(DeepInputTest, NestingAtTheParserLimit) {
  const String programs[] = {
      deepest_accepted([](std::uint32_t n) { return repeated("{", n, "") + repeated("}", n, ""); }),
      deepest_accepted([](std::uint32_t n) {
        return repeated("function f(a) {", n, "") + "a;" + repeated("}", n, "");
      }),
      deepest_accepted([](std::uint32_t n) { return "x = " + repeated("() => ", n, "") + "x;"; }),
      deepest_accepted([](std::uint32_t n) {
        return "x = " + repeated("[", n, "") + repeated("]", n, "") + ";";
      }),
      deepest_accepted([](std::uint32_t n) {
        return "x = " + repeated("(class { m() { ", n, "") + repeated("} })", n, "") + ";";
      }),
      deepest_accepted([](std::uint32_t n) { return repeated("if (a) ", n, "") + ";"; }),
  };
  for (const String& text : programs) {
    SemanticRun run(text);
    ASSERT_EQ(std::string_view(run.parse_errors()), "") << text.substr(0, 30);
    // Catches a search that collapsed to a shallow program, which would pass the other checks
    // without testing any depth.
    EXPECT_GT(run.nodes().size(), 200u);
    EXPECT_TRUE(run.resolution_is_consistent());
  }
  SemanticRun functions(programs[1]);
  // The innermost `a` resolves to the innermost parameter.
  const Scoping& scoping = functions.scoping();
  // Symbols are numbered from the outside in: two nested functions give `f`, `a`, `f`, `a`, so the
  // last id is the innermost parameter. The `a;` in the middle is the program's one reference,
  // hence id 0.
  SymbolId innermost = SymbolId::from_index(scoping.symbols_len() - 1);
  EXPECT_EQ(scoping.reference_symbol(ReferenceId::from_index(0)), innermost);
}

// ---- Names the tables cannot see ------------------------------------------------------------

bool pinned(const SemanticRun& run, std::string_view name, int skip = 0) {
  // A missing symbol records a failure and then returns false, so an EXPECT_FALSE on a misspelt
  // name still fails the test.
  SymbolId id = run.symbol(name, skip);
  EXPECT_TRUE(id.is_some()) << name;
  return id.is_some() && (run.scoping().symbol_flags[id] & SYMBOL_PINNED) != 0;
}

// Inside a `with` body a name may turn out to be a property of the object, which is known only at
// run time. `z` is read after the body and `o` in its head, so neither is affected.
TEST(WithTest, SymbolsSeenFromAWithBodyKeepTheirNames) {
  SemanticRun run("function f(o) { var x = 1, z = 2; with (o) { var y = 2; return x; } z; }");
  ASSERT_EQ(std::string_view(run.parse_errors()), "");
  EXPECT_TRUE(pinned(run, "x"));  // `x` may be `o.x`
  EXPECT_TRUE(pinned(run, "y"));  // `var y = 2` may assign `o.y`
  EXPECT_FALSE(pinned(run, "z"));
  EXPECT_FALSE(pinned(run, "o"));
  // The function sits inside the `with` body, so its lookup of `x` passes through the object as
  // well.
  SemanticRun nested("function f(o) { var x; with (o) (function () { return x; }); }");
  EXPECT_TRUE(pinned(nested, "x"));
}

// In sloppy code a function declared in a block is also copied to a `var` of the enclosing
// function or script. The call after the block uses that copy, so renaming the block's symbol
// alone would break it.
TEST(AnnexBTest, BlockFunctionsInSloppyCodeKeepTheirNames) {
  SemanticRun sloppy("{ function f() {} } f();");
  ASSERT_EQ(std::string_view(sloppy.parse_errors()), "");
  EXPECT_TRUE(pinned(sloppy, "f"));
  EXPECT_EQ(std::string_view(sloppy.references()), "f=g");
  // The function-scope copy shadows an outer `f` at run time: that one must keep its name too.
  SemanticRun shadowed("var f = 1; function g() { { function f() {} } return f; } var h;");
  EXPECT_TRUE(pinned(shadowed, "f"));
  EXPECT_TRUE(pinned(shadowed, "f", 1));
  // `h` is the control: it stands beside the pinned `f` but no block function shares its name.
  EXPECT_FALSE(pinned(shadowed, "h"));
  // Without a block around it the function has no second copy, so it may be renamed.
  SemanticRun plain("function f() {} f();");
  EXPECT_FALSE(pinned(plain, "f"));
  // Module code is strict, where a block function stays in its block.
  SemanticRun strict("{ function f() {} } f();", SourceType::js_module());
  EXPECT_FALSE(pinned(strict, "f"));
}

}  // namespace
}  // namespace velk::testing
