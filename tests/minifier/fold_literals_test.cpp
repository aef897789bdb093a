// Literal folds: optional chains on null or undefined, spreads in object literals, template
// expressions with known text, `Number(...)` of a literal and `["length"]` of a constant.

#include <gtest/gtest.h>

#include "fold_table.h"

namespace velk {
namespace {

using testing::expect_module_folds;

// A nullish base ends the whole chain, not just its first link. Later members, calls and computed
// keys such as `[k]` are never evaluated, so they can go with it.
TEST(FoldLiterals, OptionalChainOnNullish) {
  // `void 0` and `void g()` both give undefined, but only the first has no effect to lose.
  // `undefined` is an ordinary name, so it counts as nullish only when nothing local can bind it.
  expect_module_folds({
      {"f(null?.a,(void 0)?.(),undefined?.[k])", "f(void 0,void 0,void 0);"},
      {"f(null?.a.b(),undefined?.a.#x)", "f(void 0,void 0);"},
      {"f(a?.b,a?.b.c,a.b?.())", "f(a?.b,a?.b.c,a.b?.());", "the base may be anything"},
      {"f((void g())?.a)", "f((void g())?.a);", "the base calls g"},
      {"f((x=null)?.a)", "f((x=null)?.a);", "the base assigns x"},
      {"export function g(undefined){return undefined?.a}",
       "export function g(undefined){return undefined?.a}", "a local named undefined"},
      {"with(o)f(undefined?.a)", "with(o)f(undefined?.a);", "the with object may have the name"},
  });
}

TEST(FoldLiterals, ObjectSpread) {
  // `__proto__:null` sets the inner object's prototype and makes no own property, so the spread
  // copies nothing from it. The shorthand `__proto__` does make an own property and is kept.
  // Numbers, booleans, empty arrays, functions and regular expressions have no own enumerable
  // properties to copy.
  expect_module_folds({
      {"f({...{}})", "f({});"},
      {"f({a,...{b:1,c,...d}})", "f({a,b:1,c,...d});"},
      {"f({...null,...1,...[],...function(){},...undefined,...void 0,...!0,.../x/})", "f({});"},
      {"f({...{__proto__:null,a:1},...{__proto__}})", "f({a:1,__proto__});"},
      {"f({...'ab',...x,...[1]})", "f({...`ab`,...x,...[1]});",
       "a string spreads its characters; the others are unknown"},
      {"f({...{get x(){return 1}}})", "f({...{get x(){return 1}}});",
       "the spread copies the getter's value, not the getter"},
      {"f({...{set x(v){}}})", "f({...{set x(v){}}});", "the spread copies no setter"},
      {"f({...{__proto__:g()}})", "f({...{__proto__:g()}});", "the prototype's value calls g"},
      {"f({...{m(){return super.x}}})", "f({...{m(){return super.x}}});",
       "super in the method is bound to the inner object"},
      {"f({...(g(),1)})", "f({...(g(),1)});", "the argument calls g"},
      {"export function g(){let u=1;return{...u}}", "export function g(){return{}}"},
      {"let u=1;export function g(){return{...u}}", "let u=1;export function g(){return{...u}}",
       "g may run before u is initialized, and the read throws"},
  });
}

TEST(FoldLiterals, TemplateExpressions) {
  // Known text is joined to the text around it and must be escaped afresh. In the second argument
  // `a$` and `{` become neighbours, and unescaped they would open a substitution. The array's text
  // is its elements joined by commas, hence `1,2`.
  expect_module_folds({
      {"f(`a${1}b${x}c`)", "f(`a1b${x}c`);"},
      {"f(`a$${'{'}${x}`,`a$${''}{${x}`)", "f(`a$\\{${x}`,`a$\\{${x}`);"},
      {"f(`${'`'}${x}${null}${[1,2]}`)", "f(`\\`${x}null1,2`);"},
      {"f(`a${x}b${g()}`)", "f(`a${x}b${g()}`);", "no expression has a known text"},
      {"f(`${{toString(){return g()}}}${x}`)", "f(`${{toString(){return g()}}}${x}`);",
       "the conversion calls toString"},
      {"with(o)f(`${undefined}${x}`)", "with(o)f(`${undefined}${x}`);",
       "the with object may have the name"},
  });
}

TEST(FoldLiterals, NumberCallsAndLength) {
  // `Number()` gives 0, but `Number(undefined)` gives NaN, written `0/0`, so a missing argument is
  // not treated as undefined. The length of `[g()]` is known to be 1, yet folding it would lose
  // the call.
  expect_module_folds({
      {"f(Number(!0),Number(null),Number(undefined),Number(void 0),Number('12'))",
       "f(1,0,0/0,0/0,12);"},
      {"f(Number(x),Number())", "f(Number(x),0);", "the argument is unknown"},
      {"f(Number([g(),h()]),Number({a:g()}))", "f(Number([g(),h()]),Number({a:g()}));",
       "the conversion would lose the calls"},
      {"export function n(Number){return Number(1)}", "export function n(Number){return Number(1)}",
       "a local named Number"},
      {"with(o)f(Number(1))", "with(o)f(Number(1));", "the with object may have the name"},
      {"f('abc'['length'],[1,2]['length'])", "f(3,2);"},
      {"f(delete 'abc'['length'],delete [1].length)", "f(delete`abc`.length,delete[1].length);",
       "deleting a length is false (or throws), deleting a number true"},
      {"f(g()['length'],[g()]['length'])", "f(g().length,[g()].length);", "the object calls g"},
  });
}

}  // namespace
}  // namespace velk
