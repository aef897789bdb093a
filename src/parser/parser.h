#pragma once

// The productions of the parser, shared by every file in src/parser/. See parser_state.h for the
// state, the cursor and the error discipline.
//
// Every production is a free function taking the parser state first. It starts at the current
// token, leaves the token after its construct current, and always returns a node: after a fatal
// error a placeholder (ast/placeholders.h). Node spans run from a start the production
// remembered to `p.previous_token_end`.
//
// Diagnostics come from parser/diagnostics/parse_diagnostics.h (one constructor per message);
// modifier types from parser/diagnostics/modifiers.h.
//
// Files: expressions (expression.cpp, primary.cpp, literal.cpp, assignment.cpp, object.cpp,
// cover.cpp), entry and state (parse.cpp, parser_state.cpp, module_record*.cpp); statements,
// functions, patterns, classes, modules and modifiers live in their own files beside them.

#include <cstdint>
#include <optional>

#include "allocator/allocator.h"
#include "ast/ast.h"
#include "parser/diagnostics/modifiers.h"
#include "parser/diagnostics/parse_diagnostics.h"
#include "parser/parser_state.h"

namespace velk {

// Where a statement stands: 0 and 1 are statement-list positions, 2 and above single-statement
// positions (7 is the `for` statement, its head and body).
enum class StatementContext : std::uint8_t {
  StatementList = 0,
  TopLevelStatementList = 1,
  If = 2,
  Label = 3,
  Do = 4,
  While = 5,
  With = 6,
  For = 7,
};
constexpr bool is_single_statement_context(StatementContext c) {
  return static_cast<std::uint8_t>(c) >= 2;
}

// What kind of function a producer of a `Function` builds (not the tree's `FunctionType`).
enum class FunctionKind : std::uint8_t {
  ClassConstructor = 0,
  ClassMethod = 1,
  ObjectMethod = 2,
  Declaration = 3,
  Expression = 4,
  DefaultExport = 5,
  TSDeclaration = 6,
};

// ============================================================================================
// Expressions (parser-core)
// ============================================================================================

// An expression with commas.
Expression parse_expression(ParserState& p);
// One assignment-level expression. `allow_return_type` is false only for the middle operand of a
// conditional: an arrow read there may not carry a return type that no `:` follows.
Expression parse_assignment_expression(ParserState& p, bool allow_return_type = true);
// With `(` current: false when the tokens show that no arrow function starts there, true when
// only a speculative parse can tell. Consumes nothing (paren_scan.cpp).
bool arrow_parameters_may_start(ParserState& p);
// An operand followed by every binary operator whose precedence exceeds `min_precedence`.
Expression parse_binary_expression(ParserState& p, Precedence min_precedence);
Expression parse_unary_expression(ParserState& p);
Expression parse_update_expression(ParserState& p);
// A primary expression with its member accesses, calls and tagged templates.
Expression parse_lhs_expression(ParserState& p);
// The name at the current token as an expression. `parse_identifier_reference` written into the
// node: copying its returned record would load it back in wider words than it was stored in.
[[gnu::always_inline]] inline Expression identifier_reference_expression(ParserState& p) {
  IdentifierReference* node = p.arena().make<IdentifierReference>();
  node->span = p.token_span();
  node->name = p.token_value();
  p.advance();
  return Expression(node);
}
Expression parse_primary_expression(ParserState& p);
// Extends `expression` (which began at `start`) with member accesses, tagged templates and the
// TypeScript postfix forms. `*in_optional_chain` is set when a `?.` link is taken.
Expression parse_member_rest(ParserState& p, std::uint32_t start, Expression expression,
                             bool* in_optional_chain, bool allow_optional_chain);
// The literal at the current token (string, number, BigInt, boolean, null, regular expression).
Expression parse_literal_expression(ParserState& p);
TemplateLiteral parse_template_literal(ParserState& p, bool tagged);
TemplateElement parse_template_element(ParserState& p, bool tagged);
// Decorators while the current token is `@`.
ArenaVector<Decorator> parse_decorators(ParserState& p);
// One call argument: a spread element or an assignment expression.
Argument parse_spread_or_assignment(ParserState& p);
// `(` expression `)` for the heads of `if`, `while`, `switch`, `with` and `do ... while`.
Expression parse_parenthesized_head(ParserState& p);

IdentifierReference parse_identifier_reference(ParserState& p);
BindingIdentifier parse_binding_identifier(ParserState& p);
LabelIdentifier parse_label_identifier(ParserState& p);
IdentifierName parse_identifier_name(ParserState& p);
// The current token as a name, whatever it is; an escaped keyword is reported.
IdentifierName identifier_name_from_token(ParserState& p);
// Reports `await` in an async context and `yield` in a generator context used as a name.
void check_await_yield_identifier(ParserState& p);
// With the current token on `await` or `yield`: does an operand follow? Consumes nothing.
bool await_starts_expression(ParserState& p, bool of_rule);
// Applies a pure annotation to the call or `new` that `expression` leads to.
void mark_pure(Expression expression);

// Object literals, keys and argument lists.
ObjectExpression* parse_object_expression(ParserState& p);
struct PropertyKeyResult {
  PropertyKey key;
  bool computed = false;
};
PropertyKeyResult parse_property_key(ParserState& p);
SpreadElement* parse_spread_element(ParserState& p);
struct ArgumentList {
  ArenaVector<Argument> arguments;
  // The start of a trailing comma, when the list ended with one.
  std::optional<std::uint32_t> trailing_comma;
};
// Called with the token after `(` current; leaves the `)` to the caller.
ArgumentList parse_arguments(ParserState& p, Span opening);
ArrayExpressionElement parse_array_element(ParserState& p);
// `import(...)`, `import.source(...)`, `import.defer(...)`; the `(` is current.
Expression parse_import_expression(ParserState& p, std::uint32_t start, ImportPhase phase);

// Cover grammar: an expression read before it turned out to be an assignment target.
AssignmentTarget to_assignment_target(ParserState& p, Expression expression);
SimpleAssignmentTarget to_simple_assignment_target(ParserState& p, Expression expression);
AssignmentTargetMaybeDefault to_assignment_target_maybe_default(ParserState& p,
                                                                Expression expression);
// Whether `expression`, read up to `end`, is an `as`, `satisfies` or `<T>` assertion that no
// parentheses close off: TypeScript takes none of these as the target of an assignment or of a
// prefix update (`a as T = 1` is a type followed by a stray `=`).
bool is_bare_type_assertion(Expression expression, std::uint32_t end);

// ============================================================================================
// Statements, functions, patterns, classes, modules and modifiers (parser-stmt)
// ============================================================================================

struct DirectivesAndStatements {
  ArenaVector<Directive> directives;
  ArenaVector<Statement> statements;
};
// The directive prologue and the statements up to `Eof` (top level) or `}`.
DirectivesAndStatements parse_directives_and_statements(ParserState& p, bool top_level);
Statement parse_statement_item(ParserState& p, StatementContext context);
// Applies the statement end and builds the `ExpressionStatement` from `start`.
Statement parse_expression_statement(ParserState& p, std::uint32_t start, Expression expression);

// `{` body `}` of a function; sets `RETURN` inside.
FunctionBody* parse_function_body(ParserState& p);
struct FormalParametersResult {
  TSThisParameter* this_param = nullptr;
  FormalParameters* params = nullptr;
};
FormalParametersResult parse_formal_parameters(ParserState& p, FunctionKind function_kind,
                                               FormalParameterKind kind);
// The optional name after `function` (and `*`).
BindingIdentifier parse_function_name(ParserState& p, FunctionKind kind, bool is_async,
                                      bool is_generator);
// The rest of a function from its type parameters or `(`; `name` may be absent.
Function* parse_function_rest(ParserState& p, std::uint32_t start, BindingIdentifier name,
                              bool is_async, bool is_generator, FunctionKind kind,
                              FormalParameterKind parameter_kind, const Modifiers& modifiers);

// Modifiers before a declaration, member or parameter.
Modifiers parse_modifiers(ParserState& p, bool permit_const, bool stop_on_static_block);
// One diagnostic per modifier outside `allowed`.
void verify_modifiers(ParserState& p, const Modifiers& modifiers, ModifierSet allowed,
                      bool attach_help);

// Accessor parameter checks shared by object literals and classes.
void check_getter_parameters(ParserState& p, const Function& function);
void check_setter_parameters(ParserState& p, const Function& function);

// A class; the `class` token is current.
Class* parse_class(ParserState& p, std::uint32_t start, ClassType type, const Modifiers& modifiers,
                   ArenaVector<Decorator> decorators);

// ============================================================================================
// TypeScript and JSX (src/parser/ts/, src/parser/jsx/; the rest of the TypeScript grammar is in
// ts/typescript.h)
// ============================================================================================

TSType parse_type(ParserState& p);
TSType parse_return_type(ParserState& p);
TSTypeParameterDeclaration* parse_type_parameters(ParserState& p);
// Type arguments in an expression; on failure `report_unexpected` and the caller restores.
TSTypeParameterInstantiation* try_parse_type_arguments(ParserState& p);
Expression parse_jsx_element(ParserState& p, std::uint32_t start);
Expression parse_jsx_fragment(ParserState& p, std::uint32_t start);

// ============================================================================================
// Entry
// ============================================================================================

struct ParseOutput {
  Diagnostics errors;
  Program program;
  ModuleRecord module_record;
  Vec<Span> irregular_whitespace_spans;
  // One entry per lone surrogate of the options: whether the literal that holds it keeps its
  // value in a form the printer writes as an escape.
  Vec<bool> lone_surrogate_represented;
  bool aborted = false;
  bool is_flow_source = false;
};

// Parses `source_text` into a program in `arena`. Never fails: problems become diagnostics. The
// tree borrows `source_text`, which must outlive it.
ParseOutput parse(Allocator& arena, std::string_view source_text, ParseOptions options,
                  SourceType source_type);

}  // namespace velk
