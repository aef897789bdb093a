#include "minifier/peephole/normalize.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "allocator/fatal.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

bool is_use_strict(const Directive& directive) { return directive.directive == "use strict"; }

void remove_use_strict(ArenaVector<Directive>& directives) {
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < directives.size(); ++i) {
    if (!is_use_strict(directives[i])) directives[kept++] = directives[i];
  }
  directives.truncate(kept);
}

Expression member_object(Expression e) {
  switch (e.tag) {
    case ExpressionKind::ComputedMemberExpression:
      return e.as_computed_member_expression()->object;
    case ExpressionKind::StaticMemberExpression:
      return e.as_static_member_expression()->object;
    default:
      return e.as_private_field_expression()->object;
  }
}

// Whether the identifier the walk is leaving is the operand of `delete`, looking through
// sequences and parentheses: `delete undefined` is false, `delete void 0` is true.
bool is_deleted(const PeepholeState& state) {
  const std::span<const AncestryEntry> ancestors = state.ancestry.ancestors();
  for (std::size_t i = ancestors.size(); i-- > 0;) {
    const AncestryEntry& entry = ancestors[i];
    if (entry.tag == AncestorTag::SequenceExpressionExpressions ||
        entry.tag == AncestorTag::ParenthesizedExpressionExpression) {
      continue;
    }
    return entry.tag == AncestorTag::UnaryExpressionArgument &&
           static_cast<const UnaryExpression*>(entry.parent)->op == UnaryOperator::Delete;
  }
  return false;
}

// A global constructor whose construction may be marked pure, and the arguments it takes
// without throwing or running user code, whatever they do themselves.
enum class NewArgument : std::uint8_t {
  // No construction is taken as the argument.
  None,
  // A fresh built-in object: converting it runs only built-in code.
  Any,
  // A pure `new ArrayBuffer(...)`.
  ArrayBuffer,
};

struct ConstructorRule {
  std::string_view name;
  bool pure_without_arguments;
  bool empty_array_pure;
  // The value types of a single argument taken whatever its value. An Object argument may convert
  // itself with user code; only the constructors that never convert accept one.
  std::uint8_t accepted;
  NewArgument new_argument = NewArgument::None;
};

constexpr std::uint8_t types(std::initializer_list<ValueType> list) {
  std::uint8_t mask = 0;
  for (ValueType type : list) mask |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(type));
  return mask;
}

constexpr std::uint8_t kPrimitives =
    types({ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::BigInt,
           ValueType::String, ValueType::Boolean});

const ConstructorRule* find_constructor_rule(std::string_view name) {
  static const ConstructorRule rules[] = {
      // Iterating a string runs no user code; a Map or a weak collection needs objects.
      {"Set", true, true, types({ValueType::Undefined, ValueType::Null, ValueType::String})},
      {"Map", true, true, types({ValueType::Undefined, ValueType::Null})},
      {"WeakSet", true, true, types({ValueType::Undefined, ValueType::Null})},
      {"WeakMap", true, true, types({ValueType::Undefined, ValueType::Null})},
      // A BigInt does not convert to a time value.
      {"Date", true, true,
       types({ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::String,
              ValueType::Boolean})},
      // A length must be a non-negative integer in range: numbers and strings need their value.
      {"ArrayBuffer", true, true,
       types({ValueType::Undefined, ValueType::Null, ValueType::Boolean})},
      {"Error", true, true, kPrimitives, NewArgument::Any},
      {"EvalError", true, true, kPrimitives, NewArgument::Any},
      {"RangeError", true, true, kPrimitives, NewArgument::Any},
      {"ReferenceError", true, true, kPrimitives, NewArgument::Any},
      {"SyntaxError", true, true, kPrimitives, NewArgument::Any},
      {"TypeError", true, true, kPrimitives, NewArgument::Any},
      {"URIError", true, true, kPrimitives, NewArgument::Any},
      // A pattern must parse: a string needs its value.
      {"RegExp", true, true,
       types({ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::BigInt,
              ValueType::Boolean})},
      {"Number", true, true, kPrimitives, NewArgument::Any},
      {"String", true, true, kPrimitives, NewArgument::Any},
      {"Boolean", true, true,
       types({ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::BigInt,
              ValueType::String, ValueType::Boolean, ValueType::Object}),
       NewArgument::Any},
      {"Object", true, true,
       types({ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::BigInt,
              ValueType::String, ValueType::Boolean, ValueType::Object}),
       NewArgument::Any},
      {"AggregateError", false, true, types({ValueType::String})},
      {"DataView", false, false, 0, NewArgument::ArrayBuffer},
  };
  for (const ConstructorRule& rule : rules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

bool single_argument_qualifies(const ConstructorRule& rule, Argument argument,
                               PeepholeState& state) {
  if (argument.tag == ArgumentKind::SpreadElement) return false;
  const Expression value(static_cast<ExpressionKind>(argument.tag), argument.ptr);
  if (value.tag == ExpressionKind::NewExpression) {
    const NewExpression& inner = *value.as_new_expression();
    if (!inner.pure) return false;
    if (rule.new_argument == NewArgument::Any) return true;
    const IdentifierReference* callee = inner_identifier_reference(inner.callee);
    return rule.new_argument == NewArgument::ArrayBuffer && callee != nullptr &&
           callee->name == "ArrayBuffer" && state.is_global_reference(*callee);
  }
  if (value.tag == ExpressionKind::ArrayExpression) {
    return value.as_array_expression()->elements.empty() && rule.empty_array_pure;
  }
  const ValueType type = expression_value_type(value, state);
  return (rule.accepted & types({type})) != 0;
}

// A number or a string whose type does not settle it may still be a value known to be accepted
// (`new RegExp("a+")`, `new ArrayBuffer(8)`), which the side-effect analysis checks.
bool accepted_value(NewExpression& expression, PeepholeState& state) {
  const Argument argument = expression.arguments[0];
  if (argument.tag == ArgumentKind::SpreadElement) return false;
  const Expression value(static_cast<ExpressionKind>(argument.tag), argument.ptr);
  const ValueType type = expression_value_type(value, state);
  if (type != ValueType::Number && type != ValueType::String) return false;
  return !state.expression_has_side_effects(Expression(&expression));
}

}  // namespace

void NormalizePass::exit_program(Program& program, PeepholeState&) {
  if (program.source_type.is_module()) remove_use_strict(program.directives);
}

void NormalizePass::exit_function_body(FunctionBody& body, PeepholeState& state) {
  if (body.directives.empty()) return;
  const Scoping& tables = state.scoping.scoping;
  const ScopeId parent = tables.scope_parent_ids[state.scoping.current_scope_id];
  if (parent.is_none() || (tables.scope_flags[parent] & SCOPE_STRICT_MODE) == 0) return;
  remove_use_strict(body.directives);
}

void NormalizePass::exit_statements(ArenaVector<Statement>& statements, PeepholeState& state) {
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < statements.size(); ++i) {
    const StatementKind kind = statements[i].tag;
    if (kind == StatementKind::EmptyStatement) continue;
    if (kind == StatementKind::DebuggerStatement && state.options.drop_debugger) continue;
    statements[kept++] = statements[i];
  }
  statements.truncate(kept);
}

void NormalizePass::exit_statement(Statement* slot, PeepholeState& state) {
  if (slot->tag != StatementKind::WhileStatement) return;
  WhileStatement& loop = *slot->as_while_statement();
  Allocator& arena = *state.allocator;
  ForStatement* replacement = arena.make<ForStatement>();
  replacement->span = loop.span;
  replacement->test = take_expression(loop.test, arena);
  replacement->body = take_statement(loop.body, arena);
  replacement->scope_id = state.scoping.create_child_scope_of_current(0);
  *slot = Statement(replacement);
}

void NormalizePass::exit_variable_declaration(VariableDeclaration& declaration,
                                              PeepholeState& state) {
  if (declaration.kind != VariableDeclarationKind::Const) return;
  // In TypeScript a `const` is part of the types: a literal keeps its literal type, a function
  // takes property assignments, a narrowing holds inside callbacks. `let` would lose all three.
  if (state.source_type.is_typescript()) return;
  const ScopeId scope = state.scoping.current_scope_id;
  if (scope == ScopeId::from_index(0) || state.scope_has_direct_eval(scope)) return;
  const Scoping& tables = state.scoping.scoping;
  for (const VariableDeclarator& declarator : declaration.declarations) {
    for (const BindingIdentifier* identifier : binding_pattern_identifiers(declarator.id)) {
      if (identifier->symbol_id.is_none()) fatal_error("a const binding has no symbol");
      // An ambient `const` is a type statement as well: a literal initializer is its type.
      if ((tables.symbol_flags[identifier->symbol_id] & SYMBOL_AMBIENT) != 0) return;
      for (ReferenceId id : tables.resolved_references(identifier->symbol_id)) {
        if (tables.get_reference(id).is_write()) return;
      }
    }
  }
  declaration.kind = VariableDeclarationKind::Let;
  for (VariableDeclarator& declarator : declaration.declarations) {
    declarator.kind = VariableDeclarationKind::Let;
  }
}

void NormalizePass::exit_call_expression(CallExpression& call, PeepholeState& state) {
  if (call.pure) return;
  const IdentifierReference* callee = inner_identifier_reference(call.callee);
  if (callee == nullptr) return;
  if (callee->reference_id.is_none()) fatal_error("a callee has no reference id");
  const SymbolId symbol = state.reference_symbol(*callee);
  if (symbol.is_some() && state.scoping.scoping.is_no_side_effects_symbol(symbol)) {
    call.pure = true;
  }
}

void NormalizePass::exit_new_expression(NewExpression& expression, PeepholeState& state) {
  if (expression.pure) return;
  const IdentifierReference* callee = inner_identifier_reference(expression.callee);
  if (callee == nullptr) return;
  if (callee->reference_id.is_none()) fatal_error("a callee has no reference id");
  const SymbolId symbol = state.reference_symbol(*callee);
  if (symbol.is_some()) {
    expression.pure = state.scoping.scoping.is_no_side_effects_symbol(symbol);
    return;
  }
  const ConstructorRule* rule = find_constructor_rule(callee->name);
  if (rule == nullptr || !state.is_global_reference(*callee)) return;
  if (state.ancestry.parent().tag == AncestorTag::ThrowStatementArgument) return;
  const ArenaVector<Argument>& arguments = expression.arguments;
  if (arguments.empty()) {
    expression.pure = rule->pure_without_arguments;
  } else if (arguments.size() == 1) {
    expression.pure =
        single_argument_qualifies(*rule, arguments[0], state) || accepted_value(expression, state);
  }
}

void NormalizePass::exit_expression(Expression* slot, PeepholeState& state) {
  while (slot->tag == ExpressionKind::ParenthesizedExpression) {
    *slot = slot->as_parenthesized_expression()->expression;
  }
  Allocator& arena = *state.allocator;
  switch (slot->tag) {
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = *slot->as_identifier();
      const std::string_view name = identifier.name;
      if (name != "undefined" && name != "Infinity" && name != "NaN") return;
      if (!state.is_global_reference(identifier) || is_deleted(state)) return;
      if (name == "undefined") {
        *slot = make_void_zero(arena, identifier.span);
      } else {
        *slot = make_numeric_literal(arena, identifier.span,
                                     name == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                                                   : std::numeric_limits<double>::infinity());
      }
      return;
    }
    case ExpressionKind::CallExpression: {
      if (!state.options.drop_console) return;
      const CallExpression& call = *slot->as_call_expression();
      if (!is_member_expression_kind(call.callee)) return;
      const IdentifierReference* object = inner_identifier_reference(member_object(call.callee));
      if (object == nullptr || object->name != "console") return;
      *slot = make_void_zero(arena, call.span);
      return;
    }
    case ExpressionKind::UnaryExpression: {
      UnaryExpression& unary = *slot->as_unary_expression();
      if (unary.op != UnaryOperator::Void || unary.argument.tag != ExpressionKind::Identifier) {
        return;
      }
      const IdentifierReference& identifier = *unary.argument.as_identifier();
      // Inside a `with` body the name may be a getter of its object. A read that may meet its
      // binding in the dead zone throws, `void` or not; the later passes, which know which
      // declarations they have passed, fold the rest.
      if (state.is_global_reference(identifier) ||
          !expression_is_droppable(unary.argument, state)) {
        return;
      }
      unary.argument = make_numeric_literal(arena, identifier.span, 0);
      return;
    }
    case ExpressionKind::StaticMemberExpression: {
      const StaticMemberExpression& member = *slot->as_static_member_expression();
      if (member.object.tag != ExpressionKind::Identifier || member.property.name != "NaN") return;
      const IdentifierReference& object = *member.object.as_identifier();
      if (object.name != "Number" || !state.is_global_reference(object) || is_deleted(state)) {
        return;
      }
      *slot = make_numeric_literal(arena, object.span, std::numeric_limits<double>::quiet_NaN());
      return;
    }
    default:
      return;
  }
}

}  // namespace velk
