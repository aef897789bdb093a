// The cover grammar: an expression that turned out to be the target of an assignment, a for-in or
// for-of head or an update, converted into the assignment-target tree.

#include <cstdint>

#include "parser/parser.h"

namespace velk {

namespace {

using namespace diagnostics;

// Tests only the outermost node, so `(a.b)` or `a.b!` is no member here. The callers below pass
// what innermost returns, which has those wrappers already removed.
bool is_member(Expression e) {
  return e.is_computed_member_expression() || e.is_static_member_expression() ||
         e.is_private_field_expression();
}

// Follows parentheses and the TypeScript wrappers down to the expression they hold.
Expression innermost(Expression e) {
  // Each `continue` restarts the loop rather than the switch, so mixed wrappers peel off one per
  // turn: `(a as T)!` goes from the non-null node to the parentheses, to the assertion, to `a`.
  // The result has the span of the inner expression alone, which is why callers report errors on
  // the expression they started with.
  while (true) {
    switch (e.tag) {
      case ExpressionKind::ParenthesizedExpression:
        e = e.as_parenthesized_expression()->expression;
        continue;
      case ExpressionKind::TSAsExpression:
        e = e.as_ts_as_expression()->expression;
        continue;
      case ExpressionKind::TSSatisfiesExpression:
        e = e.as_ts_satisfies_expression()->expression;
        continue;
      case ExpressionKind::TSNonNullExpression:
        e = e.as_ts_non_null_expression()->expression;
        continue;
      case ExpressionKind::TSInstantiationExpression:
        e = e.as_ts_instantiation_expression()->expression;
        continue;
      case ExpressionKind::TSTypeAssertion:
        e = e.as_ts_type_assertion()->expression;
        continue;
      default:
        return e;
    }
  }
}

// The kind is set by hand while the pointer comes from the general placeholder, so that
// placeholder must be an identifier target. If it became another node type, the tag and the
// pointer would disagree.
SimpleAssignmentTarget placeholder_simple_target(ParserState& p) {
  AssignmentTarget target = placeholder_assignment_target(p.arena());
  return SimpleAssignmentTarget(SimpleAssignmentTargetKind::AssignmentTargetIdentifier, target.ptr);
}

// Callers can return this result directly: the error is recorded as fatal, and the placeholder
// gives them a well-formed value instead of a null.
SimpleAssignmentTarget cannot_assign(ParserState& p, Span span) {
  p.set_fatal_error(cannot_assign_to_expression(span));
  return placeholder_simple_target(p);
}

// Stands in for the whole array once a fatal error is set. The element list still gets the arena,
// but the span is not filled in.
AssignmentTarget empty_array_target(ParserState& p) {
  ArrayAssignmentTarget* target = p.arena().make<ArrayAssignmentTarget>();
  target->elements = ArenaVector<AssignmentTargetMaybeDefault>(p.arena());
  return AssignmentTarget(target);
}

AssignmentTarget empty_object_target(ParserState& p) {
  ObjectAssignmentTarget* target = p.arena().make<ObjectAssignmentTarget>();
  target->properties = ArenaVector<AssignmentTargetProperty>(p.arena());
  return AssignmentTarget(target);
}

// Shared by array and object targets. An array passes `literals_allowed` as true, so `[...[a]] =
// x` is accepted, while an object passes false and `({...{a}} = x)` gets an error. `literal_start`
// is the start of the enclosing literal, not of the spread.
AssignmentTargetRest* rest_target(ParserState& p, SpreadElement* spread, bool literals_allowed,
                                  std::uint32_t literal_start) {
  Expression argument = spread->argument;
  Expression inner = innermost(argument);
  // The check looks through wrappers, but the conversion below takes the original argument and
  // applies its own rules. `[...([a])] = x` passes here and is then refused by
  // to_simple_assignment_target because of the parentheses.
  bool accepted =
      inner.is_identifier() || is_member(inner) ||
      (literals_allowed && (inner.is_array_expression() || inner.is_object_expression()));
  // This error is not set as fatal, so the rest node is still built from the argument.
  if (!accepted) p.push_error(invalid_rest_argument(argument.span()));
  AssignmentTargetRest* rest = p.arena().make<AssignmentTargetRest>();
  rest->span = spread->span;
  rest->target = to_assignment_target(p, argument);
  // The comma in `[...a,] = b` leaves no trace in the element list, so it is looked up by the
  // start of the literal. The lookup has to use the same position under which the comma was noted.
  if (std::optional<Span> comma = p.find_trailing_comma(literal_start)) {
    p.push_error(trailing_comma_not_allowed("A rest parameter or binding pattern", *comma));
  }
  return rest;
}

AssignmentTarget to_array_assignment_target(ParserState& p, ArrayExpression* array) {
  ArrayAssignmentTarget* target = p.arena().make<ArrayAssignmentTarget>();
  target->span = array->span;
  target->elements = ArenaVector<AssignmentTargetMaybeDefault>(p.arena());
  const std::uint32_t count = array->elements.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    ArrayExpressionElement element = array->elements[i];
    if (element.is_elision()) {
      // A hole keeps its slot, so later targets stay at their index: `[, a]` gives an absent entry
      // followed by `a`.
      target->elements.push(AssignmentTargetMaybeDefault::absent());
    } else if (element.is_spread_element()) {
      SpreadElement* spread = element.as_spread_element();
      // A spread must be the last element. In `[...a, b]` the count is 2 and the spread is at
      // index 0, so 1 != 2 stops the conversion, and targets collected so far are dropped with the
      // node.
      if (i + 1 != count) {
        p.set_fatal_error(spread_last_element(spread->span));
        return empty_array_target(p);
      }
      // The rest is held apart from the elements: `[a, ...b]` has one element and a rest.
      target->rest = rest_target(p, spread, true, array->span.start);
    } else {
      target->elements.push(to_assignment_target_maybe_default(p, element.as_expression()));
    }
  }
  return AssignmentTarget(target);
}

AssignmentTargetProperty to_assignment_target_property(ParserState& p, ObjectProperty* property) {
  // A shorthand such as `{ a }` serves as both key and target, so the binding is made from the key
  // and `value` is not read.
  if (property->shorthand) {
    if (!property->key.is_static_identifier()) {
      p.report_unexpected();
      return placeholder_assignment_target_property(p.arena());
    }
    IdentifierName* name = property->key.as_static_identifier();
    AssignmentTargetPropertyIdentifier* target =
        p.arena().make<AssignmentTargetPropertyIdentifier>();
    target->span = property->span;
    target->binding = IdentifierReference{name->span, name->name, ReferenceId()};
    // The default in `{ a = 1 }` is not part of an ordinary object expression. It is kept aside as
    // an assignment and found again by the start of the property, and only its right side is
    // needed here.
    if (AssignmentExpression* entry = p.take_cover_initialized_name(property->span.start)) {
      target->init = entry->right;
    }
    return AssignmentTargetProperty(target);
  }
  AssignmentTargetPropertyProperty* target = p.arena().make<AssignmentTargetPropertyProperty>();
  target->span = property->span;
  target->name = property->key;
  // The value may carry its own default or be a nested pattern: in `{ a: b = 1 }` the name is `a`
  // and the binding is `b` with default 1.
  target->binding = to_assignment_target_maybe_default(p, property->value);
  target->computed = property->computed;
  return AssignmentTargetProperty(target);
}

AssignmentTarget to_object_assignment_target(ParserState& p, ObjectExpression* object) {
  ObjectAssignmentTarget* target = p.arena().make<ObjectAssignmentTarget>();
  target->span = object->span;
  target->properties = ArenaVector<AssignmentTargetProperty>(p.arena());
  const std::uint32_t count = object->properties.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    ObjectPropertyKind property = object->properties[i];
    if (property.is_spread_property()) {
      SpreadElement* spread = property.as_spread_property();
      // Same rule as for arrays: anything after the spread is fatal and an empty target replaces
      // the partial one.
      if (i + 1 != count) {
        p.set_fatal_error(spread_last_element(spread->span));
        return empty_object_target(p);
      }
      target->rest = rest_target(p, spread, false, object->span.start);
    } else {
      target->properties.push(to_assignment_target_property(p, property.as_object_property()));
    }
  }
  return AssignmentTarget(target);
}

}  // namespace

// Only a bare literal becomes a pattern. One in parentheses falls through to the simple
// conversion, which rejects it. Nested patterns come back here through their elements, property
// values and rest arguments.
AssignmentTarget to_assignment_target(ParserState& p, Expression e) {
  if (e.is_array_expression()) return to_array_assignment_target(p, e.as_array_expression());
  if (e.is_object_expression()) return to_object_assignment_target(p, e.as_object_expression());
  return AssignmentTarget(to_simple_assignment_target(p, e));
}

// The loop repeats only for parentheses; the other cases return at once.
SimpleAssignmentTarget to_simple_assignment_target(ParserState& p, Expression e) {
  while (true) {
    switch (e.tag) {
      case ExpressionKind::Identifier:
        return SimpleAssignmentTarget(e.as_identifier());
      case ExpressionKind::ComputedMemberExpression:
        return SimpleAssignmentTarget(e.as_computed_member_expression());
      case ExpressionKind::StaticMemberExpression:
        return SimpleAssignmentTarget(e.as_static_member_expression());
      case ExpressionKind::PrivateFieldExpression:
        return SimpleAssignmentTarget(e.as_private_field_expression());
      case ExpressionKind::ParenthesizedExpression: {
        Expression inner = e.as_parenthesized_expression()->expression;
        // `([a]) = x` and `({a}) = x` are errors, whereas `((a)) = x` peels down to `a`. In
        // `(([a]))` the outer pair is peeled first, and the error then covers the inner pair.
        if (inner.is_array_expression() || inner.is_object_expression()) {
          return cannot_assign(p, e.span());
        }
        e = inner;
        continue;
      }
      case ExpressionKind::TSAsExpression:
      case ExpressionKind::TSSatisfiesExpression:
      case ExpressionKind::TSNonNullExpression:
      case ExpressionKind::TSTypeAssertion: {
        // The innermost expression decides whether the target is valid, but the wrapper node
        // itself is returned, so the types stay in the tree. `(a as T)! = x` yields the non-null
        // node, while `f() as T` is refused.
        Expression inner = innermost(e);
        if (!inner.is_identifier() && !is_member(inner)) return cannot_assign(p, e.span());
        switch (e.tag) {
          case ExpressionKind::TSAsExpression:
            return SimpleAssignmentTarget(e.as_ts_as_expression());
          case ExpressionKind::TSSatisfiesExpression:
            return SimpleAssignmentTarget(e.as_ts_satisfies_expression());
          case ExpressionKind::TSNonNullExpression:
            return SimpleAssignmentTarget(e.as_ts_non_null_expression());
          // Only the type assertion is left for this branch, since the outer case admits four
          // kinds and three are handled above.
          default:
            return SimpleAssignmentTarget(e.as_ts_type_assertion());
        }
      }
      case ExpressionKind::TSInstantiationExpression:
        p.set_fatal_error(invalid_assignment_target(e.span()));
        return placeholder_simple_target(p);
      default:
        return cannot_assign(p, e.span());
    }
  }
}

// Compares the end of the assertion with the one given by the caller. For `(a as T)` starting at 0
// the assertion ends at 7 and the parentheses at 8, so an `end` of 8 gives false; for `a as T`
// both are 6. When parentheses are kept as nodes, the kind test already fails.
bool is_bare_type_assertion(Expression e, std::uint32_t end) {
  // Without kept parentheses `(a as T)` is the assertion alone, which ends before the `)`.
  return (e.is_ts_as_expression() || e.is_ts_satisfies_expression() || e.is_ts_type_assertion()) &&
         e.span().end == end;
}

AssignmentTargetMaybeDefault to_assignment_target_maybe_default(ParserState& p, Expression e) {
  if (e.is_assignment_expression()) {
    AssignmentExpression* assignment = e.as_assignment_expression();
    // `[a += 1] = x` is reported, yet the conversion goes on and treats 1 as the default.
    if (assignment->op != AssignmentOperator::Assign) {
      p.push_error(improper_default_value_operator(assignment->span));
    }
    AssignmentTargetWithDefault* target = p.arena().make<AssignmentTargetWithDefault>();
    target->span = assignment->span;
    // The left side is already an assignment target, so it is taken over without another
    // conversion.
    target->binding = assignment->left;
    target->init = assignment->right;
    return AssignmentTargetMaybeDefault(target);
  }
  return AssignmentTargetMaybeDefault(to_assignment_target(p, e));
}

}  // namespace velk
