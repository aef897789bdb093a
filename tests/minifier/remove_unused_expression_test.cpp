// Unused values and declarations through the whole compressor: what an unused expression shrinks
// to, which unread assignments, declarators, functions and classes go, and the programs where
// they must stay (each with the reason).

#include <gtest/gtest.h>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// An operator goes when applying it cannot run code. Strict equality converts nothing, so
// `f()===g()` leaves two calls in their order, and `c?1:f()` keeps its condition as `c||f()`,
// because f may run only when c is falsy.
TEST(RemoveUnusedExpression, ValuesShrinkToTheirEffects) {
  // Parts with effects come out in source order. In `({a:1,b:f(),...s,c:g()})` the constant goes,
  // while the spread stays in an object of its own between f() and g(), since copying s may run
  // getters. Likewise `[...x]` remains because spreading runs x's iterator. For strings only the
  // conversion counts: in `'a'+f()+'b'` the letters go, but f's result is still converted. `f()|0`
  // can leave its template, as its result is a primitive whose conversion runs nothing.
  const FoldCase cases[] = {
      {"!f()", "f();"},
      {"void f()", "f();"},
      {"typeof x", ""},
      {"typeof f()", "f();"},
      {"f()===g()", "f(),g();"},
      {"f()!==1", "f();"},
      {"f()||1", "f();"},
      {"c?f():1", "c&&f();"},
      {"c?1:f()", "c||f();"},
      {"typeof f<'u'?f():0", "typeof f<`u`&&f();", "a guard does not make a call droppable"},
      {"typeof f<'u'?/*#__PURE__*/f():0", "", "a pure call behind its guard goes"},
      {"typeof Symbol<'u'?Symbol('x'):0", "", "a known call behind its guard goes"},
      {"c?Math.abs(1):0", "c;"},
      {"!f(),!g()", "f(),g();"},
      {"/*#__PURE__*/g(a(),1)", "a();"},
      {"/*#__PURE__*/new G(...x)", "[...x];"},
      {"[1,,f(),...x]", "[f(),...x];"},
      {"[f(),g()]", "f(),g();"},
      {"({a:1,b:f(),...s,c:g()})", "f(),{...s},g();"},
      {"({a:f(),['k'+g()]:1})", "f(),``+g();"},
      {"`a${1}b`", ""},
      {"`${x}${f()|0}`", "`${x}`,f()|0;"},
      {"`a${f()+''}b`", "f()+``;"},
      {"'a'+'b'", ""},
      {"x+'y'", "x+``;"},
      {"'a'+f()+'b'", "``+f();"},
      {"'a'+[]", ""},
      {"(()=>{})()", ""},
      {"(function(){})()", ""},
      {"(async()=>{})()", "", "an async arrow with nothing to run only makes a promise"},
      {"(()=>f())()", "f();"},
      {"(()=>{return!f()})()", "f();"},
      {"if(f()){}", "f();"},
      {"if(!f()){}else;", "f();"},
      {"export function h(a){if(a){}}", "export function h(a){}"},
  };
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

// These rows mark the limit of the table before. `f()===g()` splits there, but `f()==1` and
// `f()<1` stay whole here because they may call valueOf. In `typeof(0,x)` only the typeof goes:
// applied to a bare name it tolerates an unbound x, but the comma makes x an ordinary read.
TEST(RemoveUnusedExpression, ValuesThatStay) {
  // An arrow called on the spot is unwrapped only if its body means the same outside.
  // `(()=>f())()` becomes `f()`, whereas in the async form the throw would escape to the caller
  // instead of settling the promise. The code around a call that stays is still compressed, as
  // when the eval rows join it to `return` with a comma.
  const FoldCase cases[] = {
      {"a&&b()", "a&&b();", "b() runs only when a is truthy"},
      {"f()<1", "f()<1;", "comparing converts the object f() may give, through valueOf"},
      {"f()==1", "f()==1;", "a loose comparison converts too"},
      {"typeof(0,x)", "x;", "x is read, and throws when unbound"},
      {"({[k()]:f()})", "({[k()]:f()});", "the key is converted by its toString, which may be k's"},
      {"({...s})", "({...s});", "the spread reads s's properties through their getters"},
      {"`${x}${y}`", "`${x}${y}`;", "each conversion may call a toString"},
      {"f()+1", "f()+1;", "adding converts the object f() may give, through valueOf"},
      {"'a'+[x]", "``+[x];", "joining the array converts x"},
      {"x+1", "x+1;", "x may be an object with a valueOf"},
      {"(async()=>f())()", "(async()=>f())();", "a throw of f becomes a rejected promise"},
      {"((a=f())=>{})()", "((a=f())=>{})();", "the default runs f"},
      {"(async(a=f())=>{})()", "(async(a=f())=>{})();", "the default runs f"},
      {"(async()=>{g()})()", "(async()=>{g()})();", "the body runs g at once"},
      {"(()=>{'use strict';f()})()", "(()=>{\"use strict\";f()})();",
       "the directive makes the body strict code"},
      {"function g(){(()=>eval('var q=1'))();return q}",
       "function g(){return(()=>eval(`var q=1`))(),q}",
       "the direct eval declares q in the arrow; inlined, it would declare it in g"},
      {"function g(){(()=>{eval('var q=1')})();return q}",
       "function g(){return(()=>{eval(`var q=1`)})(),q}", "the same in a statement body"},
      {"typeof b;let b=1", "typeof b;let b=1;", "b is in its dead zone"},
  };
  // Script code is sloppy, which the eval rows need: in strict code a direct eval keeps its `var`
  // to itself, and q would not come from it.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

// A binding that nothing reads loses its stores, but the stored expressions still run. In `var
// a=1,b=g(),c=h()` the constant disappears, `g()` becomes a statement in front, and c stays
// because it is read, so g still runs before h.
TEST(RemoveUnusedExpression, UnreadBindingsGo) {
  // `return void g()` can become `g()` because falling off the end also returns undefined. `g(void
  // 0)` keeps its argument, since g can count its arguments. In a loop head the declaration of j
  // goes when its value is the constant 1, and stays when it is `h()`.
  const FoldCase cases[] = {
      {"export function f(){var x;g();x=h()}", "export function f(){g(),h()}"},
      {"export function f(){let x=g()}", "export function f(){g()}"},
      {"export function f(){var a=1,b=g(),c=h();return c+c}",
       "export function f(){g();var c=h();return c+c}"},
      {"export function f(){return void g()}", "export function f(){g()}"},
      {"export function f(){for(var i=0,j=1;i<3;i++)g(i)}",
       "export function f(){for(var i=0;i<3;i++)g(i)}"},
      {"export function f(){for(let j=1;;)g()}", "export function f(){for(;;)g()}"},
      {"export function f(){for(let j=h();;)g()}", "export function f(){for(let j=h();;)g()}"},
      {"export function f(){return g(void 0)}", "export function f(){return g(void 0)}"},
      {"export function f(){class A{}}", "export function f(){}"},
      {"export function f(){class A{static x=1;m(){}}}", "export function f(){}"},
      {"export function f(a){var a=5;return arguments[0]}",
       "export function f(a){return arguments[0]}"},
  };
  // Module code is strict, so `arguments[0]` does not follow the parameter and the store `a=5`
  // cannot be seen. The same function stays unchanged in the script rows of BindingsThatStay.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_module());
}

// An unused class leaves what defining it runs: its computed keys, converted to property keys,
// and static initializers that may throw; its methods and instance fields run nothing then.
TEST(RemoveUnusedExpression, UnusedClassesLeaveWhatTheirDefinitionRuns) {
  // A key such as `(g(),1)` ends in a primitive, so turning it into a property key runs nothing
  // and `g()` alone is left. `g()+''` stays whole because the addition itself converts g's result.
  // In [`a${g()}`]=h() the call to h goes: an instance field is evaluated only when an object is
  // constructed, and this class never is. `extends Object` can be dropped as Object is known to be
  // a constructor.
  const FoldCase cases[] = {
      {"export function f(){class A{[(g(),1)](){}}}", "export function f(){g()}"},
      {"export function f(){(class{[(g(),1)](){}})}", "export function f(){g()}"},
      {"export function f(){class A{[g()+''](){}}}", "export function f(){g()+``}"},
      {"export function f(){class A{[`a${g()}`]=h()}}", "export function f(){`${g()}`}"},
      {"export function f(){class A extends Object{[(g(),1)](){}static[(h(),2)]=3}}",
       "export function f(){g(),h()}"},
      {"export function f(){class A{static[(g(),!0)]=1;static accessor[(h(),1n)]=2;get[(k(),null)]"
       "(){}}}",
       "export function f(){g(),h(),k()}"},
      {"export function f(){(class{static{}static x=this;[(g(),1)](){}})}",
       "export function f(){g()}"},
      // b is still in its dead zone while the parameters run: the read stays.
      {"export function f(a=(()=>{class A{static x=b}})(),b){}",
       "export function f(a=(()=>{b})(),b){}"},
      // The keys run first, then the initializers: y is read after k().
      {"export function f(){let y=g();h(y);(class{static x=y;[(k(),1)](){}})}",
       "export function f(){let y=g();h(y),k(),y}"},
  };
  // Class bodies are strict code even in a script. Module code is strict too, so a key moved out
  // of its class runs in the same mode.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_module());
}

// Here one part that cannot leave the class keeps the whole class. `[(g(),1)]` is lifted out in
// the table before, yet stays under `extends B`, because g must run after the heritage check, and
// not at all if that check throws.
TEST(RemoveUnusedExpression, UnusedClassesThatStay) {
  // The value of a key matters as well as its effects: 'prototype' is a primitive like 1, but as a
  // static name it makes the definition throw. Names matter too, since `#p in o` is a syntax error
  // outside the class. In `this||b` the class is truthy and b is skipped; lifted into the arrow,
  // `this` would be that of f, which may be undefined, and b would then be read and throw.
  const FoldCase cases[] = {
      {"export function f(){class A{[k()](){}}}", "export function f(){class A{[k()](){}}}",
       "the key k() gives is converted by its toString, which only the class does"},
      {"export function f(o){(class{[(g(),o)](){}})}",
       "export function f(o){(class{[(g(),o)](){}})}",
       "the object o is converted to a key through its toString"},
      {"export function f(){class A{static[(g(),'prototype')](){}}}",
       "export function f(){class A{static[(g(),`prototype`)](){}}}",
       "a static member named prototype throws a TypeError"},
      {"export function f(){class A extends B{[(g(),1)](){}}}",
       "export function f(){class A extends B{[(g(),1)](){}}}",
       "B may not be a constructor: extends throws a TypeError"},
      {"export function f(){class A extends(g(),Object){[(h(),1)](){}}}",
       "export function f(){class A extends (g(),Object){[(h(),1)](){}}}",
       "the heritage is evaluated and checked before the keys"},
      {"export function f(){class A{static{g()}[(h(),1)](){}}}",
       "export function f(){class A{static{g()}[(h(),1)](){}}}", "the static block runs g"},
      {"export function f(){class A{static x=g();[(h(),1)](){}}}",
       "export function f(){class A{static x=g();[(h(),1)](){}}}",
       "the static initializer runs g, after h"},
      {"export function f(){@d class A{[(g(),1)](){}}}",
       "export function f(){@d class A{[(g(),1)](){}}}",
       "the decorator runs when the class is defined"},
      {"export function f(){(class A{[(g(),A,1)](){}})}",
       "export function f(){(class A{[(g(),A,1)](){}})}",
       "the key reads the class's own binding, in its dead zone; outside it names another"},
      {"export function f(o){class A{#p;[(g(),#p in o,1)](){}}}",
       "export function f(o){class A{#p;[(g(),#p in o,1)](){}}}",
       "#p is the class's own private name"},
      {"export function f(a=(()=>{(class{static x=this||b})})(),b){}",
       "export function f(a=(()=>{(class{static x=this||b})})(),b){}",
       "this is the class there, so b, still in its dead zone, is not read"},
      {"export function f(){class A{static x=y;[(g(),1)](){}}let y}",
       "export function f(){class A{static x=y;[(g(),1)](){}}let y}",
       "y is read in its dead zone, after g"},
  };
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_module());
}

// `x==null` is true for exactly null and undefined, the two values that `?.` and the nullish
// assignment test for. The forms differ in result: for a null x, `x==null||x.y()` gives true and
// `x?.y()` gives undefined. The rewrite therefore fits here, where the value is unused.
TEST(RemoveUnusedExpression, NullishShortcuts) {
  // The backslash in `?\?=` breaks up what older C++ standards read as a trigraph for `#`. The
  // string still holds two question marks and an equals sign.
  const FoldCase cases[] = {
      {"export function f(x){x==null||x.y()}", "export function f(x){x?.y()}"},
      {"export function f(x){x!=null&&x.y(1)}", "export function f(x){x?.y(1)}"},
      {"export function f(x){x==null&&(x=g())}", "export function f(x){x?\?=g()}"},
      {"export function f(o){o.p!=null||(o.p=g())}", "export function f(o){o.p?\?=g()}"},
  };
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_module());
  CompressSettings old = CompressSettings::defaults();
  // `from_target` changes the target in place and returns a value only for a target it rejects.
  // The assertion ends the test there, so the rows below never run with the default engines.
  ASSERT_FALSE(EngineTargets::from_target("es2019", old.target).has_value());
  // Both inputs also appear in the table above, so the target alone accounts for the different
  // result.
  const FoldCase stay[] = {
      {"export function f(x){x==null||x.y()}", "export function f(x){x==null||x.y()}",
       "es2019 has no optional chains"},
      {"export function f(x){x==null&&(x=g())}", "export function f(x){x==null&&(x=g())}",
       "es2019 has no logical assignment"},
  };
  expect_rows(stay, old, SourceType::js_module());
}

TEST(RemoveUnusedExpression, KeepAssignKeepsAssignments) {
  CompressSettings settings = CompressSettings::defaults();
  // In this mode `x=h()` stays although nothing reads x after it. Other compression goes on: the
  // call and the assignment still join with a comma.
  settings.unused = UnusedMode::KeepAssign;
  const FoldCase cases[] = {
      {"export function f(){var x=1;g(x);x=h()}", "export function f(){var x=1;g(x),x=h()}"},
  };
  expect_rows(cases, settings, SourceType::js_module());
}

// Each binding here looks unused or replaceable, but something outside its plain reads depends on
// it: the global object, `arguments`, eval, a `with` object, a closure or the moment of
// initialization. When a row fails, the reason names the dependency that was missed.
TEST(RemoveUnusedExpression, BindingsThatStay) {
  // In the catch row, `var f` also creates an undefined f in the function, so `f[0]` throws and
  // the handler calls g. Without the var, f would be the function itself, `f[0]` would quietly
  // give undefined, and g would never run. In the row where g runs before `let x`, the assignment
  // throws after h returns; reducing it to `h()` would lose that error. In the `if(0)` row, h must
  // stay declared so that `return h` gives undefined instead of looking for an outer h.
  const FoldCase cases[] = {
      {"var x;function g(){x=f()}g();", "var x;function g(){x=f()}g();",
       "x is a global of the script, assigned inside a function"},
      {"{var x=f()}", "var x=f();", "a var in a block of a script is a global"},
      {"function f(a){var a=5;return arguments[0]}f(1);",
       "function f(a){var a=5;return arguments[0]}f(1);", "arguments[0] is a, in sloppy code"},
      {"function f(a){var a;g();a=h();return arguments[0]}f(1);",
       "function f(a){var a;return g(),a=h(),arguments[0]}f(1);",
       "the parameter's assignment shows through arguments"},
      {"function g(){if(c){function h(){}}h()}g();", "function g(){if(c){function h(){}}h()}g();",
       "the call reaches the block function through its function-level binding"},
      {"function g(){if(0){function h(){}}return h}g();",
       "function g(){if(0){function h(){}}return h}g();",
       "the dead branch still declares h in the function"},
      {"function f(){var x=g();eval('x')}f();", "function f(){var x=g();eval(`x`)}f();",
       "eval reads x"},
      {"function f(o){var x=g();with(o)x}f();", "function f(o){var x=g();with(o)x}f();",
       "the with body reads x"},
      {"function f(){var x;g();x=h();return()=>x}f();",
       "function f(){var x;return g(),x=h(),()=>x}f();", "the closure reads x later"},
      {"(function f(){try{f[0]}catch(f){var f=0;g()}})();",
       "(function f(){try{f[0]}catch(f){var f=0;g()}})();",
       "the var also declares f in the function, hiding its name"},
      {"function f(){g();let x;function g(){x=h()}}f();",
       "function f(){g();let x;function g(){x=h()}}f();", "g runs before x is initialized"},
      {"function f(){var x=1;x+=g()}f();", "function f(){var x=1;x+=g()}f();",
       "a compound assignment reads x"},
      {"function f(){class A extends B{}}f();", "function f(){class A extends B{}}f();",
       "B may not be a constructor"},
      {"function f(){class A{static x=g()}}f();", "function f(){class A{static x=g()}}f();",
       "the static initializer runs g"},
      {"function f(){class A{[k()](){}}}f();", "function f(){class A{[k()](){}}}f();",
       "the computed key runs k and converts its value"},
      {"function f(){class A{static{g()}}}f();", "function f(){class A{static{g()}}}f();",
       "the static block runs g"},
      {"function f(){class A{static{g(A)}}}f();", "function f(){class A{static{g(A)}}}f();",
       "the static block reads A"},
      {"function h(){function f(){}function f(){return g()}f()}h();",
       "function h(){function f(){}function f(){return g()}f()}h();",
       "the second declaration of f is the one called"},
      {"function h(){f();var f=function(){}}h();", "function h(){f();var f=function(){}}h();",
       "f is undefined when it is called"},
  };
  // Several rows need sloppy code: `with` is a syntax error in a module, strict functions do not
  // tie `arguments` to parameters, and strict block functions stay inside their block.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The unnamed namespace is reopened here. Within one source file it is a single namespace, so the
// using-declarations above still apply.
constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};

// Decorators of every place run when the class is defined; ambient declarations describe
// bindings made elsewhere, so nothing of them is removed, and their uses read those bindings.
TEST(RemoveUnusedExpression, TypeScriptDeclarationsThatStay) {
  // The class rows differ from `class A{static x=1;m(){}}`, which goes completely in
  // UnreadBindingsGo, mainly by a decorator, and that is enough to keep the class. The expected
  // text still carries annotations such as `x:number`, because types are printed here and not
  // stripped.
  const FoldCase cases[] = {
      {"export function f(){class A{m(@d x:number){}}}",
       "export function f(){class A{m(@d x:number){}}}", "a parameter decorator runs d"},
      {"export function f(){class A{constructor(@d x:number){}}}",
       "export function f(){class A{constructor(@d x:number){}}}",
       "a constructor parameter decorator runs d"},
      {"export function f(){class A{@d m(){}}}", "export function f(){class A{@d m(){}}}",
       "a method decorator runs d"},
      {"declare const V:string;console.log(V)", "declare const V:string;console.log(V);",
       "V is defined elsewhere"},
      {"declare let D:boolean;if(D)x=1", "declare let D:boolean;D&&(x=1);",
       "D is read at run time, not known to be undefined"},
      {"export function f(){declare const k:number;return k}",
       "export function f(){declare const k:number;return k}",
       "an ambient const is neither inlined nor turned into a let"},
      {"declare global{var counter:number}", "declare global{var counter:number}",
       "a global block only describes"},
  };
  expect_rows(cases, CompressSettings::defaults(), kTs);
}

}  // namespace
}  // namespace velk
