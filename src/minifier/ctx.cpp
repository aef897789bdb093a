#include "minifier/ctx.h"

#include <cmath>
#include <utility>

#include "allocator/fatal.h"
#include "ast/generated/structural_eq.h"
#include "data_structures/text.h"
#include "data_structures/unicode_id.h"
#include "ecmascript/constant_evaluation.h"

namespace velk {

Expression make_numeric_literal(Allocator& arena, Span span, double value) {
  NumericLiteral* literal = arena.make<NumericLiteral>();
  literal->span = span;
  literal->value = value;
  literal->base = NumberBase::Decimal;
  return Expression(literal);
}

Expression make_string_literal(Allocator& arena, Span span, std::string_view text) {
  StringLiteral* literal = arena.make<StringLiteral>();
  literal->span = span;
  literal->value = ArenaStringView(text);
  return Expression(literal);
}

Expression make_boolean_literal(Allocator& arena, Span span, bool value) {
  BooleanLiteral* literal = arena.make<BooleanLiteral>();
  literal->span = span;
  literal->value = value;
  return Expression(literal);
}

Expression make_unary_expression(Allocator& arena, Span span, UnaryOperator op,
                                 Expression argument) {
  UnaryExpression* unary = arena.make<UnaryExpression>();
  unary->span = span;
  unary->op = op;
  unary->argument = argument;
  return Expression(unary);
}

Expression make_array_from_arguments(Allocator& arena, Span span,
                                     ArenaVector<Argument>& arguments) {
  ArrayExpression* array = arena.make<ArrayExpression>();
  array->span = span;
  array->elements = ArenaVector<ArrayExpressionElement>::with_capacity(arguments.size(), arena);
  for (Argument argument : arguments) {
    array->elements.push(ArrayExpressionElement(
        static_cast<ArrayExpressionElementKind>(argument.tag), argument.ptr));
  }
  arguments.clear();
  return Expression(array);
}

bool is_member_expression_kind(Expression expression) {
  return expression.tag == ExpressionKind::ComputedMemberExpression ||
         expression.tag == ExpressionKind::StaticMemberExpression ||
         expression.tag == ExpressionKind::PrivateFieldExpression;
}

bool is_anonymous_function_definition(Expression expression) {
  while (expression.tag == ExpressionKind::ParenthesizedExpression) {
    expression = expression.as_parenthesized_expression()->expression;
  }
  switch (expression.tag) {
    case ExpressionKind::ArrowFunctionExpression:
      return true;
    case ExpressionKind::FunctionExpression:
      return expression.as_function_expression()->id.is_absent();
    case ExpressionKind::ClassExpression:
      return expression.as_class_expression()->id.is_absent();
    default:
      return false;
  }
}

Expression make_void_zero(Allocator& arena, Span span) {
  return make_unary_expression(arena, span, UnaryOperator::Void,
                               make_numeric_literal(arena, Span(0, 0), 0));
}

Expression constant_to_expression(PeepholeState& state, Span span, EvaluatedValue value) {
  Allocator& arena = *state.allocator;
  switch (value.kind()) {
    case ValueKind::Number: {
      NumericLiteral* literal = arena.make<NumericLiteral>();
      literal->span = span;
      literal->value = value.number_value();
      literal->base =
          literal->value == std::trunc(literal->value) ? NumberBase::Decimal : NumberBase::Float;
      return Expression(literal);
    }
    case ValueKind::BigInt: {
      BigIntLiteral* literal = arena.make<BigIntLiteral>();
      literal->span = span;
      literal->value = arena.alloc_string(value.big_int_value().to_decimal());
      literal->base = BigIntBase::Decimal;
      return Expression(literal);
    }
    case ValueKind::String: {
      const JsString& text = value.string_value();
      StringLiteral* literal = arena.make<StringLiteral>();
      literal->span = span;
      literal->value =
          text.is_owned() ? arena.alloc_string(text.view()) : ArenaStringView(text.view());
      literal->lone_surrogates = 0;
      return Expression(literal);
    }
    case ValueKind::Boolean: {
      BooleanLiteral* literal = arena.make<BooleanLiteral>();
      literal->span = span;
      literal->value = value.boolean_value();
      return Expression(literal);
    }
    case ValueKind::Undefined:
      return make_void_zero(arena, span);
    case ValueKind::Null: {
      NullLiteral* literal = arena.make<NullLiteral>();
      literal->span = span;
      return Expression(literal);
    }
  }
  fatal_error("a constant of no known kind");
}

std::optional<Expression> fold_binary_expression_to_constant(PeepholeState& state,
                                                             const BinaryExpression& binary) {
  // Most operands have no known value, and finding that out is much cheaper than the
  // side-effect question, which is asked only of a value found (both are questions of their own,
  // so the order changes no answer).
  OptionalValue value = evaluate_operator_expression(binary.op, binary.left, binary.right, state);
  if (!value) return std::nullopt;
  BinaryExpression copy = binary;
  if (state.expression_has_side_effects(Expression(&copy))) return std::nullopt;
  return constant_to_expression(state, binary.span, std::move(*value));
}

bool is_global_undefined(const PeepholeState& state, Expression expression) {
  if (expression.tag == ExpressionKind::UnaryExpression) {
    const UnaryExpression& unary = *expression.as_unary_expression();
    return unary.op == UnaryOperator::Void && unary.argument.tag == ExpressionKind::NumericLiteral;
  }
  if (expression.tag == ExpressionKind::Identifier) {
    const IdentifierReference& identifier = *expression.as_identifier();
    return identifier.name == "undefined" && state.is_global_reference(identifier);
  }
  return false;
}

bool expressions_equal(const PeepholeState& state, Expression a, Expression b) {
  return structurally_equal(a, b) ||
         (is_global_undefined(state, a) && is_global_undefined(state, b));
}

bool is_identifier_name(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    const std::uint32_t cp = decode_utf8(text, i);
    const bool ascii_letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    bool ok;
    if (first) {
      ok = ascii_letter || cp == '$' || cp == '_' || (cp >= 0x80 && is_unicode_id_start(cp));
    } else {
      ok = ascii_letter || (cp >= '0' && cp <= '9') || cp == '$' || cp == '_' || cp == 0x200C ||
           cp == 0x200D ||
           (cp >= 0x80 && cp != 0x30FB && cp != 0xFF65 && is_unicode_id_continue(cp));
    }
    if (!ok) return false;
    first = false;
  }
  return true;
}

namespace {

bool is_export_field(AncestorTag tag) {
  switch (tag) {
    case AncestorTag::ExportNamedDeclarationDeclaration:
    case AncestorTag::ExportNamedDeclarationSpecifiers:
    case AncestorTag::ExportNamedDeclarationSource:
    case AncestorTag::ExportNamedDeclarationWithClause:
    case AncestorTag::ExportDefaultDeclarationDeclaration:
    case AncestorTag::ExportAllDeclarationExported:
    case AncestorTag::ExportAllDeclarationSource:
    case AncestorTag::ExportAllDeclarationWithClause:
      return true;
    default:
      return false;
  }
}

}  // namespace

void collect_symbol_constant_value(const VariableDeclarator& declarator, PeepholeState& state) {
  if (!declarator.id.kind.is_binding_identifier()) return;
  const SymbolId symbol = declarator.id.kind.as_binding_identifier()->symbol_id;
  if (symbol.is_none()) return;
  const std::span<const AncestryEntry> ancestors = state.ancestry.ancestors();
  ConstantBinding binding;
  if (declarator.kind != VariableDeclarationKind::Var) {
    // The innermost entry is the declaration's list; the one above it says where the
    // declaration stands.
    const bool loop_head =
        ancestors.size() >= 2 &&
        (ancestors[ancestors.size() - 2].tag == AncestorTag::ForInStatementLeft ||
         ancestors[ancestors.size() - 2].tag == AncestorTag::ForOfStatementLeft);
    if (!loop_head) {
      binding.value = declarator.init.is_absent() ? OptionalValue(EvaluatedValue::undefined())
                                                  : evaluate_constant_to(declarator.init, state);
    }
  }
  const Scoping& tables = state.scoping.scoping;
  const ScopeId scope = state.scoping.current_scope_id;
  if (scope == ScopeId::from_index(0)) {
    for (const AncestryEntry& entry : ancestors) {
      if (is_export_field(entry.tag)) {
        binding.exported = true;
        break;
      }
    }
  }
  for (ReferenceId id : tables.resolved_references(symbol)) {
    const Reference& reference = tables.get_reference(id);
    if (reference.is_read()) ++binding.read_references;
    if (reference.is_write()) ++binding.write_references;
  }
  binding.scope_id = scope;
  state.symbol_constants.insert_or_assign(symbol, std::move(binding));
}

const ConstantBinding* find_constant_binding(const SymbolConstants& map, SymbolId symbol) {
  return map.find(symbol);
}

bool expression_pairs_differ(const ArenaVector<Argument>& a, const ArenaVector<Argument>& b,
                             std::uint32_t skip) {
  for (std::uint32_t i = skip; i < a.size() && i < b.size(); ++i) {
    if (!structurally_equal(a[i], b[i])) return true;
  }
  return false;
}

bool any_ancestor_scope_is_function(ScopeId* cursor, const PeepholeState& state) {
  const Scoping& tables = state.scoping.scoping;
  while (cursor->is_some()) {
    const ScopeId scope = *cursor;
    *cursor = tables.scope_parent_ids[scope];
    if ((tables.scope_flags[scope] & SCOPE_FUNCTION) != 0) return true;
  }
  return false;
}

std::optional<String> keep_if_side_effect_free(std::optional<String> text, Expression expression,
                                               PeepholeState& state) {
  if (!text) return std::nullopt;
  if (state.expression_has_side_effects(expression)) return std::nullopt;
  return text;
}

}  // namespace velk
