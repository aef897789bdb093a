// The normalize pass: canonical shapes for the folds and the drop options.

#include "minifier/peephole/normalize.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"
#include "minifier/peephole_state.h"
#include "parser/parser.h"
#include "semantic/semantic.h"
#include "traverse/traverse.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// Later folds have fewer shapes to handle afterwards: while becomes for, and a const in a function
// becomes let when nothing can assign it.
TEST(Normalize, Shapes) {
  // void x becomes void 0 where reading x can have no effect. In its dead zone the read throws, so
  // those rows keep it. NaN and Infinity turn into 0/0 and 1/0, which have the same values without
  // reading a global name.
  const FoldCase cases[] = {
      {"while(a) b()", "for(;a;)b();"},
      {"debugger;;;f()", "f();"},
      {"f(typeof undefined,Number.NaN,Infinity)", "f(`undefined`,0/0,1/0);"},
      {"f(delete undefined,delete(0,NaN))", "f(delete undefined,delete(0,NaN));",
       "delete of a global name is not delete of a value"},
      {"export function g(){let undefined=h();return undefined+undefined}",
       "export function g(){let undefined=h();return undefined+undefined}",
       "a local binding named undefined"},
      {"with(o)f(undefined)", "with(o)f(undefined);", "the with object may have the name"},
      {"var Number={};f(Number.NaN,Number)", "var Number={};f(Number.NaN,Number);",
       "a local Number"},
      {"export function f(){var x;g(void x)}", "export function f(){var x;g(void 0)}"},
      {"export function f(){g(void x);let x=h()}", "export function f(){g(void x);let x=h()}",
       "x is read in its dead zone"},
      {"export function f(a=void b,b){}", "export function f(a=void b,b){}",
       "b is read in its dead zone"},
      {"for(let k of[void k]);", "for(let k of[void k]);", "k is read in its dead zone"},
      {"export function f(){const a=g(),b=g();h(a,b)}",
       "export function f(){let a=g(),b=g();h(a,b)}"},
      {"export function f(){const a=1;a=2}", "export function f(){const a=1;a=2}",
       "the assignment must throw"},
      {"const a=g();f(a)", "const a=g();f(a);", "top-level declarations stay"},
      {"function f(){const c=g();eval('c');return c}",
       "function f(){const c=g();return eval(`c`),c}", "a direct eval may assign"},
  };
  expect_rows(cases);
}

// A module and a class body are strict by definition, so the directive adds nothing there and
// goes. In a script, or in a function of one, it changes the mode and has to stay.
TEST(Normalize, Directives) {
  EXPECT_EQ(compress("'use strict';f()"), "f();");
  EXPECT_EQ(compress("'use strict';f()", CompressSettings::defaults(), SourceType::js_script()),
            "\"use strict\";f();");
  EXPECT_EQ(
      compress("function f(){'use strict'}", CompressSettings::defaults(), SourceType::js_script()),
      "function f(){\"use strict\";}");
  EXPECT_EQ(
      compress("class A{m(){'use strict'}}", CompressSettings::defaults(), SourceType::js_script()),
      "class A{m(){}}");
}

TEST(Normalize, DropOptions) {
  CompressSettings settings = CompressSettings::defaults();
  settings.drop_console = true;
  settings.drop_debugger = false;
  // console.log(f()) goes together with its argument, so f() no longer runs. Where the result is
  // used, the call leaves void 0 behind, and y still gets a or undefined. The optional call
  // console?.log(x) is not matched.
  EXPECT_EQ(compress("console.log(f());y=a||console.warn(x);console?.log(x);debugger", settings),
            "y=a||void 0,console?.log(x);debugger;");
}

// Which `new` expressions of each statement the pass marks pure.
std::vector<bool> pure_marks(std::string_view source) {
  Allocator arena;
  std::string text(source);
  ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_module());
  // Scoping is built from the tree before the walk, because the pass has to tell a global Set or
  // Error from a local binding of that name.
  PeepholeState state(CompressSettings::defaults(), SourceType::js_module(),
                      SemanticResult::take_scoping(SemanticBuilder::create().build(parsed.program)),
                      arena);
  NormalizePass pass;
  // Runs the normalize pass by itself, so the marked expressions are still in the tree when they
  // are read below.
  walk_program(pass, parsed.program, state);
  std::vector<bool> marks;
  for (Statement statement : parsed.program.body) {
    // Each statement of the source has to be an expression statement or a throw; anything else
    // would be read as a throw. The mark reported is that of the outermost expression.
    Expression e = statement.tag == StatementKind::ExpressionStatement
                       ? statement.as_expression_statement()->expression
                       : statement.as_throw_statement()->argument;
    marks.push_back(e.tag == ExpressionKind::NewExpression && e.as_new_expression()->pure);
  }
  return marks;
}

TEST(Normalize, PureConstructors) {
  // The vector's length has to equal the number of statements, as pure_marks gives one entry for
  // each.
  EXPECT_EQ(pure_marks("new Set();new Map([]);new Date(0);new Error('x');"
                       "new DataView(new ArrayBuffer(8));"),
            std::vector<bool>(5, true));
  // An array with elements or a number may iterate or throw; DataView needs a buffer; two
  // arguments, a spread or an unknown value are not known; a thrown error is kept as written.
  EXPECT_EQ(pure_marks("new Set([1]);new Set(1);new DataView(b);new Error(a,b);new Set(...x);"
                       "new Set(x);throw new Error('x')"),
            std::vector<bool>(7, false));
  // Arguments whose value makes the construction throw, or whose conversion may run user code.
  EXPECT_EQ(pure_marks("new RegExp('(');new RegExp('[');new ArrayBuffer(-1);new ArrayBuffer('-1');"
                       "new Map('ab');new WeakSet('a');new Date(1n);new Date({});new Error({});"
                       "new String({});new Set(new Date());new DataView(new Set());"),
            std::vector<bool>(12, false));
  // Counterparts of the failing arguments above: 'a+' is a valid pattern and 8 a valid length. new
  // Set('ab') just adds two characters, while new Map('ab') throws because a character is not an
  // entry object.
  EXPECT_EQ(pure_marks("new RegExp('a+');new ArrayBuffer(8);new Set('ab');new Object({});"
                       "new Error(new Date());new RegExp(1);"),
            std::vector<bool>(6, true));
}

}  // namespace
}  // namespace velk
