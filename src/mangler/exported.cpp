/*
 * Walks the top-level statements once and records what each export declaration binds, as a name
 * and as a symbol. One helper fills both sets together, so they describe the same bindings. The
 * mangler asks for this only under `top_level`: the symbols then exempt their bindings from
 * renaming, and the names are refused as generated names.
 */
#include "mangler/exported.h"

#include "ast/ast_impl.h"

namespace velk {

namespace {

void add_exported(ExportedBindings& exported, const BindingIdentifier& identifier) {
  // Semantic analysis must have run over the tree first, since it supplies the ids stored here.
  VELK_ASSERT(identifier.symbol_id.is_some(), "exported identifier without a symbol id");
  exported.names.insert(identifier.name.view());
  exported.symbols.insert(identifier.symbol_id);
}

// `export const {a, b: [c]} = o` exports a and c: every name a declarator binds, patterns
// included, is a name of the module.
void add_exported_variables(ExportedBindings& exported, const VariableDeclaration& declaration) {
  // One buffer serves all declarators; clearing it each time keeps the names of `a` from being
  // added again with `b` in `export const a = 1, b = 2`.
  Vec<const BindingIdentifier*> identifiers;
  for (const VariableDeclarator& declarator : declaration.declarations) {
    identifiers.clear();
    collect_binding_identifiers(declarator.id, identifiers);
    for (const BindingIdentifier* identifier : identifiers) add_exported(exported, *identifier);
  }
}

}  // namespace

ExportedBindings gather_exported_bindings(const ArenaVector<Statement>& body) {
  ExportedBindings exported;
  for (const Statement& statement : body) {
    if (statement.tag != StatementKind::ExportNamedDeclaration) continue;
    const Declaration& declaration = statement.as_export_named_declaration()->declaration;
    if (declaration.is_absent()) continue;
    switch (declaration.tag) {
      case DeclarationKind::VariableDeclaration:
        add_exported_variables(exported, *declaration.as_variable_declaration());
        break;
      case DeclarationKind::FunctionDeclaration: {
        const Function& function = *declaration.as_function_declaration();
        if (!function.id.is_absent()) add_exported(exported, function.id);
        break;
      }
      case DeclarationKind::ClassDeclaration: {
        const Class& klass = *declaration.as_class_declaration();
        if (!klass.id.is_absent()) add_exported(exported, klass.id);
        break;
      }
      // Types count like values: they hold root symbols too, which renaming would otherwise reach.
      case DeclarationKind::TSTypeAliasDeclaration:
        add_exported(exported, declaration.as_ts_type_alias_declaration()->id);
        break;
      case DeclarationKind::TSInterfaceDeclaration:
        add_exported(exported, declaration.as_ts_interface_declaration()->id);
        break;
      case DeclarationKind::TSEnumDeclaration:
        add_exported(exported, declaration.as_ts_enum_declaration()->id);
        break;
      case DeclarationKind::TSImportEqualsDeclaration:
        add_exported(exported, declaration.as_ts_import_equals_declaration()->id);
        break;
      case DeclarationKind::TSModuleDeclaration: {
        const TSModuleDeclaration& module = *declaration.as_ts_module_declaration();
        // `declare module "x" {}` is named by a string and `declare global {}` extends the global
        // scope, so neither binds a name here; `export namespace N {}` does.
        if (module.id.is_identifier() && module.kind != TSModuleDeclarationKind::Global) {
          add_exported(exported, module.id.as_identifier());
        }
        break;
      }
    }
  }
  return exported;
}

}  // namespace velk
