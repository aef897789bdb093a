// The trees of statements, declarations, patterns, classes and modules, and what module items add
// to the module record.

#include <gtest/gtest.h>

#include <string_view>

#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// Parses short JavaScript sources and checks the resulting tree, plus the module record that
// imports and exports fill. A `ParseRun` takes a source, and optionally a source type and options;
// the tests then read its messages, its statement count and its tree. `statement` picks a
// top-level statement, the `is_`/`as_` accessors walk down from there, and `text_of` turns a span
// back into source text. Counts and tags are asserted before the code that indexes or narrows by
// them, so a wrong parse stops the test early. Runs are local to their test, so no parse result
// carries over to the next one.
constexpr SourceType kScript = SourceType::js_script();

Statement statement(const ParseRun& run, std::uint32_t i) { return run.program().body[i]; }

// Spans are half-open byte ranges, so the length is `end - start`. The result is a view into the
// run's text and must not outlive it.
std::string_view text_of(const ParseRun& run, Span span) {
  return std::string_view(run.text).substr(span.start, span.end - span.start);
}

// Needs script sources: `let` is reserved in strict code, and modules are strict, so it could not
// be a name there.
TEST(StatementTree, LetAsAName) {
  // `let` followed by an operator is a name; the whole expression is read, commas included.
  ParseRun run("let = 1, b = 2;", kScript);
  ASSERT_EQ(run.messages(), "");
  ASSERT_EQ(run.statement_count(), 1u);
  Expression expression = run.first_expression();
  ASSERT_TRUE(expression.is_sequence_expression());
  // Two expressions are the two assignments, `let = 1` and `b = 2`. A parser that stopped at the
  // comma would leave a single assignment.
  EXPECT_EQ(expression.as_sequence_expression()->expressions.size(), 2u);

  struct Case {
    const char* source;
    const char* first_statement;
  };
  // The second column is the exact text the first statement must cover, its semicolon included
  // when there is one. For `let\n[a] = b` it runs across the line break, so a semicolon inserted
  // after `let` would fail the case.
  const Case cases[] = {
      {"let.x = 1;", "let.x = 1;"}, {"let(1);", "let(1);"},           {"let;", "let;"},
      {"{ let }", "{ let }"},       {"let\n[a] = b", "let\n[a] = b"}, {"let: x;", "let: x;"},
  };
  for (const Case& c : cases) {
    ParseRun r(c.source, kScript);
    EXPECT_EQ(r.messages(), "") << c.source;
    ASSERT_GE(r.statement_count(), 1u) << c.source;
    // Statements of several kinds come through here (expression, block, label), so the span is
    // read straight from the node's address instead of through a typed accessor. This relies on
    // the span lying at the start of each of these nodes.
    EXPECT_EQ(text_of(r, *static_cast<const Span*>(statement(r, 0).ptr)), c.first_statement);
  }
  // A name or a bracket after `let` starts a declaration, on the next line too.
  ParseRun declaration("let\nx = 1", kScript);
  // Asserted before the accessor below, which is valid only for this kind of statement.
  ASSERT_TRUE(statement(declaration, 0).is_variable_declaration());
  EXPECT_EQ(statement(declaration, 0).as_variable_declaration()->kind,
            VariableDeclarationKind::Let);
}

TEST(StatementTree, EscapedContextualKeywordsAreNames) {
  for (const char* source : {"var \\u0061sync = 1;", "var \\u006ff = 1;", "\\u0061sync();",
                             "let \\u0075sing = 1;", "({ \\u0067et: 1 })"}) {
    ParseRun run(source, kScript);
    EXPECT_EQ(run.messages(), "") << source;
  }
  // Used as keywords they are reported, and the construct is still built.
  for (const char* source :
       {"\\u0061sync function f() {}", "for (x \\u006ff y);", "class A { st\\u0061tic x }",
        "class A { \\u0067et x() {} }", "import x \\u0066rom 'm'", "for (\\u006cet [a] of b);"}) {
    // No source type is passed here, because the `import` case needs module syntax and the script
    // type would get in its way.
    ParseRun run(source);
    // The text ends after one line, so the comparison also proves that the escape is reported once
    // and that recovery adds no second error.
    EXPECT_EQ(run.messages(), "Keywords cannot contain escape characters\n") << source;
    EXPECT_EQ(run.statement_count(), 1u) << source;
  }
  // An escaped `let` at the start of a statement is no declaration.
  ParseRun escaped_let("l\\u0065t\nx = 1", kScript);
  EXPECT_EQ(escaped_let.messages(), "");
  EXPECT_EQ(escaped_let.statement_count(), 2u);
}

TEST(StatementTree, DirectivePrologue) {
  ParseRun run("\"use strict\"; 'a\\x41'; x; \"b\";");
  ASSERT_EQ(run.messages(), "");
  const Program& program = run.program();
  // The prologue ends at `x`, the first statement that is not a string on its own. The later `"b"`
  // therefore counts towards the body, giving two directives and two body statements.
  ASSERT_EQ(program.directives.size(), 2u);
  EXPECT_EQ(program.directives[0].directive, std::string_view("use strict"));
  // The directive keeps its raw source text, with the escape unresolved, while the expression
  // below holds the decoded value: `a\x41` against `aA`. Directives are recognised by their raw
  // spelling, so the two must not be mixed up.
  EXPECT_EQ(program.directives[1].directive, std::string_view("a\\x41"));
  EXPECT_EQ(program.directives[1].expression.value, std::string_view("aA"));
  // The quoted string takes 12 characters and the semicolon one more, so the span ends at 13.
  EXPECT_EQ(program.directives[0].span, Span(0, 13));
  ASSERT_EQ(program.body.size(), 2u);
  EXPECT_TRUE(program.body[1].as_expression_statement()->expression.is_string_literal());

  // Parentheses or an operator after the string make it an ordinary expression, which must stay in
  // the body even though the source begins with a string or contains nothing else.
  for (const char* source : {"(\"use strict\");", "'a' + 1;"}) {
    ParseRun r(source);
    EXPECT_EQ(r.program().directives.size(), 0u) << source;
    EXPECT_EQ(r.statement_count(), 1u) << source;
  }
  ParseRun function("function f() { 'use strict'; return 1 }");
  const Function* f = statement(function, 0).as_function_declaration();
  // A function body splits its prologue off in the same way: `'use strict'` goes to the
  // directives, leaving `return 1` as the sole statement.
  ASSERT_EQ(f->body->directives.size(), 1u);
  EXPECT_EQ(f->body->statements.size(), 1u);
}

TEST(StatementTree, ForStatementForms) {
  struct Case {
    const char* source;
    StatementKind kind;
    // True when the head declares its variable, false when it holds an expression, a pattern to
    // assign to, or nothing.
    bool declaration_left;
  };
  // Several rows differ by one token. In `for (using of x)` the word `using` is the loop variable
  // and `of` the keyword, whereas `for (using of = null;;)` declares a variable called `of`.
  // Likewise `for (let in o)` assigns to a variable named `let`, but `let {a} in b` declares.
  const Case cases[] = {
      {"for (let [a] of b);", StatementKind::ForOfStatement, true},
      {"for (let {a} in b);", StatementKind::ForInStatement, true},
      {"for (let in o);", StatementKind::ForInStatement, false},
      {"for (using of x);", StatementKind::ForOfStatement, false},
      {"for (using x of y);", StatementKind::ForOfStatement, true},
      // `of` as the declared name: followed by `=`, or written with an escape.
      {"for (using of = null;;) break;", StatementKind::ForStatement, true},
      {"for (using o\\u0066 of of);", StatementKind::ForOfStatement, true},
      {"for (var x in y);", StatementKind::ForInStatement, true},
      {"for ([a, b] of c);", StatementKind::ForOfStatement, false},
      {"for (x.y in z);", StatementKind::ForInStatement, false},
      {"for (var i = 0, j; i < 1; i++);", StatementKind::ForStatement, true},
      {"for ((i in {}); ;);", StatementKind::ForStatement, false},
      {"for (;;);", StatementKind::ForStatement, false},
      // A block body is out of reach of the head's ban on `in`.
      {"for (a => { a in a; }; console.log(42););", StatementKind::ForStatement, false},
      {"for (async a => { a in a };;) break;", StatementKind::ForStatement, false},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source, kScript);
    ASSERT_EQ(run.messages(), "") << c.source;
    Statement s = statement(run, 0);
    // Has to be an assertion: the branches below choose an accessor by kind, and the last one
    // assumes a plain `for`.
    ASSERT_EQ(s.tag, c.kind) << c.source;
    bool declaration = false;
    if (s.is_for_of_statement()) {
      declaration = s.as_for_of_statement()->left.tag == ForStatementLeftKind::VariableDeclaration;
    } else if (s.is_for_in_statement()) {
      declaration = s.as_for_in_statement()->left.tag == ForStatementLeftKind::VariableDeclaration;
    } else {
      // A plain `for` keeps its head in `init`, not `left`, and has its own tag type, hence the
      // separate branch. For `for (;;)` the tag is simply not a declaration.
      declaration = s.as_for_statement()->init.tag == ForStatementInitKind::VariableDeclaration;
    }
    EXPECT_EQ(declaration, c.declaration_left) << c.source;
  }
  // The head is read without `in`, the right part with it: `b in c` is the object.
  ParseRun run("for (a in b in c);", kScript);
  // If the first `in` were not taken as the loop keyword, `a in b in c` would be one expression
  // and no for-in loop would result.
  EXPECT_TRUE(statement(run, 0).as_for_in_statement()->right.is_binary_expression());
  ParseRun awaited("async function f() { for await (await using x of y); }");
  ASSERT_EQ(awaited.messages(), "");
  const ForOfStatement* loop =
      statement(awaited, 0).as_function_declaration()->body->statements[0].as_for_of_statement();
  // The source has two `await`s with separate effects: the one after `for` sets this flag, the one
  // before `using` selects the declaration kind checked next.
  EXPECT_TRUE(loop->await);
  EXPECT_EQ(loop->left.as_variable_declaration()->kind, VariableDeclarationKind::AwaitUsing);
  // Three `of`s in a row: the escaped one is the declared name, the second is the keyword and the
  // third is the iterated expression. The escape is what lets the first be read as a name.
  ParseRun escaped_of("for await (using \\u006ff of of);");
  ASSERT_EQ(escaped_of.messages(), "");
  const VariableDeclaration* declaration =
      statement(escaped_of, 0).as_for_of_statement()->left.as_variable_declaration();
  EXPECT_EQ(declaration->kind, VariableDeclarationKind::Using);
  // The name is compared in decoded form, so the escape must not survive into the tree.
  EXPECT_EQ(declaration->declarations[0].id.kind.as_binding_identifier()->name,
            std::string_view("of"));
}

// `using` declares only when a name follows on the same line. A bracket makes it an element
// access, as in `using [a] = b`, and a line break ends the statement after `using`. For `await
// using` the same test applies after the second word; otherwise it is an await expression on a
// variable named `using`.
TEST(StatementTree, UsingAndAwaitUsingLookAhead) {
  struct Case {
    const char* source;
    bool declaration;
  };
  const Case cases[] = {
      {"using x = y;", true},       {"using [a] = b;", false},     {"using\nx = y", false},
      {"await using x = y;", true}, {"await using\nx = y", false}, {"await using[x];", false},
      {"using.x = 1;", false},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source);
    EXPECT_EQ(run.messages(), "") << c.source;
    EXPECT_EQ(statement(run, 0).is_variable_declaration(), c.declaration) << c.source;
  }
}

TEST(StatementTree, SimpleStatements) {
  ParseRun run(
      "label: for (;;) break label;\n"
      "do x; while (y) z\n"
      "switch (a) { case 1: b; c; default: }\n"
      "try {} catch {} finally {}\n"
      "try {} catch ([e]) {}\n"
      "if (a) b; else if (c) d; else e;\n"
      "return\nx",
      kScript, [] {
        // Built in a lambda called on the spot, so the options can be passed as a constructor
        // argument. The `return` on the source's last lines stands outside any function and needs
        // this switch.
        ParseOptions options;
        options.allow_top_level_return = true;
        return options;
      }());
  ASSERT_EQ(run.messages(), "");
  // Seven source lines give nine statements, because two lines split: `z` follows the do-while as
  // its own statement, and the line break after `return` cuts off `x`.
  ASSERT_EQ(run.statement_count(), 9u);
  const LabeledStatement* labeled = statement(run, 0).as_labeled_statement();
  EXPECT_EQ(labeled->label.name, std::string_view("label"));
  const ForStatement* loop = labeled->body.as_for_statement();
  EXPECT_EQ(loop->body.as_break_statement()->label.name, std::string_view("label"));
  EXPECT_TRUE(statement(run, 1).is_do_while_statement());
  // This is `z`. A semicolon is inserted after the closing parenthesis of a do-while even without
  // a line break.
  EXPECT_TRUE(statement(run, 2).is_expression_statement());
  const SwitchStatement* sw = statement(run, 3).as_switch_statement();
  ASSERT_EQ(sw->cases.size(), 2u);
  EXPECT_EQ(sw->cases[0].consequent.size(), 2u);
  // A `default` clause is stored among the cases and recognised by its absent test.
  EXPECT_TRUE(sw->cases[1].test.is_absent());
  const TryStatement* bare = statement(run, 4).as_try_statement();
  EXPECT_TRUE(bare->handler->param.is_absent());
  EXPECT_NE(bare->finalizer, nullptr);
  EXPECT_TRUE(statement(run, 5).as_try_statement()->handler->param.pattern.kind.is_array_pattern());
  const IfStatement* chain = statement(run, 6).as_if_statement();
  // `else if` has no node of its own: the alternate of the outer `if` is another `if`, whose
  // alternate is the final `e;`.
  EXPECT_TRUE(chain->alternate.as_if_statement()->alternate.is_expression_statement());
  EXPECT_TRUE(statement(run, 7).as_return_statement()->argument.is_absent());

  // `(a): b` is no label.
  ParseRun parenthesized("(a): b", kScript);
  EXPECT_EQ(parenthesized.messages(),
            "Expected a semicolon or an implicit semicolon after a statement, but found none\n");
}

TEST(StatementTree, BindingPatterns) {
  // Covers holes, rest elements and defaults. A rest element is kept in its own field and not
  // counted among the elements or properties, so `[, a, , ...b]` has three elements: hole, `a`,
  // hole.
  ParseRun holes("let [, a, , ...b] = c; let [,] = d; let {a: x, b: [y] = [], ...z} = e;");
  ASSERT_EQ(holes.messages(), "");
  const ArrayPattern* array =
      statement(holes, 0).as_variable_declaration()->declarations[0].id.kind.as_array_pattern();
  ASSERT_EQ(array->elements.size(), 3u);
  EXPECT_TRUE(array->elements[0].is_absent());
  EXPECT_TRUE(array->elements[1].kind.is_binding_identifier());
  EXPECT_TRUE(array->elements[2].is_absent());
  ASSERT_NE(array->rest, nullptr);
  // In `[,]` the comma closes one hole and does not open another, so the count is one, not two.
  EXPECT_EQ(statement(holes, 1)
                .as_variable_declaration()
                ->declarations[0]
                .id.kind.as_array_pattern()
                ->elements.size(),
            1u);
  const ObjectPattern* object =
      statement(holes, 2).as_variable_declaration()->declarations[0].id.kind.as_object_pattern();
  ASSERT_EQ(object->properties.size(), 2u);
  EXPECT_FALSE(object->properties[0].shorthand);
  // A default wraps the target: the property's value is an assignment pattern with `[y]` on its
  // left and `[]` on its right.
  const AssignmentPattern* with_default = object->properties[1].value.kind.as_assignment_pattern();
  EXPECT_TRUE(with_default->left.kind.is_array_pattern());
  EXPECT_NE(object->rest, nullptr);

  ParseRun shorthand("let {a = 1} = b;");
  const BindingProperty& property = statement(shorthand, 0)
                                        .as_variable_declaration()
                                        ->declarations[0]
                                        .id.kind.as_object_pattern()
                                        ->properties[0];
  EXPECT_TRUE(property.shorthand);
  // For a shorthand with a default, the value covers name and default together, not just the name.
  EXPECT_EQ(text_of(shorthand, property.value.kind.as_assignment_pattern()->span), "a = 1");

  ParseRun params("function f(a = 1, {b} = {}, [c], ...d) {}");
  const FormalParameters* list = statement(params, 0).as_function_declaration()->params;
  // Parameters follow the array pattern's rule: `...d` goes to `rest`, leaving three items. The
  // span checked below includes both parentheses.
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_TRUE(list->items[0].pattern.kind.is_assignment_pattern());
  EXPECT_TRUE(list->items[1].pattern.kind.is_assignment_pattern());
  EXPECT_TRUE(list->items[2].pattern.kind.is_array_pattern());
  EXPECT_NE(list->rest, nullptr);
  EXPECT_EQ(text_of(params, list->span), "(a = 1, {b} = {}, [c], ...d)");
}

TEST(StatementTree, FunctionsAndClasses) {
  ParseRun run(
      "async function* f() {}\n"
      "class A extends B { get() {} get x() {} set x(v) {} static {} accessor y = 1; #z = 2;"
      " 'constructor'() {} static constructor() {} static m() {} }");
  ASSERT_EQ(run.messages(), "");
  const Function* f = statement(run, 0).as_function_declaration();
  EXPECT_TRUE(f->async);
  EXPECT_TRUE(f->generator);
  EXPECT_EQ(f->type, FunctionType::FunctionDeclaration);
  const Class* c = statement(run, 1).as_class_declaration();
  EXPECT_EQ(c->id.name, std::string_view("A"));
  EXPECT_TRUE(c->super_class.is_identifier());
  const ArenaVector<ClassElement>& body = c->body->body;
  // The semicolons after `y = 1` and `#z = 2` add no elements, so nine is the number of members
  // written.
  ASSERT_EQ(body.size(), 9u);
  // `get() {}` is a method named `get`; the word acts as an accessor prefix only when a property
  // name follows, as in the next member.
  EXPECT_EQ(body[0].as_method_definition()->kind, MethodDefinitionKind::Method);
  EXPECT_EQ(body[1].as_method_definition()->kind, MethodDefinitionKind::Get);
  EXPECT_EQ(body[2].as_method_definition()->kind, MethodDefinitionKind::Set);
  EXPECT_TRUE(body[3].is_static_block());
  EXPECT_TRUE(body[4].is_accessor_property());
  EXPECT_TRUE(body[5].as_property_definition()->key.tag == PropertyKeyKind::PrivateIdentifier);
  // Quoting does not matter: `'constructor'()` is the class constructor. The static member of that
  // name, checked next, is an ordinary method.
  EXPECT_EQ(body[6].as_method_definition()->kind, MethodDefinitionKind::Constructor);
  EXPECT_EQ(body[7].as_method_definition()->kind, MethodDefinitionKind::Method);
  EXPECT_TRUE(body[7].as_method_definition()->is_static);
  EXPECT_EQ(text_of(run, c->body->span).front(), '{');
  EXPECT_EQ(text_of(run, c->body->span).back(), '}');

  // A class expression with decorators starts at the first decorator.
  ParseRun decorated("(@a class {})", kScript);
  ASSERT_EQ(decorated.messages(), "");
}

TEST(StatementTree, ImportDeclarationsAndTheModuleRecord) {
  ParseRun run(
      "import a, { b as c } from 'm';\n"
      "import 'n';\n"
      "import {} from 'o';\n"
      "import * as ns from 'm' with { type: 'json' };\n"
      "import source s from 'p';\n"
      "import defer * as d from 'q';\n");
  ASSERT_EQ(run.messages(), "");
  const ModuleRecord& record = run.output.module_record;
  // The five entries are `a`, `c`, `ns`, `s` and `d`. Neither `import 'n'` nor `import {} from
  // 'o'` binds anything, so they add no entry, though a bare import is still recorded as a
  // request.
  ASSERT_EQ(record.import_entries.size(), 5u);
  EXPECT_EQ(record.import_entries[0].import_name.tag, ImportImportName::Tag::Default);
  EXPECT_EQ(record.import_entries[1].import_name.tag, ImportImportName::Tag::Name);
  EXPECT_EQ(record.import_entries[1].import_name.name.name, std::string_view("b"));
  EXPECT_EQ(record.import_entries[1].local_name.name, std::string_view("c"));
  EXPECT_EQ(record.import_entries[2].import_name.tag, ImportImportName::Tag::NamespaceObject);
  ASSERT_TRUE(record.requested_modules.contains("m"));
  // `'m'` is imported by two separate statements, and each request is kept under the one key.
  EXPECT_EQ(record.requested_modules.at("m").size(), 2u);
  EXPECT_TRUE(record.requested_modules.at("n")[0].from_import);
  EXPECT_TRUE(record.uses_module_syntax);

  // A bare `import 'n'` has no specifier list, while `import {} from 'o'` has an empty one. Code
  // that only looks at the size could confuse the two.
  EXPECT_TRUE(statement(run, 1).as_import_declaration()->specifiers.is_absent());
  EXPECT_EQ(statement(run, 2).as_import_declaration()->specifiers.size(), 0u);
  EXPECT_FALSE(statement(run, 2).as_import_declaration()->specifiers.is_absent());
  EXPECT_EQ(statement(run, 3).as_import_declaration()->with_clause->with_entries.size(), 1u);
  EXPECT_EQ(statement(run, 4).as_import_declaration()->phase, ImportPhase::Source);
  EXPECT_EQ(statement(run, 5).as_import_declaration()->phase, ImportPhase::Defer);

  // `source` is a phase only if a binding follows it. In the first import the binding is itself
  // called `from`; in the second, `from` is followed by the module string, so `source` is the
  // default binding.
  ParseRun source_named_from("import source from from 'm'; import source from 'n';");
  ASSERT_EQ(source_named_from.messages(), "");
  const ImportDeclaration* first = statement(source_named_from, 0).as_import_declaration();
  EXPECT_EQ(first->phase, ImportPhase::Source);
  EXPECT_EQ(first->specifiers[0].as_import_default_specifier()->local.name,
            std::string_view("from"));
  EXPECT_EQ(statement(source_named_from, 1).as_import_declaration()->phase, kImportPhaseAbsent);

  // Only the program's own statements feed the record.
  ParseRun nested("{ import a from 'm'; }");
  EXPECT_EQ(nested.output.module_record.import_entries.size(), 0u);
  EXPECT_FALSE(nested.output.module_record.uses_module_syntax);
}

TEST(StatementTree, ExportDeclarationsAndTheModuleRecord) {
  ParseRun run(
      "export const { a, b: [c, ...d] } = o;\n"
      "export * from 'm';\n"
      "export * as ns from 'n';\n"
      "export { x as y } from 'p';\n"
      "export default function () {}\n"
      "export function f() {}\n"
      "export class K {}\n"
      "let x;");
  ASSERT_EQ(run.messages(), "");
  const ModuleRecord& record = run.output.module_record;
  // `b` is missing on purpose: in `b: [c, ...d]` it is a property key, and only the names bound
  // inside the pattern are exported.
  for (const char* name : {"a", "c", "d", "ns", "y", "f", "K"}) {
    EXPECT_TRUE(record.exported_names.contains(name)) << name;
  }
  EXPECT_EQ(record.star_export_entries.size(), 1u);
  // Both come from exports with a source module: the namespace under the name `ns`, and `x` as
  // `y`.
  EXPECT_EQ(record.indirect_export_entries.size(), 2u);
  // Six local entries: `a`, `c` and `d` from the pattern, the default export, `f` and `K`. The
  // final `let x` is not exported and adds none.
  EXPECT_EQ(record.local_export_entries.size(), 6u);
  EXPECT_FALSE(record.requested_modules.at("m")[0].from_import);

  const ExportDefaultDeclaration* default_export =
      statement(run, 4).as_export_default_declaration();
  // An unnamed function after `export default` is still a declaration, not a function expression,
  // and its missing name is shown by an absent id.
  EXPECT_EQ(default_export->declaration.tag, ExportDefaultDeclarationKindTag::FunctionDeclaration);
  EXPECT_TRUE(default_export->declaration.as_function_declaration()->id.is_absent());

  // A line break after `async` leaves `async` as the exported expression.
  ParseRun async_break("export default async\nfunction f() {}");
  ASSERT_EQ(async_break.messages(), "");
  ASSERT_EQ(async_break.statement_count(), 2u);
  EXPECT_TRUE(
      statement(async_break, 0).as_export_default_declaration()->declaration.is_expression());
  ParseRun async_function("export default async function () {}");
  const Function* exported = statement(async_function, 0)
                                 .as_export_default_declaration()
                                 ->declaration.as_function_declaration();
  EXPECT_TRUE(exported->async);
  // `export default ` is 15 characters long, so the function starts at `async` and not at the
  // `function` keyword.
  EXPECT_EQ(exported->span.start, 15u);

  // `export default interface` reads an interface in JavaScript too; a line break after
  // `abstract` makes the word the exported expression.
  ParseRun interface("export default interface I {}");
  ASSERT_EQ(interface.messages(), "");
  EXPECT_EQ(statement(interface, 0).as_export_default_declaration()->declaration.tag,
            ExportDefaultDeclarationKindTag::TSInterfaceDeclaration);
  ParseRun abstract_break("export default abstract\nclass A {}");
  ASSERT_EQ(abstract_break.messages(), "");
  // The second statement is the class: without the line break, `abstract` would belong to it and
  // the count would be one.
  EXPECT_EQ(abstract_break.statement_count(), 2u);

  // Locals without `from` refer to bindings; with `from` they stay names.
  ParseRun locals("export { a }; export { b } from 'm'; let a;");
  EXPECT_TRUE(statement(locals, 0)
                  .as_export_named_declaration()
                  ->specifiers[0]
                  .local.is_identifier_reference());
  EXPECT_TRUE(
      statement(locals, 1).as_export_named_declaration()->specifiers[0].local.is_identifier_name());
}

// The comment marks a function through its `pure` flag, whether it stands before the function, the
// `const` that holds it or the `export` in front. `let` is not marked, since its variable may
// later be given another function.
TEST(StatementTree, NoSideEffectsAnnotation) {
  struct Case {
    const char* source;
    bool marked;
  };
  const Case cases[] = {
      {"/* #__NO_SIDE_EFFECTS__ */ function f() {}", true},
      {"/* #__NO_SIDE_EFFECTS__ */ const f = () => {}", true},
      {"/* #__NO_SIDE_EFFECTS__ */ const f = function () {}", true},
      {"/* #__NO_SIDE_EFFECTS__ */ export const f = () => {}", true},
      {"/* #__NO_SIDE_EFFECTS__ */ export function f() {}", true},
      {"export default /* #__NO_SIDE_EFFECTS__ */ function f() {}", true},
      {"/* #__NO_SIDE_EFFECTS__ */ let f = () => {}", false},
      {"function f() {}", false},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source);
    ASSERT_EQ(run.messages(), "") << c.source;
    Statement s = statement(run, 0);
    bool pure = false;
    // Initialisers other than arrow functions and function expressions count as unmarked.
    auto from_expression = [](Expression e) {
      if (e.is_arrow_function_expression()) return e.as_arrow_function_expression()->pure;
      if (e.is_function_expression()) return e.as_function_expression()->pure;
      return false;
    };
    if (s.is_function_declaration()) {
      pure = s.as_function_declaration()->pure;
    } else if (s.is_variable_declaration()) {
      pure = from_expression(s.as_variable_declaration()->declarations[0].init);
    } else if (s.is_export_named_declaration()) {
      Declaration d = s.as_export_named_declaration()->declaration;
      // An exported declaration in the table is either a function or a `const`, so the second arm
      // takes a variable declaration for granted. A row exporting a class would need its own arm.
      pure = d.is_function_declaration()
                 ? d.as_function_declaration()->pure
                 : from_expression(d.as_variable_declaration()->declarations[0].init);
    } else {
      // Reached only by the `export default` row, whose declaration is a function. A new kind of
      // statement in the table needs a branch before this one.
      pure = s.as_export_default_declaration()->declaration.as_function_declaration()->pure;
    }
    EXPECT_EQ(pure, c.marked) << c.source;
  }
}

}  // namespace
}  // namespace velk
