// Shorter spellings of the same behaviour.

#include <cmath>
#include <string_view>
#include <utility>

#include "allocator/fatal.h"
#include "compat/engine_targets.h"
#include "ecmascript/constant_evaluation.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/minimize_logical_expression.h"
#include "minifier/reference_upkeep.h"
#include "traverse/slots.h"

namespace velk {

namespace {

void replace(Expression* slot, Expression replacement, PeepholeState& state) {
  *slot = replacement;
  state.changed = true;
}

bool is_literal(Expression e) {
  switch (e.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::StringLiteral:
      return true;
    default:
      return false;
  }
}

bool is_void_zero(Expression e) {
  if (e.tag != ExpressionKind::UnaryExpression) return false;
  const UnaryExpression& unary = *e.as_unary_expression();
  return unary.op == UnaryOperator::Void && unary.argument.tag == ExpressionKind::NumericLiteral &&
         unary.argument.as_numeric_literal()->value == 0;
}

bool is_equality(BinaryOperator op) {
  return op == BinaryOperator::LooseEqual || op == BinaryOperator::LooseNotEqual ||
         op == BinaryOperator::StrictEqual || op == BinaryOperator::StrictNotEqual;
}

bool is_loose(BinaryOperator op) {
  return op == BinaryOperator::LooseEqual || op == BinaryOperator::LooseNotEqual;
}

// Whether a binding of the name is visible from the current scope, so that a new reference to
// the global of that name would bind to it instead.
bool name_is_bound_here(const PeepholeState& state, std::string_view name) {
  const Scoping& tables = state.scoping.scoping;
  for (ScopeId scope = state.scoping.current_scope_id; scope.is_some();
       scope = tables.scope_parent_ids[scope]) {
    if (tables.get_binding(scope, name).is_some()) return true;
  }
  return false;
}

void add_read_flag(const IdentifierReference& identifier, PeepholeState& state) {
  if (identifier.reference_id.is_none()) fatal_error("an assignment target has no reference id");
  add_read_to_reference(identifier.reference_id, state);
}

// `x = x || y` may not assign at all, which only matters where the assignment itself would
// throw, be ignored or be seen: a `const`, a class binding, a function expression's own name, a
// property of the global object.
bool may_take_logical_assignment(const IdentifierReference& target, const PeepholeState& state) {
  const SymbolId symbol = state.reference_symbol(target);
  if (symbol.is_none()) return false;
  const Scoping& tables = state.scoping.scoping;
  // A script's top-level `var` is a property of the global object, whose writes can be seen.
  if (!state.source_type.is_module() && tables.symbol_scope_ids[symbol] == ScopeId::from_index(0)) {
    return false;
  }
  return (tables.symbol_flags[symbol] & (SYMBOL_CONST | SYMBOL_CLASS | SYMBOL_FUNCTION)) == 0;
}

}  // namespace

namespace {

// `true as const` and `<const>true`: the compiler takes only a literal under a const assertion,
// and `!0` is not one.
bool is_const_assertion_operand(const PeepholeState& state) {
  const AncestryEntry& parent = state.ancestry.parent();
  const TSType* type = nullptr;
  if (parent.tag == AncestorTag::TSAsExpressionExpression) {
    type = &static_cast<const TSAsExpression*>(parent.parent)->type_annotation;
  } else if (parent.tag == AncestorTag::TSTypeAssertionExpression) {
    type = &static_cast<const TSTypeAssertion*>(parent.parent)->type_annotation;
  } else {
    return false;
  }
  if (!type->is_ts_type_reference()) return false;
  const TSTypeReference& reference = *type->as_ts_type_reference();
  return reference.type_arguments == nullptr && reference.type_name.is_identifier_reference() &&
         reference.type_name.as_identifier_reference()->name == "const";
}

}  // namespace

void substitute_boolean_literal(Expression* slot, PeepholeState& state) {
  if (is_const_assertion_operand(state)) return;
  const BooleanLiteral& literal = *slot->as_boolean_literal();
  Allocator& arena = *state.allocator;
  replace(slot,
          make_unary_expression(arena, literal.span, UnaryOperator::LogicalNot,
                                make_numeric_literal(arena, literal.span, literal.value ? 0 : 1)),
          state);
}

void substitute_template_literal(Expression* slot, PeepholeState& state) {
  const TemplateLiteral& literal = *slot->as_template_literal();
  for (const TemplateElement& quasi : literal.quasis) {
    if (quasi.lone_surrogates) return;
  }
  // The conversion reads the parts' shapes only; what they do must be nothing.
  if (state.expression_has_side_effects(*slot)) return;
  std::optional<String> text = template_literal_to_string(literal, state);
  if (!text) return;
  Allocator& arena = *state.allocator;
  replace(slot, make_string_literal(arena, literal.span, arena.alloc_string(*text)), state);
}

namespace {

// The identifier reads a recorded constant: it becomes the literal when that is short or the
// only read. Kept out of line so that the test every identifier takes stays small.
[[gnu::noinline]] void substitute_recorded_constant(Expression* slot,
                                                    const ConstantBinding& binding,
                                                    PeepholeState& state) {
  // `delete x` of a binding is false; of a literal, true.
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag == AncestorTag::UnaryExpressionArgument &&
      static_cast<const UnaryExpression*>(parent.parent)->op == UnaryOperator::Delete) {
    return;
  }
  const EvaluatedValue& value = *binding.value;
  if (binding.read_references != 1) {
    switch (value.kind()) {
      case ValueKind::Boolean:
      case ValueKind::Undefined:
      case ValueKind::Null:
        break;
      case ValueKind::Number: {
        const double n = value.number_value();
        if (!(std::isfinite(n) && n == std::trunc(n) && n >= -99 && n <= 999)) return;
        break;
      }
      case ValueKind::String:
        if (value.string_value().view().size() > 3) return;
        break;
      case ValueKind::BigInt:
        return;
    }
  }
  replace(slot, constant_to_expression(state, slot->as_identifier()->span, value.clone()), state);
}

}  // namespace

void substitute_identifier_reference(Expression* slot, PeepholeState& state) {
  const IdentifierReference& identifier = *slot->as_identifier();
  if (identifier.reference_id.is_none()) fatal_error("an identifier reference has no reference id");
  const SymbolId symbol = state.reference_symbol(identifier);
  if (symbol.is_none()) return;
  // The same guards as evaluation's: no `with`, no direct `eval`, no pinned name. Most
  // identifiers stop here, before anything is copied.
  const ConstantBinding* binding = state.readable_constant_binding(identifier, symbol);
  if (binding != nullptr && !binding->typed) substitute_recorded_constant(slot, *binding, state);
}

void substitute_array_expression(Expression* slot, PeepholeState& state) {
  const ArrayExpression& array = *slot->as_array_expression();
  if (array.elements.size() < 26) return;
  bool all_single = true;
  bool seen[5] = {false, false, false, false, false};
  static constexpr char kSeparators[5] = {'.', ',', '(', ')', ' '};
  for (const ArrayExpressionElement& element : array.elements) {
    if (element.tag != ArrayExpressionElementKind::StringLiteral) return;
    const StringLiteral& literal = *static_cast<const StringLiteral*>(element.ptr);
    if (literal.lone_surrogates) return;
    const std::string_view text = literal.value.view();
    if (text.size() != 1) all_single = false;
    for (int i = 0; i < 5; ++i) {
      if (text.find(kSeparators[i]) != std::string_view::npos) seen[i] = true;
    }
  }
  std::string_view separator;
  if (!all_single) {
    static constexpr std::string_view kSeparatorTexts[5] = {".", ",", "(", ")", " "};
    int chosen = -1;
    for (int i = 0; i < 5 && chosen < 0; ++i) {
      if (!seen[i]) chosen = i;
    }
    if (chosen < 0) return;
    separator = kSeparatorTexts[chosen];
  }
  Allocator& arena = *state.allocator;
  StringBuilder joined(arena);
  for (std::uint32_t i = 0; i < array.elements.size(); ++i) {
    if (i != 0) joined.write_string(separator);
    joined.write_string(static_cast<const StringLiteral*>(array.elements[i].ptr)->value.view());
  }
  StaticMemberExpression* member = arena.make<StaticMemberExpression>();
  member->span = array.span;
  member->object = make_string_literal(arena, array.span, joined.into_text());
  member->property.span = array.span;
  member->property.name = ArenaStringView("split");
  CallExpression* call = arena.make<CallExpression>();
  call->span = array.span;
  call->callee = Expression(member);
  call->arguments = ArenaVector<Argument>::with_capacity(1, arena);
  call->arguments.push(argument_from_expression(make_string_literal(arena, array.span, separator)));
  call->pure = true;
  replace(slot, Expression(call), state);
}

void substitute_arrow_function_body(Expression* slot, PeepholeState& state) {
  ArrowFunctionExpression& arrow = *slot->as_arrow_function_expression();
  if (arrow.expression) return;
  FunctionBody& body = *arrow.body;
  if (!body.directives.empty() || body.statements.size() != 1) return;
  if (body.statements[0].tag != StatementKind::ReturnStatement) return;
  // A suppression comment covers the `return` line, which an expression body would not start.
  if (state.is_suppressed(body.statements[0])) return;
  ReturnStatement& ret = *body.statements[0].as_return_statement();
  if (ret.argument.is_absent()) return;
  Allocator& arena = *state.allocator;
  ExpressionStatement* statement = arena.make<ExpressionStatement>();
  statement->span = ret.argument.span();
  statement->expression = take_expression(ret.argument, arena);
  body.statements[0] = Statement(statement);
  arrow.expression = true;
  state.changed = true;
}

void substitute_assignment_expression(Expression* slot, PeepholeState& state) {
  AssignmentExpression& assignment = *slot->as_assignment_expression();
  Allocator& arena = *state.allocator;
  // Inside a `with` body a name may be a property with a getter and a setter: the number of
  // reads and writes is part of what the program does.
  if (state.in_with_body()) return;
  if (assignment.op == AssignmentOperator::Assign &&
      assignment.left.is_assignment_target_identifier() &&
      assignment.right.tag == ExpressionKind::LogicalExpression &&
      !state.options.target.lacks_feature(EsFeature::LogicalAssignmentOperators)) {
    const IdentifierReference& target = *assignment.left.as_assignment_target_identifier();
    LogicalExpression& logical = *assignment.right.as_logical_expression();
    if (logical.left.tag == ExpressionKind::Identifier &&
        logical.left.as_identifier()->name.view() == target.name.view() &&
        !state.is_global_reference(target) && may_take_logical_assignment(target, state) &&
        !is_anonymous_function_definition(logical.right)) {
      assignment.op = static_cast<AssignmentOperator>(static_cast<std::uint8_t>(logical.op) + 13);
      assignment.right = take_expression(logical.right, arena);
      add_read_flag(target, state);
      state.changed = true;
      return;
    }
  }
  if (assignment.op == AssignmentOperator::Assign &&
      assignment.right.tag == ExpressionKind::BinaryExpression) {
    BinaryExpression& binary = *assignment.right.as_binary_expression();
    const auto code = static_cast<std::uint8_t>(binary.op);
    if (code >= static_cast<std::uint8_t>(BinaryOperator::Add) &&
        code <= static_cast<std::uint8_t>(BinaryOperator::BitwiseAnd) &&
        assignment_target_matches(assignment.left, binary.left, state)) {
      assignment.op = static_cast<AssignmentOperator>(code - 7);
      assignment.right = take_expression(binary.right, arena);
      if (assignment.left.is_assignment_target_identifier()) {
        add_read_flag(*assignment.left.as_assignment_target_identifier(), state);
      }
      state.changed = true;
      return;
    }
  }
  if (assignment.op == AssignmentOperator::SubtractAssign &&
      assignment.right.tag == ExpressionKind::NumericLiteral) {
    const double n = assignment.right.as_numeric_literal()->value;
    if (n != 1 && n != -1) return;
    // `x -= 1` throws for a BigInt where `--x` does not: only a known Number qualifies.
    std::optional<SimpleAssignmentTarget> target;
    if (assignment.left.is_assignment_target_identifier()) {
      const IdentifierReference& identifier = *assignment.left.as_assignment_target_identifier();
      Expression as_expression(ExpressionKind::Identifier,
                               const_cast<IdentifierReference*>(&identifier));
      if (expression_value_type(as_expression, state) != ValueType::Number) return;
      target = SimpleAssignmentTarget(SimpleAssignmentTargetKind::AssignmentTargetIdentifier,
                                      assignment.left.ptr);
    } else {
      return;
    }
    UpdateExpression* update = arena.make<UpdateExpression>();
    update->span = assignment.span;
    update->argument = *target;
    update->op = n == 1 ? UpdateOperator::Decrement : UpdateOperator::Increment;
    update->prefix = true;
    assignment.left = placeholder_assignment_target(arena);
    replace(slot, Expression(update), state);
  }
}

void move_binary_literal_right(Expression* slot, PeepholeState& state) {
  (void)state;
  BinaryExpression& binary = *slot->as_binary_expression();
  if (!is_equality(binary.op)) return;
  const Expression left = binary.left;
  const bool left_constant = is_literal(left) || is_void_zero(left) ||
                             (left.tag == ExpressionKind::TemplateLiteral &&
                              left.as_template_literal()->quasis.size() == 1);
  if (!left_constant || is_literal(binary.right)) return;
  // Both operands are evaluated either way and the literal has no effect: the swap is free.
  binary.left = binary.right;
  binary.right = left;
}

void substitute_equality(Expression* slot, PeepholeState& state) {
  BinaryExpression& binary = *slot->as_binary_expression();
  Allocator& arena = *state.allocator;
  if (is_loose(binary.op)) {
    for (Expression* operand : {&binary.left, &binary.right}) {
      OptionalValue value = evaluate_constant_to(*operand, state);
      if (!value || !value->is_boolean()) continue;
      // Only an operand that does nothing else may become a number.
      if (!state.expression_has_side_effects(*operand)) {
        replace(operand,
                make_numeric_literal(arena, operand->span(), value->boolean_value() ? 1 : 0),
                state);
      }
      break;
    }
  }
  if (is_equality(binary.op)) {
    const ValueType left = expression_value_type(binary.left, state);
    const ValueType right = expression_value_type(binary.right, state);
    if (left != ValueType::Unknown && right != ValueType::Unknown) {
      if (left == right) {
        if (binary.op == BinaryOperator::StrictEqual) binary.op = BinaryOperator::LooseEqual;
        if (binary.op == BinaryOperator::StrictNotEqual) binary.op = BinaryOperator::LooseNotEqual;
      }
      if (left == ValueType::Boolean && !state.expression_has_side_effects(binary.right)) {
        OptionalValue value = evaluate_constant_to(binary.right, state);
        if (value && value->is_boolean()) {
          const bool b = value->boolean_value();
          const bool negated = binary.op == BinaryOperator::LooseNotEqual ||
                               binary.op == BinaryOperator::StrictNotEqual;
          if (b != negated) {
            replace(slot, take_expression(binary.left, arena), state);
          } else {
            replace(slot,
                    make_unary_expression(arena, binary.span, UnaryOperator::LogicalNot,
                                          take_expression(binary.left, arena)),
                    state);
          }
          return;
        }
      }
    }
  }
  if (is_loose(binary.op)) {
    for (Expression* operand : {&binary.right, &binary.left}) {
      if (!is_global_undefined(state, *operand)) continue;
      NullLiteral* null = arena.make<NullLiteral>();
      null->span = operand->span();
      if (operand == &binary.left) {
        binary.left = binary.right;
        binary.right = Expression(null);
      } else {
        *operand = Expression(null);
      }
      state.changed = true;
      break;
    }
  }
  if (is_equality(binary.op) && binary.left.tag == ExpressionKind::UnaryExpression &&
      binary.right.tag == ExpressionKind::StringLiteral &&
      binary.right.as_string_literal()->value == "undefined" &&
      !binary.right.as_string_literal()->lone_surrogates) {
    UnaryExpression& left = *binary.left.as_unary_expression();
    if (left.op != UnaryOperator::Typeof) return;
    // In a `with` body `typeof x` of a missing name gives "undefined" where reading it throws.
    if (state.in_with_body()) return;
    const bool equal =
        binary.op == BinaryOperator::LooseEqual || binary.op == BinaryOperator::StrictEqual;
    const Span right_span = binary.right.span();
    if (left.argument.tag == ExpressionKind::Identifier &&
        state.is_global_reference(*left.argument.as_identifier())) {
      binary.right = make_string_literal(arena, right_span, "u");
      binary.op = equal ? BinaryOperator::Greater : BinaryOperator::Less;
    } else {
      binary.left = take_expression(left.argument, arena);
      binary.right = make_void_zero(arena, right_span);
      binary.op = equal ? BinaryOperator::StrictEqual : BinaryOperator::StrictNotEqual;
    }
    state.changed = true;
  }
}

void substitute_chain_expression(Expression* slot, PeepholeState& state) {
  ChainExpression& chain = *slot->as_chain_expression();
  Expression* inner = nullptr;
  if (chain.expression.is_call_expression()) {
    inner = &chain.expression.as_call_expression()->callee;
  } else if (chain.expression.is_member_expression()) {
    MemberExpression member = chain.expression.as_member_expression();
    switch (member.tag) {
      case MemberExpressionKind::ComputedMemberExpression:
        inner = &member.as_computed_member_expression()->object;
        break;
      case MemberExpressionKind::StaticMemberExpression:
        inner = &member.as_static_member_expression()->object;
        break;
      case MemberExpressionKind::PrivateFieldExpression:
        inner = &member.as_private_field_expression()->object;
        break;
    }
  }
  if (inner == nullptr) return;
  while (inner->tag == ExpressionKind::ParenthesizedExpression) {
    inner = &inner->as_parenthesized_expression()->expression;
  }
  if (inner->tag == ExpressionKind::ChainExpression) {
    *inner = chain_element_to_expression(inner->as_chain_expression()->expression);
    state.changed = true;
  }
  if (!chain.expression.is_call_expression()) return;
  CallExpression& call = *chain.expression.as_call_expression();
  if (!call.arguments.empty() || call.callee.tag != ExpressionKind::StaticMemberExpression) return;
  const StaticMemberExpression& member = *call.callee.as_static_member_expression();
  if (member.object.tag != ExpressionKind::Identifier || member.property.name != "Object") return;
  const IdentifierReference& window = *member.object.as_identifier();
  // Only the real global object has the real `Object`, and the new name must reach the global.
  if (window.name != "window" || !state.is_global_reference(window) ||
      name_is_bound_here(state, "Object")) {
    return;
  }
  IdentifierReference* object = state.allocator->make<IdentifierReference>();
  object->span = member.span;
  object->name = ArenaStringView("Object");
  object->reference_id = create_unbound_reference(state.scoping, "Object", REF_READ);
  call.callee = Expression(object);
  state.changed = true;
}

void remove_unary_plus(Expression* slot, PeepholeState& state) {
  const UnaryExpression& unary = *slot->as_unary_expression();
  if (unary.op != UnaryOperator::Plus) return;
  const AncestryEntry& parent = state.ancestry.parent();
  if (parent.tag != AncestorTag::BinaryExpressionLeft &&
      parent.tag != AncestorTag::BinaryExpressionRight) {
    return;
  }
  const BinaryExpression& binary = *static_cast<const BinaryExpression*>(parent.parent);
  if (!is_arithmetic_operator(binary.op)) return;
  const bool on_left = parent.tag == AncestorTag::BinaryExpressionLeft;
  const Expression other = on_left ? binary.right : binary.left;
  if (expression_value_type(other, state) != ValueType::Number) return;
  // The TypeScript compiler takes an arithmetic operand only of a number (or bigint, any or enum)
  // type: there the `+` stays unless its operand is a number by its form (`+d - 1` of a `Date`).
  if (state.source_type.is_typescript() &&
      expression_value_type(unary.argument, state) != ValueType::Number) {
    return;
  }
  // On the left, `+x` converts before the right side runs; without it the conversion comes
  // after, so the right side must not be able to change what `x` converts to.
  if (on_left && state.expression_has_side_effects(other)) return;
  replace(slot, take_expression(slot->as_unary_expression()->argument, *state.allocator), state);
}

// A name that nothing reads shows only in the function's or class's `name`, which keepNames
// asks to keep. A direct `eval` inside may read it without a reference to show for it.
void remove_unused_expression_name(Expression* slot, PeepholeState& state) {
  BindingIdentifier* id = nullptr;
  ScopeId scope;
  if (slot->is_function_expression()) {
    if (state.options.keep_function_names) return;
    Function& function = *slot->as_function_expression();
    id = &function.id;
    scope = function.scope_id;
  } else {
    if (state.options.keep_class_names) return;
    Class& klass = *slot->as_class_expression();
    id = &klass.id;
    scope = klass.scope_id;
  }
  if (id->is_absent()) return;
  if (id->symbol_id.is_none()) return;
  if (!state.scoping.scoping.symbol_is_unused(id->symbol_id)) return;
  if (scope.is_some() && state.scope_has_direct_eval(scope)) return;
  *id = BindingIdentifier::absent();
  state.changed = true;
}

void substitute_constant_length(Expression* slot, PeepholeState& state) {
  const StaticMemberExpression& member = *slot->as_static_member_expression();
  if (member.property.name != "length" || member.optional) return;
  fold_constant_length(slot, member.object, state);
}

}  // namespace velk
