/*
 * Supplies the minifier's folding steps with new literal nodes, comparisons of expressions and a
 * record of what each declared symbol is known to hold. Evaluated constants become arena nodes
 * through one conversion, which binary folding uses once it has a value and knows that dropping
 * the operands loses no side effect. For declarators, the value, scope and reference counts go
 * into a table in the shared state, and a digest of each binding is compared with the previous
 * one, so that a change in a later pass is reported for that symbol.
 */
#include "minifier/ctx.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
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

// No arena copy is made here, so the bytes of `text` must live as long as the node.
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

// Moves the arguments into a new array literal, so `f(a, ...b)` yields `[a, ...b]`. The child
// nodes are reused, not cloned, and `arguments` is emptied so that they do not hang from two
// parents.
Expression make_array_from_arguments(Allocator& arena, Span span,
                                     ArenaVector<Argument>& arguments) {
  ArrayExpression* array = arena.make<ArrayExpression>();
  array->span = span;
  array->elements = ArenaVector<ArrayExpressionElement>::with_capacity(arguments.size(), arena);
  for (Argument argument : arguments) {
    // The cast needs each argument kind to have the same numeric value as the matching array
    // element kind.
    array->elements.push(ArrayExpressionElement(
        static_cast<ArrayExpressionElementKind>(argument.tag), argument.ptr));
  }
  arguments.clear();
  return Expression(array);
}

// Parentheses are not looked through: `(a.b)` gives false.
bool is_member_expression_kind(Expression expression) {
  return expression.tag == ExpressionKind::ComputedMemberExpression ||
         expression.tag == ExpressionKind::StaticMemberExpression ||
         expression.tag == ExpressionKind::PrivateFieldExpression;
}

// Tells whether the expression is a function or class that would take its `name` from the binding
// or property it is assigned to. Parentheses do not prevent that naming, so they are stripped
// first; a sequence such as `(0, function() {})` does, and falls to the default.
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

// `void 0` yields undefined without naming `undefined`, which a local binding could shadow. Only
// the outer node carries `span`; the inner zero gets an empty one.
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
      // 3 is Decimal and 0.5 is Float. NaN is Float too, since it compares unequal even to itself.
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
      // Owned text dies with `value` when this function returns, so it is copied into the arena;
      // other text is referenced where it already lies.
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
  // Every case above returns, so only a kind outside the enumeration gets here.
  fatal_error("a constant of no known kind");
}

std::optional<Expression> fold_binary_expression_to_constant(PeepholeState& state,
                                                             const BinaryExpression& binary) {
  // Most operands have no known value, and finding that out is much cheaper than the
  // side-effect question, which is asked only of a value found (both are questions of their own,
  // so the order changes no answer).
  OptionalValue value = evaluate_operator_expression(binary.op, binary.left, binary.right, state);
  if (!value) return std::nullopt;
  // The side-effect question takes an Expression, which needs a mutable node, while `binary` is
  // const. The copy lives on the stack and still points to the same operands, so it must not be
  // stored in the tree.
  BinaryExpression copy = binary;
  if (state.expression_has_side_effects(Expression(&copy))) return std::nullopt;
  return constant_to_expression(state, binary.span, std::move(*value));
}

// Accepts `void` of any numeric literal, so `void 1` counts as well, but not `void f()`, whose
// call would be lost. The name `undefined` counts only when it refers to the global, not to a
// local binding.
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

// Treats `undefined` and `void 0` as equal, but only when they are the two whole expressions;
// operands further down are left to the structural comparison.
bool expressions_equal(const PeepholeState& state, Expression a, Expression b) {
  return structurally_equal(a, b) ||
         (is_global_undefined(state, a) && is_global_undefined(state, b));
}

// Tests the characters only: reserved words such as `class` pass, so the answer does not mean that
// the text can name a binding. `a1` passes, while `1a` and empty text fail.
bool is_identifier_name(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    // Also advances `i` past the decoded character, which is what moves the loop forward.
    const std::uint32_t cp = decode_utf8(text, i);
    const bool ascii_letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    bool ok;
    if (first) {
      ok = ascii_letter || cp == '$' || cp == '_' || (cp >= 0x80 && is_unicode_id_start(cp));
    } else {
      // The zero-width joiners U+200C and U+200D are allowed after the first character. U+30FB and
      // U+FF65 are refused whatever the Unicode table says of them.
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

// The multiplication between words makes their order count; unsigned overflow simply wraps.
std::uint64_t mix_digest(std::uint64_t digest, std::uint64_t word) {
  return (digest ^ word) * 0x100000001b3ULL;
}

std::uint64_t mix_text(std::uint64_t digest, std::string_view text) {
  // The cast keeps bytes above 127 from being sign-extended where `char` is signed, so the digest
  // is the same on every platform.
  for (const char c : text) digest = mix_digest(digest, static_cast<unsigned char>(c));
  return mix_digest(digest, text.size());
}

// What a recorded binding tells the reads of its symbol, in one word (never 0): they are walked
// again when it changes.
std::uint64_t constant_digest(const ConstantBinding& binding) {
  std::uint64_t digest = mix_digest(0xcbf29ce484222325ULL, binding.scope_id.index());
  digest = mix_digest(digest, binding.exported ? 1 : 2);
  // The low bit is forced on here and at the end, which keeps 0 free to mean that no digest is
  // recorded.
  if (!binding.value) return mix_digest(digest, 3) | 1;
  const EvaluatedValue& value = *binding.value;
  // The offset of 16 keeps the kinds apart from the marker 3 of a binding without a value.
  digest = mix_digest(digest, 16 + static_cast<std::uint64_t>(value.kind()));
  switch (value.kind()) {
    case ValueKind::Number:
      // Hashing the bits rather than the number tells 0 from -0.
      digest = mix_digest(digest, std::bit_cast<std::uint64_t>(value.number_value()));
      break;
    case ValueKind::BigInt:
      digest = mix_text(digest, value.big_int_value().to_decimal());
      break;
    case ValueKind::String:
      digest = mix_text(digest, value.string_value().view());
      break;
    case ValueKind::Boolean:
      digest = mix_digest(digest, value.boolean_value() ? 1 : 2);
      break;
    case ValueKind::Undefined:
    case ValueKind::Null:
      break;
  }
  return digest | 1;
}

// The reads walked after the declarator in the first pass saw its binding, and those walked
// before it see none in any pass; a binding that differs from the one a later pass recorded
// before has its reads walked again.
void note_constant_digest(SymbolId symbol, const ConstantBinding& binding, PeepholeState& state) {
  const std::uint64_t digest = constant_digest(binding);
  const std::uint32_t index = symbol.index();
  if (index >= state.constant_digests.size()) {
    // New slots hold 0, which no digest equals, so a symbol first met in a later pass is reported
    // as changed.
    state.constant_digests.resize(std::size_t(index) + 1, 0);
  }
  std::uint64_t& recorded = state.constant_digests[index];
  if (recorded == digest) return;
  if (state.iteration != 0) state.note_fact_changed(symbol);
  recorded = digest;
}

}  // namespace

// Records what the declarator tells about its symbol, replacing any earlier record. Destructuring
// patterns and names without a symbol are skipped. A `var` is recorded without a value, because it
// can be read as undefined before its initializer has run.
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
    // A `for (const k of list)` head has no initializer, yet `k` is assigned on each turn, so it
    // must not be taken for undefined as a plain `let k;` is.
    if (!loop_head) {
      binding.value = declarator.init.is_absent() ? OptionalValue(EvaluatedValue::undefined())
                                                  : evaluate_constant_to(declarator.init, state);
    }
  }
  const Scoping& tables = state.scoping.scoping;
  const ScopeId scope = state.scoping.current_scope_id;
  // Export declarations stand only at the top level of a module, so the ancestors are searched
  // only in the root scope.
  if (scope == ScopeId::from_index(0)) {
    for (const AncestryEntry& entry : ancestors) {
      if (is_export_field(entry.tag)) {
        binding.exported = true;
        break;
      }
    }
  }
  if (const ConstantBinding* earlier = state.symbol_constants.find(symbol)) {
    // A name declared again (`var i` in two loops) takes the counts of its earlier declarator,
    // which the reference upkeep keeps current: counting the list again at each of n
    // redeclarations would cost n times the list.
    binding.read_references = earlier->read_references;
    binding.write_references = earlier->write_references;
  } else {
    // A reference that both reads and writes, such as `x++`, adds to both counts.
    for (ReferenceId id : tables.resolved_references(symbol)) {
      const Reference& reference = tables.get_reference(id);
      if (reference.is_read()) ++binding.read_references;
      if (reference.is_write()) ++binding.write_references;
    }
  }
  binding.scope_id = scope;
  // An unannotated `let` has the widened type of its value (`string` for `"a"`), which the value
  // in a read's place would not have: in `t === k` of a `t: "b" | "c"` the literal does not
  // compare.
  binding.typed =
      state.source_type.is_typescript() && (declarator.id.type_annotation != nullptr ||
                                            declarator.kind != VariableDeclarationKind::Const);
  // Has to come before the binding is moved into the table, and after its scope, value and export
  // flag are set, since the digest covers those three.
  note_constant_digest(symbol, binding, state);
  state.symbol_constants.insert_or_assign(symbol, std::move(binding));
}

const ConstantBinding* find_constant_binding(const SymbolConstants& map, SymbolId symbol) {
  return map.find(symbol);
}

// Compares the arguments from `skip` up to the end of the shorter list. Extra arguments are not a
// difference: `(a, b)` against `(a, b, c)` gives false, so a caller to whom the length matters
// must compare the sizes itself.
bool expression_pairs_differ(const ArenaVector<Argument>& a, const ArenaVector<Argument>& b,
                             std::uint32_t skip) {
  for (std::uint32_t i = skip; i < a.size() && i < b.size(); ++i) {
    if (!structurally_equal(a[i], b[i])) return true;
  }
  return false;
}

// Tests the scope at `cursor` first, then walks outward. On true the cursor stands at the parent
// of the function scope found, so another call looks for the next function further out; on false
// it is none.
bool any_ancestor_scope_is_function(ScopeId* cursor, const PeepholeState& state) {
  const Scoping& tables = state.scoping.scoping;
  while (cursor->is_some()) {
    const ScopeId scope = *cursor;
    *cursor = tables.scope_parent_ids[scope];
    if ((tables.scope_flags[scope] & SCOPE_FUNCTION) != 0) return true;
  }
  return false;
}

// Passes `text` on only if evaluating `expression` has no side effects, so that the text can
// replace it. Without a text the side-effect question is not asked.
std::optional<String> keep_if_side_effect_free(std::optional<String> text, Expression expression,
                                               PeepholeState& state) {
  if (!text) return std::nullopt;
  if (state.expression_has_side_effects(expression)) return std::nullopt;
  return text;
}

}  // namespace velk
