// Literals and what is built from them: template expressions with known text, spreads inside
// object literals, `Number(...)` of a literal, `["length"]` of a constant and optional chains
// whose base is null or undefined.

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "allocator/fatal.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/fold_constants.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

void replace(Expression* slot, Expression replacement, PeepholeState& state) {
  *slot = replacement;
  state.changed = true;
}

// The object (or callee) of a call or member link of an optional chain, and whether the link
// itself is optional; none for any other node, which ends the chain.
struct ChainLink {
  Expression* object = nullptr;
  bool optional = false;
};

ChainLink chain_link(ExpressionKind tag, void* ptr) {
  switch (tag) {
    case ExpressionKind::CallExpression: {
      auto* call = static_cast<CallExpression*>(ptr);
      return {&call->callee, call->optional};
    }
    case ExpressionKind::ComputedMemberExpression: {
      auto* member = static_cast<ComputedMemberExpression*>(ptr);
      return {&member->object, member->optional};
    }
    case ExpressionKind::StaticMemberExpression: {
      auto* member = static_cast<StaticMemberExpression*>(ptr);
      return {&member->object, member->optional};
    }
    case ExpressionKind::PrivateFieldExpression: {
      auto* member = static_cast<PrivateFieldExpression*>(ptr);
      return {&member->object, member->optional};
    }
    default:
      return {};
  }
}

// `__proto__: v` sets the prototype of the literal instead of defining a property.
bool sets_prototype(const ObjectProperty& property) {
  return !property.computed && !property.method && !property.shorthand &&
         static_key_name_equals(property.key, "__proto__");
}

// Whether `...argument` in an object literal copies no property and does nothing.
bool spread_copies_nothing(Expression argument, PeepholeState& state) {
  switch (argument.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::ArrowFunctionExpression:
    case ExpressionKind::FunctionExpression:
      return true;
    case ExpressionKind::ArrayExpression:
      if (argument.as_array_expression()->elements.empty()) return true;
      break;
    default:
      break;
  }
  OptionalValue value = evaluate_constant_to(argument, state);
  // A string spreads its characters; an unknown value may be anything. A binding read before
  // its initialization throws, so the read stays.
  if (!value || value->is_string()) return false;
  return expression_is_droppable(argument, state);
}

// A spread of this object literal may be replaced by its members: no accessor (the spread
// calls a getter and copies its result), no method (a method's `super` is bound to the object
// that defines it), and no prototype setter whose value must run: it is dropped.
bool is_inlinable_object(const ObjectExpression& object, PeepholeState& state) {
  for (const ObjectPropertyKind& member : object.properties) {
    if (!member.is_object_property()) continue;
    const ObjectProperty& property = *member.as_object_property();
    if (property.kind != PropertyKind::Init || property.method) return false;
    if (sets_prototype(property) && !expression_is_droppable(property.value, state)) {
      return false;
    }
  }
  return true;
}

// What `...argument` turns into inside an object literal.
enum class SpreadFate { Keep, Drop, Inline };

SpreadFate spread_fate(Expression argument, PeepholeState& state) {
  if (argument.tag == ExpressionKind::ObjectExpression &&
      is_inlinable_object(*argument.as_object_expression(), state)) {
    return SpreadFate::Inline;
  }
  return spread_copies_nothing(argument, state) ? SpreadFate::Drop : SpreadFate::Keep;
}

}  // namespace

void fold_optional_chain_on_nullish(Expression* slot, PeepholeState& state) {
  ChainExpression& chain = *slot->as_chain_expression();
  // The first optional link whose object is null or undefined ends the whole chain with
  // undefined, before anything after it runs; the object itself runs first, so it must do
  // nothing (`(void f())?.a` calls f).
  ChainLink link;
  switch (chain.expression.tag) {
    case ChainElementKind::CallExpression:
      link = chain_link(ExpressionKind::CallExpression, chain.expression.ptr);
      break;
    case ChainElementKind::ComputedMemberExpression:
    case ChainElementKind::StaticMemberExpression:
    case ChainElementKind::PrivateFieldExpression:
      link = chain_link(static_cast<ExpressionKind>(chain.expression.tag), chain.expression.ptr);
      break;
    default:
      return;
  }
  while (link.object != nullptr) {
    if (link.optional) {
      const ValueType type = expression_value_type(*link.object, state);
      if (is_nullish(type) && !state.expression_has_side_effects(*link.object)) {
        replace(slot, constant_to_expression(state, chain.span, EvaluatedValue::undefined()),
                state);
        return;
      }
    }
    link = chain_link(link.object->tag, link.object->ptr);
  }
}

void fold_object_spread(Expression* slot, PeepholeState& state) {
  ObjectExpression& object = *slot->as_object_expression();
  // A spread that a suppression comment covers stays, with what it spreads on the line after the
  // comment.
  auto fate = [&state](const ObjectPropertyKind& member) {
    if (state.is_suppressed_at(member.span().start)) return SpreadFate::Keep;
    return spread_fate(member.as_spread_property()->argument, state);
  };
  std::uint64_t length = 0;
  bool any = false;
  for (const ObjectPropertyKind& member : object.properties) {
    if (!member.is_spread_property()) {
      ++length;
      continue;
    }
    const Expression argument = member.as_spread_property()->argument;
    switch (fate(member)) {
      case SpreadFate::Keep:
        ++length;
        break;
      case SpreadFate::Drop:
        any = true;
        break;
      case SpreadFate::Inline:
        any = true;
        length += argument.as_object_expression()->properties.size();
        break;
    }
  }
  if (!any) return;
  Allocator& arena = *state.allocator;
  ArenaVector<ObjectPropertyKind> properties =
      ArenaVector<ObjectPropertyKind>::with_capacity(length, arena);
  for (ObjectPropertyKind& member : object.properties) {
    if (!member.is_spread_property()) {
      properties.push(member);
      continue;
    }
    SpreadElement& spread = *member.as_spread_property();
    switch (fate(member)) {
      case SpreadFate::Keep:
        properties.push(member);
        break;
      case SpreadFate::Drop:
        break;
      case SpreadFate::Inline: {
        ObjectExpression& inner = *take_expression(spread.argument, arena).as_object_expression();
        for (const ObjectPropertyKind& inner_member : inner.properties) {
          // The inner object's prototype is not copied, and its value does nothing.
          if (inner_member.is_object_property() &&
              sets_prototype(*inner_member.as_object_property())) {
            continue;
          }
          properties.push(inner_member);
        }
        inner.properties.clear();
        break;
      }
    }
  }
  object.properties = properties;
  state.changed = true;
}

void inline_template_literal_expressions(Expression* slot, PeepholeState& state) {
  TemplateLiteral& literal = *slot->as_template_literal();
  // Cooked texts with lone surrogates hold the lexer's markers, not the code units.
  for (const TemplateElement& quasi : literal.quasis) {
    if (quasi.lone_surrogates || quasi.cooked.is_absent()) return;
  }
  const std::uint32_t count = literal.expressions.size();
  if (literal.quasis.size() != count + 1) fatal_error("a template with unpaired quasis");
  auto text_of = [&state](Expression expression) -> std::optional<JsString> {
    if (state.expression_has_side_effects(expression)) return std::nullopt;
    return value_to_js_string(expression, state);
  };
  bool any = false;
  for (Expression expression : literal.expressions) {
    if (text_of(expression)) {
      any = true;
      break;
    }
  }
  if (!any) return;
  Allocator& arena = *state.allocator;
  ArenaVector<Expression> expressions = ArenaVector<Expression>::with_capacity(count, arena);
  ArenaVector<TemplateElement> quasis =
      ArenaVector<TemplateElement>::with_capacity(count + 1, arena);
  // The texts of the quasi being merged grow here and go to the arena once, when it is complete:
  // appending to arena texts would copy the whole quasi at every merge.
  String raw;
  String cooked;
  bool merging = false;
  auto finish_quasi = [&]() {
    if (!merging) return;
    quasis.back().raw = arena.alloc_string(raw);
    quasis.back().cooked = arena.alloc_string(cooked);
    merging = false;
  };
  quasis.push(literal.quasis[0]);
  for (std::uint32_t i = 0; i < count; ++i) {
    const TemplateElement& next = literal.quasis[i + 1];
    std::optional<JsString> text = text_of(literal.expressions[i]);
    if (!text) {
      finish_quasi();
      expressions.push(literal.expressions[i]);
      quasis.push(next);
      continue;
    }
    TemplateElement& merged = quasis.back();
    if (!merging) {
      raw.assign(merged.raw.view());
      cooked.assign(merged.cooked.view());
      merging = true;
    }
    raw += template_raw_continuation(raw, escape_template_raw_text(text->view(), arena), arena);
    raw += template_raw_continuation(raw, next.raw.view(), arena);
    cooked += text->view();
    cooked += next.cooked.view();
    merged.tail = next.tail;
    merged.span.end = next.span.end;
  }
  finish_quasi();
  literal.quasis = quasis;
  literal.expressions = expressions;
  state.changed = true;
}

namespace {

// The number a literal argument of `Number(...)` converts to, or none. A string the evaluator
// cannot convert becomes `+"..."` in place.
std::optional<double> literal_number_argument(Expression* slot, Expression x,
                                              PeepholeState& state) {
  const CallExpression& call = *slot->as_call_expression();
  switch (x.tag) {
    case ExpressionKind::BooleanLiteral:
      return x.as_boolean_literal()->value ? 1 : 0;
    case ExpressionKind::NullLiteral:
      return 0;
    case ExpressionKind::NumericLiteral:
      return x.as_numeric_literal()->value;
    case ExpressionKind::StringLiteral: {
      std::optional<double> number = evaluate_to_number(x, state);
      if (!number) {
        StringLiteral* copy = state.allocator->make<StringLiteral>(*x.as_string_literal());
        replace(slot,
                make_unary_expression(*state.allocator, call.span, UnaryOperator::Plus,
                                      Expression(copy)),
                state);
        return std::nullopt;
      }
      return *number;
    }
    case ExpressionKind::Identifier: {
      const IdentifierReference& identifier = *x.as_identifier();
      if (identifier.name != "undefined" || !state.is_global_reference(identifier)) break;
      return std::numeric_limits<double>::quiet_NaN();
    }
    case ExpressionKind::UnaryExpression: {
      const UnaryExpression& unary = *x.as_unary_expression();
      if (unary.op != UnaryOperator::Void || unary.argument.tag != ExpressionKind::NumericLiteral ||
          unary.argument.as_numeric_literal()->value != 0) {
        break;
      }
      return std::numeric_limits<double>::quiet_NaN();
    }
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

// `Number(...)`: of nothing, 0; of a literal, the number it converts to (`+"x"` for a string the
// evaluator cannot convert); of another argument without side effects, its number when known.
void fold_number_call(Expression* slot, PeepholeState& state) {
  const CallExpression& call = *slot->as_call_expression();
  if (!is_global_identifier_named(call.callee, "Number", state)) return;
  if (call.arguments.empty()) {
    if (call.optional) return;
    *slot = make_numeric_literal(*state.allocator, call.span, 0);
    state.changed = true;
    return;
  }
  if (call.arguments.size() != 1) return;
  const Argument argument = call.arguments[0];
  if (argument.tag == ArgumentKind::SpreadElement) return;
  const Expression x(static_cast<ExpressionKind>(argument.tag), argument.ptr);
  if (std::optional<double> value = literal_number_argument(slot, x, state)) {
    replace(slot, constant_to_expression(state, call.span, EvaluatedValue::number(*value)), state);
    return;
  }
  if (slot->tag != ExpressionKind::CallExpression || call.optional) return;
  // The conversion reads the argument's shape only: whatever it does must be nothing.
  if (state.expression_has_side_effects(x)) return;
  if (std::optional<double> n = expression_to_number(x, state)) {
    *slot = make_numeric_literal(*state.allocator, call.span, *n);
    state.changed = true;
  }
}

void fold_constant_length(Expression* slot, Expression object, PeepholeState& state) {
  // `delete "ab".length` is false (or throws); `delete 2` is true.
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag == AncestorTag::UnaryExpressionArgument &&
      static_cast<const UnaryExpression*>(parent.parent)->op == UnaryOperator::Delete) {
    return;
  }
  if (state.expression_has_side_effects(object)) return;
  OptionalValue value = evaluate_length(object, state);
  if (!value) return;
  replace(slot, constant_to_expression(state, slot->span(), std::move(*value)), state);
}

void fold_computed_length_access(Expression* slot, PeepholeState& state) {
  const ComputedMemberExpression& member = *slot->as_computed_member_expression();
  if (member.expression.tag != ExpressionKind::StringLiteral ||
      member.expression.as_string_literal()->value != "length") {
    return;
  }
  fold_constant_length(slot, member.object, state);
}

}  // namespace velk
