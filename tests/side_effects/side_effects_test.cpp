// The side-effect analysis on whole programs: the last statement is judged, the statements
// before it declare the locals it uses.

#include <gtest/gtest.h>

#include <string>

#include "side_effects/side_effects_run.h"

namespace velk {
namespace {

// A program text and the expected answer for its last statement only. In `undefined; NaN;
// Infinity` just `Infinity` is judged, and in `let NaN = f(); NaN` the call to `f` does not count.
struct Case {
  const char* source;
  bool has_side_effects;
};

// Runs a table through a fresh parse and scope analysis per case, so no declaration leaks from one
// program into the next. The tables differ in length, hence the pointer pair instead of one array
// type.
void check(const Case* begin, const Case* end, SideEffectSettings settings) {
  for (const Case* c = begin; c != end; ++c) {
    testing::SideEffectRun run(c->source, settings);
    // This must come before the question below, which takes `body.back()` and so needs a non-empty
    // body. A failed ASSERT returns from `check`, so the rest of that table is skipped, whereas a
    // wrong answer lets the loop go on.
    ASSERT_TRUE(run.parsed()) << c->source;
    EXPECT_EQ(c->has_side_effects, run.last_statement_has_side_effects()) << c->source;
  }
}

TEST(SideEffects, IdentifiersAndPropertyReads) {
  const Case cases[] = {
      {"undefined; NaN; Infinity", false},
      {"let NaN = f(); NaN", false},
      {"undeclared", true},
      {"let local; local", false},
      {"'abc'.length", false},
      {"[1, 2].length", false},
      {"'abc'.foo", true},
      {"let o; o.length", true},
      {"[1,2][2]", true},
      {"'ab'[1]", false},
      {"'ab'[2]", true},
      {"'\\u{1F600}'[1]", false},
      {"[...'\\u{1F600}'][1]", true},
      {"[1][0n]", false},
      {"let a; a[-1]", true},
      {"[1][1.5]", true},
      {"let x; [1][`${x}`]", true},
      {"typeof undeclared", false},
      {"let x; delete x.y", true},
      {"typeof x !== 'undefined' && x", false},
      {"typeof x === 'undefined' || x", false},
      {"typeof x < 'u' ? x : 0", false},
      {"typeof x > 'u' ? 0 : x", false},
      {"typeof y !== 'undefined' && x", true},
  };
  check(std::begin(cases), std::end(cases), {});
}

// An operator counts when converting an operand could run user code or when the operation can
// throw. `({[k]: 1}) + ''` counts since `k` might name a conversion method. For BigInts, `1n / 2n`
// is just 0n, but a zero divisor, a negative exponent, `>>>`, unary plus and mixing with numbers
// all throw. A huge power or shift may exceed the engine's size limit, so `1n << 8n` is free and
// `1n << 100000000n` is not.
TEST(SideEffects, ConversionsOfOperands) {
  const Case cases[] = {
      {"1 + ''", false},
      {"[] + ''", false},
      {"({}) + ''", false},
      {"({valueOf() {}}) + ''", true},
      {"let k; ({[k]: 1}) + ''", true},
      // Joining an array converts its elements.
      {"let o; [o] + ''", true},
      {"[[1, 'a'], null] + ''", false},
      {"let o; `${[o]}`", true},
      {"let o; -[o]", true},
      {"1n + 1", true},
      {"1n + 2n", false},
      {"+1n", true},
      {"1n / 0n", true},
      {"1n % 0n", true},
      {"1n ** -1n", true},
      {"1n >>> 1n", true},
      {"1n / 2n", false},
      {"2n ** 100000000n", true},
      {"1n << 100000000n", true},
      {"1n << 8n", false},
      // Loose and relational comparisons convert objects.
      {"let o; o == 1", true},
      {"let o; o == null", false},
      {"let o; o === 1", false},
      {"let o; o < 1", true},
      {"1 < '2'", false},
      {"({}) == ({})", false},
      {"let o; o instanceof Map", true},
      {"({}) instanceof Map", false},
      {"1 instanceof Proxy", true},
      {"let o; 'x' in o", true},
  };
  check(std::begin(cases), std::end(cases), {});
}

// Arguments decide as much as the callee. `Object.is(...[1, 2])` is free while `Math.max(...[1,
// 2])` is not, and `new Map([1])` counts because each entry must be an object. Declaring a local
// `Math` removes the built-in meaning. The function holding `[...arguments]` is free because
// declaring it does not run its body. A pure annotation covers the call it precedes, so the outer
// `f` still counts.
TEST(SideEffects, CallsOfBuiltIns) {
  const Case cases[] = {
      {"new Map()", false},
      {"new Date()", false},
      {"Math.max(1, 2)", false},
      {"let o; Math.max(o)", true},
      {"Math.max(1n)", true},
      {"String.fromCharCode(65)", false},
      {"Math.max(...[1, 2])", true},
      {"let args; Math.max(...args)", true},
      {"Object.is(...[1, 2])", false},
      {"Object.freeze({})", true},
      {"Math?.max(1)", true},
      {"Math.max?.(1)", false},
      {"let Math; Math.max(1)", true},
      // Built-ins that throw for some arguments are free only for shapes known not to.
      {"let s; decodeURIComponent(s)", true},
      {"decodeURIComponent('%41')", false},
      {"decodeURIComponent('%')", true},
      {"encodeURI('\\uD800')", true},
      {"let s; new RegExp(s)", true},
      {"new RegExp('(')", true},
      // A pattern and its flags are free when they parse.
      {"new RegExp('[')", true},
      {"new RegExp('a{2,1}')", true},
      {"new RegExp('\\\\k<n>', 'u')", true},
      {"new RegExp('a', 'uv')", true},
      {"new RegExp('(a)+|[b-c]\\\\d', 'gi')", false},
      {"RegExp('(?<n>a)\\\\k<n>')", false},
      {"new RegExp(undefined, 'g')", false},
      {"RegExp('a', 'g')", false},
      {"RegExp('a', 'gg')", true},
      {"Object.keys(null)", true},
      {"let o; Object.keys(o)", true},
      {"Object.keys({a: 1})", false},
      {"Object.create(1)", true},
      {"Object.create(null)", false},
      {"Symbol.keyFor('x')", true},
      {"Symbol.for('x')", false},
      {"String.fromCodePoint(-1)", true},
      {"String.fromCodePoint(65, 0x10FFFF)", false},
      {"new Map('ab')", true},
      {"new Map([[1, 2]])", false},
      {"new Map([1])", true},
      {"new Set(1)", true},
      {"new Set([1, 2])", false},
      {"new WeakSet([1])", true},
      {"new ArrayBuffer(-1)", true},
      {"new ArrayBuffer(8)", false},
      {"new Symbol()", true},
      {"Error('x', {cause: 1})", true},
      {"new TypeError('x')", false},
      {"let o; isNaN(o)", true},
      {"isNaN('1')", false},
      {"parseInt('1', 1n)", true},
      {"let o; Array.isArray(o)", true},
      {"Array.isArray([])", false},
      {"[...arguments]", true},
      {"function f() { [...arguments] }", false},
      {"f(/* @__PURE__ */ g())", true},
  };
  check(std::begin(cases), std::end(cases), {});
}

// What runs while the class is being defined counts: the heritage check, computed keys and static
// initialisers. An instance field such as `x = f()` runs at construction, so it is free here.
// Arrow and async functions cannot be extended, and `static ['prototype']` throws. The `if` case
// shows that both branches count even under a constant test, and `using x = {}` throws for want of
// a dispose method.
TEST(SideEffects, ClassesAndStatements) {
  const Case cases[] = {
      {"(class extends (() => {}) {})", true},
      {"(class extends 1 {})", true},
      {"(class extends ({}) {})", true},
      {"let x; (class extends x {})", true},
      {"(class extends null {})", false},
      {"(class extends Error {})", false},
      {"(class extends Proxy {})", true},
      {"(class extends (async function () {}) {})", true},
      {"(class { static x = f() })", true},
      {"(class { static accessor x = f() })", true},
      {"(class { x = f() })", false},
      {"(class { accessor x = f() })", false},
      {"let k; (class { [k]() {} })", true},
      {"(class { ['a']() {} })", false},
      {"(class { static ['prototype'] = 1 })", true},
      {"while (true) {}", false},
      {"for (;;) {}", true},
      {"try { decodeURIComponent('%') } catch { }", true},
      {"if (1) {} else { f() }", true},
      {"switch (1) { case 2: break }", false},
      {"using x = null", false},
      {"using x = {}", true},
      {"let o; var {a} = o", true},
  };
  check(std::begin(cases), std::end(cases), {});
}

// Each relaxed setting removes one kind of effect and leaves the others. `keep(1)` is free by
// name, yet `keep(f())` still counts for its argument, and `o.keep()` counts because the listed
// name is a plain callee there, not a property.
TEST(SideEffects, SettingsDeclareEffectsAway) {
  const String pure[] = {String("keep"), String("tag")};
  SideEffectSettings relaxed;
  relaxed.manual_pure_functions = pure;
  relaxed.property_read_side_effects = false;
  relaxed.unknown_global_side_effects = false;
  const Case relaxed_cases[] = {
      {"undeclared", false},
      {"let o; o.x.y", false},
      {"let o; var {a} = o", false},
      {"keep(1)", false},
      {"keep(f())", true},
      {"new keep()", false},
      {"tag`a${1}`", false},
      {"let o; o.keep()", true},
      // Reading from null throws, whatever the settings say.
      {"null.x", true},
      {"f(/* @__PURE__ */ g())", true},
      {"/* @__PURE__ */ g(1)", false},
  };
  check(std::begin(relaxed_cases), std::end(relaxed_cases), relaxed);
  // Starts again from the defaults, so only the annotation switch differs from them. The annotated
  // `g(1)`, free in the table above, now counts as an ordinary call to an unknown function.
  SideEffectSettings no_annotations;
  no_annotations.annotations = false;
  const Case strict_cases[] = {{"/* @__PURE__ */ g(1)", true}};
  check(std::begin(strict_cases), std::end(strict_cases), no_annotations);
}

// Counts the scope lookups of a question: the work it does.
class CountingRun : public testing::SideEffectRun {
 public:
  using SideEffectRun::SideEffectRun;
  // The run hands itself to the analysis as the context, so the analysis reaches this override
  // through the virtual call. The qualified call to the base is needed, since an unqualified one
  // would recurse without end.
  bool is_global_reference(const IdentifierReference& identifier) const override {
    ++lookups;
    return SideEffectRun::is_global_reference(identifier);
  }
  // Mutable because the overridden lookup is const and still has to count.
  mutable int lookups = 0;
};

// The folds ask about nearly every node of a long chain such as `a + b + c + ...`, so one question
// must stay within the chain's depth limit. Asking an operator's operands a second time below it,
// and the value types of each left sub-chain before the operands, spent the whole step budget
// (thousands of lookups) on every such question.
TEST(SideEffects, AQuestionAboutALongOperatorChainStaysWithinTheDepthLimit) {
  // Covers arithmetic, equality, relational and bitwise operators, so that a repeated visit in the
  // handling of one kind cannot hide behind the others.
  for (const char* op : {" + ", " - ", " == ", " < ", " | "}) {
    // A global's read may throw; a local's may not, but its value may convert.
    for (const char* declaration : {"", "let a; "}) {
      // The conversion to `std::string` is needed because two `const char*` values cannot be
      // added. The loop then yields `a + a + ...` with 3001 reads, nested to the left 3000
      // operators deep.
      std::string source = std::string(declaration) + "a";
      for (int i = 0; i < 3000; ++i) source += std::string(op) + "a";
      CountingRun run(source, {});
      ASSERT_TRUE(run.parsed());
      EXPECT_TRUE(run.last_statement_has_side_effects()) << op << declaration;
      // The bound follows `kMaxDepth`, allowing about two lookups per level. If that limit is
      // raised so far that twice its value passes 3001, a single lookup per name would fit under
      // it, and the chain must grow for this check to keep its force.
      EXPECT_LT(run.lookups, 2 * static_cast<int>(EvaluationContext::kMaxDepth))
          << op << declaration;
    }
  }
}

}  // namespace
}  // namespace velk
