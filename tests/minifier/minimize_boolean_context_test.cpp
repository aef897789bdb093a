// Values used only for their truth: tests of ifs, loops and conditionals and operands of `!`.

#include <gtest/gtest.h>

#include "fold_table.h"

namespace velk {
namespace {

using testing::expect_folds;

TEST(MinimizeBooleanContext, DropsWhatTruthDoesNotNeed) {
  expect_folds({
      {"if ((x & 1) != 0) f();", "x&1&&f();"},
      {"if ((x | 0) === 0) f();", "x|0||f();"},
      {"while ((a, b !== 0 && (c | 0))) f();", "for(;a,b!==0&&c|0;)f();"},
      {"if (a ? !0 : b) f();", "(a||b)&&f();"},
      {"if (a ? b : !1) f();", "a&&b&&f();"},
      {"if (a ? g() : !0) f();", "(!a||g())&&f();"},
      {"if (a ? !1 : b) f();", "!a&&b&&f();"},
      {"if (!!x) f();", "x&&f();"},
      {"if (!!!x) f();", "x||f();"},
      {"if (x && 1 && y) f();", "x&&y&&f();"},
      {"if (x || 0) f();", "x&&f();"},
      {"do f(); while (!!x);", "do f();while(x);"},
  });
}

TEST(MinimizeBooleanContext, KeepsWhatIsNotJustATruthValue) {
  expect_folds({
      {"if (x.length != 0) f();", "x.length!=0&&f();", "a length is not known to be an integer"},
      {"if (x != 0) f();", "x!=0&&f();", "x may be a string such as \"0\""},
      {"if (a ? g() : h()) f();", "(a?g():h())&&f();", "neither branch is a constant"},
      {"if (a ? g() : 1) f();", "(!a||g())&&f();", ""},
      {"if (a && g()) f();", "a&&g()&&f();", "the call must run"},
      {"if (x ?\? 0) f();", "(x?\?0)&&f();", "?\? is not a truth operator"},
      {"g(!!x);", "g(!!x);", "the value is used, not its truth"},
      {"g(a && 1);", "g(a&&1);", "the value is used, not its truth"},
      {"if (x != NaN) f();", "x!=0/0&&f();", "only zero compares like truth"},
  });
}

}  // namespace
}  // namespace velk
