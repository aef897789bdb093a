// The builder walk over expressions, assignment targets, property keys, JSX and TypeScript
// types. The walk sets `current_reference_flags_` just before an identifier in a writing, type
// or exported position; entering the identifier consumes them.

#include "ast/generated/node_kind_of.h"
#include "semantic/semantic.h"

namespace velk {

namespace {

// The expression forms of the simple assignment targets that wrap an expression.
Expression simple_target_expression(SimpleAssignmentTarget target) {
  // Only the tag is translated here: the pointer is passed on unchanged, so the expression names
  // the same AST node as the target did. An `AssignmentTargetIdentifier` becomes an `Identifier`,
  // which the leaf visit enters as a plain identifier reference. Whatever has no case of its own
  // is taken to be a member expression, so a new kind of wrapping target needs its own case.
  switch (target.tag) {
    case SimpleAssignmentTargetKind::AssignmentTargetIdentifier:
      return Expression(ExpressionKind::Identifier, target.ptr);
    case SimpleAssignmentTargetKind::TSAsExpression:
      return Expression(ExpressionKind::TSAsExpression, target.ptr);
    case SimpleAssignmentTargetKind::TSSatisfiesExpression:
      return Expression(ExpressionKind::TSSatisfiesExpression, target.ptr);
    case SimpleAssignmentTargetKind::TSNonNullExpression:
      return Expression(ExpressionKind::TSNonNullExpression, target.ptr);
    case SimpleAssignmentTargetKind::TSTypeAssertion:
      return Expression(ExpressionKind::TSTypeAssertion, target.ptr);
    default:
      return Expression(target.as_member_expression());
  }
}

}  // namespace

// ---- Expressions ----------------------------------------------------------------------------

void SemanticBuilder::visit_expression(Expression expression) {
  // The walk goes down one operand with a loop and parks the open nodes on `expression_spine_`, so
  // a long chain grows the vector and not the call stack. For `a + b + c` both binary nodes are
  // entered and parked, `a` is visited as the leaf, then the inner node visits `b` and is left,
  // and the outer one visits `c` and is left. `base` marks where this call's entries start:
  // operands visited on the way call this method again on the same vector, and must not finish
  // entries parked by their callers.
  const std::size_t base = expression_spine_.size();
  Expression next;
  // `descend_expression_spine` has already entered the node when it returns true, so each parked
  // expression is still owed one `leave_node`. When it returns false it has entered nothing, and
  // the leaf visit does both the entering and the leaving.
  while (descend_expression_spine(expression, next)) {
    expression_spine_.push_back(expression);
    expression = next;
  }
  visit_expression_leaf(expression);
  while (expression_spine_.size() > base) {
    // The entry is copied and popped before it is finished, because finishing can visit further
    // operands that push onto the same vector, which may move its storage. A reference to the back
    // element would not survive that.
    Expression parked = expression_spine_.back();
    expression_spine_.pop_back();
    finish_expression_spine(parked);
  }
}

// Enters a chain node, visits whatever must come before its last or innermost operand, and hands
// that operand back in `next`. It returns false for the kinds that are not chains and leaves
// `next` untouched then. A form handled here must have its remaining children visited in
// `finish_expression_spine`, or they get no nodes at all.
bool SemanticBuilder::descend_expression_spine(Expression expression, Expression& next) {
  switch (expression.tag) {
    case ExpressionKind::BinaryExpression: {
      const BinaryExpression& binary = *expression.as_binary_expression();
      enter_node(NodeKind::BinaryExpression, expression.ptr);
      // `a ** b ** c` nests to the right: the left operand is visited on the way down.
      if (binary.op == BinaryOperator::Exponent) {
        // For `a ** b ** c` the outer node visits `a` with a nested call and goes on to `b ** c`,
        // which visits `b` and goes on to `c`. The nested call runs before the outer node is
        // parked, and its own `base` keeps it away from entries that are already on the spine.
        visit_expression(binary.left);
        next = binary.right;
        return true;
      }
      next = binary.left;
      return true;
    }
    case ExpressionKind::LogicalExpression:
      enter_node(NodeKind::LogicalExpression, expression.ptr);
      next = expression.as_logical_expression()->left;
      return true;
    case ExpressionKind::CallExpression:
      enter_node(NodeKind::CallExpression, expression.ptr);
      next = expression.as_call_expression()->callee;
      return true;
    case ExpressionKind::NewExpression:
      enter_node(NodeKind::NewExpression, expression.ptr);
      next = expression.as_new_expression()->callee;
      return true;
    case ExpressionKind::TaggedTemplateExpression:
      enter_node(NodeKind::TaggedTemplateExpression, expression.ptr);
      next = expression.as_tagged_template_expression()->tag;
      return true;
    case ExpressionKind::ComputedMemberExpression:
      // The object of an assigned member is only read.
      current_reference_flags_ &= static_cast<ReferenceFlags>(~REF_WRITE);
      enter_node(NodeKind::ComputedMemberExpression, expression.ptr);
      next = expression.as_computed_member_expression()->object;
      return true;
    case ExpressionKind::StaticMemberExpression:
      current_reference_flags_ &= static_cast<ReferenceFlags>(~REF_WRITE);
      enter_node(NodeKind::StaticMemberExpression, expression.ptr);
      next = expression.as_static_member_expression()->object;
      return true;
    case ExpressionKind::PrivateFieldExpression:
      current_reference_flags_ &= static_cast<ReferenceFlags>(~REF_WRITE);
      enter_node(NodeKind::PrivateFieldExpression, expression.ptr);
      next = expression.as_private_field_expression()->object;
      return true;
    case ExpressionKind::ParenthesizedExpression:
      // The wrappers from here on leave the pending flags alone, so in `(x) = 1` or `x! = 1` the
      // write still reaches the identifier inside. Code that sets or clears flags in these cases
      // would break such targets.
      enter_node(NodeKind::ParenthesizedExpression, expression.ptr);
      next = expression.as_parenthesized_expression()->expression;
      return true;
    case ExpressionKind::TSAsExpression:
      enter_node(NodeKind::TSAsExpression, expression.ptr);
      next = expression.as_ts_as_expression()->expression;
      return true;
    case ExpressionKind::TSSatisfiesExpression:
      enter_node(NodeKind::TSSatisfiesExpression, expression.ptr);
      next = expression.as_ts_satisfies_expression()->expression;
      return true;
    case ExpressionKind::TSNonNullExpression:
      enter_node(NodeKind::TSNonNullExpression, expression.ptr);
      next = expression.as_ts_non_null_expression()->expression;
      return true;
    case ExpressionKind::TSInstantiationExpression:
      enter_node(NodeKind::TSInstantiationExpression, expression.ptr);
      next = expression.as_ts_instantiation_expression()->expression;
      return true;
    case ExpressionKind::TSTypeAssertion:
      enter_node(NodeKind::TSTypeAssertion, expression.ptr);
      // In `<T>x` the type stands before the operand, so it is visited on the way down. `x as T`
      // and `x satisfies T` have it behind, and theirs waits for the way up.
      visit_ts_type(expression.as_ts_type_assertion()->type_annotation);
      next = expression.as_ts_type_assertion()->expression;
      return true;
    case ExpressionKind::ChainExpression:
      enter_node(NodeKind::ChainExpression, expression.ptr);
      // The element of a chain has its own tagged type. Turning it into an expression lets
      // `a?.b.c` go on in the same loop, through its member and call nodes, instead of starting a
      // nested walk.
      next = chain_element_to_expression(expression.as_chain_expression()->expression);
      return true;
    // The chains that nest to the right: what comes before the last field is visited on the way
    // down, and nothing is left for the way up.
    case ExpressionKind::AssignmentExpression: {
      const AssignmentExpression& assignment = *expression.as_assignment_expression();
      enter_node(NodeKind::AssignmentExpression, expression.ptr);
      // A compound assignment such as `a += b` uses the old value and stores a new one, so both
      // flags are set before the target is visited. For a plain `=` nothing is set here, since
      // `visit_simple_assignment_target` supplies `REF_WRITE` for each target it meets. That is
      // what lets `[a, b] = c` mark `a` and `b` separately, although entering `a` consumes the
      // flags.
      if (assignment.op != AssignmentOperator::Assign) {
        current_reference_flags_ = REF_READ | REF_WRITE;
      }
      visit_assignment_target(assignment.left);
      // The right side becomes the next step of the loop, so `a = b = c` enters two nodes, with
      // target `a` visited before the inner node is entered, and ends at the leaf `c`.
      next = assignment.right;
      return true;
    }
    case ExpressionKind::ConditionalExpression: {
      const ConditionalExpression& conditional = *expression.as_conditional_expression();
      enter_node(NodeKind::ConditionalExpression, expression.ptr);
      // The test and the consequent are complete before the loop moves to the alternate. A ladder
      // such as `a ? b : c ? d : e` therefore goes down its alternates without recursion, while a
      // conditional nested in the test or in the consequent does use a nested call.
      visit_expression(conditional.test);
      visit_expression(conditional.consequent);
      next = conditional.alternate;
      return true;
    }
    default:
      return false;
  }
}

// Does the second half of a parked node: it visits the children that follow the operand the loop
// went down into, then leaves the node. Entries come back innermost first, so in `f(x).g(y)` the
// argument `x` is visited before the name `g`, and `y` comes last.
void SemanticBuilder::finish_expression_spine(Expression expression) {
  switch (expression.tag) {
    case ExpressionKind::BinaryExpression: {
      const BinaryExpression& binary = *expression.as_binary_expression();
      // The right operand of `**` was already walked by the descent. This test has to agree with
      // the one in `descend_expression_spine`; if they differed, a right operand would be visited
      // twice or not at all.
      if (binary.op != BinaryOperator::Exponent) visit_expression(binary.right);
      break;
    }
    case ExpressionKind::LogicalExpression:
      visit_expression(expression.as_logical_expression()->right);
      break;
    case ExpressionKind::CallExpression: {
      const CallExpression& call = *expression.as_call_expression();
      // The callee was visited on the way down, so type arguments and then arguments follow it in
      // source order, as in `f<T>(x)`.
      visit_ts_type_parameter_instantiation(call.type_arguments);
      visit_arguments(call.arguments);
      break;
    }
    case ExpressionKind::NewExpression: {
      const NewExpression& call = *expression.as_new_expression();
      visit_ts_type_parameter_instantiation(call.type_arguments);
      visit_arguments(call.arguments);
      break;
    }
    case ExpressionKind::TaggedTemplateExpression: {
      const TaggedTemplateExpression& tagged = *expression.as_tagged_template_expression();
      visit_ts_type_parameter_instantiation(tagged.type_arguments);
      visit_template_literal(tagged.quasi);
      break;
    }
    case ExpressionKind::ComputedMemberExpression:
      // The index comes after the object, when the write flag of an assigned member has already
      // been cleared. In `a[i] = v` the name `i` is therefore not marked as written.
      visit_expression(expression.as_computed_member_expression()->expression);
      break;
    case ExpressionKind::StaticMemberExpression:
      // The property of a static member is a bare name and makes no identifier reference: `a.b`
      // refers to `a` alone.
      visit_identifier_name(expression.as_static_member_expression()->property);
      break;
    case ExpressionKind::PrivateFieldExpression:
      enter_leaf(NodeKind::PrivateIdentifier, &expression.as_private_field_expression()->field);
      break;
    case ExpressionKind::TSAsExpression:
      visit_ts_type(expression.as_ts_as_expression()->type_annotation);
      break;
    case ExpressionKind::TSSatisfiesExpression:
      visit_ts_type(expression.as_ts_satisfies_expression()->type_annotation);
      break;
    case ExpressionKind::TSInstantiationExpression:
      visit_ts_type_parameter_instantiation(
          expression.as_ts_instantiation_expression()->type_arguments);
      break;
    // Parenthesized, non-null, type assertion, chain, assignment and conditional nodes arrive here
    // with all their children visited, and only need to be left.
    default:
      break;
  }
  // The kind is worked out again from the tag and has to match the one the descent entered with,
  // because the spine keeps just the expression.
  leave_node(node_kind_of(expression), expression.ptr);
}

// Visits an expression that does not continue a chain, entering and leaving it completely before
// it returns. Operands go back through `visit_expression`, so each of them may start a chain of
// its own with its own `base`. Kinds without children use `enter_leaf`, which needs no matching
// `leave_node`.
void SemanticBuilder::visit_expression_leaf(Expression expression) {
  const void* node = expression.ptr;
  switch (expression.tag) {
    case ExpressionKind::BooleanLiteral:
    case ExpressionKind::NullLiteral:
    case ExpressionKind::NumericLiteral:
    case ExpressionKind::BigIntLiteral:
    case ExpressionKind::RegExpLiteral:
    case ExpressionKind::StringLiteral:
    case ExpressionKind::Super:
    case ExpressionKind::ThisExpression:
      enter_leaf(node_kind_of(expression), node);
      return;
    case ExpressionKind::Identifier:
      visit_identifier_reference(*expression.as_identifier());
      return;
    case ExpressionKind::TemplateLiteral:
      visit_template_literal(*expression.as_template_literal());
      return;
    case ExpressionKind::MetaProperty: {
      const MetaProperty& meta = *expression.as_meta_property();
      enter_node(NodeKind::MetaProperty, node);
      visit_identifier_name(meta.meta);
      visit_identifier_name(meta.property);
      leave_node(NodeKind::MetaProperty, node);
      return;
    }
    case ExpressionKind::ArrayExpression: {
      const ArrayExpression& array = *expression.as_array_expression();
      enter_node(NodeKind::ArrayExpression, node);
      for (const ArrayExpressionElement& element : array.elements) {
        if (element.tag == ArrayExpressionElementKind::SpreadElement) {
          const SpreadElement& spread = *element.as_spread_element();
          enter_node(NodeKind::SpreadElement, &spread);
          visit_expression(spread.argument);
          leave_node(NodeKind::SpreadElement, &spread);
        } else if (element.tag == ArrayExpressionElementKind::Elision) {
          // A hole as in `[a, , b]` still gets a node. It is keyed by the address of its slot in
          // the element list, so two holes in one array stay distinct.
          enter_leaf(NodeKind::Elision, &element);
        } else {
          visit_expression(element.as_expression());
        }
      }
      leave_node(NodeKind::ArrayExpression, node);
      return;
    }
    case ExpressionKind::ArrowFunctionExpression:
      visit_arrow_function(*expression.as_arrow_function_expression());
      return;
    case ExpressionKind::AwaitExpression:
      enter_node(NodeKind::AwaitExpression, node);
      visit_expression(expression.as_await_expression()->argument);
      leave_node(NodeKind::AwaitExpression, node);
      return;
    case ExpressionKind::ClassExpression:
      visit_class(*expression.as_class_expression());
      return;
    case ExpressionKind::FunctionExpression:
      // The function is visited by shared code, and the scope flags passed along say what sort of
      // scope it opens. It enters its own node, as arrows and classes do, so nothing is entered
      // here.
      visit_function(*expression.as_function_expression(), SCOPE_FUNCTION);
      return;
    case ExpressionKind::ImportExpression: {
      const ImportExpression& import = *expression.as_import_expression();
      enter_node(NodeKind::ImportExpression, node);
      visit_expression(import.source);
      // `import(x)` has no second argument, and an absent expression must not be passed to
      // `visit_expression`: it is no valid operand for the walk. The argument of a bare `yield` is
      // checked for the same reason.
      if (!import.options.is_absent()) visit_expression(import.options);
      leave_node(NodeKind::ImportExpression, node);
      return;
    }
    case ExpressionKind::ObjectExpression: {
      const ObjectExpression& object = *expression.as_object_expression();
      enter_node(NodeKind::ObjectExpression, node);
      for (const ObjectPropertyKind& property : object.properties) {
        if (property.tag == ObjectPropertyKindTag::ObjectProperty) {
          const ObjectProperty& value = *property.as_object_property();
          enter_node(NodeKind::ObjectProperty, &value);
          // The key comes before the value, so in `{ [k]: v }` the reference to `k` is entered
          // before the one to `v`. A plain key such as `a` in `{ a: v }` makes a name node and no
          // reference.
          visit_property_key(value.key);
          visit_expression(value.value);
          leave_node(NodeKind::ObjectProperty, &value);
        } else {
          const SpreadElement& spread = *property.as_spread_property();
          enter_node(NodeKind::SpreadElement, &spread);
          visit_expression(spread.argument);
          leave_node(NodeKind::SpreadElement, &spread);
        }
      }
      leave_node(NodeKind::ObjectExpression, node);
      return;
    }
    case ExpressionKind::SequenceExpression:
      enter_node(NodeKind::SequenceExpression, node);
      for (Expression item : expression.as_sequence_expression()->expressions) {
        visit_expression(item);
      }
      leave_node(NodeKind::SequenceExpression, node);
      return;
    case ExpressionKind::UnaryExpression:
      enter_node(NodeKind::UnaryExpression, node);
      visit_expression(expression.as_unary_expression()->argument);
      leave_node(NodeKind::UnaryExpression, node);
      return;
    case ExpressionKind::UpdateExpression:
      enter_node(NodeKind::UpdateExpression, node);
      // `i++` reads the old value and stores a new one. The flags must be set before the target is
      // visited, because `visit_simple_assignment_target` would otherwise reduce them to a bare
      // write. In `a.i++` the member case then removes the write and `a` keeps `REF_READ`.
      current_reference_flags_ = REF_READ | REF_WRITE;
      visit_simple_assignment_target(expression.as_update_expression()->argument);
      leave_node(NodeKind::UpdateExpression, node);
      return;
    case ExpressionKind::YieldExpression: {
      const YieldExpression& yield = *expression.as_yield_expression();
      enter_node(NodeKind::YieldExpression, node);
      if (!yield.argument.is_absent()) visit_expression(yield.argument);
      leave_node(NodeKind::YieldExpression, node);
      return;
    }
    case ExpressionKind::PrivateInExpression: {
      const PrivateInExpression& in = *expression.as_private_in_expression();
      enter_node(NodeKind::PrivateInExpression, node);
      // In `#x in obj` the left side is a private name and not an expression, so it is entered as
      // a leaf and nothing is looked up as a variable.
      enter_leaf(NodeKind::PrivateIdentifier, &in.left);
      visit_expression(in.right);
      leave_node(NodeKind::PrivateInExpression, node);
      return;
    }
    case ExpressionKind::JSXElement:
      visit_jsx_element(*expression.as_jsx_element());
      return;
    case ExpressionKind::JSXFragment:
      visit_jsx_fragment(*expression.as_jsx_fragment());
      return;
    case ExpressionKind::V8IntrinsicExpression: {
      const V8IntrinsicExpression& intrinsic = *expression.as_v8_intrinsic_expression();
      enter_node(NodeKind::V8IntrinsicExpression, node);
      visit_identifier_name(intrinsic.name);
      visit_arguments(intrinsic.arguments);
      leave_node(NodeKind::V8IntrinsicExpression, node);
      return;
    }
    default:
      // Every chain form is walked by `visit_expression`'s loop.
      fatal_error("a chain expression reached the leaf visit");
  }
}

// Each argument gets an `Argument` node of its own around the actual expression, keyed by the
// address of its slot in the list. `f(x, ...y)` gives one `Argument` holding the reference `x` and
// another holding a `SpreadElement` with `y`. Code that looks for the call from an argument must
// therefore climb one level more.
void SemanticBuilder::visit_arguments(const ArenaVector<Argument>& arguments) {
  for (const Argument& argument : arguments) {
    enter_node(NodeKind::Argument, &argument);
    if (argument.tag == ArgumentKind::SpreadElement) {
      const SpreadElement& spread = *argument.as_spread_element();
      enter_node(NodeKind::SpreadElement, &spread);
      visit_expression(spread.argument);
      leave_node(NodeKind::SpreadElement, &spread);
    } else {
      visit_expression(argument.as_expression());
    }
    leave_node(NodeKind::Argument, &argument);
  }
}

// All text pieces are entered first and the expressions after them, so the node order is not the
// source order. A literal with the pieces `p`, `q`, `r` around `x` and `y` gives `p`, `q`, `r`,
// `x`, `y`.
void SemanticBuilder::visit_template_literal(const TemplateLiteral& literal) {
  enter_node(NodeKind::TemplateLiteral, &literal);
  for (const TemplateElement& quasi : literal.quasis) enter_leaf(NodeKind::TemplateElement, &quasi);
  for (Expression expression : literal.expressions) visit_expression(expression);
  leave_node(NodeKind::TemplateLiteral, &literal);
}

// Entering this leaf is what uses up `current_reference_flags_`. A caller that sets flags must
// make sure that no other identifier is entered in between, or that one takes them instead.
void SemanticBuilder::visit_identifier_reference(const IdentifierReference& identifier) {
  enter_leaf(NodeKind::IdentifierReference, &identifier);
}

// Used for names that stand for themselves, such as properties, labels and the parts of
// `new.target`. These must not go through `visit_identifier_reference`, which would treat them as
// uses of a variable.
void SemanticBuilder::visit_identifier_name(const IdentifierName& name) {
  enter_leaf(NodeKind::IdentifierName, &name);
}

void SemanticBuilder::visit_string_literal(const StringLiteral& literal) {
  enter_leaf(NodeKind::StringLiteral, &literal);
}

void SemanticBuilder::visit_property_key(PropertyKey key) {
  switch (key.tag) {
    case PropertyKeyKind::StaticIdentifier:
      visit_identifier_name(*key.as_static_identifier());
      return;
    case PropertyKeyKind::PrivateIdentifier:
      enter_leaf(NodeKind::PrivateIdentifier, key.as_private_identifier());
      return;
    // Computed keys and literal keys such as `"a"` or `1` are ordinary expressions, so identifiers
    // inside a computed key become references.
    default:
      visit_expression(key.as_expression());
      return;
  }
}

// ---- Assignment targets ---------------------------------------------------------------------

void SemanticBuilder::visit_assignment_target(AssignmentTarget target) {
  // The two patterns only pass the walk on to the targets inside them. `REF_WRITE` is set at each
  // simple target, never for a whole pattern, because the first identifier entered would use it
  // up.
  switch (target.tag) {
    case AssignmentTargetKind::ArrayAssignmentTarget:
      visit_array_assignment_target(*target.as_array_assignment_target());
      return;
    case AssignmentTargetKind::ObjectAssignmentTarget:
      visit_object_assignment_target(*target.as_object_assignment_target());
      return;
    default:
      visit_simple_assignment_target(target.as_simple_assignment_target());
      return;
  }
}

void SemanticBuilder::visit_assignment_target_maybe_default(AssignmentTargetMaybeDefault target) {
  if (target.tag == AssignmentTargetMaybeDefaultKind::AssignmentTargetWithDefault) {
    const AssignmentTargetWithDefault& with_default = *target.as_assignment_target_with_default();
    enter_node(NodeKind::AssignmentTargetWithDefault, &with_default);
    // The target must be visited before its default. In `[a = b] = c` the write flag is set and
    // consumed at `a`, so by the time `b` is entered it is a normal read.
    visit_assignment_target(with_default.binding);
    visit_expression(with_default.init);
    leave_node(NodeKind::AssignmentTargetWithDefault, &with_default);
    return;
  }
  visit_assignment_target(target.as_assignment_target());
}

void SemanticBuilder::visit_simple_assignment_target(SimpleAssignmentTarget target) {
  // Keeps `REF_READ | REF_WRITE` from a compound assignment or an update, and turns anything else
  // into a plain write. This is an assignment and not an added bit, so flags without the write bit
  // do not leak into the target.
  if ((current_reference_flags_ & REF_WRITE) == 0) current_reference_flags_ = REF_WRITE;
  if (target.tag == SimpleAssignmentTargetKind::TSTypeAssertion) {
    const TSTypeAssertion& assertion = *target.as_ts_type_assertion();
    enter_node(NodeKind::TSTypeAssertion, &assertion);
    // The type's references stay type references; the target's flags wait for the expression.
    ReferenceFlags pending = current_reference_flags_;
    current_reference_flags_ = 0;
    visit_ts_type(assertion.type_annotation);
    current_reference_flags_ = pending;
    visit_expression(assertion.expression);
    leave_node(NodeKind::TSTypeAssertion, &assertion);
    return;
  }
  visit_expression(simple_target_expression(target));
}

void SemanticBuilder::visit_array_assignment_target(const ArrayAssignmentTarget& target) {
  enter_node(NodeKind::ArrayAssignmentTarget, &target);
  for (const AssignmentTargetMaybeDefault& element : target.elements) {
    // Holes are skipped without a node, so `[, a] = b` produces an entry for `a` alone. An array
    // expression differs here: its holes become `Elision` leaves.
    if (!element.is_absent()) visit_assignment_target_maybe_default(element);
  }
  if (target.rest != nullptr) {
    // The rest part may itself be a pattern, as in `[a, ...[b, c]] = d`, so it goes through the
    // general target visit. It comes last because it stands last in the source.
    enter_node(NodeKind::AssignmentTargetRest, target.rest);
    visit_assignment_target(target.rest->target);
    leave_node(NodeKind::AssignmentTargetRest, target.rest);
  }
  leave_node(NodeKind::ArrayAssignmentTarget, &target);
}

void SemanticBuilder::visit_object_assignment_target(const ObjectAssignmentTarget& target) {
  enter_node(NodeKind::ObjectAssignmentTarget, &target);
  for (const AssignmentTargetProperty& property : target.properties) {
    if (property.tag == AssignmentTargetPropertyKind::AssignmentTargetPropertyIdentifier) {
      const AssignmentTargetPropertyIdentifier& shorthand =
          *property.as_assignment_target_property_identifier();
      enter_node(NodeKind::AssignmentTargetPropertyIdentifier, &shorthand);
      // The shorthand binding is a bare identifier and does not pass through
      // `visit_simple_assignment_target`, so the write flag is set here. In `({ a = b } = c)`, `a`
      // takes it and the default `b` is visited afterwards as a read.
      current_reference_flags_ = REF_WRITE;
      visit_identifier_reference(shorthand.binding);
      if (!shorthand.init.is_absent()) visit_expression(shorthand.init);
      leave_node(NodeKind::AssignmentTargetPropertyIdentifier, &shorthand);
    } else {
      const AssignmentTargetPropertyProperty& named =
          *property.as_assignment_target_property_property();
      enter_node(NodeKind::AssignmentTargetPropertyProperty, &named);
      // The key is visited before any write flag is set for this property. In `({ [k]: v } = o)`,
      // `k` is thus a read, and the flag is set only once the walk arrives at `v`.
      visit_property_key(named.name);
      visit_assignment_target_maybe_default(named.binding);
      leave_node(NodeKind::AssignmentTargetPropertyProperty, &named);
    }
  }
  if (target.rest != nullptr) {
    enter_node(NodeKind::AssignmentTargetRest, target.rest);
    visit_assignment_target(target.rest->target);
    leave_node(NodeKind::AssignmentTargetRest, target.rest);
  }
  leave_node(NodeKind::ObjectAssignmentTarget, &target);
}

// ---- JSX ------------------------------------------------------------------------------------

void SemanticBuilder::visit_jsx_element(const JSXElement& element) {
  // The flag is only ever raised here and in `visit_jsx_fragment`, so a single element anywhere,
  // even one nested in an attribute value, marks the whole walk.
  saw_jsx_ = true;
  enter_node(NodeKind::JSXElement, &element);
  const JSXOpeningElement& opening = *element.opening_element;
  enter_node(NodeKind::JSXOpeningElement, &opening);
  // The name, the type arguments and the attributes all lie inside the opening element node. The
  // children are visited after that node is left, and so hang directly below the `JSXElement`.
  visit_jsx_element_name(opening.name);
  visit_ts_type_parameter_instantiation(opening.type_arguments);
  for (const JSXAttributeItem& item : opening.attributes) {
    if (item.tag == JSXAttributeItemKind::SpreadAttribute) {
      const JSXSpreadAttribute& spread = *item.as_spread_attribute();
      enter_node(NodeKind::JSXSpreadAttribute, &spread);
      visit_expression(spread.argument);
      leave_node(NodeKind::JSXSpreadAttribute, &spread);
      continue;
    }
    const JSXAttribute& attribute = *item.as_attribute();
    enter_node(NodeKind::JSXAttribute, &attribute);
    if (attribute.name.tag == JSXAttributeNameKind::Identifier) {
      enter_leaf(NodeKind::JSXIdentifier, attribute.name.as_identifier());
    } else {
      const JSXNamespacedName& name = *attribute.name.as_namespaced_name();
      enter_node(NodeKind::JSXNamespacedName, &name);
      enter_leaf(NodeKind::JSXIdentifier, &name.namespace_part);
      enter_leaf(NodeKind::JSXIdentifier, &name.name);
      leave_node(NodeKind::JSXNamespacedName, &name);
    }
    // An attribute without a value, as in `<input disabled />`, has no usable tag, so absence is
    // checked before the switch.
    if (!attribute.value.is_absent()) {
      switch (attribute.value.tag) {
        case JSXAttributeValueKind::StringLiteral:
          visit_string_literal(*attribute.value.as_string_literal());
          break;
        case JSXAttributeValueKind::ExpressionContainer:
          visit_jsx_expression_container(*attribute.value.as_expression_container());
          break;
        case JSXAttributeValueKind::Element:
          visit_jsx_element(*attribute.value.as_element());
          break;
        case JSXAttributeValueKind::Fragment:
          visit_jsx_fragment(*attribute.value.as_fragment());
          break;
      }
    }
    leave_node(NodeKind::JSXAttribute, &attribute);
  }
  leave_node(NodeKind::JSXOpeningElement, &opening);
  for (const JSXChild& child : element.children) visit_jsx_child(child);
  // A self-closing element has no closing part. Where there is one, its name is visited again, so
  // `<Foo></Foo>` makes two references to `Foo`, not one.
  if (element.closing_element != nullptr) {
    enter_node(NodeKind::JSXClosingElement, element.closing_element);
    visit_jsx_element_name(element.closing_element->name);
    leave_node(NodeKind::JSXClosingElement, element.closing_element);
  }
  leave_node(NodeKind::JSXElement, &element);
}

void SemanticBuilder::visit_jsx_fragment(const JSXFragment& fragment) {
  saw_jsx_ = true;
  enter_node(NodeKind::JSXFragment, &fragment);
  // The opening and closing parts of a fragment are held by value and carry no name or attributes,
  // so they are leaves and need no null check. An element's closing part is a pointer that may be
  // null.
  enter_leaf(NodeKind::JSXOpeningFragment, &fragment.opening_fragment);
  for (const JSXChild& child : fragment.children) visit_jsx_child(child);
  enter_leaf(NodeKind::JSXClosingFragment, &fragment.closing_fragment);
  leave_node(NodeKind::JSXFragment, &fragment);
}

// Elements nest through this method and `visit_jsx_element` by plain recursion. Unlike the
// operator chains, the depth of JSX nesting is therefore the depth of the call stack.
void SemanticBuilder::visit_jsx_child(const JSXChild& child) {
  switch (child.tag) {
    case JSXChildKind::Text:
      enter_leaf(NodeKind::JSXText, child.as_text());
      return;
    case JSXChildKind::Element:
      visit_jsx_element(*child.as_element());
      return;
    case JSXChildKind::Fragment:
      visit_jsx_fragment(*child.as_fragment());
      return;
    case JSXChildKind::ExpressionContainer:
      visit_jsx_expression_container(*child.as_expression_container());
      return;
    case JSXChildKind::Spread: {
      const JSXSpreadChild& spread = *child.as_spread();
      enter_node(NodeKind::JSXSpreadChild, &spread);
      visit_expression(spread.expression);
      leave_node(NodeKind::JSXSpreadChild, &spread);
      return;
    }
  }
}

void SemanticBuilder::visit_jsx_expression_container(const JSXExpressionContainer& container) {
  enter_node(NodeKind::JSXExpressionContainer, &container);
  if (container.expression.tag == JSXExpressionKind::EmptyExpression) {
    // For `{}` or a container with just a comment there is no separate expression to point to. The
    // address of the `expression` field serves as the identity of the leaf.
    enter_leaf(NodeKind::JSXEmptyExpression, &container.expression);
  } else {
    visit_expression(container.expression.as_expression());
  }
  leave_node(NodeKind::JSXExpressionContainer, &container);
}

// The tag decides whether a name is a use of a variable. `Identifier`, for names such as `div`,
// gives a `JSXIdentifier` leaf and no reference, while `IdentifierReference`, for components such
// as `Foo`, is entered as a reference. The split is made before this walk and is only followed
// here.
void SemanticBuilder::visit_jsx_element_name(JSXElementName name) {
  switch (name.tag) {
    case JSXElementNameKind::Identifier:
      enter_leaf(NodeKind::JSXIdentifier, name.as_identifier());
      return;
    case JSXElementNameKind::IdentifierReference:
      visit_identifier_reference(*name.as_identifier_reference());
      return;
    case JSXElementNameKind::NamespacedName: {
      const JSXNamespacedName& namespaced = *name.as_namespaced_name();
      enter_node(NodeKind::JSXNamespacedName, &namespaced);
      enter_leaf(NodeKind::JSXIdentifier, &namespaced.namespace_part);
      enter_leaf(NodeKind::JSXIdentifier, &namespaced.name);
      leave_node(NodeKind::JSXNamespacedName, &namespaced);
      return;
    }
    case JSXElementNameKind::MemberExpression:
      visit_jsx_member_expression(*name.as_member_expression());
      return;
    case JSXElementNameKind::ThisExpression:
      enter_leaf(NodeKind::ThisExpression, name.as_this_expression());
      return;
  }
}

void SemanticBuilder::visit_jsx_member_expression(const JSXMemberExpression& member) {
  // `<a.b.c.d>` nests to the left; walk down the objects with a loop.
  absl::InlinedVector<const JSXMemberExpression*, 8, HeapAllocator<const JSXMemberExpression*>>
      chain;
  const JSXMemberExpression* current = &member;
  while (true) {
    // For `<a.b.c>` the loop enters the node for `a.b.c`, then the one for `a.b`, and stops
    // because the object of that one is no member expression. It then visits `a`, enters `b` and
    // leaves the inner node, and enters `c` and leaves the outer one. The list can be local, since
    // nothing visited here comes back to it.
    enter_node(NodeKind::JSXMemberExpression, current);
    chain.push_back(current);
    if (current->object.tag != JSXMemberExpressionObjectKind::MemberExpression) break;
    current = current->object.as_member_expression();
  }
  // `current` is now the innermost link, whose object is either an identifier or `this`. Only this
  // first part is a reference; the properties after it are plain `JSXIdentifier` leaves.
  const JSXMemberExpressionObject& object = current->object;
  if (object.tag == JSXMemberExpressionObjectKind::IdentifierReference) {
    visit_identifier_reference(*object.as_identifier_reference());
  } else {
    enter_leaf(NodeKind::ThisExpression, object.as_this_expression());
  }
  while (!chain.empty()) {
    const JSXMemberExpression* link = chain.back();
    chain.pop_back();
    enter_leaf(NodeKind::JSXIdentifier, &link->property);
    leave_node(NodeKind::JSXMemberExpression, link);
  }
}

// ---- TypeScript types -----------------------------------------------------------------------

void SemanticBuilder::visit_ts_type_annotation(const TSTypeAnnotation* annotation) {
  // Callers pass optional annotations straight in, such as the return type of a signature or the
  // type of a property, so a null pointer means that nothing was written and no node is made.
  if (annotation == nullptr) return;
  enter_node(NodeKind::TSTypeAnnotation, annotation);
  visit_ts_type(annotation->type_annotation);
  leave_node(NodeKind::TSTypeAnnotation, annotation);
}

void SemanticBuilder::visit_ts_type(TSType type) {
  // `T[][]` and `T[A][B]` nest to the left: walk down with a loop.
  const std::size_t base = type_spine_.size();
  while (type.tag == TSTypeKind::TSArrayType || type.tag == TSTypeKind::TSIndexedAccessType) {
    enter_node(node_kind_of(type), type.ptr);
    type_spine_.push_back(type);
    type = type.tag == TSTypeKind::TSArrayType ? type.as_ts_array_type()->element_type
                                               : type.as_ts_indexed_access_type()->object_type;
  }
  const void* node = type.ptr;
  // The kind is taken after the loop, when `type` is the innermost element and no longer the
  // argument of the call.
  const NodeKind kind = node_kind_of(type);
  // Each case must end with `break` and not with `return`: the parked types are finished after the
  // switch, and returning early would leave their nodes open and their entries on the spine. There
  // is no default, so a new kind of type needs a case here to get a node.
  switch (type.tag) {
    case TSTypeKind::TSAnyKeyword:
    case TSTypeKind::TSBigIntKeyword:
    case TSTypeKind::TSBooleanKeyword:
    case TSTypeKind::TSIntrinsicKeyword:
    case TSTypeKind::TSNeverKeyword:
    case TSTypeKind::TSNullKeyword:
    case TSTypeKind::TSNumberKeyword:
    case TSTypeKind::TSObjectKeyword:
    case TSTypeKind::TSStringKeyword:
    case TSTypeKind::TSSymbolKeyword:
    case TSTypeKind::TSThisType:
    case TSTypeKind::TSUndefinedKeyword:
    case TSTypeKind::TSUnknownKeyword:
    case TSTypeKind::TSVoidKeyword:
    case TSTypeKind::JSDocUnknownType:
      enter_leaf(kind, node);
      break;
    case TSTypeKind::TSTypeOperator:
      enter_node(kind, node);
      visit_ts_type(type.as_ts_type_operator()->type_annotation);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSParenthesizedType:
      enter_node(kind, node);
      visit_ts_type(type.as_ts_parenthesized_type()->type_annotation);
      leave_node(kind, node);
      break;
    case TSTypeKind::JSDocNullableType:
      enter_node(kind, node);
      visit_ts_type(type.as_jsdoc_nullable_type()->type_annotation);
      leave_node(kind, node);
      break;
    case TSTypeKind::JSDocNonNullableType:
      enter_node(kind, node);
      visit_ts_type(type.as_jsdoc_non_nullable_type()->type_annotation);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSUnionType:
      enter_node(kind, node);
      for (TSType member : type.as_ts_union_type()->types) visit_ts_type(member);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSIntersectionType:
      enter_node(kind, node);
      for (TSType member : type.as_ts_intersection_type()->types) visit_ts_type(member);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSTypeReference: {
      const TSTypeReference& reference = *type.as_ts_type_reference();
      enter_node(kind, node);
      // The name comes before its type arguments, so `Map<K, V>` enters the reference `Map` first
      // and then `K` and `V`.
      visit_ts_type_name(reference.type_name);
      visit_ts_type_parameter_instantiation(reference.type_arguments);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSTypeQuery: {
      const TSTypeQuery& query = *type.as_ts_type_query();
      enter_node(kind, node);
      // The operand of `typeof` is either a name such as `a.b` or an import type, as in `typeof
      // import("m")`. The type arguments belong to the query itself and follow in both cases.
      if (query.expr_name.tag == TSTypeQueryExprNameKind::TSImportType) {
        visit_ts_import_type(*query.expr_name.as_ts_import_type());
      } else {
        visit_ts_type_name(query.expr_name.as_ts_type_name());
      }
      visit_ts_type_parameter_instantiation(query.type_arguments);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSImportType:
      // No node is entered here because `visit_ts_import_type` enters its own. It is also called
      // for `typeof import("m")`, and both uses get the same subtree.
      visit_ts_import_type(*type.as_ts_import_type());
      break;
    case TSTypeKind::TSLiteralType:
      enter_node(kind, node);
      visit_ts_literal(type.as_ts_literal_type()->literal);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSTemplateLiteralType: {
      const TSTemplateLiteralType& literal = *type.as_ts_template_literal_type();
      enter_node(kind, node);
      // As with template literals in expressions, the text pieces come first and the types between
      // them afterwards.
      for (const TemplateElement& quasi : literal.quasis) {
        enter_leaf(NodeKind::TemplateElement, &quasi);
      }
      for (TSType member : literal.types) visit_ts_type(member);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSTupleType:
      enter_node(kind, node);
      for (TSTupleElement element : type.as_ts_tuple_type()->element_types) {
        visit_ts_tuple_element(element);
      }
      leave_node(kind, node);
      break;
    case TSTypeKind::TSNamedTupleMember: {
      const TSNamedTupleMember& member = *type.as_ts_named_tuple_member();
      enter_node(kind, node);
      visit_identifier_name(member.label);
      // The element goes through the tuple visit and not straight to `visit_ts_type`, because a
      // named member can wrap a rest type, as in `[...items: T[]]`. The label is only a name and
      // refers to nothing.
      visit_ts_tuple_element(member.element_type);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSTypeLiteral:
      enter_node(kind, node);
      for (TSSignature signature : type.as_ts_type_literal()->members) {
        visit_ts_signature(signature);
      }
      leave_node(kind, node);
      break;
    case TSTypeKind::TSTypePredicate: {
      const TSTypePredicate& predicate = *type.as_ts_type_predicate();
      enter_node(kind, node);
      if (predicate.parameter_name.tag == TSTypePredicateNameKind::This) {
        // `this is T` has no identifier to enter, so the leaf is keyed by the address of the name
        // field itself.
        enter_leaf(NodeKind::TSThisType, &predicate.parameter_name);
      } else {
        // `value is T` names a parameter of its signature: a value read as a type, like
        // `typeof value`.
        current_reference_flags_ = REF_VALUE_AS_TYPE;
        visit_identifier_reference(*predicate.parameter_name.as_identifier());
      }
      // `asserts value` has no type behind it; the annotation is null then, and the call does
      // nothing.
      visit_ts_type_annotation(predicate.type_annotation);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSInferType:
      enter_node(kind, node);
      // `infer U` introduces `U` instead of using it, so it is visited as a type parameter and not
      // as a type name.
      visit_ts_type_parameter(*type.as_ts_infer_type()->type_parameter);
      leave_node(kind, node);
      break;
    case TSTypeKind::TSConditionalType: {
      const TSConditionalType& conditional = *type.as_ts_conditional_type();
      enter_node(kind, node);
      // The checked type is outside the scope on purpose. In `T extends (infer U)[] ? U : X` the
      // name `U` is introduced by the `extends` part and can be used in the true branch only. The
      // scope therefore covers just those two, and the false branch is visited after it has
      // closed. Widening it would let `X` or `T` resolve to an inferred name.
      visit_ts_type(conditional.check_type);
      enter_scope(inherited_strict() | SCOPE_TS_CONDITIONAL_TYPE);
      visit_ts_type(conditional.extends_type);
      visit_ts_type(conditional.true_type);
      leave_scope();
      visit_ts_type(conditional.false_type);
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSMappedType: {
      const TSMappedType& mapped = *type.as_ts_mapped_type();
      enter_node(kind, node);
      // The scope holds the parameter `K` of `{ [K in Keys as Name]: Type }`. The parameter is
      // visited first, and both the `as` clause and the value type may use it, so they are visited
      // before the scope closes. Either may be missing.
      enter_scope(inherited_strict());
      visit_ts_type_parameter(*mapped.type_parameter);
      if (!mapped.name_type.is_absent()) visit_ts_type(mapped.name_type);
      if (!mapped.type_annotation.is_absent()) visit_ts_type(mapped.type_annotation);
      leave_scope();
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSFunctionType: {
      const TSFunctionType& function = *type.as_ts_function_type();
      enter_node(kind, node);
      // The scope opens before the type parameters, so that in `<T>(x: T) => T` the parameter
      // types and the return type can see `T`, while nothing outside can. The scope is closed
      // before the node is left, which keeps the two nested properly.
      enter_scope(inherited_strict());
      visit_ts_type_parameter_declaration(function.type_parameters);
      visit_ts_this_parameter(function.this_param);
      visit_formal_parameters(*function.params);
      visit_ts_type_annotation(function.return_type);
      leave_scope();
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSConstructorType: {
      const TSConstructorType& constructor = *type.as_ts_constructor_type();
      enter_node(kind, node);
      enter_scope(inherited_strict());
      visit_ts_type_parameter_declaration(constructor.type_parameters);
      // A constructor type has no `this` parameter to visit, which is the one difference from a
      // function type in the steps between opening and closing the scope.
      visit_formal_parameters(*constructor.params);
      visit_ts_type_annotation(constructor.return_type);
      leave_scope();
      leave_node(kind, node);
      break;
    }
    case TSTypeKind::TSArrayType:
    case TSTypeKind::TSIndexedAccessType:
      fatal_error("a chain type reached the leaf visit");
  }
  // The parked types are finished from the innermost outwards. An array type has nothing left to
  // visit, whereas an indexed access still owes its index. As in the expression walk, the entry is
  // popped before the nested visit can push onto the same vector.
  while (type_spine_.size() > base) {
    TSType parked = type_spine_.back();
    type_spine_.pop_back();
    if (parked.tag == TSTypeKind::TSIndexedAccessType) {
      visit_ts_type(parked.as_ts_indexed_access_type()->index_type);
    }
    leave_node(node_kind_of(parked), parked.ptr);
  }
}

// Literal types reuse the node kinds of the literal expressions, so the `"a"` in a type and the
// one in a value differ only by their `TSLiteralType` parent.
void SemanticBuilder::visit_ts_literal(TSLiteral literal) {
  switch (literal.tag) {
    case TSLiteralKind::BooleanLiteral:
      enter_leaf(NodeKind::BooleanLiteral, literal.ptr);
      return;
    case TSLiteralKind::NumericLiteral:
      enter_leaf(NodeKind::NumericLiteral, literal.ptr);
      return;
    case TSLiteralKind::BigIntLiteral:
      enter_leaf(NodeKind::BigIntLiteral, literal.ptr);
      return;
    case TSLiteralKind::StringLiteral:
      enter_leaf(NodeKind::StringLiteral, literal.ptr);
      return;
    case TSLiteralKind::TemplateLiteral:
      visit_template_literal(*literal.as_template_literal());
      return;
    case TSLiteralKind::UnaryExpression:
      // A negative number such as `-1` in a type is a unary expression around a literal, so its
      // operand goes through the expression walk.
      enter_node(NodeKind::UnaryExpression, literal.ptr);
      visit_expression(literal.as_unary_expression()->argument);
      leave_node(NodeKind::UnaryExpression, literal.ptr);
      return;
  }
}

void SemanticBuilder::visit_ts_tuple_element(TSTupleElement element) {
  switch (element.tag) {
    case TSTupleElementKind::TSOptionalType:
      enter_node(NodeKind::TSOptionalType, element.ptr);
      visit_ts_type(element.as_ts_optional_type()->type_annotation);
      leave_node(NodeKind::TSOptionalType, element.ptr);
      return;
    case TSTupleElementKind::TSRestType:
      enter_node(NodeKind::TSRestType, element.ptr);
      visit_ts_type(element.as_ts_rest_type()->type_annotation);
      leave_node(NodeKind::TSRestType, element.ptr);
      return;
    default:
      // Anything that is neither optional nor rest is an ordinary type, including a named member,
      // which `visit_ts_type` handles and sends back here for its own element.
      visit_ts_type(element.as_ts_type());
      return;
  }
}

void SemanticBuilder::visit_ts_import_type(const TSImportType& type) {
  enter_node(NodeKind::TSImportType, &type);
  visit_ts_type(type.argument);
  if (type.options != nullptr) {
    // The options are stored as a pointer to an object expression and carry no tag. The tag is
    // added here so that the general expression walk can take them.
    visit_expression(Expression(ExpressionKind::ObjectExpression, type.options));
  }
  if (!type.qualifier.is_absent()) visit_ts_import_type_qualifier(type.qualifier);
  visit_ts_type_parameter_instantiation(type.type_arguments);
  leave_node(NodeKind::TSImportType, &type);
}

void SemanticBuilder::visit_ts_import_type_qualifier(TSImportTypeQualifier qualifier) {
  // Every part of the qualifier is a name and not a reference: in `import("m").A.B` both `A` and
  // `B` are looked up in the module, not in the surrounding scopes. The left side is visited by
  // recursion, so `A` comes before `B`, inside the node for `A.B`.
  if (qualifier.tag == TSImportTypeQualifierKind::Identifier) {
    visit_identifier_name(*qualifier.as_identifier());
    return;
  }
  const TSImportTypeQualifiedName& qualified = *qualifier.as_qualified_name();
  enter_node(NodeKind::TSImportTypeQualifiedName, &qualified);
  visit_ts_import_type_qualifier(qualified.left);
  visit_identifier_name(qualified.right);
  leave_node(NodeKind::TSImportTypeQualifiedName, &qualified);
}

void SemanticBuilder::visit_ts_type_name(TSTypeName name) {
  // `A.B.C` nests to the left: enter the qualified names on the way down, then finish each.
  absl::InlinedVector<const TSQualifiedName*, 8, HeapAllocator<const TSQualifiedName*>> chain;
  // For `A.B.C` the nodes for `A.B.C` and `A.B` are entered, then `A` is visited, and the way back
  // adds `B` and `C` while leaving each node. Only `A` becomes a reference, because the later
  // parts are members of what it names. A simple name skips both loops.
  while (name.tag == TSTypeNameKind::QualifiedName) {
    const TSQualifiedName* qualified = name.as_qualified_name();
    enter_node(NodeKind::TSQualifiedName, qualified);
    chain.push_back(qualified);
    name = qualified->left;
  }
  if (name.tag == TSTypeNameKind::IdentifierReference) {
    visit_identifier_reference(*name.as_identifier_reference());
  } else {
    // The leftmost part can also be `this`, as in `typeof this.x`, which is entered as a leaf and
    // makes no reference.
    enter_leaf(NodeKind::ThisExpression, name.as_this_expression());
  }
  while (!chain.empty()) {
    const TSQualifiedName* qualified = chain.back();
    chain.pop_back();
    visit_identifier_name(qualified->right);
    leave_node(NodeKind::TSQualifiedName, qualified);
  }
}

void SemanticBuilder::visit_ts_signature(TSSignature signature) {
  switch (signature.tag) {
    case TSSignatureKind::TSIndexSignature: {
      const TSIndexSignature& index = *signature.as_ts_index_signature();
      enter_node(NodeKind::TSIndexSignature, &index);
      for (const TSIndexSignatureName& parameter : index.parameters) {
        // The name in `[key: string]: number` is recorded as a node of its own with its annotation
        // below it. No identifier is visited and no scope is opened, so `key` cannot be referred
        // to from the value type.
        append_node(NodeKind::TSIndexSignatureName, &parameter);
        visit_ts_type_annotation(parameter.type_annotation);
        leave_node(NodeKind::TSIndexSignatureName, &parameter);
      }
      visit_ts_type_annotation(index.type_annotation);
      leave_node(NodeKind::TSIndexSignature, &index);
      return;
    }
    case TSSignatureKind::TSPropertySignature: {
      const TSPropertySignature& property = *signature.as_ts_property_signature();
      enter_node(NodeKind::TSPropertySignature, &property);
      visit_property_key(property.key);
      visit_ts_type_annotation(property.type_annotation);
      leave_node(NodeKind::TSPropertySignature, &property);
      return;
    }
    case TSSignatureKind::TSCallSignatureDeclaration: {
      const TSCallSignatureDeclaration& call = *signature.as_ts_call_signature_declaration();
      enter_node(NodeKind::TSCallSignatureDeclaration, &call);
      // Call, construct and method signatures each get a scope for their type parameters and
      // parameters, so two overloads in one type literal can both use `T` without sharing it. The
      // return type is visited last but still inside, since it may name a type parameter or, as in
      // `x is T`, a parameter.
      enter_scope(inherited_strict());
      visit_ts_type_parameter_declaration(call.type_parameters);
      visit_ts_this_parameter(call.this_param);
      visit_formal_parameters(*call.params);
      visit_ts_type_annotation(call.return_type);
      leave_scope();
      leave_node(NodeKind::TSCallSignatureDeclaration, &call);
      return;
    }
    case TSSignatureKind::TSConstructSignatureDeclaration: {
      const TSConstructSignatureDeclaration& construct =
          *signature.as_ts_construct_signature_declaration();
      enter_node(NodeKind::TSConstructSignatureDeclaration, &construct);
      enter_scope(inherited_strict());
      visit_ts_type_parameter_declaration(construct.type_parameters);
      visit_formal_parameters(*construct.params);
      visit_ts_type_annotation(construct.return_type);
      leave_scope();
      leave_node(NodeKind::TSConstructSignatureDeclaration, &construct);
      return;
    }
    case TSSignatureKind::TSMethodSignature: {
      const TSMethodSignature& method = *signature.as_ts_method_signature();
      enter_node(NodeKind::TSMethodSignature, &method);
      enter_scope(inherited_strict());
      // The key is visited after the scope has opened, so a computed key of a method signature is
      // walked inside it. The key of a property signature has no such scope around it.
      visit_property_key(method.key);
      visit_ts_type_parameter_declaration(method.type_parameters);
      visit_ts_this_parameter(method.this_param);
      visit_formal_parameters(*method.params);
      visit_ts_type_annotation(method.return_type);
      leave_scope();
      leave_node(NodeKind::TSMethodSignature, &method);
      return;
    }
  }
}

}  // namespace velk
