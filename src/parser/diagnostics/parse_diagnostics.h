/*
 * Builds the parser's diagnostics as plain values: each function takes spans, texts or modifiers
 * and returns a VelkDiagnostic without seeing the parser state. Nothing is reported until the
 * caller hands the result on, and that step decides whether parsing continues. The expression
 * parser gives its diagnostics to push_error and carries on, except private_in_right_hand_side,
 * which goes to set_fatal_error and ends the operator loops. The long last group needs just a
 * Span. Several functions take neighbouring parameters of one type, so swapped arguments compile
 * silently and the order must be checked at each call.
 */
#pragma once

// The diagnostics the parser reports. One constructor per diagnostic fixes its message, code,
// labels and help; callers decide when to report and pass the spans and texts. The caller owns
// the result and pushes it onto the parser's error list (or makes it the fatal error).

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "parser/diagnostics/modifiers.h"
#include "span/span.h"

namespace velk::diagnostics {

// Cursor and recovery.
VelkDiagnostic expect_token(std::string_view expected, std::string_view found, Span span);
// `span` marks where the closing text was expected and `opening` the bracket still waiting for it.
// Both pairs, the texts and the spans, share a type, so an exchanged pair goes unnoticed by the
// compiler.
VelkDiagnostic expect_closing(std::string_view expected, std::string_view found, Span span,
                              Span opening);
// Note the order: the closing text comes first here and second in the message.
VelkDiagnostic expect_closing_or_separator(std::string_view closing, std::string_view separator,
                                           std::string_view found, Span span, Span opening);
// Takes no span, unlike its neighbours, so the caller has no source position to supply.
VelkDiagnostic source_length_overflow();
// Only the first marker is required. Pass nullopt for a middle or end marker that was not found,
// rather than an empty span, which would count as a position.
VelkDiagnostic diff_marker(Span start, std::optional<Span> middle, std::optional<Span> end);
// Nesting deeper than every later stage can safely walk.
VelkDiagnostic nesting_too_deep(Span span);

// Expressions.
VelkDiagnostic invalid_number(std::string_view reason, Span span);
// `kind` is "await" or "unary".
VelkDiagnostic unexpected_exponential(std::string_view kind, Span span);
// The span comes before the text here, the reverse of most functions that take both.
VelkDiagnostic reserved_word_identifier(Span span, std::string_view word);
// `subject`: "Parenthesized expressions", "A rest parameter or binding pattern", "Index signature
// declarations".
VelkDiagnostic trailing_comma_not_allowed(std::string_view subject, Span span);
// `span` is the place where the colon was expected, and `conditional` is a second position
// belonging to the conditional expression it should complete.
VelkDiagnostic expect_conditional_colon(std::string_view found, Span span, Span conditional);

// Statements and classes.
VelkDiagnostic illegal_newline_after_throw(Span keyword, Span newline);
// The repeated clause comes first and the earlier one second, against source order;
// duplicated_export and identifier_redeclared take theirs as first, then second.
VelkDiagnostic implements_clause_already_seen(Span repeated, Span earlier);
// The arguments follow the words of the name, not the source: in `class A implements B extends C`
// the `extends` span is passed first although it is written last.
VelkDiagnostic extends_after_implements(Span extends_span, Span implements_span);
// This and the next two take the member's name as text besides the span, because the name cannot
// be recovered from a Span alone.
VelkDiagnostic abstract_property_initializer(std::string_view name, Span span);
VelkDiagnostic abstract_method_implementation(std::string_view name, Span span);
VelkDiagnostic abstract_accessor_implementation(std::string_view name, Span span);

// Modules.
VelkDiagnostic identifier_redeclared(std::string_view name, Span first, Span second);
VelkDiagnostic duplicated_export(std::string_view name, Span first, Span second);
// One label per default export, in order.
VelkDiagnostic duplicated_default_export(const Vec<Span>& spans);
// `local` is the name before `as` and `exported` the one after it: for `export { "a" as b }` they
// are a and b. Swapping them still compiles.
VelkDiagnostic export_string_literal_without_from(std::string_view local, std::string_view exported,
                                                  Span span);
// Same parameter order as the string literal case: `export { default as x }` gives default as
// `local` and x as `exported`.
VelkDiagnostic export_reserved_word_without_from(std::string_view local, std::string_view exported,
                                                 Span span);
VelkDiagnostic using_declaration_exported(std::string_view name, Span span);

// JSX.
VelkDiagnostic jsx_closing_tag_mismatch(Span opening_name, Span closing_name,
                                        std::string_view name);

// Modifiers.
VelkDiagnostic modifier_already_seen(const Modifier& modifier);
// The misplaced modifier is passed whole, since it has to supply the position, while the other is
// needed only as a keyword. In `readonly public x` the modifier is `public` and `other` is
// `readonly`.
VelkDiagnostic modifier_must_precede_other_modifier(const Modifier& modifier,
                                                    ModifierKeyword other);
// nullopt means that the caller offers no set of allowed modifiers, which the type keeps apart
// from an empty set.
VelkDiagnostic modifier_cannot_be_used_here(const Modifier& modifier,
                                            std::optional<ModifierSet> allowed);
// `with_help` lets one constructor serve callers that want the help text and callers that do not.
VelkDiagnostic modifier_on_class_element_kind(const Modifier& modifier, bool with_help);
VelkDiagnostic modifier_only_on_property_or_index_signature(const Modifier& modifier,
                                                            bool with_help);
// The allowed set is mandatory here, as it is for modifier_on_parameter;
// modifier_cannot_be_used_here is the variant that can go without one.
VelkDiagnostic modifier_on_index_signature(const Modifier& modifier, ModifierSet allowed);
VelkDiagnostic modifier_on_type_member(const Modifier& modifier);
VelkDiagnostic modifier_on_parameter(const Modifier& modifier, ModifierSet allowed);
VelkDiagnostic accessor_modifier(const Modifier& modifier);
VelkDiagnostic modifier_on_type_parameter(const Modifier& modifier);
// Takes a keyword and a span instead of a Modifier, so the position must be passed separately.
VelkDiagnostic modifier_only_on_class_type_parameter(ModifierKeyword kind, Span span);

// Every other diagnostic: a constant message, one bare label at the span, and the fixed help and
// code where they have one.
VelkDiagnostic unexpected_token(Span span);
VelkDiagnostic auto_semicolon_insertion(Span span);
VelkDiagnostic escaped_keyword(Span span);
VelkDiagnostic cover_initialized_name(Span span);
VelkDiagnostic flow_not_supported(Span span);
VelkDiagnostic new_target(Span span);
VelkDiagnostic import_meta(Span span);
VelkDiagnostic mixed_coalesce(Span span);
VelkDiagnostic satisfies_in_javascript(Span span);
// The expression parser labels only the `await` token with this and then still builds the await
// node, so later errors in the operand are reported too.
VelkDiagnostic await_outside_async(Span span);
VelkDiagnostic await_as_identifier_in_async(Span span);
VelkDiagnostic yield_as_identifier_in_generator(Span span);
VelkDiagnostic untagged_template_bad_escape(Span span);
VelkDiagnostic unexpected_super(Span span);
VelkDiagnostic yield_outside_generator(Span span);
VelkDiagnostic decorator_needs_parentheses(Span span);
VelkDiagnostic cannot_assign_to_expression(Span span);
VelkDiagnostic new_dynamic_import(Span span);
VelkDiagnostic new_expression_optional_chain(Span span);
// Labels the right operand: in `#a in #b in c` the span covers `#b in c`. The expression parser
// makes this one fatal.
VelkDiagnostic private_in_right_hand_side(Span span);
VelkDiagnostic spread_last_element(Span span);
VelkDiagnostic invalid_assignment_target(Span span);
VelkDiagnostic v8_intrinsic_spread(Span span);
VelkDiagnostic line_terminator_before_arrow(Span span);
VelkDiagnostic empty_parenthesized_expression(Span span);
VelkDiagnostic invalid_rest_argument(Span span);
VelkDiagnostic optional_chain_tagged_template(Span span);
VelkDiagnostic improper_default_value_operator(Span span);
// The expression parser uses this for `x as T` in JavaScript. The `<T>x` form is reported there as
// an unexpected token instead.
VelkDiagnostic type_assertion_in_javascript(Span span);
VelkDiagnostic arrow_function_this_parameter(Span span);
VelkDiagnostic class_declaration_not_allowed(Span span);
VelkDiagnostic async_function_declaration_not_allowed(Span span);
VelkDiagnostic generator_declaration_not_allowed(Span span);
VelkDiagnostic lexical_declaration_single_statement(Span span);
VelkDiagnostic using_declaration_in_case(Span span);
VelkDiagnostic for_of_async(Span span);
VelkDiagnostic for_of_let(Span span);
VelkDiagnostic for_in_using(Span span);
VelkDiagnostic for_in_await_using(Span span);
VelkDiagnostic await_without_for_of(Span span);
VelkDiagnostic missing_catch_or_finally(Span span);
VelkDiagnostic return_outside_function(Span span);
VelkDiagnostic missing_initializer_in_const(Span span);
VelkDiagnostic missing_initializer_in_destructuring(Span span);
VelkDiagnostic using_declaration_without_initializer(Span span);
VelkDiagnostic using_declaration_binding_pattern(Span span);
VelkDiagnostic definite_with_initializer(Span span);
VelkDiagnostic definite_without_type_annotation(Span span);
VelkDiagnostic rest_parameter_last(Span span);
VelkDiagnostic expect_function_name(Span span);
VelkDiagnostic binding_rest_element_last(Span span);
VelkDiagnostic implementation_in_ambient(Span span);
VelkDiagnostic parameter_modifiers_in_javascript(Span span);
VelkDiagnostic rest_element_property_name(Span span);
VelkDiagnostic invalid_binding_rest_element(Span span);
VelkDiagnostic optional_rest_parameter(Span span);
VelkDiagnostic binding_rest_element_initializer(Span span);
VelkDiagnostic static_prototype(Span span);
VelkDiagnostic constructor_async(Span span);
VelkDiagnostic field_named_constructor(Span span);
VelkDiagnostic accessor_named_constructor(Span span);
VelkDiagnostic getter_parameters(Span span);
VelkDiagnostic const_class_member(Span span);
VelkDiagnostic constructor_generator(Span span);
VelkDiagnostic decorator_on_overload(Span span);
VelkDiagnostic setter_parameters(Span span);
VelkDiagnostic private_name_constructor(Span span);
VelkDiagnostic constructor_getter_setter(Span span);
VelkDiagnostic optional_accessor_property(Span span);
VelkDiagnostic optional_definite_property(Span span);
VelkDiagnostic setter_rest_parameter(Span span);
VelkDiagnostic setter_with_initializer(Span span);
// Takes the repeated clause alone, while implements_clause_already_seen also wants the earlier
// one.
VelkDiagnostic extends_clause_already_seen(Span span);
// Takes a bare span and names no modifier; use modifier_cannot_be_used_here when the offending
// Modifier is at hand.
VelkDiagnostic modifiers_cannot_appear_here(Span span);
VelkDiagnostic decorators_not_valid_here(Span span);
VelkDiagnostic constructor_this_parameter(Span span);
VelkDiagnostic constructor_type_parameters(Span span);
VelkDiagnostic accessibility_modifier_on_private_identifier(Span span);
VelkDiagnostic import_arguments(Span span);
VelkDiagnostic import_requires_specifier(Span span);
VelkDiagnostic unexpected_export(Span span);
VelkDiagnostic identifier_expected(Span span);
VelkDiagnostic export_lone_surrogate(Span span);
VelkDiagnostic decorators_before_and_after_export(Span span);
VelkDiagnostic type_modifier_on_named_type_export(Span span);
VelkDiagnostic type_modifier_on_named_type_import(Span span);
VelkDiagnostic import_equals_in_javascript(Span span);
VelkDiagnostic setter_with_return_type(Span span);
VelkDiagnostic invalid_interface_extends(Span span);
VelkDiagnostic interface_implements(Span span);
VelkDiagnostic empty_type_argument_list(Span span);
VelkDiagnostic empty_type_parameter_list(Span span);
VelkDiagnostic labeled_tuple_element_rest(Span span);
VelkDiagnostic labeled_tuple_element_optional(Span span);
VelkDiagnostic optional_and_rest_tuple_member(Span span);
VelkDiagnostic index_signature_one_parameter(Span span);
VelkDiagnostic index_signature_question_mark(Span span);
VelkDiagnostic index_signature_type_annotation(Span span);
VelkDiagnostic readonly_type_modifier(Span span);
VelkDiagnostic enum_member_numeric_name(Span span);
VelkDiagnostic enum_member_computed_name(Span span);
VelkDiagnostic accessibility_modifier_already_seen(Span span);

}  // namespace velk::diagnostics
