// Var keeping: which names a removed statement declares with `var`.

#include "minifier/keep_var.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk {
namespace {

// Only `var` names count: `let d`, the catch parameter `e` and the loop's `let i` are left out.
// Names come in source order and repeats are kept, so two `var s` give "s s". Functions are not
// entered even inside an initialiser or a loop test, which is why `q` and `n` are missing.
TEST(KeepVar, GathersTheVarNamesOfRemovedCode) {
  const struct {
    const char* statement;
    const char* names;
  } cases[] = {
      {"if (false) { var a = 1, { b, ...c } = o; let d; }", "a b c"},
      {"for (var i = 0; i < 3; i++) { var j; }", "i j"},
      {"for (let i of x) var k;", "k"},
      {"for (var [r, s = 1] in o) ;", "r s"},
      {"try { var t } catch ({ e }) { var u } finally { var v }", "t u v"},
      {"switch (x) { case 1: var s; default: var s; }", "s s"},
      {"l: do { var m } while (() => { var n })", "m"},
      {"with (o) { var p } ", "p"},
      {"while (x) if (y) var q; else { var r }", "q r"},
      {"var [, , z = function () { var q }] = a", "z"},
      // Bodies of functions and classes have their own vars.
      {"function f() { var inner }", ""},
      {"while ((function () { var w })()) {}", ""},
      {"x = function () { var y };", ""},
      {"{ class K { static { var st } } var after; }", "after"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    Allocator arena;
    std::string text(c.statement);
    ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_script());
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message();
    // This runs before the visit because every gathered name is expected to carry a symbol id.
    SemanticResult analysed = SemanticBuilder::create().build(parsed.program);
    KeepVar keep(arena);
    // Only the first statement is visited, so a case must be a single statement.
    keep.visit_statement(parsed.program.body[0]);
    std::string names;
    for (const KeptVar& var : keep.vars) {
      if (!names.empty()) names += ' ';
      names += var.name.view();
      EXPECT_TRUE(var.symbol_id.is_some());
      // The span must cover the bare name, not its declarator or pattern: for `a = 1` it is just
      // `a`.
      EXPECT_EQ(text.substr(var.span.start, var.span.end - var.span.start), var.name.view());
    }
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace velk
