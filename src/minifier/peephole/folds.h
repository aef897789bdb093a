#pragma once

// The rule families the peephole hooks dispatch to, one source file per family. Each fold
// receives the slot that holds its node: it rewrites the slot in place (moving children out
// with the slot helpers first) and sets `state.changed` when the rewrite may enable another.

#include <cstdint>
#include <string_view>

#include "ast/ast.h"
#include "minifier/peephole_state.h"

namespace velk {

// fold_constants.cpp: operators over constants.
void fold_unary_expression(Expression* slot, PeepholeState& state);
void fold_binary_expression(Expression* slot, PeepholeState& state);
void fold_typeof_comparison(Expression* slot, PeepholeState& state);
void fold_logical_expression(Expression* slot, PeepholeState& state);
// fold_literals.cpp: template and spread literals, `Number(...)`, `["length"]`, `null?.x`.
void inline_template_literal_expressions(Expression* slot, PeepholeState& state);
void fold_number_call(Expression* slot, PeepholeState& state);
void fold_optional_chain_on_nullish(Expression* slot, PeepholeState& state);
void fold_object_spread(Expression* slot, PeepholeState& state);
void fold_computed_length_access(Expression* slot, PeepholeState& state);
// The member access in the slot, of `length` on `object`, becomes the length when it is known.
void fold_constant_length(Expression* slot, Expression object, PeepholeState& state);

// replace_known_methods.cpp: built-in methods and properties with known results.
void replace_known_property(Expression* slot, PeepholeState& state);
void replace_known_method(Expression* slot, PeepholeState& state);

// substitute_alternate_syntax.cpp: shorter spellings of the same behaviour.
void substitute_boolean_literal(Expression* slot, PeepholeState& state);
void substitute_template_literal(Expression* slot, PeepholeState& state);
void substitute_identifier_reference(Expression* slot, PeepholeState& state);
void substitute_array_expression(Expression* slot, PeepholeState& state);
void substitute_arrow_function_body(Expression* slot, PeepholeState& state);
void substitute_assignment_expression(Expression* slot, PeepholeState& state);
void move_binary_literal_right(Expression* slot, PeepholeState& state);
void substitute_equality(Expression* slot, PeepholeState& state);
void substitute_chain_expression(Expression* slot, PeepholeState& state);
void remove_unary_plus(Expression* slot, PeepholeState& state);
void substitute_constant_length(Expression* slot, PeepholeState& state);
// The name of a function or class expression that nothing refers to goes, unless keepNames keeps
// it.
void remove_unused_expression_name(Expression* slot, PeepholeState& state);

// call_rewrites.cpp: calls and `new`.
void rewrite_call_arguments(CallExpression& call, PeepholeState& state);
void rewrite_new_arguments(NewExpression& expression, PeepholeState& state);
// `[].concat(a).concat(b)` as `[].concat(a, b)`: a chain on a literal merged into one call.
void merge_concat_chain(Expression* slot, PeepholeState& state);
// Calls of built-ins whose result is fixed, `"abc".charAt(1)`, as the literal result.
void fold_known_call(Expression* slot, PeepholeState& state);
void substitute_call_expression(Expression* slot, PeepholeState& state);
void substitute_new_expression(Expression* slot, PeepholeState& state);

// property_keys.cpp: keys and member access.
void minimize_member_expression(MemberExpression* slot, PeepholeState& state);
void minimize_property_key(PropertyKey& key, bool& computed, PeepholeState& state);
void minimize_method_key(MethodDefinition& method, PeepholeState& state);
void minimize_class_field_key(PropertyKey& key, bool& computed, bool is_static,
                              PeepholeState& state);
void minimize_object_property_key(ObjectProperty& property, PeepholeState& state);
void minimize_assignment_target_property(AssignmentTargetProperty* slot, PeepholeState& state);

// remove_unused_private_members.cpp: the walker records the private names each class body uses;
// when it leaves the body, the private members nothing names go.
void enter_class_private_names(const ClassBody& body, PeepholeState& state);
void record_private_name(std::string_view name, PeepholeState& state);
void remove_unused_private_members(ClassBody& body, PeepholeState& state);

// minimize_logical_expression.cpp, minimize_conditional_expression.cpp,
// minimize_boolean_context.cpp, minimize_if_statement.cpp.
void minimize_logical_expression(Expression* slot, PeepholeState& state);
void minimize_conditional_expression(Expression* slot, PeepholeState& state);
// After the folds of a `?:` link whose alternate was `rest`: its new form `result` holds the chain
// below, whose height a fold measured, and the link above reads this one's height in turn, so
// the folds of a long chain ask only what each link built, never the chain below again.
void note_conditional_height(Expression rest, Expression result, PeepholeState& state);
void minimize_boolean_context_expression(Expression* slot, PeepholeState& state);
void minimize_not(Expression* slot, PeepholeState& state);
void minimize_if_statement(Statement* slot, PeepholeState& state);
// The typeof null check and the left rotation, after `minimize_logical_expression`.
void finish_logical_expression(Expression* slot, PeepholeState& state);

// fold_dead_code.cpp, fold_sequences.cpp, remove_unused_expression.cpp,
// minimize_for_statement.cpp.
void fold_block_statement(Statement* slot, PeepholeState& state);
void fold_for_statement(Statement* slot, PeepholeState& state);
void fold_if_statement(Statement* slot, PeepholeState& state);
void fold_labeled_statement(Statement* slot, PeepholeState& state);
void fold_try_statement(Statement* slot, PeepholeState& state);
void fold_expression_statement(Statement* slot, PeepholeState& state);
void record_pure_functions(Statement statement, PeepholeState& state);
void fold_call_to_empty_pure_function(Expression* slot, PeepholeState& state);
// Whether the call reaches a recorded function that does nothing but give a value.
bool calls_pure_function(const CallExpression& call, const PeepholeState& state);
// What the arguments of a call whose callee goes must still do, in order: a spread keeps its
// iteration as `[...x]`. The argument list is left as it was.
ArenaVector<Expression> remove_unused_arguments(ArenaVector<Argument>& arguments,
                                                PeepholeState& state);
void fold_sequence_expression(Expression* slot, PeepholeState& state);
void fold_conditional_with_known_test(Expression* slot, PeepholeState& state);
void remove_unused_assignment(Expression* slot, PeepholeState& state);
// Reduces an expression whose value nobody uses to what it must still do; true when nothing is
// left and the expression may go.
bool remove_unused_expression(Expression* slot, PeepholeState& state);
// Whether a declaration of, or assignment to, a symbol that nothing reads may go: not a global,
// not reachable by a name the tables cannot see (`with`, `eval`, sloppy `arguments`).
bool unused_binding_may_go(SymbolId symbol, const PeepholeState& state);
void remove_unused_function_declaration(Statement* slot, PeepholeState& state);
void remove_unused_class_declaration(Statement* slot, PeepholeState& state);
void minimize_for_statement(ForStatement& statement, PeepholeState& state);
// Whether evaluating the expression, with its value unused, may be left out: no side effects,
// and no read of a binding that may still be uninitialized (a `let`, `const` or class binding,
// a name read before its declaration, any name inside a parameter list), which would throw.
bool expression_is_droppable(Expression expression, PeepholeState& state);
// Whether the walk is inside a parameter list, where any name may still be in its dead zone.
bool in_parameter_list(const AncestryStack& ancestry);

// nesting.cpp: a fold that puts one expression inside another (a trailing jump's `if` into `?:`,
// a single-use initializer into its read) keeps what it builds within `kMaxFoldNesting` levels,
// and where it would go deeper the code stays as it is. Repeated on its own result, each such fold
// would otherwise turn a flat list of 60,000 statements into one expression 60,000 levels deep,
// which no later stage and no engine reads: Node's main thread parses about 1,600 nested
// parentheses, 2,000 nested arrays or 2,600 nested `?:` (a Worker about four times as many), and
// the parser here takes 1,000 levels. 128 stays an order of magnitude below all of them, with room
// for the nesting the input already has around what a fold builds.
inline constexpr std::uint32_t kMaxFoldNesting = 128;
// How many levels `expression` nests (one per expression or statement, a left-nested operator
// chain counted once), or `limit` when it nests at least that deep. Costs at most the nodes that
// lie within `limit` levels.
std::uint32_t nesting_height(Expression expression, std::uint32_t limit);
// The same, counting `known_height` for the subtree `known` instead of walking it: the height of
// a fold's result from that of the part it kept, at the cost of what it built around that part.
std::uint32_t nesting_height(Expression expression, std::uint32_t limit, Expression known,
                             std::uint32_t known_height);
std::uint32_t nesting_height(Statement statement, std::uint32_t limit);
// Whether `branch`, the alternate of an `if`, may move into the consequent, one level
// deeper than where it was: a rule that swaps the branches at every link of a long chain would
// otherwise nest the whole chain in consequents, which no stage reads in a loop.
bool alternate_may_nest(Statement branch);

// inline_single_use.cpp: a variable read once, in the next thing evaluated, takes its
// initializer there. `inline_into_expression` inlines trailing declarators of the declarations
// that end `statements` (removing what it inlined) into `slot`; with `literals_only` only
// literal values move (a `for` head that declares with `let` or `const` sees its own bindings).
// `inline_within_declaration` inlines declarators into later initializers of the same list.
// Both say whether anything changed.
bool inline_into_expression(Expression& slot, ArenaVector<Statement>& statements,
                            PeepholeState& state, bool literals_only);
bool inline_within_declaration(VariableDeclaration& declaration, PeepholeState& state);

}  // namespace velk
