// Operator folds: arithmetic under size rules, concatenation, bitwise re-association, `typeof`
// comparisons, and `||`, `&&`, `??` with a decided left side.

#include <gtest/gtest.h>

#include <string>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// Tables of small programs pin down when an operator on constants is replaced by its value, and
// when the source form has to stay because the value prints longer, an operand has effects or the
// result is not certain. The long-chain test builds its inputs in loops instead, to reach text
// sizes that the rows do not. As whole programs are compared, the printer's own choices show too:
// `!0` for true, `0/0` for NaN and backticks for strings.
TEST(FoldConstants, Arithmetic) {
  // Length decides many rows: `1<<3` becomes `8`, but `1<<24` is 16777216, eight characters
  // against five, and `-1>>>0` is 4294967295, ten against six.
  const FoldCase cases[] = {
      {"f(4-1)", "f(3);"},
      {"f(0.1-0.2)", "f(.1-.2);", "the difference of fractions prints longer"},
      {"f(4294967296-1)", "f(4294967296-1);", "an operand of 2^32 or more"},
      {"f(3*4)", "f(12);"},
      {"f(256*2)", "f(256*2);", "a factor above 255 may print longer"},
      {"f(6%4,2**3)", "f(6%4,2**3);", "remainder and power of finite non-zero numbers"},
      {"f(2**3**2,(-2)**3,a**2**3)", "f(2**3**2,(-2)**3,a**2**3);", "powers, chained or not"},
      {"f((-2)**a,(-a)**b,-(a**b),a**b**c)", "f((-2)**a,(-a)**b,-(a**b),a**b**c);",
       "names and unary operands are not constants"},
      {"f(5%0,0**2)", "f(0/0,0);"},
      {"f(1/0)", "f(1/0);"},
      {"f(1/3)", "f(1/3);", "a finite non-zero divisor"},
      {"f(1<<3,10>>>1)", "f(8,5);"},
      {"f(1<<24)", "f(1<<24);", "the value prints longer than the shift"},
      {"f(-1>>>0)", "f(-1>>>0);", "the value prints longer than the shift"},
      {"f(!2,-(1))", "f(!1,-1);"},
      {"f(!0,!1,void 0,-5n)", "f(!0,!1,void 0,-5n);", "already minimal"},
  };
  expect_rows(cases);
}

TEST(FoldConstants, BitwiseReassociation) {
  // Constants join across `x` because the order of operands does not matter to these operators:
  // `1|2` gives 3 and `3&5` gives 1. `x^1^1` ends as `x^0` and not `x`, since the operator still
  // converts `x` to an integer.
  const FoldCase cases[] = {
      {"f(x|1|2)", "f(x|3);"},
      {"f(1|x|2)", "f(x|3);"},
      {"f(x&3&5,x^1^1)", "f(x&1,x^0);"},
      {"f((1|x)|(g(),2))", "f(1|x|(g(),2));", "the call must stay"},
      {"f((g(),1)|x|2)", "f((g(),1)|x|2);", "the call must stay"},
  };
  expect_rows(cases);
}

TEST(FoldConstants, Concatenation) {
  // `x+'a'` is a string whatever `x` is, so a following constant can join the `a`; after `x-'a'`
  // it cannot. An empty string in front of a template goes, as the template is already a string,
  // but in front of `s` it does the conversion. `+` and a substitution may also convert an object
  // differently, which is why `g()` does not move into the template.
  const FoldCase cases[] = {
      {"f('a'+'b'+1)", "f(`ab1`);"},
      {"f(x+'a'+'b')", "f(x+`ab`);"},
      {"f((x-'a')+'b')", "f(x-`a`+`b`);", "the left part is a number"},
      {"f(`a${x}`+1)", "f(`a${x}1`);"},
      {"f(`a${x}`+'${')", "f(`a${x}\\${`);"},
      // A `$` that ends one part and a `{` that starts the next would open a substitution.
      {"f(`${x}$`+'{')", "f(`${x}$\\{`);"},
      {"f(`${x}$`+`{${y}`)", "f(`${x}$\\{${y}`);"},
      {"f(`${x}\\\\$`+'{')", "f(`${x}\\\\$\\{`);"},
      {"f(1+`a${x}`)", "f(`1a${x}`);"},
      {"f(`a${x}`+`b${y}`)", "f(`a${x}b${y}`);"},
      {"f(''+`a${x}`)", "f(`a${x}`);"},
      {"f(''+s)", "f(``+s);", "s may not be a string"},
      {"f(`${x}`+g())", "f(`${x}`+g());", "the call's value is unknown"},
  };
  expect_rows(cases);
}

// Chains long enough that their texts grow in blocks with room to spare: every step's text must
// be the whole join so far, and the texts built earlier must stay what they were.
TEST(FoldConstants, LongConcatenationChains) {
  // The source is the head, the term repeated, then a closing parenthesis; the expected text is
  // built the same way from the printed parts and the tail. Two terms of the first row would give
  // f('a'+'bc'+'bc') and f(`abcbc`);.
  struct Chain {
    const char* head;
    const char* term;
    const char* printed_head;
    const char* printed_term;
    const char* tail;
  };
  const Chain chains[] = {
      {"f('a'", "+'bc'", "f(`a", "bc", "`);"},
      {"f(x+'a'", "+'bc'", "f(x+`a", "bc", "`);"},
      {"f(`a${x}`", "+'b\\\\c'", "f(`a${x}", "b\\\\c", "`);"},
      {"f(`a${x}`", "+`b${y}`", "f(`a${x}", "b${y}", "`);"},
  };
  for (const Chain& chain : chains) {
    // At 1000 terms the first row's joined string has 2001 characters.
    for (int terms : {100, 1000}) {
      std::string source = chain.head;
      std::string expected = chain.printed_head;
      for (int i = 0; i < terms; ++i) {
        source += chain.term;
        expected += chain.printed_term;
      }
      source += ")";
      expected += chain.tail;
      EXPECT_EQ(compress(source), expected) << chain.head << chain.term << " x" << terms;
    }
  }
  // Two chains in one program grow two texts at once; neither may write into the other's.
  std::string source = "f('a'";
  std::string expected = "f(`a";
  // Both strings grow in step, so each argument ends as its first letter followed by 300 copies of
  // the other.
  for (int i = 0; i < 300; ++i) source += "+'b'", expected += "b";
  source += ",'c'";
  expected += "`,`c";
  for (int i = 0; i < 300; ++i) source += "+'d'", expected += "d";
  EXPECT_EQ(compress(source + ")"), expected + "`);");
}

TEST(FoldConstants, TypeofComparisons) {
  // `typeof` gives one of a few fixed strings, so comparing it with `foo`, or strictly with a
  // number or an array, has a known answer. Where both sides are strings, `===` and `==` agree and
  // the shorter one is printed.
  const FoldCase cases[] = {
      {"f(typeof x===typeof x)", "f(!0);"},
      {"f(typeof x=='foo',typeof x!='foo')", "f(!1,!0);"},
      {"f(typeof x===1)", "f(!1);"},
      {"f(typeof x!=='number')", "f(typeof x!=`number`);", "a possible result"},
      {"f(typeof x===(g(),1))", "f(typeof x===(g(),1));", "the call must stay"},
      {"f(typeof x==['number'])", "f(typeof x==[`number`]);",
       "the array converts to the string number"},
      {"f(typeof x===['number'])", "f(!1);"},
      {"with(o)f(typeof x===typeof x)", "with(o)f(typeof x==typeof x);",
       "a with object may answer each read differently"},
  };
  expect_rows(cases);
}

TEST(FoldConstants, LogicalWithKnownLeft) {
  const FoldCase cases[] = {
      {"(true&&obj.method)()", "(0,obj.method)();"},
      {"f(true&&obj.method)", "f(obj.method);"},
      {"f(false||g())", "f(g());"},
      {"f(1||g())", "f(1);"},
      {"f(g()&&0||1)", "f((g(),1));"},
      {"f((a||false)||b)", "f(a||b);"},
      {"f((a||g())||b)", "f(a||g()||b);", "the middle operand is unknown"},
      {"f(0??x,null??x)", "f(0,x);"},
      {"f(g()??x)", "f(g()??x);", "the call may give null"},
      {"f(typeof(1&&x))", "f(typeof(0,x));", "typeof of a bare unbound name does not throw"},
      {"delete(1&&x.y)", "delete(0,x.y);", "delete of a bare member deletes it"},
  };
  expect_rows(cases);
}

TEST(FoldConstants, ReadsBeforeTheDeclarationStay) {
  // Even `typeof` throws on a `let` name whose declaration has not run yet, so the first read must
  // stay. In the second row the declaration has run, the read has no effect, and `void 0` is
  // enough.
  const FoldCase cases[] = {
      {"f(void typeof b);let b=1", "f(void typeof b);let b=1;", "b is read before its declaration"},
      {"export let b=1;f(void typeof b)", "export let b=1;f(void 0);"},
  };
  expect_rows(cases);
}

}  // namespace
}  // namespace velk
