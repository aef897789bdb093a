// Printing under an installed Scoping: bindings and resolved references take their symbol's
// current name, everything else prints as written, and shorthand forms grow their long form when
// the printed name no longer matches the key.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "allocator/allocator.h"
#include "codegen/codegen.h"
#include "parser/parser.h"
#include "print_support.h"
#include "semantic/semantic.h"

namespace velk::testing {
namespace {

using Renames = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Renames every symbol named `from` to `to`, whatever its scope, then prints minified.
std::string print_renamed(std::string_view source, Renames renames,
                          SourceType type = SourceType::js_module()) {
  Allocator arena;
  ParseOutput parsed = parse(arena, source, ParseOptions{}, type);
  EXPECT_TRUE(parsed.errors.empty()) << source << ": " << join_errors(parsed);
  SemanticResult semantic = SemanticBuilder::create().build(parsed.program);
  Scoping& scoping = semantic.scoping;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    const SymbolId symbol = SymbolId::from_index(i);
    for (const auto& [from, to] : renames) {
      if (scoping.symbol_name(symbol) == from) {
        scoping.set_symbol_name(symbol, to);
        break;
      }
    }
  }
  Codegen codegen = Codegen::create();
  codegen.with_options(minified()).with_scoping(&scoping);
  CodegenOutput output = std::move(codegen).build(parsed.program);
  return std::string(output.code);
}

struct Case {
  std::string_view source;
  Renames renames;
  std::string_view expected;
};

TEST(ScopingNames, PrintsSymbolNames) {
  const Case cases[] = {
      // Declarations and their references; globals and properties are untouched.
      {"let a=1;a+=x;console.log(a.a,a);", {{"a", "b"}}, "let b=1;b+=x;console.log(b.a,b);"},
      {"var a;function f(){return a}", {{"a", "q"}, {"f", "g"}}, "var q;function g(){return q}"},
      {"x=1;x;", {{"x", "y"}}, "x=1;x;"},
      // Parameters, defaults, rest elements, arrow parameters.
      {"function f(a,b=a,...c){return[a,b,c]}",
       {{"a", "x"}, {"b", "y"}, {"c", "z"}},
       "function f(x,y=x,...z){return[x,y,z]}"},
      {"const f=a=>a*2;", {{"a", "n"}}, "const f=n=>n*2;"},
      // Class names, class expression names, methods and private names keep their own text.
      {"class A{#a=1;a(){return new A}}new A;", {{"A", "B"}, {"a", "z"}},
       "class B{#a=1;a(){return new B}}new B;"},
      {"const C=class D{m(){return D}};", {{"D", "E"}}, "const C=class E{m(){return E}};"},
      {"(function f(){return f})();", {{"f", "g"}}, "(function g(){return g})();"},
      // Catch parameters, labels.
      {"try{}catch(e){throw e}", {{"e", "r"}}, "try{}catch(r){throw r}"},
      {"a:for(let a of b)continue a;", {{"a", "i"}}, "a:for(let i of b)continue a;"},
      // Object shorthand and shorthand patterns take the long form when renamed.
      {"const a=1;x({a});", {{"a", "b"}}, "const b=1;x({a:b});"},
      {"const a=1;x({a,c:a});", {{"a", "b"}}, "const b=1;x({a:b,c:b});"},
      {"const {a}=o;", {{"a", "b"}}, "const{a:b}=o;"},
      {"const {a=1,...r}=o;", {{"a", "b"}, {"r", "s"}}, "const{a:b=1,...s}=o;"},
      {"let a;({a}=o);", {{"a", "b"}}, "let b;({a:b}=o);"},
      {"let a;({a=1}=o);", {{"a", "b"}}, "let b;({a:b=1}=o);"},
      // A shorthand whose name is not renamed, and a renaming to the key's own text, stay short.
      {"const a=1,c=2;x({a,c});", {{"c", "d"}}, "const a=1,d=2;x({a,c:d});"},
      {"const b=1;x({a:b});", {{"b", "a"}}, "const a=1;x({a});"},
      // Imports and exports keep their module-facing names.
      {"import {a} from 'm';a();", {{"a", "b"}}, "import{a as b}from\"m\";b();"},
      {"import {a as c} from 'm';c();", {{"c", "a"}}, "import{a}from\"m\";a();"},
      {"import d,* as n from 'm';d(n);", {{"d", "e"}, {"n", "k"}},
       "import e,*as k from\"m\";e(k);"},
      {"const a=1;export {a};", {{"a", "b"}}, "const b=1;export{b as a};"},
      {"const a=1;export {a as c};", {{"a", "c"}}, "const c=1;export{c};"},
      {"export {a} from 'm';", {{"a", "b"}}, "export{a}from\"m\";"},
      {"export function f(){}export class K{}", {{"f", "g"}, {"K", "L"}},
       "export function g(){}export class L{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_renamed(c.source, c.renames), c.expected) << c.source;
  }
}

TEST(ScopingNames, WithoutRenamesPrintsAsWritten) {
  const std::string_view sources[] = {
      "const{a}=o;x({a});export{a};",
      "import{a}from\"m\";let b;({a:b}=o);",
  };
  for (std::string_view source : sources) {
    EXPECT_EQ(print_renamed(source, {}), source);
  }
}

}  // namespace
}  // namespace velk::testing
