// The mangler end to end: a program is parsed, analysed, mangled and printed under the new names,
// and the printed text is compared with the expected one.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "mangle_support.h"
#include "mangler/names.h"

namespace velk::testing {
namespace {

struct Case {
  std::string_view source;
  std::string_view expected;
  MangleFlags flags = {};
  SourceType type = kScript;
};

void expect_cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(mangle(c->source, c->flags, c->type), c->expected) << c->source;
  }
}

TEST(Mangler, SlotsAndScopes) {
  const Case cases[] = {
      // Sibling scopes reuse slots, and so names.
      {"function f(a){return a}function g(b){return b}",
       "function f(e){return e}function g(e){return e}"},
      // `g` is not used inside its own body, so its slot is free there for `b`; `a` is live in
      // the body of `g` and keeps a slot of its own.
      {"function f(){let a=1;function g(){let b=2;return a+b}}",
       "function f(){let e=1;function t(){let t=2;return e+t}}"},
      // A `var` of a nested block is live in the block: the block's `let` takes another slot.
      {"function f(){{var a=1;let b=2;g(a,b)}}", "function f(){{var e=1;let t=2;g(e,t)}}"},
      // Names skip every name that stays: root bindings of a script and globals. The slot of
      // the root's `e` still uses up a name of its length ("t"), which no symbol receives.
      {"var e=1;function f(a){return e+a}", "var e=1;function f(n){return e+n}"},
      {"function f(a){return e+a}", "function f(t){return e+t}"},
      {"function t(a,b){return[a,b]}", "function t(e,n){return[e,n]}"},
      // A program without bindings below the root keeps every name.
      {"var a=1;let b=a;function c(){}", "var a=1;let b=a;function c(){}"},
      // A symbol named `arguments` keeps its name.
      {"function f(arguments,a){return arguments+a}",
       "function f(arguments,t){return arguments+t}"},
      // Shorthand properties and patterns grow their long form.
      {"function f(){let a=1;return{a}}", "function f(){let e=1;return{a:e}}"},
      {"function f({a}){return a}", "function f({a:e}){return e}"},
      // Labels and property names are never renamed.
      {"function f(a){a:for(;;)break a;return a.a}", "function f(e){a:for(;;)break a;return e.a}"},
      // Catch parameters, class expressions and function expressions are scoped bindings.
      {"function f(){try{}catch(a){return a}}", "function f(){try{}catch(e){return e}}"},
      // A catch parameter's computed key reads `a` in the catch clause, around the body scope
      // that binds `b`: the two must not share a name.
      {"function f(){var a=1;try{}catch({[a]:b}){return b}}",
       "function f(){var e=1;try{}catch({[e]:t}){return t}}"},
      {"function f(){return class a{m(){return a}}}",
       "function f(){return class e{m(){return e}}}"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(Mangler, TopLevelAndExports) {
  const MangleFlags top{true};
  const Case cases[] = {
      // Without top_level the root keeps its names, in scripts and modules.
      {"var a=1;function f(b){return a+b}f(a)", "var a=1;function f(t){return a+t}f(a);"},
      {"let a=1;export{a}", "let a=1;export{a};", {}, kModule},
      // With it the root is renamed like any scope; equal frequencies go by slot.
      {"var a=1;function f(b){return a+b}f(a)", "var e=1;function t(t){return e+t}t(e);", top},
      // Names of `export` declarations stay, and are never generated; a slot whose symbols all
      // stay still uses up a name of its length.
      {"export const a=1;const b=2;export function f(){return b}",
       "export const a=1;const n=2;export function f(){return n}", top, kModule},
      {"export const t=1;function f(a){return a}", "export const t=1;function n(e){return e}", top,
       kModule},
      // So do the names an exported pattern binds, however deep.
      {"export const{d}={d:5};export let[g]=[1];export var{h:{i=2},...j}={},[k,[l]]=[]",
       "export const{d}={d:5};export let[g]=[1];export var{h:{i=2},...j}={},[k,[l]]=[];", top,
       kModule},
      // A binding exported through a list is renamed; the printer adds the `as` clause.
      {"const a=1;export{a}", "const e=1;export{e as a};", top, kModule},
      // An import is a root binding too.
      {"import{a}from'm';a()", "import{a as e}from\"m\";e();", top, kModule},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(Mangler, KeptNames) {
  MangleFlags functions;
  functions.keep_function_names = true;
  MangleFlags classes;
  classes.keep_class_names = true;
  const Case cases[] = {
      {"function f(){function g(){}const h=()=>{};const c=class{};let x;x=function(){};"
       "return[g,h,c,x]}",
       "function f(){function g(){}const h=()=>{};const e=class{};let x;x=function(){};"
       "return[g,h,e,x]}",
       functions},
      // Only the inner name of a named function expression is shown by `name`.
      {"function f(){const h=function n(){};return h}",
       "function f(){const e=function n(){};return e}", functions},
      // Compound assignments count, TypeScript wrappers do not.
      {"function f(){let x;x+=function(){};return x}",
       "function f(){let x;x+=function(){};return x}", functions},
      // A parameter's or catch parameter's default is named after it, as a declarator's is.
      {"function f(a=()=>{},b){return a(b)}", "function f(a=()=>{},e){return a(e)}", functions},
      {"function f(o){try{g()}catch({a=class{},b}){return[a,b,o]}}",
       "function f(e){try{g()}catch({a=class{},b:t}){return[a,t,e]}}", classes},
      {"function f(){class A{}let B=class{};let c=class{};const d=()=>{};return[A,B,c,d]}",
       "function f(){class A{}let B=class{};let c=class{};const e=()=>{};return[A,B,c,e]}",
       classes},
      // Defaults inside patterns.
      {"function f(o){const{a=()=>{}}=o;const[b=class{}]=o;const{c=1}=o;return[a,b,c]}",
       "function f(e){const{a=()=>{}}=e;const[t=class{}]=e;const{c:n=1}=e;return[a,t,n]}",
       functions},
      // A kept name is never generated, in any scope.
      {"function f(){function n(){}return n}function g(a,b,c){return a+b+c}",
       "function f(){function n(){}return n}function g(e,t,r){return e+t+r}", functions},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(Mangler, NamesThatMustStay) {
  const Case cases[] = {
      // `{ __proto__ }` names an own property: renamed, the binding keeps it with a bracketed key.
      {"function f(__proto__){return{__proto__,k:__proto__}}",
       "function f(e){return{[\"__proto__\"]:e,k:e}}"},
      // A direct eval may read any binding: nothing is renamed.
      {"function f(a){eval('a')}function g(b){return b}",
       "function f(a){eval(`a`)}function g(b){return b}"},
      // What a `with` body names may be a property of its object; the rest is renamed.
      {"function f(a,b){with(o){a}return b}", "function f(a,e){with(o){a}return e}"},
      // A block function of sloppy code is also bound in its function at run time.
      {"function f(){let a=1;{function g(){}}return g(a)}",
       "function f(){let e=1;{function g(){}}return g(e)}"},
      // Names reached as properties of an object at run time: enum and namespace members.
      {"function f(){enum E{A=1,B=A+1}return E.B}",
       "function f(){enum e {A=1,B=A+1}return e.B}",
       {},
       kTypeScript},
      {"function f(){namespace N{export const x=1;const y=2}return N.x}",
       "function f(){namespace e{export const x=1;const y=2}return e.x}",
       {},
       kTypeScript},
      // An ambient declaration names something that exists under that name.
      {"function f(a:number){declare const d:number;return d+a}",
       "function f(e:number){declare const d:number;return d+e}",
       {},
       kTypeScript},
      // A component named in a tag keeps its name: a lower-case one would be an element.
      {"function App(){const Foo=()=>null;const foo=1;return <Foo x={foo}/>}",
       "function App(){const Foo=()=>null;const e=1;return<Foo x={e}/>}",
       {},
       kTsx},
      // A parameter property names the property it declares as well as its binding.
      {"function f(){class C{constructor(public a:number,b:number,readonly c=b){}}return C}",
       "function f(){class e{constructor(public a:number,e:number,readonly c=e){}}return e}",
       {},
       kTypeScript},
      // Compiled JSX calls what the file's pragma names: that binding keeps its name, and no
      // other takes it (`h` would be the sixteenth name).
      {"/** @jsx h */function f(){const h=(t)=>t;return <a/>}",
       "/** @jsx h */function f(){const h=e=>e;return<a/>}",
       {},
       kTsx},
      {"/* @jsx h */function f(a,b,c,d,e,f,g,i,j,k,l,m,n,o,p,q){return "
       "[a,b,c,d,e,f,g,i,j,k,l,m,n,o,p,q,<a/>]}",
       "/* @jsx h */function "
       "f(e,t,n,r,i,a,o,s,c,l,u,d,p,m,g,_){return[e,t,n,r,i,a,o,s,c,l,u,d,p,m,g,_,<a/>]}",
       {},
       kTsx},
      // In strict code a block function is only a block binding: `a` is not live in the block,
      // so the function may take its name there.
      {"'use strict';function f(){let a=1;{function g(){}g()}return a}",
       "\"use strict\";function f(){let e=1;{function e(){}e()}return e}"},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

// Names the TypeScript compiler reads as written stay: the type parameters of declarations that
// merge (in the file, or possibly with the library's or another file's at the top), everything an
// ambient declaration binds, and the patterns of signatures without a body.
TEST(Mangler, TypeScriptNamesReadAsWritten) {
  constexpr SourceType kDefinition{Language::TypeScriptDefinition, ModuleKind::Module,
                                   LanguageVariant::Standard};
  MangleFlags top;
  top.top_level = true;
  const Case cases[] = {
      // Merged interfaces, and a class merged with an interface, must list the same names.
      {"function f(){interface I<T>{a:T}interface I<T>{b:T}let x:I<number>={a:1,b:2};return x}",
       "function f(){interface e<T>{a:T;}interface e<T>{b:T;}let t:e<number>={a:1,b:2};return t}",
       {},
       kTypeScript},
      {"function f(){class C<T>{}interface C<T>{x:T}return C}",
       "function f(){class e<T>{}interface e<T>{x:T;}return e}",
       {},
       kTypeScript},
      // One at the top may merge with declarations elsewhere; a method's own are renamed.
      {"class C<T>{m<U>(u:U){return u}}interface J<T>{x:T}",
       "class e<T>{m<e>(t:e){return t}}interface t<T>{x:T;}", top, kTypeScript},
      // Ambient declarations, in a `.ts` file and in a declaration file.
      {"declare function f<T>(a:T,{b}:{b:T}):T;declare class K<T>{m<U>(u:U,[v]:U[]):T}",
       "declare function f<T>(a:T,{b}:{b:T;}): T;declare class K<T>{m<U>(u:U,[v]:U[]):T;}", top,
       kTypeScript},
      {"export{};declare global{interface Array<T>{first():T}}declare module \"m\"{function "
       "g<T>(a:T):T}",
       "export{};declare global{interface Array<T>{first():T;}}declare module \"m\"{function "
       "g<T>(a:T): T;}",
       {},
       kTypeScript},
      {"declare function f<T>(a:T,{b}:{b:T}):T;interface I<T>{x:T}",
       "declare function f<T>(a:T,{b}:{b:T;}): T;interface I<T>{x:T;}", top, kDefinition},
      // A pattern without a body to run: `{a:e}` would read as a renaming nobody uses.
      {"type F=({a}:{a:number},[b]:number[],...{length}:any[])=>void;type G=new({a}:{a:number})=>F",
       "type e=({a}:{a:number;},[b]:number[],...{length}:any[])=>void;type t=new "
       "({a}:{a:number;})=>e;",
       top, kTypeScript},
      {"function o({a}:{a:number}):void;function o(x:any){return x}abstract class "
       "A{abstract m({a}:{a:number}):void;n({a}:{a:number}){return a}}interface "
       "I{m({a}:{a:number}):void;new({a}:{a:number}):I;({a}:{a:number}):void}",
       "function o({a}:{a:number;}): void;function o(e:any){return e}abstract class "
       "A{abstract m({a}:{a:number;}):void;n({a:e}:{a:number;}){return e}}interface "
       "I{m({a}:{a:number;}):void;new ({a}:{a:number;}):I;({a}:{a:number;}):void;}",
       {},
       kTypeScript},
      // `import B = A` names a namespace that holds types only, under its new name.
      {"namespace A{export interface I{x:number}}import B=A;export import C=A;const "
       "v:B.I={x:1};console.log(v.x)",
       "namespace e{export interface I{x:number;}}import n = e;export import C = e;const "
       "r:n.I={x:1};console.log(r.x);",
       top, kTypeScript},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

// A type predicate names a parameter of its own signature, renamed with it.
TEST(Mangler, TypePredicatesFollowTheirParameter) {
  const Case cases[] = {
      {"function f(){function g(v:unknown,w:unknown):v is string{return!0}return g}",
       "function f(){function e(e:unknown,t:unknown): e is string{return!0}return e}",
       {},
       kTypeScript},
      {"function f(){return(v:unknown,w:unknown):asserts w=>{}}",
       "function f(){return(e:unknown,t:unknown):asserts t=>{}}",
       {},
       kTypeScript},
      {"function f(){type G=(v:unknown)=>v is number;let o:{m(w:unknown):asserts w is G}}",
       "function f(){type e=(e:unknown)=>e is number;let t:{m(t:unknown):asserts t is e;}}",
       {},
       kTypeScript},
  };
  expect_cases(std::begin(cases), std::end(cases));
}

TEST(Mangler, DebugNames) {
  MangleFlags debug;
  debug.debug = true;
  EXPECT_EQ(mangle("function f(a,b){return a+b}", debug),
            "function f(slot_0,slot_1){return slot_0+slot_1}");
  // Eleven slots: the counters 0 to 9 form one length group, 10 the next.
  std::string params;
  std::string expected;
  for (int i = 0; i < 11; ++i) {
    params += (i ? ",p" : "p") + std::to_string(i);
    expected += (i ? ",slot_" : "slot_") + std::to_string(i);
  }
  EXPECT_EQ(mangle("function f(" + params + "){}", debug), "function f(" + expected + "){}");
}

TEST(Mangler, FrequentSlotsGetShorterNames) {
  // 55 parameters: the last one is read three times, the others once. The 54 one-character names
  // go to the 54 most frequent slots, in slot order; the one left over gets "ee".
  std::string params;
  for (int i = 0; i < 55; ++i) params += (i ? ",p" : "p") + std::to_string(i);
  std::string body = "return[" + params + ",p54,p54]";
  std::string code = mangle("function outer(" + params + "){" + body + "}");
  std::string names;
  std::string_view alphabet = "etnriaoscludfpmhg_vybxSCwTEDOkAjMNPFILRzBVHUWGKqJYXZQ$";
  for (int i = 0; i < 53; ++i) names += std::string(i ? "," : "") + alphabet[i];
  names += ",ee,$";
  EXPECT_EQ(code, "function outer(" + names + "){return[" + names + ",$,$]}");
}

TEST(Mangler, ReservedWordsAreSkipped) {
  // 170 parameters reach the counter 166, "in": the 167th parameter takes the counter 167.
  std::string params;
  for (int i = 0; i < 170; ++i) params += (i ? ",p" : "p") + std::to_string(i);
  std::string code = mangle("function outer(" + params + "){}");
  std::string_view list = std::string_view(code).substr(15, code.size() - 15 - 3);
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  ASSERT_EQ(names.size(), 170u) << code;
  EXPECT_EQ(names[165], encode_mangled_name(165).view());
  EXPECT_EQ(names[166], encode_mangled_name(167).view());
  for (std::string_view name : names) EXPECT_NE(name, "in");
}

TEST(MangledNames, Encoding) {
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {0, "e"},      {1, "t"},       {53, "$"},        {54, "ee"},  {55, "te"},
      {3509, "$9"},  {3510, "eee"},  {166, "in"},      {389, "do"}, {706, "if"},
      {6975, "let"}, {14166, "var"}, {224694, "eeee"},
  };
  for (const auto& [counter, name] : cases) {
    EXPECT_EQ(encode_mangled_name(counter).view(), name) << counter;
  }
  EXPECT_EQ(encode_mangled_name(0xFFFFFFFFu).view().size(), 6u);
  EXPECT_EQ(encode_debug_name(0).view(), "slot_0");
  EXPECT_EQ(encode_debug_name(4294967295u).view(), "slot_4294967295");
}

TEST(MangledNames, WordsNeverGenerated) {
  for (std::string_view word : {"in", "do", "if", "let", "var", "for", "try", "new", "yield",
                                "await", "static", "implements", "instanceof", "enum"}) {
    EXPECT_TRUE(is_reserved_word(word)) << word;
  }
  for (std::string_view word : {"NaN", "Infinity", "undefined", "arguments", "eval"}) {
    EXPECT_FALSE(is_reserved_word(word)) << word;
    EXPECT_TRUE(is_never_generated(word)) << word;
  }
  for (std::string_view word : {"of", "get", "set", "async", "e", "In", "lets"}) {
    EXPECT_FALSE(is_never_generated(word)) << word;
  }
}

}  // namespace
}  // namespace velk::testing
