// Copy and equality must survive the deepest trees the parser builds: a million-operand chain that
// the parser assembles in a loop, and ordinary nesting up to the parser's nesting bound.

#include <gtest/gtest.h>

#include <functional>

#include "ast/ast.h"
#include "tree_builder.h"

namespace velk {
namespace {

using test::TreeBuilder;

// Deep enough that one stack frame per link would exhaust an ordinary stack, so copying and
// comparing have to follow such chains with a loop.
constexpr int kChainLength = 1000000;

// One shape of deep tree. `link` wraps the tree so far in one more node, so the caller can build
// any length without recursion, and `name` labels failures.
struct Chain {
  const char* name;
  // Adds link number `i` on top of `inner`; `changed` makes that one link differ.
  std::function<Expression(TreeBuilder&, int i, Expression inner, bool changed)> link;
};

// The deep child sits on the left in some shapes, on the right in others, or in an alternate
// branch. Each shape needs its own kind of step down the chain.
const Chain kChains[] = {
    {"a + a + ... + a",
     [](TreeBuilder& b, int, Expression inner, bool changed) {
       return b.binary(inner, changed ? BinaryOperator::Subtract : BinaryOperator::Add, b.id("a"));
     }},
    {"a || a || ... || a",
     [](TreeBuilder& b, int, Expression inner, bool changed) {
       return b.logical(inner, changed ? LogicalOperator::And : LogicalOperator::Or, b.id("a"));
     }},
    {"a.b.b ... .b", [](TreeBuilder& b, int, Expression inner,
                        bool changed) { return b.member(inner, changed ? "c" : "b"); }},
    {"f()()...() mixed with [0] and !",
     [](TreeBuilder& b, int i, Expression inner, bool changed) {
       // Three record kinds alternate along one spine, so a loop that handled just one of them
       // would recurse at the other links.
       switch (i % 3) {
         case 0:
           return b.call(inner, {Argument(b.num(changed ? 2 : 1))});
         case 1: {
           auto* n = b.node<ComputedMemberExpression>();
           n->object = inner;
           n->expression = b.num(changed ? 2 : 0);
           return Expression(n);
         }
         default: {
           auto* n = b.node<TSNonNullExpression>();
           // Here the changed link differs by an extra node, the parentheses around its operand,
           // and not by a value.
           n->expression = changed ? b.paren(inner) : inner;
           return Expression(n);
         }
       }
     }},
    {"a ** a ** ... ** a",
     [](TreeBuilder& b, int, Expression inner, bool changed) {
       return b.binary(b.id(changed ? "b" : "a"), BinaryOperator::Exponent, inner);
     }},
    {"a ** (a ** (... + a) + a) mixed with +",
     [](TreeBuilder& b, int i, Expression inner, bool changed) {
       // The deep operand is on the right for even links and on the left for odd ones, so
       // following one side alone covers no more than a single link at a time.
       if (i % 2 == 0) return b.binary(b.num(changed ? 2 : 1), BinaryOperator::Exponent, inner);
       return b.binary(inner, BinaryOperator::Add, b.id(changed ? "b" : "a"));
     }},
    {"a ? 1 : a ? 1 : ... : a",
     [](TreeBuilder& b, int, Expression inner, bool changed) {
       auto* n = b.node<ConditionalExpression>();
       n->test = b.id("a");
       n->consequent = b.num(changed ? 2 : 1);
       n->alternate = inner;
       return Expression(n);
     }},
    {"a = a = ... = a",
     [](TreeBuilder& b, int, Expression inner, bool changed) {
       auto* n = b.node<AssignmentExpression>();
       n->left =
           AssignmentTarget(b.arena().make<IdentifierReference>(b.reference(changed ? "c" : "a")));
       n->op = AssignmentOperator::Assign;
       n->right = inner;
       return Expression(n);
     }},
};

// Builds from the leaf outwards. Length 3 gives the leaf plus links 1 and 2, with link 1 next to
// the leaf and link 2 as the root. A `changed_link` of -1 matches no link.
Expression build_chain(TreeBuilder& b, const Chain& chain, int length, int changed_link) {
  Expression e = b.id("a");
  for (int i = 1; i < length; ++i) e = chain.link(b, i, e, i == changed_link);
  return e;
}

TEST(DeepTrees, MillionLinkChainsCopyAndCompare) {
  for (const Chain& chain : kChains) {
    SCOPED_TRACE(chain.name);
    // Both arenas end with the iteration, so the million-link trees of one shape are gone before
    // the next is built.
    Allocator arena;
    TreeBuilder b(arena);
    Expression tree = build_chain(b, chain, kChainLength, -1);
    Allocator destination;
    Expression copy = deep_copy_in(tree, destination);
    EXPECT_TRUE(structurally_equal(tree, copy));
    // A difference at the far end, next to the leaf, is found as well.
    Expression near_leaf = build_chain(b, chain, kChainLength, 1);
    // The trees agree on every link above the last, so the comparison has to go all the way down,
    // and a cut-off that assumed equality would be caught.
    EXPECT_FALSE(structurally_equal(copy, near_leaf));
  }
}

// if (a) 1; else if (a) 1; else ... with `changed_link` testing `b` instead.
Statement build_else_if_chain(TreeBuilder& b, int length, int changed_link) {
  // Starts with the final else branch and wraps it outwards, so link 1 is the innermost `if`.
  // Length 3 gives: if (a) 1; else if (a) 1; else 1;
  Statement s = b.expr_stmt(b.num(1));
  for (int i = 1; i < length; ++i) {
    auto* n = b.node<IfStatement>();
    n->test = b.id(i == changed_link ? "b" : "a");
    n->consequent = b.expr_stmt(b.num(1));
    n->alternate = s;
    s = Statement(n);
  }
  return s;
}

TEST(DeepTrees, MillionLinkElseIfChainsCopyAndCompare) {
  Allocator arena;
  TreeBuilder b(arena);
  Statement tree = build_else_if_chain(b, kChainLength, -1);
  Allocator destination;
  Statement copy = deep_copy_in(tree, destination);
  EXPECT_TRUE(structurally_equal(tree, copy));
  // The differing test sits in the innermost `if`, the last one a walk from the root reaches.
  EXPECT_FALSE(structurally_equal(copy, build_else_if_chain(b, kChainLength, 1)));
}

TEST(DeepTrees, LongQualifiedTypeNamesAndJsxNames) {
  Allocator arena;
  TreeBuilder b(arena);
  TSTypeName name(arena.make<IdentifierReference>(b.reference("A")));
  JSXMemberExpressionObject jsx(arena.make<IdentifierReference>(b.reference("a")));
  TSType array_of = b.type_ref("T");
  // Grows three chains side by side: A.B.B, a.b.b and T[][] after two rounds. Each variable holds
  // the tree so far and becomes the inner part of the next node.
  for (int i = 0; i < kChainLength; ++i) {
    auto* qualified = b.node<TSQualifiedName>();
    qualified->left = name;
    qualified->right = b.name("B");
    name = TSTypeName(qualified);
    auto* member = b.node<JSXMemberExpression>();
    member->object = jsx;
    member->property.name = b.text("b");
    jsx = JSXMemberExpressionObject(member);
    auto* array = b.node<TSArrayType>();
    array->element_type = array_of;
    array_of = TSType(array);
  }
  Allocator destination;
  EXPECT_TRUE(structurally_equal(name, deep_copy_in(name, destination)));
  EXPECT_TRUE(structurally_equal(jsx, deep_copy_in(jsx, destination)));
  EXPECT_TRUE(structurally_equal(array_of, deep_copy_in(array_of, destination)));
}

TEST(DeepTrees, NestingUpToTheParserBound) {
  Allocator arena;
  TreeBuilder b(arena);
  // Brackets, argument lists, function bodies with blocks, object literals and parentheses, each
  // one nesting level as the parser counts them, kMaxNestingDepth levels in all.
  Expression e = b.id("x");
  // The header has no increment because each case adds the levels it builds: one for an array or a
  // call, two for an arrow function with a block or an object with parentheses. The depth runs 0,
  // 1, 2, 4, 6.
  for (std::uint32_t depth = 0; depth < kMaxNestingDepth;) {
    switch (depth % 5) {
      case 0: {
        auto* array = b.node<ArrayExpression>();
        array->elements = b.vec<ArrayExpressionElement>({ArrayExpressionElement(e)});
        e = Expression(array);
        depth += 1;
        break;
      }
      case 1:
        e = b.call(b.id("f"), {Argument(e)});
        depth += 1;
        break;
      case 2: {
        auto* arrow = b.node<ArrowFunctionExpression>();
        arrow->params = b.params({});
        arrow->body = b.body({b.block({b.expr_stmt(e)})});
        e = Expression(arrow);
        depth += 2;
        break;
      }
      default: {
        // Starting from a placeholder gives the fields not set here valid contents. The value is
        // set before `make`, which copies the property into the arena.
        ObjectProperty property = placeholder_object_property(arena);
        property.value = b.paren(e);
        auto* object = b.node<ObjectExpression>();
        object->properties =
            b.vec<ObjectPropertyKind>({ObjectPropertyKind(arena.make<ObjectProperty>(property))});
        e = Expression(object);
        depth += 2;
        break;
      }
    }
  }
  Allocator destination;
  // Unlike the long chains, this nesting mixes record kinds, so no loop over a single kind can
  // flatten it; the stack has to hold out to the parser's bound.
  Expression copy = deep_copy_in(e, destination);
  EXPECT_TRUE(structurally_equal(e, copy));
}

}  // namespace
}  // namespace velk
