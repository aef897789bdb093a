#include "minifier/peephole/normalize.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "allocator/fatal.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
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

struct ConstructorRule {
  std::string_view name;
  bool pure_without_arguments;
  bool empty_array_pure;
  // Value types that make a single argument disqualify; `all` for every type.
  std::initializer_list<ValueType> excluded;
  bool every_type_excluded = false;
};

const ConstructorRule* find_constructor_rule(std::string_view name) {
  static const ConstructorRule rules[] = {
      {"Set",
       true,
       true,
       {ValueType::Number, ValueType::Boolean, ValueType::BigInt, ValueType::Object}},
      {"Map",
       true,
       true,
       {ValueType::Number, ValueType::Boolean, ValueType::BigInt, ValueType::Object}},
      {"WeakSet",
       true,
       true,
       {ValueType::Number, ValueType::Boolean, ValueType::BigInt, ValueType::Object}},
      {"WeakMap",
       true,
       true,
       {ValueType::Number, ValueType::Boolean, ValueType::BigInt, ValueType::Object}},
      {"Date", true, true, {ValueType::BigInt}},
      {"ArrayBuffer", true, true, {ValueType::BigInt}},
      {"Error", true, true, {}},
      {"EvalError", true, true, {}},
      {"RangeError", true, true, {}},
      {"ReferenceError", true, true, {}},
      {"SyntaxError", true, true, {}},
      {"TypeError", true, true, {}},
      {"URIError", true, true, {}},
      {"RegExp", true, true, {}},
      {"Number", true, true, {}},
      {"String", true, true, {}},
      {"Boolean", true, true, {}},
      {"Object", true, true, {}},
      {"AggregateError",
       false,
       true,
       {ValueType::Undefined, ValueType::Null, ValueType::Number, ValueType::BigInt,
        ValueType::Boolean, ValueType::Object}},
      {"DataView", false, false, {}, true},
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
  if (value.tag == ExpressionKind::NewExpression) return value.as_new_expression()->pure;
  if (value.tag == ExpressionKind::ArrayExpression) {
    return value.as_array_expression()->elements.empty() && rule.empty_array_pure;
  }
  if (rule.every_type_excluded) return false;
  const ValueType type = expression_value_type(value, state);
  if (type == ValueType::Unknown) return false;
  for (ValueType excluded : rule.excluded) {
    if (type == excluded) return false;
  }
  return true;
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
    expression.pure = single_argument_qualifies(*rule, arguments[0], state);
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
      // Inside a `with` body the name may be a getter of its object.
      if (state.is_global_reference(identifier) || state.in_with_body()) return;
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
