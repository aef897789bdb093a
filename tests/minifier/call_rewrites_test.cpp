// Calls and `new`: array spreads, `Object(f)(...)`, global constructors, `Array` and `Object`.

#include <gtest/gtest.h>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// Each test hands expect_rows a table that pairs a source text with its minified output. The
// expected text is the whole printed program, so rows also show changes the rewrite under test did
// not make, such as backtick strings and statements joined with commas. A row whose call stays as
// written marks where a rewrite would change what the program does or save nothing, and its third
// field says why.
TEST(CallRewrites, SpreadsAndIndirectCalls) {
  // Nested spreads flatten from the inside: `...[...[]]` gives no arguments, and `new Foo()` then
  // drops its empty parentheses. `Object(a.b)(c)` becomes `(0,a.b)(c)` and not `a.b(c)`, because
  // the bare member call would pass `a` as `this`.
  const FoldCase cases[] = {
      {"f(...[1,2,3]);f(...a,...[b]);f(...[])", "f(1,2,3),f(...a,b),f();"},
      {"new Foo(...[...[]])", "new Foo;"},
      {"f(...[1,,3])", "f(...[1,,3]);", "a hole reads the prototype chain"},
      {"Object(a.b)(c)", "(0,a.b)(c);"},
      {"Object(...a)(c);Object(a,b)(c)", "Object(...a)(c),Object(a,b)(c);",
       "not a single plain argument"},
  };
  expect_rows(cases);
}

TEST(CallRewrites, GlobalConstructors) {
  // Arguments fold first, so `Number('1'+2)` sees `12`. A literal replaces `Array(n)` only while
  // it is short: two holes print as `[,,]`, but seven take nine characters against eight for
  // `Array(7)`. `Array(-1)` throws when it runs, so the call has to survive. Typed arrays keep
  // `new`, since calling them without it throws.
  const FoldCase cases[] = {
      {"f(Number('12'),Number(),String(1),String(),BigInt(5n))", "f(12,0,`1`,``,5n);"},
      {"f(Number(g()))", "f(Number(g()));", "the call's value is unknown"},
      {"f(Number(-1),Number('1'+2),Number([]),Number(true+1))", "f(-1,12,0,2);"},
      {"f(Number?.('1'+2),Number?.())", "f(Number?.(`12`),Number?.());",
       "an optional call stays a call"},
      {"f(Number([g(),h()]),Number({a:g()}))", "f(Number([g(),h()]),Number({a:g()}));",
       "the calls must stay"},
      {"f(new Array(7),new Array(2),new Array('a'),Array(1,2))", "f(Array(7),[,,],[`a`],[1,2]);"},
      {"f(Array(7),Array(-1))", "f(Array(7),Array(-1));", "no literal is shorter"},
      {"f(new Object(),window.Object(),window.Array())", "f({},{},[]);"},
      {"f(Object(1),new Object(x))", "f(Object(1),new Object(x));", "a wrapper object"},
      {"export function m(window){f(window.Object(),window.Array())}",
       "export function m(window){f(window.Object(),window.Array())}", "a local window"},
      {"export function n(Array,Number){f(Array(),Number(1))}",
       "export function n(Array,Number){f(Array(),Number(1))}", "local constructors"},
      {"f(new Error('x'),new TypeError,new RegExp('a','g'),new Function('a'))",
       "f(Error(`x`),TypeError(),RegExp(`a`,`g`),Function(`a`));"},
      {"f(new RegExp(r))", "f(new RegExp(r));", "RegExp(r) returns r itself when it is a regexp"},
      {"f(new Uint8Array(0))", "f(new Uint8Array);"},
      {"f(Boolean(),Boolean(x),Boolean(a==b))", "f(!1,!!x,a==b);"},
      {"if(Boolean(x))g()", "x&&g();"},
      {"export function b(Boolean){f(Boolean(x))}", "export function b(Boolean){f(Boolean(x))}",
       "a local Boolean"},
      {"f(Boolean(...x),Boolean(x,y))", "f(Boolean(...x),Boolean(x,y));",
       "not a single plain argument"},
      {"with(o)f(window.Array(),Boolean(x))", "with(o)f(window.Array(),Boolean(x));",
       "the names may be properties of o"},
  };
  expect_rows(cases);
}

TEST(CallRewrites, KnownCalls) {
  // The callee may be a computed member with a constant name, as in `'ab'['indexOf']('b')`. Inside
  // `with`, a method of a string literal still folds, because no name is looked up on `o`.
  // Character code 55296 is 0xD800, a lone surrogate with no valid UTF-8 form.
  const FoldCase cases[] = {
      {"f('abc'.charAt(1),'abc'.charCodeAt(0),Math.max(1,2),String.fromCharCode(65))",
       "f(`b`,97,2,`A`);"},
      {"f((255).toString(16),parseInt('10'),'ab'['indexOf']('b'),' a '.trim())",
       "f(`ff`,10,1,`a`);"},
      {"f('abc'.charAt(g()),Math.max(1,g()))", "f(`abc`.charAt(g()),Math.max(1,g()));",
       "the argument's effects would be lost"},
      {"export function s(String,Math){f(String.fromCharCode(65),Math.max(1,2))}",
       "export function s(String,Math){f(String.fromCharCode(65),Math.max(1,2))}",
       "local String and Math"},
      {"with(o)f(Math.max(1,2),'abc'.charAt(1))", "with(o)f(Math.max(1,2),`abc`.charAt(1));",
       "Math may be a property of o"},
      {"f('a b'.split(' '),'ab'.charAt?.(1))", "f(`a b`.split(` `),`ab`.charAt?.(1));",
       "an array result; an optional call"},
      {"f(String.fromCharCode(55296),'\\ud83d\\ude00'.charAt(0))",
       "f(String.fromCharCode(55296),`\U0001F600`.charAt(0));", "half of a surrogate pair"},
  };
  expect_rows(cases);
}

TEST(CallRewrites, ConcatChains) {
  // Joining two concat calls evaluates the later arguments before the first call reads its own.
  // That is harmless for `1,[2]`, which run no code, but reading `b` or calling `g()` could change
  // what `a` holds.
  const FoldCase cases[] = {
      {"f([].concat(1).concat(2,3),''.concat(1).concat(2))", "f([1,2,3],`12`);"},
      {"f([].concat(a).concat(b,c))", "f([].concat(a).concat(b,c));",
       "concat reads a before b and c are evaluated"},
      {"f([].concat(a).concat(1,[2]))", "f([].concat(a,1,[2]));"},
      {"f(x.concat(a).concat(b))", "f(x.concat(a).concat(b));", "the chain is not on a literal"},
      {"f([].concat(a).concat(g()))", "f([].concat(a).concat(g()));",
       "concat reads a before g() runs, which may change it"},
      {"f(''.concat(a).concat(b))", "f(``.concat(a).concat(b));",
       "a is converted to a string before b is read"},
  };
  expect_rows(cases);
}

}  // namespace
}  // namespace velk
