// Logical expressions: null and undefined pairs, logical assignment, the typeof null check and the
// rotation of right-nested chains.

#include <gtest/gtest.h>

#include "fold_table.h"

namespace velk {
namespace {

using testing::expect_folds;

// x==null holds for null and for undefined, so two strict equalities under ||, or two strict
// inequalities under &&, become one loose comparison. a && x !== null && x !== undefined groups as
// (a && x !== null) && x !== undefined, so the fold has to find its partner in the right operand
// of the left side. An assignment in the first test stays as the operand, and h() still runs once.
TEST(MinimizeLogicalExpression, NullAndUndefinedPairs) {
  expect_folds({
      {"function f(x){ g(x === null || x === void 0); }", "function f(x){g(x==null)}"},
      {"function f(x){ g(x !== undefined && x !== null); }", "function f(x){g(x!=null)}"},
      {"function f(x){ g((x = h()) !== void 0 && x !== null); }",
       "function f(x){g((x=h())!=null)}"},
      {"function f(a, x){ g(a && x !== null && x !== undefined); }",
       "function f(a,x){g(a&&x!=null)}"},
      {"function f(x, y){ g(x === null || y === undefined); }",
       "function f(x,y){g(x===null||y===void 0)}", "two different names"},
      {"function f(x){ g(x == null || x == undefined); }",
       "function f(x){g(x==null||x==null)}", "loose comparisons are not combined"},
      {"function f(x){ g(x === null || x === null); }", "function f(x){g(x===null||x===null)}",
       "both compare with null"},
      {"function f(x, undefined){ g(x === null || x === undefined); }",
       "function f(x,undefined){g(x===null||x===undefined)}", "undefined is a local binding"},
  });
}

TEST(MinimizeLogicalExpression, LogicalAssignment) {
  expect_folds({
      {"function f(a, b){ a || (a = b); return a; }", "function f(a,b){return a||=b,a}"},
      {"function f(a, b){ return a && (a = b); }", "function f(a,b){return a&&=b}"},
      {"function f(a, b){ return a ?\? (a = b); }", "function f(a,b){return a?\?=b}"},
      {"function f(a, b){ return a || (x(), a = b); }", "function f(a,b){return a||=(x(),b)}"},
      {"function f(a, c){ return a.b ?\? (a.b = c); }", "function f(a,c){return a.b?\?=c}"},
      {"function f(c){ return this.b || (this.b = c); }", "function f(c){return this.b||=c}"},
      {"function f(a, c){ return a[\"b\"] || (a[\"b\"] = c); }",
       "function f(a,c){return a.b||=c}"},
      {"function f(c){ return a.b ?\? (a.b = c); }", "function f(c){return a.b?\?(a.b=c)}",
       "a global object may be replaced between the two reads"},
      {"function f(a, b){ return a || (a = b, c); }", "function f(a,b){return a||(a=b,c)}",
       "the assignment is not the last value"},
      {"function f(a, b, k){ return a[k] || (a[k] = b); }",
       "function f(a,b,k){return a[k]||(a[k]=b)}", "the key is not a literal"},
      {"function f(a, b){ return a || (a += b); }", "function f(a,b){return a||(a+=b)}",
       "only a plain assignment"},
  });
  for (const char* target : {"es2020", "chrome84"}) {
    expect_folds({{"function f(a, b){ return a || (a = b); }", "function f(a,b){return a||(a=b)}",
                   "the target lacks logical assignment"},
                  {"function f(a, b){ return a ?\? (a = b); }", "function f(a,b){return a?\?(a=b)}",
                   "the target lacks logical assignment"}},
                 target);
  }
  // With chrome84 above, this pins the border: one version later the same input folds.
  expect_folds({{"function f(a, b){ return a || (a = b); }", "function f(a,b){return a||=b}"}},
               "chrome85");
}

// Once typeof x is `object`, null is the one falsy value x can hold, so truthiness can replace the
// comparison with null. The double negation keeps the result a boolean: for an object x the
// expression gives true, not the object itself.
TEST(MinimizeLogicalExpression, TypeofObjectNullCheck) {
  expect_folds({
      {"function f(x){ return typeof x === \"object\" && x !== null; }",
       "function f(x){return typeof x==`object`&&!!x}"},
      {"function f(x){ return x == null || typeof x !== \"object\"; }",
       "function f(x){return typeof x!=`object`||!x}"},
      {"function f(a, x){ return a && typeof x == \"object\" && x != null; }",
       "function f(a,x){return a&&typeof x==`object`&&!!x}"},
      {"function f(){ return typeof x === \"object\" && x !== null; }",
       "function f(){return typeof x==`object`&&x!==null}", "x is a global"},
      {"function f(x, y){ return typeof x === \"object\" && y !== null; }",
       "function f(x,y){return typeof x==`object`&&y!==null}", "two different names"},
      {"function f(x){ return typeof x === \"object\" || x !== null; }",
       "function f(x){return typeof x==`object`||x!==null}", "not the null check of ||"},
  });
}

// Both groupings of one operator evaluate the same operands in the same order and stop at the same
// one. The mixed row prints without parentheses for another reason: && binds tighter than ||.
TEST(MinimizeLogicalExpression, RotatesChainsOfOneOperator) {
  expect_folds({
      {"f(a || (b || (c || d)));", "f(a||b||c||d);"},
      {"f(a && (b && c));", "f(a&&b&&c);"},
      {"f(a ?\? (b ?\? c));", "f(a?\?b?\?c);"},
      {"f(a || (b && c));", "f(a||b&&c);", "mixed operators"},
  });
}

}  // namespace
}  // namespace velk
