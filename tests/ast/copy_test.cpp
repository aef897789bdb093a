// What a deep copy holds: exact vectors, fresh texts, carried-over id cells and the values that
// live in a payload word.

#include <gtest/gtest.h>

#include "ast/ast.h"
#include "tree_builder.h"

namespace velk {
namespace {

using test::TreeBuilder;

// True when `p` lies inside one of the chunks of `arena`.
bool lies_in(const Allocator& arena, const void* p) {
  // Addresses are compared as integers because ordering pointers into unrelated blocks has no
  // specified result in C++.
  auto address = reinterpret_cast<std::uintptr_t>(p);
  // The list of chunks ends at the shared `empty_chunk`, not at null. An arena that never
  // allocated starts there, so the loop does not run and the answer is false.
  for (const ArenaChunk* chunk = arena.current_chunk(); chunk != &empty_chunk;
       chunk = chunk->previous) {
    auto start = reinterpret_cast<std::uintptr_t>(chunk->start);
    if (address >= start && address < start + chunk->size) return true;
  }
  return false;
}

TEST(DeepCopy, VectorsAreCopiedExactlyWithoutSpareCapacity) {
  Allocator arena;
  TreeBuilder b(arena);
  auto* sequence = b.node<SequenceExpression>();
  // Room for 8 with 3 used: a copy that took over the capacity instead of the size would show 8
  // below.
  sequence->expressions = ArenaVector<Expression>::with_capacity(8, arena);
  for (const char* name : {"a", "b", "c"}) sequence->expressions.push(b.id(name));

  Allocator destination;
  Expression copy = deep_copy_in(Expression(sequence), destination);
  const ArenaVector<Expression>& copied = copy.as_sequence_expression()->expressions;
  EXPECT_EQ(copied.size(), 3u);
  EXPECT_EQ(copied.capacity(), 3u);
  // The copy must name its new arena, since later growth takes room from the arena a vector holds.
  EXPECT_EQ(copied.allocator(), &destination);
  EXPECT_TRUE(lies_in(destination, copied.data()));
  EXPECT_EQ(copied[2].as_identifier()->name, "c");
}

TEST(DeepCopy, EmptyVectorTakesNothingFromTheArena) {
  Allocator arena;
  ArenaVector<Statement> empty(arena);
  Allocator destination;
  ArenaVector<Statement> copy = deep_copy_in(empty, destination);
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_EQ(copy.capacity(), 0u);
  EXPECT_EQ(copy.allocator(), &destination);
  // Zero bytes means that not even a first chunk was taken, which a zero-length allocation could
  // have caused.
  EXPECT_EQ(destination.allocated_bytes(), 0u);
}

TEST(DeepCopy, TextsAreFreshCopiesAndAbsenceIsKept) {
  const char source_text[] = "name";
  Allocator arena;
  auto* literal = arena.make<NumericLiteral>();
  // Absent and empty are different states of a text. This literal has no raw text at all, while
  // the string below has a value of length 0, and a copy must not turn one into the other.
  literal->raw = ArenaStringView::absent();
  auto* string = arena.make<StringLiteral>();
  string->value = ArenaStringView();  // present and empty
  string->raw = ArenaStringView(source_text, 4);
  auto* reference = arena.make<IdentifierReference>();
  reference->name = ArenaStringView(source_text, 4);  // borrows the "source"

  Allocator destination;
  IdentifierReference* ref_copy = deep_copy_in(Expression(reference), destination).as_identifier();
  EXPECT_EQ(ref_copy->name, "name");
  // The name pointed into a local array. A copy that kept that pointer would compare equal here
  // and dangle once the source text was gone.
  EXPECT_NE(ref_copy->name.data, source_text);
  EXPECT_TRUE(lies_in(destination, ref_copy->name.data));

  StringLiteral* string_copy = deep_copy_in(Expression(string), destination).as_string_literal();
  EXPECT_FALSE(string_copy->value.is_absent());
  EXPECT_EQ(string_copy->value.size(), 0u);
  EXPECT_EQ(string_copy->raw, "name");

  EXPECT_TRUE(deep_copy_in(Expression(literal), destination).as_numeric_literal()->raw.is_absent());
}

TEST(DeepCopy, IdCellsAreCarriedOver) {
  Allocator arena;
  TreeBuilder b(arena);
  Expression x = b.id("x");
  // The three indices differ (41, 7 and 3), so a copy that mixed up the reference, symbol and
  // scope cells would fail.
  x.as_identifier()->reference_id = ReferenceId::from_index(41);
  auto* function = b.node<Function>();
  function->id = b.binding_identifier("f");
  function->id.symbol_id = SymbolId::from_index(7);
  function->params = b.params({});
  function->body = b.body({b.expr_stmt(x)});
  function->scope_id = ScopeId::from_index(3);
  function->pure = true;
  function->parenthesized = true;
  function->type = FunctionType::FunctionExpression;

  Allocator destination;
  Function* copy = deep_copy_in(Expression(function), destination).as_function_expression();
  // The copy keeps the same ids, so both trees name the same table entries; copying alone declares
  // no new symbol, scope or reference.
  EXPECT_EQ(copy->id.symbol_id, SymbolId::from_index(7));
  EXPECT_EQ(copy->scope_id, ScopeId::from_index(3));
  EXPECT_TRUE(copy->pure);
  EXPECT_TRUE(copy->parenthesized);
  Expression copied_x = copy->body->statements[0].as_expression_statement()->expression;
  EXPECT_EQ(copied_x.as_identifier()->reference_id, ReferenceId::from_index(41));
  // Shows that the equal id comes from a second node and not from both trees sharing one.
  EXPECT_NE(copied_x.ptr, x.ptr);

  // A tree that semantic analysis never saw keeps its cells unassigned.
  Expression fresh = deep_copy_in(b.id("y"), destination);
  // None has to stay none: an id that became index 0 would point at a real entry.
  EXPECT_TRUE(fresh.as_identifier()->reference_id.is_none());
}

TEST(DeepCopy, PayloadSpansAndHolesSurvive) {
  Allocator arena;
  TreeBuilder b(arena);
  Allocator destination;

  auto* array = b.node<ArrayExpression>();
  // An elision keeps its span in the payload word, where the identifier element keeps a pointer.
  // The copy has to choose by tag, because following the word for Span(4, 5) as an address would
  // read arbitrary memory.
  array->elements = b.vec<ArrayExpressionElement>(
      {ArrayExpressionElement::make_elision(Span(4, 5)), ArrayExpressionElement(b.id("a"))});
  Expression array_copy = deep_copy_in(Expression(array), destination);
  const auto& elements = array_copy.as_array_expression()->elements;
  ASSERT_TRUE(elements[0].is_elision());
  EXPECT_EQ(elements[0].as_elision(), Span(4, 5));
  EXPECT_EQ(enum_node_span(elements[0]), Span(4, 5));

  // These two enumerations also have a variant that is just a span, here copied as the root value
  // and not as an element of a list.
  JSXExpression empty = JSXExpression::make_empty_expression(Span(9, 11));
  EXPECT_EQ(deep_copy_in(empty, destination).as_empty_expression(), Span(9, 11));
  TSTypePredicateName this_name = TSTypePredicateName::make_this(Span(2, 6));
  EXPECT_EQ(deep_copy_in(this_name, destination).span(), Span(2, 6));

  auto* pattern = b.node<ArrayPattern>();
  // The pattern [, a]: its hole is an absent element that holds the place, so dropping it would
  // move `a` to index 0.
  pattern->elements = b.vec<BindingPattern>({BindingPattern::absent(), b.binding("a")});
  BindingPattern holder = b.pattern(BindingPatternKind(pattern));
  BindingPattern pattern_copy = deep_copy_in(holder, destination);
  const auto& slots = pattern_copy.kind.as_array_pattern()->elements;
  EXPECT_TRUE(slots[0].is_absent());
  EXPECT_FALSE(slots[1].is_absent());

  // Absence at the root, for a statement, a module export name and a string literal: there is no
  // node to copy, and the result must still read as absent.
  EXPECT_TRUE(deep_copy_in(Statement::absent(), destination).is_absent());
  EXPECT_TRUE(deep_copy_in(ModuleExportName::absent(), destination).is_absent());
  EXPECT_TRUE(deep_copy_in(StringLiteral::absent(), destination).is_absent());
}

TEST(DeepCopy, ParsedRegexPatternMovesWithItsLiteral) {
  Allocator arena;
  TreeBuilder b(arena);
  auto* literal = b.node<RegExpLiteral>();
  literal->pattern = b.text("");
  literal->flags = RegExpFlags(0x01);
  literal->raw = b.text("/(?:)/g");
  auto* pattern = arena.make<RegexPattern>();
  pattern->span = Span(1, 1);
  pattern->body.span = Span(1, 1);
  pattern->body.body = ArenaVector<regex::Alternative>(arena);
  regex::Alternative alternative;
  alternative.span = Span(1, 1);
  alternative.body = ArenaVector<regex::Term>(arena);
  // The vector stores its own copy of the alternative, so the span and body are set before the
  // push; later changes to the local would not reach the pattern.
  pattern->body.body.push(alternative);
  literal->parsed_pattern = pattern;

  Allocator destination;
  RegExpLiteral* copy = deep_copy_in(Expression(literal), destination).as_reg_exp_literal();
  ASSERT_NE(copy->parsed_pattern, nullptr);
  // A shared pattern would tie the copied literal to the first arena's lifetime, so the pattern
  // must be a new object in the destination.
  EXPECT_NE(copy->parsed_pattern, pattern);
  EXPECT_TRUE(lies_in(destination, copy->parsed_pattern));
  EXPECT_EQ(copy->parsed_pattern->body.body.size(), 1u);
  EXPECT_EQ(copy->flags, RegExpFlags(0x01));

  // The same literal now stands for one without a parsed pattern. Null must be carried over and
  // neither followed nor replaced by an empty pattern.
  literal->parsed_pattern = nullptr;
  EXPECT_EQ(deep_copy_in(Expression(literal), destination).as_reg_exp_literal()->parsed_pattern,
            nullptr);
}

TEST(DeepCopy, CopyIntoTheSameArenaIsIndependent) {
  Allocator arena;
  TreeBuilder b(arena);
  Expression original = b.binary(b.id("a"), BinaryOperator::Add, b.id("b"));
  Expression copy = deep_copy_in(original, arena);
  // Changes are made at the root and in a child. A copy that duplicated just the root would pass
  // the operator check but show "z" in the original's left operand.
  copy.as_binary_expression()->op = BinaryOperator::Multiply;
  copy.as_binary_expression()->left.as_identifier()->name = b.text("z");
  EXPECT_EQ(original.as_binary_expression()->op, BinaryOperator::Add);
  EXPECT_EQ(original.as_binary_expression()->left.as_identifier()->name, "a");
}

}  // namespace
}  // namespace velk
