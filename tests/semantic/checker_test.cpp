// The early-error checks, switched on: per family of checks a table of programs with the exact
// findings. A finding renders as its message, " (help: ...)", " [code]" and, per label, the
// source text it covers with "=label text" when the label has a text.

#include <gtest/gtest.h>

#include "checker_run.h"

namespace velk::testing {
namespace {

// Runs small programs through the parser and the early-error checks and compares the rendered
// findings, text and order included, with what a table expects. Most tests fill an array of cases
// and pass it to `run_cases`, which also demands that the parser itself had nothing to report. The
// tests that need a changed tree, special parse options or a program the parser refuses drive
// CheckedRun or the builder directly. Every program gets its own arena and builder, so cases do
// not influence each other and can be reordered freely.
constexpr SourceType kScript = SourceType::js_script();
constexpr SourceType kModule = SourceType::js_module();
constexpr SourceType kJsxModule{Language::JavaScript, ModuleKind::Module, LanguageVariant::Jsx};
// The module kind makes all code under this type strict, so a bare `with (a) {}` is a finding here
// without any directive.
constexpr SourceType kTs{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard};
constexpr SourceType kTsx{Language::TypeScript, ModuleKind::Module, LanguageVariant::Jsx};
// In a definition file nothing needs a body, so `class C { m(): void; }` passes here and fails
// under `kTs`.
constexpr SourceType kDts{Language::TypeScriptDefinition, ModuleKind::Module,
                          LanguageVariant::Standard};

// Holds plain pointers. Expected texts composed at run time live in a local string of the test,
// which has to outlive the call to `run_cases`.
struct Case {
  SourceType type;
  const char* source;
  const char* expected;  // the rendered findings, one per line
};

// Uses EXPECT throughout, so one wrong case does not hide the ones after it. The source is printed
// with a failure because the index would say little.
void run_cases(const Case* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    CheckedRun run(c.source, c.type);
    // An error from the parser would mean the program never tested the checks alone. Programs the
    // parser refuses therefore cannot go through this function.
    EXPECT_EQ(std::string_view(run.parse_errors()), "") << c.source;
    // The comparison is exact: each finding ends in a newline, an empty text means no finding, and
    // two findings in the wrong order fail.
    EXPECT_EQ(std::string_view(run.errors()), c.expected) << c.source;
  }
}

// Takes the length from the array type, so adding a row needs no count to be updated. It accepts
// real arrays only, not pointers.
template <std::size_t N>
void run_cases(const Case (&cases)[N]) {
  run_cases(cases, N);
}

// Starts with a space because it is appended directly to a message, the way `render` joins the
// two.
constexpr const char* kBreakHelp =
    " (help: A `break` statement can only be used within an enclosing iteration or switch "
    "statement.)";

// A repeated `let` is found while names are bound, so it is reported with the checks off too.
// Switched on, the other findings appear around it in source order. The `with` draws none, since
// the script is sloppy.
TEST(CheckerTest, SwitchedOffByDefaultLeavesOnlyRedeclarations) {
  const char* source = "break; continue; with (a) {} let a; let a; new.target;";
  CheckedRun off(source, kScript, false);
  EXPECT_EQ(std::string_view(off.messages()), "Identifier `a` has already been declared\n");
  CheckedRun on(source, kScript, true);
  EXPECT_EQ(std::string_view(on.messages()),
            "Illegal break statement\n"
            "Illegal continue statement: no surrounding iteration statement\n"
            "Identifier `a` has already been declared\n"
            "Unexpected new.target expression\n");
}

TEST(CheckerTest, JumpTargets) {
  // The label covers the whole statement, so the programs with a stray `break;` can share this
  // text. The rows borrow its characters through c_str().
  const std::string break_at = std::string("Illegal break statement") + kBreakHelp + " @`break;`\n";
  // A function or static block hides the loops around it: a plain `break` there is illegal, while
  // a labelled jump says that it cannot cross the boundary. `continue` is stricter than `break`,
  // as its label must belong to a loop. In `b: c: for (;;) continue b;` the label `b` reaches the
  // loop through `c`, but `a: if (x) continue a;` fails even though a `while` surrounds it.
  const Case cases[] = {
      {kScript, "break;", break_at.c_str()},
      {kScript, "function f() { break; }", break_at.c_str()},
      {kScript, "while (x) { () => { break; }; }", break_at.c_str()},
      {kScript, "class A { static { while (x) { break; } break; } }", break_at.c_str()},
      {kScript, "while (x) { break; } switch (x) { case 1: break; } do break; while (x);", ""},
      {kScript, "a: function f() { break a; }",
       "Jump target cannot cross function boundary. @`a`\n"},
      {kScript, "break b;", "Use of undefined label @`b`\n"},
      {kScript, "a: { break a; } b: c: { break b; }", ""},
      {kScript, "while (x) { a: if (x) continue a; }",
       "A `continue` statement can only jump to a label of an enclosing `for`, `while` or `do "
       "while` statement. @`a`=This is an non-iteration statement @`a`=for this label\n"},
      {kScript, "a: while (x) continue a; b: c: for (;;) continue b;", ""},
      {kScript, "a: while (x) { () => { continue a; }; }",
       "Jump target cannot cross function boundary. @`a`\n"},
      {kScript, "while (x) continue c;", "Use of undefined label @`c`\n"},
      {kScript, "continue;",
       "Illegal continue statement: no surrounding iteration statement (help: A `continue` "
       "statement can only be used within an enclosing `for`, `while` or `do while` ) "
       "@`continue;`\n"},
      {kScript, "switch (x) { case 1: continue; }",
       "Illegal continue statement: no surrounding iteration statement (help: A `continue` "
       "statement can only be used within an enclosing `for`, `while` or `do while` ) "
       "@`continue;`\n"},
  };
  run_cases(cases);
}

TEST(CheckerTest, LabelsSwitchAndWith) {
  // A label clashes only with the same label around it: one after the other is fine, and a
  // function body starts afresh. Three `default` clauses give one finding, not two. The last three
  // rows reach strict code in different ways, by directive, by module and by TypeScript module.
  const Case cases[] = {
      {kScript, "a: { a: ; }",
       "Label `a` has already been declared @`a`=`a` has already been declared here @`a`=It can "
       "not be redeclared here\n"},
      {kScript, "a: { b: { a: x; } }",
       "Label `a` has already been declared @`a`=`a` has already been declared here @`a`=It can "
       "not be redeclared here\n"},
      {kScript, "a: { function f() { a: x; } } a: ;", ""},
      {kScript, "switch (x) { default: default: default: }",
       "Identifier `default` has already been declared @`default:`=`default` has already been "
       "declared here @`default:`=It can not be redeclared here\n"},
      {kScript, "switch (x) { case 1: default: case 2: }", ""},
      {kScript, "with (a) {}", ""},
      {kScript, "\"use strict\"; with (a) {}", "'with' statements are not allowed @`with`\n"},
      {kModule, "with (a) {}", "'with' statements are not allowed @`with`\n"},
      {kTs, "with (a) {}", "'with' statements are not allowed @`with`\n"},
  };
  run_cases(cases);
}

// Which help text appears depends on the strictness of the code, not on the statement around the
// function.
TEST(CheckerTest, FunctionDeclarationsInStatementPosition) {
  constexpr const char* kStrict =
      "Invalid function declaration (help: In strict mode code, functions can only be declared "
      "at top level or inside a block) @`function f() {}`\n";
  constexpr const char* kSloppy =
      "Invalid function declaration (help: In non-strict mode code, functions can only be "
      "declared at top level, inside a block, or as the body of an if statement) @`function f() "
      "{}`\n";
  // Sloppy code accepts a function as the body of an `if` or behind a label, but not as the body
  // of a loop or `with`. The check looks through labels, so `while (x) a: b: function f() {}`
  // still counts as a loop body. In strict code the `if` and label forms are refused too.
  const Case cases[] = {
      {kScript, "if (x) function f() {}", ""},
      {kScript, "if (x) ; else function f() {}", ""},
      {kScript, "\"use strict\"; if (x) function f() {}", kStrict},
      {kScript, "while (x) function f() {}", kSloppy},
      {kScript, "do function f() {} while (x);", kSloppy},
      {kScript, "for (;;) function f() {}", kSloppy},
      {kScript, "for (x in y) function f() {}", kSloppy},
      {kScript, "for (x of y) function f() {}", kSloppy},
      {kScript, "with (x) function f() {}", kSloppy},
      {kScript, "a: function f() {}", ""},
      {kScript, "while (x) a: b: function f() {}", kSloppy},
      {kScript, "\"use strict\"; a: function f() {}", kStrict},
  };
  run_cases(cases);
}

TEST(CheckerTest, ForInAndForOfHeads) {
  // One old form survives: `for (var a = 1 in b)` in sloppy code. It needs `var`, a plain name and
  // `in`; replacing any of these with `let`, a pattern or `of`, or adding a strict directive,
  // brings the finding back. The label covers the declaration up to its initialiser, without the
  // rest of the head.
  const Case cases[] = {
      {kScript, "for (let a, b of c);",
       "Only a single declaration is allowed in a `for...of` statement @`let a, b`\n"},
      {kScript, "for (var a, b in c);",
       "Only a single declaration is allowed in a `for...in` statement @`var a, b`\n"},
      {kScript, "for (var a = 1 in b);", ""},
      {kScript, "\"use strict\"; for (var a = 1 in b);",
       "for-in loop variable declaration may not have an initializer @`var a = 1`\n"},
      {kScript, "for (let a = 1 in b);",
       "for-in loop variable declaration may not have an initializer @`let a = 1`\n"},
      {kScript, "for (var [a] = 1 in b);",
       "for-in loop variable declaration may not have an initializer @`var [a] = 1`\n"},
      {kScript, "for (var a = 1 of b);",
       "for-of loop variable declaration may not have an initializer @`var a = 1`\n"},
  };
  run_cases(cases);
}

TEST(CheckerTest, Expressions) {
  // The label covers the expression itself, so the same text serves the top level, an arrow
  // function and a computed key.
  constexpr const char* kNewTarget =
      "Unexpected new.target expression (help: new.target is only allowed in constructors and "
      "functions invoked using the `new` operator) @`new.target`\n";
  // Three plain `__proto__` properties give two findings, each pairing a property with the one
  // before it; computed keys, methods and shorthands do not set the prototype and are not counted.
  // An arrow function takes `new.target` from outside, and a computed key is evaluated outside the
  // class body. `delete` is judged through parentheses and `as`. In parameter defaults, `await`
  // and `yield` are refused unless a nested function of the right kind owns them.
  const Case cases[] = {
      {kScript, "({ __proto__: 1, '__proto__': 2, __proto__: 3 })",
       "Identifier `__proto__` has already been declared @`__proto__`=`__proto__` has already "
       "been declared here @`'__proto__'`=It can not be redeclared here\n"
       "Identifier `__proto__` has already been declared @`'__proto__'`=`__proto__` has already "
       "been declared here @`__proto__`=It can not be redeclared here\n"},
      {kScript, "({ __proto__: 1, ['__proto__']: 2, __proto__() {}, __proto__ })", ""},
      {kScript, "class A { m() { super.#x; } #x; }",
       "Private fields cannot be accessed on super @`super.#x`\n"},
      {kScript, "new.target", kNewTarget},
      {kScript, "() => new.target", kNewTarget},
      {kScript, "function f() { new.target; () => new.target; }", ""},
      {kScript, "class A { static { new.target } }", ""},
      // A field initialiser runs like a method: new.target is allowed there.
      {kScript, "class A { x = new.target; accessor y = new.target; z = () => new.target; }", ""},
      {kScript, "class A { [new.target] = 1; }", kNewTarget},
      {kScript, "import.meta",
       "Unexpected import.meta expression (help: import.meta is only allowed in module code) "
       "@`import.meta`\n"},
      {kModule, "import.meta", ""},
      {kScript, "\"use strict\"; delete x; delete ((x));",
       "Delete of an unqualified identifier in strict mode. @`x`\n"
       "Delete of an unqualified identifier in strict mode. @`x`\n"},
      {kScript, "delete x; delete x.y;", ""},
      {kScript, "class A { #x; m() { delete this.#x; delete this?.#x; } }",
       "The operand of a 'delete' operator cannot be a private identifier. @`this.#x`\n"
       "The operand of a 'delete' operator cannot be a private identifier. @`#x`\n"},
      {kTs, "delete (x as any);", "Delete of an unqualified identifier in strict mode. @`x`\n"},
      {kScript, "async function f(a = await 1) {}",
       "await expression not allowed in formal parameter @`await 1`=await expression not allowed "
       "in formal parameter\n"},
      {kScript, "async function f(a = async () => await 1) { await 1; }", ""},
      {kScript, "function* g(a = yield) {}",
       "yield expression not allowed in formal parameter @`yield`=yield expression not allowed in "
       "formal parameter\n"},
      {kScript, "function* g() { yield; function* h(b = function* () { yield; }) {} }", ""},
  };
  run_cases(cases);
}

// The parser refuses `[a] += 1` itself, so the tree of a plain destructuring assignment is given
// a compound operator to reach the check.
TEST(CheckerTest, CompoundAssignmentToAPattern) {
  // Backs the nodes that are edited below, so it has to outlive the build.
  Allocator arena;
  std::string_view text = "[a] = 1; ({ b } = 2); c = 3;";
  ParseOutput output = parse(arena, text, ParseOptions{}, kScript);
  // A recovered tree might not have the three assignments the loop expects, and the conversions
  // below rely on them.
  ASSERT_TRUE(output.errors.empty());
  for (Statement statement : output.program.body) {
    // Each statement is known to be an expression statement, because the text above contains
    // nothing else.
    Expression expression = statement.as_expression_statement()->expression;
    // The object pattern has to be written in parentheses to parse as an expression, so any such
    // wrapper is peeled off before the assignment is reached.
    while (expression.tag == ExpressionKind::ParenthesizedExpression) {
      expression = expression.as_parenthesized_expression()->expression;
    }
    // Writes through the node pointer, so the tree itself changes and the later build sees `+=`.
    // The local `expression` is just a handle to it.
    expression.as_assignment_expression()->op = AssignmentOperator::AddAssign;
  }
  SemanticBuilder builder = SemanticBuilder::create();
  builder.early_errors_enabled = true;
  SemanticResult result = std::move(builder).build(output.program);
  // All three assignments are compound by now, yet two findings are expected: `c += 3` has a plain
  // name on the left and is valid. The size is asserted because entries 0 and 1 are read below.
  ASSERT_EQ(result.errors.size(), 2u);
  for (const VelkDiagnostic& diagnostic : result.errors) {
    EXPECT_EQ(diagnostic.message(), "Invalid left-hand side in assignment");
  }
  // Spans are offset and length. `[a]` starts the text; the second statement starts at 9 with its
  // parenthesis, so its pattern begins at 10 and is five characters long.
  EXPECT_EQ((*result.errors[0].label_list())[0].span, SourceSpan(0, 3));   // [a]
  EXPECT_EQ((*result.errors[1].label_list())[0].span, SourceSpan(10, 5));  // { b }
}

// Separates the two uses of `super`: a call needs the constructor of a class with `extends`, while
// a member access is also fine in methods, field initialisers and static blocks.
TEST(CheckerTest, SuperPlacement) {
  // For calls the label covers `super()`, for member accesses just the keyword.
  constexpr const char* kCall =
      "Super calls are not permitted outside constructors or in nested functions inside "
      "constructors. @`super()`\n";
  constexpr const char* kMember =
      "'super' can only be referenced in members of derived classes or object literal "
      "expressions. @`super`\n";
  // Arrow functions keep the surrounding permission and ordinary functions lose it. A computed key
  // or heritage expression belongs to the code around its class: `[super.x]` fails in a class at
  // the top level, but passes when that class sits in an object method or, as in the last row, in
  // a field initialiser of another class.
  const Case cases[] = {
      {kScript, "class A { constructor() { super(); } }",
       "'super' can only be referenced in a derived class. (help: either remove this super, or "
       "extend the class) @`super` @`class A { constructor() { super(); } }`=class does not have "
       "`extends`\n"},
      {kScript, "class A extends B { constructor() { super(); () => super(); super.x; } }", ""},
      {kScript, "class A extends B { m() { super(); } }", kCall},
      {kScript, "({ m() { super.x; }, get y() { return super.y; } })", ""},
      {kScript, "({ m() { super(); } })", kCall},
      {kScript, "super.x;", kMember},
      {kScript, "function f() { super.x; }", kMember},
      {kScript, "class A extends B { m() { function g() { super.x; } } }", kMember},
      {kScript, "class A extends B { x = super.y; y = () => super.z; static { super.w; } }", ""},
      {kScript, "class A extends B { x = super(); }", kCall},
      {kScript, "class A extends B { static { super(); } }", kCall},
      {kScript, "class A extends B { [super.x] = 1; }", kMember},
      {kScript, "({ m() { class A { [super.x] = 1; } } })", ""},
      {kScript, "class A extends B { x = class C extends super.y { [super.z] = 1; }; }", ""},
  };
  run_cases(cases);
}

// In strict code a finding goes to the place where `eval` or `arguments` is assigned or declared,
// never to a mere read. Type-level names, as in overload signatures and function types, bind no
// value and are exempt.
TEST(CheckerTest, IdentifiersAndStrictNames) {
  // The first row holds four writes, `=`, `++`, an array pattern and an object pattern, and so
  // expects four findings; `eval.x = 1` writes a property and the last `eval` is read. For
  // `arguments` in class bodies, an ordinary function has its own and is fine, an arrow function
  // has none and is reported. A computed key counts as outside its own class, so it is reported
  // only when that class stands in another class's field.
  const Case cases[] = {
      {kScript,
       "\"use strict\"; eval = 1; eval++; [eval] = x; ({ eval } = x); eval.x = 1; x = eval;",
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'eval' in strict mode @`eval`\n"},
      // Defaults and computed keys inside a destructuring target only read the name.
      {kScript, "\"use strict\"; [x = eval] = y; ({ [arguments]: x } = y); ({ x = eval } = y);",
       ""},
      {kScript, "eval = 1; arguments++;", ""},
      // Only the assigned name is reported, not the reads around it.
      {kScript, "\"use strict\"; eval = eval; eval = function () { eval; };",
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'eval' in strict mode @`eval`\n"},
      {kScript, "\"use strict\"; [...eval] = x; ({ a: (eval) } = x);",
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'eval' in strict mode @`eval`\n"},
      {kScript, "\"use strict\"; arguments = 1;",
       "Cannot assign to 'arguments' in strict mode @`arguments`\n"},
      {kScript, "class A { x = arguments; }",
       "'arguments' is not allowed in class field initializer (help: Assign the 'arguments' "
       "variable to a temporary variable outside) @`arguments`\n"},
      {kScript, "class A { x = () => arguments; }",
       "'arguments' is not allowed in class field initializer (help: Assign the 'arguments' "
       "variable to a temporary variable outside) @`arguments`\n"},
      {kScript, "class A { static { arguments; } }",
       "'arguments' is not allowed in static initialization block (help: Assign the 'arguments' "
       "variable to a temporary variable outside) @`arguments`\n"},
      {kScript, "class A { x = function () { arguments; }; [arguments] = 1; }", ""},
      {kScript, "class A { x = class { [arguments] = 1; }; }",
       "'arguments' is not allowed in class field initializer (help: Assign the 'arguments' "
       "variable to a temporary variable outside) @`arguments`\n"},
      {kScript, "\"use strict\"; function f(eval) {} var arguments;",
       "Cannot assign to 'eval' in strict mode @`eval`\n"
       "Cannot assign to 'arguments' in strict mode @`arguments`\n"},
      {kTs, "function f(eval): void; type F = (arguments: number) => void;", ""},
      {kTs, "interface I { m(eval): void } type eval = 1;", ""},
      {kScript, "let let = 1;",
       "`let` cannot be declared as a variable name inside of a `let` declaration @`let`\n"},
      {kScript, "const [let] = x;",
       "`let` cannot be declared as a variable name inside of a `const` declaration @`let`\n"},
      {kScript, "var let = 1; function let() {}", ""},
      {kScript, "\"use strict\"; var yield; implements;",
       "The keyword 'yield' is reserved @`yield`\nThe keyword 'implements' is reserved "
       "@`implements`\n"},
      {kScript, "var yield, static, implements;", ""},
      {kScript, "\"use strict\"; package: ;", "The keyword 'package' is reserved @`package`\n"},
      {kTs, "namespace N { var static; }", ""},
      {kScript, "function f(a = 1) { \"use strict\"; }",
       "Illegal 'use strict' directive in function with non-simple parameter list (help: Wrap "
       "this function with an IIFE with a 'use strict' directive that returns this function) "
       "@`\"use strict\";`\n"},
      {kScript, "(a, ...b) => { \"use strict\"; }",
       "Illegal 'use strict' directive in function with non-simple parameter list (help: Wrap "
       "this function with an IIFE with a 'use strict' directive that returns this function) "
       "@`\"use strict\";`\n"},
      {kScript, "function f(a, b) { \"use strict\"; }", ""},
      {kScript, "#x in y;", "Private identifier '#x' is not allowed outside class bodies @`#x`\n"},
  };
  run_cases(cases);
}

TEST(CheckerTest, AwaitAsAName) {
  // The parser already refuses these names; the checks add their own finding.
  struct AwaitCase {
    SourceType type;
    const char* source;
    const char* expected;
  };
  // The same `var await;` is reserved in a module and an ordinary name in a script. Within a
  // static block it is refused even in a script, with a message of its own.
  const AwaitCase cases[] = {
      {kModule, "var await;", "The keyword 'await' is reserved @`await`\n"},
      {kScript, "class A { static { var await; } }",
       "Cannot use await in class static initialization block @`await`\n"},
      {kScript, "var await;", ""},
  };
  // Compares the findings of the checks alone and does not look at parser errors, which is why
  // these rows stay out of `run_cases`.
  for (const AwaitCase& c : cases) {
    CheckedRun run(c.source, c.type);
    EXPECT_EQ(std::string_view(run.errors()), c.expected) << c.source;
  }
}

TEST(CheckerTest, LegacyOctalForms) {
  // Holds the message and its help together, because number and string forms share both and differ
  // just in the label that is appended.
  constexpr const char* kOctalHelp =
      "'0'-prefixed octal literals and octal escape sequences are deprecated (help: for octal "
      "literals use the '0o' prefix instead)";
  const std::string octal_number = std::string(kOctalHelp) + " @`010`\n";
  const std::string octal_escape = std::string(kOctalHelp) + " @`'\\08'`\n";
  const std::string octal_in_function = std::string(kOctalHelp) + " @`\"\\1\"`\n";
  // Escapes here pass through C++ first: `'\\08'` is `'\08'` to the parser, where `\0` followed by
  // a digit is a legacy octal escape, whereas `'\0'` alone is fine. In `'\\\\1'` the script sees
  // an escaped backslash and then a 1, so nothing is wrong. `08` is no octal number, since 8 is
  // not an octal digit, and gets the message about leading zeros. The directive inside `f` makes
  // that function strict on its own.
  const Case cases[] = {
      {kScript, "\"use strict\"; var x = 010;", octal_number.c_str()},
      {kScript, "\"use strict\"; var x = 08;",
       "Decimals with leading zeros are not allowed in strict mode (help: remove the leading "
       "zero) @`08`\n"},
      {kScript, "\"use strict\"; 0o10; 0; 0.5; 10;", ""},
      {kScript, "var x = 010; 08; '\\08'; '\\8';", ""},
      {kScript, "\"use strict\"; '\\08';", octal_escape.c_str()},
      {kScript, "\"use strict\"; '\\8';",
       "Invalid escape sequence (help: \\8 and \\9 are not allowed in strict mode) @`'\\8'`\n"},
      {kScript, "\"use strict\"; '\\0'; '\\\\1'; 'a\\nb';", ""},
      {kScript, "function f() { \"use strict\"; var x = \"\\1\"; }", octal_in_function.c_str()},
      // JSX attribute texts have no escapes, whatever their character references do to the
      // length of the value.
      {kJsxModule, "<a b=\"&amp;\\1\" c=\"\\8\" />;", ""},
  };
  run_cases(cases);
}

TEST(CheckerTest, ModuleDeclarations) {
  // `export { x, y as z }` stands before both declarations and is still accepted, so names can be
  // judged only after the whole module has been bound. With `from`, the names belong to the other
  // module and are not looked up here. The script rows fail on the import or export itself, and
  // the label covers just that keyword.
  const Case cases[] = {
      {kModule, "if (x) { import 'm'; }",
       "'import statement' declaration can only be used at the top level of a module "
       "@`import`\n"},
      {kScript, "import 'm';", "Cannot use import statement outside a module @`import`\n"},
      {kScript, "export {};", "Cannot use export statement outside a module @`export`\n"},
      {kModule, "import 'm'; export {}; export default 1;", ""},
      {kModule, "export { x };", "Export 'x' is not defined @`x`\n"},
      {kModule, "export { x, y as z }; let x; function y() {}", ""},
      {kModule, "export { x } from 'm'; export * as y from 'n';", ""},
      {kTs, "export { T }; type T = 1;", ""},
      // JavaScript only: TypeScript sources leave these to the type checker.
      {kTs, "export { x }; namespace N { export { y }; }", ""},
      {kTs, "if (x) { import 'm'; }", ""},
  };
  run_cases(cases);
}

// Whether two functions may share a name depends on where they stand and on strictness, so the
// same pair appears at several levels.
TEST(CheckerTest, FunctionAndClassRedeclarations) {
  constexpr const char* kF =
      "Identifier `f` has already been declared @`f`=`f` has already been declared here "
      "@`f`=It can not be redeclared here\n";
  // At the top of a script or function body, functions behave like `var` and may repeat. In a
  // block they are lexical: sloppy code tolerates two plain functions there, but not an `async`
  // one or a `var`, and strict code tolerates none. The top level of a module is lexical as well.
  // In the last row the `if` body gets a scope of its own, so its `f` does not meet the outer
  // `let`.
  const Case cases[] = {
      {kScript, "{ function f() {} var f; }", kF},
      {kScript, "function f() {} var f;", ""},
      {kScript, "{ function f() {} function f() {} }", ""},
      {kModule, "{ function f() {} function f() {} }", kF},
      {kScript, "{ function f() {} async function f() {} }", kF},
      {kScript, "{ var f; function f() {} }", kF},
      {kScript, "function g() { function f() {} function f() {} }", ""},
      {kModule, "function f() {} function f() {}", kF},
      {kScript, "function f() {} function f() {}", ""},
      {kScript, "function f() {} class f {}", kF},
      {kTs, "function f() {} class f {}", ""},
      {kScript, "let f; if (x) function f() {}", ""},
  };
  run_cases(cases);
}

// Private names are looked up outwards through all enclosing classes, so a method of B may use the
// `#y` of A.
TEST(CheckerTest, Classes) {
  // A getter and a setter may share a private name if both are static or neither is. Public
  // members may repeat in JavaScript but not in TypeScript, where static and instance members
  // still count separately. Three constructors give one finding, as the label pair shows. The
  // message for `#a` drops the hash, while the label covers it.
  const Case cases[] = {
      {kScript, "class A { m() { this.#y; } }",
       "Private field 'y' must be declared in an enclosing class @`#y`\n"},
      {kScript, "class A { #y; m() { class B { n() { this.#y; #y in this; } } } }", ""},
      {kScript, "class {}", "A class name is required. @`class`\n"},
      {kModule, "export default class {}", ""},
      {kScript, "class A { constructor() {} constructor() {} constructor() {} }",
       "Multiple constructor implementations are not allowed. @`constructor`=constructor has "
       "already been declared here @`constructor`=it cannot be redeclared here\n"},
      {kScript, "class A { #a; #a; }",
       "Identifier `a` has already been declared @`#a`=`a` has already been declared here "
       "@`#a`=It can not be redeclared here\n"},
      {kScript, "class A { get #a() {} set #a(v) {} }", ""},
      {kScript, "class A { get #a() {} static set #a(v) {} }",
       "Identifier `a` has already been declared @`#a`=`a` has already been declared here "
       "@`#a`=It can not be redeclared here\n"},
      {kScript, "class A { a; a; m() {} m() {} }", ""},
      {kTs, "class A { a; a; }",
       "Identifier `a` has already been declared @`a`=`a` has already been declared here @`a`=It "
       "can not be redeclared here\n"},
      {kTs, "class A { a; static a; get b() { return 1 } set b(v) {} }", ""},
  };
  run_cases(cases);
}

// A `[TS(...)]` part appears only where the diagnostic carries a code, so its absence in an
// expected text is checked too.
TEST(CheckerTest, TypeScriptClassesAndMethods) {
  // A bodiless method needs an implementation right after it: `m(): void; m(): void; m() {}`
  // passes, `m(): void; n() {}` does not. `declare`, `abstract` and definition files lift the
  // rule. Some members break two rules at once and expect two findings: `abstract constructor()
  // {}` in a plain class, and `get x();` in a class, which in an object literal gives just one.
  const Case cases[] = {
      {kTs, "class C { abstract m(): void; abstract p: number; }",
       "Abstract methods can only appear within an abstract class. [TS(1244)] @`m`\n"
       "Abstract properties can only appear within an abstract class. [TS(1253)] @`p`\n"},
      {kTs, "abstract class C { abstract m(): void; abstract p: number; }", ""},
      {kTs, "class C { m(): void; n() {} }",
       "Function implementation is missing or not immediately following the declaration. "
       "@`m`\n"},
      {kTs, "class C { m(): void; m(): void; m() {} }", ""},
      {kTs, "declare class C { m(): void; }", ""},
      {kDts, "class C { m(): void; }", ""},
      {kTs, "namespace N { class C { m(): void; } }", ""},
      {kTs, "class C { constructor(); }",
       "Constructor implementation is missing. @`constructor`\n"},
      {kTs, "class C { constructor(); constructor() {} }", ""},
      {kTs, "class C { abstract constructor() {} }",
       "'abstract' modifier can only appear on a class, method, or property declaration. "
       "[TS(1242)] @`constructor`\n"
       "Abstract methods can only appear within an abstract class. [TS(1244)] @`constructor`\n"},
      {kTs, "class C { constructor(private a); constructor(a) {} }",
       "A parameter property is only allowed in a constructor implementation. [TS(2369)] "
       "@`private a`\n"},
      {kTs, "class C { get x(); }",
       "Getters and setters must have an implementation. @`x`\n"
       "Function implementation is missing or not immediately following the declaration. "
       "@`x`\n"},
      {kTs, "declare class C { get x(); } abstract class D { abstract get x(); }", ""},
      {kTs, "({ get x(); })", "Getters and setters must have an implementation. @`x`\n"},
  };
  run_cases(cases);
}

// Built-in type names are compared whole and with case, so `Any` and `Strings` remain usable.
TEST(CheckerTest, TypeScriptDeclarationsAndTypes) {
  // An enum member without a value continues from the one before it, which therefore must be
  // numeric: `B` after `'a'` fails, while `C` after `B = 2` passes, and so does a member after
  // `(-1)`. A parameter with a default counts as optional, so `a?, b = 1` is fine. For `in out T`
  // each modifier gets its own finding, and both labels cover the whole type parameter.
  const Case cases[] = {
      {kTs, "interface string {}", "Interface name cannot be 'string' [TS(2414)] @`string`\n"},
      {kTs, "type number = 1;", "Type alias name cannot be 'number' [TS(2414)] @`number`\n"},
      {kTs, "class any {}", "Class name cannot be 'any' [TS(2414)] @`any`\n"},
      {kTs, "function f<never>() {}",
       "Type parameter name cannot be 'never' [TS(2414)] @`never`\n"},
      {kTs, "type Any = 1; interface Strings {}", ""},
      {kTs, "function f(a?: number, b: number) {}",
       "A required parameter cannot follow an optional parameter. @`b: number`\n"},
      {kTs, "function f(a?: number, b = 1) {}", ""},
      {kTs, "let [a: string] = x;", "Unexpected type annotation @`: string`\n"},
      {kTs, "for (let x: string in y);",
       "The left-hand side of a 'for...in' statement cannot use a type annotation. (help: This "
       "iterator's type will be inferred from the iterable. You can safely remove the type "
       "annotation.) [TS(2483)] @`: string`\n"},
      {kTs, "for (const x: number of y);",
       "The left-hand side of a 'for...of' statement cannot use a type annotation. (help: This "
       "iterator's type will be inferred from the iterable. You can safely remove the type "
       "annotation.) [TS(2483)] @`: number`\n"},
      {kTs, "let x: ?string;",
       "'?' at the start of a type is not valid TypeScript syntax. (help: Did you mean to write "
       "'string | null | undefined'?) [TS(17020)] @`?string`\n"},
      {kTs, "let x: string!;",
       "'!' at the end of a type is not valid TypeScript syntax. (help: Did you mean to write "
       "'string'?) [TS(17019)] @`string!`\n"},
      {kTs, "enum E { A = 'a', B }", "Enum member must have initializer. @`B`\n"},
      {kTs, "enum E { A = 1, B } enum F { A = 'a', B = 2, C } enum G { A = (-1), B }", ""},
      {kTs, "function f() { namespace N {} }",
       "A namespace declaration is only allowed at the top level of a namespace or module. "
       "@`namespace N {}`\n"},
      {kTs, "export namespace N {} namespace A { namespace B {} } declare module 'm' {}", ""},
      {kTs, "import type A = B.C;",
       "An import alias cannot use 'import type' [TS(1392)] @`import type A = B.C;`\n"},
      {kTs, "import type A = require('m'); import C = D.E;", ""},
      {kTs, "function f<in T>() {}",
       "'in' modifier can only appear on a type parameter of a class, interface or type alias. "
       "[TS(1274)] @`in T`\n"},
      {kTs, "function f<in out T>() {}",
       "'in' modifier can only appear on a type parameter of a class, interface or type alias. "
       "[TS(1274)] @`in out T`\n"
       "'out' modifier can only appear on a type parameter of a class, interface or type alias. "
       "[TS(1274)] @`in out T`\n"},
      {kTs, "interface I<in out T> {} class C<in T> {} type T<out X> = X;", ""},
  };
  run_cases(cases);
}

TEST(CheckerTest, SignatureParameterDuplicates) {
  // The binder reports the repeat in strict code too; the signature check adds its own.
  CheckedRun run("type F = (a: string, a: number) => void;", kTs);
  // The labels cover each parameter together with its type, not just the name, in both findings.
  EXPECT_EQ(std::string_view(run.errors()),
            "Identifier `a` has already been declared @`a: string`=`a` has already been declared "
            "here @`a: number`=It can not be redeclared here\n"
            "Identifier `a` has already been declared @`a: string`=`a` has already been declared "
            "here @`a: number`=It can not be redeclared here\n");
}

TEST(CheckerTest, JsxContainers) {
  // An empty `{}` is refused as an attribute value but accepted between tags, where it renders
  // nothing.
  const Case cases[] = {
      {kTsx, "<div a={} />;",
       "JSX attributes must only be assigned a non-empty 'expression'. [TS(17000)] @`{}`\n"},
      {kTsx, "<div>{a, b}</div>;",
       "JSX expressions may not use the comma operator (help: Did you mean to write an array?) "
       "[TS(18007)] @`a, b`\n"},
      {kTsx, "<div a={b}>{}</div>;", ""},
  };
  run_cases(cases);
  // Kept parentheses say the comma is meant.
  ParseOptions keep;
  // With the parentheses kept in the tree, the child is no longer a bare comma expression, so the
  // finding disappears.
  keep.keep_parentheses = true;
  CheckedRun run("<div>{(a, b)}</div>;", kTsx, true, keep);
  EXPECT_EQ(std::string_view(run.errors()), "");
}

// Operator chains far longer than any nesting bound: the checks must stay linear and shallow.
TEST(CheckerTest, LongChainsStayCheap) {
  // A source is the head, then the operand 100,000 times, then the tail.
  struct Chain {
    const char* head;
    const char* operand;
    const char* tail;
  };
  // Each operand is something a check has to place within its surroundings: `await`, `yield`,
  // `arguments`, `eval` and `super`. If a check climbed from every operand through the whole chain
  // to the enclosing function, 100,000 operands would cost about five billion steps.
  const Chain chains[] = {
      {"async function f() { return 1", " + await x", "; }"},
      {"function* g() { 1", ", yield", "; }"},
      {"function f() { return 1", " + arguments", "; }"},
      {"'use strict'; 1", " + eval", ";"},
      {"class A extends B { x = 1", " + super.y", "; }"},
  };
  for (const Chain& chain : chains) {
    String source(chain.head);
    for (int i = 0; i < 100000; ++i) source.append(chain.operand);
    source.append(chain.tail);
    CheckedRun run(source, kScript);
    EXPECT_EQ(std::string_view(run.parse_errors()), "") << chain.operand;
    // All the operands are valid where they stand; `eval`, for instance, is read in strict code
    // and not assigned. Any finding is therefore a false one, and the test is mainly about
    // finishing at all.
    EXPECT_EQ(std::string_view(run.errors()), "") << chain.operand;
  }
}

}  // namespace
}  // namespace velk::testing
