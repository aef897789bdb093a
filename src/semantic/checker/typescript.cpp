// Early errors of TypeScript syntax: reserved type names, abstract members, overloads without an
// implementation, parameter lists of signatures, modifiers in the wrong place, JSDoc-only type
// forms, enum initialisers, namespace placement, JSX containers and import aliases.

#include <fmt/format.h>

#include "semantic/checker/checks.h"
#include "semantic/semantic.h"

namespace velk::early_errors {

namespace {

// The comparison is exact and case-sensitive, so `any` is reserved while `Any` is an ordinary
// name. Class, enum and type parameter names all end up here through check_reserved_type_name.
bool is_reserved_type_name(std::string_view name) {
  // An entry added here takes effect for classes, enums and type parameters at once, since no
  // caller keeps a list of its own.
  static constexpr std::string_view kNames[] = {"any",     "void",    "never",    "number",
                                                "bigint",  "string",  "symbol",   "object",
                                                "unknown", "boolean", "undefined"};
  for (std::string_view reserved : kNames) {
    if (name == reserved) return true;
  }
  return false;
}

// Lets a diagnostic underline just the member's name rather than the whole member with its
// parameters or value.
Span key_span(PropertyKey key) { return enum_node_span(key); }

}  // namespace

// `kind_word` opens the message, so callers pass it capitalised: `class any {}` gives "Class name
// cannot be 'any'". The code 2414 is the same whichever kind of declaration is named.
void Checker::check_reserved_type_name(const BindingIdentifier& identifier,
                                       std::string_view kind_word) {
  if (!is_reserved_type_name(identifier.name)) return;
  report(VelkDiagnostic::error(
             DiagText::format("{} name cannot be '{}'", kind_word, identifier.name.view()))
             .with_code("TS", "2414")
             .with_label(identifier.span));
}

// Runs three independent tests on one class: abstract members in a class that is not abstract,
// body-less methods without an implementation after them, and a reserved class name. None of them
// stops the others, so one class can yield errors from all three.
void Checker::check_ts_class(const Class& klass) {
  if (!klass.abstract) {
    for (const ClassElement& element : klass.body->body) {
      // `key`, `what` and `code` are filled together in each branch that does not `continue`, so
      // the two pointers are never null at the report below. A new branch has to set all three.
      PropertyKey key;
      const char* what = nullptr;
      const char* code = nullptr;
      if (element.tag == ClassElementKind::MethodDefinition) {
        const MethodDefinition& method = *element.as_method_definition();
        // Abstractness is read from the node's `type`, not from a flag; the property and accessor
        // branches work the same way with their own enums.
        if (method.type != MethodDefinitionType::TSAbstractMethodDefinition) continue;
        key = method.key;
        what = "methods";
        code = "1244";
      } else if (element.tag == ClassElementKind::PropertyDefinition) {
        const PropertyDefinition& property = *element.as_property_definition();
        if (property.type != PropertyDefinitionType::TSAbstractPropertyDefinition) continue;
        key = property.key;
        what = "properties";
        code = "1253";
      } else if (element.tag == ClassElementKind::AccessorProperty) {
        const AccessorProperty& property = *element.as_accessor_property();
        if (property.type != AccessorPropertyType::TSAbstractAccessorProperty) continue;
        key = property.key;
        what = "properties";
        code = "1253";
      } else {
        continue;
      }
      // For a method the text becomes "Abstract methods can only appear within an abstract
      // class."; auto-accessors share the word "properties" and the code 1253 with plain
      // properties.
      report(VelkDiagnostic::error(
                 DiagText::format("Abstract {} can only appear within an abstract class.", what))
                 .with_code("TS", DiagText::constant(code))
                 .with_label(key_span(key)));
    }
  }

  // Climbs the scope chain from the current scope outwards and stops at the first namespace block.
  // The block need not be the direct parent: a class inside a function inside a namespace counts
  // too.
  bool in_namespace = false;
  for (ScopeId scope = cx_.current_scope_id; scope.is_some() && !in_namespace;
       scope = cx_.scoping.scope_parent_ids[scope]) {
    in_namespace = (flags_of(scope) & SCOPE_TS_MODULE_BLOCK) != 0;
  }
  // Overloads need an implementation only where code is really emitted from the class, so
  // `declare` classes and definition files are left out, as is anything within a namespace block.
  if (!klass.declare && !cx_.source_type.is_typescript_definition() && !in_namespace) {
    // Backs the strings that static_key_name may have to build. It must outlive the `name` and
    // `next_name` views compared in the loop, and it is released as a whole after the last
    // element.
    Allocator names;
    const ArenaVector<ClassElement>& elements = klass.body->body;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].tag != ClassElementKind::MethodDefinition) continue;
      const MethodDefinition& method = *elements[i].as_method_definition();
      // Only a plain body-less signature goes on from here. Abstract methods and optional ones
      // (`f?(): void`) may stand without a body.
      if (method.type == MethodDefinitionType::TSAbstractMethodDefinition || method.optional ||
          method.value->type != FunctionType::TSEmptyBodyFunctionExpression) {
        continue;
      }
      // Only the very next element is looked at, and it need not have a body itself, because it
      // gets its own turn in the loop. With `f(a); f(b); f() {}` each signature is satisfied by
      // its successor; with `f(a); f(b);` the first passes and only the second is reported.
      bool implemented = false;
      if (i + 1 < elements.size() && elements[i + 1].tag == ClassElementKind::MethodDefinition) {
        const MethodDefinition& next = *elements[i + 1].as_method_definition();
        std::optional<ArenaStringView> name = static_key_name(method.key, names);
        std::optional<ArenaStringView> next_name = static_key_name(next.key, names);
        // Two keys with no static name count as a match, since `[a]` and `[b]` cannot be compared
        // here. One static and one computed key never match.
        implemented = name.has_value() == next_name.has_value() &&
                      (!name.has_value() || name->view() == next_name->view());
      }
      if (implemented) continue;
      report(VelkDiagnostic::error(
                 method.kind == MethodDefinitionKind::Constructor
                     ? DiagText("Constructor implementation is missing.")
                     : DiagText("Function implementation is missing or not immediately following "
                                "the declaration."))
                 .with_label(key_span(method.key)));
    }
  }

  // Class expressions may be anonymous, so the name is tested only when there is one.
  if (!klass.id.is_absent()) check_reserved_type_name(klass.id, "Class");
}

// A type belongs to the pattern as a whole, as in `[a, b]: T`, and not to an element, as in `[a:
// T]`. Absent elements are the holes of `[a, , b]` and have to be skipped before their annotation
// is read.
void Checker::check_array_pattern(const ArrayPattern& pattern) {
  for (const BindingPattern& element : pattern.elements) {
    if (element.is_absent() || element.type_annotation == nullptr) continue;
    report(VelkDiagnostic::error("Unexpected type annotation")
               .with_label(element.type_annotation->span));
  }
}

// Handles accessors of object literals, where any kind other than `Init` is a getter or setter.
// Unlike check_method_definition there is no exemption for abstract or declared code, because an
// object literal has neither.
void Checker::check_object_property_accessor(const ObjectProperty& property) {
  if (property.kind == PropertyKind::Init) return;
  if (property.value.tag != ExpressionKind::FunctionExpression ||
      property.value.as_function_expression()->type !=
          FunctionType::TSEmptyBodyFunctionExpression) {
    return;
  }
  report(VelkDiagnostic::error("Getters and setters must have an implementation.")
             .with_label(key_span(property.key)));
}

// Two separate rules: duplicate names, tested here for signatures only, and the order of optional
// and required parameters, tested for every kind of list.
void Checker::check_formal_parameters(const FormalParameters& parameters) {
  if (parameters.kind == FormalParameterKind::Signature && parameters.items.size() >= 2) {
    // The keys are views of the identifiers' own text, so the map must not outlive the syntax
    // tree; it is gone before the second rule runs.
    FlatHashMap<std::string_view, Span> seen;
    auto record = [&](const BindingPattern& pattern) {
      for (const BindingIdentifier* identifier : binding_pattern_identifiers(pattern)) {
        // try_emplace leaves an existing entry untouched, so `it->second` still holds the previous
        // declaration when the error is built. Moving it forward afterwards makes `(a, a, a)` give
        // two errors, first against second and then second against third.
        auto [it, inserted] = seen.try_emplace(identifier->name.view(), identifier->span);
        if (inserted) continue;
        report(redeclaration_error(identifier->name, it->second, identifier->span));
        it->second = identifier->span;
      }
    };
    for (const FormalParameter& parameter : parameters.items) record(parameter.pattern);
    if (parameters.rest != nullptr) record(parameters.rest->argument);
  }

  // Once set, the flag stays set: `(a?, b, c)` reports both `b` and `c`. The rest parameter is
  // kept outside `items` and so is never reported.
  bool seen_optional = false;
  for (const FormalParameter& parameter : parameters.items) {
    if (parameter.pattern.optional) {
      seen_optional = true;
      continue;
    }
    // A default value lets the caller leave the argument out, so `(a?, b = 1)` is accepted
    // although `b` is not marked optional.
    if (!seen_optional || parameter.pattern.kind.tag == BindingPatternKindTag::AssignmentPattern) {
      continue;
    }
    report(VelkDiagnostic::error("A required parameter cannot follow an optional parameter.")
               .with_label(parameter.span));
  }
}

void Checker::check_method_definition(const MethodDefinition& method) {
  // True when the surrounding code only describes a class: either the whole source is a definition
  // file or the current class is marked `declare`. The class id is optional and has to be tested
  // before it is dereferenced.
  bool declared_class = cx_.source_type.is_typescript_definition();
  if (!declared_class && cx_.current_class_id) {
    declared_class = class_record(*cx_.current_class_id).declare;
  }
  const bool is_abstract = method.type == MethodDefinitionType::TSAbstractMethodDefinition;
  const bool bodyless = method.value->type == FunctionType::TSEmptyBodyFunctionExpression;
  if (method.kind == MethodDefinitionKind::Constructor) {
    if (is_abstract) {
      report(VelkDiagnostic::error("'abstract' modifier can only appear on a class, method, or "
                                   "property declaration.")
                 .with_code("TS", "1242")
                 .with_label(key_span(method.key)));
    }
    // `constructor(private x: number);` is only an overload signature and has no body that could
    // assign the field. An accessibility keyword, `readonly` or `override` each make a parameter a
    // property, and every such parameter gets its own error.
    if (bodyless) {
      for (const FormalParameter& parameter : method.value->params->items) {
        if (parameter.accessibility == kTSAccessibilityAbsent && !parameter.readonly &&
            !parameter.override) {
          continue;
        }
        report(VelkDiagnostic::error(
                   "A parameter property is only allowed in a constructor implementation.")
                   .with_code("TS", "2369")
                   .with_label(parameter.span));
      }
    }
  }
  // Constructors never get here because of the kind test. An accessor may lack a body only if it
  // is abstract or sits in a declared class.
  if ((method.kind == MethodDefinitionKind::Get || method.kind == MethodDefinitionKind::Set) &&
      bodyless && !is_abstract && !declared_class) {
    report(VelkDiagnostic::error("Getters and setters must have an implementation.")
               .with_label(key_span(method.key)));
  }
}

// The name is tested for every type parameter, before the early return for those without `in` or
// `out`.
void Checker::check_type_parameter(const TSTypeParameter& parameter) {
  check_reserved_type_name(parameter.name, "Type parameter");
  if (!parameter.in && !parameter.out) return;
  // Two steps up pass over the parameter list to reach the declaration that owns it. This relies
  // on the type parameter itself being the current node when the check is called.
  const NodeKind owner = kind_of(parent_of(parent_of(cx_.current_node_id)));
  if (owner == NodeKind::Class || owner == NodeKind::TSTypeAliasDeclaration ||
      owner == NodeKind::TSInterfaceDeclaration) {
    return;
  }
  // Both words are tried, so `function f<in out T>() {}` gives two errors with the same label.
  for (const char* modifier : {"in", "out"}) {
    // The first letter alone tells the two words apart; another modifier starting with `i` would
    // be taken for `in`.
    const bool present = modifier[0] == 'i' ? parameter.in : parameter.out;
    if (!present) continue;
    report(VelkDiagnostic::error(
               DiagText::format("'{}' modifier can only appear on a type parameter of a class, "
                                "interface or type alias.",
                                modifier))
               .with_code("TS", "1274")
               .with_label(parameter.span));
  }
}

// Only a declaration can carry an annotation; `for (x of xs)` has an assignment target on the left
// and returns at once.
void Checker::check_for_head_type_annotations(ForStatementLeft left, bool is_for_of) {
  if (left.tag != ForStatementLeftKind::VariableDeclaration) return;
  for (const VariableDeclarator& declarator : left.as_variable_declaration()->declarations) {
    if (declarator.id.type_annotation == nullptr) continue;
    report(VelkDiagnostic::error(
               DiagText::format("The left-hand side of a '{}' statement cannot use a type "
                                "annotation.",
                                is_for_of ? "for...of" : "for...in"))
               .with_code("TS", "2483")
               .with_help("This iterator's type will be inferred from the iterable. You can "
                          "safely remove the type annotation.")
               .with_label(declarator.id.type_annotation->span));
  }
}

// Turns `?T`, `T?`, `!T` and `T!` into an error with a suggested spelling. Only the outermost type
// of the annotation is inspected here.
void Checker::check_jsdoc_type(const TSTypeAnnotation& annotation) {
  TSType type = annotation.type_annotation;
  bool nullable;
  bool postfix;
  if (type.tag == TSTypeKind::JSDocNullableType) {
    nullable = true;
    postfix = type.as_jsdoc_nullable_type()->postfix;
  } else if (type.tag == TSTypeKind::JSDocNonNullableType) {
    nullable = false;
    postfix = type.as_jsdoc_non_nullable_type()->postfix;
  } else {
    return;
  }
  const Span span = type.span();
  std::string_view text = span_text(span, cx_.source_text);
  // Cuts the one-character marker off the source text: `string?` has 7 characters and keeps the
  // first 6, while `?string` drops its first. The emptiness test matters because `substr(1)` on an
  // empty view throws.
  if (!text.empty()) text = postfix ? text.substr(0, text.size() - 1) : text.substr(1);
  // `?string` leads to the suggestion `string | null | undefined`, whereas `!string` simply
  // becomes `string`.
  report(VelkDiagnostic::error(
             DiagText::format("'{}' at the {} of a type is not valid TypeScript syntax.",
                              nullable ? "?" : "!", postfix ? "end" : "start"))
             .with_code("TS", postfix ? "17019" : "17020")
             .with_help(DiagText::format("Did you mean to write '{}{}'?", text,
                                         nullable ? " | null | undefined" : ""))
             .with_label(span));
}

// Walks the members in source order, remembering whether the last initialiser leaves a number from
// which the next member can count on.
void Checker::check_enum(const TSEnumDeclaration& declaration) {
  // Starts false because a first member without initialiser simply gets 0.
  bool needs_initializer = false;
  for (const TSEnumMember& member : declaration.body.members) {
    if (!member.initializer.is_absent()) {
      Expression value = member.initializer;
      // Nested parentheses are peeled off first, so `((1))` is judged like `1`.
      while (value.tag == ExpressionKind::ParenthesizedExpression) {
        value = value.as_parenthesized_expression()->expression;
      }
      // The listed forms may yield a number, so counting can go on after them. Anything else, such
      // as a string, cannot be incremented: in `enum E { A = 'x', B, C = 1, D }` only `B` is
      // reported, as `C` clears the flag again.
      switch (value.tag) {
        case ExpressionKind::NumericLiteral:
        case ExpressionKind::Identifier:
        case ExpressionKind::BinaryExpression:
        case ExpressionKind::UnaryExpression:
        case ExpressionKind::ComputedMemberExpression:
        case ExpressionKind::StaticMemberExpression:
        case ExpressionKind::PrivateFieldExpression:
          needs_initializer = false;
          break;
        default:
          needs_initializer = true;
          break;
      }
      continue;
    }
    if (needs_initializer) {
      report(VelkDiagnostic::error("Enum member must have initializer.").with_label(member.span));
    }
  }
  check_reserved_type_name(declaration.id, "Enum");
}

void Checker::check_namespace_placement(const TSModuleDeclaration& declaration) {
  // The callback returns true to keep climbing and false to stop. Reaching a namespace, its block
  // or the program first means the placement is fine.
  walk_ancestors(cx_.current_node_id, [&](NodeId ancestor, NodeId) {
    const NodeKind kind = kind_of(ancestor);
    if (kind == NodeKind::TSModuleDeclaration || kind == NodeKind::TSModuleBlock ||
        kind == NodeKind::Program) {
      return false;
    }
    // Module-level wrappers are stepped over, and the ancestor beyond them decides.
    if (is_module_declaration_kind(kind)) return true;
    report(VelkDiagnostic::error(
               "A namespace declaration is only allowed at the top level of a namespace or module.")
               .with_label(declaration.span));
    // Stopping at the first unsuitable ancestor keeps it to one error per declaration, however
    // deep the nesting.
    return false;
  });
}

void Checker::check_jsx_expression_container(const JSXExpressionContainer& container) {
  if (container.expression.tag == JSXExpressionKind::SequenceExpression) {
    report(VelkDiagnostic::error("JSX expressions may not use the comma operator")
               .with_code("TS", "18007")
               .with_help("Did you mean to write an array?")
               .with_label(enum_node_span(container.expression)));
    return;
  }
  if (container.expression.tag == JSXExpressionKind::EmptyExpression &&
      kind_of(parent_of(cx_.current_node_id)) == NodeKind::JSXAttribute) {
    report(VelkDiagnostic::error("JSX attributes must only be assigned a non-empty 'expression'.")
               .with_code("TS", "17000")
               .with_label(container.span));
  }
}

// `import type A = B.C` is rejected, while `import type A = require("m")` is allowed because it
// refers to a module and not to a namespace member.
void Checker::check_import_alias(const TSImportEqualsDeclaration& declaration) {
  if (declaration.import_kind != ImportOrExportKind::Type) return;
  if (declaration.module_reference.tag == TSModuleReferenceKind::ExternalModuleReference) return;
  report(VelkDiagnostic::error("An import alias cannot use 'import type'")
             .with_code("TS", "1392")
             .with_label(declaration.span));
}

}  // namespace velk::early_errors
