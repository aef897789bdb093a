// Values used only for their truth: tests of ifs, loops and conditionals and operands of `!`.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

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

// Runs `work` on a thread whose stack holds `bytes`.
bool run_with_stack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  auto call = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const bool started =
      pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

TEST(MinimizeBooleanContext, LongChainsNeedNoDeepRecursion) {
  // Chains without parentheses are as long as the source: the boolean context, the rotation and
  // the joining walk them with loops, so a quarter of a Node Worker's stack is plenty. The right
  // operand's chain is rotated onto the left one, and the if joins it.
  constexpr int kLinks = 20000;
  std::string chain;
  for (int i = 0; i < kLinks; ++i) chain += "a&&";
  const std::string source = "if (x && (" + chain + "b || 0)) g();";
  std::string printed;
  ASSERT_TRUE(run_with_stack(1 << 20, [&] {
    printed = testing::compress(source, CompressSettings::defaults(), SourceType::js_script());
  }));
  EXPECT_EQ(printed, "x&&" + chain + "b&&g();");
}

}  // namespace
}  // namespace velk
