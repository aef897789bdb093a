// The parser entry: hashbang, fatal-error wind-down, the merge of the diagnostic lists, the Flow
// rule, the 4 GiB rule, the nesting bound, the module record and checkpoint roll-back.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// Checks what a whole parse returns: messages, abort flag, program contents and module record, and
// below that how the parser state is saved and restored. Most tests pass a text to ParseRun and
// compare its output with exact strings and offsets. The nesting and chain tests build very long
// texts and parse them on a thread with a small stack, so that unbounded recursion would show. The
// checkpoint tests drive a ParserState by hand: read the first token, save, disturb the state,
// restore and compare.
TEST(ParserEntry, EmptyText) {
  ParseRun run("");
  EXPECT_EQ(run.program().span, Span(0, 0));
  EXPECT_EQ(run.statement_count(), 0u);
  EXPECT_EQ(run.messages(), "");
  EXPECT_FALSE(run.output.aborted);
}

TEST(ParserEntry, Hashbang) {
  ParseRun run("#!/usr/bin/env node\na");
  // The span includes `#!` but not the line break: 2 characters plus the 17 of `/usr/bin/env node`
  // make 19. The value leaves the `#!` out.
  EXPECT_EQ(run.program().hashbang.span, Span(0, 19));
  EXPECT_EQ(run.program().hashbang.value.view(), "/usr/bin/env node");
  EXPECT_EQ(run.statement_count(), 1u);
  EXPECT_EQ(run.messages(), "");

  ParseRun bare("#!");
  EXPECT_EQ(bare.program().hashbang.span, Span(0, 2));
  EXPECT_EQ(bare.program().hashbang.value.view(), "");

  // A lone `#` is too short to be a hashbang. Only its absence is checked here, not the messages.
  ParseRun hash("#");
  EXPECT_TRUE(hash.program().hashbang.is_absent());
}

// The error is in the second statement, yet the valid `a;` and the comment before it are dropped
// as well. Callers get either a whole program or an empty one with the abort flag set.
TEST(ParserEntry, FatalErrorEmptiesTheProgram) {
  ParseRun run("// c\na; b +");
  EXPECT_TRUE(run.output.aborted);
  EXPECT_EQ(run.program().span, Span(0, 0));
  EXPECT_EQ(run.statement_count(), 0u);
  EXPECT_TRUE(run.program().comments.empty());
  EXPECT_EQ(run.messages(), "Unexpected token\n");
}

TEST(ParserEntry, LexerErrorsAndTheFatalError) {
  // `aborted` tells a recoverable lexer error from one that stopped the parse. `'abc` alone still
  // makes a statement, whereas `a = 'abc` lacks the operand it needs.
  struct Case {
    const char* source;
    const char* messages;
    bool aborted;
  };
  const Case cases[] = {
      // The lexer's error is what the unexpected end is about: it is reported once.
      {"a = 'abc", "Unterminated string\n", true},
      {"'abc", "Unterminated string\n", false},
      {"'\\x'; a +", "Invalid escape sequence\n", true},
      {"/* a", "Unterminated multiline comment\n", false},
      {"(a /* b", "Unterminated multiline comment\n", true},
      // A fatal error elsewhere says something the lexer's errors do not: both are kept.
      {"'\\x'; if (a b) {}", "Invalid escape sequence\nExpected `)` but found `Identifier`\n",
       true},
      {"'\\x'; (a", "Invalid escape sequence\nExpected `)` but found `EOF`\n", true},
      // Only the errors of the literal itself stop a regular expression.
      {"'\\x'; /a/;", "Invalid escape sequence\n", false},
      {"x = /a", "Unterminated regular expression\n", true},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source);
    EXPECT_EQ(run.messages(), c.messages) << c.source;
    EXPECT_EQ(run.output.aborted, c.aborted) << c.source;
  }
}

// The invalid escape in the second statement must not make the parser give up on the later
// literal. The pattern excludes the slashes and flags, the raw text includes them, and the span 9
// to 13 stops before the semicolon.
TEST(ParserEntry, RegularExpressionAfterAnEarlierLexerErrorIsBuilt) {
  ParseRun run("x; '\\x'; /a/g;");
  ASSERT_EQ(run.statement_count(), 3u);
  RegExpLiteral* literal =
      run.program().body[2].as_expression_statement()->expression.as_reg_exp_literal();
  EXPECT_EQ(literal->pattern.view(), "a");
  EXPECT_EQ(literal->raw.view(), "/a/g");
  EXPECT_EQ(literal->span, Span(9, 13));
}

// `/(/` is a well-formed token with a bad pattern, so it passes unless the option is set. With the
// option the error is recoverable, and a valid pattern also gets its parsed form attached to the
// literal.
TEST(ParserEntry, RegexPatternErrorsOnlyWhenAsked) {
  ParseRun plain("/(/");
  EXPECT_EQ(plain.messages(), "");
  ParseOptions options;
  options.parse_regex_patterns = true;
  ParseRun checked("/(/", SourceType::js_module(), options);
  EXPECT_EQ(checked.output.errors.size(), 1u);
  EXPECT_FALSE(checked.output.aborted);
  ParseRun parsed("/a+/", SourceType::js_module(), options);
  EXPECT_NE(parsed.first_expression().as_reg_exp_literal()->parsed_pattern, nullptr);
}

TEST(ParserEntry, OnlyTheFirstFatalErrorSurvives) {
  ParseRun run("(");
  EXPECT_EQ(run.messages(), "Expected `)` but found `EOF`\n");
}

TEST(ParserEntry, RecoverableErrorsAfterTheFatalErrorAreDropped) {
  // The escaped keyword comes after the fatal error and is cut with it.
  ParseRun run("a b; \\u0069f (x) {}");
  EXPECT_EQ(run.messages(),
            "Expected a semicolon or an implicit semicolon after a statement, but found none\n");
}

// `{a = 1}` is only legal if the object turns out to be an assignment target. The middle group is
// followed by `= c`, which makes it one, so just the first and last are reported. SourceSpan holds
// an offset and a length: `d = 3` starts at 28 and is 5 long.
TEST(ParserEntry, CoverInitializedNamesLeftOver) {
  ParseRun run("({a = 1}); ({b = 2} = c); ({d = 3});");
  ASSERT_EQ(run.output.errors.size(), 2u);
  EXPECT_EQ(run.output.errors[0].label_list()->front().span, SourceSpan(2, 5));
  EXPECT_EQ(run.output.errors[1].label_list()->front().span, SourceSpan(28, 5));
}

TEST(ParserEntry, FlowRule) {
  ParseRun flow("// @flow\na +");
  EXPECT_EQ(flow.messages(), "Flow is not supported\n");
  EXPECT_TRUE(flow.output.is_flow_source);
  EXPECT_EQ(flow.output.errors[0].label_list()->front().span, SourceSpan(0, 8));

  ParseRun clean("// @flow\na");
  EXPECT_EQ(clean.messages(), "");
  EXPECT_FALSE(clean.output.is_flow_source);

  ParseRun not_first("/* x */ // @flow\na +");
  EXPECT_FALSE(not_first.output.is_flow_source);
}

TEST(ParserEntry, SourceOfFourGibibytesIsNotParsed) {
  // Only the length matters: the parser never reads a text that long, so a short buffer with a
  // constructed length stands for it.
  static const char buffer[16] = "let x = 1;";
  // The view claims far more bytes than the buffer holds, so nothing may read through it. Its
  // length, 4294967296, is one more than the largest 32-bit value.
  std::string_view huge(buffer, std::size_t{1} << 32);
  Allocator arena;
  // `parse` is called directly because ParseRun first copies the source into its own string, which
  // would read past the buffer.
  ParseOutput output = parse(arena, huge, ParseOptions{}, SourceType::js_module());
  ASSERT_EQ(output.errors.size(), 1u);
  EXPECT_EQ(output.errors[0].message(), "Source length exceeds 4 GiB limit");
  // The error concerns the text as a whole, so it carries no labels.
  EXPECT_EQ(output.errors[0].label_list(), nullptr);
  EXPECT_TRUE(output.aborted);
  EXPECT_EQ(output.program.body.size(), 0u);
  EXPECT_EQ(output.program.source_text.size(), std::size_t{1} << 32);
}

// Runs `body` on a thread with `stack_bytes` of native stack, as a Node.js Worker has.
template <class F>
void run_with_stack(std::size_t stack_bytes, F body) {
#if defined(__SANITIZE_ADDRESS__)
  stack_bytes *= 4;  // sanitizer frames are several times larger
#endif
  // Adapts the callable to the plain function pointer that pthread_create takes. The object lives
  // in this stack frame and points at `body`, which is valid only because the thread is joined
  // before the function returns.
  struct Call {
    F* body;
    static void* run(void* self) {
      (*static_cast<Call*>(self)->body)();
      return nullptr;
    }
  } call{&body};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  // On failure the assertion returns from this function, so the join never sees an unset thread
  // handle.
  ASSERT_EQ(pthread_create(&thread, &attributes, &Call::run, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// The stack of a Node.js Worker thread (its default `stackSizeMb`).
constexpr std::size_t kWorkerStack = std::size_t{4} << 20;

// Deeper nesting than the bound: one fatal error, no crash, for every way of nesting, within the
// stack of a Worker thread.
TEST(ParserEntry, DeepNestingStopsWithOneError) {
  // `open` and `close` are repeated around a single `middle`: parentheses at depth 2 give `((a))`.
  // Prefix forms such as `!` and `new ` have an empty `close`.
  struct Shape {
    const char* name;
    const char* open;
    const char* middle;
    const char* close;
  };
  const Shape shapes[] = {
      {"parentheses", "(", "a", ")"},
      {"arrays", "[", "a", "]"},
      {"objects", "({a:", "1", "})"},
      {"conditionals in the consequent", "a?", "b", ":c"},
      {"templates", "`${", "a", "}`"},
      {"negations", "!", "a", ""},
      {"parenthesised exponents", "a**(", "a", ")"},
      {"arrows", "a=>", "a", ""},
      {"calls", "f(", "a", ")"},
      {"new", "new ", "a", ""},
      {"blocks", "{", "", "}"},
      {"functions", "function f(){", "", "}"},
  };
  // 999 copies sit just under the limit of 1000 levels, and 100000 are far beyond it.
  for (std::uint32_t depth : {999u, 100000u}) {
    for (const Shape& shape : shapes) {
      String text;
      for (std::uint32_t i = 0; i < depth; ++i) text.append(shape.open);
      text.append(shape.middle);
      for (std::uint32_t i = 0; i < depth; ++i) text.append(shape.close);
      run_with_stack(kWorkerStack, [&] {
        ParseRun run(text);
        // A shape may use more than one level per copy, so at 999 both outcomes are allowed: a
        // parse without errors, or the nesting error checked below. The return leaves only the
        // lambda, and the loop goes on with the next shape.
        if (depth < 1000 && run.output.errors.empty()) return;  // within the bound: parsed
        ASSERT_EQ(run.output.errors.size(), 1u) << shape.name << ": " << run.messages();
        EXPECT_EQ(run.output.errors[0].message(), "Nesting is too deep: more than 1000 levels")
            << shape.name;
        EXPECT_TRUE(run.output.aborted) << shape.name;
      });
    }
  }
}

// Assignment, `**`, `?:` and `else if` chains nest to the right but are read in a loop and take
// one nesting level whatever their length, within the stack of a Worker thread: every link lies in
// the right side (alternate) of the one before, begins at its left operand and ends where the
// chain ends.
TEST(ParserEntry, RightChainsOfAnyLengthParse) {
  // The text is `link` repeated and then `last` once, so two links of `a=` give `a=a=b`.
  struct Shape {
    const char* name;
    const char* link;
    const char* last;
  };
  const Shape shapes[] = {
      {"assignments", "a=", "b"},
      {"compound assignments", "a+=", "b"},
      {"destructuring", "[a]=", "b"},
      {"exponents", "a**", "b"},
      {"spaced exponents", "a ** ", "b"},
      {"conditionals", "a?b:", "c"},
      {"else if chains", "if(a)a;else ", "a"},
  };
  // A hundred times the nesting limit, so a chain that took one level per link could not pass.
  constexpr std::uint32_t kLinks = 100000;
  for (const Shape& shape : shapes) {
    String text;
    for (std::uint32_t i = 0; i < kLinks; ++i) text.append(shape.link);
    text.append(shape.last);
    run_with_stack(kWorkerStack, [&] {
      ParseRun run(text);
      ASSERT_EQ(run.messages(), "") << shape.name;
      std::uint32_t links = 0;
      // No semicolon follows the chain, so its end is the end of the text, and every link must end
      // there too.
      const std::uint32_t end = static_cast<std::uint32_t>(text.size());
      Statement statement = run.output.program.body[0];
      // Only the `else if` shape enters this loop. The others start at an expression statement and
      // are counted below, using the same counter.
      while (statement.is_if_statement()) {
        EXPECT_EQ(statement.as_if_statement()->span.end, end) << shape.name;
        statement = statement.as_if_statement()->alternate;
        ++links;
      }
      Expression e = statement.as_expression_statement()->expression;
      const std::uint32_t link_length = static_cast<std::uint32_t>(std::strlen(shape.link));
      for (;;) {
        if (e.is_assignment_expression()) {
          EXPECT_EQ(e.as_assignment_expression()->span.end, end) << shape.name;
          // `links` is the number of links already passed, so it gives the start of the current
          // one: with `a+=`, 3 characters long, the third link starts at 2 * 3 = 6.
          EXPECT_EQ(e.as_assignment_expression()->span.start, links * link_length) << shape.name;
          e = e.as_assignment_expression()->right;
        } else if (e.is_binary_expression()) {
          const BinaryExpression& power = *e.as_binary_expression();
          // In a tree nested to the left, the left operand would be another power instead of an
          // identifier. The walk then stops early and the count below falls short.
          if (power.op != BinaryOperator::Exponent || !power.left.is_identifier()) break;
          EXPECT_EQ(power.span.end, end) << shape.name;
          EXPECT_EQ(power.span.start, links * link_length) << shape.name;
          e = power.right;
        } else if (e.is_conditional_expression()) {
          EXPECT_EQ(e.as_conditional_expression()->span.end, end) << shape.name;
          e = e.as_conditional_expression()->alternate;
        } else {
          break;
        }
        ++links;
      }
      // Reaching the full count shows that no link was lost or nested on the wrong side; what
      // remains must be the single identifier in `last`.
      EXPECT_EQ(links, kLinks) << shape.name;
      EXPECT_TRUE(e.is_identifier()) << shape.name;
    });
  }
}

TEST(ParserEntry, NestingWithinTheBoundParses) {
  String text;
  // Each copy opens two brackets, so 200 copies nest 400 deep.
  for (int i = 0; i < 200; ++i) text.append("[(");
  text.append("a");
  for (int i = 0; i < 200; ++i) text.append(")]");
  ParseRun run(text);
  EXPECT_EQ(run.messages(), "");
}

// Both labels point at the exported name, not the statement: the first `a` is at offset 11, the
// second at 25. The same text gives no message when the language is TypeScript.
TEST(ModuleRecord, DuplicateExports) {
  ParseRun run("export let a; export let a;");
  ASSERT_EQ(run.output.errors.size(), 1u);
  const VelkDiagnostic& d = run.output.errors[0];
  EXPECT_EQ(d.message(), "Duplicated export 'a'");
  const Vec<LabeledSpan>& labels = *d.label_list();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].span, SourceSpan(11, 1));
  EXPECT_EQ(labels[0].label_text().value_or(""), "Export has already been declared here");
  EXPECT_EQ(labels[1].span, SourceSpan(25, 1));
  EXPECT_EQ(labels[1].label_text().value_or(""), "It cannot be redeclared here");

  ParseRun typescript(
      "export let a; export let a;",
      SourceType{Language::TypeScript, ModuleKind::Module, LanguageVariant::Standard});
  EXPECT_EQ(typescript.messages(), "");
}

TEST(ModuleRecord, DuplicateDefaultExports) {
  ParseRun two("export default 1; export default 2;");
  EXPECT_EQ(two.messages(), "Duplicated default export\n");
  EXPECT_EQ(two.output.errors[0].label_list()->size(), 2u);

  ParseRun three("export default 1; export { x as default }; export { y as default };");
  // Two checks overlap here. The two `as default` specifiers clash by name and give the first
  // message, and the second message counts every default export, the expression included, hence
  // its three labels.
  EXPECT_EQ(three.messages(), "Duplicated export 'default'\nDuplicated default export\n");
  EXPECT_EQ(three.output.errors[1].label_list()->size(), 3u);
}

TEST(ModuleRecord, ExportEntriesAreSorted) {
  // Exporting an imported namespace object counts as a local export, unlike the named import
  // below, which becomes an indirect one that records the source module and the original name.
  ParseRun ns("import * as ns from 'm'; export { ns };");
  EXPECT_EQ(ns.output.module_record.local_export_entries.size(), 1u);
  EXPECT_EQ(ns.output.module_record.indirect_export_entries.size(), 0u);

  ParseRun reexport("import { a } from 'm'; export { a };");
  const ModuleRecord& record = reexport.output.module_record;
  ASSERT_EQ(record.indirect_export_entries.size(), 1u);
  EXPECT_EQ(record.indirect_export_entries[0].module_request.name.view(), "m");
  EXPECT_EQ(record.indirect_export_entries[0].import_name.name.name.view(), "a");

  // Only the plain `export *` goes into the star list. With `as n` it exports a single name, so
  // it's an indirect entry whose import name is tagged All.
  ParseRun star("export * from 'm'; export * as n from 'k';");
  EXPECT_EQ(star.output.module_record.star_export_entries.size(), 1u);
  ASSERT_EQ(star.output.module_record.indirect_export_entries.size(), 1u);
  EXPECT_EQ(star.output.module_record.indirect_export_entries[0].import_name.tag,
            ExportImportName::Tag::All);

  // The names come from the bindings in the pattern: `a`, `c` and `d`. `b` is just a property key
  // and is not exported.
  ParseRun pattern("export const { a, b: [c, ...d] } = o;");
  EXPECT_EQ(pattern.output.module_record.local_export_entries.size(), 3u);
  EXPECT_EQ(pattern.output.module_record.exported_names.size(), 3u);
  EXPECT_TRUE(pattern.output.module_record.exported_names.contains("d"));

  // An import without bindings adds no import entry, but the module is still requested.
  ParseRun bare("import 'm';");
  EXPECT_EQ(bare.output.module_record.import_entries.size(), 0u);
  EXPECT_EQ(bare.output.module_record.requested_modules.size(), 1u);
}

// A reading that is abandoned takes its side-table entries with it.
TEST(ParserCheckpoint, RestoreRollsBackTheCoverTables) {
  Allocator arena;
  ParserState p(arena, "a b c", ParseOptions{}, SourceType::js_module());
  // A state built by hand has no current token yet, so the first one is read here, before anything
  // is saved or reported.
  p.token = p.lexer.next_token();
  AssignmentExpression* kept = arena.make<AssignmentExpression>();
  p.insert_cover_initialized_name(1, kept);
  p.insert_trailing_comma(1, Span(3, 4));

  ParserCheckpoint saved = p.full_checkpoint();
  p.advance();
  p.insert_cover_initialized_name(7, arena.make<AssignmentExpression>());
  // Reuses key 1, which already holds `kept`, and the next line removes that entry. The restore
  // therefore has to bring back an overwritten and deleted value, besides dropping the new key 7.
  p.insert_cover_initialized_name(1, arena.make<AssignmentExpression>());
  EXPECT_NE(p.take_cover_initialized_name(1), nullptr);
  p.insert_trailing_comma(1, Span(8, 9));
  p.insert_trailing_comma(5, Span(6, 7));
  p.report_unexpected();
  EXPECT_TRUE(p.has_fatal_error());
  // The checkpoint is moved in, so it can be restored only once.
  p.restore_parser(std::move(saved));

  EXPECT_FALSE(p.has_fatal_error());
  EXPECT_EQ(p.token_start(), 0u);
  EXPECT_EQ(p.cover_initialized_names.size(), 1u);
  // Comparing pointers proves that the original entry is back and not the replacement stored under
  // the same key.
  EXPECT_EQ(p.cover_initialized_names[1], kept);
  EXPECT_EQ(p.find_trailing_comma(1), Span(3, 4));
  EXPECT_FALSE(p.find_trailing_comma(5).has_value());
}

TEST(ParserCheckpoint, RestoreBringsBackThePendingFatalError) {
  Allocator arena;
  ParserState p(arena, "a b", ParseOptions{}, SourceType::js_module());
  p.token = p.lexer.next_token();
  p.report_unexpected();
  ParserCheckpoint saved = p.checkpoint();
  // Taking the checkpoint moves the pending error out of the state, so the attempt that follows
  // starts without one.
  EXPECT_FALSE(p.has_fatal_error());
  // This error has a different position from the saved one. After the restore the label must be at
  // offset 0 with length 1, the token `a`, which shows that the earlier error replaced it.
  p.set_fatal_error(diagnostics::unexpected_token(Span(2, 3)));
  p.restore_parser(std::move(saved));
  ASSERT_TRUE(p.has_fatal_error());
  EXPECT_EQ(p.fatal_error->label_list()->front().span, SourceSpan(0, 1));
}

// A second message would mean that the error for the escaped keyword outlived the rewind.
TEST(ParserCheckpoint, LookAheadOverAnEscapedKeywordLeavesNoDiagnostic) {
  // The conflict-marker scan steps over the escaped `if` and rewinds.
  ParseRun run("<<<<<<< HEAD\n\\u0069f\n");
  EXPECT_EQ(run.messages(), "Encountered diff marker\n");
}

}  // namespace
}  // namespace velk
