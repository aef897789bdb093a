#pragma once

// The TypeScript grammar: types, type parameter and argument lists, type members and
// signatures, and the TypeScript-only declarations. The entries the JavaScript productions call
// most (`parse_type`, `parse_return_type`, `parse_type_parameters`, `try_parse_type_arguments`)
// are declared in parser/parser.h; this header holds the rest.
//
// Files: types.cpp (the four type levels and the primary forms), type_forms.cpp (tuples,
// mapped types, references, queries, imports, literals, templates, predicates), type_lists.cpp
// (`<...>` lists and `implements`), members.cpp (type members and index signatures),
// declarations.cpp (enums, interfaces, aliases, namespaces, modules, import-equals).

#include <cstdint>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "parser/declarations.h"
#include "parser/parser.h"
#include "parser/parser_state.h"

namespace velk {

// ---- Types ----------------------------------------------------------------------------------

TSType parse_intersection_type(ParserState& p);
TSType parse_type_operator(ParserState& p);
TSType parse_primary_type(ParserState& p);
// Could a type start at the current token? Consumes nothing. In a parameter position `(`, `-`
// and `function` do not count.
bool is_start_of_type(ParserState& p, bool in_parameter);

// ---- Type forms -----------------------------------------------------------------------------

// `this` was stepped over (it began at `start`) and `is` is current.
TSType parse_this_type_predicate(ParserState& p, std::uint32_t start);
// `asserts` was stepped over; it began at `start`.
TSType parse_asserts_predicate(ParserState& p, std::uint32_t start);
TSTypeName parse_type_name(ParserState& p);
// The `.name` parts after a first name that began at `start`.
TSTypeName parse_qualified_name_rest(ParserState& p, std::uint32_t start, TSTypeName left);
TSType parse_type_reference(ParserState& p);
TSType parse_type_query(ParserState& p);
TSImportType* parse_import_type(ParserState& p);
// The literal at the current token; `negative` when a `-` at `start` was stepped over.
TSType parse_literal_type(ParserState& p, std::uint32_t start, bool negative);
TSType parse_tuple_type(ParserState& p);
TSType parse_mapped_type(ParserState& p);
TSType parse_type_literal(ParserState& p);
TSType parse_template_literal_type(ParserState& p);
// With `{` current: does a mapped type start here? Consumes nothing.
bool is_mapped_type_start(ParserState& p);
// With `asserts` current: does an assertion predicate start here? Consumes nothing.
bool is_asserts_predicate_start(ParserState& p);

// ---- Type parameter and argument lists ------------------------------------------------------

struct TypeArgumentList {
  ArenaVector<TSType> params;
  // The offset of a trailing comma, when the list ended with one.
  std::optional<std::uint32_t> trailing_comma;
};
// After `<`, whose span is `opening`; leaves the `>` to the caller.
TypeArgumentList parse_type_argument_list(ParserState& p, Span opening);
// `<...>` at `<`; null at any other token.
TSTypeParameterInstantiation* parse_type_arguments(ParserState& p);
// As `parse_type_arguments`, also at `<=`, `<<` and `<<=` (split into `<`): a list whose first
// argument is a generic function type starts with `<<`.
TSTypeParameterInstantiation* parse_split_type_arguments(ParserState& p);
// As `parse_split_type_arguments`, and only on the same line as the type name before it.
TSTypeParameterInstantiation* parse_reference_type_arguments(ParserState& p);
// At `implements`: the list of implemented types.
ArenaVector<TSClassImplements> parse_implements_clause(ParserState& p);

// ---- Members and signatures -----------------------------------------------------------------

// `{` members `}` of a type literal or an interface body.
ArenaVector<TSSignature> parse_type_members(ParserState& p);
TSSignature parse_signature_member(ParserState& p, bool construct);
TSSignature parse_accessor_signature(ParserState& p, std::uint32_t start,
                                     TSMethodSignatureKind kind);
TSIndexSignature* parse_index_signature(ParserState& p, std::uint32_t start, ModifierSet modifiers);
bool is_index_signature_start(ParserState& p);

// ---- Declarations ---------------------------------------------------------------------------

// The declaration after its modifiers (and, for classes, decorators) at `start`.
Declaration parse_declaration(ParserState& p, std::uint32_t start, const Modifiers& modifiers,
                              ArenaVector<Decorator> decorators);
// Statement-level modifiers, then the declaration, with the context they imply.
Declaration parse_declaration_with_modifiers(ParserState& p, std::uint32_t start);
// In TypeScript, does a declaration (possibly behind modifiers) start here? Consumes nothing.
bool is_declaration_start(ParserState& p);
TSEnumDeclaration* parse_enum_declaration(ParserState& p, std::uint32_t start,
                                          const Modifiers& modifiers);
TSInterfaceDeclaration* parse_interface_declaration(ParserState& p, std::uint32_t start,
                                                    const Modifiers& modifiers);
TSTypeAliasDeclaration* parse_type_alias_declaration(ParserState& p, std::uint32_t start,
                                                     const Modifiers& modifiers);
// After the binding name; `=` is current.
TSImportEqualsDeclaration* parse_import_equals_declaration(ParserState& p, bool type_only,
                                                           BindingIdentifier id,
                                                           std::uint32_t start);
TSModuleDeclaration* parse_namespace_declaration(ParserState& p, std::uint32_t start,
                                                 TSModuleDeclarationKind kind,
                                                 const Modifiers& modifiers);
TSModuleDeclaration* parse_ambient_module_declaration(ParserState& p, std::uint32_t start,
                                                      TSModuleDeclarationKind kind,
                                                      ModifierSet modifiers);
TSModuleBlock* parse_module_block(ParserState& p);

}  // namespace velk
