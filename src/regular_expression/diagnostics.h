#pragma once

// The errors of a regular-expression pattern or flags text. Each constructor makes one Error with
// its message, one bare label over the given span (two for duplicated group names), and no code.

#include <string_view>

#include "allocator/heap.h"
#include "diagnostics/diagnostic.h"
#include "span/span.h"

namespace velk::regex::diagnostics {

VelkDiagnostic unknown_flag(std::string_view flag, Span span);
VelkDiagnostic duplicated_flag(std::string_view flag, Span span);
VelkDiagnostic invalid_unicode_flags(Span span);
VelkDiagnostic lone_quantifier(std::string_view what, Span span);
VelkDiagnostic invalid_braced_quantifier(Span span);
VelkDiagnostic quantifier_out_of_order(Span span);
VelkDiagnostic quantifier_too_large(Span span);
VelkDiagnostic too_large_number(std::string_view what, Span span);
VelkDiagnostic invalid_indexed_reference(Span span);
VelkDiagnostic invalid_named_reference(Span span);
VelkDiagnostic empty_group_specifier(Span span);
VelkDiagnostic duplicated_group_names(Vec<Span> spans);
VelkDiagnostic too_many_capturing_groups(Span span);
VelkDiagnostic parse_incomplete(Span span);
VelkDiagnostic unterminated(std::string_view what, Span span);
VelkDiagnostic invalid_extended_atom_escape(Span span);
VelkDiagnostic invalid_unicode_escape(Span span);
VelkDiagnostic invalid_surrogate_pair(Span span);
VelkDiagnostic unknown_modifiers(Span span);
VelkDiagnostic invalid_modifiers(Span span);
VelkDiagnostic invalid_class_atom(Span span);
VelkDiagnostic invalid_range_atom(Span span);
VelkDiagnostic range_out_of_order(std::string_view what, Span span);
VelkDiagnostic class_with_strings(Span span);
VelkDiagnostic invalid_class_operands(Span span);
VelkDiagnostic empty_class_set_expression(Span span);
VelkDiagnostic unexpected_class_character(std::string_view what, Span span);
VelkDiagnostic unexpected_ampersand(Span span);
VelkDiagnostic invalid_unicode_property(std::string_view what, Span span);
VelkDiagnostic property_needs_unicode_sets(std::string_view name, Span span);
VelkDiagnostic negated_property_of_strings(std::string_view name, Span span);
// Groups, lookarounds or nested classes deeper than the system's nesting bound; the opening
// that crosses the bound.
VelkDiagnostic nesting_too_deep(Span span);

}  // namespace velk::regex::diagnostics
