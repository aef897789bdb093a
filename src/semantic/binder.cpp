// Declarations: every binding goes through `declare_symbol`, which merges a permitted repeat into
// the existing symbol and reports a conflicting one. `var` is placed in its hoisting scope and
// remembered in each block it was hoisted across.

#include <fmt/format.h>

#include "ast/jsx_pragmas.h"
#include "semantic/semantic.h"

namespace velk {

namespace {

constexpr SymbolFlags kVarExcludes = 0x9C0A;
constexpr SymbolFlags kBlockScopedExcludes = 0x9C2B;
constexpr SymbolFlags kParameterExcludes = 0x9C0B;
constexpr SymbolFlags kClassExcludes = 0x3D0B;

// Calls f on every identifier a pattern declares: an object pattern's values then its rest, an
// array pattern's elements (holes skipped) then its rest, an assignment pattern's left side.
template <class F>
void for_each_binding_identifier(const BindingPattern& pattern, F&& f) {
  switch (pattern.kind.tag) {
    case BindingPatternKindTag::BindingIdentifier:
      f(*pattern.kind.as_binding_identifier());
      return;
    case BindingPatternKindTag::ObjectPattern: {
      const ObjectPattern& object = *pattern.kind.as_object_pattern();
      for (const BindingProperty& property : object.properties) {
        for_each_binding_identifier(property.value, f);
      }
      if (object.rest != nullptr) for_each_binding_identifier(object.rest->argument, f);
      return;
    }
    case BindingPatternKindTag::ArrayPattern: {
      const ArrayPattern& array = *pattern.kind.as_array_pattern();
      for (const BindingPattern& element : array.elements) {
        if (!element.is_absent()) for_each_binding_identifier(element, f);
      }
      if (array.rest != nullptr) for_each_binding_identifier(array.rest->argument, f);
      return;
    }
    case BindingPatternKindTag::AssignmentPattern:
      for_each_binding_identifier(pattern.kind.as_assignment_pattern()->left, f);
      return;
  }
}

}  // namespace

VelkDiagnostic redeclaration_error(std::string_view name, Span first, Span second) {
  return VelkDiagnostic::error(DiagText::format("Identifier `{}` has already been declared", name))
      .with_two_labels(
          LabeledSpan::labeled(first, fmt::format("`{}` has already been declared here", name)),
          LabeledSpan::labeled(second, "It can not be redeclared here"));
}

bool pattern_binds_name(const BindingPattern& pattern, std::string_view name) {
  bool found = false;
  for_each_binding_identifier(pattern, [&](const BindingIdentifier& identifier) {
    if (identifier.name.view() == name) found = true;
  });
  return found;
}

SymbolId SemanticBuilder::check_redeclaration(ScopeId scope, Span span, const HashedName& name,
                                              SymbolFlags excludes) {
  SymbolId found = scoping_.get_binding(scope, name);
  if (found.is_none() && !hoisted_var_scopes_.empty()) {
    auto scope_entry = hoisted_var_scopes_.find(scope);
    if (scope_entry != hoisted_var_scopes_.end()) {
      auto name_entry = scope_entry->second.find(name);
      if (name_entry != scope_entry->second.end()) found = name_entry->second;
    }
  }
  if (found.is_none()) return SymbolId::none();
  SymbolFlags flags = scoping_.symbol_flags[found];
  if ((flags & SYMBOL_FUNCTION) != 0) {
    const DeclarationSite& declaration = sites_.symbol_declarations[found];
    if (declaration.kind == NodeKind::Function) {
      auto type = static_cast<const Function*>(declaration.node)->type;
      // A function expression's own name gives way to a declaration in its body.
      if (type == FunctionType::FunctionExpression ||
          type == FunctionType::TSEmptyBodyFunctionExpression) {
        return SymbolId::none();
      }
    }
  }
  if ((flags & excludes) == 0) return found;
  errors_.push_back(redeclaration_error(name.name, scoping_.symbol_spans[found], span));
  return found;
}

SymbolId SemanticBuilder::add_symbol(Span span, std::string_view name, SymbolFlags flags,
                                     ScopeId scope) {
  const NodePath::Entry& at = path_.back();
  sites_.symbol_declarations.push(DeclarationSite{at.node, at.scope, at.kind});
  return scoping_.add_symbol(span, name, flags, scope, current_node_id_);
}

void SemanticBuilder::add_redeclaration(SymbolId symbol, SymbolFlags flags, Span span) {
  // The first declaration becomes a redeclaration entry too, with this one.
  sites_.redeclaration_scopes.try_emplace(scoping_.symbol_declaration_ids[symbol],
                                          sites_.symbol_declarations[symbol].scope);
  sites_.redeclaration_scopes.try_emplace(current_node_id_, path_.back().scope);
  scoping_.add_redeclaration(symbol, flags, current_node_id_, span);
}

namespace {

// A name stays ambient while no declaration gives it a value of its own at run time: a function
// merged with a `declare namespace` is still the function, and `declare var x; var x = 1;` is
// the `var`.
SymbolFlags merged_symbol_flags(SymbolFlags existing, SymbolFlags includes) {
  auto runtime_value = [](SymbolFlags flags) {
    return (flags & SYMBOL_VALUE) != 0 && (flags & SYMBOL_AMBIENT) == 0;
  };
  const SymbolFlags merged = existing | includes;
  if (runtime_value(existing) || runtime_value(includes)) return merged & ~SYMBOL_AMBIENT;
  return merged;
}

}  // namespace

SymbolId SemanticBuilder::declare_symbol(Span span, const HashedName& name, ScopeId scope,
                                         SymbolFlags includes, SymbolFlags excludes) {
  // What an ambient context declares directly (not its parameters and type parameters, which
  // stay local names) exists elsewhere.
  const bool definition_file = source_type_.is_typescript_definition();
  if ((ambient_depth_ != 0 || definition_file) &&
      (scoping_.scope_flags[scope] & (SCOPE_TOP | SCOPE_TS_MODULE_BLOCK)) != 0) {
    includes |= SYMBOL_AMBIENT;
  }
  // Below the names it declares (kept as ambient ones), an ambient context keeps its parameters
  // and type parameters as written too.
  if ((as_written_depth_ != 0 || definition_file) && (includes & SYMBOL_AMBIENT) == 0) {
    includes |= SYMBOL_AS_WRITTEN;
  }
  SymbolId existing = check_redeclaration(scope, span, name, excludes);
  if (existing.is_some()) {
    add_redeclaration(existing, includes, span);
    scoping_.symbol_flags[existing] =
        merged_symbol_flags(scoping_.symbol_flags[existing], includes);
    return existing;
  }
  SymbolId symbol = add_symbol(span, name.name, includes, scope);
  scoping_.insert_binding(scope, name, symbol);
  return symbol;
}

void SemanticBuilder::declare_binding_identifier(const BindingIdentifier& identifier,
                                                 SymbolFlags includes, SymbolFlags excludes) {
  identifier.symbol_id =
      declare_symbol(identifier.span, identifier.name, current_scope_id_, includes, excludes);
}

void SemanticBuilder::declare_pattern_bindings(const BindingPattern& pattern, SymbolFlags includes,
                                               SymbolFlags excludes) {
  for_each_binding_identifier(pattern, [&](const BindingIdentifier& identifier) {
    declare_binding_identifier(identifier, includes, excludes);
  });
}

bool SemanticBuilder::is_sloppy_if_statement_function(const Function& function) const {
  if ((scoping_.scope_flags[current_scope_id_] & SCOPE_STRICT_MODE) != 0) return false;
  ParentKind parent = parent_kind();
  if (parent.kind != NodeKind::IfStatement) return false;
  const auto& statement = *static_cast<const IfStatement*>(parent.node);
  auto is_this = [&](Statement s) {
    return s.tag == StatementKind::FunctionDeclaration && s.ptr == &function;
  };
  return is_this(statement.consequent) ||
         (!statement.alternate.is_absent() && is_this(statement.alternate));
}

void SemanticBuilder::bind_function_name(const Function& function) {
  ParentKind parent = parent_kind();
  if (parent.kind == NodeKind::ObjectProperty) {
    const auto& property = *static_cast<const ObjectProperty*>(parent.node);
    if (property.value.ptr == &function) {
      if (property.kind == PropertyKind::Get) {
        scoping_.scope_flags[current_scope_id_] |= SCOPE_GET_ACCESSOR;
      } else if (property.kind == PropertyKind::Set) {
        scoping_.scope_flags[current_scope_id_] |= SCOPE_SET_ACCESSOR;
      }
    }
  }
  if (function.id.is_absent()) return;
  SymbolFlags excludes = 0x1C03;
  if (source_type_.is_javascript()) {
    excludes = is_sloppy_if_statement_function(function) ? 0 : 0x1C02;
  }
  SymbolFlags includes = SYMBOL_FUNCTION | (function.declare ? SYMBOL_AMBIENT : 0);
  declare_binding_identifier(function.id, includes, excludes);
  SymbolId symbol = function.id.symbol_id;
  if (function.pure) scoping_.add_no_side_effects_symbol(symbol);

  // Sloppy code also gives a function declared in a block a `var` binding in the enclosing
  // function (web-compatibility semantics), which the tables do not model: such names are kept.
  if (function.type == FunctionType::FunctionDeclaration) {
    ScopeFlags flags = scoping_.scope_flags[current_scope_id_];
    if ((flags & SCOPE_STRICT_MODE) == 0 && (flags & SCOPE_VAR_TARGET) == 0) {
      annex_b_functions_.emplace_back(current_scope_id_, symbol);
    }
  }
}

void SemanticBuilder::pin_annex_b_bindings() {
  for (auto [block_scope, symbol] : annex_b_functions_) {
    scoping_.symbol_flags[symbol] |= SYMBOL_PINNED;
    std::string_view name = scoping_.symbol_name(symbol);
    for (ScopeId scope = scoping_.scope_parent_ids[block_scope]; scope.is_some();
         scope = scoping_.scope_parent_ids[scope]) {
      SymbolId outer = scoping_.get_binding(scope, name);
      if (outer.is_some()) scoping_.symbol_flags[outer] |= SYMBOL_PINNED;
    }
  }
}

void SemanticBuilder::pin_with_references() {
  for (ReferenceId id : with_references_) {
    SymbolId symbol = scoping_.references[id].symbol_id;
    if (symbol.is_some()) scoping_.symbol_flags[symbol] |= SYMBOL_PINNED;
  }
}

// Compiled JSX calls the factory and fragment that the file's pragmas name (`React` without
// them) from every element: a call the tables cannot see. Every binding of such a name is
// pinned, wherever it stands: which of them an element reaches is not worth a scope walk per
// element, and pinning one too many only keeps a name and a declaration.
void SemanticBuilder::pin_jsx_pragma_bindings(const Program& program) {
  if (!saw_jsx_ || !source_type_.is_jsx()) return;
  const JsxPragmas pragmas = read_jsx_pragmas(program.source_text, program.comments);
  for (std::uint32_t i = 0; i < scoping_.symbols_len(); ++i) {
    const SymbolId symbol = SymbolId::from_index(i);
    if (pragmas.binding_names.contains(scoping_.symbol_name(symbol))) {
      scoping_.symbol_flags[symbol] |= SYMBOL_PINNED;
    }
  }
}

void SemanticBuilder::bind_class_name(const Class& klass) {
  if (klass.id.is_absent()) return;
  SymbolFlags includes = SYMBOL_CLASS | (klass.declare ? SYMBOL_AMBIENT : 0);
  declare_binding_identifier(klass.id, includes, kClassExcludes);
}

void SemanticBuilder::bind_variable_declarator(const VariableDeclarator& declarator) {
  const auto* declaration = static_cast<const VariableDeclaration*>(parent_kind().node);
  SymbolFlags ambient = declaration->declare ? SYMBOL_AMBIENT : 0;
  switch (declarator.kind) {
    case VariableDeclarationKind::Var:
      for_each_binding_identifier(declarator.id, [&](const BindingIdentifier& identifier) {
        declare_hoisted_var(identifier, SYMBOL_VAR | ambient);
      });
      break;
    case VariableDeclarationKind::Let:
      declare_pattern_bindings(declarator.id, SYMBOL_BLOCK_SCOPED | ambient, kBlockScopedExcludes);
      break;
    case VariableDeclarationKind::Const:
    case VariableDeclarationKind::Using:
    case VariableDeclarationKind::AwaitUsing:
      declare_pattern_bindings(declarator.id, SYMBOL_BLOCK_SCOPED | SYMBOL_CONST | ambient,
                               kBlockScopedExcludes);
      break;
  }
  if (declarator.id.kind.tag != BindingPatternKindTag::BindingIdentifier) return;
  bool pure = false;
  if (declarator.init.tag == ExpressionKind::FunctionExpression) {
    pure = declarator.init.as_function_expression()->pure;
  } else if (declarator.init.tag == ExpressionKind::ArrowFunctionExpression) {
    pure = declarator.init.as_arrow_function_expression()->pure;
  }
  if (pure) {
    SymbolId symbol = declarator.id.kind.as_binding_identifier()->symbol_id;
    if (symbol.is_some()) scoping_.add_no_side_effects_symbol(symbol);
  }
}

void SemanticBuilder::declare_hoisted_var(const BindingIdentifier& identifier,
                                          SymbolFlags includes) {
  const HashedName name = HashedName::of(identifier.name);
  absl::InlinedVector<ScopeId, 8, HeapAllocator<ScopeId>> crossed;
  ScopeId target = ScopeId::none();
  for (ScopeId scope = current_scope_id_; scope.is_some();
       scope = scoping_.scope_parent_ids[scope]) {
    if ((scoping_.scope_flags[scope] & SCOPE_VAR_TARGET) != 0) {
      target = scope;
      break;
    }
    crossed.push_back(scope);
  }
  if (target.is_none()) target = current_scope_id_;

  SymbolId symbol = SymbolId::none();
  for (ScopeId block : crossed) {
    SymbolId existing = check_redeclaration(block, identifier.span, name, kVarExcludes);
    if (existing.is_none()) continue;
    add_redeclaration(existing, includes, identifier.span);
    if (!scoping_.find_binding(target, name.name)) {
      scoping_.remove_binding(block, name.name);
      scoping_.insert_binding(target, name, existing);
      scoping_.symbol_scope_ids[existing] = target;
    }
    symbol = existing;
    break;
  }
  if (symbol.is_none()) {
    symbol = declare_symbol(identifier.span, name, target, includes, kVarExcludes);
  }
  identifier.symbol_id = symbol;
  for (ScopeId block : crossed) hoisted_var_scopes_[block][name.name] = symbol;
  // A `var` inside a `with` body may assign a property of the `with` object instead.
  if (with_depth_ != 0) scoping_.symbol_flags[symbol] |= SYMBOL_PINNED;
}

void SemanticBuilder::bind_formal_parameter(const FormalParameter& parameter) {
  ParentKind parent = parent_kind();
  VELK_ASSERT(parent.kind == NodeKind::FormalParameters,
              "a formal parameter outside a parameter list");
  const auto& list = *static_cast<const FormalParameters*>(parent.node);
  const bool strict = (scoping_.scope_flags[current_scope_id_] & SCOPE_STRICT_MODE) != 0;
  const bool lenient_kind = list.kind == FormalParameterKind::FormalParameter ||
                            list.kind == FormalParameterKind::Signature;
  if (lenient_kind && !strict && simple_list_seen_ != &list) {
    simple_list_seen_ = &list;
    simple_list_ = is_simple_parameter_list(list);
  }
  SymbolFlags excludes =
      (lenient_kind && !strict && simple_list_) ? kVarExcludes : kParameterExcludes;
  declare_pattern_bindings(parameter.pattern,
                           SYMBOL_VAR | signature_pattern_flags(parameter.pattern), excludes);
}

void SemanticBuilder::bind_rest_parameter(const BindingRestElement& rest) {
  declare_pattern_bindings(rest.argument, SYMBOL_VAR | signature_pattern_flags(rest.argument),
                           kParameterExcludes);
}

// A destructuring parameter of a signature binds nothing that runs: the compiler reads its
// names as written and takes `{ a: e }` there for a renaming nobody uses.
SymbolFlags SemanticBuilder::signature_pattern_flags(const BindingPattern& pattern) const {
  if (pattern.kind.tag == BindingPatternKindTag::BindingIdentifier) return 0;
  return parameters_without_body() ? SYMBOL_AS_WRITTEN : 0;
}

// Whether the parameter list around the parameter being bound belongs to a signature with no
// body: a function or constructor type, a call, construct or method signature, an overload, an
// abstract or ambient method.
bool SemanticBuilder::parameters_without_body() const {
  if (path_.size() < 3) return false;
  const NodePath::Entry& list = path_[path_.size() - 2];
  if (list.kind != NodeKind::FormalParameters) return false;
  if (static_cast<const FormalParameters*>(list.node)->kind == FormalParameterKind::Signature) {
    return true;
  }
  const NodePath::Entry& owner = path_[path_.size() - 3];
  return owner.kind == NodeKind::Function &&
         static_cast<const Function*>(owner.node)->body == nullptr;
}

void SemanticBuilder::bind_catch_parameter(const CatchParameter& parameter) {
  const BindingPattern& pattern = parameter.pattern;
  if (pattern.kind.tag == BindingPatternKindTag::BindingIdentifier) {
    const BindingIdentifier& identifier = *pattern.kind.as_binding_identifier();
    SymbolId symbol = add_symbol(identifier.span, identifier.name,
                                 SYMBOL_VAR | SYMBOL_CATCH_PARAMETER, current_scope_id_);
    scoping_.insert_binding(current_scope_id_, identifier.name, symbol);
    identifier.symbol_id = symbol;
    return;
  }
  declare_pattern_bindings(pattern, SYMBOL_BLOCK_SCOPED | SYMBOL_CATCH_PARAMETER,
                           kBlockScopedExcludes);
}

void SemanticBuilder::bind_type_parameter(const TSTypeParameter& parameter) {
  ScopeId scope = current_scope_id_;
  if (parent_kind().kind == NodeKind::TSInferType) {
    for (ScopeId s = current_scope_id_; s.is_some(); s = scoping_.scope_parent_ids[s]) {
      if ((scoping_.scope_flags[s] & SCOPE_TS_CONDITIONAL_TYPE) != 0) {
        scope = s;
        break;
      }
    }
  }
  parameter.name.symbol_id = declare_symbol(parameter.name.span, parameter.name.name, scope,
                                            SYMBOL_TYPE_PARAMETER, 0x1F08);
  // Declarations that merge must list the same type parameters: those of interfaces and class
  // declarations wait for the end of the walk, when their merges are known.
  if (path_.size() < 3) return;
  const NodePath::Entry& owner = path_[path_.size() - 3];
  SymbolId declared = SymbolId::none();
  if (owner.kind == NodeKind::TSInterfaceDeclaration) {
    declared = static_cast<const TSInterfaceDeclaration*>(owner.node)->id.symbol_id;
  } else if (owner.kind == NodeKind::Class) {
    const auto& klass = *static_cast<const Class*>(owner.node);
    if (klass.type == ClassType::ClassDeclaration && !klass.id.is_absent()) {
      declared = klass.id.symbol_id;
    }
  }
  if (declared.is_some())
    declaration_type_parameters_.emplace_back(parameter.name.symbol_id, declared);
}

// An interface or class merges with the other declarations of its name in its scope, and one at
// the top or in a namespace may merge with declarations elsewhere (the library's, another file's,
// an augmentation), which this file cannot see: such type parameters keep their names.
void SemanticBuilder::keep_merging_type_parameters() {
  for (auto [parameter, declared] : declaration_type_parameters_) {
    const ScopeFlags scope = scoping_.scope_flags[scoping_.symbol_scope_ids[declared]];
    if ((scope & (SCOPE_TOP | SCOPE_TS_MODULE_BLOCK)) != 0 ||
        scoping_.redeclarations(declared) != nullptr) {
      scoping_.symbol_flags[parameter] |= SYMBOL_AS_WRITTEN;
    }
  }
}

void SemanticBuilder::bind_namespace_declaration(const TSModuleDeclaration& declaration) {
  if (!declaration.id.is_identifier() || declaration.kind == TSModuleDeclarationKind::Global) {
    return;
  }
  Vec<Statement> candidates;
  NamespaceContent content = namespace_content(declaration, current_node_id_, candidates);
  const bool has_values = content != NamespaceContent::TypeOnly;
  SymbolFlags includes = (has_values ? SYMBOL_VALUE_MODULE : SYMBOL_NAMESPACE_MODULE) |
                         (declaration.declare ? SYMBOL_AMBIENT : 0);
  declare_binding_identifier(declaration.id.as_identifier(), includes, has_values ? 0x1803 : 0);
}

void SemanticBuilder::bind_import_local(const BindingIdentifier& local, bool type_only) {
  declare_binding_identifier(local, type_only ? SYMBOL_TYPE_IMPORT : SYMBOL_IMPORT,
                             SYMBOL_IMPORT | SYMBOL_TYPE_IMPORT);
}

// ---- Classes --------------------------------------------------------------------------------

void SemanticBuilder::register_class_body(const ClassBody& body) {
  ClassId id = classes_.declare_class(current_class_id_, parent_id(),
                                      static_cast<const Class*>(parent_kind().node));
  current_class_id_ = id;
  Vec<ClassTableElement>& elements = classes_.class_elements[id];
  for (const ClassElement& element : body.body) {
    PropertyKey key;
    ClassElementKindBits kind = 0;
    bool is_static = false;
    switch (element.tag) {
      case ClassElementKind::MethodDefinition: {
        const MethodDefinition& method = *element.as_method_definition();
        if (method.kind == MethodDefinitionKind::Constructor) continue;
        const Function& function = *method.value;
        if (function.type == FunctionType::TSDeclareFunction ||
            function.type == FunctionType::TSEmptyBodyFunctionExpression ||
            function.body == nullptr || function.declare) {
          continue;
        }
        key = method.key;
        is_static = method.is_static;
        kind = method.kind == MethodDefinitionKind::Get   ? (ELEMENT_METHOD | ELEMENT_GETTER)
               : method.kind == MethodDefinitionKind::Set ? (ELEMENT_METHOD | ELEMENT_SETTER)
                                                          : ELEMENT_METHOD;
        break;
      }
      case ClassElementKind::PropertyDefinition:
        key = element.as_property_definition()->key;
        is_static = element.as_property_definition()->is_static;
        kind = ELEMENT_PROPERTY;
        break;
      case ClassElementKind::AccessorProperty:
        key = element.as_accessor_property()->key;
        is_static = element.as_accessor_property()->is_static;
        kind = ELEMENT_ACCESSOR;
        break;
      default:
        continue;
    }
    std::optional<ArenaStringView> name = property_key_name(key, classes_.names);
    if (!name) continue;
    ClassTableElement entry;
    entry.name = *name;
    entry.span = enum_node_span(key);
    entry.is_private = key.tag == PropertyKeyKind::PrivateIdentifier ? 1 : 0;
    entry.is_static = is_static ? 1 : 0;
    entry.kind = kind;
    elements.push_back(entry);
  }
}

void SemanticBuilder::record_private_identifier(const PrivateIdentifier& identifier) {
  if (!current_class_id_) return;
  NodeKind parent = parent_kind().kind;
  if (parent != NodeKind::ComputedMemberExpression && parent != NodeKind::StaticMemberExpression &&
      parent != NodeKind::PrivateFieldExpression && parent != NodeKind::PrivateInExpression) {
    return;
  }
  PrivateIdentifierReference reference;
  reference.element_ids = classes_.find_private_elements(*current_class_id_, identifier.name, true);
  reference.name = identifier.name;
  reference.span = identifier.span;
  reference.node_id = current_node_id_;
  classes_.private_identifier_references[*current_class_id_].push_back(std::move(reference));
}

}  // namespace velk
