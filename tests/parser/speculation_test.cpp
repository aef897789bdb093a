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
      nested("(a = (b = ", "0", ") => 1, 1)", 600),
  };
  for (const std::string& text : texts) {
    ParseRun run(text, kTypeScript);
    EXPECT_TRUE(run.output.aborted) << text.substr(0, 60);
    EXPECT_EQ(run.output.errors.size(), 1u) << text.substr(0, 60);
  }
}

// Parentheses whose arrow-function reading fails only at the token after their `)`, nested as
// deep as the limit allows and beyond it. Each level must be read as written: the parenthesized
// assignment chain, and the sequence whose first element is an arrow function with the next
// level as its parameter's default.
TEST(NestedSpeculation, DeepParenthesesWhoseArrowReadingFails) {
  struct DeepCase {
    const char* before;
    const char* after;
    int deepest_valid;
  };
  const DeepCase cases[] = {
      {"(a = ", ")", 998},
      {"(a = (b = ", ") => 1, 1)", 499},
  };
  for (const DeepCase& c : cases) {
    for (const SourceType type : {SourceType::js_script(), kTypeScript}) {
      const std::string label = std::string(c.before) + (type.is_typescript() ? " ts" : " js");
      ParseRun valid(nested(c.before, "0", c.after, c.deepest_valid), type);
      ASSERT_EQ(valid.messages(), "") << label;
      Expression level = valid.first_expression();
      int levels = 0;
      while (level.is_assignment_expression() || level.is_sequence_expression()) {
        ++levels;
        if (level.is_assignment_expression()) {
          level = level.as_assignment_expression()->right;
          continue;
        }
        const SequenceExpression* sequence = level.as_sequence_expression();
        ASSERT_EQ(sequence->expressions.size(), 2u) << label;
        const Expression first = sequence->expressions[0].as_assignment_expression()->right;
        ASSERT_TRUE(first.is_arrow_function_expression()) << label;
        const FormalParameters* params = first.as_arrow_function_expression()->params;
        ASSERT_EQ(params->items.size(), 1u) << label;
        level = params->items[0].pattern.kind.as_assignment_pattern()->right;
      }
      EXPECT_EQ(levels, c.deepest_valid) << label;
      EXPECT_TRUE(level.is_numeric_literal()) << label;

      for (const int depth : {c.deepest_valid + 1, 1200}) {
        ParseRun too_deep(nested(c.before, "0", c.after, depth), type);
        EXPECT_TRUE(too_deep.output.aborted) << label << depth;
        EXPECT_EQ(too_deep.messages(), "Nesting is too deep: more than 1000 levels\n")
            << label << depth;
      }
    }
  }
}

// Before it tries an arrow function at `(`, the parser looks at the token after the matching
// `)`. The parentheses of strings, templates, regular expressions and comments inside the
// parameters are no brackets, and a `/` reads as the parser reads it.
TEST(NestedSpeculation, ArrowParametersHoldingBracketCharacters) {
  const char* const arrows[] = {
      "(a = \")\") => a;",
      "(a = [\")\"], b = {c: \"(\"}) => a;",
      "(a = `)${\")\"}(`) => a;",
      "(a = `${`${b})`}`) => a;",
      "(a = /)/) => a;",
      "(a = /[/)]/g, b = c / (d) / 2) => a;",
      "(a = b ? /)/ : c) => a;",
      "(a = typeof /)/, b = void /(/) => a;",
      "(a /* ) */, b = // )\n 1) => a;",
      "(a = (b), c = (d) => d) => a;",
      "(a = function () { return /)/; }) => a;",
      "(a = function () { if (b) /)/.test(c); }) => a;",
      "(a = function () { for (b of /)/) {} }) => a;",
      "(a = {}.b / 2, c = x[1] / (2)) => a;",
      "(a = b++ / 2) => a;",
  };
  for (const char* text : arrows) {
    for (const SourceType type : {SourceType::js_script(), kTypeScript}) {
      ParseRun run(text, type);
      ASSERT_EQ(run.messages(), "") << text;
      EXPECT_TRUE(run.first_expression().is_arrow_function_expression()) << text;
    }
  }
  // A typed arrow has its `:` after the `)`; elsewhere that `:` ends a conditional's consequent.
  ParseRun typed("(a: number): number => a;", kTypeScript);
  ASSERT_EQ(typed.messages(), "");
  EXPECT_TRUE(typed.first_expression().is_arrow_function_expression());
  ParseRun conditional("x ? (a) : b;", kTypeScript);
  ASSERT_EQ(conditional.messages(), "");
  EXPECT_TRUE(conditional.first_expression().is_conditional_expression());
  // The look-ahead lexes the comments inside and after the parentheses first; they are
  // recorded once, attached as the parse itself attaches them.
  const std::string_view text = "(/* a */ b + c) /* d */;\n(e /* f */) // g\n;";
  ParseRun comments(text, SourceType::js_script());
  ASSERT_EQ(comments.messages(), "");
  const char* const written[] = {"/* a */", "/* d */", "/* f */", "// g"};
  ASSERT_EQ(comments.program().comments.size(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(comments.program().comments[i].start, text.find(written[i])) << written[i];
  }
  EXPECT_TRUE(comments.program().comments[0].is_leading());
  EXPECT_EQ(comments.program().comments[0].attached_to, text.find('b'));
}

}  // namespace
}  // namespace velk
