// The diagnostics of the expression grammar, the cursor and the parser entry: message, labels
// and help, for the error families real code hits.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// Offsets are absolute positions in the source with an exclusive end. In `f(a b)` the pair 4, 5
// covers the single character `b`, while equal values such as 3, 3 for `a +` mark an empty
// position, there the end of input.
struct ExpectedLabel {
  std::uint32_t start;
  std::uint32_t end;
  const char* text;  // null: a bare marker
  // Compared exactly. In the tables below it is true just in the two-label cases, on the label at
  // the point of the error, while the second label points back at the opening token. A lone label
  // there is expected to be non-primary.
  bool primary;
};

// `labels` does not own its elements. It views a backing array that lives as long as the
// brace-initialised table holding the case, so pass cases by reference and do not let a copy
// outlive its table.
struct DiagnosticCase {
  const char* source;
  const char* message;
  std::initializer_list<ExpectedLabel> labels;
  const char* help;  // null: no help
  // Left out, a case is parsed as a module. Cases whose outcome depends on `await` or `yield`
  // being ordinary names have to override it.
  SourceType type = SourceType::js_module();
};

// Parses one case and demands exactly one error, so a follow-up error fails the case as surely as
// a missing one. The ASSERT macros return from this function alone, which lets the caller's loop
// go on to the next case, and the scoped trace names the source in a failure.
void check(const DiagnosticCase& c) {
  SCOPED_TRACE(c.source);
  ParseRun run(c.source, c.type);
  // Has to precede the indexing of `errors[0]`. On failure the streamed messages show what was
  // reported instead.
  ASSERT_EQ(run.output.errors.size(), 1u) << run.messages();
  const VelkDiagnostic& d = run.output.errors[0];
  EXPECT_EQ(d.message(), c.message);
  EXPECT_EQ(d.stored_severity(), Severity::Error);
  if (c.help == nullptr) {
    // The dereference is evaluated only when the expectation fails, which is exactly when a help
    // text exists, so an empty optional is not read here.
    EXPECT_FALSE(d.help_text().has_value()) << *d.help_text();
  } else {
    // The fallback text turns a missing help into a readable mismatch instead of a read of an
    // empty optional.
    EXPECT_EQ(d.help_text().value_or("<none>"), c.help);
  }
  const Vec<LabeledSpan>* labels = d.label_list();
  ASSERT_NE(labels, nullptr);
  // The loop below walks the expected list but indexes the actual one, so the sizes must agree
  // before it starts.
  ASSERT_EQ(labels->size(), c.labels.size());
  std::size_t i = 0;
  for (const ExpectedLabel& expected : c.labels) {
    // The increment happens before the messages below are built, so failures count labels from
    // one: the first label is reported as "label 1".
    const LabeledSpan& label = (*labels)[i++];
    EXPECT_EQ(label.span.offset, expected.start) << "label " << i;
    EXPECT_EQ(label.span.end(), expected.end) << "label " << i;
    EXPECT_EQ(label.primary, expected.primary) << "label " << i;
    // A null text demands that the label has no text. An empty string would not satisfy it.
    if (expected.text == nullptr) {
      EXPECT_FALSE(label.label.has_value()) << "label " << i;
    } else {
      EXPECT_EQ(label.label_text().value_or("<none>"), expected.text) << "label " << i;
    }
  }
}

// For cases that change meaning in a module. `await x` at the top level is a valid await
// expression there, so its error can be provoked only in a script.
constexpr SourceType kScript = SourceType::js_script();

TEST(ExpressionDiagnostics, UnexpectedAndExpectedTokens) {
  // The positions show where blame falls. For `a = 1 b = 2` the label is the empty span 5, 5 right
  // after `1`, where the semicolon would go, and not `b` at 6. For `a?.;` it is the `?.` token at
  // 1 to 3, not the semicolon. For `a ? b` the primary label sits at the end of input and the
  // second one on the `?` at 2 to 3.
  const DiagnosticCase cases[] = {
      {"a +", "Unexpected token", {{3, 3, nullptr, false}}, nullptr},
      {"(", "Expected `)` but found `EOF`", {{1, 1, "`)` expected", false}}, nullptr},
      {"f(a b)",
       "Expected `,` or `)` but found `Identifier`",
       {{4, 5, "`,` or `)` expected", true}, {1, 2, "Opened here", false}},
       nullptr},
      {"[a b]",
       "Expected `,` or `]` but found `Identifier`",
       {{3, 4, "`,` or `]` expected", true}, {0, 1, "Opened here", false}},
       nullptr},
      {"({a b})",
       "Expected `,` or `}` but found `Identifier`",
       {{4, 5, "`,` or `}` expected", true}, {1, 2, "Opened here", false}},
       nullptr},
      {"(a b)",
       "Expected `,` or `)` but found `Identifier`",
       {{3, 4, "`,` or `)` expected", true}, {0, 1, "Opened here", false}},
       nullptr},
      {"a ? b",
       "Expected `:` but found `EOF`",
       {{5, 5, "`:` expected", true}, {2, 3, "Conditional starts here", false}},
       nullptr},
      {"a = 1 b = 2",
       "Expected a semicolon or an implicit semicolon after a statement, but found none",
       {{5, 5, nullptr, false}},
       "Try inserting a semicolon here"},
      {"a?.;", "Unexpected token", {{1, 3, nullptr, false}}, nullptr},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

TEST(ExpressionDiagnostics, ParenthesesAndLiterals) {
  // Backslashes are doubled for C++, but offsets count what the parser sees. The bad escape is
  // eight characters after the opening backtick, hence 1 to 9 with both backticks left out. The
  // template in the optional chain is labelled with its backticks, 3 to 6, and the regular
  // expression from its first slash through its flags.
  const DiagnosticCase cases[] = {
      {"(a,)",
       "Parenthesized expressions may not have a trailing comma.",
       {{2, 3, nullptr, false}},
       "Remove the trailing comma here"},
      {"()", "Empty parenthesized expression", {{0, 2, nullptr, false}}, nullptr},
      {"`\\unicode`",
       "Bad escape sequence in untagged template literal",
       {{1, 9, nullptr, false}},
       nullptr},
      {"/a/uv",
       "The 'u' and 'v' regular expression flags cannot be enabled at the same time",
       {{0, 5, nullptr, false}},
       "v flag enables additional syntax over u flag"},
      {"a?.`x`",
       "Tagged template expressions are not permitted in an optional chain",
       {{3, 6, nullptr, false}},
       nullptr},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

TEST(ExpressionDiagnostics, OperatorMisuse) {
  const DiagnosticCase cases[] = {
      {"a ?? b || c",
       "Logical expressions and coalesce expressions cannot be mixed",
       {{0, 11, nullptr, false}},
       "Wrap either expression by parentheses"},
      {"a || b ?? c",
       "Logical expressions and coalesce expressions cannot be mixed",
       {{0, 11, nullptr, false}},
       "Wrap either expression by parentheses"},
      // The left operand starts with a parenthesis but is not itself parenthesized.
      {"(a) || b ?? c",
       "Logical expressions and coalesce expressions cannot be mixed",
       {{0, 13, nullptr, false}},
       "Wrap either expression by parentheses"},
      {"a ?? (b) && c",
       "Logical expressions and coalesce expressions cannot be mixed",
       {{0, 13, nullptr, false}},
       "Wrap either expression by parentheses"},
      {"-a ** b",
       "Unexpected exponentiation expression",
       {{0, 2, nullptr, false}},
       "Wrap unary expression in parentheses to enforce operator precedence"},
      {"a ** b ** -c ** d",
       "Unexpected exponentiation expression",
       {{10, 12, nullptr, false}},
       "Wrap unary expression in parentheses to enforce operator precedence"},
      {"async function f() { await a ** b }",
       "Unexpected exponentiation expression",
       {{21, 28, nullptr, false}},
       "Wrap await expression in parentheses to enforce operator precedence"},
      {"#x in #y in z",
       "Unexpected right-hand side of private-in expression",
       {{6, 13, nullptr, false}},
       nullptr},
      {"a \\u0069n b",
       "Keywords cannot contain escape characters",
       {{2, 9, nullptr, false}},
       nullptr},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

TEST(ExpressionDiagnostics, AwaitAndYieldMisuse) {
  // The label covers the keyword or name alone, so `await x` gives 0 to 5 without the operand. In
  // the last case `(yield)` is a valid expression inside a generator; it is the following `=>`
  // that turns it into a parameter list, where `yield` would be a name, and the error points at 17
  // to 22, inside the parentheses.
  const DiagnosticCase cases[] = {
      {"await x",
       "`await` is only allowed within async functions and at the top levels of modules",
       {{0, 5, nullptr, false}},
       "Either remove this `await` or add the `async` keyword to the enclosing function",
       kScript},
      {"yield 1",
       "A 'yield' expression is only allowed in a generator body.",
       {{0, 5, nullptr, false}},
       "Either remove this `yield` or change the enclosing function to a generator function "
       "(`function*`)",
       kScript},
      {"async await => 1",
       "Cannot use `await` as an identifier in an async context",
       {{6, 11, nullptr, false}},
       nullptr,
       kScript},
      {"async function f() { var await; }",
       "Cannot use `await` as an identifier in an async context",
       {{25, 30, nullptr, false}},
       nullptr},
      {"function* g() { (yield) => 1 }",
       "Cannot use `yield` as an identifier in a generator context",
       {{17, 22, nullptr, false}},
       nullptr},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

TEST(ExpressionDiagnostics, MetaPropertiesSuperAndNew) {
  // Some labels stop short of the full expression. `import(a, b, c)` is marked from 0 to 12,
  // through the second comma but before the third argument, and `new a?.b()` is marked just on the
  // `?.` at 5 to 7. The last case pairs with `new super.x()` among the valid sources below: a
  // property access makes `super` usable after `new`, bare `super` is not.
  const DiagnosticCase cases[] = {
      {"new.foo",
       "The only valid meta property for new is new.target",
       {{0, 7, nullptr, false}},
       nullptr},
      {"import.foo",
       "The only valid meta property for import is import.meta",
       {{0, 10, nullptr, false}},
       nullptr},
      {"new a?.b()",
       "Invalid optional chain from new expression.",
       {{5, 7, nullptr, false}},
       nullptr},
      {"super",
       "'super' can only be used with function calls or in property accesses",
       {{0, 5, nullptr, false}},
       "Replace with `super()` or `super.prop` or `super[prop]`"},
      {"import()", "import() requires a specifier.", {{0, 8, nullptr, false}}, nullptr},
      {"import(a, b, c)",
       "Dynamic imports can only accept a module specifier and an optional set of attributes as "
       "arguments",
       {{0, 12, nullptr, false}},
       nullptr},
      {"new import('m')", "Cannot use new with dynamic import", {{4, 15, nullptr, false}}, nullptr},
      {"@a?.b class A {}",
       "Expression must be enclosed in parentheses to be used as a decorator.",
       {{1, 5, nullptr, false}},
       nullptr},
      {"new.t\\u0061rget",
       "Keywords cannot contain escape characters",
       {{4, 15, nullptr, false}},
       nullptr},
      {"class A extends B { constructor() { new super(); } }",
       "'super' can only be used with function calls or in property accesses",
       {{40, 45, nullptr, false}},
       "Replace with `super()` or `super.prop` or `super[prop]`"},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

TEST(ExpressionDiagnostics, InvalidAssignmentTargets) {
  // Most of these left sides are valid expressions by themselves and become wrong once `=` or `=>`
  // asks for a target or parameters. `({a = 1});` is the reverse: it is legal only if it turns
  // into a pattern, and no `=` follows the object. Labels pick the smallest faulty part, so
  // `({...[a]} = b)` marks the rest argument `[a]` at 5 to 8 without the dots.
  const DiagnosticCase cases[] = {
      {"1 = a", "Cannot assign to this expression", {{0, 1, nullptr, false}}, nullptr},
      {"a() = b", "Cannot assign to this expression", {{0, 3, nullptr, false}}, nullptr},
      {"a++ = 1", "Cannot assign to this expression", {{0, 3, nullptr, false}}, nullptr},
      {"++a()", "Cannot assign to this expression", {{2, 5, nullptr, false}}, nullptr},
      {"[...a, b] = c", "Spread must be last element", {{1, 5, nullptr, false}}, nullptr},
      {"({...a, b} = c)", "Spread must be last element", {{2, 6, nullptr, false}}, nullptr},
      {"[a += 1] = b",
       "Only '=' operator can be used for specifying default value.",
       {{1, 7, nullptr, false}},
       "Replace this operator with `=`."},
      {"[...a,] = b",
       "A rest parameter or binding pattern may not have a trailing comma.",
       {{5, 6, nullptr, false}},
       "Remove the trailing comma here"},
      {"({...[a]} = b)", "Invalid rest operator's argument.", {{5, 8, nullptr, false}}, nullptr},
      {"({a = 1});",
       "Invalid assignment in object literal",
       {{2, 7, nullptr, false}},
       "Did you mean to use a ':'? An '=' can only follow a property name when the containing "
       "object literal is part of a destructuring pattern."},
      {"(x)\n=> x",
       "Line terminator not permitted before arrow",
       {{4, 6, nullptr, false}},
       "Remove the line break before here"},
      // Only `=` destructures.
      {"[a] += b", "Cannot assign to this expression", {{0, 3, nullptr, false}}, nullptr},
      {"({a} ||= b)", "Cannot assign to this expression", {{1, 4, nullptr, false}}, nullptr},
      // A parenthesized name is no arrow parameter; the `=>` then cannot end the statement.
      {"((a)) => 0",
       "Expected a semicolon or an implicit semicolon after a statement, but found none",
       {{5, 5, nullptr, false}},
       "Try inserting a semicolon here"},
  };
  for (const DiagnosticCase& c : cases) check(c);
}

// A contextual keyword written with escapes is reported only where it acts as a keyword.
TEST(ExpressionDiagnostics, EscapedContextualKeywordsInKeywordPosition) {
  // Label lengths follow the source spelling, not the decoded word. The escaped `async` is ten
  // characters, six for the escape and four for `sync`, so it spans 4 to 14.
  const DiagnosticCase cases[] = {
      {"x = \\u0061sync function () {}",
       "Keywords cannot contain escape characters",
       {{4, 14, nullptr, false}},
       nullptr},
      {"async function f() { \\u0061wait x }",
       "Keywords cannot contain escape characters",
       {{21, 31, nullptr, false}},
       nullptr},
      {"({ g\\u0065t x() {} })",
       "Keywords cannot contain escape characters",
       {{3, 11, nullptr, false}},
       nullptr},
  };
  for (const DiagnosticCase& c : cases) check(c);
  // The same spellings used as a variable, a property or a key must parse without a diagnostic.
  // Rejecting the escape when the token is read, before its role is known, would break these.
  for (const char* name_use : {"var \\u0061sync = 1;", "x.\\u0069f", "({\\u0069f: 1})",
                               "\\u0061wait = 1;", "({ g\\u0065t: 1 })"}) {
    // `await` is reserved in a module even when spelled with an escape, so assigning to it as a
    // name needs a script. The other sources keep the module default.
    SourceType type = std::string_view(name_use).starts_with("\\u0061wait")
                          ? SourceType::js_script()
                          : SourceType::js_module();
    ParseRun run(name_use, type);
    EXPECT_EQ(run.messages(), "") << name_use;
  }
}

// With parentheses dropped, the tree has no node for them, so the error is recorded, the inner
// array is still converted and an assignment results. `aborted` tells this recorded error from the
// fatal one in the second run, though both give the same message.
TEST(ExpressionDiagnostics, ParenthesizedLiteralTargetIsReportedButStillAssigns) {
  ParseRun run("([a]) = b");
  EXPECT_EQ(run.messages(), "Cannot assign to this expression\n");
  EXPECT_FALSE(run.output.aborted);
  EXPECT_TRUE(run.first_expression().is_assignment_expression());
  // With parentheses kept, the conversion itself refuses the target: fatal.
  ParseRun kept("([a]) = b", SourceType::js_module(), testing::keep_parentheses());
  EXPECT_EQ(kept.messages(), "Cannot assign to this expression\n");
  EXPECT_TRUE(kept.output.aborted);
}

// The rest argument `a = 1` is itself an assignment. That is first recorded as a bad rest
// argument, and then its conversion to a target fails fatally. The earlier error must survive the
// abort, in this order. `check` cannot be used because it demands a single error.
TEST(ExpressionDiagnostics, RestArgumentErrorThenFatalConversionKeepsBoth) {
  ParseRun run("[...a = 1] = b");
  EXPECT_EQ(run.messages(),
            "Invalid rest operator's argument.\nCannot assign to this expression\n");
}

// Guards against over-reporting: many entries are the legal neighbour of an error tested above,
// such as `(-a) ** b` for `-a ** b`, or a tagged template with the bad escape that is refused
// untagged. When a diagnostic is widened, add its closest valid form here.
TEST(ExpressionDiagnostics, ValidCodeThatLooksLikeTheErrors) {
  for (const char* source :
       {"(a || b) ?? c",
        "a ?? (b || c)",
        "a ?? b ?? c",
        "(-a) ** b",
        "a ** (-b) ** c ** -d",
        "({a = 1} = b);",
        "[a, , b = 1, ...c] = d",
        "({a, b: c = 2, [d]: e, ...f} = g)",
        "x.\\u0069f",
        "var \\u0061sync = 1;",
        "({\\u0069f: 1})",
        "new super.x()",
        "@(a?.b) class A {}",
        "(a) = 1",
        "a?.b.c()",
        "a?.[0]",
        "new.target",
        "import.meta",
        "async (x) => x",
        "async x => x",
        "(a, b) => a",
        "x => x",
        "`a${b}c${d}e`",
        "f`\\unicode`",
        "/(/",
        "a = b ? c : d => e",
        "({get: 1, set() {}})",
        "({a, b: 1, [c]: 2, \"d\": 3, 4: 5, ...e, f() {}, get g() {}, set h(v) {}, async *i() {}})",
        "await (x)"}) {
    // In a script `await` is an ordinary name, so `await (x)` is a call and must not trigger the
    // misplaced `await` error.
    SourceType type =
        std::string_view(source) == "await (x)" ? SourceType::js_script() : SourceType::js_module();
    ParseRun run(source, type);
    EXPECT_EQ(run.messages(), "") << source;
    EXPECT_FALSE(run.output.aborted) << source;
  }
}

TEST(ParserEntry, DiffMarkerWithAllThreeMarkers) {
  // The markers start at 0, 15 and 25: the first line takes 13 characters with its line break, `a`
  // and its break two more, and seven equals signs, a break, `b` and a break add ten.
  ParseRun run("<<<<<<< HEAD\na\n=======\nb\n>>>>>>> branch\n");
  ASSERT_EQ(run.output.errors.size(), 1u) << run.messages();
  const VelkDiagnostic& d = run.output.errors[0];
  EXPECT_EQ(d.message(), "Encountered diff marker");
  const Vec<LabeledSpan>& labels = *d.label_list();
  ASSERT_EQ(labels.size(), 3u);
  // `SourceSpan` takes an offset and a length, so 15, 7 covers 15 to 22. Each label covers the
  // seven marker characters and leaves out `HEAD` or `branch`.
  EXPECT_EQ(labels[0].span, SourceSpan(0, 7));
  EXPECT_TRUE(labels[0].primary);
  EXPECT_EQ(labels[0].label_text().value_or(""),
            "between this marker and `=======` is the code that we're merging into");
  EXPECT_EQ(labels[1].span, SourceSpan(15, 7));
  EXPECT_EQ(labels[1].label_text().value_or(""),
            "between this marker and `>>>>>>>` is the incoming code");
  EXPECT_EQ(labels[2].span, SourceSpan(25, 7));
  EXPECT_EQ(labels[2].label_text().value_or(""), "this marker concludes the conflict region");
  // Compares just the beginning, so the rest of the help can be reworded without touching this
  // test.
  EXPECT_TRUE(d.help_text()->starts_with("Conflict markers indicate"));
}

TEST(ParserEntry, DiffMarkerWithoutEndAndNotAtLineStart) {
  ParseRun incomplete("<<<<<<< HEAD\na\n");
  ASSERT_EQ(incomplete.output.errors.size(), 1u);
  // Without the other two markers the error is still reported, but with a single label and a
  // different help text.
  EXPECT_EQ(incomplete.output.errors[0].label_list()->size(), 1u);
  EXPECT_EQ(incomplete.output.errors[0].help_text().value_or(""),
            "This conflict marker appears to be incomplete (missing `=======` or `>>>>>>>`).\n"
            "Check if the conflict markers were accidentally modified or partially deleted.");
  ParseRun inline_marker("a <<<<<<< b");
  // Away from the start of a line the characters are ordinary operators. The text is still not a
  // valid expression, so the test does not ask for empty output; it only rules out the diff marker
  // message as the sole result.
  EXPECT_NE(inline_marker.messages(), "Encountered diff marker\n");
}

}  // namespace
}  // namespace velk
