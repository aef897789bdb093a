// Long `else if` and `?:` chains: the folds that meet them at every link must neither rebuild
// what the links below made nor nest the chain into consequents. Short chains fold as before.

#include <gtest/gtest.h>

#include <string>

#include "fold_table.h"

namespace velk {
namespace {

std::string compress_script(const std::string& source) {
  return testing::compress(source, CompressSettings::defaults(), SourceType::js_script());
}

// `if (a0) {} else if (a1) {} ...`, with `count` links.
std::string empty_run(int count, int negated = -1) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i != 0) text += "else ";
    text += "if (" + std::string(i == negated ? "!" : "") + "a" + std::to_string(i) + ") {} ";
  }
  return text;
}

std::string or_chain(int from, int to) {
  std::string text = "a" + std::to_string(from);
  for (int i = from + 1; i < to; ++i) text += "||a" + std::to_string(i);
  return text;
}

// The links below the head of a run of empty branches leave the run to it; a short run folds
// link by link from its end, a long one joins its tests at once, up to a negated test.
TEST(ElseIfChains, RunsOfEmptyBranchesFoldAtTheirHead) {
  EXPECT_EQ(compress_script(empty_run(5) + "else c();"), or_chain(0, 5) + "||c();");
  EXPECT_EQ(compress_script(empty_run(5) + "else { c(); d(); }"), or_chain(0, 5) + "||(c(),d());");
  EXPECT_EQ(compress_script(empty_run(5, 2) + "else c();"), "a0||a1||a2&&(a3||a4||c());");
  EXPECT_EQ(compress_script(empty_run(70)), or_chain(0, 70) + ";");
  EXPECT_EQ(compress_script(empty_run(70) + "else c();"), or_chain(0, 70) + "||c();");
  EXPECT_EQ(compress_script(empty_run(70) + "else { c(); d(); }"),
            or_chain(0, 70) + "||(c(),d());");
  EXPECT_EQ(compress_script(empty_run(70, 40) + "else c();"),
            or_chain(0, 41) + "&&(" + or_chain(41, 70) + "||c());");
}

// `c0 ? 0 : c1 ? 1 : ... : 2`, with `count` links.
std::string conditional_chain(int count) {
  std::string text = "2";
  for (int i = count - 1; i >= 0; --i) {
    text = "c" + std::to_string(i) + "?" + std::to_string(i) + ":" + text;
  }
  return text;
}

// Swapping the branches of `!b ? x : chain` or `b != 1 ? x : chain` moves the chain into the
// consequent, one level deeper: a chain that would nest past the fold bound stays.
TEST(ElseIfChains, SwapsLeaveADeepChainInTheAlternate) {
  EXPECT_EQ(compress_script("f(!b ? 1 : " + conditional_chain(2) + ");"),
            "f(b?" + conditional_chain(2) + ":1);");
  EXPECT_EQ(compress_script("f(b != 1 ? 1 : " + conditional_chain(2) + ");"),
            "f(b==1?" + conditional_chain(2) + ":1);");
  EXPECT_EQ(compress_script("f(!b ? 1 : " + conditional_chain(130) + ");"),
            "f(!b?1:" + conditional_chain(130) + ");");
  EXPECT_EQ(compress_script("f(b != 1 ? 1 : " + conditional_chain(130) + ");"),
            "f(b!=1?1:" + conditional_chain(130) + ");");
}

// `a ? x : (tests) && x` joins `a` in front of the tests, unless they are already a long chain:
// met at every link of an `else if` chain with equal branches, the join would rebuild them.
TEST(ElseIfChains, LongJoinedTestEndsTheLogicalForm) {
  std::string chain = "b0";
  for (int i = 1; i <= 64; ++i) chain += "||b" + std::to_string(i);
  EXPECT_EQ(compress_script("f(a ? x : (" + chain + ") && x);"), "f(a?x:(" + chain + ")&&x);");
  chain = "b0";
  for (int i = 1; i < 8; ++i) chain += "||b" + std::to_string(i);
  EXPECT_EQ(compress_script("f(a ? x : (" + chain + ") && x);"), "f((a||" + chain + ")&&x);");
}

}  // namespace
}  // namespace velk
