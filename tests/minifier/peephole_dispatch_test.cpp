// The statement hooks that belong to the dispatch itself: `return undefined`, `let x = undefined`
// and unused catch parameters.

#include <gtest/gtest.h>

#include "compat/engine_targets.h"
#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

TEST(PeepholeDispatch, ReturnsLetsAndCatchParameters) {
  // The g() after the if keeps the return from being the last statement, so the rows show the
  // value being dropped and not the whole return. void 1 counts as undefined too, since its
  // operand has no effect. A let may lose an undefined initializer, but the pattern [b] keeps its
  // own because the grammar demands one. A catch parameter goes when nothing in the handler can
  // read or assign it and binding it cannot throw.
  const FoldCase cases[] = {
      {"export function f(){if(a){b();return undefined}g()}",
       "export function f(){if(a){b();return}g()}"},
      {"export var f=()=>{if(a){b();return void 0}g()};",
       "export var f=()=>{if(a){b();return}g()};"},
      {"export function f(){if(a){b();return void 1}g()}",
       "export function f(){if(a){b();return}g()}"},
      {"export async function* g(){return undefined}", "export async function*g(){return void 0}",
       "an async generator awaits the returned value"},
      {"export function f(){return h(void g())}", "export function f(){return h(void g())}",
       "the operand of void has an effect"},
      {"export function f(undefined){return undefined}",
       "export function f(undefined){return undefined}", "a local binding named undefined"},
      {"let a=undefined,[b]=void 0;f(a,b)", "let[b]=void 0;f(void 0,b);"},
      {"var a=undefined;f(a,a)", "var a=void 0;f(a,a);", "var would reset a hoisted binding"},
      {"export const a=undefined;f(a)", "export const a=void 0;f(void 0);",
       "const needs its initializer"},
      {"try{x()}catch(e){}", "try{x()}catch{}"},
      {"try{x()}catch(e){y()}", "try{x()}catch{y()}"},
      {"try{x()}catch(e){y(e)}", "try{x()}catch(e){y(e)}", "the parameter is read"},
      {"try{x()}catch({message}){}", "try{x()}catch({message}){}", "a pattern may throw"},
      {"var e=1;try{x()}catch(e){var e=2}f(e)", "var e=1;try{x()}catch(e){var e=2}f(e);",
       "the var assigns the parameter"},
      {"try{x()}catch(e){eval('e')}", "try{x()}catch(e){eval(`e`)}",
       "a direct eval may read the parameter"},
  };
  expect_rows(cases);
}

TEST(PeepholeDispatch, CatchBindingStaysForTargetsWithoutOptionalCatchBinding) {
  CompressSettings settings = CompressSettings::defaults();
  // The parsed target is written into settings.target, and a truthy return would end the test
  // here. Optional catch binding came with ES2019, one edition after this target.
  ASSERT_FALSE(EngineTargets::from_target("es2018", settings.target));
  EXPECT_EQ(compress("try{x()}catch(e){}", settings), "try{x()}catch(e){}");
}

// An engine that a feature's row does not name may lack the feature: no rewrite that needs newer
// syntax happens for it, whatever else the targets name.
TEST(PeepholeDispatch, EnginesTheFeatureTableDoesNotNameGetNoNewerSyntax) {
  // Staying concerns the syntax, not each character: the first row still swaps its branches to
  // turn != into ==, which needs nothing new.
  const FoldCase stay[] = {
      {"function f(x,y){return x!=null?x:y}", "function f(x,y){return x==null?y:x}", "no ?\?"},
      {"function f(x){return x==null?void 0:x.a}", "function f(x){return x==null?void 0:x.a}",
       "no ?."},
      {"function f(x){x==null||x.y()}", "function f(x){x==null||x.y()}", "no ?."},
      {"function f(x){return Math.pow(x,3)}", "function f(x){return Math.pow(x,3)}", "no **"},
      {"function f(a,b){return a||(a=b)}", "function f(a,b){return a||(a=b)}",
       "no logical assignment"},
      {"try{x()}catch(e){}", "try{x()}catch(e){}", "no catch without a binding"},
  };
  // The last entry mixes two recent targets with ie11. A feature has to be available in all the
  // named engines, so the oldest one decides.
  for (const char* target : {"ie11", "hermes0.12", "android4.4", "es2026,chrome200,ie11"}) {
    CompressSettings settings = CompressSettings::defaults();
    ASSERT_FALSE(EngineTargets::from_target(target, settings.target)) << target;
    // The suffix carries the target, because the same rows run once for each entry of the list.
    expect_rows(stay, settings, SourceType::js_script(), std::string(" for ") + target);
  }
}

}  // namespace
}  // namespace velk
