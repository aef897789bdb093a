// Values used only for their truth: tests of ifs, loops and conditionals and operands of `!`.

#include <gtest/gtest.h>

#include <string>

#include "fold_table.h"
#include "parser/parser.h"
#include "support/run_with_stack.h"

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
      {"with (o) if (a ? !0 : b) f();", "with(o)(a?!0:b)&&f();",
       "inside with every expression counts as having effects, constants too"},
  });
}

constexpr std::size_t kStackBytes = testing::kSmallStackBytes;

TEST(MinimizeBooleanContext, LongChainsNeedNoDeepRecursion) {
  // Chains without parentheses are as long as the source: the boolean context, the rotation and
  // the joining walk them with loops, so a small stack is plenty. The right
  // operand's chain is rotated onto the left one, and the if joins it.
  constexpr int kLinks = 20000;
  std::string chain;
  for (int i = 0; i < kLinks; ++i) chain += "a&&";
  const std::string source = "if (x && (" + chain + "b || 0)) g();";
  std::string printed;
  ASSERT_TRUE(testing::run_with_stack(kStackBytes, [&] {
    printed = testing::compress(source, CompressSettings::defaults(), SourceType::js_script());
  }));
  EXPECT_EQ(printed, "x&&" + chain + "b&&g();");
}

// `a ? 0 : b ? 1 : ...` in a test becomes `!a && (b || (!a && ...))`, one level per change of
// operator: the fold stops at the fold bound, so the chain compresses on a small stack and its
// output reads again within the parser's nesting limit.
TEST(MinimizeBooleanContext, AlternatingConditionalChainsFoldWithinTheNestingBound) {
  constexpr int kLinks = 20000;
  std::string chain;
  for (int i = 0; i < kLinks; ++i)
    chain += i % 2 ? "b" + std::to_string(i % 7) + " ? 1 : " : "a ? 0 : ";
  for (const std::string& source :
       {"if (" + chain + "b) g();", "x = !(" + chain + "b);", "while (" + chain + "b) g();"}) {
    std::string printed;
    ASSERT_TRUE(testing::run_with_stack(kStackBytes, [&] {
      printed = testing::compress(source, CompressSettings::defaults(), SourceType::js_script());
    }));
    Allocator arena;
    ParseOutput again = parse(arena, printed, ParseOptions{}, SourceType::js_script());
    EXPECT_TRUE(again.errors.empty()) << source.substr(0, 80);
  }
}

}  // namespace
}  // namespace velk
