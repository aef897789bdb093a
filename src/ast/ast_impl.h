#pragma once

// Small queries and conversions on syntax-tree records that several stages share. None of them
// changes the tree. A text result either borrows a text the tree already holds or is built in the
// arena the caller passes.

#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "ast/generated/ast.h"
#include "ecmascript/numbers/number_to_string.h"

namespace velk {

// --- Statements and directives ------------------------------------------------------------------

// True when a directive's raw text (between the quotes, as written) is exactly "use strict".
bool directives_have_use_strict(const ArenaVector<Directive>& directives);
bool program_has_use_strict(const Program& program);
bool function_has_use_strict(const Function& function);
bool arrow_function_has_use_strict(const ArrowFunctionExpression& arrow);
// A block body answers for its directives; a nested module name (and no body) answers false.
bool module_body_has_use_strict(TSModuleDeclarationBody body);

// A statement that is not a block is itself; a block of exactly one statement gives that one.
std::optional<Statement> single_statement_of(Statement statement);
// `break`, `continue`, `return`, `throw`, or a block holding exactly one of them.
bool is_jump_statement(Statement statement);
bool has_initialized_declarator(const VariableDeclaration& declaration);
// `;` or `{}`: a statement that does nothing by its form alone.
bool is_empty_body(Statement statement);
// `using` and `await using`, whose bindings are disposed of at the end of their block.
bool is_using_kind(VariableDeclarationKind kind);
// The expression of a concise arrow body; none for a block body.
std::optional<Expression> arrow_function_body_expression(const ArrowFunctionExpression& arrow);
// Interfaces, declared or abstract classes, and body-less or declared functions vanish from the
// emitted code.
bool export_default_is_typescript_only(ExportDefaultDeclarationKind declaration);
// An identifier as its name, a string as its value between double quotes (nothing escaped).
void write_module_export_name(const ModuleExportName& name, String& out);

// --- Expressions and identifiers ----------------------------------------------------------------

// Converting between `ChainElement` and `Expression` maps the call (0 <-> 15) and the non-null
// assertion (1 <-> 37) and keeps the member accesses (48 to 50).
Expression chain_element_to_expression(ChainElement element);
// None for an expression that cannot be a chain element.
std::optional<ChainElement> expression_to_chain_element(Expression expression);
// An identifier, the four TypeScript wrappers and the member accesses become simple assignment
// targets with the same record; anything else gives none.
std::optional<SimpleAssignmentTarget> expression_to_simple_assignment_target(Expression expression);

template <class Enumeration>
Enumeration make_node_value(typename Enumeration::Kind tag, void* pointer) {
  return Enumeration(tag, pointer);
}

// Looking through parentheses and the TypeScript wrappers (`as`, `satisfies`, `!`, `<T>x`, `f<T>`).
Expression without_wrappers(Expression expression);
bool is_identifier_named(Expression expression, std::string_view name);
// `!x`.
bool is_logical_not(Expression expression);
IdentifierReference* inner_identifier_reference(Expression expression);
bool is_nan_identifier(Expression expression);
// `a.b.c`, `this.x`, `(a).b`; not `(a.b).c`, `a[b]` or `a.#x`.
bool is_dotted_name_expression(Expression expression);
// `object.property`, `object["property"]` or object[`property`], the object looked through
// wrappers.
bool is_member_access_of(Expression expression, std::string_view object_name,
                         std::string_view property_name);
// With exactly one quasi, that quasi's cooked text (which may itself be absent); else none.
std::optional<ArenaStringView> single_quasi_cooked_text(const TemplateLiteral& literal);
// The raw text when there is one, else the value in positional decimal notation.
ArenaStringView numeric_literal_text(const NumericLiteral& literal, Allocator& arena);
bool bigint_literal_is_negative(const BigIntLiteral& literal);
bool bigint_literal_is_zero(const BigIntLiteral& literal);

// --- Number texts -------------------------------------------------------------------------------

// Positional decimal notation with the shortest round-trip digits and never an exponent
// ("1000000000000000000000", "0.0000001", "-0"); "Infinity", "-Infinity" and "NaN" otherwise.
ArenaStringView number_to_positional_text(double value, Allocator& arena);

// --- Property keys and names --------------------------------------------------------------------

// The name a key or expression stands for when it needs no evaluation: the name of a plain key,
// the value of a string or BigInt literal, the language's ToString of a number, "null", the text
// of a regular expression, the cooked text of a template without substitutions. Absent for
// computed keys and everything else.
std::optional<ArenaStringView> static_key_name(PropertyKey key, Allocator& arena);
std::optional<ArenaStringView> static_key_name(Expression expression, Allocator& arena);
bool static_key_name_equals(PropertyKey key, std::string_view text);
bool static_key_name_equals(Expression expression, std::string_view text);
bool property_key_is_identifier_named(PropertyKey key, std::string_view text);
bool is_string_literal_equal_to(PropertyKey key, std::string_view text);
bool is_string_literal_equal_to(Expression expression, std::string_view text);
// A private name without its `#`, otherwise `static_key_name`.
std::optional<ArenaStringView> property_key_name(PropertyKey key, Allocator& arena);
// The name, or the string value; a template name gives the cooked text of its quasi, or its raw
// text when an invalid escape left the cooked text absent.
ArenaStringView enum_member_name_text(TSEnumMemberName name);

// --- Binding patterns and parameters ------------------------------------------------------------

// Looking through default values, the identifier a pattern binds; none for destructuring.
const BindingIdentifier* binding_pattern_identifier(const BindingPattern& pattern);
bool binding_pattern_is_destructuring(const BindingPattern& pattern);
// Every identifier the pattern declares, in source order.
Vec<const BindingIdentifier*> binding_pattern_identifiers(const BindingPattern& pattern);
void collect_binding_identifiers(const BindingPattern& pattern,
                                 Vec<const BindingIdentifier*>& identifiers);
// The items plus one for a rest parameter.
std::uint32_t formal_parameter_count(const FormalParameters& params);
// Every parameter a plain identifier (no default, no destructuring) and no rest parameter.
bool is_simple_parameter_list(const FormalParameters& params);

// --- Literals and regular expressions -----------------------------------------------------------

// The flag letters in the order d g i m s u v y.
RegExpFlags::Text regexp_flags_text(RegExpFlags flags);
void write_regexp_flags(RegExpFlags flags, StringBuilder& out);
// "/", the pattern as stored, "/", the flag letters.
void write_regexp_literal(const RegExpLiteral& literal, StringBuilder& out);
bool has_no_lone_surrogate_escape(const StringLiteral& literal);

}  // namespace velk
