// Sizing the tables, building twice, deep input, and the names that must keep their text.

#include <gtest/gtest.h>

#include "span/limits.h"
#include "semantic_run.h"

namespace velk::testing {
namespace {

NodeCounter count_of(std::string_view source, SourceType type = SourceType::js_script()) {
  Allocator arena;
  ParseOutput output = parse(arena, source, ParseOptions{}, type);
  return SemanticBuilder::count(output.program);
}

TEST(CountTest, CountsWhatTheBuildRecords) {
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
    NodeCounter counted = count_of(source);
    // Symbols can merge, so the count of binding identifiers only bounds them.
    EXPECT_EQ(counted.nodes, run.nodes().size()) << source;
    EXPECT_EQ(counted.scopes, run.scoping().scopes_len()) << source;
    EXPECT_EQ(counted.references, run.scoping().references_len()) << source;
    EXPECT_GE(counted.symbols, run.scoping().symbols_len()) << source;
  }
}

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
  SemanticRun second(source, SourceType::js_script(), counts, true);
  EXPECT_EQ(second.symbols(), first.symbols());
  EXPECT_EQ(second.references(), first.references());
  EXPECT_EQ(second.scopes(), first.scopes());
  EXPECT_EQ(second.result->counts(), counts);
  EXPECT_EQ(second.scoping().scope_child_ids().size(), counts.scopes);
  // Presets are sizes, not limits.
  SemanticRun tiny(source, SourceType::js_script(), NodeCounter{0, 0, 0, 0});
  EXPECT_EQ(tiny.symbols(), first.symbols());
  // The Scoping lives on without the result.
  Scoping taken = SemanticResult::take_scoping(std::move(*second.result));
  EXPECT_EQ(taken.symbols_len(), counts.symbols);
  EXPECT_EQ(taken.symbol_name(SymbolId::from_index(0)), "a");
}

TEST(BuildTest, MarginScalesTheReservation) {
  SemanticRun run("let a;");
  Allocator arena;
  ParseOutput output = parse(arena, "let a; a;", ParseOptions{}, SourceType::js_script());
  SemanticBuilder builder = SemanticBuilder::create();
  builder.reserve_margin = 1e12;  // clamped, never wraps
  SemanticResult result = std::move(builder).build(output.program);
  EXPECT_EQ(result.scoping.references_len(), 1u);
}

// ---- Deep input -----------------------------------------------------------------------------

String repeated(std::string_view head, std::uint32_t count, std::string_view separator,
                std::string_view tail = "") {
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
  const String chains[] = {
      repeated("a", operands, "+"),
      repeated("a", operands, "||"),
      repeated("a", operands, ".", ""),
      String("f") + repeated("()", operands, ""),
  };
  for (const String& text : chains) {
    SemanticRun run(text);
    ASSERT_EQ(std::string_view(run.parse_errors()), "") << text.substr(0, 20);
    EXPECT_GE(run.nodes().size(), operands);
    EXPECT_EQ(SemanticBuilder::count(run.output.program).nodes, run.nodes().size());
  }
  SemanticRun types("let v: " + repeated("A", 100000, ".") + repeated("[]", 100000, "") + ";",
                    kTypeScript);
  ASSERT_EQ(std::string_view(types.parse_errors()), "");
  EXPECT_EQ(std::string_view(types.references()), "A:4=g");
}

// The deepest program of a family that the parser still accepts.
template <class Make>
String deepest_accepted(Make make) {
  std::uint32_t low = 1, high = kMaxNestingDepth + 1;  // low is accepted, high is not
  while (high - low > 1) {
    std::uint32_t middle = (low + high) / 2;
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
    EXPECT_GT(run.nodes().size(), 200u);
    EXPECT_TRUE(run.resolution_is_consistent());
  }
  SemanticRun functions(programs[1]);
  // The innermost `a` resolves to the innermost parameter.
  const Scoping& scoping = functions.scoping();
  SymbolId innermost = SymbolId::from_index(scoping.symbols_len() - 1);
  EXPECT_EQ(scoping.reference_symbol(ReferenceId::from_index(0)), innermost);
}

// ---- Names the tables cannot see ------------------------------------------------------------

bool pinned(const SemanticRun& run, std::string_view name, int skip = 0) {
  SymbolId id = run.symbol(name, skip);
  EXPECT_TRUE(id.is_some()) << name;
  return id.is_some() && (run.scoping().symbol_flags[id] & SYMBOL_PINNED) != 0;
}

TEST(WithTest, SymbolsSeenFromAWithBodyKeepTheirNames) {
  SemanticRun run("function f(o) { var x = 1, z = 2; with (o) { var y = 2; return x; } z; }");
  ASSERT_EQ(std::string_view(run.parse_errors()), "");
  EXPECT_TRUE(pinned(run, "x"));  // `x` may be `o.x`
  EXPECT_TRUE(pinned(run, "y"));  // `var y = 2` may assign `o.y`
  EXPECT_FALSE(pinned(run, "z"));
  EXPECT_FALSE(pinned(run, "o"));
  SemanticRun nested("function f(o) { var x; with (o) (function () { return x; }); }");
  EXPECT_TRUE(pinned(nested, "x"));
}

TEST(AnnexBTest, BlockFunctionsInSloppyCodeKeepTheirNames) {
  SemanticRun sloppy("{ function f() {} } f();");
  ASSERT_EQ(std::string_view(sloppy.parse_errors()), "");
  EXPECT_TRUE(pinned(sloppy, "f"));
  EXPECT_EQ(std::string_view(sloppy.references()), "f=g");
  // The function-scope copy shadows an outer `f` at run time: that one must keep its name too.
  SemanticRun shadowed("var f = 1; function g() { { function f() {} } return f; } var h;");
  EXPECT_TRUE(pinned(shadowed, "f"));
  EXPECT_TRUE(pinned(shadowed, "f", 1));
  EXPECT_FALSE(pinned(shadowed, "h"));
  SemanticRun plain("function f() {} f();");
  EXPECT_FALSE(pinned(plain, "f"));
  SemanticRun strict("{ function f() {} } f();", SourceType::js_module());
  EXPECT_FALSE(pinned(strict, "f"));
}

}  // namespace
}  // namespace velk::testing
