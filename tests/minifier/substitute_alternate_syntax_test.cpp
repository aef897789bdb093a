// Shorter spellings: booleans, templates, constants, string arrays, arrow bodies, assignments,
// equalities, unary plus, `.length` and optional chains.

#include <gtest/gtest.h>

#include "compat/engine_targets.h"
#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

TEST(AlternateSyntax, LiteralsAndTemplates) {
  // Knowing a value is not enough to fold it. `void g()` is always undefined, yet writing that
  // into the template would lose the call.
  const FoldCase cases[] = {
      {"g(true);f(false)", "g(!0),f(!1);"},
      {"f(`a${1}b`)", "f(`a1b`);"},
      {"f(`a${x}`)", "f(`a${x}`);", "the part is unknown"},
      {"f(`<${void g()}>`)", "f(`<${void g()}>`);", "the call must stay"},
      {"f(`${{toString(){return g()}}}`)", "f(`${{toString(){return g()}}}`);",
       "the conversion runs user code"},
      {"f(\"abc\".length,[1,2,3].length)", "f(3,3);"},
      {"f([g()].length)", "f([g()].length);", "the call must stay"},
  };
  expect_rows(cases);
}

// A const assertion takes only a literal operand, which `!0` is not.
TEST(AlternateSyntax, BooleansUnderConstAssertions) {
  expect_rows(
      {
          {"f(true as const,false as const)", "f(true as const,false as const);",
           "the compiler takes only a literal here"},
          {"f(<const>true)", "f((<const>true));", "the same in the angle-bracket form"},
          {"f(true as const satisfies boolean)", "f((true as const satisfies boolean));",
           "the assertion is the operand of satisfies"},
      },
      CompressSettings::defaults(), *SourceType::from_file_name("a.ts"));
}

// A constant read once is inlined whatever its length in these rows. Read twice, it is inlined
// only if short: 5 is repeated, while 1e3 and `abcd` keep their binding. A binding that stays
// changes from `const` to the shorter `let`, which is possible only while nothing writes to it,
// because writing to a const must throw.
TEST(AlternateSyntax, SymbolConstants) {
  const FoldCase cases[] = {
      {"export function r(){const n=1000;f(n)}", "export function r(){f(1e3)}"},
      {"export function q(){const n=1000;f(n);g(n)}", "export function q(){let n=1e3;f(n),g(n)}",
       "two reads of a long number"},
      {"export function q(){const n=5;f(n,n)}", "export function q(){f(5,5)}"},
      {"export function s(){const s='abcd';f(s);g(s)}",
       "export function s(){let s=`abcd`;f(s),g(s)}", "two reads of a long string"},
      {"export function t(){const b=1n;f(b);g(b)}", "export function t(){let b=1n;f(b),g(b)}",
       "a BigInt read twice"},
      {"export function u(){const c=5;delete c}", "export function u(){let c=5;delete c}",
       "delete of a binding is not delete of a value"},
      {"export function v(){let c=5;c=6;f(c)}", "export function v(){let c=5;c=6,f(c)}",
       "the binding is written"},
      {"function w(){let c=5;eval('');f(c)}", "function w(){let c=5;eval(``),f(c)}",
       "a direct eval may write"},
      {"export function w(o){let c=5;with(o)f(c)}", "export function w(o){let c=5;with(o)f(c)}",
       "the with object may have the name"},
      {"let a=f(),b;g(a);function f(){return b}", "let a=f(),b;g(a);function f(){return b}",
       "the hoisted function may run before b is declared"},
  };
  expect_rows(cases);
}

TEST(AlternateSyntax, StringArrays) {
  // Strings of one character each need no mark between them. The array would take 105 characters
  // and the split call takes 38.
  EXPECT_EQ(compress("f(['a','b','c','d','e','f','g','h','i','j','k','l','m','n','o','p','q','r',"
                     "'s','t','u','v','w','x','y','z'])"),
            "f(`abcdefghijklmnopqrstuvwxyz`.split(``));");
  // One longer string, `aa`, rules that out, so a separator is needed. It must not occur in any of
  // the strings, and the dot does not.
  EXPECT_EQ(compress("f(['aa','b','c','d','e','f','g','h','i','j','k','l','m','n','o','p','q',"
                     "'r','s','t','u','v','w','x','y','z'])"),
            "f(`aa.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t.u.v.w.x.y.z`.split(`.`));");
  // 25 strings are not worth a call.
  EXPECT_EQ(compress("f(['a','b','c','d','e','f','g','h','i','j','k','l','m','n','o','p','q','r',"
                     "'s','t','u','v','w','x','y'])"),
            "f([`a`,`b`,`c`,`d`,`e`,`f`,`g`,`h`,`i`,`j`,`k`,`l`,`m`,`n`,`o`,`p`,`q`,`r`,`s`,`t`,"
            "`u`,`v`,`w`,`x`,`y`]);");
}

// `x=x||y` assigns every time, while `x||=y` skips the assignment when x is truthy. The short form
// therefore needs a binding whose writes cannot be noticed. For a const, the long form throws even
// with a truthy x and the short one would not.
TEST(AlternateSyntax, Assignments) {
  const FoldCase cases[] = {
      {"f(()=>{return 1})", "f(()=>1);"},
      {"export function v(x){x=x+1;this.b=this.b|4}", "export function v(x){x+=1,this.b|=4}"},
      {"export function w(a){a.b=a.b|4}", "export function w(a){a.b|=4}"},
      {"a.b=a.b|4", "a.b=a.b|4;", "reading the global a twice may differ"},
      {"export function v(x,y){x=x||y}", "export function v(x,y){x||=y}"},
      {"x=x||y", "x=x||y;", "x is global"},
      {"export function z(){const x=g();x=x||y}", "export function z(){const x=g();x=x||y}",
       "the assignment to a const must throw"},
      {"g(function f(){f=f||y})", "g(function f(){f=f||y});",
       "the function's own name ignores or refuses the assignment"},
      {"export function v(x){x-=1}", "export function v(x){x-=1}", "x may be a BigInt"},
      {"export function v(o,x){with(o)x=x+1}", "export function v(o,x){with(o)x=x+1}",
       "the with object's accessors count reads and writes"},
  };
  expect_rows(cases);
  // A script's top-level var is a property of the global object, whose writes can be seen.
  EXPECT_EQ(compress("var x;f();x=x||y", CompressSettings::defaults(), SourceType::js_script()),
            "var x;f(),x=x||y;");
  // Without the script type, the same top-level var is treated as a local binding, so a skipped
  // write goes unseen.
  EXPECT_EQ(compress("var x;x=x||y"), "var x;x||=y;");
  CompressSettings old = CompressSettings::defaults();
  // Logical assignment arrived in ES2021, one edition after this target.
  ASSERT_FALSE(EngineTargets::from_target("es2020", old.target));
  EXPECT_EQ(compress("export function v(x,y){x=x||y}", old), "export function v(x,y){x=x||y}");
}

// Of all the strings typeof can give, only `undefined` sorts after `u`; the nearest others,
// `string` and `symbol`, sort before it. A parameter can be compared with `void 0` directly, but a
// global x may be undeclared, and reading it outside typeof would throw.
TEST(AlternateSyntax, Equalities) {
  // Loose equality turns a boolean into a number, so `!0==x` and `x==1` agree for every x.
  // `!a===!b` can lose a sign because both sides are booleans.
  const FoldCase cases[] = {
      {"f(null==x,x==undefined,undefined==x)", "f(x==null,x==null,x==null);"},
      {"f(x===undefined)", "f(x===void 0);", "strict equality tells undefined from null"},
      {"f(!0==x,x==!1)", "f(x==1,x==0);"},
      {"f((g(),!0)==x)", "f((g(),!0)==x);", "the call must stay"},
      {"f(typeof x=='undefined')", "f(typeof x>`u`);"},
      {"export function k(x){f(typeof x=='undefined',typeof x.y!=='undefined')}",
       "export function k(x){f(x===void 0,x.y!==void 0)}"},
      {"export function k(o){with(o)f(typeof x=='undefined')}",
       "export function k(o){with(o)f(typeof x==`undefined`)}", "reading a missing name throws"},
      {"f(!a===!b)", "f(!a==!b);"},
  };
  expect_rows(cases);
}

// Minus converts its operands to numbers by itself, so the plus in `1-+b` is spare: a BigInt b
// throws with or without it. In `a-+b` both could be BigInts, and then only the form with the plus
// throws.
TEST(AlternateSyntax, UnaryPlusAndChains) {
  // In the row with A, the plus turns the empty array into 0 at once, and 0 times 1 is 0. Without
  // it, the conversion would wait until `A[0]=1` has run and the product would be 1. Parentheses
  // around `a?.b` can go because the next link is optional too, so undefined stops both forms.
  const FoldCase cases[] = {
      {"f(1-+b)", "f(1-b);"},
      {"f(a-+b)", "f(a-+b);", "a may not be a number"},
      {"f(a+ +b)", "f(a+ +b);", "plus may concatenate"},
      {"console.log(+(A=[])*(A[0]=1))", "console.log(+(A=[])*(A[0]=1));",
       "the right side changes what A converts to"},
      {"f((a?.b)?.(),(a?.b)?.c)", "f(a?.b?.(),a?.b?.c);"},
      {"f(window?.Object())", "f(Object());"},
      {"export function m(Object){window?.Object()}", "export function m(Object){window?.Object()}",
       "a local Object"},
      {"export function m(window){window?.Object()}", "export function m(window){window?.Object()}",
       "a local window"},
  };
  expect_rows(cases);
}

TEST(AlternateSyntax, UnreferencedExpressionNames) {
  const FoldCase cases[] = {
      {"f(function B(){},class C{})", "f(function(){},class{});"},
      {"f(function B(){return B},class C{m(){C}})", "f(function B(){return B},class C{m(){C}});",
       "the names are read"},
      {"f(function B(){eval(s)})", "f(function B(){eval(s)});", "a direct eval may read B"},
  };
  expect_rows(cases);
  // The two settings are independent. Keeping function names still drops C, and the second flag,
  // added to the same settings, then saves it.
  CompressSettings keep = CompressSettings::defaults();
  keep.keep_function_names = true;
  EXPECT_EQ(compress("f(function B(){},class C{})", keep), "f(function B(){},class{});");
  keep.keep_class_names = true;
  EXPECT_EQ(compress("f(function B(){},class C{})", keep), "f(function B(){},class C{});");
}

// A compound assignment evaluates the object and key once, the long form twice. That makes no
// difference for a parameter with a constant key or private name. With `o[k]`, converting k to a
// property key may run its toString, and the number of runs would change.
TEST(AlternateSyntax, CompoundAssignmentToConstantKeysAndPrivateNames) {
  const FoldCase cases[] = {
      {"export class A{#x=1;m(o){this.#x=this.#x+1;o[0]=o[0]+1;o['k']=o['k']|2}}",
       "export class A{#x=1;m(o){this.#x+=1,o[0]+=1,o.k|=2}}"},
      {"export function m(o){o[k]=o[k]+1}", "export function m(o){o[k]=o[k]+1}",
       "the key k is read twice"},
      {"a[0]=a[0]+1", "a[0]=a[0]+1;", "reading the global a twice may differ"},
  };
  expect_rows(cases);
}

}  // namespace
}  // namespace velk
