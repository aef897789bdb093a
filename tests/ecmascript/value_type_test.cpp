/*
 * Checks questions answered about a parsed expression from its tree: which type its value has,
 * whether it counts as a literal, whether it is a 32-bit integer, and whether turning an object
 * literal into a primitive may run user code. Table rows are parsed into an `EvaluationRun`, which
 * supplies the expression and is passed along as context to most of the queries. The expected
 * answers err on the careful side, with `Unknown`, for instance, where more than one type is
 * possible.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "ecmascript/evaluation_run.h"

namespace velk {
namespace {

using testing::EvaluationRun;

std::string_view type_name(ValueType type) {
  switch (type) {
    case ValueType::Undefined:
      return "Undefined";
    case ValueType::Null:
      return "Null";
    case ValueType::Number:
      return "Number";
    case ValueType::BigInt:
      return "BigInt";
    case ValueType::String:
      return "String";
    case ValueType::Boolean:
      return "Boolean";
    case ValueType::Object:
      return "Object";
    case ValueType::Unknown:
      break;
  }
  return "Unknown";
}

TEST(ValueType, Table) {
  struct Case {
    std::string_view source;
    std::string_view type;
  };
  const Case cases[] = {
      {"undefined", "Undefined"},
      {"NaN", "Number"},
      {"Infinity", "Number"},
      {"{ let undefined; undefined }", "Unknown"},
      {"{ let NaN; NaN }", "Unknown"},
      {"x = 1", "Number"},
      {"x += \"a\"", "String"},
      {"x += 1", "Unknown"},
      {"x -= 1n", "BigInt"},
      {"x >>>= y", "Number"},
      {"x ?\?= 1", "Unknown"},
      {"a ? 1 : 2", "Number"},
      {"a ? 1 : \"b\"", "Unknown"},
      {"null ?? 1", "Number"},
      {"\"a\" ?? 1", "String"},
      {"a || 1", "Unknown"},
      {"\"a\" + x", "String"},
      {"[] + 1", "String"},
      {"/a/ + 1", "String"},
      {"({}) + 1", "String"},
      {"({ valueOf() {} }) + 1", "Unknown"},
      {"({ __proto__: null }) + 1", "Unknown"},
      {"1 + true", "Number"},
      {"1n + 1n", "BigInt"},
      {"1n + 1", "Unknown"},
      {"x - 1", "Number"},
      {"1n - x", "BigInt"},
      {"x * y", "Unknown"},
      {"-1n", "BigInt"},
      {"~1n", "BigInt"},
      {"+1n", "Number"},
      {"typeof x", "String"},
      {"void f()", "Undefined"},
      {"new Date()", "Object"},
      {"{ let Date; new Date }", "Unknown"},
      {"Number.POSITIVE_INFINITY", "Number"},
      {"import.meta", "Object"},
      {"`a${b}`", "String"},
      {"(1, \"a\")", "String"},
      {"f()", "Unknown"},
      {"1 < x", "Boolean"},
  };
  for (const Case& c : cases) {
    // `import.meta` is a syntax error in a script, so sources that begin with `import` are parsed
    // as modules.
    EvaluationRun run(
        c.source, c.source.find("import") == 0 ? SourceType::js_module() : SourceType::js_script());
    ASSERT_TRUE(run.parsed()) << c.source;
    EXPECT_EQ(type_name(expression_value_type(run.expression(), run)), c.type) << c.source;
  }
}

TEST(LiteralValue, Table) {
  struct Case {
    std::string_view source;
    bool literal;
    bool literal_with_functions;
  };
  // An operation that would throw is no literal value: `1n / 0n` divides by zero, and `>>>` does
  // not exist for BigInt. False need not mean that the value is unknown; `1 < 2` is constant and
  // still rejected. The two columns differ only where a function or method is present.
  const Case cases[] = {
      {"[1, , \"a\"]", true, true},
      {"[...a]", false, false},
      {"({a: 1, [\"b\"]: 2})", true, true},
      {"({[x]: 1})", false, false},
      {"({...[1]})", true, true},
      {"({m() {}})", false, true},
      {"() => 1", false, true},
      {"1 + 2", true, true},
      {"\"a\" + 1", true, true},
      {"\"a\" + [1]", false, false},
      {"1 + \"a\"", true, true},
      {"1n / 0n", false, false},
      {"1n / 2n", true, true},
      {"1n ** -1n", false, false},
      // A BigInt power or shift can exceed the engines' size limit and throw.
      {"1n ** 2n", false, false},
      {"1n << 2n", false, false},
      {"1n >>> 1n", false, false},
      {"1n & 1n", true, true},
      {"1 < 2", false, false},
      {"-\"3\"", true, true},
      {"-[]", false, false},
      {"!x", false, false},
      {"(1, 2)", true, true},
      {"undefined", true, true},
      {"{ let undefined; undefined }", false, false},
      {"`a`", true, true},
      {"`a${1}`", false, false},
      {"a ? 1 : 2", false, false},
      {"(class {})", false, false},
  };
  for (const Case& c : cases) {
    EvaluationRun run(c.source);
    ASSERT_TRUE(run.parsed()) << c.source;
    EXPECT_EQ(is_literal_value(run.expression(), false, run), c.literal) << c.source;
    EXPECT_EQ(is_literal_value(run.expression(), true, run), c.literal_with_functions) << c.source;
  }
}

TEST(LiteralValue, ConversionVariants) {
  struct Case {
    std::string_view source;
    bool to_number;
    bool to_string;
  };
  // ToNumber throws on a BigInt while ToString gives its digits, hence false and true for `1n`.
  // `(x, 1)` fails both, as reading `x` may throw before the 1 is reached.
  const Case cases[] = {
      {"1", true, true},        {"(\"a\")", true, true},      {"1n", false, true},
      {"[]", false, false},     {"/a/", false, false},        {"(x, 1)", false, false},
      {"(1, 2)", true, true},   {"1 ? 2 : 3", true, true},    {"-1", true, true},
      {"1n + 1n", false, true}, {"true && null", true, true},
  };
  for (const Case& c : cases) {
    EvaluationRun run(c.source);
    ASSERT_TRUE(run.parsed()) << c.source;
    EXPECT_EQ(is_literal_value_to_number(run.expression(), false, run), c.to_number) << c.source;
    EXPECT_EQ(is_literal_value_to_string(run.expression(), false, run), c.to_string) << c.source;
  }
}

TEST(Int32OrUint32, Table) {
  struct Case {
    std::string_view source;
    bool result;
  };
  // `a | 0` qualifies for any `a`, because a BigInt would throw when mixed with the number 0. `~a`
  // does not, since `a` may be a BigInt. `-1` is a unary minus applied to a literal and is
  // refused, though a literal node that itself holds a negative value is accepted below.
  const Case cases[] = {
      {"0", true},       {"2147483647", true}, {"4294967295", true}, {"4294967296", false},
      {"1.5", false},    {"-1", false},        {"a | 0", true},      {"a >>> 0", true},
      {"~a", false},     {"~\"3\"", true},     {"1n | 2n", false},   {"c ? a | 0 : 1", true},
      {"a ?? 1", false}, {"(a, b | 0)", true}, {"+(a | 0)", true},   {"a + 1", false},
  };
  for (const Case& c : cases) {
    EvaluationRun run(c.source);
    ASSERT_TRUE(run.parsed()) << c.source;
    EXPECT_EQ(is_int32_or_uint32(run.expression(), run), c.result) << c.source;
  }
  // Folding produces literals the source cannot write.
  Allocator arena;
  EvaluationRun run("0");
  // Minus zero is accepted too, so a true answer does not rule out -0.
  for (double value : {-0.0, -2147483648.0}) {
    NumericLiteral literal;
    literal.value = value;
    EXPECT_TRUE(is_int32_or_uint32(Expression(&literal), run)) << value;
  }
  NumericLiteral below;
  below.value = -2147483649.0;
  EXPECT_FALSE(is_int32_or_uint32(Expression(&below), run));
}

TEST(ToPrimitive, ObjectLiteralMembers) {
  struct Case {
    std::string_view source;
    bool may_run_user_code;
  };
  // `valueOf` and `toString` can be called when an object becomes a primitive, so a member of that
  // name, or a computed key or spread that might supply one, counts as user code. `__proto__:
  // value` counts as well because it can set the prototype; the shorthand, computed and method
  // forms merely define an ordinary property.
  const Case cases[] = {
      {"({})", false},
      {"({a: 1, b() {}})", false},
      {"({valueOf: 1})", true},
      {"({\"toString\"() {}})", true},
      {"({[k]: 1})", true},
      {"({[`valueOf`]: 1})", true},
      {"({[`a`]: 1})", false},
      {"({...\"ab\", ...[1], ...`t`})", false},
      {"({...{a: 1}})", false},
      {"({...{valueOf() {}}})", true},
      {"({...x})", true},
      {"({__proto__: null})", true},
      {"({\"__proto__\": {}})", true},
      {"({__proto__})", false},
      {"({[\"__proto__\"]: null})", false},
      {"({__proto__() {}})", false},
  };
  for (const Case& c : cases) {
    EvaluationRun run(c.source);
    ASSERT_TRUE(run.parsed()) << c.source;
    // The cast below is unchecked, so any other kind of expression has to end the test here.
    ASSERT_EQ(run.expression().tag, ExpressionKind::ObjectExpression) << c.source;
    EXPECT_EQ(elements_to_primitive_may_have_side_effects(
                  *static_cast<ObjectExpression*>(run.expression().ptr)),
              c.may_run_user_code)
        << c.source;
  }
}

}  // namespace
}  // namespace velk
