// Placeholders are ordinary nodes with empty spans, empty names and empty lists.

#include <gtest/gtest.h>

#include "ast/ast.h"

namespace velk {
namespace {

// Pins down the exact content of the placeholder nodes, which stand in a tree where a real node is
// required. The first test covers kinds returned as a handle to a node in the arena, the second
// covers structs returned by value, and the third checks that two placeholders compare equal and
// stay placeholders after a deep copy into another arena. Throughout, a name that is present with
// zero length is kept distinct from an absent one, which is why the helper tests both conditions.
bool is_empty_name(ArenaStringView name) { return !name.is_absent() && name.size() == 0; }

TEST(Placeholders, BoxedPlaceholdersHaveTheirTabledContent) {
  Allocator arena;

  Expression expression = placeholder_expression(arena);
  // The kind is asserted before any accessor for that kind is used, here and in the blocks below.
  // A wrong kind then ends the test instead of letting the accessor read another node type.
  ASSERT_TRUE(expression.is_null_literal());
  EXPECT_EQ(expression.span(), Span(0, 0));

  EXPECT_TRUE(placeholder_statement(arena).is_debugger_statement());

  Declaration declaration = placeholder_declaration(arena);
  ASSERT_TRUE(declaration.is_variable_declaration());
  const VariableDeclaration& var = *declaration.as_variable_declaration();
  EXPECT_TRUE(var.declarations.empty());
  // Zero capacity means that no element storage was taken from the arena. The list still knows its
  // allocator, so a later push has somewhere to allocate.
  EXPECT_EQ(var.declarations.capacity(), 0u);
  EXPECT_EQ(var.declarations.allocator(), &arena);
  EXPECT_EQ(var.kind, VariableDeclarationKind::Var);
  EXPECT_FALSE(var.declare);

  AssignmentTarget target = placeholder_assignment_target(arena);
  ASSERT_TRUE(target.is_assignment_target_identifier());
  EXPECT_TRUE(is_empty_name(target.as_assignment_target_identifier()->name));
  EXPECT_TRUE(target.as_assignment_target_identifier()->reference_id.is_none());
  // Viewing the target as a simple assignment target keeps the same identifier variant, so code
  // that handles just the narrower type can use the placeholder too.
  EXPECT_TRUE(target.as_simple_assignment_target().is_assignment_target_identifier());

  AssignmentTargetProperty property = placeholder_assignment_target_property(arena);
  ASSERT_TRUE(property.is_assignment_target_property_identifier());
  EXPECT_TRUE(is_empty_name(property.as_assignment_target_property_identifier()->binding.name));
  EXPECT_TRUE(property.as_assignment_target_property_identifier()->init.is_absent());

  EXPECT_TRUE(placeholder_ts_type(arena).is_ts_any_keyword());

  ChainElement chain = placeholder_chain_element(arena);
  ASSERT_TRUE(chain.is_ts_non_null_expression());
  // This placeholder is built from another: a non-null assertion wrapped around the null literal
  // that serves as the expression placeholder.
  EXPECT_TRUE(chain.as_ts_non_null_expression()->expression.is_null_literal());

  ClassElement element = placeholder_class_element(arena);
  ASSERT_TRUE(element.is_static_block());
  // A static block with no statements adds no member to the class. Its scope id is none because no
  // scope has been assigned to it.
  EXPECT_TRUE(element.as_static_block()->body.empty());
  EXPECT_TRUE(element.as_static_block()->scope_id.is_none());

  JSXAttributeValue value = placeholder_jsx_attribute_value(arena);
  ASSERT_TRUE(value.is_expression_container());
  // Two levels are needed for an attribute value: a container in braces, and inside it the empty
  // expression, as in {}.
  EXPECT_TRUE(value.as_expression_container()->expression.is_empty_expression());
}

TEST(Placeholders, ByValuePlaceholdersHaveTheirTabledContent) {
  Allocator arena;

  Function function = placeholder_function(arena);
  EXPECT_TRUE(function.id.is_absent());  // no id at all, not an empty one
  EXPECT_EQ(function.type_parameters, nullptr);
  EXPECT_EQ(function.this_param, nullptr);
  // The parameter list exists even though it is empty, while the other optional parts are null.
  // Code may therefore read params without a null check but must test the body first.
  ASSERT_NE(function.params, nullptr);
  EXPECT_TRUE(function.params->items.empty());
  EXPECT_EQ(function.params->rest, nullptr);
  EXPECT_EQ(function.params->kind, FormalParameterKind::FormalParameter);
  EXPECT_EQ(function.return_type, nullptr);
  // Having no body, the placeholder reads as a bare declaration. Callers that want a real function
  // have to attach a body, even an empty one.
  EXPECT_EQ(function.body, nullptr);
  EXPECT_EQ(function.type, FunctionType::FunctionDeclaration);
  // The flags are joined into one check, so a failure says that one of them is set but not which.
  EXPECT_FALSE(function.generator || function.async || function.declare || function.pure ||
               function.parenthesized);

  BindingPattern pattern = placeholder_binding_pattern(arena);
  ASSERT_TRUE(pattern.kind.is_binding_identifier());
  EXPECT_TRUE(is_empty_name(pattern.kind.as_binding_identifier()->name));
  // The pattern is present although its name is empty. An absent pattern means something else,
  // such as a hole in an array pattern.
  EXPECT_FALSE(pattern.is_absent());
  EXPECT_EQ(pattern.type_annotation, nullptr);

  ObjectProperty object_property = placeholder_object_property(arena);
  EXPECT_TRUE(object_property.key.is_expression());
  // The key is a null literal expression, yet computed is false below. Code that tests for an
  // expression key cannot conclude from that alone that the key was written in brackets.
  EXPECT_TRUE(object_property.key.as_expression().is_null_literal());
  EXPECT_TRUE(object_property.value.is_null_literal());
  EXPECT_EQ(object_property.kind, PropertyKind::Init);
  EXPECT_FALSE(object_property.method || object_property.shorthand || object_property.computed);

  BindingProperty binding_property = placeholder_binding_property(arena);
  EXPECT_TRUE(binding_property.key.as_expression().is_null_literal());
  EXPECT_TRUE(binding_property.value.kind.is_binding_identifier());

  UnaryExpression unary = placeholder_unary_expression(arena);
  EXPECT_EQ(unary.op, UnaryOperator::Plus);
  // The whole node reads as +null, with the operand being the usual expression placeholder.
  EXPECT_TRUE(unary.argument.is_null_literal());

  JSXMemberExpression member = placeholder_jsx_member_expression(arena);
  // Using this as the object needs no name there, so the property is the one empty name in the
  // node.
  EXPECT_TRUE(member.object.is_this_expression());
  EXPECT_TRUE(is_empty_name(member.property.name));

  TSIndexSignature signature = placeholder_ts_index_signature(arena);
  EXPECT_TRUE(signature.parameters.empty());
  // The annotation is a separate node and must exist. The assertion guards the dereference on the
  // next line.
  ASSERT_NE(signature.type_annotation, nullptr);
  EXPECT_TRUE(signature.type_annotation->type_annotation.is_ts_any_keyword());
  EXPECT_FALSE(signature.readonly || signature.is_static);

  TSIndexSignatureName name = placeholder_ts_index_signature_name(arena);
  EXPECT_TRUE(is_empty_name(name.name));
  EXPECT_TRUE(name.type_annotation->type_annotation.is_ts_any_keyword());
}

TEST(Placeholders, TwoAreEqualAndACopyIsAPlaceholder) {
  Allocator arena;
  Allocator destination;
  EXPECT_TRUE(structurally_equal(placeholder_expression(arena), placeholder_expression(arena)));
  EXPECT_TRUE(structurally_equal(placeholder_statement(arena), placeholder_statement(arena)));
  // The two sides live in different arenas, so equality has to rest on content and not on node
  // addresses or allocators.
  EXPECT_TRUE(
      structurally_equal(placeholder_declaration(arena), placeholder_declaration(destination)));
  EXPECT_TRUE(structurally_equal(placeholder_function(arena), placeholder_function(arena)));
  EXPECT_TRUE(
      structurally_equal(placeholder_class_element(arena), placeholder_class_element(arena)));
  EXPECT_TRUE(structurally_equal(placeholder_jsx_member_expression(arena),
                                 placeholder_jsx_member_expression(arena)));

  // The copy must keep missing parts missing: an absent id may not turn into an empty name, nor a
  // null body into an empty block. Either change would alter what the function means.
  Function function_copy = deep_copy_in(placeholder_function(arena), destination);
  EXPECT_TRUE(function_copy.id.is_absent());
  EXPECT_EQ(function_copy.body, nullptr);
  EXPECT_TRUE(structurally_equal(function_copy, placeholder_function(arena)));

  Expression expression_copy = deep_copy_in(placeholder_expression(arena), destination);
  EXPECT_TRUE(expression_copy.is_null_literal());
  EXPECT_EQ(expression_copy.span(), Span(0, 0));

  BindingPattern pattern_copy = deep_copy_in(placeholder_binding_pattern(arena), destination);
  // The reverse case of the function id: this name is present and empty, and the copy must not
  // turn it into an absent one.
  EXPECT_TRUE(is_empty_name(pattern_copy.kind.as_binding_identifier()->name));

  JSXAttributeValue value_copy = deep_copy_in(placeholder_jsx_attribute_value(arena), destination);
  // Reaches through the container to show that the copy includes the inner node and not just the
  // outer one.
  EXPECT_TRUE(value_copy.as_expression_container()->expression.is_empty_expression());
  EXPECT_TRUE(structurally_equal(value_copy, placeholder_jsx_attribute_value(arena)));
}

}  // namespace
}  // namespace velk
