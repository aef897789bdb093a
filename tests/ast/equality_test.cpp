// Structural equality on the cases that decide what the compressor may merge.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "ast/ast.h"
#include "tree_builder.h"

namespace velk {
namespace {

using test::TreeBuilder;

// The constant sets the whole exponent and the top mantissa bit, which makes a quiet NaN, and the
// payload lands in the low bits: 1 gives 0x7FF8000000000001, 2 gives 0x7FF8000000000002. memcpy
// moves the bits because reading them through a cast pointer would be undefined behaviour.
double nan_with_payload(std::uint64_t payload) {
  std::uint64_t bits = 0x7FF8000000000000ull | payload;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Raw and cooked text are passed apart so that a case can hold one fixed and vary the other. A
// template with n expressions has n + 1 quasis; here n is 0, so the single quasi is also the tail.
Expression template_of(TreeBuilder& b, std::string_view raw, std::string_view cooked) {
  auto* quasi = b.node<TemplateElement>();
  quasi->raw = b.text(raw);
  quasi->cooked = b.text(cooked);
  quasi->tail = true;
  auto* literal = b.node<TemplateLiteral>();
  literal->quasis = b.vec<TemplateElement>({*quasi});
  literal->expressions = ArenaVector<Expression>(b.arena());
  return Expression(literal);
}

// Leaves `raw` unset, so the regex rows of the table turn on the pattern and the flags alone.
Expression regex_of(TreeBuilder& b, std::string_view pattern, std::uint8_t flags) {
  auto* literal = b.node<RegExpLiteral>();
  literal->pattern = b.text(pattern);
  literal->flags = RegExpFlags(flags);
  return Expression(literal);
}

// Both values of `lone` give the same text and the same raw source; the flag alone tells the two
// strings apart. A comparison of the bytes only would merge them.
Expression string_with_surrogates(TreeBuilder& b, bool lone) {
  // The literal is in two pieces because a hex escape takes in every hex digit that follows it:
  // written as one, `d800` would become part of the `\xBD` escape.
  Expression e = b.str(
      "\xEF\xBF\xBD"
      "d800",
      "'\\uD800'");
  e.as_string_literal()->lone_surrogates = lone;
  return e;
}

// Builds `[, x]`. The hole takes a span of its own from the builder, so it has a position although
// it holds no expression.
Expression array_with_hole(TreeBuilder& b) {
  auto* array = b.node<ArrayExpression>();
  array->elements = b.vec<ArrayExpressionElement>(
      {ArrayExpressionElement::make_elision(b.next_span()), ArrayExpressionElement(b.id("x"))});
  return Expression(array);
}

// The two sides are functions, not trees, because nodes need an arena and the test makes a new one
// for each row.
struct Case {
  const char* name;
  std::function<Expression(TreeBuilder&)> left;
  std::function<Expression(TreeBuilder&)> right;
  bool equal;
};

// A row is true where the sides differ in position or notation only, and false where a merge could
// lose something. 0 and -0 are unequal because 1/0 is Infinity and 1/-0 is -Infinity, although
// `==` on doubles calls them equal. NaN goes the other way: `==` would deny that it equals itself,
// so these rows need a comparison of bits.
const Case kExpressionCases[] = {
    {"a + b at two places",
     [](TreeBuilder& b) { return b.binary(b.id("a"), BinaryOperator::Add, b.id("b")); },
     [](TreeBuilder& b) { return b.binary(b.id("a"), BinaryOperator::Add, b.id("b")); }, true},
    {"a + b and b + a",
     [](TreeBuilder& b) { return b.binary(b.id("a"), BinaryOperator::Add, b.id("b")); },
     [](TreeBuilder& b) { return b.binary(b.id("b"), BinaryOperator::Add, b.id("a")); }, false},
    {"a + b and a - b",
     [](TreeBuilder& b) { return b.binary(b.id("a"), BinaryOperator::Add, b.id("b")); },
     [](TreeBuilder& b) { return b.binary(b.id("a"), BinaryOperator::Subtract, b.id("b")); },
     false},
    {"x and y", [](TreeBuilder& b) { return b.id("x"); }, [](TreeBuilder& b) { return b.id("y"); },
     false},
    {"1 and 0x1", [](TreeBuilder& b) { return b.num(1, "1"); },
     [](TreeBuilder& b) { return b.num(1, "0x1", NumberBase::Hex); }, true},
    {"1.0 and 1e0", [](TreeBuilder& b) { return b.num(1, "1.0", NumberBase::Float); },
     [](TreeBuilder& b) { return b.num(1, "1e0"); }, true},
    {"0 and -0", [](TreeBuilder& b) { return b.num(0.0); },
     [](TreeBuilder& b) { return b.num(-0.0); }, false},
    {"NaN with the same bits", [](TreeBuilder& b) { return b.num(nan_with_payload(1)); },
     [](TreeBuilder& b) { return b.num(nan_with_payload(1)); }, true},
    {"NaN with other bits", [](TreeBuilder& b) { return b.num(nan_with_payload(1)); },
     [](TreeBuilder& b) { return b.num(nan_with_payload(2)); }, false},
    {"\"a\" and 'a'", [](TreeBuilder& b) { return b.str("a", "\"a\""); },
     [](TreeBuilder& b) { return b.str("a", "'a'"); }, true},
    {"\"a\" and \\u0061", [](TreeBuilder& b) { return b.str("a", "\"a\""); },
     [](TreeBuilder& b) { return b.str("a", "'\\u0061'"); }, true},
    {"same bytes, other lone_surrogates",
     [](TreeBuilder& b) { return string_with_surrogates(b, true); },
     [](TreeBuilder& b) { return string_with_surrogates(b, false); }, false},
    {"/a/g and /a/g", [](TreeBuilder& b) { return regex_of(b, "a", 0x01); },
     [](TreeBuilder& b) { return regex_of(b, "a", 0x01); }, true},
    {"/a/g and /a/i", [](TreeBuilder& b) { return regex_of(b, "a", 0x01); },
     [](TreeBuilder& b) { return regex_of(b, "a", 0x02); }, false},
    {"/a/ and /(?:a)/", [](TreeBuilder& b) { return regex_of(b, "a", 0); },
     [](TreeBuilder& b) { return regex_of(b, "(?:a)", 0); }, false},
    {"template A and \\x41", [](TreeBuilder& b) { return template_of(b, "A", "A"); },
     [](TreeBuilder& b) { return template_of(b, "\\x41", "A"); }, false},
    {"f() and pure f()", [](TreeBuilder& b) { return b.call(b.id("f"), {}); },
     [](TreeBuilder& b) { return b.call(b.id("f"), {}, /*pure=*/true); }, false},
    {"a.b and a?.b", [](TreeBuilder& b) { return b.member(b.id("a"), "b"); },
     [](TreeBuilder& b) { return b.member(b.id("a"), "b", /*optional=*/true); }, false},
    {"(a) and a", [](TreeBuilder& b) { return b.paren(b.id("a")); },
     [](TreeBuilder& b) { return b.id("a"); }, false},
    {"[, x] twice", [](TreeBuilder& b) { return array_with_hole(b); },
     [](TreeBuilder& b) { return array_with_hole(b); }, true},
    {"10n and 0xan",
     [](TreeBuilder& b) {
       auto* n = b.node<BigIntLiteral>();
       n->value = b.text("10");
       n->raw = b.text("10n");
       return Expression(n);
     },
     [](TreeBuilder& b) {
       // 0xa is 10, so `value` is the same decimal text on both sides, while `raw` and `base`
       // differ and must be ignored.
       auto* n = b.node<BigIntLiteral>();
       n->value = b.text("10");
       n->raw = b.text("0xan");
       n->base = BigIntBase::Hex;
       return Expression(n);
     },
     true},
};

TEST(StructuralEquality, ExpressionTable) {
  for (const Case& c : kExpressionCases) {
    SCOPED_TRACE(c.name);
    Allocator arena;
    TreeBuilder left(arena, 0);
    // The builders share the arena but start from different numbers, 0 and 7777, so that equal
    // rows can't pass by having equal positions.
    TreeBuilder right(arena, 7777);
    Expression a = c.left(left);
    Expression b = c.right(right);
    EXPECT_EQ(structurally_equal(a, b), c.equal);
    // Equality has to be symmetric; the swapped call catches a comparison that follows only what
    // its left operand holds.
    EXPECT_EQ(structurally_equal(b, a), c.equal);
  }
}

TEST(StructuralEquality, IdsAreIgnoredAndNamesDecide) {
  Allocator arena;
  TreeBuilder b(arena);
  Expression x1 = b.id("x");
  Expression x2 = b.id("x");
  // Two different ids on references of the same name: a comparison that read them would fail the
  // next check.
  x1.as_identifier()->reference_id = ReferenceId::from_index(1);
  x2.as_identifier()->reference_id = ReferenceId::from_index(2);
  EXPECT_TRUE(structurally_equal(x1, x2));

  Statement block1 = b.block({b.expr_stmt(b.id("a"))});
  Statement block2 = b.block({b.expr_stmt(b.id("a"))});
  // Only one block gets a scope id, which covers a set id against one left as built.
  block1.as_block_statement()->scope_id = ScopeId::from_index(4);
  EXPECT_TRUE(structurally_equal(block1, block2));

  BindingIdentifier f1 = b.binding_identifier("f");
  BindingIdentifier f2 = b.binding_identifier("f");
  f1.symbol_id = SymbolId::from_index(9);
  EXPECT_TRUE(structurally_equal(f1, f2));
  // The name still decides once ids are out of the way; without this check a comparison that
  // returned true for every binding would pass.
  EXPECT_FALSE(structurally_equal(f1, b.binding_identifier("g")));
}

TEST(StructuralEquality, OptionalFieldsAndHoles) {
  Allocator arena;
  TreeBuilder b(arena);
  auto if_of = [&](bool with_else) {
    auto* s = b.node<IfStatement>();
    s->test = b.id("a");
    s->consequent = b.expr_stmt(b.id("b"));
    s->alternate = with_else ? b.expr_stmt(b.id("c")) : Statement::absent();
    return Statement(s);
  };
  // The missing `else` is tried on either side, since the comparison has to cope with an absent
  // child on the left as well as on the right.
  EXPECT_FALSE(structurally_equal(if_of(true), if_of(false)));
  EXPECT_FALSE(structurally_equal(if_of(false), if_of(true)));
  EXPECT_TRUE(structurally_equal(if_of(false), if_of(false)));

  // [a, , b] = c twice, and against one whose hole is filled.
  auto destructuring = [&](bool hole) {
    auto* target = b.node<ArrayAssignmentTarget>();
    auto element = [&](const char* name) {
      return AssignmentTargetMaybeDefault(
          SimpleAssignmentTarget(b.arena().make<IdentifierReference>(b.reference(name))));
    };
    // Both forms have three elements, so the length can't tell them apart and the middle slot has
    // to be compared.
    target->elements = b.vec<AssignmentTargetMaybeDefault>(
        {element("a"), hole ? AssignmentTargetMaybeDefault::absent() : element("z"), element("b")});
    auto* assign = b.node<AssignmentExpression>();
    assign->left = AssignmentTarget(target);
    assign->right = b.id("c");
    return Expression(assign);
  };
  EXPECT_TRUE(structurally_equal(destructuring(true), destructuring(true)));
  EXPECT_FALSE(structurally_equal(destructuring(true), destructuring(false)));

  // `import "m"` keeps no specifier list; `import {} from "m"` an empty one.
  auto import_of = [&](bool with_list) {
    ImportDeclaration declaration;
    declaration.specifiers = with_list ? ArenaVector<ImportDeclarationSpecifier>(arena)
                                       : ArenaVector<ImportDeclarationSpecifier>::absent();
    declaration.source = b.string_value("m", "'m'");
    return declaration;
  };
  // A list that is absent and a list that is present but empty both hold no specifiers, so
  // comparing lengths or elements isn't enough.
  EXPECT_FALSE(structurally_equal(import_of(true), import_of(false)));
  EXPECT_TRUE(structurally_equal(import_of(false), import_of(false)));
}

TEST(StructuralEquality, EnumNodeSpanReadsTheRecordOrThePayload) {
  Allocator arena;
  TreeBuilder b(arena);
  Expression x = b.id("x");
  // An identifier is reached through its record, and the span is read there. The elision and the
  // empty JSX expression below have no such record: the span given to their factory is what has to
  // come back, as with 12 to 13.
  EXPECT_EQ(enum_node_span(x), x.as_identifier()->span);
  EXPECT_EQ(enum_node_span(ArrayExpressionElement(x)), x.as_identifier()->span);
  EXPECT_EQ(enum_node_span(ArrayExpressionElement::make_elision(Span(12, 13))), Span(12, 13));
  EXPECT_EQ(enum_node_span(JSXExpression::make_empty_expression(Span(3, 5))), Span(3, 5));
}

}  // namespace
}  // namespace velk
