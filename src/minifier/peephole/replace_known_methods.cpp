// Built-in methods and properties whose results are known: `Math.pow` as `**`, `Array.of` as an
// array literal, `concat` on array and string literals, the constants of `Number`, the `source`
// of a regular-expression literal and constant indexing of array and string literals.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "ast/regexp_literal_pattern.h"
#include "compat/engine_targets.h"
#include "ecmascript/known_calls/string_methods.h"
#include "ecmascript/numbers/big_int.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/fold_constants.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

constexpr double kMaxSafeInteger = 9007199254740991.0;

// A primitive: converting it to a string runs no user code and cannot throw, nor can converting
// it to a number unless it is a BigInt.
bool any_spread(const ArenaVector<Argument>& arguments) {
  for (const Argument& argument : arguments) {
    if (argument.is_spread_element()) return true;
  }
  return false;
}

Expression make_binary(Allocator& arena, Span span, Expression left, BinaryOperator op,
                       Expression right) {
  BinaryExpression* binary = arena.make<BinaryExpression>();
  binary->span = span;
  binary->left = left;
  binary->right = right;
  binary->op = op;
  return Expression(binary);
}

// The name of a method called through a plain (not optional) member access.
std::optional<std::string_view> method_name(Expression callee) {
  if (callee.tag == ExpressionKind::StaticMemberExpression) {
    const StaticMemberExpression& member = *callee.as_static_member_expression();
    if (member.optional) return std::nullopt;
    return member.property.name.view();
  }
  if (callee.tag == ExpressionKind::ComputedMemberExpression) {
    const ComputedMemberExpression& member = *callee.as_computed_member_expression();
    if (member.optional || member.expression.tag != ExpressionKind::StringLiteral) {
      return std::nullopt;
    }
    return member.expression.as_string_literal()->value.view();
  }
  return std::nullopt;
}

Expression& callee_object(Expression& callee) {
  if (callee.tag == ExpressionKind::StaticMemberExpression) {
    return callee.as_static_member_expression()->object;
  }
  return callee.as_computed_member_expression()->object;
}

std::optional<Expression> replace_math_pow(CallExpression& call, Expression object,
                                           PeepholeState& state) {
  if (!is_global_identifier_named(object, "Math", state)) return std::nullopt;
  if (state.options.target.lacks_feature(EsFeature::ExponentiationOperator)) return std::nullopt;
  if (call.arguments.size() != 2 || any_spread(call.arguments)) return std::nullopt;
  const Expression base = call.arguments[0].as_expression();
  const Expression exponent = call.arguments[1].as_expression();
  const ValueType base_type = expression_value_type(base, state);
  const ValueType exponent_type = expression_value_type(exponent, state);
  // A BigInt throws in both forms, but with another message.
  if (base_type == ValueType::BigInt || exponent_type == ValueType::BigInt) return std::nullopt;
  // `Math.pow` converts the base before the exponent; in `a ** +b` the `+` converts the exponent
  // first, which only a base without a conversion of its own may allow.
  if (exponent_type != ValueType::Number && !is_primitive(base_type)) return std::nullopt;
  Allocator& arena = *state.allocator;
  const Expression right =
      exponent_type == ValueType::Number
          ? exponent
          : make_unary_expression(arena, Span(0, 0), UnaryOperator::Plus, exponent);
  call.arguments.clear();
  return make_binary(arena, call.span, base, BinaryOperator::Exponent, right);
}

std::optional<Expression> replace_array_of(CallExpression& call, Expression object,
                                           PeepholeState& state) {
  if (!is_global_identifier_named(object, "Array", state)) return std::nullopt;
  return make_array_from_arguments(*state.allocator, call.span, call.arguments);
}

// A primitive literal: `concat` appends it as one element. A regular expression is an object,
// which `Symbol.isConcatSpreadable` may make `concat` spread.
bool is_literal_argument(Argument argument) {
  switch (argument.tag) {
    case ArgumentKind::BooleanLiteral:
    case ArgumentKind::NullLiteral:
    case ArgumentKind::NumericLiteral:
    case ArgumentKind::BigIntLiteral:
    case ArgumentKind::StringLiteral:
      return true;
    default:
      return false;
  }
}

// `[1].concat(2, [3])` is `[1, 2, 3]`; arguments from the first that is not a literal stay in
// the call.
std::optional<Expression> concat_onto_array(CallExpression& call, Expression& object,
                                            PeepholeState& state) {
  ArrayExpression& receiver = *object.as_array_expression();
  ArenaVector<Argument>& arguments = call.arguments;
  std::uint32_t consumed = 0;
  while (consumed < arguments.size() &&
         (is_literal_argument(arguments[consumed]) ||
          arguments[consumed].tag == ArgumentKind::ArrayExpression)) {
    ++consumed;
  }
  if (consumed == 0 && !arguments.empty()) return std::nullopt;
  Allocator& arena = *state.allocator;
  for (std::uint32_t i = 0; i < consumed; ++i) {
    const Argument argument = arguments[i];
    if (argument.tag == ArgumentKind::ArrayExpression) {
      // Holes and spreads move along: `concat` keeps holes, and a spread is already a fresh array.
      receiver.elements.append(argument.as_expression().as_array_expression()->elements);
    } else {
      receiver.elements.push(array_element_from_expression(argument.as_expression()));
    }
  }
  if (consumed == arguments.size()) {
    arguments.clear();
    Expression array = take_expression(object, arena);
    array.as_array_expression()->span = call.span;
    return array;
  }
  arguments.erase(0, consumed);
  CallExpression* rest = arena.make<CallExpression>();
  rest->span = call.span;
  rest->callee = take_expression(call.callee, arena);
  rest->arguments = arguments;
  call.arguments = ArenaVector<Argument>(arena);
  return Expression(rest);
}

// `"a".concat(x, "b")` is `a${x}b`, when the template is not longer.
std::optional<Expression> concat_onto_string(CallExpression& call, const StringLiteral& receiver,
                                             PeepholeState& state) {
  if (state.options.target.lacks_feature(EsFeature::TemplateLiterals)) return std::nullopt;
  const ArenaVector<Argument>& arguments = call.arguments;
  if (arguments.empty() || any_spread(arguments)) return std::nullopt;
  // A lone surrogate is held with a marker that only a string literal's printer reads.
  if (receiver.lone_surrogates) return std::nullopt;
  std::uint32_t strings = 0;
  std::uint32_t others = 0;
  std::uint32_t last_other = 0;
  for (std::uint32_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].tag == ArgumentKind::StringLiteral) {
      if (arguments[i].as_expression().as_string_literal()->lone_surrogates) return std::nullopt;
      ++strings;
    } else {
      ++others;
      last_other = i;
    }
  }
  if (others + strings + 2 * strings + 9 < 3 * others) return std::nullopt;
  // `concat` evaluates every argument before it converts any; a template converts each
  // substitution before it evaluates the next. Only the last may run code when converted.
  for (std::uint32_t i = 0; i < last_other; ++i) {
    if (arguments[i].tag == ArgumentKind::StringLiteral) continue;
    if (!is_primitive(expression_value_type(arguments[i].as_expression(), state))) {
      return std::nullopt;
    }
  }
  Allocator& arena = *state.allocator;
  Vec<StringBuilder> pieces;
  pieces.reserve(others + 1);
  pieces.emplace_back(arena);
  pieces.back().write_string(receiver.value.view());
  ArenaVector<Expression> expressions = ArenaVector<Expression>::with_capacity(others, arena);
  bool last_was_expression = false;
  for (const Argument& argument : arguments) {
    if (argument.tag == ArgumentKind::StringLiteral) {
      if (last_was_expression) pieces.emplace_back(arena);
      pieces.back().write_string(argument.as_expression().as_string_literal()->value.view());
      last_was_expression = false;
    } else {
      if (last_was_expression) pieces.emplace_back(arena);
      expressions.push(argument.as_expression());
      last_was_expression = true;
    }
  }
  if (last_was_expression) pieces.emplace_back(arena);
  call.arguments.clear();
  if (expressions.empty()) return make_string_literal(arena, call.span, pieces[0].into_text());
  TemplateLiteral* tmpl = arena.make<TemplateLiteral>();
  tmpl->span = call.span;
  tmpl->quasis = ArenaVector<TemplateElement>::with_capacity(pieces.size(), arena);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TemplateElement element;
    element.span = Span(0, 0);
    const ArenaStringView cooked = pieces[i].into_text();
    element.cooked = cooked;
    element.raw = ArenaStringView(escape_template_raw_text(cooked.view(), arena));
    element.tail = i + 1 == pieces.size();
    tmpl->quasis.push(element);
  }
  tmpl->expressions = expressions;
  return Expression(tmpl);
}

std::optional<Expression> replace_concat_call(CallExpression& call, PeepholeState& state) {
  // A chain of `concat` calls is folded from its outermost call, once it is merged into one.
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag == AncestorTag::StaticMemberExpressionObject &&
      static_cast<const StaticMemberExpression*>(parent.parent)->property.name == "concat") {
    return std::nullopt;
  }
  Expression& object = callee_object(call.callee);
  if (object.tag == ExpressionKind::ArrayExpression) return concat_onto_array(call, object, state);
  if (object.tag == ExpressionKind::StringLiteral) {
    return concat_onto_string(call, *object.as_string_literal(), state);
  }
  return std::nullopt;
}

Expression max_safe_integer_expression(Allocator& arena, Span span) {
  const Expression power =
      make_binary(arena, Span(0, 0), make_numeric_literal(arena, Span(0, 0), 2),
                  BinaryOperator::Exponent, make_numeric_literal(arena, Span(0, 0), 53));
  return make_binary(arena, span, power, BinaryOperator::Subtract,
                     make_numeric_literal(arena, Span(0, 0), 1));
}

std::optional<Expression> replace_number_constant(std::string_view name, Span span,
                                                  PeepholeState& state) {
  Allocator& arena = *state.allocator;
  const bool exponent = !state.options.target.lacks_feature(EsFeature::ExponentiationOperator);
  if (name == "NaN") return make_numeric_literal(arena, span, std::nan(""));
  if (name == "POSITIVE_INFINITY") return make_numeric_literal(arena, span, INFINITY);
  if (name == "NEGATIVE_INFINITY") return make_numeric_literal(arena, span, -INFINITY);
  if (name == "EPSILON") {
    if (!exponent) return std::nullopt;
    return make_binary(arena, span, make_numeric_literal(arena, Span(0, 0), 2),
                       BinaryOperator::Exponent, make_numeric_literal(arena, Span(0, 0), -52));
  }
  if (name == "MAX_SAFE_INTEGER") {
    if (!exponent) return make_numeric_literal(arena, span, kMaxSafeInteger);
    return max_safe_integer_expression(arena, span);
  }
  if (name == "MIN_SAFE_INTEGER") {
    if (!exponent) return make_numeric_literal(arena, span, -kMaxSafeInteger);
    return make_unary_expression(arena, span, UnaryOperator::Minus,
                                 max_safe_integer_expression(arena, Span(0, 0)));
  }
  return std::nullopt;
}

// `/ab+c/.source` is "ab+c": the pattern as written, for the patterns every engine keeps as
// written.
std::optional<Expression> replace_regexp_source(RegExpLiteral& literal, Span span,
                                                PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (literal.parsed_pattern == nullptr) {
    regex::RegexParseResult parsed = regex::parse_regexp_literal_pattern(literal, arena);
    if (!parsed.ok()) return std::nullopt;
    literal.parsed_pattern = arena.make<RegexPattern>(std::move(parsed.value()));
  }
  if (literal.flags.intersects(RegExpFlags::U | RegExpFlags::D | RegExpFlags::V)) {
    return std::nullopt;
  }
  const regex::ConstructQuery every_construct{.named_capture_groups = true,
                                              .unicode_property_escapes = true,
                                              .lookbehind_assertions = true,
                                              .pattern_modifiers = true};
  if (regex::pattern_uses_constructs(*literal.parsed_pattern, every_construct)) {
    return std::nullopt;
  }
  return make_string_literal(arena, span, literal.pattern.view());
}

std::optional<Expression> fold_index_access(Expression& object, std::uint32_t index, Span span,
                                            PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (object.tag == ExpressionKind::ArrayExpression) {
    if (state.expression_has_side_effects(object)) return std::nullopt;
    ArenaVector<ArrayExpressionElement>& elements = object.as_array_expression()->elements;
    for (std::uint32_t i = 0; i <= index; ++i) {
      // Past a spread the positions are unknown.
      if (i == elements.size() || elements[i].is_spread_element()) return std::nullopt;
    }
    // A hole reads the prototype chain.
    if (elements[index].is_elision()) return std::nullopt;
    const Expression value = elements[index].as_expression();
    // `typeof [x][0]` throws for an undeclared `x`, `typeof x` does not.
    if (needs_indirect_reference(value, state) || is_anonymous_function_definition(value)) {
      return std::nullopt;
    }
    elements[index] = array_element_from_expression(placeholder_expression(arena));
    return value;
  }
  if (object.tag == ExpressionKind::StringLiteral) {
    const StringLiteral& literal = *object.as_string_literal();
    // The value holds markers in place of lone surrogates: its positions are not the string's.
    if (literal.lone_surrogates) return std::nullopt;
    const std::optional<std::uint16_t> unit =
        string_char_code_at(literal.value.view(), static_cast<double>(index));
    if (!unit || (*unit >= 0xD800 && *unit <= 0xDFFF)) return std::nullopt;
    StringBuilder text(arena);
    text.write_char(*unit);
    return make_string_literal(arena, span, text.into_text());
  }
  return std::nullopt;
}

// The index a computed member reads when its key is a literal array index.
std::optional<std::uint32_t> literal_index(Expression key) {
  if (key.tag == ExpressionKind::NumericLiteral) {
    const double value = key.as_numeric_literal()->value;
    if (value >= 0 && value == std::trunc(value) && value < 4294967296.0) {
      return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
  }
  if (key.tag == ExpressionKind::BigIntLiteral) {
    const BigIntLiteral& literal = *key.as_big_int_literal();
    if (bigint_literal_is_negative(literal)) return std::nullopt;
    const std::optional<BigInt> value = parse_bigint_literal_text(literal.value.view());
    if (!value) return std::nullopt;
    return bigint_to_uint32(*value);
  }
  return std::nullopt;
}

}  // namespace

void replace_known_property(Expression* slot, PeepholeState& state) {
  const AncestryEntry& parent = state.ancestry.parent();
  // A method keeps its object as `this`.
  if (parent.tag == AncestorTag::CallExpressionCallee ||
      parent.tag == AncestorTag::TaggedTemplateExpressionTag) {
    return;
  }
  // `delete` of a property and of a literal answer differently.
  if (parent.tag == AncestorTag::UnaryExpressionArgument &&
      static_cast<const UnaryExpression*>(parent.parent)->op == UnaryOperator::Delete) {
    return;
  }
  const Span span = slot->span();
  Expression* object = nullptr;
  std::string_view name;
  if (slot->tag == ExpressionKind::ComputedMemberExpression) {
    ComputedMemberExpression& member = *slot->as_computed_member_expression();
    if (member.optional) return;
    if (member.expression.tag == ExpressionKind::StringLiteral) {
      name = member.expression.as_string_literal()->value.view();
      object = &member.object;
    } else {
      const std::optional<std::uint32_t> index = literal_index(member.expression);
      if (!index) return;
      if (std::optional<Expression> value = fold_index_access(member.object, *index, span, state)) {
        *slot = *value;
        state.changed = true;
      }
      return;
    }
  } else {
    StaticMemberExpression& member = *slot->as_static_member_expression();
    if (member.optional) return;
    name = member.property.name.view();
    object = &member.object;
  }
  std::optional<Expression> replacement;
  if (is_global_identifier_named(*object, "Number", state)) {
    replacement = replace_number_constant(name, span, state);
  } else if (object->tag == ExpressionKind::RegExpLiteral && name == "source") {
    replacement = replace_regexp_source(*object->as_reg_exp_literal(), span, state);
  }
  if (replacement) {
    *slot = *replacement;
    state.changed = true;
  }
}

void replace_known_method(Expression* slot, PeepholeState& state) {
  CallExpression& call = *slot->as_call_expression();
  if (call.optional) return;
  const std::optional<std::string_view> name = method_name(call.callee);
  if (!name) return;
  std::optional<Expression> replacement;
  if (*name == "of") {
    replacement = replace_array_of(call, callee_object(call.callee), state);
  } else if (*name == "pow") {
    replacement = replace_math_pow(call, callee_object(call.callee), state);
  } else if (*name == "concat") {
    replacement = replace_concat_call(call, state);
  }
  if (replacement) {
    *slot = *replacement;
    state.changed = true;
  }
}

}  // namespace velk
