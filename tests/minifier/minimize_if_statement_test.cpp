// If statements folded into expressions, their empty branches dropped, nested ifs joined, and the
// logical not simplified.

#include <gtest/gtest.h>

#include "fold_table.h"

namespace velk {
namespace {

using testing::expect_folds;

// An empty branch disappears but its test does not: `f()` stays as a statement because the call
// may have effects.
TEST(MinimizeIfStatement, FoldsIntoExpressions) {
  expect_folds({
      {"if (a) b();", "a&&b();"},
      {"if (!a) b();", "a||b();"},
      {"if (a) b(); else c();", "a?b():c();"},
      {"if (a) {} else b();", "a||b();"},
      {"if (!a) {} else b();", "a&&b();"},
      {"if (f()) {}", "f();"},
      {"if (f()) {} else {}", "f();"},
      {"if (f()) {} else ;", "f();"},
  });
}

// Branches made only of expressions still fold, joined by commas. A `for` cannot be an operand, so
// it keeps the `if`. In the last row the `else` belongs to the inner `if`; since `break` leaves
// the loop, `c()` can simply follow it.
TEST(MinimizeIfStatement, KeepsStatementsThatNeedAnIf) {
  expect_folds({
      {"if (a) {} else { b(); c(); }", "a||(b(),c());"},
      {"if (!a) {} else { b(); c(); }", "a&&(b(),c());"},
      {"if (!a) { x(); y(); } else z();", "a?z():(x(),y());"},
      {"if (!a) x(); else { for(;;) y(); z(); }", "if(!a)x();else{for(;;)y();z()}",
       "an expression consequent with a block alternate has no shorter form"},
      {"if (a) { for(;;) x(); y(); }", "if(a){for(;;)x();y()}", "a block of several statements stays a block"},
      {"if (a) if (b) c();", "a&&b&&c();"},
      {"function f(){ for(;;) if (a) if (b) break; else c(); }",
       "function f(){for(;;)if(a){if(b)break;c()}}"},
  });
}

// Without the added braces, the `else` would attach to `if(b)`, and the `x()` loop would run when
// `a` is truthy and `b` falsy.
TEST(MinimizeIfStatement, DanglingElseStaysWithItsIf) {
  // Swapping the branches puts an if without else before the else: it must not capture it.
  expect_folds({
      {"if (!a) { for(;;) x(); y(); } else if (b) for (;;) z();", "if(a){if(b)for(;;)z()}else{for(;;)x();y()}"},
      {"if (!a) { for(;;) x(); y(); } else if (b) { for(;;) z(); w(); }", "if(a){if(b){for(;;)z();w()}}else{for(;;)x();y()}"},
  });
}

// Exactly one of `a===b` and `a!==b` holds, even for NaN, so equality can be flipped. In a
// sequence only the last value is negated. `!!` goes when its operand is already a boolean, as `a
// > b` is.
TEST(MinimizeNot, SimplifiesNegations) {
  expect_folds({
      {"f(!(a === b));", "f(a!==b);"},
      {"f(!(a != b));", "f(a==b);"},
      {"f(!(g(), a == b));", "f((g(),a!=b));"},
      {"f(!!(a > b));", "f(a>b);"},
      {"f(!!x);", "f(!!x);", "the type of x is unknown"},
      {"f(!(a < b));", "f(!(a<b));", "NaN makes !(a < b) differ from a >= b"},
      {"f(!!!x);", "f(!x);"},
  });
}

}  // namespace
}  // namespace velk
