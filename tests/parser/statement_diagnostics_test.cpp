// The diagnostics of statements, declarations, functions, patterns, classes and modules: message,
// labels and help, for the error families real code hits.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// One expected label of a diagnostic. Offsets are zero-based and half-open: in `if (a b) {}` the
// `b` is 6 to 7. Equal offsets mark a point between tokens, such as 5 to 5 just after the `1` of
// `a = 1 b = 2`.
struct Label {
  std::uint32_t start;
  std::uint32_t end;
  const char* text;  // null: a bare marker
  // Set where one label is the error and the other gives context: in `if (a b) {}` the `b` is
  // primary and the `(` that was opened is not. A lone label is expected to be unmarked, and so
  // are both labels of a duplicate export.
  bool primary = false;
};

// One row of a table: a source text and the whole diagnostic it must yield. The last field has a
// default, so a row names a source type only when it needs another one.
struct Case {
  const char* source;
  const char* message;
  // Labels are compared by position, so their order here must be the order in which the parser
  // attaches them. The list does not own its elements; they live until the end of the call
  // expression that spells them, so a Case must be checked within that call and not kept.
  std::initializer_list<Label> labels;
  const char* help;  // null: no help
  // Module code is the default, which makes it strict and lets `await` stand at the top level.
  // Cases that use such words as names have to ask for kScript.
  SourceType type = SourceType::js_module();
};

// For texts whose meaning depends on sloppy mode, for example `let`, `yield` or `await` used as
// ordinary names.
constexpr SourceType kScript = SourceType::js_script();

// The case's text yields exactly one diagnostic, the one described.
void check(const Case& c) {
  // Adds the source text to every failure reported below in this call; without it a failing row in
  // a long table could not be told from its neighbours.
  SCOPED_TRACE(c.source);
  ParseRun run(c.source, c.type);
  // A fatal assertion, because the next line indexes the first error. It returns from this
  // function alone, so check_all still goes on to the next case. The messages are printed to show
  // what was reported instead.
  ASSERT_EQ(run.output.errors.size(), 1u) << run.messages();
  // A reference into `run`, as is the label list below, so `run` has to outlive both.
  const VelkDiagnostic& d = run.output.errors[0];
  EXPECT_EQ(d.message(), c.message);
  if (c.help == nullptr) {
    // The streamed text is evaluated only when the expectation fails, that is when a help text is
    // present, so the dereference does not touch an empty optional.
    EXPECT_FALSE(d.help_text().has_value()) << *d.help_text();
  } else {
    EXPECT_EQ(d.help_text().value_or("<none>"), c.help);
  }
  const Vec<LabeledSpan>* labels = d.label_list();
  // A diagnostic without a label list fails here, so each Case needs at least the list to exist.
  ASSERT_NE(labels, nullptr);
  // Equal sizes are required before the loop, since it walks the expected labels and indexes the
  // actual ones with the same counter.
  ASSERT_EQ(labels->size(), c.labels.size());
  std::size_t i = 0;
  for (const Label& expected : c.labels) {
    // The counter moves on here, before the expectations print it, so the failure texts count
    // labels from one.
    const LabeledSpan& label = (*labels)[i++];
    EXPECT_EQ(label.span.offset, expected.start) << "label " << i;
    EXPECT_EQ(label.span.end(), expected.end) << "label " << i;
    EXPECT_EQ(label.primary, expected.primary) << "label " << i;
    if (expected.text == nullptr) {
      EXPECT_FALSE(label.label.has_value()) << "label " << i;
    } else {
      EXPECT_EQ(label.label_text().value_or("<none>"), expected.text) << "label " << i;
    }
  }
}

// Runs the rows in order and independently: each gets its own parse, and a fatal mismatch in one
// does not skip the rest.
void check_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) check(c);
}

// The messages of every diagnostic, in order, one per line.
void expect_messages(const char* source, const char* messages,
                     SourceType type = SourceType::js_module()) {
  ParseRun run(source, type);
  // Compares the joined text of all messages, where each message ends in a line break. An empty
  // string therefore asserts that the source parses without any diagnostic. Labels and help are
  // not looked at.
  EXPECT_EQ(run.messages(), messages) << source;
}

constexpr const char* kSemicolonHelp = "Try inserting a semicolon here";
constexpr const char* kSemicolon =
    "Expected a semicolon or an implicit semicolon after a statement, but found none";

TEST(StatementDiagnostics, AutomaticSemicolonInsertion) {
  // The marker is empty and sits at the end of the last token that fits, not at the token that
  // comes too early. In `throw a b` the `a` ends at 7 and `b` starts at 8, and 7 is expected. In
  // `if (a) let x = 1;` the marker is at 10, right after `let`.
  check_all({
      {"a = 1 b = 2", kSemicolon, {{5, 5, nullptr}}, kSemicolonHelp},
      {"var a = 1 var b", kSemicolon, {{9, 9, nullptr}}, kSemicolonHelp},
      {"let a = 1 2", kSemicolon, {{9, 9, nullptr}}, kSemicolonHelp},
      {"throw a b", kSemicolon, {{7, 7, nullptr}}, kSemicolonHelp},
      {"function f() { return a b }", kSemicolon, {{23, 23, nullptr}}, kSemicolonHelp},
      {"debugger x", kSemicolon, {{8, 8, nullptr}}, kSemicolonHelp},
      {"import a from 'm' b", kSemicolon, {{17, 17, nullptr}}, kSemicolonHelp},
      {"export { a } b", kSemicolon, {{12, 12, nullptr}}, kSemicolonHelp},
      // `let` read as a name: the statement end decides.
      {"if (a) let x = 1;", kSemicolon, {{10, 10, nullptr}}, kSemicolonHelp},
  });
  // A line break, `}`, `;` and the end of the text all end a statement.
  for (const char* ok : {"a = 1\nb = 2", "{ a = 1 }", "a = 1", "do x; while (y) z", "var a\nvar b",
                         "l: while (1) { break l\n}"}) {
    // `do x; while (y) z` passes although `z` is on the same line: the language inserts a
    // semicolon after the closing parenthesis of a do-while without needing a line break.
    expect_messages(ok, "");
  }
}

// A missing closing bracket gets two labels, the primary one on the token found and one on the
// bracket that was opened. A missing token that closes nothing, such as `;`, `:` or `from`, gets a
// single label.
TEST(StatementDiagnostics, ExpectedTokensAndBrackets) {
  // Found tokens are named by kind, so `b` is reported as `Identifier` and `'m'` as `string`. The
  // end of the text is an empty span at its full length, trailing blanks included: `switch (a) {
  // case 1: ` is 21 characters long and is marked at 21 to 21. Class fields miss a plain `;` and
  // do not use the statement message with its help.
  check_all({
      {"if (a b) {}",
       "Expected `)` but found `Identifier`",
       {{6, 7, "`)` expected", true}, {3, 4, "Opened here"}},
       nullptr},
      {"{ a",
       "Expected `}` but found `EOF`",
       {{3, 3, "`}` expected", true}, {0, 1, "Opened here"}},
       nullptr},
      {"switch (a) { case 1: ",
       "Expected `}` but found `EOF`",
       {{21, 21, "`}` expected", true}, {11, 12, "Opened here"}},
       nullptr},
      {"for (;)", "Expected `;` but found `)`", {{6, 7, "`;` expected"}}, nullptr},
      {"for ()", "Expected `;` but found `)`", {{5, 6, "`;` expected"}}, nullptr},
      {"for (x in y; ;) {}",
       "Expected `)` but found `;`",
       {{11, 12, "`)` expected", true}, {4, 5, "Opened here"}},
       nullptr},
      {"do {} while", "Expected `(` but found `EOF`", {{11, 11, "`(` expected"}}, nullptr},
      {"function f(a b) {}",
       "Expected `,` or `)` but found `Identifier`",
       {{13, 14, "`,` or `)` expected", true}, {10, 11, "Opened here"}},
       nullptr},
      {"let [a b] = c",
       "Expected `,` or `]` but found `Identifier`",
       {{7, 8, "`,` or `]` expected", true}, {4, 5, "Opened here"}},
       nullptr},
      {"let {a b} = c",
       "Expected `,` or `}` but found `Identifier`",
       {{7, 8, "`,` or `}` expected", true}, {4, 5, "Opened here"}},
       nullptr},
      {"let {\"a\"} = b", "Expected `:` but found `}`", {{8, 9, "`:` expected"}}, nullptr},
      {"function if() {}",
       "Expected `Identifier` but found `if`",
       {{9, 11, "`Identifier` expected"}},
       nullptr},
      {"class A { x = 1 y = 2 }",
       "Expected `;` but found `Identifier`",
       {{16, 17, "`;` expected"}},
       nullptr},
      {"class A extends B, C {}",
       "Expected `{` but found `,`",
       {{17, 18, "`{` expected"}},
       nullptr},
      {"class A { constructor = 1 }",
       "Expected `(` but found `=`",
       {{22, 23, "`(` expected"}},
       nullptr},
      {"import {a b} from 'm'",
       "Expected `,` or `}` but found `Identifier`",
       {{10, 11, "`,` or `}` expected", true}, {7, 8, "Opened here"}},
       nullptr},
      {"import ;", "Expected `from` but found `;`", {{7, 8, "`from` expected"}}, nullptr},
      {"import a 'm'", "Expected `from` but found `string`", {{9, 12, "`from` expected"}}, nullptr},
      {"export * 'm'", "Expected `from` but found `string`", {{9, 12, "`from` expected"}}, nullptr},
  });
}

TEST(StatementDiagnostics, UnexpectedTokens) {
  // Here the marker covers the offending token itself and names no alternative. In `import a, b
  // from 'm'` it is the `b` at 10, since only `{` or `*` may follow that comma. In `export async
  // x` it is `async` at 7 to 12, not the `x` after it, and in `break 1` the number is rejected as
  // a label rather than reported as a missing semicolon.
  check_all({
      {"}", "Unexpected token", {{0, 1, nullptr}}, nullptr},
      {"@dec let x", "Unexpected token", {{5, 8, nullptr}}, nullptr},
      {"import a, b from 'm'", "Unexpected token", {{10, 11, nullptr}}, nullptr},
      {"export { a } from x", "Unexpected token", {{18, 19, nullptr}}, nullptr},
      {"import source x 'm'", "Unexpected token", {{16, 19, nullptr}}, nullptr},
      {"switch (a) { x }", "Unexpected token", {{13, 14, nullptr}}, nullptr},
      {"class A { @dec }", "Unexpected token", {{15, 16, nullptr}}, nullptr},
      {"break 1", "Unexpected token", {{6, 7, nullptr}}, nullptr},
      {"export async x", "Unexpected token", {{7, 12, nullptr}}, nullptr},
      // A class method needs a body in JavaScript.
      {"class A { m() }", "Unexpected token", {{14, 15, nullptr}}, nullptr},
  });
}

// The body of `if`, `while` or a label is a statement, not a declaration. Whether `let` starts a
// declaration there depends on the next token: `let [` does, while `let x` reads `let` as a name
// and ends in the semicolon error instead.
TEST(StatementDiagnostics, SingleStatementPositions) {
  constexpr const char* kLexicalHelp = "Wrap this declaration in a block statement";
  // The spans differ by kind. A lexical declaration is marked whole with its semicolon: `let [b] =
  // c;` runs from 7 to 19. A class is marked up to its opening brace, 7 to 15 in `if (a) class B
  // {}`. An async or generator function is marked up to the end of its parameter list, so its body
  // is left out.
  check_all({
      {"if (a) let [b] = c;",
       "Lexical declaration cannot appear in a single-statement context",
       {{7, 19, nullptr}},
       kLexicalHelp},
      {"while (a) const b = 1;",
       "Lexical declaration cannot appear in a single-statement context",
       {{10, 22, nullptr}},
       kLexicalHelp},
      {"l: using x = y;",
       "Lexical declaration cannot appear in a single-statement context",
       {{3, 15, nullptr}},
       kLexicalHelp},
      {"if (a) class B {}",
       "Invalid class declaration",
       {{7, 15, nullptr}},
       "Classes can only be declared at top level or inside a block"},
      {"if (a) async function f() {}",
       "Async functions can only be declared at the top level or inside a block",
       {{7, 25, nullptr}},
       nullptr},
      {"while (a) function* g() {}",
       "Generators can only be declared at the top level or inside a block",
       {{10, 23, nullptr}},
       nullptr},
  });
  // Plain functions in these positions are a sloppy mode allowance, hence the script type below.
  // In `if (a) let\nx = 1` the line break ends the statement `let`, and `x = 1` is a separate
  // statement after the `if`.
  for (const char* ok : {"if (a) var x = 1;", "if (a) function f() {}", "{ let x; const y = 1; }",
                         "l: function f() {}", "if (a) let\nx = 1", "if (a) let;"}) {
    expect_messages(ok, "", kScript);
  }
}

TEST(StatementDiagnostics, StatementErrors) {
  check_all({
      {"try {}",
       "Missing catch or finally clause",
       {{6, 6, nullptr}},
       "Either unwrap this try block or add catch / finally clause"},
      {"return 1",
       "A 'return' statement can only be used within a function body.",
       {{0, 6, nullptr}},
       nullptr},
      {"throw\nnew Error()",
       "Illegal newline after throw",
       {{0, 5, "throw starts here"}, {6, 9, "A newline is not expected here"}},
       nullptr},
      {"switch (x) { case 1: using y = z; }",
       "Using declaration cannot appear in the bare case statement.",
       {{21, 33, nullptr}},
       "Wrap this declaration in a block statement"},
      {"do {} wh\\u0069le (x)",
       "Keywords cannot contain escape characters",
       {{6, 16, nullptr}},
       nullptr},
  });
  // Inside a function `return` is fine, and a line break ends its argument.
  expect_messages("function f() { return\nx }", "");
  // The option lifts the rule for the whole text.
  ParseOptions options;
  // Has to be set before the run below is built, since the constructor receives the options
  // together with the text.
  options.allow_top_level_return = true;
  ParseRun run("return 1", SourceType::js_script(), options);
  EXPECT_EQ(run.messages(), "");
}

TEST(StatementDiagnostics, ForStatements) {
  const char* const kForOfHelp = "Did you mean to use a for...of statement?";
  // The mark covers the part of the head that breaks the rule: `let.x` as a whole at 5 to 10, or
  // the declaration `using x` without the `in`. For `for await (;;);` it runs from `for` to the
  // closing parenthesis, 0 to 14, because the kind of loop is wrong and not one token. `const x`
  // needs an initializer here because the head has semicolons; in a `for...of` head it needs none.
  check_all({
      {"for (async of x);",
       "The left-hand side of a `for...of` statement may not be `async`",
       {{5, 10, nullptr}},
       "Did you mean to use a for await...of statement?"},
      {"for (let.x of y);",
       "The left-hand side of a `for...of` statement may not start with `let`",
       {{5, 10, nullptr}},
       nullptr,
       kScript},
      {"for (using x in y);",
       "The left-hand side of a for...in statement cannot be an using declaration.",
       {{5, 12, nullptr}},
       kForOfHelp},
      {"async function f() { for (await using x in y); }",
       "The left-hand side of a for...in statement cannot be an await using declaration.",
       {{26, 39, nullptr}},
       kForOfHelp},
      {"for await (;;);",
       "await can only be used in conjunction with `for...of` statements",
       {{0, 14, nullptr}},
       kForOfHelp},
      {"for await (x of y);",
       "`await` is only allowed within async functions and at the top levels of modules",
       {{4, 9, nullptr}},
       "Either remove this `await` or add the `async` keyword to the enclosing function",
       kScript},
      {"for (const x;;);",
       "Missing initializer in const declaration",
       {{11, 12, nullptr}},
       "Add an initializer (e.g. ` = undefined`) here"},
      {"for (using x;;);",
       "Using declarations must have an initializer.",
       {{11, 12, nullptr}},
       "Add an initializer (e.g. ` = undefined`) here"},
  });
  // `using of` followed by neither `=` nor an annotation names `using`, iterating over `of x`.
  expect_messages("for (using of of x);", "Expected `)` but found `Identifier`\n");
  // A concise arrow body stays in the head, without `in`; after a block body the ban holds again.
  expect_messages("for (x = () => a in b;;);", "Cannot assign to this expression\n", kScript);
  // With `in` banned again after the block body, the left side is the sequence `a => {}, b`, which
  // cannot be assigned to. If the ban were not restored, `b in c` would be read as an operator and
  // the head would be an ordinary three-part one without an error.
  expect_messages("for (a => {}, b in c;;);", "Cannot assign to this expression\n", kScript);
  // Near misses of the rules above. `async.x` passes because the ban is on a bare `async` before
  // `of`. In `for (using of x);` the word `using` is a name that is looped over `x`. In `for (a in
  // b in c);` the first `in` belongs to the loop and the second is an operator on its right side.
  for (const char* ok :
       {"for (async.x of y);", "for (let in o);", "for (using of x);", "for (using x of y);",
        "for (const x of y);", "for (var x in y);", "for (a in b in c);", "for (;;);"}) {
    expect_messages(ok, "", kScript);
  }
  // The ban on a bare `async` holds for a plain `for` and not for `for await`. This one runs as a
  // module, where `await` is allowed at the top level.
  expect_messages("for await (async of x);", "");
}

TEST(StatementDiagnostics, VariableDeclarations) {
  constexpr const char* kInitializerHelp = "Add an initializer (e.g. ` = undefined`) here";
  // The mark lies on the name or pattern that lacks the initializer, 6 to 7 for `const x;` and 4
  // to 7 for `let [a];`. A plain `var x;` needs no value, yet `var {a};` does, because a pattern
  // has to take something apart.
  check_all({
      {"const x;", "Missing initializer in const declaration", {{6, 7, nullptr}}, kInitializerHelp},
      {"let [a];",
       "Missing initializer in destructuring declaration",
       {{4, 7, nullptr}},
       kInitializerHelp},
      {"var {a};",
       "Missing initializer in destructuring declaration",
       {{4, 7, nullptr}},
       kInitializerHelp},
      {"using {a} = b;",
       "Using declarations may not have binding patterns.",
       {{6, 9, nullptr}},
       nullptr},
      {"using x;",
       "Using declarations must have an initializer.",
       {{6, 7, nullptr}},
       kInitializerHelp},
  });
  // One declarator can break three rules at once, and each is reported without stopping the parse.
  // The order of the lines is part of the expectation. check cannot be used for this text, since
  // it demands exactly one diagnostic.
  expect_messages("using {a};",
                  "Missing initializer in destructuring declaration\n"
                  "Using declarations may not have binding patterns.\n"
                  "Using declarations must have an initializer.\n");
}

TEST(StatementDiagnostics, FunctionsAndPatterns) {
  // What follows the comma after a rest decides the error. In `f(...a, b)` another parameter
  // follows and the rest itself is marked, 11 to 15. In `f(a, ...b,)` the list ends and the comma
  // is marked, 18 to 19. For `[...a = 1]` the mark is `a = 1` at 8 to 13, without the dots.
  check_all({
      {"function () {}",
       "Expected function name",
       {{9, 10, nullptr}},
       "Function name is required in function declaration or named export"},
      {"function f(...a, b) {}",
       "A rest parameter must be last in a parameter list",
       {{11, 15, nullptr}},
       nullptr},
      {"function f(a, ...b,) {}",
       "A rest parameter or binding pattern may not have a trailing comma.",
       {{18, 19, nullptr}},
       "Remove the trailing comma here"},
      {"let [a, ...b,] = c",
       "A rest parameter or binding pattern may not have a trailing comma.",
       {{12, 13, nullptr}},
       "Remove the trailing comma here"},
      {"let [...a, b] = c",
       "A rest element must be last in a destructuring pattern",
       {{5, 9, nullptr}},
       nullptr},
      {"let {...{a}} = b",
       "Invalid rest element",
       {{8, 11, nullptr}},
       "Expected identifier in rest element"},
      {"let [...a = 1] = b",
       "A rest element cannot have an initializer.",
       {{8, 13, nullptr}},
       nullptr},
      {"function f(@d x) {}", "Decorators are not valid here.", {{11, 13, nullptr}}, nullptr},
      {"function f(public x) {}",
       "Parameter modifiers can only be used in TypeScript files.",
       {{11, 17, nullptr}},
       "No modifiers are allowed here."},
  });
  // The name that a plain declaration must have is optional after `export default`.
  expect_messages("export default function () {}", "");
  // The bare `[c]` is fine as a parameter, because the caller supplies its value; the same pattern
  // in `let [a];` needs an initializer.
  expect_messages("function f(a = 1, {b} = {}, [c]) {}", "");
}

// A declaration's name belongs to the surrounding function, so `function await() {}` inside an
// async function fails although it is not async itself. All cases are scripts, because module code
// reserves both words everywhere and would hide the effect of the context.
TEST(StatementDiagnostics, AwaitAndYieldMisuse) {
  check_all({
      {"(async function await() {})",
       "Cannot use `await` as an identifier in an async context",
       {{16, 21, nullptr}},
       nullptr,
       kScript},
      {"async function f() { function await() {} }",
       "Cannot use `await` as an identifier in an async context",
       {{30, 35, nullptr}},
       nullptr,
       kScript},
      {"function* g() { function yield() {} }",
       "Cannot use `yield` as an identifier in a generator context",
       {{25, 30, nullptr}},
       nullptr,
       kScript},
      {"async function f() { let {await} = x }",
       "Cannot use `await` as an identifier in an async context",
       {{26, 31, nullptr}},
       nullptr,
       kScript},
      {"function* g() { var {yield} = x }",
       "Cannot use `yield` as an identifier in a generator context",
       {{21, 26, nullptr}},
       nullptr,
       kScript},
      // A function expression's own name lies inside it.
      {"(function* yield() {})",
       "Cannot use `yield` as an identifier in a generator context",
       {{11, 16, nullptr}},
       nullptr,
       kScript},
  });
  // Outside those contexts the words are names.
  for (const char* ok : {"function await() {}", "function yield() {}", "var {await} = x",
                         "function f(yield) {}", "function* g() { (function yield() {}) }"}) {
    // The last text is the counterpart of the failing `function* g() { function yield() {} }`. In
    // parentheses the inner function is an expression, so its name is judged by that function,
    // which is no generator.
    expect_messages(ok, "", kScript);
  }
}

TEST(StatementDiagnostics, ClassMembers) {
  // Accessor errors about the parameter count mark the whole list with its parentheses, 15 to 18
  // for `get x(a)`. A lone rest in a setter has the right count, so it gets a message of its own
  // and just `...a` is marked. Quoted names count like plain ones: `'constructor'` is caught as a
  // field name and its span of 10 to 23 includes the quotes.
  check_all({
      {"class A { get x(a) {} }",
       "A 'get' accessor must not have any formal parameters.",
       {{15, 18, nullptr}},
       "Remove these parameters here"},
      // A rest parameter is a parameter too.
      {"class A { get x(...a) {} }",
       "A 'get' accessor must not have any formal parameters.",
       {{15, 21, nullptr}},
       "Remove these parameters here"},
      {"class A { set x() {} }",
       "A 'set' accessor must have exactly one parameter.",
       {{15, 17, nullptr}},
       "Remove parameters except the first one here"},
      {"class A { set x(a, b) {} }",
       "A 'set' accessor must have exactly one parameter.",
       {{15, 21, nullptr}},
       "Remove parameters except the first one here"},
      {"class A { set x(...a) {} }",
       "A 'set' accessor cannot have rest parameter.",
       {{16, 20, nullptr}},
       nullptr},
      {"class A { get constructor() {} }",
       "Constructor can't have get/set modifier",
       {{14, 25, nullptr}},
       nullptr},
      {"class A { async constructor() {} }",
       "Constructor can't be an async method",
       {{16, 27, nullptr}},
       nullptr},
      {"class A { *constructor() {} }",
       "Constructor can't be a generator",
       {{11, 22, nullptr}},
       nullptr},
      {"class A { static prototype() {} }",
       "Classes may not have a static property named 'prototype'",
       {{17, 26, nullptr}},
       nullptr},
      {"class A { static prototype = 1 }",
       "Classes may not have a static property named 'prototype'",
       {{17, 26, nullptr}},
       nullptr},
      {"class A { static constructor = 1 }",
       "Classes can't have a field named 'constructor'",
       {{17, 28, nullptr}},
       nullptr},
      {"class A { 'constructor' = 1 }",
       "Classes can't have a field named 'constructor'",
       {{10, 23, nullptr}},
       nullptr},
      {"class A { accessor 'constructor' = 1 }",
       "Classes may not have a field named 'constructor'",
       {{19, 32, nullptr}},
       nullptr},
      {"class A { #constructor() {} }",
       "Classes can't have an element named '#constructor'",
       {{10, 22, nullptr}},
       nullptr},
      // The second `static` is the name, so `x` follows a field on the same line.
      {"class A { static static x }",
       "Expected `;` but found `Identifier`",
       {{24, 25, "`;` expected"}},
       nullptr},
      {"class A { async get x() {} }",
       "'async' modifier cannot be used here.",
       {{10, 15, nullptr}},
       nullptr},
      {"class A { static static() {} static {} export x }",
       "'export' modifier cannot appear on class elements of this kind.",
       {{39, 45, nullptr}},
       nullptr},
      {"class A { const x = 1 }",
       "A class member cannot have the 'const' keyword.",
       {{10, 15, nullptr}},
       "Did you mean `readonly`?"},
      {"class A { @d static {} }", "Decorators are not valid here.", {{10, 12, nullptr}}, nullptr},
      // A static block reads `await` as in an async function: here it lacks its operand.
      {"class A { static { await; } }", "Unexpected token", {{24, 25, nullptr}}, nullptr},
      {"@d async class A {}",
       "'async' modifier cannot be used here.",
       {{3, 8, nullptr}},
       "Allowed modifiers are: declare, abstract"},
  });
  // Words like `get`, `static` and `async` are plain names when a parameter list or the end of the
  // member follows. The ban on `constructor` as a field name does not reach methods, so `static
  // constructor() {}` passes. A setter parameter with a default still counts as exactly one, and a
  // line break ends a field as a semicolon does.
  for (const char* ok : {"class A { get() {} set() {} static() {} async() {} }",
                         "class A { static constructor() {} 'constructor'() {} }",
                         "class A { static accessor constructor = 1 }", "class A { static }",
                         "class A { x = 1\n y = 2; #z; }", "class A { get\nx() {} static\ny }",
                         "class A { set x(a = 1) {} }", "class A { static async *#m() {} }",
                         "class A { 'a'() {} 1() {} [b]() {} }"}) {
    expect_messages(ok, "");
  }
}

// The initializer stops after the `1`, so the comma at 15 is found where the field should end. It
// is reported as a missing `;`, like any other token on the same line.
TEST(StatementDiagnostics, ClassFieldInitializerIsOneAssignment) {
  // Read as a sequence, the text would assign a global `y` when the class is built.
  check({"class A { x = 1, y = 2 }",
         "Expected `;` but found `,`",
         {{15, 16, "`;` expected"}},
         nullptr});
}

TEST(StatementDiagnostics, RepeatedModifiers) {
  // The second `async` at 23 is a repeated modifier because `m` follows as the method's name. This
  // differs from `static static x` above, where the second `static` is taken as the name.
  check_all({
      {"class A { static async async m() {} }",
       "'async' modifier already seen.",
       {{23, 28, nullptr}},
       "Remove the duplicate modifier."},
  });
}

// Duplicates are found by exported name, not by local name: in `export { a, b as a }` the clash is
// between the `a` at 9 and the alias at 17. Both places are marked in source order and neither is
// primary.
TEST(StatementDiagnostics, Modules) {
  // The help texts are built from the source, so `if as x` and the `x` of `export using x = y;`
  // come back in them. Strings and reserved words fail in an export without `from` because there
  // they would have to name a local binding. Attribute keys are compared too, and the second
  // `type` at 39 is reported against the first at 25.
  check_all({
      {"export let a; export let a;",
       "Duplicated export 'a'",
       {{11, 12, "Export has already been declared here"},
        {25, 26, "It cannot be redeclared here"}},
       nullptr},
      {"export { a, b as a };",
       "Duplicated export 'a'",
       {{9, 10, "Export has already been declared here"}, {17, 18, "It cannot be redeclared here"}},
       nullptr},
      {"export default 1; export default 2;",
       "Duplicated default export",
       {{7, 14, nullptr}, {25, 32, nullptr}},
       nullptr},
      {"export { \"a\" }",
       "A string literal cannot be used as an exported binding without `from`",
       {{9, 12, nullptr}},
       "Did you mean `export { \"a\" as \"a\" } from 'some-module'`?"},
      {"export { if as x }",
       "A reserved word cannot be used as an exported binding without `from`",
       {{9, 11, nullptr}},
       "Did you mean `export { if as x } from 'some-module'`?"},
      {"export import a from 'm'", "Unexpected export.", {{7, 24, nullptr}}, nullptr},
      {"import { default } from 'm'",
       "Identifier expected. 'default' is a reserved word that cannot be used here.",
       {{9, 16, nullptr}},
       nullptr},
      {"import { 'x' } from 'm'", "Identifier expected.", {{9, 12, nullptr}}, nullptr},
      {"import x from 'm' with { type: 'json', type: 'css' }",
       "Identifier `type` has already been declared",
       {{25, 29, "`type` has already been declared here"},
        {39, 43, "It can not be redeclared here"}},
       nullptr},
      {"export using x = y;",
       "Using declarations cannot be exported directly.",
       {{7, 19, nullptr}},
       "Remove the `export` here and add `export { x }` as a separate statement to export the "
       "declaration"},
      {"@a export @b class C {}",
       "Decorators may not appear after 'export' or 'export default' if they also appear before "
       "'export'.",
       {{10, 12, nullptr}},
       nullptr},
      {"export default @a function f() {}",
       "Decorators are not valid here.",
       {{15, 17, nullptr}},
       nullptr},
      {"import x = require('m');",
       "'import ... =' can only be used in TypeScript files.",
       {{0, 24, nullptr}},
       "TypeScript transforms 'import ... =' to 'const ... ='"},
  });
  // With `from`, `if` names something in the other module and passes. `import { "x" as y }` passes
  // because the alias gives a usable local name, which the failing `import { 'x' }` lacks.
  // `source` is a plain default binding when `from` follows it directly and a phase keyword when a
  // name comes first. `import('m',)` is a call expression, not a declaration.
  for (const char* ok :
       {"export { a as \"b\" }; let a;", "export { let }", "export { if } from 'm'",
        "import { \"x\" as y } from 'm'", "import('m',)", "import('m', o,)",
        "import x from 'm'\nassert\n{}", "export * as ns from 'm'", "import a, * as ns from 'm'",
        "import a, { b as c, } from 'm'", "import source from 'm'", "import source x from 'm'",
        "import defer * as ns from 'm'", "import {} from 'm'"}) {
    expect_messages(ok, "");
  }
}

// The TypeScript forms of the statement, class and module grammar.
TEST(StatementDiagnostics, TypeScriptForms) {
  // The file name's extension selects TypeScript. The result is dereferenced unchecked, so the
  // name has to keep an extension that is recognised.
  const SourceType ts = *SourceType::from_file_name("a.ts");
  // For modifiers in the wrong order the later word is marked, `static` at 19 to 25, since it is
  // the one that should come first. Repeated `implements` clauses mark both keywords equally,
  // whereas a late `extends` is primary over the `implements` before it. The `!` of a definite
  // assignment is valid with a type and without an initializer, so either slip marks the `!` at 5.
  check_all({
      {"import type { type X } from 'm'",
       "The 'type' modifier cannot be used on a named import when 'import type' is used on its "
       "import statement.",
       {{14, 18, nullptr}},
       "Remove this 'type' modifier",
       ts},
      {"export type { type T }",
       "The 'type' modifier cannot be used on a named export when 'export type' is used on its "
       "export statement.",
       {{14, 18, nullptr}},
       "Remove this 'type' modifier",
       ts},
      {"class A implements I implements J {}",
       "'implements' clause already seen",
       {{8, 18, nullptr}, {21, 31, nullptr}},
       "Merge the two 'implements' clauses into one by a ','",
       ts},
      {"class A implements I extends B {}",
       "'extends' clause must precede 'implements' clause",
       {{8, 18, "'implements' clause found here"}, {21, 28, "'extends' clause found here", true}},
       "Move the 'extends' clause before the 'implements' clause",
       ts},
      {"class A { readonly static [k: string]: any }",
       "'static' modifier must precede 'readonly' modifier.",
       {{19, 25, nullptr}},
       nullptr,
       ts},
      {"let x!: number = 1;",
       "Declarations with initializers cannot also have definite assignment assertions.",
       {{5, 6, nullptr}},
       nullptr,
       ts},
      {"let x!;",
       "Declarations with definite assignment assertions must also have type annotations.",
       {{5, 6, nullptr}},
       nullptr,
       ts},
  });
  // `type` is a modifier or a name depending on what follows. `import type from 'm'` binds a
  // default import called `type`; `{ type as }` is a type import of `as`; `{ type as as }` imports
  // `type` under the name `as`. A static `prototype` is accepted in a `declare class`, although
  // the JavaScript cases reject it.
  for (const char* ok :
       {"import type X from 'm'; import type { Y } from 'm'; import type from 'm';",
        "import { type as } from 'm'; import { type as as } from 'm';", "export = foo",
        "export as namespace Lib", "const enum E { A }", "declare class A { static prototype: n }",
        "export declare const x: number", "import type X = require('m')",
        "function f(this: Foo, x?: number) {}", "class C { constructor(private x: number) {} }",
        "export default interface I {}", "class A<T> extends B<T> implements I<T> {}",
        "export import a = b.c;"}) {
    expect_messages(ok, "", ts);
  }
}

}  // namespace
}  // namespace velk
