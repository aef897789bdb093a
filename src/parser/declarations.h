#pragma once

// The productions that the statement, function, pattern, class and module files call of each
// other. The ones the expression parser needs as well are in parser.h.

#include <cstdint>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "parser/parser.h"
#include "parser/parser_state.h"

namespace velk {

// ---- Variable declarations ------------------------------------------------------------------

// The keyword has been stepped over; `start` is where it began. A statement also reads its end.
VariableDeclaration* parse_variable_declaration(ParserState& p, std::uint32_t start,
                                                VariableDeclarationKind kind, bool is_statement,
                                                bool declare);
VariableDeclarator parse_variable_declarator(ParserState& p, bool check_initializer,
                                             VariableDeclarationKind kind);
// A declarator without initializer that needs one (patterns, `const`), outside ambient code.
void check_missing_initializer(ParserState& p, const VariableDeclarator& declarator);
// A `using` or `await using` declarator without initializer.
void check_using_initializer(ParserState& p, const VariableDeclarator& declarator);
// `using` or `await using` and its declarators, without the statement end.
VariableDeclaration parse_using_declaration(ParserState& p, StatementContext context);
Statement parse_using_statement(ParserState& p, StatementContext context);
// At `using` in statement position: does a declaration start here? Consumes nothing.
bool is_using_declaration(ParserState& p);
// At `using` in a `for` head: does a declaration start here? Consumes nothing.
bool is_for_using_declaration(ParserState& p);
// At `await`: does `await using <name>` start here? Consumes nothing.
bool is_await_using_declaration(ParserState& p);
// At `let` in statement position: a declaration or an expression statement.
Statement parse_let(ParserState& p, StatementContext context);
// `let` or `const` already stepped over.
Statement parse_lexical_statement(ParserState& p, std::uint32_t start, VariableDeclarationKind kind,
                                  StatementContext context);

// ---- Statements -----------------------------------------------------------------------------

BlockStatement* parse_block_statement(ParserState& p);
// An expression statement, or a labeled statement when a lone name is followed by `:`.
Statement parse_expression_or_labeled_statement(ParserState& p);
// At `for`.
Statement parse_for_statement(ParserState& p);

// ---- Functions ------------------------------------------------------------------------------

// At `function` (an `async` before it already stepped over; `start` is where the function
// began).
Function* parse_function_declaration(ParserState& p, std::uint32_t start, bool is_async,
                                     FunctionKind kind);
Statement parse_function_declaration_statement(ParserState& p, std::uint32_t start, bool is_async,
                                               StatementContext context);

// ---- Binding patterns -----------------------------------------------------------------------

BindingPatternKind parse_binding_pattern_kind(ParserState& p);
// A pattern with its TypeScript `?` and annotation and a default value after `=`.
BindingPattern parse_binding_element(ParserState& p);
BindingRestElement* parse_binding_rest_element(ParserState& p);
// The span of a pattern kind's own record.
Span binding_pattern_kind_span(BindingPatternKind kind);
void set_binding_pattern_kind_end(BindingPatternKind kind, std::uint32_t end);
// In TypeScript an optional `: type`; nothing otherwise.
TSTypeAnnotation* parse_type_annotation(ParserState& p);

// ---- Classes --------------------------------------------------------------------------------

// A class declaration statement; the `class` token is current.
Statement parse_class_declaration(ParserState& p, std::uint32_t start, StatementContext context,
                                  const Modifiers& modifiers, ArenaVector<Decorator> decorators);

// ---- Modules --------------------------------------------------------------------------------

// After `import` (not followed by `.` or `(`); `record` feeds the module record.
Statement parse_import_declaration(ParserState& p, std::uint32_t start, bool record);
// At `export`; `start` is the `export` token's start.
Statement parse_export(ParserState& p, std::uint32_t start, ArenaVector<Decorator> decorators,
                       StatementContext context);

// ---- Modifiers ------------------------------------------------------------------------------

// The modifiers that start a TypeScript declaration statement.
Modifiers parse_statement_modifiers(ParserState& p);
// Is the current token a modifier of a declaration statement? Consumes nothing.
bool at_modifier_start(ParserState& p);
// Steps over the current modifier keyword when a modifier may follow it here.
bool try_consume_modifier(ParserState& p);
// The modifier keyword a token kind spells, if any.
std::optional<ModifierKeyword> modifier_keyword_of_kind(TokenKind kind);
// An empty modifier list.
inline Modifiers no_modifiers() { return Modifiers{}; }

}  // namespace velk
