// TypeScript printed back as TypeScript: types, type-parameter lists and declarations, with the
// printed text parsed again to the same tree.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codegen/print_support.h"

namespace velk {
namespace {

using testing::expect_round_trip;
using testing::minified;
using testing::pretty;

constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};
constexpr SourceType kDts{Language::TypeScriptDefinition, ModuleKind::Module,
                          LanguageVariant::Standard};

struct Case {
  std::string_view source;
  std::string_view expected;
};

// Minified strings may print in backticks and read back as templates, so the minified tree is
// compared through the default-quote printing (see expect_round_trip).
template <std::size_t N>
void run(const Case (&cases)[N], const CodegenSettings& settings, SourceType type = kTs) {
  for (const Case& c : cases) expect_round_trip(c.source, c.expected, settings, type, false);
}

TEST(PrintTsTypes, KeywordAndCompoundTypes) {
  const Case cases[] = {
      {"type A = any | bigint | boolean | never | null | number | object;",
       "type A=any|bigint|boolean|never|null|number|object;"},
      {"type A = string | symbol | undefined | unknown | void;",
       "type A=string|symbol|undefined|unknown|void;"},
      {"type A = (B | C)[];", "type A=(B|C)[];"},
      {"type A = keyof typeof x;", "type A=keyof typeof x;"},
      {"type A = unique symbol;", "type A=unique symbol;"},
      {"type A = readonly string[];", "type A=readonly string[];"},
      {"type A<T> = T extends U ? X : Y;", "type A<T>=T extends U ? X : Y;"},
      {"type A = [a?: string, ...rest: number[]];", "type A=[a?:string,...rest:number[]];"},
      {"type A = [string?];", "type A=[string?];"},
      {"type A = [...T];", "type A=[...T];"},
      {"type A = T[K];", "type A=T[K];"},
      {"type A = A.B.C<D, E>;", "type A=A.B.C<D,E>;"},
      {"type A = B & C;", "type A=B&C;"},
      {"type F = (a: string) => void;", "type F=(a:string)=>void;"},
      {"type F = new () => T;", "type F=new ()=>T;"},
      {"type F = abstract new (x: number) => T;", "type F=abstract new (x:number)=>T;"},
      {"type F = <T>(x: T) => T;", "type F=<T>(x:T)=>T;"},
      {"type G = (x: any) => asserts x is T;", "type G=(x:any)=>asserts x is T;"},
      {"type G = (x: any) => x is string;", "type G=(x:any)=>x is string;"},
      {"type X<T> = T extends Array<infer U> ? U : never;",
       "type X<T>=T extends Array<infer U> ? U : never;"},
      {"type X<T> = T extends [infer H extends string, ...infer R] ? H : R;",
       "type X<T>=T extends [infer H extends string,...infer R] ? H : R;"},
      {"type Q = typeof a.b<C>;", "type Q=typeof a.b<C>;"},
  };
  run(cases, minified());
}

TEST(PrintTsTypes, LiteralTypesKeepTheirSourceText) {
  const Case cases[] = {
      {"type A = 0x10;", "type A=0x10;"},
      {"type A = 1_000 | 1e3 | .5;", "type A=1_000|1e3|.5;"},
      {"type A = -1 | 1n | true | false;", "type A=-1|1n|true|false;"},
      {"type A = 'a';", "type A=`a`;"},
      {"type A = `a${B}c${D}`;", "type A=`a${B}c${D}`;"},
      {"type A = `\\u0041${B}`;", "type A=`\\u0041${B}`;"},
  };
  run(cases, minified());
}

TEST(PrintTsTypes, ImportTypesTakeAQuotedStringNeverABacktick) {
  const Case cases[] = {
      {"type A = import('m').B<C>;", "type A=import(\"m\").B<C>;"},
      {"type A = import('m');", "type A=import(\"m\");"},
      {"type A = typeof import('m');", "type A=typeof import(\"m\");"},
      {"type A = import('m').a.b.c;", "type A=import(\"m\").a.b.c;"},
      // Attribute values are read from quoted strings only.
      {"type A = import('m', { with: { 'resolution-mode': 'import' } }).B;",
       "type A=import(\"m\", {with:{\"resolution-mode\":\"import\"}}).B;"},
      // A string holding both quotes would print in backticks anywhere else.
      {"type A = import('a\"b\\'c').X;", "type A=import(\"a\\\"b'c\").X;"},
  };
  run(cases, minified());
}

TEST(PrintTsTypes, MappedTypes) {
  const Case minified_cases[] = {
      {"type M = { readonly [K in keyof T]?: T[K] };", "type M={readonly [K in keyof T]?:T[K]};"},
      {"type M = { +readonly [K in T]-?: T[K] };", "type M={+readonly [K in T]-?:T[K]};"},
      {"type M = { -readonly [K in T]+?: T[K] };", "type M={-readonly [K in T]+?:T[K]};"},
      {"type M = { [K in T as `get${K}`]: () => T[K] };",
       "type M={[K in T as `get${K}`]:()=>T[K]};"},
  };
  run(minified_cases, minified());
  const Case pretty_cases[] = {
      {"type M = { readonly [K in keyof T]?: T[K] };",
       "type M = { readonly [K in keyof T]? : T[K] };\n"},
  };
  run(pretty_cases, pretty());
}

// Without kept parentheses the tree holds no TSParenthesizedType; the printer puts back the
// parentheses the grouping needs.
TEST(PrintTsTypes, ParenthesesFollowTheGrouping) {
  const Case cases[] = {
      {"type U = A | (() => void);", "type U=A|(()=>void);"},
      {"type U = A | (new () => B);", "type U=A|(new ()=>B);"},
      {"type U = A | (B extends C ? D : E);", "type U=A|(B extends C ? D : E);"},
      {"type U = (A | B) & C;", "type U=(A|B)&C;"},
      {"type U = A | (B | C);", "type U=A|(B|C);"},
      {"type U = (keyof T)[];", "type U=(keyof T)[];"},
      {"type U = keyof (A | B);", "type U=keyof (A|B);"},
      {"type U = (() => void)[];", "type U=(()=>void)[];"},
      {"type U = (A & B)[K];", "type U=(A&B)[K];"},
      {"type U = (A extends B ? C : D) extends E ? F : G;",
       "type U=(A extends B ? C : D) extends E ? F : G;"},
      {"type U = [(A | B)?];", "type U=[(A|B)?];"},
      {"type U = () => A | B;", "type U=()=>A|B;"},
  };
  run(cases, minified());
}

// With kept parentheses the tree holds them as TSParenthesizedType nodes, which print as they
// stand; nothing is wrapped twice.
// Prints a tree parsed with its parentheses kept, as the minify call parses; the text must parse
// back and print to itself.
template <std::size_t N>
void run_kept(const Case (&cases)[N]) {
  ParseOptions options;
  options.keep_parentheses = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    Allocator arena;
    ParseOutput parsed = parse(arena, c.source, options, kTs);
    ASSERT_TRUE(parsed.errors.empty()) << testing::join_errors(parsed);
    Codegen codegen = Codegen::create();
    codegen.with_options(minified());
    std::string printed(std::move(codegen).build(parsed.program).code);
    EXPECT_EQ(printed, c.expected);
    ParseOutput again = parse(arena, printed, options, kTs);
    ASSERT_TRUE(again.errors.empty()) << printed << " -- " << testing::join_errors(again);
    Codegen second = Codegen::create();
    second.with_options(minified());
    EXPECT_EQ(std::string(std::move(second).build(again.program).code), printed);
  }
}

TEST(PrintTsTypes, KeptParenthesesPrintOnce) {
  const Case cases[] = {
      {"type U = A | (() => void);", "type U=A|(()=>void);"},
      {"type U = ((A | B))[];", "type U=((A|B))[];"},
      {"type U = (A) | (B & C);", "type U=(A)|(B&C);"},
  };
  run_kept(cases);
}

TEST(PrintTsTypes, TypeLiterals) {
  const Case minified_cases[] = {
      {"type L = { a: string; b(): void };", "type L={a:string;b():void;};"},
      {"type L = {};", "type L={};"},
      {"type L = { readonly a?: T; [k: string]: any; (x): y; new (x): y };",
       "type L={readonly a?:T;[k:string]:any;(x):y;new (x):y;};"},
      {"type L = { 1: a; 0x10: b; 'c-d': e; [f]: g };", "type L={1:a;0x10:b;\"c-d\":e;[f]:g;};"},
      {"type L = { m?<T>(this: W, a: T): void };", "type L={m?<T>(this: W,a:T):void;};"},
  };
  run(minified_cases, minified());
  const Case pretty_cases[] = {
      {"type L = { a: string; b(): void };", "type L = {\n\ta: string;\n\tb(): void;\n};\n"},
  };
  run(pretty_cases, pretty());
}

TEST(PrintTsTypes, TypeParameterLists) {
  const Case minified_cases[] = {
      {"function f<A, B>() {}", "function f<A,B>(){}"},
      {"type A<in out T, const U extends string = 'x'> = T;",
       "type A<in out T,const U extends string = `x`>=T;"},
      {"class C<T> implements I<T> {}", "class C<T> implements I<T>{}"},
      {"let f = <T>(x: T) => x;", "let f=<T>(x:T)=>x;"},
      {"f<A, B>(x);", "f<A,B>(x);"},
  };
  run(minified_cases, minified());
  const Case pretty_cases[] = {
      {"function f<A, B>() {}", "function f<\n\tA,\n\tB\n>() {}\n"},
      {"function f<A>() {}", "function f<A>() {}\n"},
  };
  run(pretty_cases, pretty());
  // In TSX a lone type parameter keeps its comma, or it would open an element.
  const Case tsx_cases[] = {
      {"let f = <T,>(x: T) => x;", "let f=<T,>(x:T)=>x;"},
  };
  run(tsx_cases, minified(), kTsx);
}

TEST(PrintTsDeclarations, Interfaces) {
  const Case cases[] = {
      {"interface A extends B<T>, C {}", "interface A extends B<T>,C{}"},
      {"interface I {}", "interface I{}"},
      {"interface I { (x: number): string; new (): I; readonly [k: string]: any }",
       "interface I{(x:number):string;new ():I;readonly [k:string]:any;}"},
      {"interface I { get x(): number; set x(v) }", "interface I{get x():number;set x(v);}"},
      {"interface I<T> extends A.B<T> { a?: T; [k: number]: T }",
       "interface I<T> extends A.B<T>{a?:T;[k:number]:T;}"},
      {"declare interface I { a: T }", "declare interface I{a:T;}"},
      {"export interface I { a: T }", "export interface I{a:T;}"},
      {"export default interface I { a: T }", "export default interface I{a:T;}"},
  };
  run(cases, minified());
  const Case pretty_cases[] = {
      {"interface I { a: string; b(): void }", "interface I {\n\ta: string;\n\tb(): void;\n}\n"},
  };
  run(pretty_cases, pretty());
}

TEST(PrintTsDeclarations, TypeAliasesTakeThePendingSemicolon) {
  const Case cases[] = {
      {"type A<T> = T[]", "type A<T>=T[];"},
      {"type A = B; type C = D;", "type A=B;type C=D;"},
      {"declare type A = B;", "declare type A=B;"},
      {"export type A = B;", "export type A=B;"},
      {"{ type A = B }", "{type A=B}"},
  };
  run(cases, minified());
}

TEST(PrintTsDeclarations, Enums) {
  const Case cases[] = {
      {"const enum E { A = 1 << 0, B }", "const enum E {A=1<<0,B}"},
      {"enum E { 'a-b' = 1 }", "enum E {\"a-b\"=1}"},
      {"enum E {}", "enum E {}"},
      {"declare enum E { A }", "declare enum E {A}"},
      {"declare const enum E { A }", "declare const enum E {A}"},
      {"export enum E { A = 'x', B = A }", "export enum E {A=`x`,B=A}"},
      {"enum E { A = 0x10 }", "enum E {A=16}"},
  };
  run(cases, minified());
  const Case pretty_cases[] = {
      {"enum E { A, B }", "enum E {\n\tA,\n\tB\n}\n"},
  };
  run(pretty_cases, pretty());
}

TEST(PrintTsDeclarations, NamespacesAndModules) {
  const Case cases[] = {
      {"declare namespace N { const x: number }", "declare namespace N{const x:number}"},
      {"namespace A.B { }", "namespace A.B{}"},
      {"namespace A.B.C { let x }", "namespace A.B.C{let x}"},
      {"declare module 'm';", "declare module \"m\";"},
      {"declare module 'm' { export = x; }", "declare module \"m\"{export = x}"},
      {"declare global { }", "declare global{}"},
      {"module M { }", "module M{}"},
      {"export namespace N { export type T = U; }", "export namespace N{export type T=U}"},
      {"namespace N { 'use strict'; }", "namespace N{\"use strict\";}"},
  };
  run(cases, minified());
  const Case pretty_cases[] = {
      {"namespace N { enum E { A } interface I {} }",
       "namespace N {\n\tenum E {\n\t\tA\n\t}\n\tinterface I {}\n}\n"},
  };
  run(pretty_cases, pretty());
}

// Without a body `global;` would read back as an expression statement: the augmentation prints
// with an empty body, which means the same.
TEST(PrintTsDeclarations, GlobalWithoutABodyPrintsAnEmptyOne) {
  const Case cases[] = {
      {"declare global\nexport {};", "declare global{}export{};"},
      {"global\na;", "global{}a;"},
  };
  for (const Case& c : cases) {
    expect_round_trip(c.source, c.expected, minified(), kTs, false, false);
  }
}

// Everything of the source is printed back, also the parts other printers might drop.
TEST(PrintTsDeclarations, NothingOfTheSourceIsDropped) {
  const Case cases[] = {
      {"new Foo<T>();", "new Foo<T>;"},
      {"new Foo<T>(a);", "new Foo<T>(a);"},
      {"import type A = require('m');", "import type A = require(\"m\");"},
      {"class C extends B { override m() {} }", "class C extends B{override m(){}}"},
      {"class C { x!: number }", "class C{x!:number}"},
  };
  run(cases, minified());
}

TEST(PrintTsExpressions, AsAndSatisfiesKeepTheirOperandsApart) {
  const Case cases[] = {
      {"(a as T) < b;", "(a as T)<b;"},
      {"(a as T) | b;", "(a as T)|b;"},
      {"(a as T) & b;", "(a as T)&b;"},
      {"x = a as T;", "x=a as T;"},
  };
  run(cases, minified());
}

// TypeScript takes an assertion as an assignment target only inside parentheses.
TEST(PrintTsExpressions, AssertionTargetsKeepTheirParentheses) {
  const Case cases[] = {
      {"(a as T) = 1;", "(a as T)=1;"},
      {"(a as T) += 1;", "(a as T)+=1;"},
      {"(a as T)++;", "(a as T)++;"},
      {"[(a as T) = 1] = b;", "[(a as T)=1]=b;"},
      {"({ x: (a as T) = 1 } = b);", "({x:(a as T)=1}=b);"},
      {"(<T>a) = 1;", "(<T>a)=1;"},
      {"(a as T as U) = 1;", "(a as T as U)=1;"},
  };
  run(cases, minified());
}

// Forms TypeScript would read as something else without a space or parentheses: modifiers of an
// index signature, a name that opens a declaration at the start of a statement, a non-null
// operand of low precedence, a `!` before `=`, an object literal after `extends`.
TEST(PrintTsExpressions, FormsThatReadBackAsWritten) {
  const Case cases[] = {
      {"class C { static readonly [x: string]: any }", "class C{static readonly [x:string]:any}"},
      {"(type) as unknown;", "(type) as unknown;"},
      {"(namespace) satisfies unknown;", "((namespace) satisfies unknown);"},
      {"(module) as any;", "(module) as any;"},
      {"(using) as any;", "(using) as any;"},
      {"(readonly) in o;", "(readonly)in o;"},
      {"(static) instanceof C;", "(static)instanceof C;"},
      {"x = (void 0)!;", "x=(void 0)! ;"},
      {"x = (-a)!.b;", "x=(-a)! .b;"},
      {"x = (a++)!;", "x=(a++)! ;"},
      {"x = (a ? b : c)!;", "x=(a?b:c)! ;"},
      {"x = (await a)!;", "x=(await a)! ;"},
      {"class C { bar! = 1; accessor baz! = 2; q!: number }",
       "class C{bar! =1;accessor baz! =2;q!:number}"},
      {"class A extends ({}!) {}", "class A extends ({})! {}"},
      {"class A extends ({}).b {}", "class A extends ({}).b{}"},
      {"class C { m(@d ...rest: any[]) {} }", "class C{m(@d ...rest:any[]){}}"},
  };
  run(cases, minified());
}

// A class expression has type parameters without a name.
TEST(PrintTsExpressions, ClassExpressionsKeepTheirTypeParameters) {
  const Case cases[] = {
      {"let K = class<T> { x?: T };", "let K=class<T>{x?:T};"},
      {"export default class<T, U> {}", "export default class<T,U>{}"},
      {"let L = class M<T> extends B<T> {};", "let L=class M<T> extends B<T>{};"},
  };
  run(cases, minified());
}

// `a<T>` followed by `(`, `<`, `+` or `!` reads differently, so where something follows it tightly
// the expression keeps its parentheses; its operand binds like a member object.
TEST(PrintTsExpressions, InstantiationExpressionsKeepTheirMeaning) {
  const Case cases[] = {
      {"x = a<T>;", "x=a<T> ;"},
      {"f(a<T>, b.c<U>);", "f(a<T> ,b.c<U> );"},
      {"x = a<T> ? b : c;", "x=a<T> ?b:c;"},
      {"(a<T>)(b);", "(a<T>)(b);"},
      {"(a<T>)\n(b);", "(a<T>)(b);"},
      {"(a<T>).b;", "(a<T>).b;"},
      {"(a<T>)`x`;", "(a<T>)`x`;"},
      {"new (a<T>)();", "new(a<T>);"},
      {"x = (a<T>) < b;", "x=(a<T>)<b;"},
      {"x = (a<T>) + b;", "x=(a<T>)+b;"},
      {"x = !(a<T>);", "x=!(a<T>);"},
      {"x = (a<T>) == b;", "x=a<T> ==b;"},
      {"x = (a<T>)<U>;", "x=(a<T>)<U> ;"},
      {"x = (a + b)<T>;", "x=(a+b)<T> ;"},
      {"x = (new a)<T>;", "x=new a()<T> ;"},
  };
  run_kept(cases);
}

// `a < b > (c)` would read back as a call of `a` with the type argument `b`.
TEST(PrintTsExpressions, GreaterThanAfterLessThanKeepsItsLeftApart) {
  const Case cases[] = {
      {"x = (a < b) > (c, d);", "x=(a<b)>(c,d);"},
      {"x = (a < b) > `c`;", "x=(a<b)>`c`;"},
      {"x = (a < b) > c;", "x=(a<b)>c;"},
      {"x = (a < b) > (c<T>);", "x=(a<b)>(c<T>);"},
      {"x = (a < b) >= (c, d);", "x=a<b>=(c,d);"},
      {"x = a > b < c;", "x=a>b<c;"},
      // A `<` further left, across a comma.
      {"f((a < b), c > (d, e));", "f(a<b,(c>(d,e)));"},
      {"f((a < b), c > `d`);", "f(a<b,(c>`d`));"},
      {"f((a < b), c > /d/.e);", "f(a<b,(c>/d/.e));"},
      {"x = [(a < b), c > (d).e(f)];", "x=[a<b,c>d.e(f)];"},
      {"f((a < b), c > 'd');", "f(a<b,(c>`d`));"},
      {"x = a > (b || c);", "x=(a>(b||c));"},
      {"x = a > -b;", "x=a>-b;"},
  };
  run_kept(cases);
  // JavaScript has no type arguments to confuse.
  expect_round_trip("x = (a < b) > (c, d);", "x=a<b>(c,d);", minified(), SourceType::js_module());
  expect_round_trip("f((a < b), c > (d, e));", "f(a<b,c>(d,e));", minified(),
                    SourceType::js_module());
}

TEST(PrintTsDeclarations, DefinitionFiles) {
  const Case cases[] = {
      {"declare function f<T>(x: T): T;", "declare function f<T>(x:T): T;"},
      {"export declare class C<T> { private x; m(): void; }",
       "export declare class C<T>{private x;m():void;}"},
      {"declare const a: { b: c }[];", "declare const a:{b:c;}[];"},
  };
  run(cases, minified(), kDts);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Postfix types and qualified names nest one node per suffix with no bound on their length; they
// print with loops, never one recursion per link.
TEST(PrintTsTypes, LongPostfixChainsAndQualifiedNames) {
  const std::size_t n = 200000;
  std::string arrays = "T";
  std::string indexes = "T";
  std::string names = "a";
  for (std::size_t i = 0; i < n; ++i) {
    arrays += "[]";
    indexes += "[K]";
    names += ".b";
  }
  for (const std::string& type : {arrays, indexes, names}) {
    std::string source = "type A = " + type + ";";
    testing::PrintResult printed = testing::print_source(source, minified(), kTs);
    ASSERT_TRUE(printed.parsed) << printed.errors;
    EXPECT_TRUE(printed.code == "type A=" + type + ";") << printed.code.substr(0, 100);
  }
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Trees a rewrite may leave behind: a union or intersection without members prints nothing.
TEST(PrintTsTypes, EmptyUnionAndIntersectionPrintNothing) {
  TSUnionType empty_union;
  TSIntersectionType empty_intersection;
  for (TSType type : {TSType(&empty_union), TSType(&empty_intersection)}) {
    Codegen codegen = Codegen::create();
    codegen.with_options(minified());
    codegen.print_ts_type(type, 0);
    EXPECT_EQ(codegen.code().view(), "");
  }
}

}  // namespace
}  // namespace velk
