// Statement lists through the whole compressor: exact output of programs whose lists shrink, and
// of programs where a list must stay as it is (each with the reason).

#include <gtest/gtest.h>

#include <string_view>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// Neighbouring expression statements merge into one sequence, which the next statement then takes
// in where its grammar and scoping allow: a();b();return c() ends as return a(),b(),c(). The same
// happens with the head of a for, the test of an if, the value of a switch and the argument of a
// throw.
TEST(MinimizeStatements, ListsShrink) {
  // Unreachable code goes, but a hoisted var keeps its binding while something still names it: in
  // the row with foo() the initializer 2 is dropped and var a remains, because the statement a;
  // still refers to it. In return 1;var a=2 nothing reads a, so the whole declaration goes. An if
  // whose branches both return becomes one conditional; a bare return among them supplies void 0,
  // and a negated test is removed by swapping the branches.
  const FoldCase cases[] = {
      {"function f(){a();b();return c()}", "function f(){return a(),b(),c()}"},
      {"a();b();", "a(),b();"},
      {";;a();;", "a();"},
      {"{a();var x=1}b(x);", "a();var x=1;b(x);"},
      // Dropping `foo()` asks for another pass, in which the call of the empty `g` folds.
      {"function f(){return g(a);foo();var a=2;function g(){}}", "function f(){a;return;var a}"},
      {"function f(){return 1;var a=2}", "function f(){return 1}"},
      {"function f(){var a;a=1;return a+a}", "function f(){var a=1;return a+a}"},
      {"function f(){var a=0,b;b=1;return a+b+a+b}", "function f(){var a=0,b=1;return a+b+a+b}"},
      {"function f(){let a;a=1;return()=>a++}", "function f(){let a=1;return()=>a++}"},
      {"function f(){var a;a=1,b=2,c();return a+a}", "function f(){var a=1;return b=2,c(),a+a}"},
      {"function f(){var a;a=1,b=2;return a+a}", "function f(){var a=1;return b=2,a+a}"},
      {"var a=1;var b=2;let c;let d;", "var a=1,b=2;let c,d;"},
      {"function f(){var x;for(x of y);return x}", "function f(){for(var x of y);return x}"},
      {"function f(){var x;for(x in y);return x}", "function f(){for(var x in y);return x}"},
      {"function f(){a();for(var k in o);}", "function f(){for(var k in a(),o);}"},
      {"function f(){var i=0;for(;i<9;i++)g(i)}", "function f(){for(var i=0;i<9;i++)g(i)}"},
      {"function f(){var i=0;for(var j=0;;)g(i,j)}", "function f(){for(var i=0,j=0;;)g(i,j)}"},
      {"function f(){a();for(b();;)g()}", "function f(){for(a(),b();;)g()}"},
      {"function f(){a();for(;;)g()}", "function f(){for(a();;)g()}"},
      {"function f(){a();if(b)for(;;)c()}", "function f(){if(a(),b)for(;;)c()}"},
      {"function f(){a();switch(b){}}", "function f(){switch(a(),b){}}"},
      {"function f(){a();throw b}", "function f(){throw a(),b}"},
      {"function f(){g();return}", "function f(){g()}"},
      {"for(;;){a();continue}", "for(;;)a();"},
      {"function f(){if(t)return a;return b}", "function f(){return t?a:b}"},
      {"function f(){if(!t)return a;return b}", "function f(){return t?b:a}"},
      {"function f(){if(x){if(t)return;return b}}", "function f(){if(x)return t?void 0:b}"},
      {"function f(){x();if(t)return a,b;return c}", "function f(){return x(),t?(a,b):c}"},
      {"function f(){if(t)throw a;throw b}", "function f(){throw t?a:b}"},
      {"function f(){var u;let w;return 1}", "function f(){return 1}"},
      {"function f(){if(x){if(a)return;else b();c()}g()}",
       "function f(){if(x){if(a)return;b(),c()}g()}"},
      {"function f(){if(a)return 1;else if(b)return 2;else{c();d()}}",
       "function f(){if(a)return 1;if(b)return 2;c(),d()}"},
      // A declaration that loses every declarator disappears instead of printing as `var;`.
      {"function f(){var u;return 1}", "function f(){return 1}"},
  };
  // Script source matters to the root rows: there var a, b and let c, d stay although nothing
  // reads them. At a module's root such names are local and may be dropped, as
  // ModuleRootDeclarationsAreLocal shows.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

// A row here may still change in ways its reason does not concern. In the first one a=foo() moves
// into the return, but let a; stays without an initializer, and that is the point of the row.
TEST(MinimizeStatements, ListsThatMustStay) {
  // Several rows are near twins of rows in ListsShrink and differ in one condition. let a;a=1
  // joins because a literal cannot read a, while a=foo() might. var a=0,b;b=1 joins because b is
  // the last declarator; in var a,b=0;a=1 joining would assign a before b's initializer runs. a()
  // moves into for(var k in o) since a var has no dead zone, but not into for(let k in o).
  const FoldCase cases[] = {
      {"function f(){let a;a=foo();return a}", "function f(){let a;return a=foo(),a}",
       "foo may read a, which must not be in its dead zone then"},
      {"function f(){var a,b=0;a=1;return a+b+b}", "function f(){var a,b=0;return a=1,a+b+b}",
       "b's initializer runs between the declaration of a and the assignment"},
      {"function f(){a();for(let k in o);}", "function f(){a();for(let k in o);}",
       "o is evaluated in the dead zone of k, a() must not be"},
      {"function f(){a();for(const k of o);}", "function f(){a();for(let k of o);}",
       "for-of heads take no earlier expression"},
      {"function f(){return g();let x=1;function g(){return typeof x}}",
       "function f(){return g();let x=1;function g(){return typeof x}}",
       "the hoisted g sees the dead zone of the unreachable let"},
      {"function f(){return g(()=>A);class A{}}", "function f(){return g(()=>A);class A{}}",
       "a class binding has a dead zone too (and the return is not last)"},
      {"{let a=h();g(a)}{let a=h();g(a)}", "{let a=h();g(a)}{let a=h();g(a)}",
       "blocks with lexical declarations keep their scope"},
      {"if(c){var x}", "if(c)var x;", "a var of a script's root scope is a global"},
      {"{var x}", "var x;", "a script's root var, even in a block, is a global and stays"},
      {"function f(){var x;with(o)x=1}", "function f(){var x;with(o)x=1}",
       "a with body may reach the var through the object"},
      {"function f(){var u;eval(s)}", "function f(){var u;eval(s)}",
       "a direct eval may name anything"},
      {"function f(){var u;{eval(s)}}", "function f(){var u;eval(s)}",
       "a direct eval in a nested block may name anything as well"},
      {"async function*f(){if(x){if(t)return;return b}}",
       "async function*f(){if(x){if(t)return;return b}}",
       "in an async generator return undefined awaits, return; does not"},
      {"function f(){if(t)return a;return}", "function f(){if(t)return a}",
       "a final return; folds no if in front of it"},
      {"function f(){for(;;)L:{continue}}", "function f(){for(;;)L:continue}",
       "the continue is not the last statement of the loop body's own list"},
      {"do{b();continue}while(a)", "do{b();continue}while(a);",
       "only for loops lose a final continue"},
      {"function f(){if(a)b();else{let c=h();g(c)}}", "function f(){if(a)b();else{let c=h();g(c)}}",
       "the consequent does not jump"},
      {"function f(){if(x){if(a)return;else{let c=h();g(c)}}}",
       "function f(){if(x){if(a)return;{let c=h();g(c)}}}",
       "the split alternate keeps its block for its let"},
      {"for(;;){a();continue L}", "for(;;){a();continue L}", "a labelled continue stays"},
      {"var a;a=1;", "var a=1;", "a script's root var still joins its first assignment"},
      {"function f(){return g();if(x){function g(){}}}",
       "function f(){return g();if(x){function g(){}}}",
       "a sloppy block function also binds g in f"},
  };
  // These rows need sloppy code: a module is strict, where with is a syntax error and a function
  // declared in a block is not bound in the enclosing function.
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

// Two rewrites work together here. Neighbouring ifs with the same jump merge their tests with ||,
// which still evaluates the second test just when the first is falsy. An early return or continue
// that skips the rest of its list becomes a guard around that rest, since falling off the end of
// the list has the same effect as the jump.
TEST(MinimizeStatements, JumpsFold) {
  // In the second row the leading break becomes the loop test !a, the two throws merge into b||c,
  // and g() joins the front of that test, so the order a, g(), b, c is kept. The guarded rest
  // turns into an operand of || where it is made of expressions; the row with var v=o[k] keeps an
  // if with a block, because a declaration cannot be an operand. In the last row, with c falsy,
  // i=3 gives i&1 as 1 and skips g, while i=4 gives 0 and calls g(4); i++ runs both times.
  const FoldCase cases[] = {
      {"function f(){if(a)return x;if(b)return x;g()}", "function f(){if(a||b)return x;g()}"},
      {"function f(){for(;;){if(a)break;g();if(b)throw e;if(c)throw e;h()}}",
       "function f(){for(;!a;){if(g(),b||c)throw e;h()}}"},
      {"function f(){if(c)return;a();b()}", "function f(){c||(a(),b())}"},
      {"function f(){for(;;){if(c)continue;a();b()}}", "function f(){for(;;)c||(a(),b())}"},
      {"function f(){for(var k in o){if(c)continue;var v=o[k];g(v)}}",
       "function f(){for(var k in o)if(!c){var v=o[k];g(v)}}"},
      {"function f(){if(a)return;else if(b)return;else c()}", "function f(){a||b||c()}"},
      {"function f(){if(c)return;a();if(d)return;b()}", "function f(){c||(a(),!d&&b())}"},
      {"function f(){if(c)return;else{let x=g();h(x,x)}}",
       "function f(){if(!c){let x=g();h(x,x)}}"},
      // A continue moved into the new block still runs the update.
      {"function f(i){for(;;i++){if(c)continue;if(i&1)continue;g(i)}}",
       "function f(i){for(;;i++)c||i&1||g(i)}"},
  };
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
}

// Turning an early exit into a guard moves the following statements into a new block, so whatever
// is scoped to a block would change its reach. JumpsFold has a row with let that does fold,
// because there the let already sits in the else block. Other rewrites still apply around a jump
// that stays: g() joins the test, and a();b() becomes a sequence.
TEST(MinimizeStatements, JumpsThatMustStay) {
  // The row with return 1 shows what a guard would lose: with c truthy f gives 1, while c||a() as
  // the body would give undefined.
  const FoldCase cases[] = {
      {"function f(){if(a)return x;if(b)return y;g()}",
       "function f(){if(a)return x;if(b)return y;g()}", "the jumps differ"},
      {"function f(){for(;;){if(c)continue;let x=a();b(x,x)}}",
       "function f(){for(;;){if(c)continue;let x=a();b(x,x)}}",
       "the let would move into a block of its own"},
      {"function f(){for(;;){if(c)continue;const x=a();b(x,x)}}",
       "function f(){for(;;){if(c)continue;let x=a();b(x,x)}}", "the same for a const"},
      {"function f(){if(c)return;class A{}g(A)}", "function f(){if(c)return;class A{}g(A)}",
       "a class binding would be scoped to the new block"},
      {"function f(){g();if(c)return;h();function g(){return j()}}",
       "function f(){if(g(),c)return;h();function g(){return j()}}",
       "a function declaration among the moved statements would leave the others' reach"},
      {"function f(){L:for(;;){if(c)continue L;a();b()}}",
       "function f(){L:for(;;){if(c)continue L;a(),b()}}", "a labelled continue never folds"},
      {"function f(){do{if(c)continue;a();b()}while(x)}",
       "function f(){do{if(c)continue;a(),b()}while(x)}", "only for loop bodies"},
      {"function f(){if(c)return 1;a()}", "function f(){if(c)return 1;a()}",
       "a return with a value is no early exit to invert"},
      {"function f(){for(;;){g();{let y=g();if(c)continue;a(y,y)}}}",
       "function f(){for(;;){g();{let y=g();if(c)continue;a(y,y)}}}",
       "the nested block is not the loop body"},
  };
  expect_rows(cases, CompressSettings::defaults(), SourceType::js_script());
  // A table of its own, because the reason depends on strictness. Moving the rest behind !c would
  // carry g into the new block and bind it there alone.
  const FoldCase in_module[] = {
      {"export function f(){if(c)return;a();function g(){return 1}h(g())}",
       "export function f(){if(c)return;a();function g(){return 1}h(g())}",
       "in strict code a block function is scoped to its block"},
  };
  // Without a source type the rows are read as a module, which the export in them needs.
  expect_rows(in_module);
}

// Each group starts again from the defaults and changes one field, so a difference from the tables
// above comes from that field alone.
TEST(MinimizeStatements, SettingsSwitchRulesOff) {
  CompressSettings no_sequences = CompressSettings::defaults();
  no_sequences.sequences = false;
  // sequences governs more than the comma between statements. With it off, an initializer no
  // longer moves into a for head, an early return is not turned into a guard, and equal throws do
  // not merge. The for-of head still takes over var x, while the for-in head does not.
  const FoldCase without_sequences[] = {
      {"a();b();", "a();b();"},
      {"function f(){a();return b}", "function f(){a();return b}"},
      {"function f(){var x;for(x of y);return x}", "function f(){for(var x of y);return x}"},
      {"function f(){var x;for(x in y);return x}", "function f(){var x;for(x in y);return x}"},
      {"function f(){var i=0;for(;;)g(i)}", "function f(){var i=0;for(;;)g(i)}"},
      {"function f(){if(c)return;a()}", "function f(){if(c)return;a()}"},
      {"function f(){if(a)throw x;if(b)throw x;g()}",
       "function f(){if(a)throw x;if(b)throw x;g()}"},
  };
  expect_rows(without_sequences, no_sequences, SourceType::js_script());
  CompressSettings no_join = CompressSettings::defaults();
  no_join.join_vars = false;
  // join_vars decides whether neighbouring declarations merge, not whether unused ones go: the
  // second row still loses u, and w keeps a statement of its own.
  const FoldCase without_join[] = {
      {"var a=1;var b=2;", "var a=1;var b=2;"},
      {"function f(){var u;var w=1;return w+w}", "function f(){var w=1;return w+w}"},
  };
  expect_rows(without_join, no_join, SourceType::js_script());
  CompressSettings keep = CompressSettings::defaults();
  keep.unused = UnusedMode::Keep;
  // ListsShrink has the same input under the defaults, where var u disappears.
  const FoldCase keep_unused[] = {
      {"function f(){var u;return 1}", "function f(){var u;return 1}"},
  };
  expect_rows(keep_unused, keep, SourceType::js_script());
}

// The first row takes two steps: the returns become a?!0:!1, and that conditional becomes !!a.
// Both have to happen where the conditional is built, because no later pass will pick up what is
// left.
TEST(MinimizeStatements, TrailingJumpsGiveAMinimalConditionalAtOnce) {
  CompressSettings one_pass = CompressSettings::defaults();
  // Zero still lets the first pass run, or neither row would fold; it rules out the repeats.
  one_pass.max_iterations = 0;
  const FoldCase cases[] = {
      {"function f(){if(a)return!0;return!1}", "function f(){return!!a}"},
      {"function f(){if(a)return b;return c}", "function f(){return a?b:c}"},
  };
  expect_rows(cases, one_pass, SourceType::js_script());
}

TEST(MinimizeStatements, ModuleRootDeclarationsAreLocal) {
  // An export counts as a use, so u stays in the second row. In the last row the whole unreachable
  // if can go. ListsThatMustStay keeps a similar one in a script, where the block function g also
  // creates a binding in f that the reachable call refers to.
  const FoldCase cases[] = {
      {"var u;let w;f();", "f();"},
      {"var u;export{u};f();", "var u;export{u};f();"},
      // Strict code: a block function is bound in its block alone.
      {"export function f(){return 1;if(x){function g(){}}}", "export function f(){return 1}"},
  };
  expect_rows(cases);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Output for this source type is still TypeScript: annotations such as a:number are printed, so a
// rewrite has to suit the type checker as well as the runtime.
constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};

// TypeScript gives some statement lists a meaning beyond their JavaScript one.
TEST(MinimizeStatements, TypeScriptListsKeepTheirShape) {
  // The first and third rows differ just in the word public. With it, the compiler has to place
  // this.a=a behind a super() statement, and in x=f(),super(),y=g() there is no such statement.
  // The bare return at the end of the second row can go, since it does not touch super(). The ;
  // left in namespace N{;} does a job too: a namespace body that is empty or holds types alone
  // creates no object at run time.
  const FoldCase cases[] = {
      {"class A extends B{constructor(public a:number){x=f();super();y=g()}}",
       "class A extends B{constructor(public a:number){x=f();super();y=g()}}",
       "the compiler adds the parameter property after the super() statement it finds"},
      {"class A extends B{x=1;constructor(){x=f();super();return}}",
       "class A extends B{x=1;constructor(){x=f();super()}}",
       "fields are assigned after the super() statement, too"},
      {"class A extends B{constructor(a:number){x=f();super();y=g()}}",
       "class A extends B{constructor(a:number){x=f(),super(),y=g()}}",
       "without parameter properties or fields super() may join a sequence"},
      {"export class A{constructor(public a:number){x=f();y=g()}}",
       "export class A{constructor(public a:number){x=f(),y=g()}}",
       "a base class has no super() to find"},
      {"namespace N{const unused=1}", "namespace N{;}",
       "a namespace that held a value still creates its object"},
      {"export namespace N{let x=1}", "export namespace N{;}", "and stays exported"},
      {"namespace N{type T=1}", "namespace N{type T=1}", "a type-only namespace stays as it was"},
  };
  expect_rows(cases, CompressSettings::defaults(), kTs);
}

// What the compiler reads off a declaration or a statement stays in the output, so that it
// type-checks as the input did.
TEST(MinimizeStatements, TypeScriptKeepsWhatTheTypesRead) {
  // Many of these inputs would fold as plain JavaScript; what stops them is a type. let k='a'
  // reads as string, so t===k compiles, but t===`a` with t of type 'b'|'c' compares types without
  // overlap and is an error. In the row with die(), the statement if(!x)die() narrows x from
  // string|undefined to string for the return; as an operand of || the call would no longer end
  // the flow. For -+d, subtraction converts a Date at run time anyway, but the checker wants a
  // number there.
  const FoldCase cases[] = {
      {"export function f(){const a=g(),b=g();h(a,b)}",
       "export function f(){const a=g(),b=g();h(a,b)}",
       "a const's type is its literal's own, a let's the widened one"},
      {"export function f(){let n=0;const g=()=>n++;g.reset=0;return g}",
       "export function f(){let n=0;const g=()=>n++;return g.reset=0,g}",
       "a const function takes property assignments: it joins no let list"},
      {"export function f(o:any){var v:number;for(v of o)g(v)}",
       "export function f(o:any){var v:number;for(v of o)g(v)}",
       "a loop head's declaration has no type annotation"},
      {"export function f(){x=g();return undefined}", "export function f(){return x=g(),void 0}",
       "a function whose return has no value returns void"},
      {"export const f=()=>{return undefined}", "export const f=()=>void 0;",
       "the same for a callback"},
      {"export function f(){const a:number[]=[];return a.length}",
       "export function f(){const a:number[]=[];return a.length}",
       "the read of a is a number[], not the never[] of []"},
      {"export function f(x:1|2){const a:number=3;return x===a}",
       "export function f(x:1|2){const a:number=3;return x===a}",
       "the read of a is a number, which x may equal; 3 is not"},
      {"declare const g:number;export function f(){g;h()}",
       "declare const g:number;export function f(){g;h()}",
       "an identifier the compiler takes to be unused on the left of a comma"},
      {"declare const g:number;export function f(){-g;return h()}",
       "declare const g:number;export function f(){-g;return h()}", "the same for -g"},
      {"declare const g:number;export function f(){[g,h()]}",
       "declare const g:number;export function f(){void g,h()}",
       "a sequence that still starts with one discards it with void"},
      // The compiler's flow analysis reads a call with a dotted callee as a statement of its own
      // (a `never` or assertion function ends the flow or narrows there), and types its callee
      // in full on either side of a comma, which may go circular.
      {"declare const s:{u():void};export function f(){s.u();s.u()}",
       "declare const s:{u():void;};export function f(){s.u();s.u()}",
       "two calls of a dotted callee stay two statements"},
      {"declare function die():never;export function f(x?:string){if(!x)die();return x}",
       "declare function die(): never;export function f(x?:string){if(!x)die();return x}",
       "the call neither becomes an operand of || nor joins the return"},
      {"export function f(a:any){if(a)this.f();else g()}",
       "export function f(a:any){if(a)this.f();else g()}", "nor a branch of ?:"},
      {"export function f(a:any){if(a);else super.f()}",
       "export function f(a:any){if(!a)super.f()}", "nor an operand of ||"},
      {"export function f(){x=1;g();h()}", "export function f(){x=1;g();h()}",
       "a call neither takes an earlier expression nor joins a later one"},
      {"export function f(a:any){g();if(a)h()}", "export function f(a:any){g();if(a)h()}",
       "nor moves into a test, where it is an operand of a comma"},
      {"export function f(){g();for(;;)h()}", "export function f(){g();for(;;)h()}",
       "nor into a for head"},
      {"export function f(e:any){g(),h();throw e}", "export function f(e:any){g(),h();throw e}",
       "a sequence that holds such a call counts as one"},
      {"declare const o:{f?():void};export function f(){o.f?.();o.f?.()}",
       "declare const o:{f?():void;};export function f(){o.f?.();o.f?.()}",
       "an optional call is a call"},
      {"export function f(d:Date){return +new Date - +d}",
       "export function f(d:Date){return+new Date-+d}",
       "an arithmetic operand is a number: the + of a Date stays"},
      {"export function f(d:Date){return +d * 2}", "export function f(d:Date){return+d*2}",
       "the same beside a literal"},
      {"declare const t:'b'|'c';export function f(){let k='a';g(t===k);return t!==k}",
       "declare const t:`b`|`c`;export function f(){let k=`a`;g(t===k);return t!==k}",
       "a let's read is a string, which t may equal; the literal is not"},
      {"declare const t:'b'|'c';export function f(){var k='a';return t===k}",
       "declare const t:`b`|`c`;export function f(){var k=`a`;return t===k}",
       "the same for a var read once"},
      {"declare const t:'b'|'c',c:'a';export function f(){let k=c;return k===t}",
       "declare const t:`b`|`c`,c:`a`;export function f(){let k=c;return k===t}",
       "and for a let of a const"},
  };
  // The settings are those of the JavaScript tables, so the language makes the difference:
  // a();b(); joins in a script, while x=1;g();h() stays three statements here.
  expect_rows(cases, CompressSettings::defaults(), kTs);
}

}  // namespace
}  // namespace velk
