#pragma once

// Placeholders: the smallest valid node of a type, with empty spans, empty names and empty lists.
// The parser's error paths return them; the compressor leaves them in fields it has emptied.

#include "allocator/allocator.h"
#include "ast/generated/ast.h"

namespace velk {

Expression placeholder_expression(Allocator& arena);
Statement placeholder_statement(Allocator& arena);
Declaration placeholder_declaration(Allocator& arena);
AssignmentTarget placeholder_assignment_target(Allocator& arena);
AssignmentTargetProperty placeholder_assignment_target_property(Allocator& arena);
TSType placeholder_ts_type(Allocator& arena);
ChainElement placeholder_chain_element(Allocator& arena);
ClassElement placeholder_class_element(Allocator& arena);
JSXAttributeValue placeholder_jsx_attribute_value(Allocator& arena);

Function placeholder_function(Allocator& arena);
BindingPattern placeholder_binding_pattern(Allocator& arena);
ObjectProperty placeholder_object_property(Allocator& arena);
BindingProperty placeholder_binding_property(Allocator& arena);
UnaryExpression placeholder_unary_expression(Allocator& arena);
JSXMemberExpression placeholder_jsx_member_expression(Allocator& arena);
TSIndexSignature placeholder_ts_index_signature(Allocator& arena);
TSIndexSignatureName placeholder_ts_index_signature_name(Allocator& arena);

}  // namespace velk
