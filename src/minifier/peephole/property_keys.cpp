// Property keys and member access: string keys that are identifier names or canonical integers
// lose their quotes, `a["b"]` becomes `a.b`, and `({a: a} = o)` becomes `({a} = o)`.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "compat/engine_targets.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

// The value of a canonical integer text: an optional minus sign, no leading zero, no minus zero,
// within the signed 32-bit range.
std::optional<std::int64_t> canonical_integer(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) {
    if (text.size() == 1) return std::nullopt;
    i = 1;
  }
  if (text[i] == '0' && (text.size() > i + 1 || negative)) return std::nullopt;
  std::int64_t value = 0;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return negative ? -value : value;
}

const StringLiteral* plain_string_key(PropertyKey key) {
  if (key.tag != PropertyKeyKind::StringLiteral) return nullptr;
  const auto* literal = static_cast<const StringLiteral*>(key.ptr);
  return literal->lone_surrogates ? nullptr : literal;
}

bool is_string_key(PropertyKey key, std::string_view text) {
  const StringLiteral* literal = plain_string_key(key);
  return literal != nullptr && literal->value == text;
}

}  // namespace

void minimize_property_key(PropertyKey& key, bool& computed, PeepholeState& state) {
  if (key.tag == PropertyKeyKind::NumericLiteral) {
    // Written bare, NaN, an infinity or a negative number would print as `0/0`, `1/0` or with a
    // minus sign, none of which is a property name.
    const double value = static_cast<const NumericLiteral*>(key.ptr)->value;
    if (std::isfinite(value) && !std::signbit(value)) computed = false;
    return;
  }
  const StringLiteral* literal = plain_string_key(key);
  if (literal == nullptr) return;
  const std::string_view text = literal->value.view();
  Allocator& arena = *state.allocator;
  if (is_identifier_name(text)) {
    IdentifierName* name = arena.make<IdentifierName>();
    name->span = literal->span;
    name->name = literal->value;
    key = PropertyKey(name);
  } else if (std::optional<std::int64_t> value = canonical_integer(text); value && *value >= 0) {
    key = PropertyKey(make_numeric_literal(arena, literal->span, static_cast<double>(*value))
                          .as_numeric_literal());
  } else {
    return;
  }
  computed = false;
  state.changed = true;
}

void minimize_member_expression(MemberExpression* slot, PeepholeState& state) {
  if (slot->tag != MemberExpressionKind::ComputedMemberExpression) return;
  ComputedMemberExpression& member = *slot->as_computed_member_expression();
  if (member.expression.tag != ExpressionKind::StringLiteral) return;
  const StringLiteral& literal = *member.expression.as_string_literal();
  const std::string_view text = literal.value.view();
  if (text.empty() || literal.lone_surrogates) return;
  Allocator& arena = *state.allocator;
  if (is_identifier_name(text)) {
    StaticMemberExpression* replacement = arena.make<StaticMemberExpression>();
    replacement->span = member.span;
    replacement->object = member.object;
    replacement->optional = member.optional;
    replacement->property.span = literal.span;
    replacement->property.name = literal.value;
    // The object moves: the old record is left with a placeholder so nothing is shared.
    member.object = placeholder_expression(arena);
    *slot = MemberExpression(replacement);
    return;
  }
  if (member.optional) return;
  if (std::optional<std::int64_t> value = canonical_integer(text)) {
    member.expression = make_numeric_literal(arena, literal.span, static_cast<double>(*value));
  }
}

void minimize_method_key(MethodDefinition& method, PeepholeState& state) {
  // `["constructor"]()` is an ordinary method and `static ["prototype"]()` throws; written
  // without brackets they would mean something else.
  if (method.computed && (is_string_key(method.key, "#constructor") ||
                          (!method.is_static && is_string_key(method.key, "constructor")) ||
                          (method.is_static && is_string_key(method.key, "prototype")))) {
    return;
  }
  minimize_property_key(method.key, method.computed, state);
}

void minimize_class_field_key(PropertyKey& key, bool& computed, bool is_static,
                              PeepholeState& state) {
  if (computed && (is_string_key(key, "#constructor") || is_string_key(key, "constructor") ||
                   (is_static && is_string_key(key, "prototype")))) {
    return;
  }
  minimize_property_key(key, computed, state);
}

void minimize_object_property_key(ObjectProperty& property, PeepholeState& state) {
  // `__proto__: x` sets the prototype; `["__proto__"]: x` and `"__proto__": x` are told apart
  // from it by their spelling.
  if (!property.method && is_string_key(property.key, "__proto__")) return;
  minimize_property_key(property.key, property.computed, state);
}

void minimize_assignment_target_property(AssignmentTargetProperty* slot, PeepholeState& state) {
  if (!slot->is_assignment_target_property_property()) return;
  if (state.options.target.lacks_feature(EsFeature::ShorthandProperties)) return;
  AssignmentTargetPropertyProperty& property = *slot->as_assignment_target_property_property();
  // String keys that could be shorthands were made identifier names by the key hook just before.
  if (property.computed || !property.name.is_static_identifier()) return;
  AssignmentTargetMaybeDefault& binding = property.binding;
  AssignmentTargetWithDefault* with_default = nullptr;
  const IdentifierReference* identifier = nullptr;
  if (binding.is_assignment_target_identifier()) {
    identifier = binding.as_assignment_target_identifier();
  } else if (binding.is_assignment_target_with_default()) {
    with_default = binding.as_assignment_target_with_default();
    if (!with_default->binding.is_assignment_target_identifier()) return;
    identifier = with_default->binding.as_assignment_target_identifier();
  }
  if (identifier == nullptr || identifier->name != property.name.as_static_identifier()->name) {
    return;
  }
  AssignmentTargetPropertyIdentifier* shorthand =
      state.allocator->make<AssignmentTargetPropertyIdentifier>();
  shorthand->span = identifier->span;
  shorthand->binding = *identifier;
  if (with_default != nullptr)
    shorthand->init = take_expression(with_default->init, *state.allocator);
  *slot = AssignmentTargetProperty(shorthand);
  state.changed = true;
}

}  // namespace velk
