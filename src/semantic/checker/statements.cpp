// Early errors of statements, expressions, functions and classes: jump targets, labels,
// `super`, `new.target`, `await`, `yield`, `delete`, and the declarations that sloppy-mode
// leniency lets through the binder.

#include <fmt/format.h>

#include "semantic/checker/checks.h"
#include "semantic/semantic.h"

namespace velk::early_errors {

namespace {

// The loops that stop an outward search for a `break` or `continue` without a label. `switch` is
// left out because `continue` passes through it; `check_break` tests for it separately.
bool is_iteration_kind(NodeKind kind) {
  switch (kind) {
    case NodeKind::DoWhileStatement:
    case NodeKind::WhileStatement:
    case NodeKind::ForStatement:
    case NodeKind::ForInStatement:
    case NodeKind::ForOfStatement:
      return true;
    default:
      return false;
  }
}

// A jump cannot leave these nodes and labels outside them are invisible inside. A method needs no
// case of its own, since its body hangs on the `Function` node that is the method's value.
bool is_function_boundary_kind(NodeKind kind) {
  return kind == NodeKind::Function || kind == NodeKind::ArrowFunctionExpression ||
         kind == NodeKind::StaticBlock;
}

// Decides whether a label's body may be the target of `continue`. A nested label counts, so that
// in `a: b: for (;;) continue a;` the body of `a`, which is the statement labelled `b`, is
// accepted.
bool is_iteration_statement(Statement statement) {
  switch (statement.tag) {
    case StatementKind::DoWhileStatement:
    case StatementKind::ForInStatement:
    case StatementKind::ForOfStatement:
    case StatementKind::ForStatement:
    case StatementKind::LabeledStatement:
    case StatementKind::WhileStatement:
      return true;
    default:
      return false;
  }
}

// The key, when it names the member plainly; the member otherwise.
Span constructor_label_span(const MethodDefinition& method) {
  if (method.key.tag == PropertyKeyKind::StaticIdentifier ||
      method.key.tag == PropertyKeyKind::StringLiteral) {
    return enum_node_span(method.key);
  }
  return method.span;
}

}  // namespace

// Finds the first member that ends after `span.start`, then tests whether that member holds the
// range. With members at 10-20 and 22-30 and a range of 24-26, the first probe hits 30 and sets
// `high` to 1, the second hits 20 and sets `low` to 1, so the second member is chosen. The search
// relies on members being sorted and not overlapping.
Checker::MemberPart Checker::member_part_at(const Class& klass, Span span) {
  const ArenaVector<ClassElement>& elements = klass.body->body;
  std::size_t low = 0;
  std::size_t high = elements.size();
  while (low < high) {
    std::size_t middle = low + (high - low) / 2;
    // An end offset is exclusive, so a member ending exactly where the range starts is skipped and
    // the next one is considered.
    if (elements[middle].span().end <= span.start) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  MemberPart part;
  // `low` equals the size when the range starts after the last member or the body is empty. The
  // containment test rejects ranges between members or ahead of them, such as those in the
  // `extends` clause, and the caller then gets a null `element`.
  if (low == elements.size() || !elements[low].span().contains(span)) return part;
  const ClassElement& element = elements[low];
  part.element = &element;
  switch (element.tag) {
    case ClassElementKind::PropertyDefinition: {
      // A field may have no value, so absence is tested before its span is read. A range in the
      // key or a decorator still yields the element, but with `in_initializer` false, which is how
      // callers tell `[key]` from `= value`.
      Expression value = element.as_property_definition()->value;
      part.in_initializer = !value.is_absent() && value.span().contains(span);
      break;
    }
    case ClassElementKind::AccessorProperty: {
      Expression value = element.as_accessor_property()->value;
      part.in_initializer = !value.is_absent() && value.span().contains(span);
      break;
    }
    case ClassElementKind::TSIndexSignature:
      part.in_initializer = element.as_ts_index_signature()->type_annotation->span.contains(span);
      break;
    default:
      break;
  }
  return part;
}

// Checks every name a pattern binds, so `var { f, g } = x` can give one report for each name. Each
// report points at `span`, the whole declarator, rather than at the single name.
void Checker::report_function_redeclarations(const BindingPattern& pattern, Span span) {
  Vec<const BindingIdentifier*> identifiers = binding_pattern_identifiers(pattern);
  for (const BindingIdentifier* identifier : identifiers) {
    if (identifier->symbol_id.is_none()) continue;
    const ArenaVector<Redeclaration>* declarations =
        cx_.scoping.redeclarations(identifier->symbol_id);
    // The last entry is taken to be the declaration being checked, so the one it collides with is
    // second to last. With entries for declarations 1, 2 and 3, index 3 - 2 = 1 gives declaration
    // 2. Fewer than two entries leave nothing to compare, and the size test also keeps the
    // unsigned subtraction from wrapping.
    if (declarations == nullptr || declarations->size() < 2) continue;
    const Redeclaration& previous = (*declarations)[declarations->size() - 2];
    if ((previous.flags & SYMBOL_FUNCTION) == 0) continue;
    report(redeclaration_error(identifier->name, previous.span, span));
  }
}

// Goes through the whole class table, not just the current class, so one call covers the program;
// calling it again on the same table would append the same findings again.
void Checker::check_duplicate_class_members() {
  const bool typescript = !is_javascript();
  for (std::uint32_t i = 0; i < cx_.classes.size(); ++i) {
    const Vec<ClassTableElement>& elements = cx_.classes.class_elements[ClassId::from_index(i)];
    // Maps a name to the index of its latest occurrence in this class. The map is rebuilt for each
    // class, so equal names in different classes do not meet.
    FlatHashMap<std::string_view, std::size_t> latest;
    for (std::size_t index = 0; index < elements.size(); ++index) {
      const ClassTableElement& element = elements[index];
      // In JavaScript a repeated public member is legal and the later one wins, so only private
      // names are compared there.
      if (!typescript && element.is_private == 0) continue;
      auto [it, inserted] = latest.try_emplace(element.name.view(), index);
      if (inserted) continue;
      const ClassTableElement& earlier = elements[it->second];
      // The index moves on before any of the exemptions below, so a member is compared with its
      // nearest predecessor. Three fields `#a` give two reports, first with second and second with
      // third.
      it->second = index;
      // A public and a private member are distinct even when the table holds them under the same
      // name.
      if (earlier.is_private != element.is_private) continue;
      const bool getter_and_setter =
          ((earlier.kind & ELEMENT_GETTER) != 0 && (element.kind & ELEMENT_SETTER) != 0) ||
          ((earlier.kind & ELEMENT_SETTER) != 0 && (element.kind & ELEMENT_GETTER) != 0);
      // A getter and a setter form one property only if both are static or both are not. In
      // JavaScript a static getter `#a` beside an instance setter `#a` therefore goes on to be
      // reported.
      if (getter_and_setter && earlier.is_static == element.is_static) continue;
      // Static and instance members sit on different objects, so TypeScript lets them share a
      // name. JavaScript gets here only with private names, which share one namespace per class
      // whether static or not.
      if (typescript && earlier.is_static != element.is_static) continue;
      report(redeclaration_error(element.name.view(), earlier.span, element.span));
    }
  }
}

void Checker::check_duplicate_proto(const ObjectExpression& object) {
  const ObjectProperty* previous = nullptr;
  for (const ObjectPropertyKind& entry : object.properties) {
    if (entry.tag != ObjectPropertyKindTag::ObjectProperty) continue;
    const ObjectProperty& property = *entry.as_object_property();
    // Only the plain form `__proto__: value` sets the prototype. Accessors, methods, shorthand and
    // computed keys define an ordinary property of that name and may repeat, so they neither
    // trigger a report nor count as the earlier entry.
    if (property.kind != PropertyKind::Init || property.method || property.shorthand ||
        property.computed) {
      continue;
    }
    const bool is_proto = property_key_is_identifier_named(property.key, "__proto__") ||
                          is_string_literal_equal_to(property.key, "__proto__");
    if (!is_proto) continue;
    if (previous != nullptr) {
      report(redeclaration_error("__proto__", enum_node_span(previous->key),
                                 enum_node_span(property.key)));
    }
    // Moves along on each hit, so a third `__proto__` is reported against the second and not the
    // first.
    previous = &property;
  }
}

void Checker::check_private_field_on_super(const PrivateFieldExpression& expression) {
  if (expression.object.tag != ExpressionKind::Super) return;
  report(VelkDiagnostic::error("Private fields cannot be accessed on super")
             .with_label(expression.span));
}

// For `new.target` the scopes are searched outward for something that provides it: returning from
// the loop accepts the expression, and running out of scopes reports it.
void Checker::check_meta_property(const MetaProperty& meta) {
  std::string_view object = meta.meta.name;
  std::string_view property = meta.property.name;
  if (object == "new" && property == "target") {
    for (ScopeId scope = cx_.current_scope_id; scope.is_some();
         scope = cx_.scoping.scope_parent_ids[scope]) {
      ScopeFlags flags = flags_of(scope);
      // An arrow function takes `new.target` from its surroundings, so its scope is passed over
      // even when it also carries the function flag.
      if ((flags & (SCOPE_FUNCTION | SCOPE_CLASS_STATIC_BLOCK)) != 0 &&
          (flags & SCOPE_ARROW) == 0) {
        return;
      }
      // A field initialiser runs like a method of the class: `new.target` is allowed there.
      const NodeId owner = cx_.scoping.scope_node_ids[scope];
      // The kind test must come first because it makes the cast valid. A computed key such as
      // `[new.target] = 1` is not in the initialiser, so the search goes on to the scopes around
      // the class.
      if (kind_of(owner) == NodeKind::Class &&
          member_part_at(*static_cast<const Class*>(node_of(owner)), meta.span).in_initializer) {
        return;
      }
    }
    report(VelkDiagnostic::error("Unexpected new.target expression")
               .with_help("new.target is only allowed in constructors and functions invoked using "
                          "the `new` operator")
               .with_label(meta.span));
  } else if (object == "import" && property == "meta" && cx_.source_type.is_script()) {
    report(VelkDiagnostic::error("Unexpected import.meta expression")
               .with_help("import.meta is only allowed in module code")
               .with_label(meta.span));
  }
}

// Strips parentheses and TypeScript wrappers before judging the operand, so `delete ((x as any)!)`
// is treated like `delete x`.
void Checker::check_delete(const UnaryExpression& unary) {
  if (unary.op != UnaryOperator::Delete) return;
  Expression operand = unary.argument;
  while (true) {
    switch (operand.tag) {
      case ExpressionKind::ParenthesizedExpression:
        operand = operand.as_parenthesized_expression()->expression;
        continue;
      case ExpressionKind::TSAsExpression:
        operand = operand.as_ts_as_expression()->expression;
        continue;
      case ExpressionKind::TSSatisfiesExpression:
        operand = operand.as_ts_satisfies_expression()->expression;
        continue;
      case ExpressionKind::TSNonNullExpression:
        operand = operand.as_ts_non_null_expression()->expression;
        continue;
      case ExpressionKind::TSInstantiationExpression:
        operand = operand.as_ts_instantiation_expression()->expression;
        continue;
      case ExpressionKind::TSTypeAssertion:
        operand = operand.as_ts_type_assertion()->expression;
        continue;
      // This `break` leaves only the `switch`; the one after it ends the loop. The cases above use
      // `continue` to restart the loop with the unwrapped operand.
      default:
        break;
    }
    break;
  }
  constexpr const char* kPrivateMessage =
      "The operand of a 'delete' operator cannot be a private identifier.";
  switch (operand.tag) {
    case ExpressionKind::Identifier:
      // Sloppy mode permits `delete x` on a bare name, so nothing is reported there.
      if (strict()) {
        report(VelkDiagnostic::error("Delete of an unqualified identifier in strict mode.")
                   .with_label(operand.span()));
      }
      return;
    case ExpressionKind::PrivateFieldExpression:
      report(VelkDiagnostic::error(DiagText::constant(kPrivateMessage)).with_label(operand.span()));
      return;
    case ExpressionKind::ChainExpression: {
      ChainElement element = operand.as_chain_expression()->expression;
      // Only the outermost link of the chain is what gets deleted. `delete a?.#b` is reported,
      // while `delete a?.#b.c` removes the ordinary property `c` and passes.
      if (element.tag == ChainElementKind::PrivateFieldExpression) {
        report(VelkDiagnostic::error(DiagText::constant(kPrivateMessage))
                   .with_label(element.as_private_field_expression()->field.span));
      }
      return;
    }
    default:
      return;
  }
}

void Checker::check_compound_assignment_to_pattern(const AssignmentExpression& assignment) {
  // Destructuring exists only for plain `=`. `[a] = b` is fine, but `[a] += b` has no single value
  // to read and write back.
  if (assignment.op == AssignmentOperator::Assign) return;
  if (assignment.left.tag != AssignmentTargetKind::ArrayAssignmentTarget &&
      assignment.left.tag != AssignmentTargetKind::ObjectAssignmentTarget) {
    return;
  }
  report(VelkDiagnostic::error("Invalid left-hand side in assignment")
             .with_label(enum_node_span(assignment.left)));
}

// Climbs the scopes until one settles what `super` refers to. A property access is accepted in
// methods, accessors, initialisers and static blocks; a call is accepted only in the constructor
// of a class with `extends`. `class_id` has to follow the climb, so that it names the innermost
// class whose scope has not yet been passed.
void Checker::check_super(const Super& node) {
  constexpr const char* kCallMessage =
      "Super calls are not permitted outside constructors or in nested functions inside "
      "constructors.";
  const NodeId super_id = cx_.current_node_id;
  const NodeId parent = parent_of(super_id);
  // The parent tells the two uses apart: in `super(x)` the call is the direct parent, while in
  // `super.f(x)` a member expression stands between them and the use counts as a property access.
  const bool is_call =
      kind_of(parent) == NodeKind::CallExpression || kind_of(parent) == NodeKind::NewExpression;
  // Reads the start of the parent node as its span, whatever the node's kind. This depends on node
  // structs having `span` as their first member; a node laid out differently would yield garbage.
  const Span call_span = *static_cast<const Span*>(node_of(parent));
  auto report_call = [&] {
    report(VelkDiagnostic::error(DiagText::constant(kCallMessage)).with_label(call_span));
  };

  std::optional<ClassId> class_id = cx_.current_class_id;
  ScopeId last_passed = ScopeId::none();
  for (ScopeId scope = cx_.current_scope_id; scope.is_some();
       last_passed = scope, scope = cx_.scoping.scope_parent_ids[scope]) {
    const ScopeFlags flags = flags_of(scope);
    if (class_id && class_record(*class_id).scope_id == scope) {
      // `super` in the class body itself: an initialiser belongs to this class, a key, a
      // decorator or a parameter list to the enclosing one.
      const Span at =
          last_passed.is_some()
              ? *static_cast<const Span*>(node_of(cx_.scoping.scope_node_ids[last_passed]))
              : node.span;
      // In `class B extends A { x = () => super.y }` the arrow's scope is passed first, so `at` is
      // the arrow's span, which lies in the value of `x`, and the access is accepted. `super()` in
      // the same place is reported.
      if (member_part_at(class_record(*class_id), at).in_initializer) {
        if (is_call) report_call();
        return;
      }
      // The class has not settled the question, so the climb goes on as if `super` stood beside
      // it. `continue` still runs the loop's step, which records this class scope as the last one
      // passed.
      class_id = cx_.classes.parent_of(*class_id);
      continue;
    }
    if ((flags & SCOPE_CLASS_STATIC_BLOCK) != 0) {
      if (is_call) report_call();
      return;
    }
    // Arrow functions have no `super` of their own and are climbed through. Any other function
    // ends the search, either by being a method or by reaching the `break` below.
    if ((flags & SCOPE_FUNCTION) != 0 && (flags & SCOPE_ARROW) == 0) {
      const NodeId function_id = cx_.scoping.scope_node_ids[scope];
      const void* function = node_of(function_id);
      const NodeId owner = parent_of(function_id);
      if (kind_of(owner) == NodeKind::ObjectProperty) {
        const auto& property = *static_cast<const ObjectProperty*>(node_of(owner));
        // A function used as a computed key also has the property as its parent, so the pointer
        // comparison makes sure this one is the value. `{ f: function () { super.x } }` fails the
        // first half, being neither method nor accessor, and is reported.
        if ((property.method || property.kind != PropertyKind::Init) &&
            property.value.ptr == function) {
          if (is_call) report_call();
          return;
        }
      } else if (kind_of(owner) == NodeKind::MethodDefinition) {
        const auto& method = *static_cast<const MethodDefinition*>(node_of(owner));
        if (method.value == function) {
          if (!is_call) return;
          if (method.kind != MethodDefinitionKind::Constructor) {
            report_call();
            return;
          }
          // The constructor's scope lies inside the class scope, which the climb has not reached
          // yet, so `class_id` still names the constructor's own class.
          if (class_id && !class_record(*class_id).super_class.is_absent()) return;
          Vec<LabeledSpan> labels;
          labels.push_back(LabeledSpan::at(node.span));
          // The second label is added only when a class is known, as the record cannot be looked
          // up without an id.
          if (class_id) {
            labels.push_back(LabeledSpan::labeled(class_record(*class_id).span,
                                                  "class does not have `extends`"));
          }
          report(VelkDiagnostic::error("'super' can only be referenced in a derived class.")
                     .with_help("either remove this super, or extend the class")
                     .with_labels(std::move(labels)));
          return;
        }
      }
      // Leaves the scope loop: a plain function hides any outer method, so `super` within it falls
      // to the report below.
      break;
    }
  }
  // Reached when the scopes run out or a plain function stops the climb.
  if (is_call) {
    report_call();
  } else {
    report(VelkDiagnostic::error(
               "'super' can only be referenced in members of derived classes or object literal "
               "expressions.")
               .with_label(node.span));
  }
}

// Answers for the nearest function or arrow only. In `async function f(a = await x) {}` the
// `await` lies in the span of parameter `a`, giving true; in the body no parameter contains it,
// giving false.
bool Checker::is_inside_formal_parameter(Span span) const {
  // The nearest enclosing function is the one whose scope is nearest; parameters are walked in
  // that scope. Comparing spans instead of climbing the ancestors keeps a long operator chain of
  // `await`s linear.
  for (ScopeId scope = cx_.current_scope_id; scope.is_some();
       scope = cx_.scoping.scope_parent_ids[scope]) {
    const NodeId owner = cx_.scoping.scope_node_ids[scope];
    const FormalParameters* params = nullptr;
    if (kind_of(owner) == NodeKind::Function) {
      params = static_cast<const Function*>(node_of(owner))->params;
    } else if (kind_of(owner) == NodeKind::ArrowFunctionExpression) {
      params = static_cast<const ArrowFunctionExpression*>(node_of(owner))->params;
    } else if (owner.index() == 0) {
      // Node 0 is the program, so no enclosing function exists and the expression cannot be in a
      // parameter.
      return false;
    } else {
      continue;
    }
    for (const FormalParameter& parameter : params->items) {
      if (parameter.span.contains(span)) return true;
    }
    // The nearest function has been checked and decides the result. Climbing further would wrongly
    // blame a body nested in an outer function's default value.
    return false;
  }
  return false;
}

void Checker::check_await(const AwaitExpression& expression) {
  if (is_inside_formal_parameter(expression.span)) {
    constexpr const char* kMessage = "await expression not allowed in formal parameter";
    report(VelkDiagnostic::error(DiagText::constant(kMessage))
               .with_labels(Vec<LabeledSpan>{LabeledSpan::labeled(expression.span, kMessage)}));
  }
  // Independent of the test above, so one `await` can produce both findings.
  if (current_scope_has(SCOPE_CLASS_STATIC_BLOCK)) {
    // Labels just the keyword, five characters, cut off at the node's end: a span of 10-17 for
    // `await x` gives 10-15.
    Span keyword(expression.span.start, expression.span.start + 5 <= expression.span.end
                                            ? expression.span.start + 5
                                            : expression.span.end);
    report(VelkDiagnostic::error("Cannot use await in class static initialization block")
               .with_label(keyword));
  }
}

void Checker::check_yield(const YieldExpression& expression) {
  if (!is_inside_formal_parameter(expression.span)) return;
  constexpr const char* kMessage = "yield expression not allowed in formal parameter";
  report(VelkDiagnostic::error(DiagText::constant(kMessage))
             .with_labels(Vec<LabeledSpan>{LabeledSpan::labeled(expression.span, kMessage)}));
}

// `child` is the body of the statement being left and `parent_kind` is that statement's kind; the
// label climb below starts at `current_node_id` and depends on this.
void Checker::check_function_declaration_in_statement(Statement child, NodeKind parent_kind) {
  if (child.tag != StatementKind::FunctionDeclaration) return;
  const Span span = child.span();
  // Strict mode has to be tested first, because it withdraws the sloppy-mode allowances for `if`
  // and labels that follow.
  if (strict()) {
    report(VelkDiagnostic::error("Invalid function declaration")
               .with_help("In strict mode code, functions can only be declared at top level or "
                          "inside a block")
               .with_label(span));
    return;
  }
  if (parent_kind == NodeKind::IfStatement) return;
  if (parent_kind == NodeKind::LabeledStatement) {
    NodeId ancestor = parent_of(cx_.current_node_id);
    // Skips stacked labels to find where the function really stands. For `if (x) a: b: function
    // f() {}` the climb from `b` passes `a` and ends at the `if`, which is reported; `a: function
    // f() {}` directly in a block is accepted.
    while (ancestor.index() != 0 && kind_of(ancestor) == NodeKind::LabeledStatement) {
      ancestor = parent_of(ancestor);
    }
    const NodeKind kind = kind_of(ancestor);
    if (kind != NodeKind::IfStatement && kind != NodeKind::WithStatement &&
        !is_iteration_kind(kind)) {
      return;
    }
  }
  report(VelkDiagnostic::error("Invalid function declaration")
             .with_help("In non-strict mode code, functions can only be declared at top level, "
                        "inside a block, or as the body of an if statement")
             .with_label(span));
}

void Checker::check_for_head_declaration(ForStatementLeft left, bool is_for_of) {
  if (left.tag != ForStatementLeftKind::VariableDeclaration) return;
  const VariableDeclaration& declaration = *left.as_variable_declaration();
  if (declaration.declarations.size() >= 2) {
    report(VelkDiagnostic::error(
               DiagText::format("Only a single declaration is allowed in a `for...{}` statement",
                                is_for_of ? "of" : "in"))
               .with_label(declaration.span));
    // Returning here means a list of declarations gets one finding, even if some of them also have
    // initialisers.
    return;
  }
  // An empty list must be ruled out before the first element is read.
  if (declaration.declarations.size() != 1) return;
  const VariableDeclarator& declarator = declaration.declarations[0];
  if (declarator.init.is_absent()) return;
  // The one initialiser the language tolerates is a sloppy `for (var i = 0 in o)` with a simple
  // name. `let`, a pattern, strict mode or `for...of` makes it an error.
  if (!is_for_of && !strict() && declaration.kind == VariableDeclarationKind::Var &&
      declarator.id.kind.tag == BindingPatternKindTag::BindingIdentifier) {
    return;
  }
  report(VelkDiagnostic::error(
             DiagText::format("{} loop variable declaration may not have an initializer",
                              is_for_of ? "for-of" : "for-in"))
             .with_label(declaration.span));
}

// While looking outward for a jump's label: a function boundary or the program itself means the
// label is out of reach, reported at `label_span`. True when it was reported.
bool Checker::reports_unreachable_label(NodeKind kind, Span label_span) {
  if (is_function_boundary_kind(kind)) {
    report(VelkDiagnostic::error("Jump target cannot cross function boundary.")
               .with_label(label_span));
    return true;
  }
  if (kind == NodeKind::Program) {
    report(VelkDiagnostic::error("Use of undefined label").with_label(label_span));
    return true;
  }
  return false;
}

void Checker::check_continue(const ContinueStatement& statement) {
  if (!statement.label.is_absent()) {
    std::string_view name = statement.label.name;
    const Span label_span = statement.label.span;
    // The nearest label of the right name decides, and loops on the way are passed without effect.
    // The callback returns true to keep climbing and false to stop.
    walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
      const NodeKind kind = kind_of(ancestor);
      if (kind == NodeKind::LabeledStatement) {
        const auto& labeled = *static_cast<const LabeledStatement*>(node_of(ancestor));
        if (labeled.label.name.view() != name) return true;
        // In `a: { continue a; }` the label exists but its body is a block, so the finding shows
        // both the label and the jump.
        if (!is_iteration_statement(labeled.body)) {
          Vec<LabeledSpan> labels;
          labels.push_back(
              LabeledSpan::labeled(labeled.label.span, "This is an non-iteration statement"));
          labels.push_back(LabeledSpan::labeled(label_span, "for this label"));
          report(VelkDiagnostic::error(
                     "A `continue` statement can only jump to a label of an enclosing `for`, "
                     "`while` or `do while` statement.")
                     .with_labels(std::move(labels)));
        }
        return false;
      }
      // Negated because a report ends the climb, whereas other nodes must let it continue.
      return !reports_unreachable_label(kind, label_span);
    });
    return;
  }
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
    const NodeKind kind = kind_of(ancestor);
    // The nearest loop is the target, so the climb ends without a finding.
    if (is_iteration_kind(kind)) return false;
    if (is_function_boundary_kind(kind) || kind == NodeKind::Program) {
      report(VelkDiagnostic::error("Illegal continue statement: no surrounding iteration statement")
                 .with_help("A `continue` statement can only be used within an enclosing `for`, "
                            "`while` or `do while` ")
                 .with_label(statement.span));
      return false;
    }
    return true;
  });
}

void Checker::check_break(const BreakStatement& statement) {
  if (!statement.label.is_absent()) {
    std::string_view name = statement.label.name;
    const Span label_span = statement.label.span;
    walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
      const NodeKind kind = kind_of(ancestor);
      if (kind == NodeKind::LabeledStatement) {
        const auto& labeled = *static_cast<const LabeledStatement*>(node_of(ancestor));
        // Unlike `continue`, a labelled `break` may leave any labelled statement, so a matching
        // name is enough and the body's kind is not examined: `a: { break a; }` is fine.
        return labeled.label.name.view() != name;
      }
      return !reports_unreachable_label(kind, label_span);
    });
    return;
  }
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
    const NodeKind kind = kind_of(ancestor);
    // `switch` is a target for `break` as well as the loops are.
    if (is_iteration_kind(kind) || kind == NodeKind::SwitchStatement) return false;
    if (is_function_boundary_kind(kind) || kind == NodeKind::Program) {
      report(VelkDiagnostic::error("Illegal break statement")
                 .with_help("A `break` statement can only be used within an enclosing iteration or "
                            "switch statement.")
                 .with_label(statement.span));
      return false;
    }
    return true;
  });
}

void Checker::check_with(const WithStatement& statement) {
  // Sloppy JavaScript alone may use `with`; TypeScript sources are reported whether strict or not.
  if (!strict() && is_javascript()) return;
  Span keyword(statement.span.start, statement.span.start + 4 <= statement.span.end
                                         ? statement.span.start + 4
                                         : statement.span.end);
  report(VelkDiagnostic::error("'with' statements are not allowed").with_label(keyword));
}

void Checker::check_duplicate_default(const SwitchStatement& statement) {
  const SwitchCase* first = nullptr;
  for (const SwitchCase& switch_case : statement.cases) {
    // A case without a test is the `default` clause.
    if (!switch_case.test.is_absent()) continue;
    if (first == nullptr) {
      first = &switch_case;
      continue;
    }
    report(redeclaration_error("default", first->span, switch_case.span));
    // Stops after the second `default`, so further ones add no findings.
    return;
  }
}

// Labels clash only when one encloses the other. In `a: ; a: ;` neither is an ancestor of the
// other, so both are accepted.
void Checker::check_duplicate_label(const LabeledStatement& statement) {
  std::string_view name = statement.label.name;
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
    const NodeKind kind = kind_of(ancestor);
    // A function or static block starts a fresh set of labels, so the same name may be used again
    // inside it.
    if (is_function_boundary_kind(kind)) return false;
    if (kind != NodeKind::LabeledStatement) return true;
    const auto& outer = *static_cast<const LabeledStatement*>(node_of(ancestor));
    if (outer.label.name.view() != name) return true;
    report(
        VelkDiagnostic::error(DiagText::format("Label `{}` has already been declared", name))
            .with_two_labels(
                LabeledSpan::labeled(outer.label.span, fmt::format("`{}` has already been declared "
                                                                   "here",
                                                                   name)),
                LabeledSpan::labeled(statement.label.span, "It can not be redeclared here")));
    // Only the nearest clash is reported. In `a: a: a: ;` the innermost label is reported against
    // the middle one, and the middle one against the outermost when its own turn comes.
    return false;
  });
}

void Checker::check_var_over_block_function(const VariableDeclarator& declarator) {
  if (!is_javascript() || declarator.kind != VariableDeclarationKind::Var) return;
  // Directly in a function or at the top level, `var` and a function may share a name. What
  // remains are nested scopes, as in `{ function f() {} var f; }`.
  if (current_scope_has(SCOPE_FUNCTION | SCOPE_TOP)) return;
  report_function_redeclarations(declarator.id, declarator.span);
}

void Checker::check_function_redeclaration(const Function& function) {
  if (!is_javascript() || function.id.is_absent()) return;
  if (!strict()) {
    NodeId parent = parent_of(cx_.current_node_id);
    if (kind_of(parent) == NodeKind::IfStatement) {
      const auto& statement = *static_cast<const IfStatement*>(node_of(parent));
      // In sloppy mode a function that is itself a branch of an `if` acts as if it had its own
      // block, so it collides with nothing. Comparing pointers excludes a function expression in
      // the condition, which has the same parent.
      if (statement.consequent.ptr == &function ||
          (!statement.alternate.is_absent() && statement.alternate.ptr == &function)) {
        return;
      }
    }
  }
  SymbolId symbol = function.id.symbol_id;
  if (symbol.is_none()) return;
  const ArenaVector<Redeclaration>* declarations = cx_.scoping.redeclarations(symbol);
  if (declarations == nullptr || declarations->size() < 2) return;
  const Redeclaration& previous = (*declarations)[declarations->size() - 2];
  if ((previous.flags & SYMBOL_BLOCK_SCOPED) != 0) return;
  if ((previous.flags & (SYMBOL_VAR | SYMBOL_FUNCTION)) != 0) {
    // In a function body, functions behave like `var` and may be declared again.
    if (current_scope_has(SCOPE_FUNCTION)) return;
    // The same holds at the top of a script. At the top of a module functions are lexical, so the
    // checks go on.
    if (current_scope_has(SCOPE_TOP) && cx_.source_type.is_script()) return;
  }
  // Sloppy mode tolerates `{ function f() {} function f() {} }` when both are plain functions; if
  // either is async or a generator, the clash is reported. The kind test also guards the cast
  // below.
  if (!strict() && !function.async && !function.generator &&
      kind_of(previous.declaration) == NodeKind::Function) {
    const auto& earlier = *static_cast<const Function*>(node_of(previous.declaration));
    if (!earlier.async && !earlier.generator) return;
  }
  report(redeclaration_error(function.id.name, previous.span, function.id.span));
}

void Checker::check_class(const Class& klass) {
  if (cx_.current_class_id) {
    const ClassId own = *cx_.current_class_id;
    for (const PrivateIdentifierReference& use : cx_.classes.private_identifier_references[own]) {
      // Ids recorded on the use mean that the class itself declares the name, so enclosing classes
      // need no search.
      if (!use.element_ids.empty()) continue;
      bool declared = false;
      // A nested class may use the private names of the classes around it, so `#x` declared in any
      // of them satisfies the use.
      for (std::optional<ClassId> outer = cx_.classes.parent_of(own); outer && !declared;
           outer = cx_.classes.parent_of(*outer)) {
        declared = !cx_.classes.find_private_elements(*outer, use.name, true).empty();
      }
      if (declared) continue;
      report(VelkDiagnostic::error(
                 DiagText::format("Private field '{}' must be declared in an enclosing class",
                                  use.name.view()))
                 .with_label(use.span));
    }
  }

  // `export default class {}` is the one declaration that may go unnamed.
  if (klass.type == ClassType::ClassDeclaration && klass.id.is_absent() &&
      kind_of(parent_of(cx_.current_node_id)) != NodeKind::ExportDefaultDeclaration) {
    Span keyword(klass.span.start,
                 klass.span.start + 5 <= klass.span.end ? klass.span.start + 5 : klass.span.end);
    report(VelkDiagnostic::error("A class name is required.").with_label(keyword));
  }

  const MethodDefinition* first_constructor = nullptr;
  for (const ClassElement& element : klass.body->body) {
    if (element.tag != ClassElementKind::MethodDefinition) continue;
    const MethodDefinition& method = *element.as_method_definition();
    // Constructors without a body are overload signatures and do not count: `constructor(a);
    // constructor(a, b) {}` has a single implementation.
    if (method.kind != MethodDefinitionKind::Constructor || method.value->body == nullptr) continue;
    if (first_constructor == nullptr) {
      first_constructor = &method;
      continue;
    }
    report(VelkDiagnostic::error("Multiple constructor implementations are not allowed.")
               .with_two_labels(LabeledSpan::labeled(constructor_label_span(*first_constructor),
                                                     "constructor has already been declared here"),
                                LabeledSpan::labeled(constructor_label_span(method),
                                                     "it cannot be redeclared here")));
    // One finding per class is enough, so a third implementation adds none.
    break;
  }
}

// Catches `function f() {} class f {}` in JavaScript, where the second to last entry is the
// function. It looks at that entry alone, not at the whole history of the name.
void Checker::check_class_over_function(const Class& klass) {
  if (!is_javascript() || klass.id.is_absent() || klass.id.symbol_id.is_none()) return;
  const ArenaVector<Redeclaration>* declarations = cx_.scoping.redeclarations(klass.id.symbol_id);
  if (declarations == nullptr || declarations->size() < 2) return;
  const Redeclaration& previous = (*declarations)[declarations->size() - 2];
  if ((previous.flags & SYMBOL_FUNCTION) == 0) return;
  report(redeclaration_error(klass.id.name, previous.span, klass.id.span));
}

}  // namespace velk::early_errors
