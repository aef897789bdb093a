// Operators over constants.

#include "minifier/peephole/fold_constants.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "allocator/fatal.h"
#include "ast/operators.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "traverse/slots.h"

namespace velk {

namespace {

void replace(Expression* slot, Expression replacement, PeepholeState& state) {
  *slot = replacement;
  state.changed = true;
}

bool is_numeric_literal(Expression e) { return e.tag == ExpressionKind::NumericLiteral; }
double number_of(Expression e) { return e.as_numeric_literal()->value; }

// The evaluation step of the operator table: a side-effect-free comparison or arithmetic
// expression becomes its value.
bool evaluate_in_place(Expression* slot, PeepholeState& state) {
  std::optional<Expression> folded =
      fold_binary_expression_to_constant(state, *slot->as_binary_expression());
  if (!folded) return false;
  replace(slot, *folded, state);
  return true;
}

std::uint64_t saturating_floor(double v) {
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

// The printed length of an integer: digits and sign; `NaN` and `Infinity` for the others.
std::uint64_t approximate_integer_length(double v) {
  if (std::isnan(v)) return 3;
  if (std::isinf(v)) return 8;
  std::uint64_t length = 1 + saturating_floor(std::floor(std::log10(std::fabs(v))));
  if (std::signbit(v)) ++length;
  return length;
}

// `allowance` is the operator's width: the fold is taken when the result prints no longer than
// `a<<b` (`8<<2` is `32`, but `1<<30` stays: `1073741824` is longer).
void fold_shift_if_not_longer(Expression* slot, std::uint64_t allowance, PeepholeState& state) {
  const BinaryExpression& binary = *slot->as_binary_expression();
  const double left = number_of(binary.left);
  const double right = number_of(binary.right);
  OptionalValue value = evaluate_operator_expression(binary.op, binary.left, binary.right, state);
  if (!value || !value->is_number()) return;
  const double result = value->number_value();
  if (approximate_integer_length(result) >
      approximate_integer_length(left) + approximate_integer_length(right) + allowance) {
    return;
  }
  replace(slot, constant_to_expression(state, binary.span, std::move(*value)), state);
}

bool is_integral(double v) { return std::isfinite(v) && v == std::trunc(v); }
bool is_nan_or_infinite(double v) { return std::isnan(v) || std::isinf(v); }

// (A op B) op C with a constant pair among A, B and C: the constants join. Only operands free
// of side effects are joined (and so moved), so nothing the program does is lost.
void reassociate_bitwise(Expression* slot, PeepholeState& state) {
  BinaryExpression& outer = *slot->as_binary_expression();
  if (outer.left.tag != ExpressionKind::BinaryExpression) return;
  BinaryExpression& inner = *outer.left.as_binary_expression();
  if (inner.op != outer.op) return;
  if (state.expression_has_side_effects(outer.right)) return;
  const Span joined_span(inner.right.span().start, outer.right.span().end);
  Expression kept;
  OptionalValue k;
  if (!state.expression_has_side_effects(inner.left)) {
    k = evaluate_operator_expression(outer.op, inner.left, outer.right, state);
    if (k) kept = take_expression(inner.right, *state.allocator);
  }
  if (!k && !state.expression_has_side_effects(inner.right)) {
    k = evaluate_operator_expression(outer.op, inner.right, outer.right, state);
    if (k) kept = take_expression(inner.left, *state.allocator);
  }
  if (!k) return;
  BinaryExpression* result = state.allocator->make<BinaryExpression>();
  result->span = outer.span;
  result->op = outer.op;
  result->left = kept;
  result->right = constant_to_expression(state, joined_span, std::move(*k));
  replace(slot, Expression(result), state);
}

bool quasis_are_plain(const TemplateLiteral& literal) {
  for (const TemplateElement& quasi : literal.quasis) {
    if (quasi.lone_surrogates) return false;
  }
  return !literal.quasis.empty();
}

bool is_empty_string_or_array(Expression e) {
  if (e.tag == ExpressionKind::StringLiteral) return e.as_string_literal()->value.view().empty();
  if (e.tag == ExpressionKind::ArrayExpression) return e.as_array_expression()->elements.empty();
  return false;
}

std::optional<Expression> fold_string_concatenation(Expression* left, Expression* right,
                                                    PeepholeState& state) {
  Allocator& arena = *state.allocator;
  const bool left_template = left->tag == ExpressionKind::TemplateLiteral &&
                             quasis_are_plain(*left->as_template_literal());
  const bool right_template = right->tag == ExpressionKind::TemplateLiteral &&
                              quasis_are_plain(*right->as_template_literal());
  if (left_template && right_template) {
    TemplateLiteral& a = *left->as_template_literal();
    TemplateLiteral& b = *right->as_template_literal();
    TemplateElement& last = a.quasis.back();
    const TemplateElement& first = b.quasis.front();
    GrowingTexts& texts = state.growing_texts;
    last.raw = texts.concat(
        last.raw, template_raw_continuation(last.raw.view(), first.raw.view(), arena), arena);
    last.cooked = last.cooked.is_absent() || first.cooked.is_absent()
                      ? ArenaStringView::absent()
                      : texts.concat(last.cooked, first.cooked.view(), arena);
    last.tail = b.quasis.size() == 1;
    for (std::uint32_t i = 1; i < b.quasis.size(); ++i) a.quasis.push(b.quasis[i]);
    for (std::uint32_t i = 0; i < b.expressions.size(); ++i) {
      a.expressions.push(take_expression(b.expressions[i], arena));
    }
    a.span.end = b.span.end;
    return take_expression(*left, arena);
  }
  if (left_template) {
    if (std::optional<JsString> s = evaluate_side_free_string(*right, state)) {
      TemplateLiteral& a = *left->as_template_literal();
      TemplateElement& last = a.quasis.back();
      GrowingTexts& texts = state.growing_texts;
      const std::string_view raw = escape_template_raw_text(s->view(), arena);
      last.raw =
          texts.concat(last.raw, template_raw_continuation(last.raw.view(), raw, arena), arena);
      if (!last.cooked.is_absent()) last.cooked = texts.concat(last.cooked, s->view(), arena);
      a.span.end = right->span().end;
      return take_expression(*left, arena);
    }
  }
  if (right_template) {
    if (std::optional<JsString> s = evaluate_side_free_string(*left, state)) {
      TemplateLiteral& b = *right->as_template_literal();
      TemplateElement& first = b.quasis.front();
      const std::string_view raw = escape_template_raw_text(s->view(), arena);
      first.raw = arena.alloc_concat_strings(
          {raw, template_raw_continuation(raw, first.raw.view(), arena)});
      if (!first.cooked.is_absent()) {
        first.cooked = arena.alloc_concat_strings({s->view(), first.cooked.view()});
      }
      b.span.start = left->span().start;
      return take_expression(*right, arena);
    }
  }
  if (is_empty_string_or_array(*left) &&
      expression_value_type(*right, state) == ValueType::String) {
    return take_expression(*right, arena);
  }
  if (is_empty_string_or_array(*right) &&
      expression_value_type(*left, state) == ValueType::String) {
    return take_expression(*left, arena);
  }
  return std::nullopt;
}

// `"text" + c` with a constant c: what `evaluate_in_place` gives, but with the left text grown in
// place. Evaluation would copy the left text at every step of a long chain of constants.
bool append_to_string_literal(Expression* slot, PeepholeState& state) {
  BinaryExpression& binary = *slot->as_binary_expression();
  if (binary.left.tag != ExpressionKind::StringLiteral) return false;
  const StringLiteral& left = *binary.left.as_string_literal();
  if (left.lone_surrogates) return false;
  std::optional<JsString> right = evaluate_to_string(binary.right, state);
  if (!right || state.expression_has_side_effects(Expression(&binary))) return false;
  StringLiteral* literal = state.allocator->make<StringLiteral>();
  literal->span = binary.span;
  literal->value = state.growing_texts.concat(left.value, right->view(), *state.allocator);
  literal->lone_surrogates = 0;
  replace(slot, Expression(literal), state);
  return true;
}

void fold_addition(Expression* slot, PeepholeState& state) {
  if (append_to_string_literal(slot, state) || evaluate_in_place(slot, state)) return;
  BinaryExpression& outer = *slot->as_binary_expression();
  if (std::optional<Expression> joined =
          fold_string_concatenation(&outer.left, &outer.right, state)) {
    replace(slot, *joined, state);
    return;
  }
  // A `+` that stays: the next link of a chain asks its type, which is found here from its
  // operands once, instead of from the whole chain below at every link.
  auto stays = [&] {
    if (binary_expression_value_type(outer, state) == ValueType::Unknown) {
      state.untyped_additions.note(outer);
    }
  };
  if (outer.left.tag != ExpressionKind::BinaryExpression) return stays();
  BinaryExpression& inner = *outer.left.as_binary_expression();
  if (inner.op != BinaryOperator::Add) return stays();
  if (expression_value_type(inner.right, state) != ValueType::String) return stays();
  Allocator& arena = *state.allocator;
  Expression tail;
  std::optional<JsString> b = evaluate_side_free_string(inner.right, state);
  std::optional<JsString> c = b ? evaluate_side_free_string(outer.right, state) : std::nullopt;
  if (b && c) {
    StringLiteral* literal = arena.make<StringLiteral>();
    literal->span = Span(inner.right.span().start, outer.right.span().end);
    literal->value = state.growing_texts.concat(ArenaStringView(b->view()), c->view(), arena);
    tail = Expression(literal);
  } else if (std::optional<Expression> r =
                 fold_string_concatenation(&inner.right, &outer.right, state)) {
    tail = *r;
  } else {
    return stays();
  }
  BinaryExpression* result = arena.make<BinaryExpression>();
  result->span = outer.span;
  result->op = BinaryOperator::Add;
  result->left = take_expression(inner.left, arena);
  result->right = tail;
  replace(slot, Expression(result), state);
}

bool is_known_typeof_result(std::string_view text) {
  for (std::string_view name : {"string", "number", "bigint", "symbol", "object", "boolean",
                                "unknown", "function", "undefined"}) {
    if (text == name) return true;
  }
  return false;
}

bool is_negated_equality(BinaryOperator op) {
  return op == BinaryOperator::LooseNotEqual || op == BinaryOperator::StrictNotEqual;
}

// The right operand of a `??` or decided `||` / `&&`, with whatever the dropped left side still
// has to do.
Expression right_side_alone(Expression* left, Expression* right, Span span, PeepholeState& state) {
  Allocator& arena = *state.allocator;
  if (state.expression_has_side_effects(*left)) {
    const Expression l = take_expression(*left, arena);
    return make_sequence(arena, span, l, take_expression(*right, arena));
  }
  if (needs_indirect_reference(*right, state)) {
    return make_sequence(arena, span, make_numeric_literal(arena, left->span(), 0),
                         take_expression(*right, arena));
  }
  return take_expression(*right, arena);
}

}  // namespace

Expression make_sequence(Allocator& arena, Span span, Expression left, Expression right) {
  SequenceExpression* sequence = arena.make<SequenceExpression>();
  sequence->span = span;
  sequence->expressions = ArenaVector<Expression>::with_capacity(2, arena);
  sequence->expressions.push(left);
  sequence->expressions.push(right);
  return Expression(sequence);
}

bool needs_indirect_reference(Expression value, const PeepholeState& state) {
  if (is_anonymous_function_definition(value)) return true;
  // Wrapped, the global `eval` stays an indirect one wherever a later fold moves it (a value
  // inlined into a callee, for one).
  if (value.tag == ExpressionKind::Identifier && value.as_identifier()->name == "eval" &&
      state.is_global_reference(*value.as_identifier())) {
    return true;
  }
  const AncestryEntry& parent = state.ancestry.parent();
  switch (parent.tag) {
    case AncestorTag::CallExpressionCallee:
    case AncestorTag::TaggedTemplateExpressionTag:
      // `(a?.b)()` calls with `a` as `this` too.
      if (is_member_expression_kind(value) ||
          (value.tag == ExpressionKind::ChainExpression &&
           value.as_chain_expression()->expression.is_member_expression())) {
        return true;
      }
      return value.tag == ExpressionKind::Identifier && value.as_identifier()->name == "eval" &&
             state.is_global_reference(*value.as_identifier());
    case AncestorTag::UnaryExpressionArgument: {
      const UnaryExpression& unary = *static_cast<const UnaryExpression*>(parent.parent);
      if (unary.op == UnaryOperator::Typeof) {
        return value.tag == ExpressionKind::Identifier &&
               state.is_global_reference(*value.as_identifier());
      }
      if (unary.op == UnaryOperator::Delete) {
        if (value.tag == ExpressionKind::Identifier || is_member_expression_kind(value))
          return true;
        return value.tag == ExpressionKind::ChainExpression &&
               value.as_chain_expression()->expression.is_member_expression();
      }
      return false;
    }
    default:
      return false;
  }
}

std::string_view escape_template_raw_text(std::string_view text, Allocator& arena) {
  if (text.find_first_of("$\\`\r") == std::string_view::npos) return text;
  StringBuilder out(arena);
  for (char c : text) {
    switch (c) {
      case '\\':
        out.write_string("\\\\");
        break;
      case '`':
        out.write_string("\\`");
        break;
      case '$':
        out.write_string("\\$");
        break;
      case '\r':
        out.write_string("\\r");
        break;
      default:
        out.push_byte(static_cast<std::uint8_t>(c));
    }
  }
  return out.into_text();
}

std::string_view template_raw_continuation(std::string_view left, std::string_view right,
                                           Allocator& arena) {
  if (right.empty() || right.front() != '{' || left.empty() || left.back() != '$') return right;
  // `\\$` is a backslash and a bare `$`; `\$` an escaped one: the run before it decides.
  std::size_t backslashes = 0;
  while (backslashes + 1 < left.size() && left[left.size() - 2 - backslashes] == '\\') {
    ++backslashes;
  }
  if (backslashes % 2 != 0) return right;
  return arena.alloc_concat_strings({"\\", right}).view();
}

void fold_binary_expression(Expression* slot, PeepholeState& state) {
  if (slot->tag != ExpressionKind::BinaryExpression) return;
  const BinaryExpression& binary = *slot->as_binary_expression();
  const bool literals = is_numeric_literal(binary.left) && is_numeric_literal(binary.right);
  if (is_comparison_operator(binary.op)) {
    evaluate_in_place(slot, state);
    return;
  }
  switch (binary.op) {
    case BinaryOperator::ShiftRight:
    case BinaryOperator::Instanceof:
      evaluate_in_place(slot, state);
      return;
    case BinaryOperator::Add:
      fold_addition(slot, state);
      return;
    case BinaryOperator::Subtract: {
      if (!literals) return;
      const double a = number_of(binary.left);
      const double b = number_of(binary.right);
      // `4-1` is `3`. Integers below 2^32 subtract exactly, and their difference has at most one
      // character more than the longer of them, so it never prints longer than `a-b`; fractions
      // may (`0.3-0.1` is `0.19999999999999998`), and the bound keeps far from the integers a
      // double no longer holds exactly.
      if (!is_nan_or_infinite(a) && !is_nan_or_infinite(b)) {
        if (!is_integral(a) || !is_integral(b)) return;
        if (std::fabs(a) >= 4294967296.0 || std::fabs(b) >= 4294967296.0) return;
      }
      evaluate_in_place(slot, state);
      return;
    }
    case BinaryOperator::Multiply:
    case BinaryOperator::Remainder:
    case BinaryOperator::Exponent: {
      if (!literals) return;
      const double a = number_of(binary.left);
      const double b = number_of(binary.right);
      // NaN, infinite and zero operands always fold (`5%0` is `0/0`, `0**2` is `0`). Otherwise
      // only products of integers of at most 255 do (`3*4` is `12`): the product stays below
      // 2^16 and has no more digits than its factors together, so it never prints longer than
      // `a*b`. A power grows too fast to be worth it (`2**99` is `6.338253001141147e+29`), and
      // a remainder of fractions prints long.
      const bool special = is_nan_or_infinite(a) || is_nan_or_infinite(b) || a == 0 || b == 0;
      if (!special) {
        if (binary.op != BinaryOperator::Multiply) return;
        if (!is_integral(a) || !is_integral(b) || std::fabs(a) > 255 || std::fabs(b) > 255) {
          return;
        }
      }
      evaluate_in_place(slot, state);
      return;
    }
    case BinaryOperator::Divide: {
      if (!literals) return;
      const double b = number_of(binary.right);
      if (b == 0 || is_nan_or_infinite(b)) evaluate_in_place(slot, state);
      return;
    }
    case BinaryOperator::ShiftLeft:
      // The widths of `<<` and `>>>`.
      if (literals) fold_shift_if_not_longer(slot, 2, state);
      return;
    case BinaryOperator::UnsignedShiftRight:
      if (literals) fold_shift_if_not_longer(slot, 3, state);
      return;
    case BinaryOperator::BitwiseOr:
    case BinaryOperator::BitwiseXor:
    case BinaryOperator::BitwiseAnd:
      if (!evaluate_in_place(slot, state)) reassociate_bitwise(slot, state);
      return;
    default:
      return;
  }
}

void fold_typeof_comparison(Expression* slot, PeepholeState& state) {
  if (slot->tag != ExpressionKind::BinaryExpression) return;
  const BinaryExpression& binary = *slot->as_binary_expression();
  if (!is_equality_operator(binary.op) || binary.left.tag != ExpressionKind::UnaryExpression)
    return;
  // A `with` object may answer the same name differently on each read.
  if (state.in_with_body()) return;
  const UnaryExpression& left = *binary.left.as_unary_expression();
  if (left.op != UnaryOperator::Typeof) return;
  const bool negated = is_negated_equality(binary.op);
  if (left.argument.tag == ExpressionKind::Identifier &&
      binary.right.tag == ExpressionKind::UnaryExpression) {
    const UnaryExpression& right = *binary.right.as_unary_expression();
    if (right.op == UnaryOperator::Typeof && right.argument.tag == ExpressionKind::Identifier &&
        left.argument.as_identifier()->name.view() == right.argument.as_identifier()->name.view()) {
      replace(slot, make_boolean_literal(*state.allocator, binary.span, !negated), state);
      return;
    }
  }
  if (state.expression_has_side_effects(*slot)) return;
  const ValueType type = expression_value_type(binary.right, state);
  const bool loose =
      binary.op == BinaryOperator::LooseEqual || binary.op == BinaryOperator::LooseNotEqual;
  bool never = false;
  if (type != ValueType::String && type != ValueType::Unknown) {
    // A loose comparison turns an object into its string: `typeof 1 == ["number"]` holds.
    never = !(loose && type == ValueType::Object);
  } else if (binary.right.tag == ExpressionKind::StringLiteral) {
    const StringLiteral& literal = *binary.right.as_string_literal();
    never = !literal.lone_surrogates && !is_known_typeof_result(literal.value.view());
  }
  if (never) replace(slot, make_boolean_literal(*state.allocator, binary.span, negated), state);
}

void fold_unary_expression(Expression* slot, PeepholeState& state) {
  if (slot->tag != ExpressionKind::UnaryExpression) return;
  const UnaryExpression& unary = *slot->as_unary_expression();
  const Expression argument = unary.argument;
  if (unary.op == UnaryOperator::Minus && argument.tag == ExpressionKind::BigIntLiteral) return;
  if (unary.op == UnaryOperator::LogicalNot && is_numeric_literal(argument) &&
      (number_of(argument) == 0 || number_of(argument) == 1)) {
    return;
  }
  if (unary.op == UnaryOperator::Void && is_numeric_literal(argument) && number_of(argument) == 0) {
    return;
  }
  // Most operands have no known value, and finding that out is much cheaper than the
  // side-effect question, which is asked only of a value found (both are questions of their own,
  // so the order changes no answer).
  OptionalValue value = evaluate_unary_expression(unary, state);
  if (!value || state.expression_has_side_effects(*slot)) return;
  // `void b` has a value whatever `b` holds, but reading `b` still throws in its dead zone, where
  // any name of a parameter list may be (`(a = void b, b) => a`).
  if (unary.op == UnaryOperator::Void && in_parameter_list(state.ancestry) &&
      !state.expression_droppable_here(argument, true)) {
    return;
  }
  replace(slot, constant_to_expression(state, unary.span, std::move(*value)), state);
}

std::optional<Expression> fold_logical_with_known_left(LogicalExpression& logical,
                                                       PeepholeState& state) {
  const bool is_or = logical.op == LogicalOperator::Or;
  std::optional<bool> b = evaluate_to_boolean(logical.left, state);
  Allocator& arena = *state.allocator;
  if (!b) {
    // Kept unless the right operand decides the whole: the next link of a chain asks this one's
    // value, and the answer is already known to be none.
    auto undecided = [&] {
      std::optional<bool> r = evaluate_to_boolean(logical.right, state);
      if (!r || *r != is_or) state.undecided_logicals.note(logical);
      return std::nullopt;
    };
    if (logical.left.tag != ExpressionKind::LogicalExpression) return undecided();
    LogicalExpression& inner = *logical.left.as_logical_expression();
    if (inner.op != logical.op) return undecided();
    std::optional<bool> c = evaluate_to_boolean(inner.right, state);
    if (!c || state.expression_has_side_effects(inner.right)) return undecided();
    if (*c != !is_or) return undecided();
    LogicalExpression* result = arena.make<LogicalExpression>();
    result->span = logical.span;
    result->op = logical.op;
    result->left = take_expression(inner.left, arena);
    result->right = take_expression(logical.right, arena);
    return Expression(result);
  }
  if (*b == is_or) {
    if (is_anonymous_function_definition(logical.left)) {
      return make_sequence(arena, logical.span,
                           make_numeric_literal(arena, logical.right.span(), 0),
                           take_expression(logical.left, arena));
    }
    return take_expression(logical.left, arena);
  }
  return right_side_alone(&logical.left, &logical.right, logical.span, state);
}

void fold_logical_expression(Expression* slot, PeepholeState& state) {
  if (slot->tag != ExpressionKind::LogicalExpression) return;
  LogicalExpression& logical = *slot->as_logical_expression();
  if (logical.op != LogicalOperator::Coalesce) {
    if (std::optional<Expression> result = fold_logical_with_known_left(logical, state)) {
      replace(slot, *result, state);
    }
    return;
  }
  Allocator& arena = *state.allocator;
  switch (expression_value_type(logical.left, state)) {
    case ValueType::Number:
    case ValueType::BigInt:
    case ValueType::String:
    case ValueType::Boolean:
    case ValueType::Object: {
      if (needs_indirect_reference(logical.left, state)) {
        replace(
            slot,
            make_sequence(arena, logical.span, make_numeric_literal(arena, logical.right.span(), 0),
                          take_expression(logical.left, arena)),
            state);
      } else {
        replace(slot, take_expression(logical.left, arena), state);
      }
      return;
    }
    case ValueType::Undefined:
    case ValueType::Null:
      replace(slot, right_side_alone(&logical.left, &logical.right, logical.span, state), state);
      return;
    default:
      return;
  }
}

}  // namespace velk
