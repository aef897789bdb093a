/*
 * Pins the exact text the code generator prints for JavaScript and TypeScript sources and checks
 * that this text still means the same program. Tables of source and expected text go through
 * `expect_round_trip`, which parses, prints, compares the text, parses it again and prints it a
 * second time. Its two flags decide how strictly trees are compared: directly, through a readable
 * printing, or not at all where the printed form has another shape by design. Tests of settings
 * and of very long chains use `print_source` instead and look only at the text. The last group
 * edits the tree between parsing and printing, to reach shapes that no source text produces.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/print_support.h"
#include "codegen/tree_diff.h"

namespace velk {
namespace {

using testing::expect_round_trip;
using testing::minified;
using testing::pretty;

// One table row. The comparison is exact, so `expected` has to spell out each space, quote and the
// closing semicolon.
struct Case {
  // Also serves as the trace label in `expect_round_trip`, so a failing row is found by its source
  // text.
  std::string_view source;
  std::string_view expected;
};

// Strings printed in backticks read back as templates, so the minified text is compared as text
// and by printing it again; the tree is checked through the default-quote printing.
template <std::size_t N>
void run_minified(const Case (&cases)[N], SourceType type = SourceType::js_module(),
                  bool keeps_shape = true) {
  // A row passes when its minified text equals `expected`, parses without errors and prints to
  // itself again. With `keeps_shape` true, the first tree is also printed readably, parsed and
  // compared.
  for (const Case& c : cases) {
    // The `false` is `same_tree`: it turns off the direct comparison with the tree of the minified
    // text, because a string such as 'x' comes back from `x` in backticks as a template literal.
    expect_round_trip(c.source, c.expected, minified(), type, false, keeps_shape);
  }
}

// Parentheses in the source are not required to survive; they are printed only where dropping them
// would change the parse. `(a - b) - c` loses them because subtraction already groups to the left,
// while `a - (b - c)` keeps them.
TEST(PrintExpressions, PrecedenceAndParentheses) {
  // Some spaces separate tokens that would otherwise merge: `a- -b` must not become a decrement,
  // and `a-- >b` and `a<! --b` avoid the sequences `-->` and `<!--`, which scripts read as
  // comments. `1..toString()` prints as `1 .toString()`, because a dot right after the digit would
  // be a decimal point, whereas `1e3.x` needs no space after its exponent. The backslash in
  // `a?\?(b&&c);` belongs to C++ only: it keeps the characters from forming a trigraph.
  const Case cases[] = {
      {"a + b * c;", "a+b*c;"},
      {"(a + b) * c;", "(a+b)*c;"},
      {"a - (b - c);", "a-(b-c);"},
      {"(a - b) - c;", "a-b-c;"},
      {"a ** b ** c;", "a**b**c;"},
      {"(a ** b) ** c;", "(a**b)**c;"},
      {"(-a) ** b;", "(-a)**b;"},
      {"(-1) ** 2;", "(-1)**2;"},
      {"2 ** b;", "2**b;"},
      {"(await x) ** 2;", "(await x)**2;"},
      {"a && (b || c);", "a&&(b||c);"},
      {"(a || b) ?? c;", "(a||b)??c;"},
      {"a ?? (b && c);", "a?\?(b&&c);"},
      {"(a ?? b) || c;", "(a??b)||c;"},
      {"a || (b ?? c);", "a||(b??c);"},
      {"f((a, b));", "f((a,b));"},
      {"f(a = b);", "f(a=b);"},
      {"(a = b).c;", "(a=b).c;"},
      {"(function(){})();", "(function(){})();"},
      {"(function(){}).call(a);", "(function(){}).call(a);"},
      {"({}).x;", "({}).x;"},
      {"({} = x);", "({}=x);"},
      {"({a} = b);", "({a}=b);"},
      {"(class {}).name;", "(class{}).name;"},
      {"new (a())();", "new(a());"},
      {"new (a.b());", "new(a.b());"},
      {"new a.b();", "new a.b;"},
      {"new Foo().bar;", "new Foo().bar;"},
      {"new (a()`x`);", "new(a())`x`;"},
      {"a + +b;", "a+ +b;"},
      {"a - -b;", "a- -b;"},
      {"a + -b;", "a+-b;"},
      {"- -x;", "- -x;"},
      {"+-x;", "+-x;"},
      {"-(-x);", "- -x;"},
      {"a - -1;", "a- -1;"},
      {"a-- > b;", "a-- >b;"},
      {"a < !--b;", "a<! --b;"},
      {"a + b++;", "a+ b++;"},
      {"a + ++b;", "a+ ++b;"},
      {"a - --b;", "a- --b;"},
      {"typeof x;", "typeof x;"},
      {"typeof 'x';", "typeof`x`;"},
      {"void 0;", "void 0;"},
      {"delete a[b];", "delete a[b];"},
      {"-(a + b);", "-(a+b);"},
      {"!(await x);", "!await x;"},
      {"x = y = z;", "x=y=z;"},
      {"a ? b : c ? d : e;", "a?b:c?d:e;"},
      {"(a ? b : c) ? d : e;", "(a?b:c)?d:e;"},
      {"a ? (b, c) : d;", "a?(b,c):d;"},
      {"a, b;", "a,b;"},
      {"a in b;", "a in b;"},
      {"a instanceof b;", "a instanceof b;"},
      {"'x' in b;", "`x`in b;"},
      {"x => x;", "x=>x;"},
      {"(x) => x;", "x=>x;"},
      {"async x => x;", "async x=>x;"},
      {"async (x, y) => x;", "async(x,y)=>x;"},
      {"(x = 1) => x;", "(x=1)=>x;"},
      {"([x]) => x;", "([x])=>x;"},
      {"() => ({});", "()=>({});"},
      {"() => ({} = x);", "()=>({}=x);"},
      {"(() => 1)();", "(()=>1)();"},
      {"a || (() => 1);", "a||(()=>1);"},
      {"a?.b?.[c]?.(d);", "a?.b?.[c]?.(d);"},
      {"(a?.b).c;", "(a?.b).c;"},
      {"(a?.b)();", "(a?.b)();"},
      {"f(...a, b);", "f(...a,b);"},
      {"1..toString();", "1 .toString();"},
      {"0x0.#x;", "0 .#x;"},
      {"1.5.toFixed();", "1.5.toFixed();"},
      {"(1e3).x;", "1e3.x;"},
      {"(-1).x;", "(-1).x;"},
      {"a[0];", "a[0];"},
      {"(let)[0];", "(let)[0];"},
      {"#x in y;", "#x in y;"},
      {"yield;", "yield;"},
      {"this.#x;", "this.#x;"},
      {"new.target;", "new.target;"},
      {"import.meta.url;", "import.meta.url;"},
      {"import('m');", "import(`m`);"},
      {"new (import('m'));", "new(import(`m`));"},
      {"a = b ? c : d;", "a=b?c:d;"},
      {"(a, b) ? c : d;", "(a,b)?c:d;"},
      {"a ? b = 1 : c;", "a?b=1:c;"},
  };
  // `yield`, `#x` and `new.target` need their context: wrap those few in what allows them.
  for (const Case& c : cases) {
    // The skip below matches the whole source text, so a row whose spelling changes even by a
    // space is no longer skipped.
    std::string_view s = c.source;
    // A private name needs a class that declares it, `new.target` needs a function and `yield` a
    // generator. The `in_context` rows print the same constructs inside such wrappers.
    if (s == "yield;" || s == "#x in y;" || s == "this.#x;" || s == "new.target;") continue;
    // These are the arguments `run_minified` would pass; the loop is written out only so that
    // single rows can be left out.
    expect_round_trip(c.source, c.expected, minified(), SourceType::js_module(), false);
  }
  // In `#x in (a < b)` the parentheses matter because `in` and `<` share a level and group to the
  // left: without them the text would read as `(#x in a) < b`. No space is needed in `return#x`,
  // since `#` cannot continue a word.
  const Case in_context[] = {
      {"function* g() { yield; yield a, b; yield* g(); }",
       "function*g(){yield;yield a,b;yield*g()}"},
      {"class A { #x; m() { return #x in y, this.#x; } }",
       "class A{#x;m(){return#x in y,this.#x}}"},
      {"function f() { return new.target; }", "function f(){return new.target}"},
      {"class A { #x; m() { return #x in (a < b); } }", "class A{#x;m(){return#x in (a<b)}}"},
      {"class A { #x; m() { return (#x in a) + 1; } }", "class A{#x;m(){return(#x in a)+1}}"},
  };
  // The wrapped rows are complete programs, so they need no skipping and take the ordinary path.
  run_minified(in_context);
}

// Every pair of binary and logical operators in both groupings, against the levels of the
// language written out here, loosest first: parentheses stay exactly where the grouping differs
// from the one the operators have without them.
TEST(PrintExpressions, EveryOperatorPairInBothGroupings) {
  // The index of a row is its binding strength, and the checks below compare only indices, so the
  // order of the rows is the rule under test. Operators in one row bind equally: `+` and `-` both
  // sit at 9, `*` at 10 and `**` at 11.
  const std::vector<std::vector<std::string_view>> levels = {
      {"??"},
      {"||"},
      {"&&"},
      {"|"},
      {"^"},
      {"&"},
      {"==", "!=", "===", "!=="},
      {"<", "<=", ">", ">=", "in", "instanceof"},
      {"<<", ">>", ">>>"},
      {"+", "-"},
      {"*", "/", "%"},
      {"**"},
  };
  // Minified text: a space only where two words would otherwise run together.
  auto join = [](std::initializer_list<std::string_view> pieces) {
    // The cast is needed because `isalnum` is undefined for negative values, which a plain `char`
    // may hold.
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // Each piece must be non-empty, since its first character is read. The pieces a, in, b, +, c;
    // give `a in b+c;`: spaces appear around the word operator and nowhere else.
    std::string text;
    for (std::string_view piece : pieces) {
      if (!text.empty() && is_word(text.back()) && is_word(piece.front())) text += ' ';
      text += piece;
    }
    // The result serves both as source and as expected text, so this spacing has to agree with the
    // printer's own.
    return text;
  };
  auto is_logical = [](std::string_view op) { return op == "??" || op == "||" || op == "&&"; };
  // `i` is the level of the first operator `x` and `j` that of the second, `y`. The loops visit
  // ordered pairs, so `+` before `*` and `*` before `+` are separate cases.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // `j` starts at 0 rather than at `i`, because which operator comes first decides which
    // grouping needs parentheses.
    for (std::size_t j = 0; j < levels.size(); ++j) {
      // Operators of one level are also paired with each other and with themselves, which is where
      // the direction of grouping matters.
      for (std::string_view x : levels[i]) {
        for (std::string_view y : levels[j]) {
          // `??` beside `||` or `&&` keeps its parentheses either way (cases above).
          if (x != y && is_logical(x) && is_logical(y) && (x == "??" || y == "??")) continue;
          // The trace names the pair, since the operands are the same letters in each case.
          SCOPED_TRACE(std::string(x) + " " + std::string(y));
          // The text without parentheses, expected whenever the grouping is the one the operators
          // take by themselves. For `+` and `*`, `a+(b*c)` must print as this, while `(a+b)*c`
          // must print unchanged.
          const std::string bare = join({"a", x, "b", y, "c;"});
          // The left grouping is the operators' own unless `x` is looser or `**` meets `**`.
          const bool left_needs = i < j || (i == j && x == "**");
          // The right grouping needs parentheses when `x` binds tighter, or when both are on one
          // level that groups to the left: `a-(b+c)` keeps them. Two exceptions print bare: `**`,
          // which groups to the right, and a logical operator repeated, as in `a&&(b&&c)`.
          const bool right_needs = i > j || (i == j && x != "**" && !(x == y && is_logical(x)));
          // The sources always carry parentheses, needed or not, so the parser builds the intended
          // grouping and the printer has to decide whether to keep them.
          const std::string left = join({"(a", x, "b)", y, "c;"});
          // Differs from `left` only in where the parentheses stand, so both share the same bare
          // text.
          const std::string right = join({"a", x, "(b", y, "c);"});
          // The flags keep their defaults here, so the tree is compared directly: with plain
          // identifiers as operands there are no strings that could come back as templates.
          expect_round_trip(left, left_needs ? left : bare, minified());
          // `a || (b || c)` prints bare and reads back left-nested, which means the same.
          const bool regrouped = x == y && is_logical(x);
          // For a regrouped pair both flags are off, because `a||b||c` reads back as `(a||b)||c`
          // and could not match the first tree. Its text must still match, parse and print to
          // itself.
          expect_round_trip(right, right_needs ? right : bare, minified(), SourceType::js_module(),
                            !regrouped, !regrouped);
        }
      }
    }
  }
}

// The printer may drop these parentheses because the same operator repeated evaluates its operands
// in the same order and gives the same result in either grouping.
TEST(PrintExpressions, RightNestedLogicalChainsFlatten) {
  // These print without parentheses; they read back left-nested, which means the same.
  const Case cases[] = {
      {"a || (b || c);", "a||b||c;"},
      {"a ?? (b ?? c);", "a??b??c;"},
  };
  // The `false` drops the tree comparison altogether, since the readable printing would regroup
  // the chain as well.
  run_minified(cases, SourceType::js_module(), false);
}

// A number is printed from its value, not from its spelling: `0x10`, `0b101` and `1_000_000` lose
// their prefix or separators.
TEST(PrintExpressions, Numbers) {
  // `1.5e300` prints as `15e299`: moving the point one place right and lowering the exponent by
  // one keeps the value and saves the dot. BigInts follow separate rows, with `0x10n` becoming
  // `16n`. `return5` is an ordinary identifier that merely begins with a keyword.
  const Case cases[] = {
      {"0;", "0;"},
      {"999;", "999;"},
      {"1000;", "1e3;"},
      {"1001;", "1001;"},
      {"0.5;", ".5;"},
      {"0.001;", ".001;"},
      {"0.000001;", "1e-6;"},
      {"1.5e-7;", "15e-8;"},
      {"1e21;", "1e21;"},
      {"1.5e300;", "15e299;"},
      {"1e12;", "0xe8d4a51000;"},
      {"4294967295;", "4294967295;"},
      {"0x10;", "16;"},
      {"0b101;", "5;"},
      {"1_000_000;", "1e6;"},
      {"return5 = 5;", "return5=5;"},
      {"10n;", "10n;"},
      {"0x10n;", "16n;"},
  };
  // Number rows keep the tree check, so a printed form that reads back as a different value fails
  // even if the expected text were edited to match it.
  run_minified(cases);
  // A literal beyond the range of a double is infinite and prints as the division `1/0`, so it
  // needs parentheses like a division: `x*(1/0)` on the right of `*`, but `1/0*x` on the left,
  // where `*` and `/` group to the left anyway.
  const Case infinite[] = {
      {"x * 1e999;", "x*(1/0);"},
      {"1e999 * x;", "1/0*x;"},
      {"-1e999;", "-(1/0);"},
      {"a - -1e999;", "a- -(1/0);"},
      // A parameter named Infinity cannot change what 1e999 means.
      {"function f(Infinity) { return 1e999; }", "function f(Infinity){return 1/0}"},
  };
  // One number literal comes back as a division of two, so no tree comparison can hold for these
  // rows.
  run_minified(infinite, SourceType::js_module(), false);
}

// A key too large for a double names the property "Infinity". Printed as a number it would be
// `1/0`, which no key position takes: wherever a key is not computed it prints as that name, and
// reads back as the tree of the source written with the name.
TEST(PrintExpressions, InfiniteKeysPrintAsTheirName) {
  // Used by the rows with interfaces, abstract and declared members or optional fields, which
  // plain JavaScript does not have.
  constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
  // `type` has a default, so only the TypeScript rows name it.
  struct KeyCase {
    std::string_view source;
    std::string_view expected;
    SourceType type = SourceType::js_module();
  };
  // The rows cover the places where a key can stand: object literals, accessors, class members,
  // destructuring patterns and interface members. The last two are computed keys, where an
  // expression is allowed and `1/0` is therefore valid.
  const KeyCase cases[] = {
      {"x = {1e400: 1};", "x={Infinity:1};"},
      {"x = {1e400() {}, get 1e400() {}, set 1e400(v) {}};",
       "x={Infinity(){},get Infinity(){},set Infinity(v){}};"},
      {"class A { static 1e400 = 1; 1e400; }", "class A{static Infinity=1;Infinity}"},
      {"class A { 1e400() {} static get 1e400() {} set 1e400(v) {} }",
       "class A{Infinity(){}static get Infinity(){}set Infinity(v){}}"},
      {"class A { accessor 1e400 = 1; }", "class A{accessor Infinity=1}"},
      {"({1e400: a} = b);", "({Infinity:a}=b);"},
      {"const {1e400: a} = b;", "const{Infinity:a}=b;"},
      {"function f({1e400: a}) {}", "function f({Infinity:a}){}"},
      {"interface I { 1e400: T; 1e400?(): T; get 1e400(): T }",
       "interface I{Infinity:T;Infinity?():T;get Infinity():T;}", kTs},
      {"class A { 1e400?: T; abstract 1e400(): T; declare readonly 1e400: T }",
       "class A{Infinity?:T;abstract Infinity():T;declare readonly Infinity:T}", kTs},
      // Computed keys stay expressions.
      {"x = {[1e400]: 1};", "x={[1/0]:1};"},
      {"class A { [1e400] = 1 }", "class A{[1/0]=1}"},
  };
  // The steps are written out instead of calling `expect_round_trip`, because the printed text
  // must match the tree of another source, the one written with the name, and not the tree it was
  // printed from.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    // The trees of one row share this arena, so they are all alive when they are compared.
    Allocator arena;
    ParseOutput first = parse(arena, c.source, ParseOptions{}, c.type);
    // An assertion stops the test here, because the following steps would otherwise work on a tree
    // from a failed parse.
    ASSERT_TRUE(first.errors.empty()) << testing::join_errors(first);
    Codegen codegen = Codegen::create();
    codegen.with_options(minified());
    std::string printed(std::move(codegen).build(first.program).code);
    EXPECT_EQ(printed, c.expected);
    ParseOutput second = parse(arena, printed, ParseOptions{}, c.type);
    ASSERT_TRUE(second.errors.empty()) << printed << " -- " << testing::join_errors(second);
    // Builds the source as if its author had written the name: `x = {1e400: 1};` becomes `x =
    // {Infinity: 1};`.
    std::string named(c.source);
    // Only keys after a brace or a space are found, so `[1e400]` is left alone. The loop ends
    // because each replacement removes one match and the inserted name contains none.
    for (std::size_t at; (at = named.find("{1e400")) != std::string::npos ||
                         (at = named.find(" 1e400")) != std::string::npos;) {
      // `at` points at the brace or space, so the replacement starts one character later, and 5 is
      // the length of `1e400`.
      named.replace(at + 1, 5, "Infinity");
    }
    // An unchanged text means the key is computed, so there is no named source to compare with.
    if (named == c.source) {
      // A computed key is the number, which reads back as the division.
      for (const auto& difference : testing::tree_differences(first.program, second.program)) {
        // Each difference found must be the number turned into a quotient; a change of any other
        // kind fails.
        EXPECT_EQ(difference.reshape, testing::Reshape::NumberAsQuotient);
      }
      // Skips the comparison below, which would set the number in this source against the division
      // that was printed.
      continue;
    }
    ParseOutput expected = parse(arena, named, ParseOptions{}, c.type);
    ASSERT_TRUE(expected.errors.empty()) << named;
    // Compares the tree of the named source with that of the printed text, so a key printed as the
    // right word but in the wrong kind of position still fails.
    EXPECT_TRUE(testing::same_program(expected.program, second.program)) << named;
  }
}

// Covers the choice of quotes and the characters that must be escaped or kept apart. Backticks are
// used where the content allows them; a string that holds `${` or a backtick falls back to
// ordinary quotes.
TEST(PrintExpressions, StringsTemplatesAndRegularExpressions) {
  // A leading `'abc'` is a directive and stays in quotes, because a template is never one; the
  // same string after `x;` may use backticks. `<\/script>` keeps the text from closing an HTML
  // script element, but `String.raw` would expose the backslash, so its template is left as
  // written. `a/ /x/` needs the space or `//` would start a comment. `{__proto__: __proto__}` is
  // not shortened, because the long form sets the prototype while the short one defines a
  // property.
  const Case cases[] = {
      {"'abc';x;", "\"abc\";x;"},
      {"x;'abc';", "x;`abc`;"},
      {"('abc');", "`abc`;"},
      {"x = 'a\"b';", "x=`a\"b`;"},
      {"x = 'a\"b`';", "x='a\"b`';"},
      {"x = \"a'b\\\"c\";", "x=`a'b\"c`;"},
      {"x = 'a\\nb';", "x=`a\nb`;"},
      {"x = '${a}';", "x=\"${a}\";"},
      {"x = '\\0';", "x=`\\0`;"},
      {"x = '\\u2028';", "x=`\\u2028`;"},
      {"x = '</script>';", "x=`<\\/script>`;"},
      {"x = `a${b}c`;", "x=`a${b}c`;"},
      {"x = String.raw`</script>`;", "x=String.raw`</script>`;"},
      {"x = /a/g;", "x=/a/g;"},
      {"/x/g in y;", "/x/g in y;"},
      {"a / /x/;", "a/ /x/;"},
      {"a < /script/;", "a< /script/;"},
      {"x = /[/]/dgimsuy;", "x=/[/]/dgimsuy;"},
      {"x = [1, , 3];", "x=[1,,3];"},
      {"x = [,];", "x=[,];"},
      {"x = [a, ...b];", "x=[a,...b];"},
      {"x = {a: b};", "x={a:b};"},
      {"x = {'a': b, [c]: d, 1: e};", "x={\"a\":b,[c]:d,1:e};"},
      {"x = {['a b']: 1};", "x={[\"a b\"]:1};"},
      {"x = {__proto__: __proto__};", "x={__proto__:__proto__};"},
      {"x = {__proto__};", "x={__proto__};"},
      {"x = {get a(){}, set a(v){}, async *b(){}};", "x={get a(){},set a(v){},async*b(){}};"},
      {"x = {...a, b};", "x={...a,b};"},
  };
  // These rows must keep their tree in the readable printing; the two that cannot are listed
  // separately below.
  run_minified(cases);
  // The escape changes the template's raw text; shorthand is a flag of the tree.
  const Case reshaping[] = {
      {"x = `</SCRIPT>`;", "x=`<\\/SCRIPT>`;"},
      {"x = {a: a};", "x={a};"},
  };
  // With `keeps_shape` false these rows are checked as text and for stable printing only.
  run_minified(reshaping, SourceType::js_module(), false);
}

// Directives are told apart from string statements by position and form, so the printer must
// neither lose one nor create one by accident.
TEST(PrintStatements, DirectivesAndSemicolons) {
  // A directive keeps its escapes, since `'use\x20strict'` does not switch on strict mode and the
  // unescaped text would. The parenthesized `('use strict')` is safe in backticks, but a string
  // holding both a double quote and a backtick needs ordinary quotes and so keeps its parentheses.
  // The last semicolon before a closing brace is dropped, while an empty statement such as the one
  // in `a();;b()` stays.
  const Case cases[] = {
      {"a(); b()", "a();b();"},
      {"{ a(); b() }", "{a();b()}"},
      {"if (x) { a() }", "if(x){a()}"},
      {"a();;b()", "a();;b();"},
      {"'use strict'; a", "\"use strict\";a;"},
      {"'use\\x20strict'; a", "\"use\\x20strict\";a;"},
      {"'a\"b'; a", "'a\"b';a;"},
      {"\"a'b\"; a", "\"a'b\";a;"},
      {"'a'; ('use strict'); x", "\"a\";`use strict`;x;"},
      {"'a'; ('\"`'); x", "\"a\";('\"`');x;"},
      {"function f() { 'use strict'; ('b'); }", "function f(){\"use strict\";`b`}"},
      {"function f() { ('b\"`'); }", "function f(){('b\"`')}"},
      {"let x = 1, y", "let x=1,y;"},
      {"const [x] = y", "const[x]=y;"},
      {"var {a} = o", "var{a}=o;"},
      {"var a = (b, c)", "var a=(b,c);"},
      {"let [a, , b] = c, {d, e: f, ...g} = h", "let[a,,b]=c,{d,e:f,...g}=h;"},
      {"let [a = (1, 2)] = b", "let[a=(1,2)]=b;"},
      {"let [...r] = a, [,] = b, [c, ,] = d", "let[...r]=a,[,]=b,[c,,]=d;"},
      {"({a: b = 1, ...r} = o)", "({a:b=1,...r}=o);"},
      {"[a, b] = [b, a]", "[a,b]=[b,a];"},
      {"[a = 1, [b], {c}] = x", "[a=1,[b],{c}]=x;"},
      {"({[k]: v} = o)", "({[k]:v}=o);"},
      {"({'s': v} = o)", "({\"s\":v}=o);"},
  };
  run_minified(cases);
  // The line break after the hashbang must survive even in minified text, because the hashbang
  // runs to the end of its line and would swallow the code after it. There are no strings here, so
  // the tree is compared directly.
  expect_round_trip("#!/usr/bin/env node\na()", "#!/usr/bin/env node\na();", minified());
}

// Most of the risk here lies in the heads of loops and in which `if` an `else` belongs to, so many
// rows differ only in parentheses that look redundant.
TEST(PrintStatements, ControlFlow) {
  // In `for(var a=(b in c);;)` the parentheses stop `in` from turning the loop into a for-in.
  // `for((async)of x)` and the rows with `(let)` keep theirs because the bare words are forbidden
  // or read as a declaration in those places. `do x();while(y)` needs the semicolon before
  // `while`, and `throw new Error()` loses its empty argument list because `new` without one means
  // the same.
  const Case cases[] = {
      {"if (a) b(); else c()", "if(a)b();else c();"},
      {"if (a) b(); else if (c) d(); else e()", "if(a)b();else if(c)d();else e();"},
      {"if (a) for (;;) if (b) c(); else d()", "if(a)for(;;)if(b)c();else d();"},
      {"if (a) {} else {}", "if(a){}else{}"},
      {"if (a) ; else b()", "if(a);else b();"},
      {"for (;;) {}", "for(;;){}"},
      {"for (x of (a, b));", "for(x of(a,b));"},
      {"for ((async) of x);", "for((async)of x);"},
      // Unescaped, `using of of x` would name `using` and iterate over `of x`.
      {"for (using o\\u0066 of of);", "for(using o\\u0066 of of);"},
      {"for (using of = null;;);", "for(using of=null;;);"},
      {"async function f() { for await (const x of y) {} }",
       "async function f(){for await(const x of y){}}"},
      {"for (var a = (b in c);;);", "for(var a=(b in c);;);"},
      {"for ((a in b);;);", "for((a in b);;);"},
      {"for (x = (a in b) ? c : d;;);", "for(x=(a in b)?c:d;;);"},
      {"for (var x in y) z()", "for(var x in y)z();"},
      {"for (let [a, b] of c) d()", "for(let[a,b]of c)d();"},
      {"for ([a, b] of c);", "for([a,b]of c);"},
      {"for ((let) of x);", "for((let)of x);"},
      {"for ((let).x of y);", "for((let).x of y);"},
      {"(let)?.x;", "(let)?.x;"},
      {"(let)`x`;", "(let)`x`;"},
      {"(let) || a;", "(let)||a;"},
      {"while (x) {}", "while(x){}"},
      {"do x(); while (y)", "do x();while(y);"},
      {"do ; while (x)", "do;while(x);"},
      {"do { a() } while (x)", "do{a()}while(x);"},
      {"a: for (;;) break a;", "a:for(;;)break a;"},
      {"a: for (;;) continue a;", "a:for(;;)continue a;"},
      {"switch (a) {}", "switch(a){}"},
      {"switch (a) { case 1: f(); case 2: g(); h(); default: }",
       "switch(a){case 1:f();case 2:g();h();default:}"},
      {"try {} catch {}", "try{}catch{}"},
      {"try { a() } catch (e) { b() } finally { c() }", "try{a()}catch(e){b()}finally{c()}"},
      {"with (a) b()", "with(a)b();"},
      {"function f() { return (a); }", "function f(){return a}"},
      {"function f() { return 'x'; }", "function f(){return`x`}"},
      {"throw new Error()", "throw new Error;"},
      {"debugger", "debugger;"},
  };
  // `with` and `let` used as a name belong to sloppy code, so these rows are parsed as a script; a
  // module is always strict.
  SourceType script = SourceType::js_script();
  // The source type goes on to each parse in the round trip, so the printed text is read back
  // under script rules too.
  run_minified(cases, script);
  // Braces that keep an else attached, and 1/0 for an infinite value, change the tree's shape.
  const Case reshaping[] = {
      {"if (a) if (b) c()", "if(a){if(b)c()}"},
      {"if (a) { if (b) c() } else d()", "if(a){if(b)c()}else d();"},
      {"x = 1e999;", "x=1/0;"},
  };
  // An added block is a new node in the tree, and `1/0` replaces a single literal, so only text
  // and stability are checked.
  run_minified(reshaping, script, false);
}

// The expected texts hold the line breaks and tabs of the default layout, including the newline
// that ends each program.
TEST(PrintStatements, NotMinified) {
  // Both strings are compared exactly, so a tab or trailing newline that differs fails the row.
  struct PrettyCase {
    std::string_view source, expected;
  };
  // The rows mark where lists break: an array of two stays on one line and one of three puts each
  // element on its own, while an object already breaks at two properties. `("a")` keeps its
  // parentheses, because in quotes and at the start of the program it would read back as a
  // directive.
  const PrettyCase cases[] = {
      {"a(); b()", "a();\nb();\n"},
      {"if (a) b(); else c()", "if (a) b();\nelse c();\n"},
      {"if (x) { a() }", "if (x) {\n\ta();\n}\n"},
      {"while (x) {}", "while (x) {}\n"},
      {"for (;;) {}", "for (;;) {}\n"},
      {"{}", "{}\n"},
      {"let a = 1, b", "let a = 1, b;\n"},
      {"x = [1, 2]", "x = [1, 2];\n"},
      {"x = [1, 2, 3]", "x = [\n\t1,\n\t2,\n\t3\n];\n"},
      {"x = { a: 1 }", "x = { a: 1 };\n"},
      {"x = { a: 1, b: 2 }", "x = {\n\ta: 1,\n\tb: 2\n};\n"},
      {"x = {}", "x = {};\n"},
      {"function* f(a, ...r) { return a }", "function* f(a, ...r) {\n\treturn a;\n}\n"},
      {"('a'); x", "(\"a\");\nx;\n"},
      {"switch (a) { case 1: f(); }", "switch (a) {\n\tcase 1: f();\n}\n"},
      {"x = 'a\"b\\'c`'", "x = \"a\\\"b'c`\";\n"},
      {"let [...b] = c", "let [ ...b] = c;\n"},
      {"let { a, b } = c", "let { a, b } = c;\n"},
      {"({a, b} = o)", "({a, b} = o);\n"},
      {"x = 1e999", "x = 1 / 0;\n"},
      {"with (a) b()", "with(a) b();\n"},
      {"for await (const x of y) {}", "for await (const x of y) {}\n"},
  };
  for (const PrettyCase& c : cases) {
    // The infinite literal prints as `1 / 0`, a different tree, so this one row turns off both
    // flags.
    bool reshapes = c.source == "x = 1e999";
    // The other rows compare trees directly, since readable printing writes strings in quotes and
    // they come back as strings.
    expect_round_trip(c.source, c.expected, pretty(), SourceType::js_module(), !reshapes,
                      !reshapes);
  }
}

// Module names, attribute values and string export names always print in quotes, because the
// grammar takes a string literal there and no template.
TEST(PrintModules, ImportsAndExports) {
  // `export default (function(){})` keeps its parentheses because without them the function would
  // become a declaration. An empty `import {}` list is kept, as the tree differs from that of a
  // bare import.
  const Case cases[] = {
      {"import a from 'x'", "import a from\"x\";"},
      {"import a, {b as c} from 'x'", "import a,{b as c}from\"x\";"},
      {"import * as ns from 'x'", "import*as ns from\"x\";"},
      {"import a, * as ns from 'x'", "import a,*as ns from\"x\";"},
      {"import 'x'", "import\"x\";"},
      {"import {} from 'x'", "import{}from\"x\";"},
      {"import {a, b} from 'x'", "import{a,b}from\"x\";"},
      {"import { \"a\" as a } from 'm'", "import{\"a\" as a}from\"m\";"},
      {"import { \"a b\" as c } from 'm'", "import{\"a b\" as c}from\"m\";"},
      {"import 'x' with {type: 'json'}", "import\"x\"with{type:\"json\"};"},
      {"import a from 'x' with {type: 'json'}", "import a from\"x\"with{type:\"json\"};"},
      {"export * from 'x' with {type: 'json'}", "export*from\"x\" with{type:\"json\"};"},
      {"export {a} from 'x' with {type: 'json'}", "export{a}from\"x\" with{type:\"json\"};"},
      {"export * from 'x'", "export*from\"x\";"},
      {"export * as ns from 'x'", "export*as ns from\"x\";"},
      {"let a; export {a}", "let a;export{a};"},
      {"let a; export {a as b, a as 'c d'}", "let a;export{a as b,a as \"c d\"};"},
      {"export {default} from 'x'", "export{default}from\"x\";"},
      {"export const a = 1", "export const a=1;"},
      {"export function f() {}", "export function f(){}"},
      {"export class A {}", "export class A{}"},
      {"export default (a, b)", "export default (a,b);"},
      {"export default function () {}", "export default function(){}"},
      {"export default function f() {} a()", "export default function f(){}a();"},
      {"export default class {}", "export default class{}"},
      {"export default (function () {})", "export default (function(){});"},
      {"export default (class {})", "export default (class{});"},
      {"export default (function () {}).call()", "export default (function(){}).call();"},
      {"export default a = 1", "export default a=1;"},
      {"export default async () => 1", "export default async()=>1;"},
  };
  // Imports and exports are valid only in modules, which is the default source type here.
  run_minified(cases);
}

// Functions, classes, members and decorators, with the separators that may be dropped and those
// that may not.
TEST(PrintFunctionsAndClasses, Forms) {
  // A field needs a semicolon before the next member but not before the closing brace, so `x = 1;
  // m(){}` keeps one and `static x` at the end would not. A decorator prints bare when it is a
  // name or a member path with at most one final call; other expressions, such as `a().b` or
  // `a[0]`, need parentheses. The key `'y'` stays in quotes because a template cannot be a member
  // name.
  const Case cases[] = {
      {"function f(a, b) { return a }", "function f(a,b){return a}"},
      {"async function* g() {}", "async function*g(){}"},
      {"(function* () {});", "(function*(){});"},
      {"function f(...rest) {}", "function f(...rest){}"},
      {"function f(a, ...rest) {}", "function f(a,...rest){}"},
      {"function f({a, b: c}, [d], e = 1) {}", "function f({a,b:c},[d],e=1){}"},
      {"function f() { a() }", "function f(){a()}"},
      {"x = class {};", "x=class{};"},
      {"class A extends B {}", "class A extends B{}"},
      {"class A extends (B, C) {}", "class A extends (B,C){}"},
      {"class A extends f() {}", "class A extends f(){}"},
      {"class A { x = 1; y = 2 }", "class A{x=1;y=2}"},
      {"class A { a(){} b(){} }", "class A{a(){}b(){}}"},
      {"class A { x = 1; m(){} }", "class A{x=1;m(){}}"},
      {"class A { static async *gen() {} }", "class A{static async*gen(){}}"},
      {"class A { get x() { return 1 } set x(v) {} }", "class A{get x(){return 1}set x(v){}}"},
      {"class A { static { a(); b() } }", "class A{static{a();b()}}"},
      {"class A { static x; [k] = 1; 'y'; 2 }", "class A{static x;[k]=1;\"y\";2}"},
      {"class A { constructor() { super(); } }", "class A{constructor(){super()}}"},
      {"class A { accessor x = 1; accessor [k]; }", "class A{accessor x=1;accessor[k]}"},
      {"class A { #p = 1; #m() { return this.#p } }", "class A{#p=1;#m(){return this.#p}}"},
      {"class A { static async = 1; get; set; static }", "class A{static async=1;get;set;static}"},
      {"@a.b() class A {}", "@a.b() class A{}"},
      {"@(a().b) class A {}", "@(a().b) class A{}"},
      {"@(a[0]) class A {}", "@(a[0]) class A{}"},
      {"@(x ?? y) class A {}", "@(x??y) class A{}"},
      {"@a @b.c class A { @d m() {} @e x }", "@a @b.c class A{@d m(){}@e x}"},
  };
  run_minified(cases);
}

// Each `+ a` wraps everything before it as its left operand, so the tree is 100000 nodes deep, and
// printing with one call per level could exhaust the stack.
TEST(PrintStatements, DeepLeftNestedChainPrintsWithoutRecursion) {
  // There is no final semicolon in the source; the printer adds it, which is why only `expected`
  // gets one.
  std::string source = "x = a";
  for (int i = 0; i < 100000; ++i) source += " + a";
  std::string expected = "x=a";
  for (int i = 0; i < 100000; ++i) expected += "+a";
  expected += ";";
  // Only the printed text is checked; `print_source` does not parse it again.
  auto result = testing::print_source(source, minified());
  // At most 200 characters of the errors are shown, because a failure on a source this long could
  // flood the log.
  ASSERT_TRUE(result.parsed) << result.errors.substr(0, 200);
  EXPECT_EQ(result.code, expected);
}

// Each setting is changed on a fresh copy of the presets, so one check does not influence the
// next.
TEST(PrintProgram, Settings) {
  // An empty source prints nothing; legal comments never appear with the binding's settings.
  EXPECT_EQ(testing::print_source("", minified()).code, "");
  // The comment disappears because `minified` sets legal comments to none, and `pretty` is built
  // from the same preset.
  EXPECT_EQ(testing::print_source("/*! MIT */ a", minified()).code, "a;");
  // Readable output is the base here because minified printing would choose backticks for this
  // string.
  CodegenSettings quotes = pretty();
  quotes.single_quote = true;
  EXPECT_EQ(testing::print_source("x = \"a\"", quotes).code, "x = 'a';\n");
  CodegenSettings indented = pretty();
  // The two levels apply to every line, including the first: the `if` and its closing brace get
  // two tabs and the call inside gets three.
  indented.initial_indent = 2;
  EXPECT_EQ(testing::print_source("if (a) { b() }", indented).code,
            "\t\tif (a) {\n\t\t\tb();\n\t\t}\n");
  CodegenSettings spaces = pretty();
  spaces.indent_char = ' ';
  // The width counts characters per level, so the call two blocks deep is indented by 8 spaces.
  spaces.indent_width = 4;
  EXPECT_EQ(testing::print_source("{ { a() } }", spaces).code,
            "{\n    {\n        a();\n    }\n}\n");
  auto output = testing::print_source("a", minified());
  // No source map was asked for, so the optional must stay empty rather than hold an empty map.
  EXPECT_FALSE(output.map.has_value());
}

// For engines without shorthand properties no `{a: a}` becomes `{a}`; a property the source wrote
// short is newer syntax already and stays as written.
TEST(PrintProgram, NoShorthandPropertiesWhereTheSourceHasNone) {
  // The default is the opposite: in the string and template test above, `x = {a: a};` prints as
  // `x={a};`.
  CodegenSettings settings = minified();
  settings.shorthand_properties = false;
  // Each mixed row has a shorthand `a` beside a long `b`, which shows that the decision is made
  // for each property and not for the object. The rows cover literals, declared patterns and
  // assignment patterns, with defaults such as `b: b = 1`, where the value is a name plus an
  // initializer.
  const std::pair<const char*, const char*> cases[] = {
      {"x = {a: a, b: b};", "x={a:a,b:b};"},
      {"x = {a, b: b};", "x={a,b:b};"},
      {"var {a: a, b: b = 1} = o;", "var{a:a,b:b=1}=o;"},
      {"var {a, b: b = 1} = o;", "var{a,b:b=1}=o;"},
      {"({a: a, b: b = 1} = o);", "({a:a,b:b=1}=o);"},
      {"({a, b: b = 1} = o);", "({a,b:b=1}=o);"},
  };
  for (const auto& [source, expected] : cases) {
    // Compares text only, so the source is added to the message to tell the rows apart.
    EXPECT_EQ(testing::print_source(source, settings).code, expected) << source;
  }
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Calls and member accesses alternate, so a loop that unrolled only one of the two kinds would
// still recurse at every link.
TEST(PrintStatements, LongMemberAndCallChains) {
  std::string source = "x = a";
  std::string expected = "x=a";
  for (int i = 0; i < 100000; ++i) {
    // Even steps add a call and odd ones a member, so the text starts `a().b().b` and holds 50000
    // of each.
    source += i % 2 ? ".b" : "()";
    expected += i % 2 ? ".b" : "()";
  }
  // The source ends without a semicolon, and the printer supplies it.
  expected += ";";
  auto result = testing::print_source(source, testing::minified());
  ASSERT_TRUE(result.parsed) << result.errors.substr(0, 200);
  EXPECT_EQ(result.code, expected);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Trees a rewrite can produce but the parser never does.
std::string print_rewritten(std::string_view source, void (*rewrite)(Program&)) {
  // The arena must outlive the printing; the returned string is a copy, so nothing refers to the
  // arena once the function ends.
  Allocator arena;
  ParseOutput parsed = parse(arena, source, ParseOptions{}, SourceType::js_module());
  // `ASSERT_TRUE` cannot be used here, because it returns without a value and this function
  // returns a string.
  EXPECT_TRUE(parsed.errors.empty());
  // The tree is changed in place after parsing, so the printer sees the edited nodes and not what
  // the source said.
  rewrite(parsed.program);
  Codegen codegen = Codegen::create();
  codegen.with_options(testing::minified());
  return std::string(std::move(codegen).build(parsed.program).code);
}

// Statement `i` must exist and be an expression statement, as the result of the cast is used
// without a check.
Expression statement_expression(Program& program, std::uint32_t i) {
  return program.body[i].as_expression_statement()->expression;
}

// A folded negative BigInt is a single literal that prints with a leading minus, so it needs the
// same care as a unary minus.
TEST(PrintRewrittenTrees, NegativeBigIntsAsOperands) {
  // The lambda must capture nothing, because `print_rewritten` takes a plain function pointer.
  auto negate_bigints = [](Program& program) {
    // x ** 2n, a - 5n, -(5n): each BigInt literal becomes the folded value -5.
    for (std::uint32_t i = 0; i < program.body.size(); ++i) {
      // Statement 0 has its literal on the left and the later ones on the right, so the order of
      // the statements in the source below matters.
      Expression e = statement_expression(program, i);
      BinaryExpression* b = e.as_binary_expression();
      Expression operand = i == 0 ? b->left : b->right;
      // The sign goes into the literal's own text, a value the parser never produces because it
      // reads `-5n` as a minus applied to `5n`.
      operand.as_big_int_literal()->value = ArenaStringView("-5");
    }
  };
  // Each row needs something else: parentheses before `**`, where a bare minus is a syntax error,
  // a space after `-` to avoid a decrement, and nothing after `+`.
  EXPECT_EQ(print_rewritten("5n ** 2n; a - 5n; a + 5n;", negate_bigints),
            "(-5n)**2n;a- -5n;a+-5n;");
}

// An arrow with an expression body keeps that expression as a statement of its body, so removing
// it leaves nothing to print after `=>`, which would not parse.
TEST(PrintRewrittenTrees, ArrowWithEmptiedExpressionBody) {
  auto empty_body = [](Program& program) {
    Expression e = statement_expression(program, 0);
    // The casts rely on statement 0 being an assignment with an arrow function on its right side.
    e.as_assignment_expression()->right.as_arrow_function_expression()->body->statements.clear();
  };
  // `void 0` gives undefined, which is what a function without a body returns.
  EXPECT_EQ(print_rewritten("x = () => 1;", empty_body), "x=()=>void 0;");
}

// The ban on a bare `in` inside a for head has to pass through `yield` to its operand.
TEST(PrintRewrittenTrees, YieldKeepsTheForHeadRestriction) {
  // Without the parentheses, the `in` would be taken as part of the loop head. The default flags
  // apply, so the tree of the minified text is compared directly.
  expect_round_trip("function* g() { for (yield (a in b);;); }",
                    "function*g(){for(yield(a in b);;);}", minified());
}

}  // namespace
}  // namespace velk
