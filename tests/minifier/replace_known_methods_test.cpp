// Built-in methods and properties with known results: `Math.pow`, `Array.of`, `concat`, the
// constants of `Number`, a regular expression's `source`, and indexing of literals.

#include <gtest/gtest.h>

#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_folds;

// In each rewritten row one operand is a number literal. A BigInt on the other side then throws
// with `**` as it does in Math.pow. With two unknown operands, two BigInts would give a result
// where Math.pow throws.
TEST(KnownMethods, MathPow) {
  // The parentheses are required: `-a**3` and `-a**2` are syntax errors, and in `a**2.toString()`
  // the dot would be read as part of the number.
  expect_folds({
      {"f(Math.pow(2,x),Math.pow(x,2),Math.pow(-a,3))", "f(2**x,x**2,(-a)**3);"},
      {"f(Math.pow(typeof a,2),-Math.pow(a,2),Math.pow(a,2).toString())",
       "f((typeof a)**2,-(a**2),(a**2).toString());"},
      {"f(Math.pow(a,b))", "f(Math.pow(a,b));",
       "`a ** +b` would convert b before a, and both may run code"},
      {"f(Math.pow(2n,2),Math.pow(2,2n))", "f(Math.pow(2n,2),Math.pow(2,2n));",
       "a BigInt throws with another message"},
      {"f(Math.pow(...a),Math.pow(2))", "f(Math.pow(...a),Math.pow(2));", "not two arguments"},
      {"function g(Math){f(Math.pow(2,3))}", "function g(Math){f(Math.pow(2,3))}", "a local Math"},
      {"with(o)f(Math.pow(2,3))", "with(o)f(Math.pow(2,3));", "Math may be a property of o"},
  });
  expect_folds({{"f(Math.pow(2,3))", "f(Math.pow(2,3));", "no `**` before ES2016"}}, "es2015");
}

// Arguments join the array literal from the left, up to the first one that is unknown. In
// `[1].concat([2],x,[3])` the 2 moves in, but `[3]` must wait behind x, which may add any number
// of elements. Holes are copied as holes.
TEST(KnownMethods, ArrayOfAndConcat) {
  // For strings the result is a template and not `+`, because `+` would try valueOf on an object
  // first, while concat and templates both ask for a string. Several unknown parts are allowed
  // when they are primitives such as `x|0`, whose conversion order cannot be noticed. Six of them
  // after 'b' still become a template; seven keep the call.
  expect_folds({
      {"f(Array.of(7),Array.of(...a),Array.of())", "f([7],[...a],[]);"},
      {"function g(Array){f(Array.of(7))}", "function g(Array){f(Array.of(7))}", "a local Array"},
      {"f([1].concat(2,[3,4]),[1].concat([2],x,[3]),[1].concat())",
       "f([1,2,3,4],[1,2].concat(x,[3]),[1]);"},
      {"f([1].concat([2,,3]),[0].concat([...a]))", "f([1,2,,3],[0,...a]);"},
      {"f([1].concat(x))", "f([1].concat(x));", "x may be an array to spread"},
      {"f([1].concat(/a/),[].concat(/b/g,2),[1].concat(null,1n,'s',2))",
       "f([1].concat(/a/),[].concat(/b/g,2),[1,null,1n,`s`,2]);",
       "a regular expression is an object, which Symbol.isConcatSpreadable may spread"},
      {"f('a'.concat('b','c'),'a'.concat(x),'a'.concat(x,'b','c'))", "f(`abc`,`a${x}`,`a${x}bc`);"},
      {"f('a'.concat(x,y))", "f(`a`.concat(x,y));",
       "concat converts x after evaluating y, a template before"},
      {"f('a'.concat('b',x|0,x|0,x|0,x|0,x|0,x|0),'a'.concat('b',x|0,x|0,x|0,x|0,x|0,x|0,x|0))",
       "f(`ab${x|0}${x|0}${x|0}${x|0}${x|0}${x|0}`,`a`.concat(`b`,x|0,x|0,x|0,x|0,x|0,x|0,x|0));"},
      {"f('a'.concat(...x))", "f(`a`.concat(...x));", "a spread"},
      {"f('a\\ud800'.concat('b'),'a'.concat('\\udc00',x))",
       "f(`a\\ud800`.concat(`b`),`a`.concat(`\\udc00`,x));",
       "a lone surrogate cannot be written in a template"},
  });
  expect_folds({{"f('a'.concat('b'),'a'.concat(x))", "f(`a`.concat(`b`),`a`.concat(x));",
                 "no templates in Chrome 40"}},
               "chrome40");
}

// The powers are exact: 2**53-1 is 9007199254740991, and 2**-52 is the gap between 1 and the next
// number. The minus sign needs parentheses around the difference, or only 2**53 would be negated,
// which is a syntax error as well.
TEST(KnownMethods, NumberConstantsAndRegExpSource) {
  expect_folds({
      {"f(Number.NaN,Number.POSITIVE_INFINITY,Number.NEGATIVE_INFINITY)", "f(0/0,1/0,-1/0);"},
      {"f(Number.MAX_SAFE_INTEGER,Number.MIN_SAFE_INTEGER,Number.EPSILON)",
       "f(2**53-1,-(2**53-1),2**-52);"},
      {"f(Number['EPSILON'],Number.MAX_VALUE)", "f(2**-52,Number.MAX_VALUE);"},
      {"f(Number.MAX_SAFE_INTEGER())", "f(Number.MAX_SAFE_INTEGER());", "a callee"},
      {"f(delete Number.NaN,delete Number.EPSILON)", "f(delete Number.NaN,delete Number.EPSILON);",
       "deleting the property answers false, deleting a number true"},
      {"function g(Number){f(Number.NaN,Number.EPSILON)}",
       "function g(Number){f(Number.NaN,Number.EPSILON)}", "a local Number"},
      {"with(o)f(Number.EPSILON)", "with(o)f(Number.EPSILON);", "Number may be a property of o"},
      {"f(/ab+c/.source,/[/]/g.source)", "f(`ab+c`,`[/]`);"},
      {"f(/a(?<n>b)/.source,/a/u.source,/(?<=a)b/.source,/\\p{L}/v.source)",
       "f(/a(?<n>b)/.source,/a/u.source,/(?<=a)b/.source,/\\p{L}/v.source);",
       "engines differ on these patterns"},
  });
  // Without `**`, the safe integers are written out, as 16 digits are still shorter than the 23
  // characters of `Number.MAX_SAFE_INTEGER`. EPSILON would take 21 characters as
  // 2.220446049250313e-16, against 14 for its name.
  expect_folds(
      {
          {"f(Number.MAX_SAFE_INTEGER,Number.MIN_SAFE_INTEGER)",
           "f(9007199254740991,-9007199254740991);"},
          {"f(Number.EPSILON)", "f(Number.EPSILON);", "no `**` before ES2016"},
      },
      "es2015");
}

// Indexing gives up the other elements, so they must have no effects, and the index must name an
// existing element. `1n` and `-0` qualify because as property keys they become 1 and 0.
TEST(KnownMethods, LiteralIndexing) {
  // The place where the result is used counts as well. `[o.m][0]()` calls m with the array as
  // `this`, while `o.m()` would pass o. A real U+FFFD is an ordinary character and can be indexed;
  // the expected strings spell such characters as UTF-8 bytes.
  expect_folds({
      {"function g(a,b){f([1,2][0],[a,b][1],[1,,2][0],[1,2][1n],[1,2][-0])}",
       "function g(a,b){f(1,b,1,2,1)}"},
      {"f('abc'[1],'abc'[2n],'\\ufffdx'[0])", "f(`b`,`c`,`\xEF\xBF\xBD`);"},
      {"f([a,g()][0])", "f([a,g()][0]);", "the call must stay"},
      {"f([1,,2][1])", "f([1,,2][1]);", "a hole reads the prototype chain"},
      {"f([...x][0],[1,...x][1],[1,2][5])", "f([...x][0],[1,...x][1],[1,2][5]);",
       "the position is unknown or past the end"},
      {"f('abc'[1.5],'abc'[-1],'abc'[3])", "f(`abc`[1.5],`abc`[-1],`abc`[3]);",
       "not an index of the string"},
      {"f('\\ud800x'[0],'\\ud800x'[1],'x\\ud800'[0])",
       "f(`\\ud800x`[0],`\\ud800x`[1],`x\\ud800`[0]);",
       "the value holds lone-surrogate markers, not the string's positions"},
      {"f('\\ud83d\\ude00'[0])", "f(`\xF0\x9F\x98\x80`[0]);", "half of a surrogate pair"},
      {"f(typeof [x][0])", "f(typeof[x][0]);", "typeof x does not throw for an undeclared x"},
      {"x=[function(){}][0];y=[()=>1][0];z=[class{}][0]",
       "x=[function(){}][0],y=[()=>1][0],z=[class{}][0];",
       "alone, the function would be named after x"},
      {"f(delete 'abc'[1])", "f(delete`abc`[1]);", "deleting an index answers false"},
      {"[o.m][0]();[o.m][0]`x`", "[o.m][0](),[o.m][0]`x`;", "a method keeps its object"},
  });
}

// The receiver is recognised through the TypeScript wrappers, as constant evaluation does.
TEST(KnownMethods, GlobalsThroughTypeScriptWrappers) {
  const SourceType ts = *SourceType::from_file_name("a.ts");
  const CompressSettings settings = CompressSettings::defaults();
  // `as any` and `!` have no effect at run time, so the receiver is still the global object. The
  // wrapper disappears together with the call it belonged to.
  EXPECT_EQ(compress("export function f(x){return[(Math as any).pow(x,3),Math!.pow(x,2),(Array as "
                     "any).of(x)]}",
                     settings, ts),
            "export function f(x){return[x**3,x**2,[x]]}");
  // The parameter hides the global, so the call stays and keeps its `as any`.
  EXPECT_EQ(compress("export function f(Math,x){return(Math as any).pow(x,3)}", settings, ts),
            "export function f(Math,x){return(Math as any).pow(x,3)}")
      << "a local Math";
}

}  // namespace
}  // namespace velk
