// Dead code in statements, sequences and conditionals with known tests, unused function
// declarations: exact output, with the cases that must stay and why.

#include <gtest/gtest.h>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// A `var` belongs to the whole function, so dead code that declares one leaves a bare `var x`
// behind, without its initializer. Otherwise `return x` would look for an outer x instead of
// giving undefined.
TEST(FoldDeadCode, StatementsThatNeverRunOrDoNothing) {
  // In the third row the loop's test fails at once, but its init has already run, so `i=0` stays
  // while y is only declared. An empty try cannot throw, so its catch clause is dead and the
  // finalizer runs as plain statements. Of the bare values only x stays, since reading an
  // undeclared name throws.
  expect_rows({
      {"export function f(){if(true)a();else{var x=1;b(x)}return x}",
       "export function f(){a();var x;return x}"},
      {"export function f(){if(0){var x=1}return x}", "export function f(){var x;return x}"},
      {"export function f(){for(var i=0;false;){var y}return[i,y]}",
       "export function f(){var i=0,y;return[i,y]}"},
      {"export function f(){for(;true;)g()}", "export function f(){for(;;)g()}"},
      {"export function f(){try{}catch(e){var z}finally{g()}return z}",
       "export function f(){g();var z;return z}"},
      {"export function f(){try{}finally{g()}}", "export function f(){g()}"},
      {"export function f(){L:{}}", "export function f(){}"},
      {"export function f(){x;1;`s`;g()}", "export function f(){x,g()}"},
      {"export function f(){if(a)b();else{}}", "export function f(){a&&b()}"},
      {"export function f(){function unused(){}return 1}", "export function f(){return 1}"},
      {"function g(){}export function f(){return 1}", "export function f(){return 1}"},
      // Strict code: the block function is bound in its block alone.
      {"if(0){function h(){}}h();", "h();"},
  });
}

TEST(FoldDeadCode, StatementsThatMustStay) {
  // In the last row the empty try takes its catch clause with it, but `f(a)` still needs `var a`.
  // Next to `let a` in one block that would be a redeclaration, a syntax error, so the finalizer
  // keeps its braces and the `var` follows them.
  expect_rows({
      {"export var g=()=>x;", "export var g=()=>x;", "a concise arrow body is its value"},
      {"export function f(){if(a){if(b)for(;;)c()}else d()}",
       "export function f(){if(a){if(b)for(;;)c()}else d()}",
       "unwrapping the block would hand the else to the inner if"},
      {"export function f(){for(let i=h();false;)g(i);}",
       "export function f(){for(let i=h();!1;)g(i)}",
       "the head's lexical binding would need a scope"},
      {"export function f(){if(x)y()}", "export function f(){x&&y()}", "an unknown test stays"},
      {"try{a}catch{}const a=1;", "try{a}catch{}const a=1;", "reading a in its dead zone throws"},
      {"export function f(){g();let x;function g(){x}}",
       "export function f(){g();let x;function g(){x}}", "g runs before x is initialized"},
      {"try{(function({[(a,0)]:a}){})(1)}catch{}", "try{(function({[(a,0)]:a}){})(1)}catch{}",
       "a parameter read inside the parameter list may be uninitialized"},
      {"try{}catch(e){var a}finally{const a=h();g(a,a)}f(a);", "{let a=h();g(a,a)}var a;f(a);",
       "the kept var must not join the finalizer's block, which binds a with const"},
  });
  // These rows are scripts because functions in blocks bind differently there. `if(0){function
  // h(){}}h();` folds to `h();` as a module but stays whole here, as dropping the branch would
  // also drop the outer h. In the DEV row only the braces go: a `var` needs no block.
  expect_rows(
      {
          {"if(0){function h(){}}h();", "if(0){function h(){}}h();",
           "sloppy code binds the block function in the enclosing scope too"},
          {"function f(){if(c){function helper(){}}helper()}f();",
           "function f(){if(c){function helper(){}}helper()}f();",
           "the call reaches the block function through its function-level binding"},
          {"function g(){}", "function g(){}", "a script's root function is a global"},
          {"if(1){function g(){}}", "{function g(){}}",
           "the taken branch stays a block: its function keeps the block's binding rules"},
          {"function f(){function u(){}eval(s)}f();", "function f(){function u(){}eval(s)}f();",
           "a direct eval may call anything"},
          {"DEV:{var x=1}use(x);", "DEV:var x=1;use(x);", "the label is not dropped by default"},
      },
      CompressSettings::defaults(), SourceType::js_script());
}

// A loop whose test is false still runs its init once, but never its body or update. It can vanish
// only if the init has no effect outside the loop, as with `let i=0`.
TEST(FoldDeadCode, LoopPartsFinalizersAndLabels) {
  expect_rows({
      {"export function f(){for(1;x;2)g()}", "export function f(){for(;x;)g()}"},
      {"export function f(){for(let i=0;false;i++)g(i)}", "export function f(){}"},
      {"export function f(){for(const i=0;false;)var v;return v}",
       "export function f(){var v;return v}"},
      {"export function f(){try{x()}catch(e){y()}finally{}}",
       "export function f(){try{x()}catch{y()}}"},
      {"export function f(){a:break a;b:{break b;f()}}", "export function f(){}"},
      {"export function f(){a:{break a;var v}return v}", "export function f(){var v;return v}"},
      {"export function f(){for(;x;){for(;;)f()}}", "export function f(){for(;x;)for(;;)f()}"},
  });
  // These rows sit close to ones that fold. In `a:{if(x)break a;g()}` the jump is conditional, so
  // the label is still needed. In `for(;;)a:{break}` the jump leaves the loop, not just the
  // labelled statement, so only the braces go.
  expect_rows({
      {"export function f(){for(i=0;x;i++)g()}", "export function f(){for(i=0;x;i++)g()}",
       "the init and the update write a global"},
      {"export function f(){for(let{a}=o;false;)g(a)}",
       "export function f(){for(let{a}=o;!1;)g(a)}", "the pattern reads o's property"},
      {"export function f(){for(let i=j;false;)g(i);let j}",
       "export function f(){for(let i=j;!1;)g(i);let j}", "j is read in its dead zone"},
      {"export function f(){try{x()}finally{}}", "export function f(){try{x()}finally{}}",
       "without a catch clause the finalizer is what the try needs"},
      {"export function f(){for(;;)a:{break}}", "export function f(){for(;;)a:break}",
       "a break without a label leaves the loop"},
      {"export function f(){a:{if(x)break a;g()}}", "export function f(){a:{if(x)break a;g()}}",
       "g() runs when x is falsy"},
      {"export function f(){if(a){for(;;)if(b)c()}else d()}",
       "export function f(){if(a){for(;;)b&&c()}else d()}",
       "unwrapped, the loop's if would take the else"},
  });
}

// A dropped label removes a statement that would have run, calls such as g() included, so no proof
// that it lacks effects is needed. Its `var` names still stay: use(x) then gets undefined, where
// an undeclared x would throw.
TEST(FoldDeadCode, DroppedLabelsKeepTheirVarNames) {
  CompressSettings settings = CompressSettings::defaults();
  settings.drop_labels.insert(String("DEV"));
  EXPECT_EQ(compress("DEV:{var x=1}use(x);", settings, SourceType::js_script()), "var x;use(x);");
  EXPECT_EQ(compress("DEV:{g()}use(x);", settings, SourceType::js_script()), "use(x);");
}

// A call of an empty function amounts to its arguments' effects followed by undefined. This holds
// only while the name surely means that declaration and the call itself does nothing more, such as
// making a promise or destructuring an argument.
TEST(FoldSequences, CallsOfEmptyFunctions) {
  // In `h(f(a(),1))` the 1 goes, a() stays and `void 0` is the value h receives; the inner
  // parentheses keep it a single argument. In `f(!b(),...y)` the `!` goes because its result is
  // unused. Once no call is left, the declaration of f goes as unused too.
  expect_rows({
      {"function f(){}export function g(){return h(f(a(),1))}",
       "export function g(){return h((a(),void 0))}"},
      {"function f(){}export function g(){return f()}", "export function g(){}"},
      {"export function f(){}f(1);", "export function f(){}f(1);",
       "an exported binding may be rebound"},
      {"function f(){return 1}export function g(){return f()}",
       "function f(){return 1}export function g(){return f()}", "f gives a value"},
      {"function f(){}f=h;export function g(){return f()}",
       "function f(){}f=h;export function g(){return f()}", "f is written"},
      {"async function f(){}export function g(){return f()}",
       "async function f(){}export function g(){return f()}", "an async call gives a promise"},
      {"function*f(){}export function g(){return f()}",
       "function*f(){}export function g(){return f()}", "a generator call gives an iterator"},
      {"function f({a}){}export function g(){return f(x)}",
       "function f({a}){}export function g(){return f(x)}", "the pattern may throw"},
      // Spreading runs the iterator, which `[...x]` keeps.
      {"function f(){}export function g(){return f(...x)}", "export function g(){[...x]}"},
      {"function f(){}export function g(){x=f(!b(),...y)}",
       "export function g(){x=(b(),[...y],void 0)}"},
  });
  // The fold relies on a function declaration being ready as soon as its scope is entered. With c
  // falsy, f in `if(c){function f(){}}f()` is still undefined and the call throws, which the fold
  // would hide.
  expect_rows(
      {
          {"function w(){function f(){}function f(){g()}f()}w();",
           "function w(){function f(){}function f(){g()}f()}w();", "the later declaration wins"},
          {"function f(){}f();", "function f(){}f();", "a script's root function is a global"},
          {"function w(){if(c){function f(){}}f()}w();",
           "function w(){if(c){function f(){}}f()}w();",
           "the call may reach the block function before its block ran"},
          {"var f=function(){};f();", "var f=function(){};f();",
           "a declarator's function is not there for earlier calls"},
      },
      CompressSettings::defaults(), SourceType::js_script());
}

// When the result is ignored, a body that returns just a literal or a parameter is as good as
// empty. The same `function f(){return 1}` stays in the test above, where g returns what f gives.
TEST(FoldSequences, UnusedCallsOfFunctionsThatOnlyGiveAValue) {
  expect_rows({
      {"function f(){return 1}export function g(){f(a())}", "export function g(){a()}"},
      {"function f(x){return x}export function g(){f(a(),b,...c)}",
       "export function g(){a(),b,[...c]}"},
  });
  // A lone `return` can still have effects, because evaluating its expression may call, throw or
  // run a getter. For example, an importer in a cycle may call g before `let y=1` has run.
  expect_rows({
      {"function f(){return h()}export function g(){f(a())}",
       "function f(){return h()}export function g(){f(a())}", "the body calls h"},
      {"function f(){return y}let y=1;export function g(){f()}",
       "function f(){return y}let y=1;export function g(){f()}",
       "the call may read y in its dead zone"},
      {"function f(){return this.x}export function g(){f()}",
       "function f(){return this.x}export function g(){f()}",
       "reading a property may run a getter"},
      {"function f(){return 1}function f(){g()}export function w(){f()}",
       "function f(){return 1}function f(){g()}export function w(){f()}",
       "the later declaration wins"},
  });
}

TEST(FoldSequences, KeptPartsShrinkInPlace) {
  // Converting to a boolean runs no user code, so `!a()` shrinks to a(). `[!g()]` is an array and
  // so truthy whatever g gives: a is chosen, and g() still runs before a is read.
  expect_rows({
      {"export function f(){x=(!a(),b)}", "export function f(){x=(a(),b)}"},
      {"export function f(){return[!g()]?a:b}", "export function f(){return g(),a}"},
  });
  expect_rows({
      {"export function f(){x=(a()+b,c)}", "export function f(){x=(a()+b,c)}",
       "adding converts the object a() may give, through valueOf"},
  });
}

// Whether a value that a fold pulls out of a sequence or a conditional keeps a `0,` depends on
// where it lands.
TEST(FoldSequences, IndirectReferenceBySlot) {
  expect_rows({
      {"export function f(o){x=(1,o.m);y=-(1,z)}", "export function f(o){x=o.m,y=-z}"},
      {"export function f(o){x=true?o.m:g}", "export function f(o){x=o.m}"},
  });
  // A sequence gives a plain value, while a bare `o.m` is a reference that carries o along. These
  // slots can tell the two apart, so the unused 1 becomes 0 instead of going away.
  expect_rows({
      {"export function f(o){return delete(1,o.m)}", "export function f(o){return delete(0,o.m)}",
       "delete of the bare member deletes the property"},
      {"export function f(o){return(1,o.m)``}", "export function f(o){return(0,o.m)``}",
       "a bare tag would get o as this"},
      {"export function f(o){return(1,o?.m)()}", "export function f(o){return(0,o?.m)()}",
       "a bare optional member callee gets o as this too"},
      {"export function f(){x=(1,eval)}", "export function f(){x=(0,eval)}",
       "eval stays indirect wherever a later fold moves it"},
  });
}

TEST(FoldSequences, UnusedElementsGo) {
  // `(g(),1,o.m)()` needs no `0,` because g() stays in front and already keeps o from becoming
  // this. In `(1,o.m)()` nothing would be left in front, so a 0 is put there. The conditional
  // callee needs one for the same reason.
  expect_rows({
      {"export function f(){return(1,2,x)}", "export function f(){return x}"},
      {"export function f(){return(a(),1,x)}", "export function f(){return a(),x}"},
      {"export function f(o){return(1,o.m)()}", "export function f(o){return(0,o.m)()}"},
      {"export function f(o){return(0,o.m)()}", "export function f(o){return(0,o.m)()}",
       "already the shortest form that drops the this value"},
      {"export function f(o){return(g(),1,o.m)()}", "export function f(o){return(g(),o.m)()}"},
      {"export function f(){return(1,eval)(s)}", "export function f(){return(0,eval)(s)}",
       "a bare eval callee would be a direct eval"},
      {"export function f(){return typeof(0,undeclared)}",
       "export function f(){return typeof(0,undeclared)}",
       "typeof of a bare name does not throw for an undeclared one"},
      {"export function f(o){return(true?o.m:o.n)()}", "export function f(o){return(0,o.m)()}"},
      {"export function f(){return true?a:b}", "export function f(){return a}"},
      {"export function f(){return(g(),1)?a:b}", "export function f(){return g(),a}"},
  });
}

}  // namespace
}  // namespace velk
