/*
 * Builds syntax tree nodes in an arena supplied by the caller, so a test can nest calls to spell
 * out an expression, a statement or a type. Pointer nodes come from node, which allocates and
 * stamps a span in one step; small value nodes are filled on the stack and copied into the arena
 * where a pointer is wanted. Both ways draw on one offset counter, so the order of calls decides
 * the positions. The arena is held by reference and must outlive the builder and its trees.
 */
#pragma once

// Terse construction of small syntax trees for the tests. Every node gets a distinct span from a
// running counter, so that two trees built by the same steps differ in all their positions.

#include <initializer_list>
#include <string_view>

#include "ast/ast.h"

namespace velk::test {

class TreeBuilder {
 public:
  explicit TreeBuilder(Allocator& arena, std::uint32_t first_offset = 0)
      : arena_(arena), offset_(first_offset) {}

  Allocator& arena() { return arena_; }

  // The offset moves before it is used, so a builder started at 0 hands out 3 to 5, then 6 to 8.
  // The step of 3 over a length of 2 keeps neighbouring spans from touching.
  Span next_span() {
    offset_ += 3;
    return Span(offset_, offset_ + 2);
  }

  // Texts are copied into the arena, as the parser does for cooked values.
  ArenaStringView text(std::string_view s) { return arena_.alloc_string(s); }

  template <class T>
  T* node() {
    T* n = arena_.make<T>();
    n->span = next_span();
    return n;
  }

  template <class T>
  ArenaVector<T> vec(std::initializer_list<T> items) {
    ArenaVector<T> v(arena_);
    for (const T& item : items) v.push(item);
    return v;
  }

  IdentifierName name(std::string_view s) {
    IdentifierName n;
    n.span = next_span();
    n.name = text(s);
    return n;
  }

  BindingIdentifier binding_identifier(std::string_view s) {
    BindingIdentifier n;
    n.span = next_span();
    n.name = text(s);
    return n;
  }

  IdentifierReference reference(std::string_view s) {
    IdentifierReference n;
    n.span = next_span();
    n.name = text(s);
    return n;
  }

  StringLiteral string_value(std::string_view value, std::string_view raw) {
    StringLiteral n;
    n.span = next_span();
    n.value = text(value);
    n.raw = text(raw);
    return n;
  }

  // The reference already carries its span when make copies it into the arena; going through node
  // here would draw a second one and shift later positions.
  Expression id(std::string_view s) {
    return Expression(arena_.make<IdentifierReference>(reference(s)));
  }

  // An empty raw is stored as absent, not as an empty text, so num(1) has no source spelling while
  // num(1, "1") has one.
  Expression num(double value, std::string_view raw = "", NumberBase base = NumberBase::Decimal) {
    auto* n = node<NumericLiteral>();
    n->value = value;
    n->raw = raw.empty() ? ArenaStringView::absent() : text(raw);
    n->base = base;
    return Expression(n);
  }

  // Without a raw text the value stands in for it, with no quotes added: str("a") has the raw text
  // a.
  Expression str(std::string_view value, std::string_view raw = "") {
    return Expression(arena_.make<StringLiteral>(string_value(value, raw.empty() ? value : raw)));
  }

  Expression null() { return Expression(node<NullLiteral>()); }
  Expression this_expr() { return Expression(node<ThisExpression>()); }

  // Operands are built before this body runs, so children get lower offsets than their parent. C++
  // leaves the order among function arguments open; a test that needs exact operand positions must
  // build them in separate statements.
  Expression binary(Expression left, BinaryOperator op, Expression right) {
    auto* n = node<BinaryExpression>();
    n->left = left;
    n->right = right;
    n->op = op;
    return Expression(n);
  }

  Expression logical(Expression left, LogicalOperator op, Expression right) {
    auto* n = node<LogicalExpression>();
    n->left = left;
    n->right = right;
    n->op = op;
    return Expression(n);
  }

  Expression call(Expression callee, std::initializer_list<Argument> args, bool pure = false) {
    auto* n = node<CallExpression>();
    n->callee = callee;
    n->arguments = vec(args);
    n->pure = pure;
    return Expression(n);
  }

  // The property name draws its span after the member node. From a fresh builder, member(id("a"),
  // "b") gives a 3 to 5, the member 6 to 8 and b 9 to 11.
  Expression member(Expression object, std::string_view property, bool optional = false) {
    auto* n = node<StaticMemberExpression>();
    n->object = object;
    n->property = name(property);
    n->optional = optional;
    return Expression(n);
  }

  Expression paren(Expression inner) {
    auto* n = node<ParenthesizedExpression>();
    n->expression = inner;
    return Expression(n);
  }

  // Draws no span: the pattern has just its kind set, and the position sits on the node the kind
  // points to.
  BindingPattern pattern(BindingPatternKind kind) {
    BindingPattern p;
    p.kind = kind;
    return p;
  }

  BindingPattern binding(std::string_view s) {
    return pattern(BindingPatternKind(arena_.make<BindingIdentifier>(binding_identifier(s))));
  }

  FunctionBody* body(std::initializer_list<Statement> statements) {
    auto* n = node<FunctionBody>();
    n->directives = ArenaVector<Directive>(arena_);
    n->statements = vec(statements);
    return n;
  }

  // Two spans go to each parameter, one for itself and one for its identifier. With names a and b
  // from a fresh builder the list takes 3, a's parameter 6, a's identifier 9, b's parameter 12 and
  // b's identifier 15.
  FormalParameters* params(std::initializer_list<std::string_view> names) {
    auto* n = node<FormalParameters>();
    n->items = ArenaVector<FormalParameter>(arena_);
    for (std::string_view s : names) {
      FormalParameter p;
      p.span = next_span();
      p.decorators = ArenaVector<Decorator>(arena_);
      p.pattern = binding(s);
      n->items.push(p);
    }
    return n;
  }

  Statement expr_stmt(Expression e) {
    auto* n = node<ExpressionStatement>();
    n->expression = e;
    return Statement(n);
  }

  Statement block(std::initializer_list<Statement> statements) {
    auto* n = node<BlockStatement>();
    n->body = vec(statements);
    return Statement(n);
  }

  Statement return_stmt(Expression argument = Expression::absent()) {
    auto* n = node<ReturnStatement>();
    n->argument = argument;
    return Statement(n);
  }

  TSType type_ref(std::string_view s) {
    auto* n = node<TSTypeReference>();
    n->type_name = TSTypeName(arena_.make<IdentifierReference>(reference(s)));
    return TSType(n);
  }

  TSType keyword_any() { return TSType(node<TSAnyKeyword>()); }

  TSTypeAnnotation* annotation(TSType type) {
    auto* n = node<TSTypeAnnotation>();
    n->type_annotation = type;
    return n;
  }

 private:
  Allocator& arena_;
  // Start of the last span handed out, or first_offset before the first.
  std::uint32_t offset_;
};

}  // namespace velk::test
