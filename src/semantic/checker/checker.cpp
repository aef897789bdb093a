// The dispatch of the early-error checks, and the checks on identifiers, directives, private
// names, literals and module declarations.

#include "semantic/checker/checker.h"

#include <fmt/format.h>

#include "semantic/checker/checks.h"

namespace velk {

using early_errors::Checker;

// Picks out the kinds that check_node handles before its switch, because one placement check
// serves all six of them and needs just their span and kind. A kind added here no longer reaches
// the switch, so a case for it there would be dead.
bool is_module_declaration_kind(NodeKind kind) {
  switch (kind) {
    case NodeKind::ImportDeclaration:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportDefaultDeclaration:
    case NodeKind::ExportAllDeclaration:
    case NodeKind::TSExportAssignment:
    case NodeKind::TSNamespaceExportDeclaration:
      return true;
    default:
      return false;
  }
}

// Builds a Checker for one node and runs the checks that belong to its kind; a kind with no case
// does nothing. The node arrives untyped, so kind must name its real type, or the casts below read
// the wrong layout. The context must be positioned on that same node, since several checks climb
// from cx_.current_node_id or cx_.current_scope_id instead of taking a parent.
void check_node(const EarlyErrorContext& context, NodeKind kind, const void* node) {
  Checker checker(context);
  if (is_module_declaration_kind(kind)) {
    // Reads a Span straight from the address of the node, without knowing its concrete type. This
    // holds as long as the span stays at the very start of each of the six module declaration
    // types.
    checker.check_module_declaration_placement(kind, *static_cast<const Span*>(node));
    return;
  }
  switch (kind) {
    case NodeKind::Program:
      // Takes no node: it hangs on the Program case so that it runs when the root is visited, not
      // once per class.
      checker.check_duplicate_class_members();
      checker.check_undefined_exports(*static_cast<const Program*>(node));
      return;
    case NodeKind::IdentifierReference: {
      const auto& identifier = *static_cast<const IdentifierReference*>(node);
      checker.check_reserved_word(identifier.name, identifier.span);
      // A true result means an error was already reported for this name. Stopping here keeps
      // `arguments = 1` inside a strict class field from getting a second report from the class
      // initializer check.
      if (checker.check_strict_assignment(identifier)) return;
      checker.check_arguments_in_class_initializer(identifier);
      return;
    }
    case NodeKind::BindingIdentifier: {
      const auto& identifier = *static_cast<const BindingIdentifier*>(node);
      // These three share out the special names. The first covers `let` in strict mode, the second
      // covers `eval` and `arguments` in strict mode, and the third covers `let` in sloppy mode,
      // so one binding does not collect two errors for the same name.
      checker.check_reserved_word(identifier.name, identifier.span);
      checker.check_strict_binding(identifier);
      checker.check_let_lexical_name(identifier);
      return;
    }
    case NodeKind::LabelIdentifier: {
      const auto& identifier = *static_cast<const LabelIdentifier*>(node);
      checker.check_reserved_word(identifier.name, identifier.span);
      return;
    }
    case NodeKind::Directive:
      checker.check_use_strict_directive(*static_cast<const Directive*>(node));
      return;
    case NodeKind::PrivateIdentifier:
      checker.check_private_identifier_outside_class(*static_cast<const PrivateIdentifier*>(node));
      return;
    case NodeKind::NumericLiteral:
      checker.check_numeric_literal(*static_cast<const NumericLiteral*>(node));
      return;
    case NodeKind::StringLiteral:
      checker.check_string_literal(*static_cast<const StringLiteral*>(node));
      return;
    case NodeKind::ObjectExpression:
      checker.check_duplicate_proto(*static_cast<const ObjectExpression*>(node));
      return;
    case NodeKind::ObjectProperty:
      checker.check_object_property_accessor(*static_cast<const ObjectProperty*>(node));
      return;
    case NodeKind::PrivateFieldExpression:
      checker.check_private_field_on_super(*static_cast<const PrivateFieldExpression*>(node));
      return;
    case NodeKind::MetaProperty:
      checker.check_meta_property(*static_cast<const MetaProperty*>(node));
      return;
    case NodeKind::UnaryExpression:
      checker.check_delete(*static_cast<const UnaryExpression*>(node));
      return;
    case NodeKind::AssignmentExpression:
      checker.check_compound_assignment_to_pattern(*static_cast<const AssignmentExpression*>(node));
      return;
    case NodeKind::Super:
      checker.check_super(*static_cast<const Super*>(node));
      return;
    case NodeKind::AwaitExpression:
      checker.check_await(*static_cast<const AwaitExpression*>(node));
      return;
    case NodeKind::YieldExpression:
      checker.check_yield(*static_cast<const YieldExpression*>(node));
      return;
    case NodeKind::VariableDeclarator:
      checker.check_var_over_block_function(*static_cast<const VariableDeclarator*>(node));
      return;
    case NodeKind::IfStatement: {
      const auto& statement = *static_cast<const IfStatement*>(node);
      // Both branches go through the same check, each with the kind of the enclosing statement, so
      // that the check can tell an if branch from a loop or label body. The else branch is
      // optional and has to be tested for presence first.
      checker.check_function_declaration_in_statement(statement.consequent, kind);
      if (!statement.alternate.is_absent()) {
        checker.check_function_declaration_in_statement(statement.alternate, kind);
      }
      return;
    }
    case NodeKind::DoWhileStatement:
      checker.check_function_declaration_in_statement(
          static_cast<const DoWhileStatement*>(node)->body, kind);
      return;
    case NodeKind::WhileStatement:
      checker.check_function_declaration_in_statement(
          static_cast<const WhileStatement*>(node)->body, kind);
      return;
    case NodeKind::ForStatement:
      checker.check_function_declaration_in_statement(static_cast<const ForStatement*>(node)->body,
                                                      kind);
      return;
    case NodeKind::ForInStatement: {
      const auto& statement = *static_cast<const ForInStatement*>(node);
      checker.check_function_declaration_in_statement(statement.body, kind);
      // The flag tells the shared head checks which loop they look at: false for for-in, true for
      // for-of.
      checker.check_for_head_declaration(statement.left, false);
      checker.check_for_head_type_annotations(statement.left, false);
      return;
    }
    case NodeKind::ForOfStatement: {
      const auto& statement = *static_cast<const ForOfStatement*>(node);
      checker.check_function_declaration_in_statement(statement.body, kind);
      checker.check_for_head_declaration(statement.left, true);
      checker.check_for_head_type_annotations(statement.left, true);
      return;
    }
    case NodeKind::ContinueStatement:
      checker.check_continue(*static_cast<const ContinueStatement*>(node));
      return;
    case NodeKind::BreakStatement:
      checker.check_break(*static_cast<const BreakStatement*>(node));
      return;
    case NodeKind::WithStatement: {
      const auto& statement = *static_cast<const WithStatement*>(node);
      checker.check_function_declaration_in_statement(statement.body, kind);
      checker.check_with(statement);
      return;
    }
    case NodeKind::SwitchStatement:
      checker.check_duplicate_default(*static_cast<const SwitchStatement*>(node));
      return;
    case NodeKind::LabeledStatement: {
      const auto& statement = *static_cast<const LabeledStatement*>(node);
      checker.check_duplicate_label(statement);
      checker.check_function_declaration_in_statement(statement.body, kind);
      return;
    }
    case NodeKind::ArrayPattern:
      checker.check_array_pattern(*static_cast<const ArrayPattern*>(node));
      return;
    case NodeKind::FormalParameters:
      checker.check_formal_parameters(*static_cast<const FormalParameters*>(node));
      return;
    case NodeKind::MethodDefinition:
      checker.check_method_definition(*static_cast<const MethodDefinition*>(node));
      return;
    case NodeKind::JSXExpressionContainer:
      checker.check_jsx_expression_container(*static_cast<const JSXExpressionContainer*>(node));
      return;
    case NodeKind::TSEnumDeclaration:
      checker.check_enum(*static_cast<const TSEnumDeclaration*>(node));
      return;
    case NodeKind::TSTypeAnnotation:
      checker.check_jsdoc_type(*static_cast<const TSTypeAnnotation*>(node));
      return;
    case NodeKind::TSTypeParameter:
      checker.check_type_parameter(*static_cast<const TSTypeParameter*>(node));
      return;
    case NodeKind::TSTypeAliasDeclaration:
      checker.check_reserved_type_name(static_cast<const TSTypeAliasDeclaration*>(node)->id,
                                       "Type alias");
      return;
    case NodeKind::TSInterfaceDeclaration:
      checker.check_reserved_type_name(static_cast<const TSInterfaceDeclaration*>(node)->id,
                                       "Interface");
      return;
    case NodeKind::TSModuleDeclaration:
      checker.check_namespace_placement(*static_cast<const TSModuleDeclaration*>(node));
      return;
    case NodeKind::TSImportEqualsDeclaration:
      checker.check_import_alias(*static_cast<const TSImportEqualsDeclaration*>(node));
      return;
    case NodeKind::Function:
      checker.check_function_redeclaration(*static_cast<const Function*>(node));
      return;
    case NodeKind::Class: {
      const auto& klass = *static_cast<const Class*>(node);
      // The three class checks run one after the other with no early exit, so a single class can
      // receive reports from more than one of them.
      checker.check_class(klass);
      checker.check_class_over_function(klass);
      checker.check_ts_class(klass);
      return;
    }
    default:
      return;
  }
}

namespace early_errors {

namespace {

// Exact, case-sensitive match against the words that are reserved in strict code alone. `await` is
// left out because it depends on the module goal and on static blocks, which check_reserved_word
// decides separately.
bool is_strict_reserved_word(std::string_view name) {
  static constexpr std::string_view kWords[] = {"private",   "public",  "protected",
                                                "interface", "package", "implements",
                                                "let",       "yield",   "static"};
  for (std::string_view word : kWords) {
    if (name == word) return true;
  }
  return false;
}

// Shared by the numeric and the string literal checks, so that `010` and `'\01'` give the same
// message and help. The label covers the whole literal, not the single escape.
VelkDiagnostic octal_literal_error(Span span) {
  return VelkDiagnostic::error(
             "'0'-prefixed octal literals and octal escape sequences are deprecated")
      .with_help("for octal literals use the '0o' prefix instead")
      .with_label(span);
}

}  // namespace

// Reports names in export lists that resolve to no symbol, in JavaScript modules. It walks the
// direct statements of the program, which is where a valid export stands. With `const a = 1;
// export { a, b };` the reference for a has a symbol and passes, while b has none and is reported
// at its own span.
void Checker::check_undefined_exports(const Program& program) {
  if (!is_javascript() || !cx_.source_type.is_module()) return;
  for (Statement statement : program.body) {
    if (statement.tag != StatementKind::ExportNamedDeclaration) continue;
    const ExportNamedDeclaration& declaration = *statement.as_export_named_declaration();
    for (const ExportSpecifier& specifier : declaration.specifiers) {
      // The local side can be another kind of name, which refers to no variable here. The tag has
      // to be tested before the value is read as an identifier reference.
      if (specifier.local.tag != ModuleExportNameKind::IdentifierReference) continue;
      const IdentifierReference& local = specifier.local.as_identifier_reference();
      // A name without a reference id was not recorded as a reference, so there is nothing to look
      // up. This has to come before reference_symbol, which is indexed by that id.
      if (local.reference_id.is_none()) continue;
      if (cx_.scoping.reference_symbol(local.reference_id).is_some()) continue;
      report(
          VelkDiagnostic::error(DiagText::format("Export '{}' is not defined", local.name.view()))
              .with_label(local.span));
    }
  }
}

// Runs for references, bindings and labels alike. The two tests below cannot both fire for one
// name, since `await` is not in the strict word list.
void Checker::check_reserved_word(std::string_view name, Span span) {
  if (current_scope_has(SCOPE_TS_MODULE_BLOCK)) return;
  if (name == "await") {
    // The module test comes first, so in a module `await` gets the general message even inside a
    // static block. In a script, an `await` outside a static block passes.
    if (cx_.source_type.is_module()) {
      report(VelkDiagnostic::error(DiagText::format("The keyword '{}' is reserved", name))
                 .with_label(span));
    } else if (current_scope_has(SCOPE_CLASS_STATIC_BLOCK)) {
      report(VelkDiagnostic::error("Cannot use await in class static initialization block")
                 .with_label(span));
    }
  }
  if (strict() && is_strict_reserved_word(name)) {
    report(VelkDiagnostic::error(DiagText::format("The keyword '{}' is reserved", name))
               .with_label(span));
  }
}

// Returns true exactly when it has reported, which check_node uses to skip the next check. The
// name and strictness tests come first because they are cheap and rule out nearly all identifiers
// before the climb starts.
bool Checker::check_strict_assignment(const IdentifierReference& identifier) {
  std::string_view name = identifier.name;
  if (name != "eval" && name != "arguments") return false;
  if (!strict()) return false;
  // Climb only through what an assignment target is made of: any other ancestor means the name
  // is read, and stopping there keeps the climb short in long operator chains.
  bool assigned = false;
  // The callback returns true to keep climbing and false to stop. The child is the node the climb
  // came from, and comparing its address with a field of the ancestor tells which slot the name
  // sits in, and so whether it is written or read.
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId child) {
    const void* through = node_of(child);
    switch (kind_of(ancestor)) {
      case NodeKind::ParenthesizedExpression:
      case NodeKind::TSAsExpression:
      case NodeKind::TSSatisfiesExpression:
      case NodeKind::TSNonNullExpression:
      case NodeKind::TSTypeAssertion:
      case NodeKind::AssignmentTargetRest:
        return true;
      // A default value or a computed key inside a destructuring target is only read.
      case NodeKind::AssignmentTargetWithDefault:
        // In `[eval = 1] = x` the name is the target, so the climb goes on and reaches the array
        // target, which counts as assigned. In `[a = eval] = x` the name is the default value, so
        // the climb ends here with nothing assigned.
        return static_cast<const AssignmentTargetWithDefault*>(node_of(ancestor))->init.ptr !=
               through;
      case NodeKind::AssignmentTargetPropertyProperty:
        // In `({ [eval]: a } = x)` the name comes up through the key and the climb stops; in `({
        // a: eval } = x)` it comes up through the target and goes on to the object target.
        return static_cast<const AssignmentTargetPropertyProperty*>(node_of(ancestor))->name.ptr !=
               through;
      case NodeKind::AssignmentTargetPropertyIdentifier: {
        const auto& property =
            *static_cast<const AssignmentTargetPropertyIdentifier*>(node_of(ancestor));
        // The shorthand form is settled at once: `({ eval } = x)` and `({ eval = 1 } = x)` assign
        // to the name, while in `({ a = eval } = x)` it is the initializer and is just read.
        assigned = property.init.is_absent() || property.init.ptr != through;
        return false;
      }
      case NodeKind::UpdateExpression:
      case NodeKind::ArrayAssignmentTarget:
      case NodeKind::ObjectAssignmentTarget:
        assigned = true;
        return false;
      case NodeKind::AssignmentExpression: {
        const auto& assignment = *static_cast<const AssignmentExpression*>(node_of(ancestor));
        // Holds for `eval = 1` but not for `x = eval`, where the name is on the right and its
        // address differs from the left side. The tag test must stay ahead of the last condition,
        // which reads the target as an identifier.
        assigned = assignment.left.tag == AssignmentTargetKind::AssignmentTargetIdentifier &&
                   assignment.left.ptr == through &&
                   assignment.left.as_assignment_target_identifier()->name.view() == name;
        return false;
      }
      default:
        return false;
    }
  });
  if (!assigned) return false;
  report(VelkDiagnostic::error(DiagText::format("Cannot assign to '{}' in strict mode", name))
             .with_label(identifier.span));
  return true;
}

// Climbs the scope chain from the name outwards. Arrow functions do not end the search, because
// `arguments` inside one belongs to the surrounding code: `class A { x = () => arguments }` is
// reported, while `class A { x = function () { return arguments; } }` stops at the function and
// passes.
void Checker::check_arguments_in_class_initializer(const IdentifierReference& identifier) {
  if (identifier.name.view() != "arguments") return;
  // The scopes answer what the ancestors would: the nearest function ends the search, a static
  // block or a class whose field initialiser holds the name reports.
  const char* place = nullptr;
  for (ScopeId scope = cx_.current_scope_id; scope.is_some() && place == nullptr;
       scope = cx_.scoping.scope_parent_ids[scope]) {
    const NodeId owner = cx_.scoping.scope_node_ids[scope];
    const NodeKind kind = kind_of(owner);
    if (kind == NodeKind::Function) return;
    if (kind == NodeKind::StaticBlock) {
      place = "static initialization block";
    } else if (kind == NodeKind::Class) {
      // A class scope also encloses parts that are not initializers, so the span of the name is
      // matched against the members. When it lies elsewhere, place stays null and the search
      // continues outwards, so an outer class can still report it. The element is looked at after
      // in_initializer holds, which keeps the pointer from being read without a match.
      MemberPart part = member_part_at(*static_cast<const Class*>(node_of(owner)), identifier.span);
      if (part.in_initializer && part.element->tag == ClassElementKind::PropertyDefinition) {
        place = "class field initializer";
      }
    }
  }
  if (place == nullptr) return;
  report(VelkDiagnostic::error(DiagText::format("'arguments' is not allowed in {}", place))
             .with_help("Assign the 'arguments' variable to a temporary variable outside")
             .with_label(identifier.span));
}

// Reports any strict binding of these two names unless the parent shows a declaration with no
// run-time effect, so a parent kind not listed in the switch leads to the error.
void Checker::check_strict_binding(const BindingIdentifier& identifier) {
  std::string_view name = identifier.name;
  if (name != "eval" && name != "arguments") return;
  if (!strict()) return;
  // Declarations that exist only as types bind nothing at run time.
  NodeId parent = parent_of(cx_.current_node_id);
  switch (kind_of(parent)) {
    case NodeKind::Function: {
      const auto& function = *static_cast<const Function*>(node_of(parent));
      // Comparing addresses makes sure that the name is the function's own. `declare function
      // eval(): void` is let through, while `function eval() {}` breaks out and is reported.
      if (function.type == FunctionType::TSDeclareFunction && &function.id == &identifier) return;
      break;
    }
    case NodeKind::TSTypeAliasDeclaration:
    case NodeKind::TSInterfaceDeclaration:
      return;
    case NodeKind::FormalParameter:
    case NodeKind::BindingRestElement: {
      NodeId list = parent_of(parent);
      // A rest element can also stand in a destructuring pattern, as in `let [...eval] = x`. The
      // grandparent is then no parameter list and the name is reported; otherwise the owner of the
      // list decides whether these are parameters of a bare signature.
      if (kind_of(list) != NodeKind::FormalParameters) break;
      NodeId owner = parent_of(list);
      if (kind_of(owner) == NodeKind::TSMethodSignature ||
          kind_of(owner) == NodeKind::TSFunctionType) {
        return;
      }
      if (kind_of(owner) == NodeKind::Function &&
          static_cast<const Function*>(node_of(owner))->type == FunctionType::TSDeclareFunction) {
        return;
      }
      break;
    }
    default:
      break;
  }
  report(VelkDiagnostic::error(DiagText::format("Cannot assign to '{}' in strict mode", name))
             .with_label(identifier.span));
}

// Covers sloppy mode, where `let` is an ordinary identifier that `var let` may declare but `let
// let` and `const [let] = x` may not. Strict code is left to check_reserved_word, which has `let`
// in its list.
void Checker::check_let_lexical_name(const BindingIdentifier& identifier) {
  if (identifier.name.view() != "let" || strict()) return;
  const VariableDeclarator* declarator = nullptr;
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
    // A function between the name and a declarator cuts the link: in `const f = function (let) {}`
    // the name is a parameter, not something the const declares. The nearest declarator ends the
    // climb, so an outer one has no say.
    if (kind_of(ancestor) == NodeKind::Function) return false;
    if (kind_of(ancestor) == NodeKind::VariableDeclarator) {
      declarator = static_cast<const VariableDeclarator*>(node_of(ancestor));
      return false;
    }
    return true;
  });
  if (declarator == nullptr || declarator->kind == VariableDeclarationKind::Var) return;
  report(VelkDiagnostic::error(
             DiagText::format("`let` cannot be declared as a variable name inside of a `{}` "
                              "declaration",
                              as_text(declarator->kind)))
             .with_label(identifier.span));
}

// A function cannot turn itself strict after its parameters have been parsed with defaults or
// patterns, so `function f(a = 1) { "use strict"; }` is an error and `function f(a) { "use
// strict"; }` is not.
void Checker::check_use_strict_directive(const Directive& directive) {
  if (directive.directive.view() != "use strict") return;
  // Leaves directives outside function scopes alone. It also prepares the lookup below, which
  // takes the node that owns the current scope to be the function holding the directive.
  if (!current_scope_has(SCOPE_FUNCTION)) return;
  NodeId owner = cx_.scoping.scope_node_ids[cx_.current_scope_id];
  const FormalParameters* params = nullptr;
  if (kind_of(owner) == NodeKind::Function) {
    params = static_cast<const Function*>(node_of(owner))->params;
  } else if (kind_of(owner) == NodeKind::ArrowFunctionExpression) {
    params = static_cast<const ArrowFunctionExpression*>(node_of(owner))->params;
  }
  // Params stays null when the owner is neither a function nor an arrow function, and then there
  // is nothing to judge.
  if (params == nullptr || is_simple_parameter_list(*params)) return;
  report(VelkDiagnostic::error("Illegal 'use strict' directive in function with non-simple "
                               "parameter list")
             .with_help("Wrap this function with an IIFE with a 'use strict' directive that "
                        "returns this function")
             .with_label(directive.span));
}

// Asks just whether some class encloses the name. Whether that class declares a member of this
// name is not examined here.
void Checker::check_private_identifier_outside_class(const PrivateIdentifier& identifier) {
  if (cx_.current_class_id) return;
  report(VelkDiagnostic::error(
             DiagText::format("Private identifier '#{}' is not allowed outside class bodies",
                              identifier.name.view()))
             .with_label(identifier.span));
}

// Works on the source text because the parsed value no longer shows a leading zero: `010` and `8`
// have the same value.
void Checker::check_numeric_literal(const NumericLiteral& literal) {
  if (!strict()) return;
  std::string_view text = span_text(literal.span, cx_.source_text);
  // The length test protects text[1]. `0` is too short, and `0.5`, `0x10` and `0o17` have no digit
  // in second place, so they leave here. This is what keeps the modern `0o17` away from the octal
  // test below, although its base is octal too.
  if (text.size() < 2 || text[0] != '0' || text[1] < '0' || text[1] > '9') return;
  if (literal.base == NumberBase::Octal) {
    report(octal_literal_error(literal.span));
  } else if (literal.base == NumberBase::Float || literal.base == NumberBase::Decimal) {
    report(VelkDiagnostic::error("Decimals with leading zeros are not allowed in strict mode")
               .with_help("remove the leading zero")
               .with_label(literal.span));
  }
}

void Checker::check_string_literal(const StringLiteral& literal) {
  if (!strict()) return;
  // A JSX attribute's text has character references, not escapes: its backslashes are text.
  if (kind_of(parent_of(cx_.current_node_id)) == NodeKind::JSXAttribute) return;
  std::string_view text = span_text(literal.span, cx_.source_text);
  // Every escape is longer than what it stands for: a text as long as its value and its two
  // quotes holds none.
  if (text.size() == literal.value.view().size() ||
      text.size() == literal.value.view().size() + 2) {
    return;
  }
  // The bound guarantees a character after each backslash that is examined. The increment inside
  // the body consumes that character, so an escaped backslash is not taken for the start of
  // another escape: in `'\\1'` the second backslash is swallowed as next, and the 1 is then seen
  // as plain text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    char next = text[++i];
    bool octal = false;
    if (next == '0') {
      // `\0` by itself is the legal escape for the NUL character, so the following character has
      // to be inspected, with its own bound test. In `'\01'` the 1 makes it octal, while in
      // `'\0a'` nothing is reported.
      octal = i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    } else {
      octal = next >= '1' && next <= '7';
    }
    if (octal) {
      report(octal_literal_error(literal.span));
      // One report per literal is enough, since the label spans the entire string; later escapes
      // in it are not scanned.
      return;
    }
    // 8 and 9 are not octal digits, so these escapes miss the test above and get a message of
    // their own.
    if (next == '8' || next == '9') {
      report(VelkDiagnostic::error("Invalid escape sequence")
                 .with_help("\\8 and \\9 are not allowed in strict mode")
                 .with_label(literal.span));
      return;
    }
  }
}

// In a JavaScript module the declaration must be a direct child of the program; in any other
// JavaScript source it is reported wherever it stands. TypeScript sources are not checked here.
void Checker::check_module_declaration_placement(NodeKind kind, Span span) {
  if (!is_javascript()) return;
  const char* name = kind == NodeKind::ImportDeclaration ? "import statement" : "export statement";
  // Labels the keyword instead of the whole declaration; `import` and `export` are both six
  // characters long. A span from 40 to 90 gives 40 to 46, and one from 40 to 43 is cut at its own
  // end, so the label does not run past the node.
  Span keyword(span.start, span.start + 6 <= span.end ? span.start + 6 : span.end);
  if (cx_.source_type.is_module()) {
    if (kind_of(parent_of(cx_.current_node_id)) == NodeKind::Program) return;
    report(VelkDiagnostic::error(
               DiagText::format("'{}' declaration can only be used at the top level of a module",
                                name))
               .with_label(keyword));
  } else {
    report(VelkDiagnostic::error(DiagText::format("Cannot use {} outside a module", name))
               .with_label(keyword));
  }
}

}  // namespace early_errors
}  // namespace velk
