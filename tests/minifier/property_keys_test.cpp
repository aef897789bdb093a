// Property keys and member access.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "minifier/compress_support.h"
#include "minifier/fold_table.h"

namespace velk {
namespace {

using testing::compress;
using testing::expect_rows;
using testing::FoldCase;

// Object keys and member access follow different rules. Quotes come off a key only if the bare
// text names the same property: '12' can be 12, but a bare 01 would be the number 1 and name
// another property. Brackets take an expression, so `a['-1']` can become `a[-1]`, which converts
// back to the same string.
TEST(PropertyKeys, KeysAndMemberAccess) {
  const FoldCase cases[] = {
      {"f({'a':x,['b']:y,'12':z,[1]:u})", "f({a:x,b:y,12:z,1:u});"},
      {"f({'-1':w,'a b':v,'01':t})", "f({\"-1\":w,\"a b\":v,\"01\":t});",
       "not an identifier name nor a non-negative canonical integer"},
      {"f({'constructor':g,'__proto__'(){}})", "f({constructor:g,__proto__(){}});"},
      {"f({'__proto__':x,['__proto__']:y})", "f({\"__proto__\":x,[\"__proto__\"]:y});",
       "__proto__: x would set the prototype"},
      {"export class A{['constructor'](){}static ['constructor'](){}}",
       "export class A{[\"constructor\"](){}static constructor(){}}",
       "a bare constructor would be the class's constructor"},
      {"class A{static ['prototype']=1;['prototype']=1;['constructor']=2}",
       "class A{static[\"prototype\"]=1;prototype=1;[\"constructor\"]=2}",
       "bare, these fields are syntax errors"},
      {"export class A{[NaN](){}static[-1]=1;[-0]=2;[1/0](){}[1e21]=3}",
       "export class A{[0/0](){}static[-1]=1;[-0]=2;[1/0](){}1e21=3}",
       "bare, NaN, -1, -0 and 1/0 are no property names"},
      {"f(a['b'],a['-1'],a['5'],a?.['c'])", "f(a.b,a[-1],a[5],a?.c);"},
      {"f(a['01'],a[''],a['a b'],a?.['5'])", "f(a[`01`],a[``],a[`a b`],a?.[`5`]);",
       "no shorter spelling, or an optional numeric access"},
      {"a['b']=1;const{'c':d}=o;({'e':e}=o)", "a.b=1;const{c:d}=o;({e}=o);"},
  };
  expect_rows(cases);
}

// Printed with spaces: the minified printer writes `{a: a}` as `{a}` by itself, so only this
// form shows whether the tree holds a shorthand.
std::string compress_readable(std::string_view source, std::string_view target = {}) {
  // The arena and the source text are declared before the tree, so they are destroyed after it.
  Allocator arena;
  std::string text(source);
  ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_module());
  // A marker string, rather than an assertion, lets the caller's comparison fail with the source
  // printed.
  if (!parsed.errors.empty()) return "<parse error>";
  MinifierSettings minifier;
  minifier.compress = CompressSettings::defaults();
  // `from_target` writes into the settings and returns something only on failure. With no target
  // given, the default engines stay.
  if (!target.empty() && EngineTargets::from_target(target, minifier.compress->target)) {
    return "<bad target>";
  }
  run_minifier(minifier, arena, parsed.program);
  return std::string(Codegen::create().build(parsed.program).code);
}

// `['c']: c` takes two steps: the computed key becomes the plain key `c`, and key and target then
// merge. In `b: b = 1` the default value survives the merge.
TEST(PropertyKeys, AssignmentTargetShorthand) {
  const FoldCase cases[] = {
      {"({a: a, b: b = 1, ['c']: c} = o);", "({a, b = 1, c} = o);\n"},
      {"({a: b, c: c.d, e: [e]} = o);", "({a: b, c: c.d, e: [e]} = o);\n",
       "another name, a member target, a nested pattern"},
      {"({[a]: a} = o);", "({[a]: a} = o);\n", "a computed key names a value, not a property"},
  };
  for (const FoldCase& c : cases) {
    // `*c.reason` reads the first character, so `reason` must point to a string even in rows that
    // give none.
    EXPECT_EQ(compress_readable(c.source), c.expected)
        << c.source << (*c.reason ? " -- " : "") << c.reason;
  }
}

TEST(PropertyKeys, NoAssignmentTargetShorthandForEnginesWithoutIt) {
  // In the list, one engine without the shorthand is enough to turn it off. The key `['c']` still
  // loses its brackets.
  for (const char* target : {"ie11", "chrome42", "safari8,chrome80"}) {
    EXPECT_EQ(compress_readable("({a: a, b: b = 1, ['c']: c} = o);", target),
              "({a: a, b: b = 1, c: c} = o);\n")
        << target;
  }
}

}  // namespace
}  // namespace velk
