// Unused values and declarations: an expression whose value nobody uses shrinks to what it must
// still do, an assignment to a binding nothing reads becomes its value, and function and class
// declarations whose names nothing reads go.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ast/ast_impl.h"
#include "compat/engine_targets.h"
#include "ecmascript/value_type.h"
#include "minifier/ctx.h"
#include "minifier/peephole/folds.h"
#include "minifier/peephole/join.h"
#include "minifier/peephole/minimize_boolean_context.h"
#include "minifier/peephole/minimize_conditional_expression.h"
#include "minifier/peephole/minimize_logical_expression.h"
#include "traverse/slots.h"
#include "traverse/visitor.h"

namespace velk {

namespace {

// Nested operands are examined recursively up to this depth; deeper ones are only tested as a
// whole, so hostile nesting cannot exhaust the stack.
constexpr std::uint32_t kMaxDepth = 64;

// A sloppy function with a simple parameter list shares its parameters with `arguments`:
// `function f(a) { a = 1; return arguments[0] }` reads the assignment without naming `a`.
bool aliased_by_arguments(SymbolId symbol, const PeepholeState& state) {
  const Scoping& scoping = state.scoping.scoping;
  const ScopeId scope = scoping.symbol_scope_ids[symbol];
  const ScopeFlags flags = scoping.scope_flags[scope];
  if ((flags & SCOPE_FUNCTION) == 0 || (flags & (SCOPE_ARROW | SCOPE_STRICT_MODE)) != 0) {
    return false;
  }
  // `arguments` never gets a binding: its uses are all unresolved names.
  if (!scoping.root_unresolved_references().contains("arguments")) return false;
  // The function not on the walk's path: assume the worst.
  bool aliased = true;
  state.ancestry.landmarks_inward_out([&](const AncestryEntry& entry) {
    if (entry.tag != AncestorTag::FunctionBody && entry.tag != AncestorTag::FunctionParams) {
      return false;
    }
    const Function& function = *static_cast<const Function*>(entry.parent);
    if (function.scope_id != scope) return false;
    const FormalParameters& params = *function.params;
    bool is_parameter = false;
    bool simple = params.rest == nullptr;
    for (const FormalParameter& parameter : params.items) {
      // Defaults or patterns make the list non-simple: `arguments` is then a copy.
      if (!parameter.pattern.kind.is_binding_identifier()) simple = false;
      if (simple && parameter.pattern.kind.as_binding_identifier()->symbol_id == symbol) {
        is_parameter = true;
      }
    }
    aliased = simple && is_parameter;
    return true;
  });
  return aliased;
}

bool is_strict_equality(BinaryOperator op) {
  return op == BinaryOperator::StrictEqual || op == BinaryOperator::StrictNotEqual;
}

bool is_comparison(BinaryOperator op) {
  return static_cast<std::uint8_t>(op) <= static_cast<std::uint8_t>(BinaryOperator::GreaterOrEqual);
}

Expression make_pair(Span span, Expression first, Expression second, Allocator& arena) {
  ArenaVector<Expression> elements = ArenaVector<Expression>::with_capacity(2, arena);
  elements.push(first);
  elements.push(second);
  return Expression::make_sequence_expression(arena.make<SequenceExpression>(span, elements));
}

// Finds what would change meaning or break outside the class body: `this`, `super`, `new.target`,
// `arguments` and `eval` (a static initializer runs as a method of the class), private names, and
// the class's own inner binding. Nested functions are entered too: a private name or the class
// name in them still needs the class, and the rest is rare enough to count everywhere.
class ClassBoundReads : public Visitor<ClassBoundReads> {
 public:
  ClassBoundReads(const PeepholeState& state, SymbolId class_symbol)
      : state_(state), class_symbol_(class_symbol) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    const std::string_view name = identifier.name;
    if (name == "arguments" || name == "eval") found = true;
    const SymbolId symbol = state_.reference_symbol(identifier);
    if (symbol.is_some() && symbol == class_symbol_) found = true;
  }
  void visit_this_expression(const ThisExpression&) { found = true; }
  void visit_super(const Super&) { found = true; }
  void visit_meta_property(const MetaProperty&) { found = true; }
  void visit_private_identifier(const PrivateIdentifier&) { found = true; }

  bool found = false;

 private:
  const PeepholeState& state_;
  SymbolId class_symbol_;
};

// Whether the expression may leave the class body and be evaluated where the class stood.
bool may_leave_class(Expression expression, const Class& klass, const PeepholeState& state) {
  ClassBoundReads reads(state, klass.id.is_absent() ? SymbolId::none() : klass.id.symbol_id);
  reads.visit_expression(expression);
  return !reads.found;
}

// A computed key is converted to a property key when the class is defined; the conversion of a
// primitive runs no code, so such a key may stand alone. A static member named "prototype" throws,
// which a key of type string may be.
bool key_converts_silently(Expression key, bool is_static, PeepholeState& state) {
  const ValueType type = expression_value_type(key, state);
  if (type == ValueType::Object || type == ValueType::Unknown) return false;
  if (!is_static || type != ValueType::String) return true;
  return key.is_string_literal() && std::string_view(key.as_string_literal()->value) != "prototype";
}

// What defining the class must still evaluate when the class itself goes: none when some part of
// it must stay, otherwise the pieces in the order the definition runs them, taken out of the class.
// The definition evaluates the heritage, then every computed key in element order, and only then
// the static initializers and static blocks in order. The heritage and the static blocks are not
// taken apart: they must do nothing (a heritage that is not a constructor throws).
std::optional<ArenaVector<Expression>> class_side_effects(Class& klass, PeepholeState& state) {
  if (klass.declare || !klass.decorators.empty()) return std::nullopt;
  Allocator& arena = *state.allocator;
  // The heritage and the static blocks, judged by the analysis as a class of their own.
  ArenaVector<ClassElement> blocks(arena);
  for (ClassElement element : klass.body->body) {
    if (element.is_static_block()) blocks.push(element);
  }
  if (!klass.super_class.is_absent() || !blocks.empty()) {
    Class rest = klass;
    rest.body = arena.make<ClassBody>(ClassBody{klass.body->span, blocks});
    if (!expression_is_droppable(Expression::make_class_expression(&rest), state)) {
      return std::nullopt;
    }
  }
  ArenaVector<PropertyKey*> keys(arena);
  ArenaVector<Expression*> initializers(arena);
  // Whether a suppression comment covers the member looked at: its code is not taken out of the
  // class, off the line after the comment.
  bool covered = false;
  // Each member's decorators, computed key and, when static, initializer.
  auto member = [&](const ArenaVector<Decorator>& decorators, PropertyKey& key, bool computed,
                    bool is_static, Expression* value) {
    if (!decorators.empty()) return false;
    if (computed) {
      const Expression expression = key.as_expression();
      if (expression_is_droppable(expression, state)) {
        // Dropping it leaves out its conversion: only a conversion that runs no code may go.
        if (!key_converts_silently(expression, is_static, state) &&
            (is_static || !is_conversion_safe_operand(expression, state))) {
          return false;
        }
      } else {
        if (covered || !key_converts_silently(expression, is_static, state) ||
            !may_leave_class(expression, klass, state)) {
          return false;
        }
        keys.push(&key);
      }
    }
    if (!is_static || value == nullptr || value->is_absent()) return true;
    if (expression_is_droppable(*value, state)) return true;
    // A read that may throw is all an initializer without side effects may still do; standing
    // alone it must not lose the name it gives a function.
    if (covered || state.expression_has_side_effects(*value) ||
        !may_leave_class(*value, klass, state) || is_anonymous_function_definition(*value)) {
      return false;
    }
    initializers.push(value);
    return true;
  };
  // A field or an auto-accessor: both have an initializer.
  auto field = [&](auto& property) {
    return member(property.decorators, property.key, property.computed, property.is_static,
                  &property.value);
  };
  for (ClassElement element : klass.body->body) {
    covered = state.is_suppressed_at(element.span().start);
    switch (element.tag) {
      case ClassElementKind::StaticBlock:
      case ClassElementKind::TSIndexSignature:
        continue;
      case ClassElementKind::MethodDefinition: {
        MethodDefinition& method = *element.as_method_definition();
        // A parameter's decorator runs when the class is defined, as a member's does.
        for (const FormalParameter& parameter : method.value->params->items) {
          if (!parameter.decorators.empty()) return std::nullopt;
        }
        if (!method.value->params->rest_decorators.empty()) return std::nullopt;
        if (!member(method.decorators, method.key, method.computed, method.is_static, nullptr)) {
          return std::nullopt;
        }
        continue;
      }
      case ClassElementKind::PropertyDefinition:
        if (!field(*element.as_property_definition())) return std::nullopt;
        continue;
      case ClassElementKind::AccessorProperty:
        if (!field(*element.as_accessor_property())) return std::nullopt;
        continue;
    }
    return std::nullopt;
  }
  ArenaVector<Expression> pieces =
      ArenaVector<Expression>::with_capacity(keys.size() + initializers.size(), arena);
  // A sequence among them is spread, so that the pieces join as one flat sequence.
  auto add = [&](Expression piece) {
    if (!piece.is_sequence_expression()) {
      pieces.push(piece);
      return;
    }
    for (Expression element : piece.as_sequence_expression()->expressions) pieces.push(element);
  };
  for (PropertyKey* key : keys) {
    add(key->as_expression());
    *key = PropertyKey(placeholder_expression(arena));
  }
  for (Expression* initializer : initializers) add(take_expression(*initializer, arena));
  state.changed = true;
  return pieces;
}

class UnusedValue {
 public:
  explicit UnusedValue(PeepholeState& state) : state_(state), arena_(*state.allocator) {}

  ArenaVector<Expression> kept_arguments(ArenaVector<Argument>& list, std::uint32_t depth) {
    ArenaVector<Expression> pieces(arena_);
    for (Argument& argument : list) {
      Expression piece = argument.is_spread_element()
                             ? spread_as_array(argument.as_spread_element())
                             : argument.as_expression();
      if (!remove(&piece, depth + 1)) pieces.push(piece);
    }
    return pieces;
  }

  bool remove(Expression* slot, std::uint32_t depth) {
    if (depth >= kMaxDepth) return expression_is_droppable(*slot, state_);
    switch (slot->tag) {
      case ExpressionKind::UnaryExpression:
        return unary(slot, depth);
      case ExpressionKind::SequenceExpression:
        return sequence(slot, depth);
      case ExpressionKind::LogicalExpression:
        return logical(slot, depth);
      case ExpressionKind::ConditionalExpression:
        return conditional(slot, depth);
      case ExpressionKind::BinaryExpression:
        return binary(slot, depth);
      case ExpressionKind::AssignmentExpression:
        remove_unused_assignment(slot, state_);
        if (slot->is_assignment_expression()) return false;
        return remove(slot, depth + 1);
      case ExpressionKind::CallExpression: {
        CallExpression& call = *slot->as_call_expression();
        if ((call.pure && state_.side_effect_settings.annotations) ||
            calls_pure_function(call, state_)) {
          return arguments(slot, call.arguments, call.span, depth);
        }
        if (call.arguments.empty() && !call.optional) return immediate_call(slot, depth);
        break;
      }
      case ExpressionKind::NewExpression: {
        NewExpression& expression = *slot->as_new_expression();
        if (!expression.pure || !state_.side_effect_settings.annotations) break;
        return arguments(slot, expression.arguments, expression.span, depth);
      }
      case ExpressionKind::ArrayExpression:
        return array(slot, depth);
      case ExpressionKind::ObjectExpression:
        return object(slot, depth);
      case ExpressionKind::TemplateLiteral:
        return template_literal(slot, depth);
      case ExpressionKind::ClassExpression: {
        std::optional<ArenaVector<Expression>> pieces =
            class_side_effects(*slot->as_class_expression(), state_);
        if (!pieces.has_value()) return false;
        return finish(slot, *pieces, slot->as_class_expression()->span);
      }
      default:
        break;
    }
    return expression_is_droppable(*slot, state_);
  }

 private:
  // What remains of an unused expression: nothing (true), one expression, or their sequence.
  bool finish(Expression* slot, const ArenaVector<Expression>& pieces, Span span) {
    state_.changed = true;
    if (pieces.empty()) return true;
    *slot =
        pieces.size() == 1
            ? pieces[0]
            : Expression::make_sequence_expression(arena_.make<SequenceExpression>(span, pieces));
    return false;
  }

  // `[...x]`: spreading runs the iterator of x, which is what a spread argument must still do.
  Expression spread_as_array(SpreadElement* spread) {
    ArenaVector<ArrayExpressionElement> elements =
        ArenaVector<ArrayExpressionElement>::with_capacity(1, arena_);
    elements.push(ArrayExpressionElement::make_spread_element(spread));
    return Expression::make_array_expression(
        arena_.make<ArrayExpression>(ArrayExpression{spread->span, elements}));
  }

  // `(() => e)()` does what `e` does, and a function without parameters or statements called
  // at once does nothing (an async one only makes a promise). Parameters are not looked into: their
  // defaults and patterns run.
  bool immediate_call(Expression* slot, std::uint32_t depth) {
    const Expression callee = slot->as_call_expression()->callee;
    if (callee.is_function_expression()) {
      const Function& function = *callee.as_function_expression();
      if (function.body == nullptr || !function.params->items.empty() ||
          function.params->rest != nullptr || !function.body->statements.empty() ||
          !function.body->directives.empty()) {
        return expression_is_droppable(*slot, state_);
      }
      state_.changed = true;
      return true;
    }
    if (!callee.is_arrow_function_expression()) return expression_is_droppable(*slot, state_);
    const ArrowFunctionExpression& arrow = *callee.as_arrow_function_expression();
    ArenaVector<Statement>& statements = arrow.body->statements;
    // An arrow shares `this`, `arguments`, `new.target` and `super` with the code around it, so
    // its body means the same there; only a sloppy direct `eval` inside declares its `var`s in the
    // arrow's own scope, and would declare them in the enclosing function once inlined.
    if (state_.scope_has_direct_eval(arrow.scope_id) || !arrow.params->items.empty() ||
        arrow.params->rest != nullptr || !arrow.body->directives.empty() || statements.size() > 1 ||
        (arrow.async && !statements.empty())) {
      return expression_is_droppable(*slot, state_);
    }
    Expression* inner = nullptr;
    if (!statements.empty()) {
      const Statement statement = statements[0];
      if (statement.is_expression_statement()) {
        inner = &statement.as_expression_statement()->expression;
      } else if (statement.is_return_statement()) {
        inner = &statement.as_return_statement()->argument;
      } else {
        return expression_is_droppable(*slot, state_);
      }
    }
    state_.changed = true;
    if (inner == nullptr || inner->is_absent()) return true;
    *slot = take_expression(*inner, arena_);
    return remove(slot, depth + 1);
  }

  // A call marked pure may go with its callee; its arguments are still evaluated.
  bool arguments(Expression* slot, ArenaVector<Argument>& list, Span span, std::uint32_t depth) {
    return finish(slot, kept_arguments(list, depth), span);
  }

  // The elements do what they do; an array that keeps a spread stays an array, since spreading
  // is what it does.
  bool array(Expression* slot, std::uint32_t depth) {
    ArrayExpression& array = *slot->as_array_expression();
    if (array.elements.empty() || expression_is_droppable(*slot, state_)) return true;
    ArenaVector<Expression> pieces(arena_);
    ArenaVector<ArrayExpressionElement> kept(arena_);
    bool spread = false;
    for (ArrayExpressionElement element : array.elements) {
      if (element.is_elision()) continue;
      if (element.is_spread_element()) {
        if (expression_is_droppable(spread_as_array(element.as_spread_element()), state_)) {
          continue;
        }
        spread = true;
        kept.push(element);
        continue;
      }
      Expression piece = element.as_expression();
      if (remove(&piece, depth + 1)) continue;
      pieces.push(piece);
      kept.push(array_element_from_expression(piece));
    }
    if (spread) {
      if (kept.size() != array.elements.size()) state_.changed = true;
      array.elements = kept;
      return false;
    }
    return finish(slot, pieces, array.span);
  }

  // `${e}` converts e to a string, which may call its `toString`: such parts stay in a template
  // of their own (with empty text), in order with what the other parts still do.
  bool template_literal(Expression* slot, std::uint32_t depth) {
    TemplateLiteral& literal = *slot->as_template_literal();
    if (expression_is_droppable(*slot, state_)) return true;
    bool any_safe = false;
    for (Expression expression : literal.expressions) {
      if (is_conversion_safe_operand(expression, state_)) any_safe = true;
    }
    bool text_empty = true;
    for (const TemplateElement& quasi : literal.quasis) {
      if (!std::string_view(quasi.raw).empty()) text_empty = false;
    }
    if (!any_safe && text_empty) return false;
    ArenaVector<Expression> pieces(arena_);
    ArenaVector<Expression> pending(arena_);
    auto flush = [&](Span span) {
      if (pending.empty()) return;
      ArenaVector<TemplateElement> quasis =
          ArenaVector<TemplateElement>::with_capacity(std::uint64_t(pending.size()) + 1, arena_);
      for (std::uint32_t i = 0; i <= pending.size(); ++i) {
        quasis.push(TemplateElement{Span(0, 0), ArenaStringView(std::string_view()),
                                    ArenaStringView(std::string_view()), i == pending.size(),
                                    false});
      }
      pieces.push(Expression::make_template_literal(
          arena_.make<TemplateLiteral>(TemplateLiteral{span, quasis, pending})));
      pending = ArenaVector<Expression>(arena_);
    };
    for (Expression expression : literal.expressions) {
      if (!is_conversion_safe_operand(expression, state_)) {
        pending.push(expression);
        continue;
      }
      Expression piece = expression;
      if (remove(&piece, depth + 1)) continue;
      flush(enum_node_span(piece));
      pieces.push(piece);
    }
    flush(literal.span);
    return finish(slot, pieces, literal.span);
  }

  // Keys and values do what they do; spreads read every property, through getters, so runs of
  // them stay objects of their own. A computed key that may be an object is converted with its
  // `toString`, which only the object literal does: such objects stay whole.
  bool object(Expression* slot, std::uint32_t depth) {
    ObjectExpression& object = *slot->as_object_expression();
    if (object.properties.empty() || expression_is_droppable(*slot, state_)) return true;
    bool all_spread = true;
    for (ObjectPropertyKind member : object.properties) {
      if (member.is_spread_property()) continue;
      all_spread = false;
      const ObjectProperty& property = *member.as_object_property();
      if (property.computed &&
          (!property.key.is_expression() ||
           !is_conversion_safe_operand(property.key.as_expression(), state_))) {
        return false;
      }
    }
    if (all_spread) return false;
    ArenaVector<Expression> pieces(arena_);
    ArenaVector<ObjectPropertyKind> spreads(arena_);
    auto flush = [&](Span span) {
      if (spreads.empty()) return;
      pieces.push(Expression::make_object_expression(
          arena_.make<ObjectExpression>(ObjectExpression{span, spreads})));
      spreads = ArenaVector<ObjectPropertyKind>(arena_);
    };
    for (ObjectPropertyKind member : object.properties) {
      if (member.is_spread_property()) {
        spreads.push(member);
        continue;
      }
      ObjectProperty& property = *member.as_object_property();
      flush(property.span);
      if (property.computed) {
        Expression key = property.key.as_expression();
        if (!remove(&key, depth + 1)) pieces.push(key);
      }
      Expression value = property.value;
      if (!remove(&value, depth + 1)) pieces.push(value);
    }
    flush(object.span);
    return finish(slot, pieces, object.span);
  }

  // `!e` and `void e` only add a conversion that cannot run code; `typeof e` neither, and of a
  // plain name it does not even read it (but a binding in its dead zone still throws).
  bool unary(Expression* slot, std::uint32_t depth) {
    UnaryExpression& unary = *slot->as_unary_expression();
    switch (unary.op) {
      case UnaryOperator::LogicalNot:
      case UnaryOperator::Void:
        break;
      case UnaryOperator::Typeof:
        if (unary.argument.is_identifier()) {
          return state_.is_global_reference(*unary.argument.as_identifier()) ||
                 expression_is_droppable(unary.argument, state_);
        }
        break;
      default:
        return expression_is_droppable(*slot, state_);
    }
    *slot = take_expression(unary.argument, arena_);
    state_.changed = true;
    return remove(slot, depth + 1);
  }

  bool sequence(Expression* slot, std::uint32_t depth) {
    ArenaVector<Expression>& elements = slot->as_sequence_expression()->expressions;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < elements.size(); ++i) {
      if (remove(&elements[i], depth + 1)) continue;
      elements[kept++] = elements[i];
    }
    if (kept == elements.size()) return false;
    elements.truncate(kept);
    state_.changed = true;
    return kept == 0;
  }

  // With its value unused, `a || b()` and `a && b()` only decide whether `b()` runs; when the
  // right side does nothing, what remains is the left side's effects.
  bool logical(Expression* slot, std::uint32_t depth) {
    if (expression_is_droppable(*slot, state_)) return true;
    LogicalExpression& logical = *slot->as_logical_expression();
    if (logical.op != LogicalOperator::Coalesce) {
      minimize_boolean_context_expression(&logical.left, state_);
    }
    if (!remove(&logical.right, depth + 1)) return nullish_shortcut(slot);
    *slot = take_expression(logical.left, arena_);
    state_.changed = true;
    return remove(slot, depth + 1);
  }

  // `x == null || x.f()` is `x?.f()`, and `x != null || (x = v)` is `x ??= v`, when the value
  // is unused and the targets have the syntax.
  bool nullish_shortcut(Expression* slot) {
    LogicalExpression& logical = *slot->as_logical_expression();
    if (logical.op == LogicalOperator::Coalesce || !logical.left.is_binary_expression()) {
      return false;
    }
    BinaryExpression& comparison = *logical.left.as_binary_expression();
    const bool is_or = logical.op == LogicalOperator::Or;
    Expression* operand = nullptr;
    if (comparison.right.is_null_literal()) {
      operand = &comparison.left;
    } else if (comparison.left.is_null_literal()) {
      operand = &comparison.right;
    } else {
      return false;
    }
    const EngineTargets& target = state_.options.target;
    const BinaryOperator tests_nullish =
        is_or ? BinaryOperator::LooseEqual : BinaryOperator::LooseNotEqual;
    if (comparison.op == tests_nullish && operand->is_identifier() &&
        !state_.is_global_reference(*operand->as_identifier()) &&
        !target.lacks_feature(EsFeature::OptionalChaining)) {
      const std::string_view name = operand->as_identifier()->name;
      if (make_optional_chain(name, *operand, logical.right, state_)) {
        *slot = take_expression(logical.right, arena_);
        state_.changed = true;
      }
      return false;
    }
    const BinaryOperator tests_present =
        is_or ? BinaryOperator::LooseNotEqual : BinaryOperator::LooseEqual;
    if (comparison.op != tests_present || !logical.right.is_assignment_expression() ||
        target.lacks_feature(EsFeature::NullishCoalescingOperator) ||
        target.lacks_feature(EsFeature::LogicalAssignmentOperators)) {
      return false;
    }
    AssignmentExpression& assignment = *logical.right.as_assignment_expression();
    if (assignment.op != AssignmentOperator::Assign ||
        !assignment_target_matches(assignment.left, *operand, state_)) {
      return false;
    }
    assignment.op = AssignmentOperator::CoalesceAssign;
    assignment.span = logical.span;
    mark_target_read(assignment.left, state_);
    *slot = take_expression(logical.right, arena_);
    state_.changed = true;
    return false;
  }

  bool conditional(Expression* slot, std::uint32_t depth) {
    ConditionalExpression& node = *slot->as_conditional_expression();
    // A consequent that calls code the analysis cannot drop keeps the whole. Asking it of the
    // whole first would, at every level of `a ? f() : b ? f() : ...`, walk the chain below again.
    if (!calls_undroppable_code(node.consequent) && expression_is_droppable(*slot, state_)) {
      return true;
    }
    const bool consequent_goes = remove(&node.consequent, depth + 1);
    const bool alternate_goes = remove(&node.alternate, depth + 1);
    if (consequent_goes && alternate_goes) {
      *slot = take_expression(node.test, arena_);
      state_.changed = true;
      return remove(slot, depth + 1);
    }
    if (!consequent_goes && !alternate_goes) return false;
    const LogicalOperator op = consequent_goes ? LogicalOperator::Or : LogicalOperator::And;
    Expression test = take_expression(node.test, arena_);
    Expression branch = take_expression(consequent_goes ? node.alternate : node.consequent, arena_);
    *slot = join_logical_left_associative(node.span, op, test, branch, state_);
    state_.changed = true;
    return false;
  }

  // A call without a purity mark that cannot be dropped on its own: no guard around it (as in
  // `typeof f < "u" ? f() : 0`) makes running it droppable.
  bool calls_undroppable_code(Expression expression) {
    if (!expression.is_call_expression()) return false;
    const CallExpression& call = *expression.as_call_expression();
    return !call.pure && !expression_is_droppable(expression, state_);
  }

  // A comparison adds nothing to its operands' effects, except the conversions of loose and
  // relational comparisons, which may call `valueOf` or `toString` of an object.
  bool binary(Expression* slot, std::uint32_t depth) {
    BinaryExpression& binary = *slot->as_binary_expression();
    if (binary.op == BinaryOperator::Add) {
      reduce_string_concatenation(slot, depth);
      return slot->is_string_literal();
    }
    if (!is_comparison(binary.op) ||
        (!is_strict_equality(binary.op) && (!is_conversion_safe_operand(binary.left, state_) ||
                                            !is_conversion_safe_operand(binary.right, state_)))) {
      return expression_is_droppable(*slot, state_);
    }
    const bool left_goes = remove(&binary.left, depth + 1);
    const bool right_goes = remove(&binary.right, depth + 1);
    if (left_goes && right_goes) return true;
    state_.changed = true;
    if (left_goes) {
      *slot = take_expression(binary.right, arena_);
    } else if (right_goes) {
      *slot = take_expression(binary.left, arena_);
    } else {
      Expression left = take_expression(binary.left, arena_);
      Expression right = take_expression(binary.right, arena_);
      *slot = make_pair(binary.span, left, right, arena_);
    }
    return false;
  }

  bool is_empty_string(Expression expression) {
    return expression.is_string_literal() &&
           std::string_view(expression.as_string_literal()->value).empty();
  }

  // Whether the value's conversion to a string cannot run code, given that it is not a `+`.
  bool converts_safely(Expression expression) {
    const ValueType type = expression_value_type(expression, state_);
    return is_primitive(type) ? true : is_conversion_safe_operand(expression, state_);
  }

  // With its value unused, a `+` that concatenates strings only needs what its operands do and
  // the conversions that may run code: `"a" + b()` keeps `"" + b()`, `x + "y"` keeps `x + ""`.
  // True when the value is a string (so a `+` around it concatenates too).
  bool reduce_string_concatenation(Expression* slot, std::uint32_t depth) {
    const ValueType type = expression_value_type(*slot, state_);
    if (!slot->is_binary_expression()) {
      if (type == ValueType::String) return true;
      return (type == ValueType::Object || type == ValueType::Unknown) &&
             is_conversion_safe_operand(*slot, state_);
    }
    BinaryExpression& binary = *slot->as_binary_expression();
    if (binary.op != BinaryOperator::Add || depth >= kMaxDepth) return type == ValueType::String;
    if (reduce_string_concatenation(&binary.left, depth + 1)) {
      if (!is_empty_string(binary.left) && expression_is_droppable(binary.left, state_)) {
        binary.left = make_string_literal(arena_, enum_node_span(binary.left), "");
        state_.changed = true;
      }
      if (!converts_safely(binary.right) || !expression_is_droppable(binary.right, state_)) {
        return true;
      }
      *slot = take_expression(binary.left, arena_);
      state_.changed = true;
      return true;
    }
    const ValueType right = expression_value_type(binary.right, state_);
    if (right != ValueType::String &&
        (is_primitive(right) || !is_conversion_safe_operand(binary.right, state_))) {
      return false;
    }
    if (is_empty_string(binary.right) || !expression_is_droppable(binary.right, state_)) {
      return true;
    }
    binary.right = make_string_literal(arena_, enum_node_span(binary.right), "");
    state_.changed = true;
    return true;
  }

  PeepholeState& state_;
  Allocator& arena_;
};

}  // namespace

bool remove_unused_expression(Expression* slot, PeepholeState& state) {
  return UnusedValue(state).remove(slot, 0);
}

ArenaVector<Expression> remove_unused_arguments(ArenaVector<Argument>& arguments,
                                                PeepholeState& state) {
  return UnusedValue(state).kept_arguments(arguments, 0);
}

bool unused_binding_may_go(SymbolId symbol, const PeepholeState& state) {
  if (state.options.unused == UnusedMode::Keep) return false;
  const Scoping& scoping = state.scoping.scoping;
  const ScopeId root = ScopeId::from_index(0);
  const ScopeId scope = scoping.symbol_scope_ids[symbol];
  // A script's root binding is a property of the global object, wherever its declaration stands
  // (a `var` in a nested block included).
  if (scope == root && !state.source_type.is_module()) return false;
  // A pinned symbol is reached by a name the tables cannot see: a `with` object's property, or
  // the function-level binding of a sloppy block function.
  if ((scoping.symbol_flags[symbol] & SYMBOL_PINNED) != 0) return false;
  // An ambient declaration describes a binding made elsewhere; it costs nothing at run time.
  if ((scoping.symbol_flags[symbol] & SYMBOL_AMBIENT) != 0) return false;
  // A direct `eval` may name anything; a `with` body may read a name without a reference to it.
  if (((scoping.scope_flags[root] | scoping.scope_flags[scope]) & SCOPE_DIRECT_EVAL) != 0) {
    return false;
  }
  if ((scoping.scope_flags[scope] & SCOPE_CONTAINS_WITH) != 0) return false;
  return !aliased_by_arguments(symbol, state);
}

// Only a plain `=` qualifies: a compound or logical assignment reads the binding (which may be
// the getter of a global) and gives another value than its right side.
void remove_unused_assignment(Expression* slot, PeepholeState& state) {
  if (state.options.unused != UnusedMode::Remove || state.in_with_body()) return;
  AssignmentExpression& assignment = *slot->as_assignment_expression();
  if (assignment.op != AssignmentOperator::Assign ||
      !assignment.left.is_assignment_target_identifier()) {
    return;
  }
  const IdentifierReference& target = *assignment.left.as_assignment_target_identifier();
  const SymbolId symbol = state.reference_symbol(target);
  if (symbol.is_none()) return;
  const Scoping& scoping = state.scoping.scoping;
  // Constants, imports, class names and function names may throw or ignore the write; only
  // plain variables are left.
  const SymbolFlags flags = scoping.symbol_flags[symbol];
  if ((flags & (SYMBOL_VAR | SYMBOL_BLOCK_SCOPED)) == 0 ||
      (flags & (SYMBOL_CONST | SYMBOL_CLASS | SYMBOL_FUNCTION | SYMBOL_IMPORT | SYMBOL_AMBIENT)) !=
          0) {
    return;
  }
  // The binding's declarator must have been walked in this pass; a write that may run before a
  // `let` is initialized throws.
  const ConstantBinding* binding = find_constant_binding(state.symbol_constants, symbol);
  if (binding == nullptr || binding->exported || binding->read_references != 0) return;
  if (state.may_read_before_initialization(target)) return;
  if (!unused_binding_may_go(symbol, state)) return;
  // The value would lose the name the assignment gives it.
  if (is_anonymous_function_definition(assignment.right)) return;
  *slot = take_expression(assignment.right, *state.allocator);
  state.changed = true;
}

void remove_unused_function_declaration(Statement* slot, PeepholeState& state) {
  const Function& function = *slot->as_function_declaration();
  if (function.id.is_absent() || function.id.symbol_id.is_none()) return;
  const SymbolId symbol = function.id.symbol_id;
  if (!unused_binding_may_go(symbol, state) || !state.scoping.scoping.symbol_is_unused(symbol)) {
    return;
  }
  *slot = Statement::make_empty_statement(state.allocator->make<EmptyStatement>(function.span));
  state.changed = true;
}

// A class nothing reads goes, leaving what its definition must still evaluate.
void remove_unused_class_declaration(Statement* slot, PeepholeState& state) {
  Class& klass = *slot->as_class_declaration();
  if (klass.declare || klass.id.is_absent() || klass.id.symbol_id.is_none()) return;
  const SymbolId symbol = klass.id.symbol_id;
  if (!unused_binding_may_go(symbol, state) || !state.scoping.scoping.symbol_is_unused(symbol)) {
    return;
  }
  std::optional<ArenaVector<Expression>> pieces = class_side_effects(klass, state);
  if (!pieces.has_value()) return;
  Allocator& arena = *state.allocator;
  if (pieces->empty()) {
    *slot = Statement::make_empty_statement(arena.make<EmptyStatement>(klass.span));
    return;
  }
  const Expression expression = pieces->size() == 1
                                    ? (*pieces)[0]
                                    : Expression::make_sequence_expression(
                                          arena.make<SequenceExpression>(klass.span, *pieces));
  *slot =
      Statement::make_expression_statement(arena.make<ExpressionStatement>(klass.span, expression));
}

}  // namespace velk
