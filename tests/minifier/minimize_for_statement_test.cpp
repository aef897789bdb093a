// For statements through the whole compressor: the `arguments` copy loop as a spread, and a
// leading `if (x) break;` moved into the loop test; with the loops that must stay and why.

#include <gtest/gtest.h>

#include <initializer_list>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// The copy may start at an offset. With `k` starting at 1, `n>1?n-1:0` sizes the array and
// `a[k-1]` fills it, so three arguments give an array of two, the same as
// `[...arguments].slice(1)`. The counter and the saved length vanish with the loop because nothing
// else reads them. In the last row nothing reads the array either, so the whole body goes.
TEST(MinimizeForStatement, ArgumentsCopyBecomesASpread) {
  expect_rows({
      {"export function f(){for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a)}",
       "export function f(){var a=[...arguments];use(a)}"},
      {"export function f(){for(var a=[],i=0;i<arguments.length;++i)a[i]=arguments[i];use(a)}",
       "export function f(){var a=[...arguments];use(a)}"},
      {"export function f(){for(var n=arguments.length,a=Array(n),i=0;i<n;i++)a[i]=arguments[i];"
       "use(a)}",
       "export function f(){var a=[...arguments];use(a)}"},
      {"export function f(){for(var n=arguments.length,a=Array(n>1?n-1:0),k=1;k<n;k++)"
       "a[k-1]=arguments[k];use(a)}",
       "export function f(){var a=[...arguments].slice(1);use(a)}"},
      {"export function f(){for(var a=[],i=0;i<arguments.length;i++){a[i]=arguments[i]}}",
       "export function f(){}"},
  });
}

// Each row breaks one condition of the copy. After a real copy the counter holds the number of
// arguments, a value that a spread would not leave behind. Writing to `a[i+1]` leaves a hole at
// index 0. Starting `k` at 2 with offset 1 leaves one as well: four arguments give `Array(3)`, of
// which only indexes 1 and 2 are written.
TEST(MinimizeForStatement, ArgumentsCopiesThatMustStay) {
  expect_rows({
      {"export function f(){for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a,i)}",
       "export function f(){for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a,i)}",
       "the counter is read after the loop"},
      {"export function f(){for(var a=[],i=0;i<arguments.length;i--)a[i]=arguments[i];use(a)}",
       "export function f(){for(var a=[],i=0;i<arguments.length;i--)a[i]=arguments[i];use(a)}",
       "the counter runs down"},
      {"export function f(){for(var a=[],i=0;i<arguments.length;i++)a[i+1]=arguments[i];use(a)}",
       "export function f(){for(var a=[],i=0;i<arguments.length;i++)a[i+1]=arguments[i];use(a)}",
       "the copy is shifted up"},
      {"export function f(){for(var a=[],i=1.5;i<arguments.length;i++)a[i-1.5]=arguments[i];"
       "use(a)}",
       "export function f(){for(var a=[],i=1.5;i<arguments.length;i++)a[i-1.5]=arguments[i];"
       "use(a)}",
       "the offset is not a whole number"},
      {"export function f(){for(var n=arguments.length,a=Array(n>1?n-1:0),k=2;k<n;k++)"
       "a[k-1]=arguments[k];use(a)}",
       "export function f(){for(var n=arguments.length,a=Array(n>1?n-1:0),k=2;k<n;k++)"
       "a[k-1]=arguments[k];use(a)}",
       "the counter starts elsewhere than the offset"},
      {"export function f(arguments){for(var a=[],i=0;i<arguments.length;i++)a[i]="
       "arguments[i];use(a)}",
       "export function f(arguments){for(var a=[],i=0;i<arguments.length;i++)a[i]="
       "arguments[i];use(a)}",
       "a parameter named arguments is no arguments object"},
      {"export var f=()=>{for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a)}",
       "export var f=()=>{for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a)};",
       "outside every function arguments is a global lookup"},
  });
  // The rows above use `export`, so they are modules and their functions are strict. This source
  // is compressed as a script, which makes the same loop sloppy.
  EXPECT_EQ(compress("function f(){for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];"
                     "use(a)}f()",
                     CompressSettings::defaults(), SourceType::js_script()),
            "function f(){for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i];use(a)}f();")
      << "sloppy arguments objects are mapped to the parameters";
}

// The loop is what code for engines without spread writes; for them it stays.
TEST(MinimizeForStatement, ArgumentsCopyStaysForEnginesWithoutSpread) {
  const char* source =
      "export function f(){for(var n=arguments.length,a=Array(n>1?n-1:0),k=1;k<n;k++)"
      "a[k-1]=arguments[k];use(a)}";
  // In the last entry two engines are named, and the older one decides: the loop stays although
  // the newer engine is listed too.
  for (const char* target : {"ie11", "chrome45", "safari9.1,chrome80"}) {
    // Settings are made afresh in each round, so one target's engines cannot carry over into the
    // next.
    CompressSettings settings = CompressSettings::defaults();
    // `from_target` writes to `settings.target` and returns a value only on failure, so an empty
    // result is the good case.
    ASSERT_FALSE(EngineTargets::from_target(target, settings.target).has_value()) << target;
    expect_rows({{source,
                  "export function f(){for(var n=arguments.length,a=Array(n>1?n-1:0),k=1;k<n;k++)"
                  "a[k-1]=arguments[k];use(a)}",
                  "the target lacks spread"}},
                settings, SourceType::js_module(), target);
  }
}

// With nothing reading the array the copy leaves no declarator; the dead loop must not leave a
// `var;` behind in a place that is not a statement list.
TEST(MinimizeForStatement, AnEmptiedCopyLeavesNoDeclaration) {
  CompressSettings no_join = CompressSettings::defaults();
  no_join.join_vars = false;
  // In the first row the loop is the direct body of an `if`, where a single statement must stand;
  // in the second it sits in a statement list. The test `c` survives as a statement because
  // reading a global may have effects.
  expect_rows(
      {
          {"export function f(){if(c)for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i]}",
           "export function f(){c}"},
          {"export function f(){g();for(var a=[],i=0;i<arguments.length;i++)a[i]=arguments[i]}",
           "export function f(){g()}"},
      },
      no_join);
}

// The break condition is negated and placed after the existing test with `&&`, so the old test
// still runs first: `i<9` and then `g(i)` becomes `i<9&&!g(i)`. An absent or constantly true test
// leaves the negated condition alone. When the break is in the else branch, the condition is used
// as it stands and the other branch becomes the body.
TEST(MinimizeForStatement, LeadingBreakMovesIntoTheTest) {
  // `!(i>9)` is not written `i<=9` because they differ for NaN: `i>9` is false, so the original
  // loop goes on, while `i<=9` would end it.
  expect_rows({
      {"export function f(){for(;;){if(done())break;step()}}",
       "export function f(){for(;!done();)step()}"},
      {"export function f(i){for(;i<9;)if(x)y();else break}",
       "export function f(i){for(;i<9&&x;)y()}"},
      {"export function f(){for(;;){if(a)break;else b();c()}}",
       "export function f(){for(;!a;)b(),c()}"},
      {"export function f(){for(;;)if(!a)break}", "export function f(){for(;a;);}"},
      {"export function f(i){for(;i<9;i++){if(g(i))break;h(i)}}",
       "export function f(i){for(;i<9&&!g(i);i++)h(i)}"},
      {"export function f(){for(;true;){if(a)break;b()}}", "export function f(){for(;!a;)b()}"},
      // The statement before the `if` joins its test first.
      {"export function f(){for(;;){g();if(a)break}}", "export function f(){for(;g(),!a;);}"},
      // A continue after the fold still runs the update before the test.
      {"export function f(i){for(;;i++){if(i>9)break;if(i&1)continue;g(i)}}",
       "export function f(i){for(;!(i>9);i++)i&1||g(i)}"},
      // The block's own names are not read by the test.
      {"export function f(){for(;;){if(a)break;let x=g();h(x,x)}}",
       "export function f(){for(;!a;){let x=g();h(x,x)}}"},
  });
}

// Moving the test into the loop head takes it out of the body block's scope, so a name it shares
// with a declaration in that block would refer to something else. In the `t` row the original
// throws on the first round, whereas a moved test would quietly read the parameter.
TEST(MinimizeForStatement, LeadingBreaksThatMustStay) {
  // The label in this row belongs to the very loop being left, so it is the form of the break, not
  // its destination, that prevents the fold.
  expect_rows({
      {"export function f(){outer:for(;;){if(a)break outer;c()}}",
       "export function f(){outer:for(;;){if(a)break outer;c()}}", "a labelled break stays"},
      {"export function f(){for(;;){if(g())break;function g(){}h()}}",
       "export function f(){for(;;){if(g())break;function g(){}h()}}",
       "the test calls the function the body block declares"},
      {"export function f(){for(;;){if(C.x)break;class C{}h(C)}}",
       "export function f(){for(;;){if(C.x)break;class C{}h(C)}}",
       "the test reads the class the body block declares"},
      {"export function f(t){for(;;){if(t)break;let t=g();h(t,t)}}",
       "export function f(t){for(;;){if(t)break;let t=g();h(t,t)}}",
       "the test reads the body's let in its dead zone, not the parameter"},
  });
}

}  // namespace
}  // namespace velk
