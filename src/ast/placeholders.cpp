/*
 * Builds filler syntax nodes by setting the fields a node needs and filling its child positions
 * from other builders here. Expression, type and binding positions reuse the matching builder, and
 * the nesting is finite because it ends in leaves such as a null literal or the any keyword.
 * Functions that return a handle allocate the node itself in the arena. Those that return a
 * struct, such as a function or a property, allocate just the children there and leave placing the
 * struct to the caller. No node is shared between calls.
 */
#include "ast/placeholders.h"

namespace velk {

namespace {

// A present name of length 0: its pointer is the non-null empty-text value, not the absent mark.
ArenaStringView empty_name() { return ArenaStringView(); }

NullLiteral* null_literal(Allocator& arena) { return arena.make<NullLiteral>(); }

// Returned by value so that one caller can copy it into an arena node and another can store it
// inside a property.
IdentifierReference empty_reference() {
  IdentifierReference reference;
  reference.name = empty_name();
  return reference;
}

TSTypeAnnotation* any_annotation(Allocator& arena) {
  TSTypeAnnotation* annotation = arena.make<TSTypeAnnotation>();
  annotation->type_annotation = placeholder_ts_type(arena);
  return annotation;
}

}  // namespace

Expression placeholder_expression(Allocator& arena) { return Expression(null_literal(arena)); }

Statement placeholder_statement(Allocator& arena) {
  return Statement(arena.make<DebuggerStatement>());
}

// A var declaration with zero declarators, so code that handles it must check the length before
// reading a first declarator.
Declaration placeholder_declaration(Allocator& arena) {
  VariableDeclaration* declaration = arena.make<VariableDeclaration>();
  declaration->declarations = ArenaVector<VariableDeclarator>(arena);
  declaration->kind = VariableDeclarationKind::Var;
  declaration->declare = false;
  return Declaration(declaration);
}

AssignmentTarget placeholder_assignment_target(Allocator& arena) {
  return AssignmentTarget(
      SimpleAssignmentTarget(arena.make<IdentifierReference>(empty_reference())));
}

AssignmentTargetProperty placeholder_assignment_target_property(Allocator& arena) {
  AssignmentTargetPropertyIdentifier* property = arena.make<AssignmentTargetPropertyIdentifier>();
  property->binding = empty_reference();
  // An absent initializer means no default value, as in {a} rather than {a = 1}.
  property->init = Expression::absent();
  return AssignmentTargetProperty(property);
}

TSType placeholder_ts_type(Allocator& arena) { return TSType(arena.make<TSAnyKeyword>()); }

// The non-null form needs a single operand, so the result amounts to null! in source.
ChainElement placeholder_chain_element(Allocator& arena) {
  TSNonNullExpression* non_null = arena.make<TSNonNullExpression>();
  non_null->expression = placeholder_expression(arena);
  return ChainElement(non_null);
}

ClassElement placeholder_class_element(Allocator& arena) {
  StaticBlock* block = arena.make<StaticBlock>();
  block->body = ArenaVector<Statement>(arena);
  return ClassElement(block);
}

// The braces hold the empty-expression variant, as in a={}, so no expression node is made.
JSXAttributeValue placeholder_jsx_attribute_value(Allocator& arena) {
  JSXExpressionContainer* container = arena.make<JSXExpressionContainer>();
  container->expression = JSXExpression::make_empty_expression(Span());
  return JSXAttributeValue(container);
}

Function placeholder_function(Allocator& arena) {
  FormalParameters* params = arena.make<FormalParameters>();
  params->items = ArenaVector<FormalParameter>(arena);
  // Null stands for no rest parameter; together with the empty list, the function takes no
  // parameters.
  params->rest = nullptr;
  params->kind = FormalParameterKind::FormalParameter;
  Function function;
  function.id = BindingIdentifier::absent();
  function.params = params;
  function.type = FunctionType::FunctionDeclaration;
  return function;
}

BindingPattern placeholder_binding_pattern(Allocator& arena) {
  BindingIdentifier* identifier = arena.make<BindingIdentifier>();
  identifier->name = empty_name();
  BindingPattern pattern;
  pattern.kind = BindingPatternKind(identifier);
  pattern.type_annotation = nullptr;
  pattern.optional = 0;
  return pattern;
}

ObjectProperty placeholder_object_property(Allocator& arena) {
  ObjectProperty property;
  // Key and value come from separate calls, so they are two distinct null literals and changing
  // one leaves the other alone.
  property.key = PropertyKey(placeholder_expression(arena));
  property.value = placeholder_expression(arena);
  property.kind = PropertyKind::Init;
  return property;
}

BindingProperty placeholder_binding_property(Allocator& arena) {
  BindingProperty property;
  property.key = PropertyKey(placeholder_expression(arena));
  property.value = placeholder_binding_pattern(arena);
  return property;
}

// Amounts to +null.
UnaryExpression placeholder_unary_expression(Allocator& arena) {
  UnaryExpression unary;
  unary.argument = placeholder_expression(arena);
  unary.op = UnaryOperator::Plus;
  return unary;
}

JSXMemberExpression placeholder_jsx_member_expression(Allocator& arena) {
  JSXMemberExpression member;
  // Using this as the object ends the member chain at once, without another name or a nested
  // member.
  member.object = JSXMemberExpressionObject(arena.make<ThisExpression>());
  member.property.name = empty_name();
  return member;
}

// The parameter list is empty, but the annotation is a real any node, not null.
TSIndexSignature placeholder_ts_index_signature(Allocator& arena) {
  TSIndexSignature signature;
  signature.parameters = ArenaVector<TSIndexSignatureName>(arena);
  signature.type_annotation = any_annotation(arena);
  return signature;
}

TSIndexSignatureName placeholder_ts_index_signature_name(Allocator& arena) {
  TSIndexSignatureName name;
  name.name = empty_name();
  name.type_annotation = any_annotation(arena);
  return name;
}

}  // namespace velk
