// The trees the expression grammar builds: precedence, literal values, templates, chains,
// parentheses, arrows, the cover grammar and the annotation comments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "parser/parse_run.h"

namespace velk {
namespace {

using testing::ParseRun;

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
// failed parse is therefore recorded and the function still goes on to fetch the expression. The
// non-const reference rejects a temporary run, so callers hold the run in a named variable while
// they inspect its tree.
Expression parse_one(ParseRun& run) {
  EXPECT_EQ(run.messages(), "") << run.text;
  EXPECT_EQ(run.statement_count(), 1u) << run.text;
  return run.first_expression();
}

TEST(ExpressionTree, LeftAssociativeOperatorsNestToTheLeft) {
  ParseRun run("a - b - c");
  BinaryExpression* outer = parse_one(run).as_binary_expression();
  EXPECT_EQ(outer->op, BinaryOperator::Subtract);
  // `Span` takes a start and an end, unlike the offset and length of `SourceSpan`. The outer node
  // covers all nine characters, and the left operand `a - b` covers 0 to 5.
  EXPECT_EQ(outer->span, Span(0, 9));
  ASSERT_TRUE(outer->left.is_binary_expression());
  EXPECT_EQ(outer->left.as_binary_expression()->span, Span(0, 5));
  EXPECT_TRUE(outer->right.is_identifier());
}

TEST(ExpressionTree, ExponentIsRightAssociativeAndBindsTighterThanMultiply) {
  struct Case {
    const char* source;
    // Every source has three operands, so exactly one side of the top operator is nested and the
    // right side can be checked as the negation. `a ** b ** c` groups as `a ** (b ** c)`, so
    // false; `a ** b * c` groups as `(a ** b) * c`, so true.
    bool left_is_binary;
    BinaryOperator op;
  };
  const Case cases[] = {
      {"a ** b ** c", false, BinaryOperator::Exponent},
      {"a * b ** c", false, BinaryOperator::Multiply},
      {"a ** b * c", true, BinaryOperator::Multiply},
      {"a + b * c", false, BinaryOperator::Add},
      {"a * b + c", true, BinaryOperator::Add},
      {"a << b < c", true, BinaryOperator::Less},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source);
    BinaryExpression* top = parse_one(run).as_binary_expression();
    EXPECT_EQ(top->op, c.op) << c.source;
    EXPECT_EQ(top->left.is_binary_expression(), c.left_is_binary) << c.source;
    EXPECT_EQ(top->right.is_binary_expression(), !c.left_is_binary) << c.source;
  }
}

// Operators that begin with `>` must be read to their full length where an operator is expected.
// Stopping early would leave `>>>=` as a comparison followed by stray tokens. The second source
// checks that `>>` and `>=` stay apart and that the shift binds tighter, giving `(a >> b) >= c`.
TEST(ExpressionTree, RightAngleIsWidenedIntoShiftAssignment) {
  ParseRun run("x >>>= 1");
  AssignmentExpression* assignment = parse_one(run).as_assignment_expression();
  EXPECT_EQ(assignment->op, AssignmentOperator::UnsignedShiftRightAssign);
  ParseRun shift("a >> b >= c");
  BinaryExpression* top = parse_one(shift).as_binary_expression();
  EXPECT_EQ(top->op, BinaryOperator::GreaterOrEqual);
  EXPECT_EQ(top->left.as_binary_expression()->op, BinaryOperator::ShiftRight);
}

// A parser that recursed once for each operator would risk exhausting the stack here, so this pins
// that a left-associative chain is built without nesting calls to match its depth.
TEST(ExpressionTree, MillionOperandChainParsesWithoutDeepRecursion) {
  String text;
  const std::uint32_t operands = 1000000;
  // A million names and 999,999 plus signs need 1,999,999 characters, so this avoids regrowing the
  // string.
  text.reserve(operands * 2);
  for (std::uint32_t i = 0; i < operands; ++i) {
    if (i > 0) text.push_back('+');
    text.push_back('a');
  }
  ParseRun run(text);
  ASSERT_EQ(run.messages(), "");
  Expression e = run.first_expression();
  std::uint32_t depth = 0;
  // The tree leans left, so following `left` visits each operator once. It is a loop because a
  // recursive walk would itself need about a million frames.
  while (e.is_binary_expression()) {
    e = e.as_binary_expression()->left;
    ++depth;
  }
  EXPECT_EQ(depth, operands - 1);
  EXPECT_TRUE(e.is_identifier());
}

TEST(ExpressionTree, NumericLiteralValuesAndBases) {
  struct Case {
    const char* source;
    double value;
    NumberBase base;
  };
  // The base follows the spelling and not the value: a dot or a negative exponent gives Float even
  // for `2.0` and `5.`, while `1e3` and `1E+2` stay Decimal. The long hexadecimal and decimal
  // entries go up to and past the 64-bit integer range, so a plain integer accumulator would
  // overflow on `0x1ffffffffffffffff`. `1e400` exceeds the range of a double and becomes infinity.
  const Case cases[] = {
      {"0b1111", 15, NumberBase::Binary},
      {"0o17", 15, NumberBase::Octal},
      {"017", 15, NumberBase::Octal},
      {"1_000", 1000, NumberBase::Decimal},
      {"0xffffffffffffffff", 18446744073709551615.0, NumberBase::Hex},
      {"0x1ffffffffffffffff", 36893488147419103231.0, NumberBase::Hex},
      {"1234567890123456789", 1234567890123456789.0, NumberBase::Decimal},
      {"12345678901234567890", 12345678901234567890.0, NumberBase::Decimal},
      {"1e3", 1000, NumberBase::Decimal},
      {"1e-3", 0.001, NumberBase::Float},
      {"1.5e3", 1500, NumberBase::Float},
      {"2.0", 2, NumberBase::Float},
      {".5", 0.5, NumberBase::Float},
      {"1e400", INFINITY, NumberBase::Decimal},
      {"5.", 5, NumberBase::Float},
      {"1E+2", 100, NumberBase::Decimal},
      {"1_0.5_1", 10.51, NumberBase::Float},
      {"0x1_F", 31, NumberBase::Hex},
      {"0B11", 3, NumberBase::Binary},
  };
  for (const Case& c : cases) {
    // `017` is a legacy octal literal, which strict code forbids, and modules are strict. The
    // script type keeps it valid.
    ParseRun run(c.source, SourceType::js_script());
    NumericLiteral* literal = parse_one(run).as_numeric_literal();
    // Exact equality on purpose: the parser has to round to the same double as the C++ literal,
    // and a result one step off would fail.
    EXPECT_EQ(literal->value, c.value) << c.source;
    EXPECT_EQ(literal->base, c.base) << c.source;
    EXPECT_EQ(literal->raw.view(), c.source);
  }
}

TEST(ExpressionTree, BigIntValuesAreDecimalDigits) {
  struct Case {
    const char* source;
    const char* value;
    BigIntBase base;
  };
  // The value is text, not a number, so its size is unbounded: the longest entry is 2^80 - 1,
  // beyond 64 bits. Prefix, separators and the `n` suffix are gone and the digits are converted to
  // decimal, so `0o7_7n` gives 7 * 8 + 7 = 63. `raw` keeps the original spelling.
  const Case cases[] = {
      {"0x1fn", "31", BigIntBase::Hex},
      {"1_000n", "1000", BigIntBase::Decimal},
      {"0b101n", "5", BigIntBase::Binary},
      {"0o7_7n", "63", BigIntBase::Octal},
      {"0xffffffffffffffffffffn", "1208925819614629174706175", BigIntBase::Hex},
      {"123n", "123", BigIntBase::Decimal},
  };
  for (const Case& c : cases) {
    ParseRun run(c.source);
    BigIntLiteral* literal = parse_one(run).as_big_int_literal();
    EXPECT_EQ(literal->value.view(), c.value) << c.source;
    EXPECT_EQ(literal->base, c.base) << c.source;
    EXPECT_EQ(literal->raw.view(), c.source);
  }
}

TEST(ExpressionTree, StringLiteralKeepsRawAndCookedValue) {
  // Parenthesized: alone at the start of a statement it would be a directive.
  ParseRun run("('a\\x41')");
  StringLiteral* literal = parse_one(run).as_string_literal();
  // The escape `\x41` is decoded to `A` in the value, while `raw` keeps the quotes and the escape.
  // The span starts at 1 because the dropped parenthesis sits at 0.
  EXPECT_EQ(literal->value.view(), "aA");
  EXPECT_EQ(literal->raw.view(), "'a\\x41'");
  EXPECT_EQ(literal->span, Span(1, 8));
}

TEST(ExpressionTree, TemplatePartsAndLineEnds) {
  ParseRun run("`a${x}b${y}c`");
  TemplateLiteral* literal = parse_one(run).as_template_literal();
  // A template has one more text part than it has expressions, with empty parts kept to hold that
  // balance. Here `a`, `b` and `c` surround `x` and `y`, and just the last part is the tail. The
  // span of a part leaves out the backtick and `${`, so `a` is 1 to 2.
  ASSERT_EQ(literal->quasis.size(), 3u);
  ASSERT_EQ(literal->expressions.size(), 2u);
  EXPECT_EQ(literal->quasis[0].raw.view(), "a");
  EXPECT_EQ(literal->quasis[0].span, Span(1, 2));
  EXPECT_EQ(literal->quasis[1].raw.view(), "b");
  EXPECT_EQ(literal->quasis[2].raw.view(), "c");
  EXPECT_FALSE(literal->quasis[1].tail);
  EXPECT_TRUE(literal->quasis[2].tail);
  EXPECT_EQ(literal->span, Span(0, 13));

  // Both a carriage return with line feed and a lone carriage return become one line feed, even in
  // `raw`. The raw text is therefore not always a plain slice of the source.
  ParseRun crlf("`a\r\nb\rc`");
  TemplateElement element = parse_one(crlf).as_template_literal()->quasis[0];
  EXPECT_EQ(element.raw.view(), "a\nb\nc");

  ParseRun tagged("f`\\unicode`");
  TaggedTemplateExpression* tag = parse_one(tagged).as_tagged_template_expression();
  // An invalid escape is allowed in a tagged template. The cooked value is then absent, which
  // differs from an empty string, and the raw text is still there for the tag to read.
  EXPECT_TRUE(tag->quasi.quasis[0].cooked.is_absent());
  EXPECT_EQ(tag->quasi.quasis[0].raw.view(), "\\unicode");
}

// A single chain node wraps everything from `a` through the call, and `optional` is set just on
// the link written with `?.`. In `a?.b.c()` that is the access to `b`; the access to `c` and the
// call carry false, though they too are skipped when `a` is null or undefined.
TEST(ExpressionTree, OptionalChainsWrapTheWholeChain) {
  ParseRun run("a?.b.c()");
  ChainExpression* chain = parse_one(run).as_chain_expression();
  ASSERT_TRUE(chain->expression.is_call_expression());
  CallExpression* call = chain->expression.as_call_expression();
  EXPECT_FALSE(call->optional);
  StaticMemberExpression* c = call->callee.as_static_member_expression();
  EXPECT_FALSE(c->optional);
  EXPECT_TRUE(c->object.as_static_member_expression()->optional);

  ParseRun computed("a?.[0]");
  ChainExpression* chain2 = parse_one(computed).as_chain_expression();
  EXPECT_TRUE(chain2->expression.as_computed_member_expression()->optional);

  ParseRun call2("a?.()");
  EXPECT_TRUE(parse_one(call2).as_chain_expression()->expression.as_call_expression()->optional);
}

TEST(ExpressionTree, ParenthesesAreDroppedOrKept) {
  ParseRun dropped("(a, b)");
  SequenceExpression* sequence = parse_one(dropped).as_sequence_expression();
  // With parentheses dropped the inner node keeps its own span, 1 to 5, and is not widened to take
  // them in. The kept form below gets a separate node from 0 to 6.
  EXPECT_EQ(sequence->span, Span(1, 5));
  EXPECT_EQ(sequence->expressions.size(), 2u);

  ParseRun kept("(a, b)", SourceType::js_module(), testing::keep_parentheses());
  ParenthesizedExpression* paren = parse_one(kept).as_parenthesized_expression();
  EXPECT_EQ(paren->span, Span(0, 6));
  EXPECT_TRUE(paren->expression.is_sequence_expression());

  // Arrow and function expressions carry a flag, so the fact that they were parenthesized survives
  // when no node is built for the parentheses.
  ParseRun arrow("(() => 1)");
  EXPECT_TRUE(parse_one(arrow).as_arrow_function_expression()->parenthesized);
  ParseRun function("(function () {})");
  EXPECT_TRUE(parse_one(function).as_function_expression()->parenthesized);
}

TEST(ExpressionTree, ArrayHolesAndTrailingComma) {
  ParseRun run("[a, , b,]");
  ArrayExpression* array = parse_one(run).as_array_expression();
  // The trailing comma adds no element, while the empty slot between the first two commas does.
  // That hole is located by the comma that ends it, at 4 to 5.
  ASSERT_EQ(array->elements.size(), 3u);
  EXPECT_TRUE(array->elements[1].is_elision());
  EXPECT_EQ(array->elements[1].as_elision(), Span(4, 5));
}

TEST(ExpressionTree, ArrowFunctions) {
  ParseRun two("(a, b) => a");
  ArrowFunctionExpression* arrow = parse_one(two).as_arrow_function_expression();
  EXPECT_EQ(arrow->params->items.size(), 2u);
  EXPECT_TRUE(arrow->expression);
  EXPECT_EQ(arrow->span, Span(0, 11));

  ParseRun single("x => x");
  ArrowFunctionExpression* one = parse_one(single).as_arrow_function_expression();
  EXPECT_EQ(one->params->items.size(), 1u);
  EXPECT_EQ(one->params->kind, FormalParameterKind::ArrowFormalParameters);
  // A body without braces is still stored as a function body with one statement, spanning just the
  // expression `x` at 5 to 6. The `expression` flag is what tells it from a braced body.
  ASSERT_EQ(one->body->statements.size(), 1u);
  EXPECT_EQ(one->body->span, Span(5, 6));

  ParseRun async_arrow("async (x) => x");
  EXPECT_TRUE(parse_one(async_arrow).as_arrow_function_expression()->async);
  ParseRun async_single("async x => x");
  EXPECT_TRUE(parse_one(async_single).as_arrow_function_expression()->async);

  ParseRun block("x => { return x; }");
  EXPECT_FALSE(parse_one(block).as_arrow_function_expression()->expression);

  // A line break after `async` makes it a call, and the `=>` after it cannot end a statement.
  ParseRun call("async\n(x) => x");
  EXPECT_EQ(call.messages(),
            "Expected a semicolon or an implicit semicolon after a statement, but found none\n");
}

TEST(ExpressionTree, ConditionalAndSequence) {
  ParseRun run("a ? b : c, d");
  SequenceExpression* sequence = parse_one(run).as_sequence_expression();
  ASSERT_EQ(sequence->expressions.size(), 2u);
  // The comma binds looser than the conditional, so the alternate is `c` alone and `d` is the
  // second item of the sequence.
  ConditionalExpression* conditional = sequence->expressions[0].as_conditional_expression();
  EXPECT_TRUE(conditional->alternate.is_identifier());
}

TEST(ExpressionTree, UpdateExpressionsAndLineBreaks) {
  ParseRun postfix("x++");
  UpdateExpression* update = parse_one(postfix).as_update_expression();
  EXPECT_FALSE(update->prefix);
  // A postfix `++` may not follow a line break, so a semicolon is inserted after `x` and the
  // operator becomes a prefix on `y`.
  ParseRun split("x\n++y");
  ASSERT_EQ(split.messages(), "");
  ASSERT_EQ(split.statement_count(), 2u);
  EXPECT_TRUE(split.program().body[1].as_expression_statement()->expression.is_update_expression());
}

// In a script `await` is a plain name, so `await(1)` is a call. At the top level of a module it is
// the operator.
TEST(ExpressionTree, AwaitOutsideAsyncCode) {
  ParseRun call("await(1)", SourceType::js_script());
  EXPECT_TRUE(parse_one(call).is_call_expression());
  ParseRun module("await x");
  EXPECT_TRUE(parse_one(module).is_await_expression());
}

TEST(ExpressionTree, YieldArguments) {
  // `yield` may stand without an operand before a semicolon or a closing parenthesis, and a line
  // break also ends it, so the `1` is a statement of its own. `yield*` does need its operand.
  ParseRun run("function* g() { yield; yield* h(); yield\n1; (yield) }");
  ASSERT_EQ(run.messages(), "");
}

TEST(ExpressionTree, CoverGrammarTargets) {
  ParseRun array("[a, , b = 1, ...c] = d");
  ArrayAssignmentTarget* target =
      parse_one(array).as_assignment_expression()->left.as_array_assignment_target();
  // The rest target lives in its own field and is not counted, so four written slots give three
  // elements, the second one absent for the hole.
  ASSERT_EQ(target->elements.size(), 3u);
  EXPECT_TRUE(target->elements[1].is_absent());
  EXPECT_TRUE(target->elements[2].is_assignment_target_with_default());
  ASSERT_NE(target->rest, nullptr);

  ParseRun object("({a = 1, b: c = 2, [d]: e, ...f} = g)");
  ObjectAssignmentTarget* pattern =
      parse_one(object).as_assignment_expression()->left.as_object_assignment_target();
  ASSERT_EQ(pattern->properties.size(), 3u);
  // Shorthand `a = 1` stores its default directly in `init`, whereas `b: c = 2` becomes the key
  // and value form. As with arrays, `...f` goes to `rest` and leaves three properties.
  AssignmentTargetPropertyIdentifier* a =
      pattern->properties[0].as_assignment_target_property_identifier();
  ASSERT_FALSE(a->init.is_absent());
  EXPECT_TRUE(a->init.is_numeric_literal());
  EXPECT_TRUE(pattern->properties[1].is_assignment_target_property_property());
  EXPECT_NE(pattern->rest, nullptr);
}

TEST(ExpressionTree, PureAnnotations) {
  ParseRun call("/* @__PURE__ */ foo()");
  EXPECT_TRUE(parse_one(call).as_call_expression()->pure);

  // The annotation marks the outermost call of the chain that follows, here `.c()`, and not the
  // inner `a.b()` that the comment stands next to.
  ParseRun outer("/* @__PURE__ */ a.b().c()");
  CallExpression* c = parse_one(outer).as_call_expression();
  EXPECT_TRUE(c->pure);
  CallExpression* b = c->callee.as_static_member_expression()->object.as_call_expression();
  EXPECT_FALSE(b->pure);

  ParseRun negated("!/* @__PURE__ */ foo()");
  EXPECT_TRUE(parse_one(negated).as_unary_expression()->argument.as_call_expression()->pure);

  // The mark does not pass through the parentheses into the sequence, so `b()` stays unmarked.
  ParseRun sequence("/* @__PURE__ */ (a, b())");
  SequenceExpression* s = parse_one(sequence).as_sequence_expression();
  EXPECT_FALSE(s->expressions[1].as_call_expression()->pure);

  ParseRun created("/* @__PURE__ */ new Foo()");
  EXPECT_TRUE(parse_one(created).as_new_expression()->pure);

  ParseRun no_side_effects("/* #__NO_SIDE_EFFECTS__ */ () => {}");
  EXPECT_TRUE(parse_one(no_side_effects).as_arrow_function_expression()->pure);
  // A pure annotation concerns calls and `new`, so an arrow function ignores it. The same `pure`
  // field on an arrow is set by the no-side-effects comment instead.
  ParseRun pure_arrow("/* @__PURE__ */ () => {}");
  EXPECT_FALSE(parse_one(pure_arrow).as_arrow_function_expression()->pure);
}

TEST(ExpressionTree, MetaPropertiesAndDynamicImport) {
  ParseRun meta("import.meta", SourceType::js_script());
  MetaProperty* property = parse_one(meta).as_meta_property();
  EXPECT_EQ(property->meta.name.view(), "import");
  EXPECT_EQ(property->property.name.view(), "meta");
  // `import.meta` counts as module syntax even though the source was parsed as a script, and it
  // raises no error there. A dynamic `import()`, legal in both kinds of source, leaves the flag
  // false.
  EXPECT_TRUE(meta.output.module_record.uses_module_syntax);
  EXPECT_EQ(meta.output.module_record.import_meta_spans.size(), 1u);

  ParseRun dynamic("import('m')");
  ImportExpression* import = parse_one(dynamic).as_import_expression();
  EXPECT_EQ(import->phase, kImportPhaseAbsent);
  EXPECT_EQ(dynamic.output.module_record.dynamic_import_calls.size(), 1u);
  // The recorded request covers the specifier with its quotes, 7 to 10, and not the whole call.
  EXPECT_EQ(dynamic.output.module_record.dynamic_import_calls[0].module_request, Span(7, 10));
  EXPECT_FALSE(dynamic.output.module_record.uses_module_syntax);

  ParseRun deferred("import.defer('m')");
  EXPECT_EQ(parse_one(deferred).as_import_expression()->phase, ImportPhase::Defer);
}

}  // namespace
}  // namespace velk
