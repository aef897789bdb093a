// Nested input at the points where the parser reads ahead or tries a reading and rolls it back
// (function types, arrow functions, type arguments after an expression). A level that reads the
// levels inside it twice makes depth 40 cost about 2^40 steps, so finishing at all is the check;
// the trees and messages say the text was read right.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

constexpr SourceType kTypeScript{Language::TypeScript, ModuleKind::Module,
                                 LanguageVariant::Standard};

// `before` + ... + `innermost` + ... + `after`, with `depth` copies on each side.
std::string nested(std::string_view before, std::string_view innermost, std::string_view after,
                   int depth) {
  std::string text(innermost);
  for (int i = 0; i < depth; ++i) {
    text = std::string(before) + text + std::string(after);
  }
  return text;
}

std::string repeated(std::string_view part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

struct NestedCase {
  const char* name;
  std::string text;
  bool typescript;
  // Every message, one per line; empty when the text is valid.
  const char* messages;
};

class NestedSpeculation : public ::testing::TestWithParam<NestedCase> {};

TEST_P(NestedSpeculation, ParsesOnceEachLevel) {
  const NestedCase& c = GetParam();
  ParseRun run(c.text, c.typescript ? kTypeScript : SourceType::js_module());
  EXPECT_EQ(run.messages(), c.messages);
  EXPECT_EQ(run.output.aborted, std::string_view(c.messages).size() != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Depth40, NestedSpeculation,
    ::testing::Values(
        NestedCase{"FunctionTypeArrayPatternDefaults",
                   "type T = " + nested("([a = (b: ", "void", ") => 1]) => void", 40) + ";", true,
                   ""},
        NestedCase{"FunctionTypeObjectPatternDefaults",
                   "type T = " + nested("({a = (b: ", "void", ") => 1}) => void", 40) + ";", true,
                   ""},
        NestedCase{"ParenthesizedTupleTypes", "type T = " + nested("([", "a", "])", 40) + ";", true,
                   ""},
        NestedCase{"ArrowDefaults", nested("(a = ", "0", ") => 1", 40) + ";", false, ""},
        NestedCase{"TypedArrowDefaults", nested("(a: number = ", "0", "): number => 1", 40) + ";",
                   true, ""},
        NestedCase{"ArrowTypedParameters", nested("(a: (b = ", "0", ") => 1) => 1", 40) + ";", true,
                   ""},
        NestedCase{"ParenthesizedAssignments", nested("(a = ", "0", ")", 40) + ";", false, ""},
        NestedCase{"ArrowInsideParenthesizedSequence", nested("(a = (b = ", "0", ") => 1, 1)", 40),
                   false, ""},
        NestedCase{"TypedArrowInsideParenthesizedSequence",
                   nested("(a = (b: (c = 0) => 1 = ", "0", ") => 1, 1)", 40), true, ""},
        NestedCase{"ComparisonChain", "x = " + repeated("a < ", 40) + "a;", true, ""},
        // Read as type arguments, this chain nests far beyond the limit.
        NestedCase{"LongComparisonChain", "x = " + repeated("a < ", 3000) + "a;", true, ""},
        NestedCase{"CallsWithTypeArguments", nested("f<T>(", "0", ")", 40) + ";", true, ""},
        NestedCase{"ComparisonWithArrowOperand", nested("a < (b = ", "0", ") => 1", 40) + ";", true,
                   "Expected `,` or `)` but found `=>`\n"}),
    [](const ::testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

// The nested function type is read as written: each level's default holds an arrow whose
// parameter type is the next level.
TEST(NestedSpeculation, FunctionTypeTreeFollowsTheText) {
  constexpr int kDepth = 40;
  ParseRun run("type T = " + nested("([a = (b: ", "void", ") => 1]) => void", kDepth) + ";",
               kTypeScript);
  ASSERT_EQ(run.messages(), "");
  TSType type = run.program().body[0].as_ts_type_alias_declaration()->type_annotation;
  int levels = 0;
  while (type.is_ts_function_type()) {
    ++levels;
    const FormalParameters* params = type.as_ts_function_type()->params;
    ASSERT_EQ(params->items.size(), 1u);
    const ArrayPattern* array = params->items[0].pattern.kind.as_array_pattern();
    ASSERT_EQ(array->elements.size(), 1u);
    const Expression value = array->elements[0].kind.as_assignment_pattern()->right;
    const ArrowFunctionExpression* arrow = value.as_arrow_function_expression();
    type = arrow->params->items[0].pattern.type_annotation->type_annotation;
  }
  EXPECT_EQ(levels, kDepth);
  EXPECT_TRUE(type.is_ts_void_keyword());
}

// Lists are gathered on one scratch stack shared by every nesting level: the elements read by
// an attempt that was rolled back, and those of the lists nested in an element, must end up in
// their own lists only.
TEST(NestedSpeculation, ListsKeepTheirOwnElementsAcrossAttempts) {
  const char* const cases[][2] = {
      {"f(a, (b, c) => [b, c], (d, [e, f]), {g: [h, i]}, ...j);",
       "a|(b, c) => [b, c]|(d, [e, f])|{g: [h, i]}|...j|"},
      {"f((a = [1, 2], b = {c}) => 0, (a = [1, 2], b));",
       "(a = [1, 2], b = {c}) => 0|(a = [1, 2], b)|"},
      // `a < b, c > (d, [e])` is one call with type arguments.
      {"f(g<T>(x, [y]), a < b, c > (d, [e]));", "g<T>(x, [y])|a < b, c > (d, [e])|"},
  };
  for (const auto& c : cases) {
    ParseRun run(c[0], kTypeScript, testing::keep_parentheses());
    ASSERT_EQ(run.messages(), "") << c[0];
    std::string arguments;
    for (const Argument& argument : run.first_expression().as_call_expression()->arguments) {
      const Span span = argument.span();
      arguments += std::string_view(run.text).substr(span.start, span.end - span.start);
      arguments += '|';
    }
    EXPECT_EQ(arguments, c[1]) << c[0];
  }
}

// Beyond the nesting limit the same shapes stop with one error instead of running for ever.
TEST(NestedSpeculation, TooDeepShapesStopWithOneError) {
  const std::string texts[] = {
      "type T = " + nested("([a = (b: ", "void", ") => 1]) => void", 400) + ";",
      "type T = " + nested("({a = (b: ", "void", ") => 1}) => void", 400) + ";",
      nested("a < (b = ", "0", ") => 1", 400) + ";",
      nested("(a = (b = ", "0", ") => 1, 1)", 400),
  };
  for (const std::string& text : texts) {
    ParseRun run(text, kTypeScript);
    EXPECT_TRUE(run.output.aborted) << text.substr(0, 60);
    EXPECT_EQ(run.output.errors.size(), 1u) << text.substr(0, 60);
  }
}

}  // namespace
}  // namespace velk
