// Conditional expressions in their shortest forms.

#include "minifier/peephole/minimize_conditional_expression.h"

#include <gtest/gtest.h>

#include <string>

#include "fold_table.h"
#include "parser/parser.h"
#include "support/run_with_stack.h"

namespace velk {
namespace {

using testing::expect_folds;

// An undeclared name counts as having effects, since reading it may throw. That is why `f(a ? !0 :
// !0)` keeps `a` in a sequence, while the same conditional on a parameter loses its test. Merging
// two calls into `g(a?1:2)` reads `g` before the test instead of after it, so in those rows both
// are parameters.
TEST(MinimizeConditionalExpression, ShorterForms) {
  // Links that share a branch join their tests: `a ? x : b ? x : c ? x : y` gives `x` when one of
  // the tests holds, hence `a||b||c?x:y`. With negated tests, `!a||!b||!c` is `!(a&&b&&c)`, so the
  // negation goes and the branches swap: `a&&b&&c?y:x`. When the last arm is `(c,x)`, every path
  // gives `x`, and `(a||b||c,x)` still evaluates `c` only after `a` and `b` were both falsy.
  expect_folds({
      {"f(a ? a : b);", "f(a||b);"},
      {"f(a ? b : a);", "f(a&&b);"},
      {"f(a !== b ? 1 : 2);", "f(a===b?2:1);"},
      {"f(a != b ? x : y);", "f(a==b?y:x);"},
      {"f(!a ? b : c);", "f(a?c:b);"},
      {"f((g(), b) ? x : y);", "f((g(),b?x:y));"},
      {"f(a ? (b ? x : y) : y);", "f(a&&b?x:y);"},
      {"f(a ? x : (b ? x : y));", "f(a||b?x:y);"},
      {"f(a ? x : (b, x));", "f((a||b,x));"},
      {"f(a ? x : b ? x : c ? x : y);", "f(a||b||c?x:y);"},
      {"f(a ? x : b ? x : (c, x));", "f((a||b||c,x));"},
      {"if (a ? 1 : b ? 1 : c ? 0 : d) g();", "(a||b||!c&&d)&&g();"},
      {"f(a ? (b, y) : y);", "f((a&&b,y));"},
      {"f(a ? (b || y) : y);", "f(a&&b||y);"},
      {"f(a ? x : (b && x));", "f((a||b)&&x);"},
      {"function t(a, g){ f(a ? g(1) : g(2)); }", "function t(a,g){f(g(a?1:2))}"},
      {"function t(a, g){ f(a ? g(...x) : g(...y)); }", "function t(a,g){f(g(...a?x:y))}"},
      {"function t(a, g){ f(a ? g(1, z) : g(2, z)); }", "function t(a,g){f(g(a?1:2,z))}"},
      {"var x; a ? x = 1 : x = 2;", "var x=a?1:2;"},
      {"f(a ? !0 : !1);", "f(!!a);"},
      {"f(a ? !1 : !0);", "f(!a);"},
      {"function t(a){ f(a ? !0 : !0); }", "function t(a){f(!0)}"},
      {"f(a ? !0 : !0);", "f((a,!0));"},
      {"f(g() ? x : x);", "f((g(),x));"},
      {"function t(a){ f(a ? void 0 : undefined); }", "function t(a){f(void 0)}"},
      {"f(a ? h() : h());", "f((a,h()));"},
      {"f(a ? a : b ? b : c ? c : y);", "f(a||b||c||y);"},
      {"f(!a ? x : !b ? x : !c ? x : y);", "f(a&&b&&c?y:x);"},
      {"f(a != 1 ? x : b !== 2 ? x : y);", "f(a==1&&b===2?y:x);"},
      {"f(!a ? x : !b ? x : (c, x));", "f((a&&b&&c,x));"},
      {"f(!a ? a : !b ? a : c);", "f(a&&b?c:a);"},
      {"f(a ? x : b ? x : c && x);", "f((a||b||c)&&x);"},
      {"function t(a, b, c){ return a != null ? a : b != null ? b : c; }",
       "function t(a,b,c){return a?\?b?\?c}"},
      {"function t(a, b){ return a != null ? a : null != b ? b : x != null ? x : 0; }",
       "function t(a,b){return a?\?b?\?(x==null?0:x)}"},
  });
}

// Calls merge only when the callee can be read ahead of the test without a difference, and when
// just the first argument differs. In `h(1,x)` against `h(2,y)` two positions differ, so one
// conditional cannot cover them; in the accepted `g(1,z)` and `g(2,z)` the second argument is the
// same.
TEST(MinimizeConditionalExpression, KeepsWhatItCannotShorten) {
  expect_folds({
      {"function t(h){ f(g() ? h(1) : h(2)); }", "function t(h){f(g()?h(1):h(2))}",
       "the test has side effects"},
      {"function t(a){ f(a ? h(1) : h(2)); }", "function t(a){f(a?h(1):h(2))}",
       "reading the global h may have effects"},
      {"function t(a, h){ f(a ? h(1, x) : h(2, y)); }", "function t(a,h){f(a?h(1,x):h(2,y))}",
       "later arguments differ"},
      {"function t(a, h){ f(a ? h(...x) : h(y)); }", "function t(a,h){f(a?h(...x):h(y))}",
       "one spread and one plain argument"},
      {"function t(a, o){ f(a ? o.h(1) : o.h(2)); }", "function t(a,o){f(a?o.h(1):o.h(2))}",
       "reading o.h may run a getter"},
      {"f(a ? x.y = 1 : x.y = 2);", "f(a?x.y=1:x.y=2);", "the target is not an identifier"},
      {"f(a ? g() : h());", "f(a?g():h());", "nothing in common"},
      {"f(p ? q : (g(), b) ? x : y);", "f(p?q:(g(),b)?x:y);",
       "lifted out of an alternate, the sequence would nest the chain one level deeper"},
  });
}

// A run of links sharing a branch joins its tests, but a test that is already a long `||` chain
// ends the run: joining in front of it would rebuild it, and a run met again from every new head
// would grow quadratic.
TEST(MinimizeConditionalExpression, LongJoinedTestEndsARun) {
  // The chain has 65 operands, `b0` to `b64`. The expected output keeps `a` as a link of its own
  // in front of it.
  std::string chain = "b0";
  for (int i = 1; i <= 64; ++i) chain += "||b" + std::to_string(i);
  const std::string source = "f(a ? x : (" + chain + ") ? x : y);";
  EXPECT_EQ(testing::compress(source, CompressSettings::defaults(), SourceType::js_script()),
            "f(a?x:" + chain + "?x:y);");
  // The link with the long test folds on its own; the head, meeting a joined test that long,
  // ends the run rather than rebuild it.
  EXPECT_EQ(testing::compress("f(a ? x : (" + chain + ") ? x : c && x);",
                              CompressSettings::defaults(), SourceType::js_script()),
            "f(a?x:(" + chain + "||c)&&x);");
  // With 8 operands the same shape does join, giving a test of nine. The two cases show that a
  // limit lies between these lengths without fixing where.
  chain = "b0";
  for (int i = 1; i < 8; ++i) chain += "||b" + std::to_string(i);
  EXPECT_EQ(testing::compress("f(a ? x : (" + chain + ") ? x : y);", CompressSettings::defaults(),
                              SourceType::js_script()),
            "f(a||" + chain + "?x:y);");
}

constexpr std::size_t kStackBytes = testing::kSmallStackBytes;

// The folds that move the rest of a chain one level down (a negated test turned round, a test
// that is its own arm becoming `||` or `&&`, a null check becoming `??`) stop where the result
// would nest deeper than the fold bound, so a chain of any length compresses on a small stack
// and its output reads again within the parser's nesting limit.
TEST(MinimizeConditionalExpression, LongChainsFoldWithinTheNestingBound) {
  constexpr int kLinks = 20000;
  std::string negated;
  std::string nullish;
  // The first chain alternates plain links with `!a ? a : ` links, so a test to turn round comes
  // up again and again along its length. The second cycles through `a`, `b` and `c`, giving `a !=
  // null ? a : b != null ? b : ` and so on.
  for (int i = 0; i < kLinks; ++i) {
    negated += i % 2 ? "!a ? a : " : "b ? c : ";
    // The leading `std::string` is needed: a plain `char` plus a string literal would be pointer
    // arithmetic, not concatenation.
    nullish += std::string(1, "abc"[i % 3]) + " != null ? " + "abc"[i % 3] + " : ";
  }
  // Both chains end in a colon, so the closing `d` and `0` supply the last alternate.
  for (const std::string& source : {"function f(a, b){ return a ? b : " + negated + "d }",
                                    "function f(a, b, c){ return " + nullish + "0 }"}) {
    std::string printed;
    // Only the compression runs on the small stack; the output is read again below on the test's
    // ordinary stack.
    ASSERT_TRUE(testing::run_with_stack(kStackBytes, [&] {
      printed = testing::compress(source, CompressSettings::defaults(), SourceType::js_script());
    }));
    Allocator arena;
    // The check is that the output parses, not what it says, so moving the point where folding
    // stops does not break this test.
    ParseOutput again = parse(arena, printed, ParseOptions{}, SourceType::js_script());
    EXPECT_TRUE(again.errors.empty()) << source.substr(0, 80);
  }
}

TEST(MinimizeConditionalExpression, NullishAndOptionalChainForms) {
  expect_folds({
      {"function f(x, y){ return x == null ? y : x; }", "function f(x,y){return x?\?y}"},
      {"function f(x, y){ return x != null ? x : y; }", "function f(x,y){return x?\?y}"},
      {"function f(x, y){ return (x = g()) != null ? x : y; }",
       "function f(x,y){return(x=g())?\?y}"},
      {"function f(x){ return x == null ? undefined : x.y(); }", "function f(x){return x?.y()}"},
      {"function f(x){ return x == null ? void 0 : x.a.b; }", "function f(x){return x?.a.b}"},
      {"function f(x){ return x != null ? x[0] : void 0; }", "function f(x){return x?.[0]}"},
      {"function f(x){ return x == null ? void 0 : x.a?.b; }", "function f(x){return x?.a?.b}"},
      {"function f(y){ return x == null ? y : x; }", "function f(y){return x==null?y:x}",
       "x is a global"},
      {"class C { #p; f(x){ return x == null ? void 0 : x.#p; } }",
       "class C{#p;f(x){return x==null?void 0:x.#p}}", "a private access is not followed"},
      {"function f(x){ return x == null ? void 0 : (x?.a).b; }",
       "function f(x){return x==null?void 0:(x?.a).b}",
       "(x?.a).b throws where x?.a.b gives undefined"},
      {"function f(x){ return x == null ? 0 : x.a; }", "function f(x){return x==null?0:x.a}",
       "the other branch is not undefined"},
      {"function f(x){ return x === null ? void 0 : x.a; }",
       "function f(x){return x===null?void 0:x.a}", "a strict comparison misses undefined"},
  });
  // Both operators entered the language with ES2020, one edition after this target.
  expect_folds({{"function f(x, y){ return x == null ? y : x; }",
                 "function f(x,y){return x==null?y:x}", "the target lacks ?\?"},
                {"function f(x){ return x == null ? void 0 : x.a; }",
                 "function f(x){return x==null?void 0:x.a}", "the target lacks ?."}},
               "es2019");
}

// `n > k ? n - k : 0` is how many items are left after skipping `k`: with `k` 2, a length of 5
// gives 3 and a length of 1 gives 0. The name, both uses of `k` and the final zero must all agree.
// The match is on shape, not value: `n >= 2 ? n - 2 : 0` always gives the same number and is still
// refused. A bare name matches only when `k` is 0.
TEST(MatchRestLengthExpression, TheNameOrTheClampedDifference) {
  const struct {
    const char* source;
    double k;
    RestLengthMatch expected;
  } cases[] = {
      {"n", 0, RestLengthMatch::SameName},
      {"n", 1, RestLengthMatch::NoMatch},
      {"m", 0, RestLengthMatch::NoMatch},
      {"n > 2 ? n - 2 : 0", 2, RestLengthMatch::RestLength},
      {"(n) > 2 ? n - 2 : 0", 2, RestLengthMatch::RestLength},
      {"n > 2 ? n - 2 : 0", 1, RestLengthMatch::NoMatch},
      {"n >= 2 ? n - 2 : 0", 2, RestLengthMatch::NoMatch},
      {"n > 2 ? n - 2 : 1", 2, RestLengthMatch::NoMatch},
      {"n > 2 ? m - 2 : 0", 2, RestLengthMatch::NoMatch},
  };
  for (const auto& c : cases) {
    Allocator arena;
    const std::string text = std::string("(") + c.source + ");";
    ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_script());
    ASSERT_TRUE(parsed.errors.empty()) << c.source;
    Expression expression = parsed.program.body[0].as_expression_statement()->expression;
    // This takes off the parentheses added around the source above, if the tree kept them. Just
    // one layer goes, so the inner pair in `(n) > 2` is left for the matcher to see through.
    if (expression.is_parenthesized_expression()) {
      expression = expression.as_parenthesized_expression()->expression;
    }
    EXPECT_EQ(match_rest_length_expression(expression, "n", c.k), c.expected)
        << c.source << " with " << c.k;
  }
}

}  // namespace
}  // namespace velk
