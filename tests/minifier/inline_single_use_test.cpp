// Single-use variables through the whole compressor: exact output of variables that give way to
// their initializer, and of variables that must stay (each with the reason). The rows are inside
// functions: a script's top-level names are globals and are never inlined.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_folds;
using testing::FoldCase;

TEST(InlineSingleUse, VariablesGiveWayToTheirInitializer) {
  expect_folds({
      // A parameter nothing writes reads the same before and after the call.
      {"function f(g){var a=h();g(a)}", "function f(g){g(h())}"},
      // A literal value passes anything.
      {"function f(x){var a=1;g(x,a)}", "function f(x){g(x,1)}"},
      {"function f(b,x,y){var a=b;return x?a:y}", "function f(b,x,y){return x?b:y}"},
      // The last declarator goes first, then the one before it.
      {"function f(g){var a=1,b=2;g(a,b)}", "function f(g){g(1,2)}"},
      {"function f(g,h){var a=g();var b=h(a);return b}", "function f(g,h){return h(g())}"},
      {"function f(g){let a=g();const b=a;return b}", "function f(g){return g()}"},
      {"function f(g){var a=g(),b=[a];return b}", "function f(g){return[g()]}"},
      {"function f(x){var __proto__=x;return{__proto__}}",
       "function f(x){return{[\"__proto__\"]:x}}"},
      {"function f(){const __proto__=1;return{__proto__}}",
       "function f(){return{[\"__proto__\"]:1}}"},
      {"function f(g){var a=g();return{a}}", "function f(g){return{a:g()}}"},
      {"function f(g){var h=function(){};g(h)}", "function f(g){g(function(){})}"},
      // A member access may go anywhere but into a callee.
      {"function f(o,g){var m=o.m;g(m)}", "function f(o,g){g(o.m)}"},
      {"function f(o){var a=o.x;return typeof a}", "function f(o){return typeof o.x}"},
      {"function f(o){var a=o?.b;return a.c}", "function f(o){return(o?.b).c}"},
      {"function f(g,o){var a=g();o.x=a}", "function f(g,o){o.x=g()}"},
      {"function f(g,o){var a=g();a.x=1}", "function f(g,o){g().x=1}"},
      {"function f(g){var a=g();if(a)return 1}", "function f(g){if(g())return 1}"},
      {"function f(g){var a=g();throw a}", "function f(g){throw g()}"},
      {"function f(g){var a=g();for(var k in a);}", "function f(g){for(var k in g());}"},
      {"function f(g){var a=g();for(var i=a;;)i()}", "function f(g){for(var i=g();;)i()}"},
      {"function f(g){var a=1;for(let i=a;i<9;i++)g(i)}",
       "function f(g){for(let i=1;i<9;i++)g(i)}"},
      // A `let` declared earlier in the same list is initialized: the read may come first.
      {"function f(g){let c=k();var a=h();g(c,a)}", "function f(g){g(k(),h())}"},
      {"function f(){var e=(0,eval);e(\"x\")}", "function f(){(0,eval)(`x`)}"},
  });
}

TEST(InlineSingleUse, ModuleTopLevelIsLocal) {
  EXPECT_EQ(compress("let a=[];g(x,a);"), "g(x,[]);");
  EXPECT_EQ(compress("export let a=[];g(x,a);"), "export let a=[];g(x,a);");
}

TEST(InlineSingleUse, VariablesThatMustStay) {
  expect_folds({
      {"{var a=1;g(a)}", "var a=1;g(a);", "a script's root var is a global, even in a block"},
      {"if(x){var a=1;g(a)}", "if(x){var a=1;g(a)}", "a script's root var is a global"},
      {"var a=1;g(a);", "var a=1;g(a);", "a script's root var is a global"},
      {"function f(){var a=h();g(a)}", "function f(){var a=h();g(a)}",
       "h() may change the global g"},
      {"function f(g){var a=h();k();g(a)}", "function f(g){var a=h();k(),g(a)}",
       "k() runs between h() and the read"},
      {"function f(){var a=1;g(a,a)}", "function f(){var a=1;g(a,a)}", "read twice"},
      {"function f(){var a=1;g(a);a=2}", "function f(){var a=1;g(a),a=2}", "written"},
      {"function f(){var a=1;g(a);function g(b){return a}}",
       "function f(){var a=1;g(a);function g(b){return a}}",
       "the closure's read counts: g reads a after the declaration is gone"},
      {"function f(b,x,y){var a=b();return x?a:y}", "function f(b,x,y){var a=b();return x?a:y}",
       "b() would run only when x holds"},
      {"function f(o){var m=o.m;m()}", "function f(o){var m=o.m;m()}",
       "o.m() would call m with o as this"},
      {"function f(o){var m=o.m;m?.()}", "function f(o){var m=o.m;m?.()}",
       "o.m?.() would call m with o as this"},
      {"function f(o){var t=o.tag;t`x`}", "function f(o){var t=o.tag;t`x`}",
       "o.tag`x` would call the tag with o as this"},
      {"function f(o){var a=o?.b;new a}", "function f(o){var a=o?.b;new a}",
       "a chain is no constructor expression"},
      {"function f(){var e=eval;e(\"x\")}", "function f(){var e=eval;e(`x`)}",
       "eval(\"x\") would be a direct eval"},
      {"function f(){var a=1;g(a);eval(\"\")}", "function f(){var a=1;g(a),eval(``)}",
       "a direct eval may read a"},
      {"function f(){{var a=1;g(a)}return eval(\"a\")}",
       "function f(){var a=1;return g(a),eval(`a`)}", "the eval outside the block reads a"},
      {"function o(){var x=1;function h(){eval(\"x=2\")}return function(g){var a=h();g(x,a)}}",
       "function o(){var x=1;function h(){eval(`x=2`)}return function(g){var a=h();g(x,a)}}",
       "h() writes x through eval, so x must be read after it"},
      {"function f(o){with(o){var a=1;g(a)}}", "function f(o){with(o){var a=1;g(a)}}",
       "inside with, a may be o.a"},
      {"function f(a,g){var a=5;g(a);return arguments[0]}",
       "function f(a,g){var a=5;return g(a),arguments[0]}",
       "arguments[0] is a: the assignment must stay"},
      {"function f(g){var a=h(arguments);g(a)}", "function f(g){var a=h(arguments);g(a)}",
       "h may write g through arguments[0]"},
      {"function f(g){var a=h();g(c,a);let c=1}", "function f(g){var a=h();g(c,a);let c=1}",
       "reading c in its dead zone throws, after h() ran"},
      {"function f(g,x){switch(x){case 0:let c=1;case 1:var a=h();g(c,a)}}",
       "function f(g,x){switch(x){case 0:let c=1;case 1:var a=h();g(c,a)}}",
       "case 1 may start with c in its dead zone"},
      {"function f(g,o){var a=g();return o.x+a}", "function f(g,o){var a=g();return o.x+a}",
       "o.x may be a getter that g() affects"},
      {"function f(g,o){var a=g();o.x+=a}", "function f(g,o){var a=g();o.x+=a}",
       "o.x is read before the right side"},
      {"function f(o){var b=1,a=b;o.x+=a;return function(){b=2}}",
       "function f(o){var b=1,a=b;return o.x+=a,function(){b=2}}",
       "a getter o.x may call the closure that writes b"},
      {"function f(g,o){var a=g();return`${o}${a}`}", "function f(g,o){var a=g();return`${o}${a}`}",
       "o is converted to a string before the next substitution"},
      {"function f(g,o){var a=g();return o?.[a]}", "function f(g,o){var a=g();return o?.[a]}",
       "g() would not run when o is nullish"},
      {"function f(g,o){var a=g();return o??a}", "function f(g,o){var a=g();return o??a}",
       "g() would not run when o is not nullish"},
      {"function f(){var a=zz;return typeof a}", "function f(){var a=zz;return typeof a}",
       "typeof would hide the ReferenceError of an undeclared zz"},
      {"function f(g){var a=g();return{[k]:a}}", "function f(g){var a=g();return{[k]:a}}",
       "the key is converted before the value"},
      {"function f(g){var a=g();for(let i=a;;)i()}", "function f(g){var a=g();for(let i=a;;)i()}",
       "a let head binds its names around the initializer"},
      {"function f(g){var a=g();for(const k of a);}", "function f(g){var a=g();for(let k of a);}",
       "the iterated object sees the head's names"},
      {"async function f(g){await using a=g();h(a)}", "async function f(g){await using a=g();h(a)}",
       "a using declaration disposes its value"},
  });
}

// The constant of a `let` is no value to substitute where the binding may be in its dead zone.
TEST(InlineSingleUse, SwitchCasesShareADeadZone) {
  expect_folds({
      {"function f(x){switch(x){case 0:let c=1;case 1:return c}}",
       "function f(x){switch(x){case 0:let c=1;case 1:return c}}",
       "f(1) reads c in its dead zone and throws"},
  });
}

TEST(InlineSingleUse, ModuleBindingsThatMustStay) {
  const FoldCase cases[] = {
      {"import{count,inc}from\"m\";export function f(g){var a=inc();g(count,a)}",
       "import{count,inc}from\"m\";export function f(g){var a=inc();g(count,a)}",
       "inc() may change the live binding count"},
      {"const a=h();g(a);export{a};", "const a=h();g(a);export{a};", "exported"},
  };
  testing::expect_rows(cases);
}

// Generated code declares thousands of variables in a row. Each declarator searches the
// expression from its start, in a window of fixed size: the reads a few hundred steps in still
// take their initializers, and a read past the window leaves the declarations as they are.
std::string repeated(int n, const std::function<std::string(int)>& item, const char* separator) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += separator;
    text += item(i);
  }
  return text;
}

TEST(InlineSingleUse, LongListsOfDeclarators) {
  const auto declare = [](int i) {
    return "var v_" + std::to_string(i) + "=g(" + std::to_string(i) + ");";
  };
  const auto read = [](int i) { return "v_" + std::to_string(i); };
  // How the printer writes the argument: the shortest form, so 2000 is `2e3`.
  const auto call = [](int i) {
    const bool thousands = i > 0 && i % 1000 == 0;
    return "g(" + (thousands ? std::to_string(i / 1000) + "e3" : std::to_string(i)) + ")";
  };
  const auto read_at_end = [&](int n) {
    return "function f(g){" + repeated(n, declare, "") + "return[" + repeated(n, read, ",") + "]}";
  };
  struct Row {
    std::string source;
    std::string expected;
  };
  const Row rows[] = {
      // All read at the end, the last one 400 steps into the array.
      {read_at_end(400), "function f(g){return[" + repeated(400, call, ",") + "]}"},
      // Each read right after its declaration.
      {"function f(g,h){" +
           repeated(
               5000, [&](int i) { return declare(i) + "h(" + read(i) + ");"; }, "") +
           "}",
       "function f(g,h){" +
           repeated(
               5000, [&](int i) { return "h(" + call(i) + ")"; }, ",") +
           "}"},
      // The last read lies past the window: nothing moves, and no declarator costs more than
      // the window.
      {read_at_end(1000), "function f(g){var " +
                              repeated(
                                  1000, [&](int i) { return read(i) + "=" + call(i); }, ",") +
                              ";return[" + repeated(1000, read, ",") + "]}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(compress(row.source, CompressSettings::defaults(), SourceType::js_script()),
              row.expected)
        << row.source.substr(0, 80);
  }
}

TEST(InlineSingleUse, KeptNamesStay) {
  CompressSettings settings = CompressSettings::defaults();
  settings.keep_function_names = true;
  EXPECT_EQ(compress("function f(g){var h=function(){};g(h)}", settings, SourceType::js_script()),
            "function f(g){var h=function(){};g(h)}");
  EXPECT_EQ(compress("function f(g){var h=()=>1;g(h)}", settings, SourceType::js_script()),
            "function f(g){var h=()=>1;g(h)}");
  EXPECT_EQ(compress("function f(g){var h=class{};g(h)}", settings, SourceType::js_script()),
            "function f(g){g(class{})}");
  settings.keep_class_names = true;
  EXPECT_EQ(compress("function f(g){var h=class{};g(h)}", settings, SourceType::js_script()),
            "function f(g){var h=class{};g(h)}");
}

}  // namespace
}  // namespace velk
