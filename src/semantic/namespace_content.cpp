// Whether a TypeScript namespace declares anything that exists at run time. The binder asks
// before the namespace body is walked, so the analysis reads the tree itself and, for names
// exported with `export { ... }`, climbs the path being visited to the statements around it.

#include <algorithm>

#include "semantic/semantic.h"

namespace velk {

namespace {

// Functions and classes after `export default` may have no name, so absence is tested before the
// text is read.
bool binding_named(const BindingIdentifier& identifier, std::string_view name) {
  return !identifier.is_absent() && identifier.name.view() == name;
}

// Tells whether a declaration introduces `name` into the scope around it. Names declared inside a
// function, class or namespace body are not looked at.
bool declaration_declares(Declaration declaration, std::string_view name) {
  switch (declaration.tag) {
    case DeclarationKind::VariableDeclaration:
      for (const VariableDeclarator& declarator :
           declaration.as_variable_declaration()->declarations) {
        // One declaration can hold several declarators, and each can be a destructuring pattern,
        // so the whole pattern is searched rather than a single identifier.
        if (pattern_binds_name(declarator.id, name)) return true;
      }
      return false;
    case DeclarationKind::FunctionDeclaration:
      return binding_named(declaration.as_function_declaration()->id, name);
    case DeclarationKind::ClassDeclaration:
      return binding_named(declaration.as_class_declaration()->id, name);
    case DeclarationKind::TSTypeAliasDeclaration:
      return binding_named(declaration.as_ts_type_alias_declaration()->id, name);
    case DeclarationKind::TSInterfaceDeclaration:
      return binding_named(declaration.as_ts_interface_declaration()->id, name);
    case DeclarationKind::TSEnumDeclaration:
      return binding_named(declaration.as_ts_enum_declaration()->id, name);
    case DeclarationKind::TSImportEqualsDeclaration:
      return binding_named(declaration.as_ts_import_equals_declaration()->id, name);
    case DeclarationKind::TSModuleDeclaration: {
      const TSModuleDeclaration& module = *declaration.as_ts_module_declaration();
      // A module named by a string, such as `declare module "m"`, binds no identifier and can
      // never match.
      return module.id.is_identifier() && binding_named(module.id.as_identifier(), name);
    }
  }
  return false;
}

// Sees through `export` and `export default` to the declaration inside. An ordinary `import { A }
// from "m"` matches none of the three forms, so an imported name counts as not found.
bool statement_declares(Statement statement, std::string_view name) {
  if (statement.is_declaration()) return declaration_declares(statement.as_declaration(), name);
  if (statement.tag == StatementKind::ExportDefaultDeclaration) {
    ExportDefaultDeclarationKind kind = statement.as_export_default_declaration()->declaration;
    switch (kind.tag) {
      case ExportDefaultDeclarationKindTag::FunctionDeclaration:
        return binding_named(kind.as_function_declaration()->id, name);
      case ExportDefaultDeclarationKindTag::ClassDeclaration:
        return binding_named(kind.as_class_declaration()->id, name);
      case ExportDefaultDeclarationKindTag::TSInterfaceDeclaration:
        return binding_named(kind.as_ts_interface_declaration()->id, name);
      default:
        return false;
    }
  }
  if (statement.tag == StatementKind::ExportNamedDeclaration) {
    Declaration declaration = statement.as_export_named_declaration()->declaration;
    // `export { a }` has no declaration of its own: it mentions `a` without declaring it.
    return !declaration.is_absent() && declaration_declares(declaration, name);
  }
  return false;
}

// The first match in source order wins. The pointer refers into `statements` and is valid only as
// long as that vector is.
const Statement* find_declaring_statement(const ArenaVector<Statement>& statements,
                                          std::string_view name) {
  for (const Statement& statement : statements) {
    if (statement_declares(statement, name)) return &statement;
  }
  return nullptr;
}

}  // namespace

// A namespace is `TypeOnly` only if every statement in it is, which includes an empty body.
// `context` is the node from which enclosing scopes are searched, and `candidates` collects the
// statements to be searched before them.
NamespaceContent SemanticBuilder::namespace_content(const TSModuleDeclaration& declaration,
                                                    NodeId context, Vec<Statement>& candidates) {
  // Answers are keyed by node address, so they hold only while the tree stays where it is.
  auto cached = namespace_content_cache_.find(&declaration);
  if (cached != namespace_content_cache_.end()) return cached->second;
  // A body-less `declare module "m";` says nothing about its contents, so it is taken to have
  // values.
  if (declaration.body.is_absent()) return NamespaceContent::Values;
  // A namespace that reaches itself again through its exports (`namespace N { export { N } }`)
  // finds this provisional answer instead of recursing without end.
  namespace_content_cache_[&declaration] = NamespaceContent::TypeOnly;
  NamespaceContent result = NamespaceContent::TypeOnly;
  // `namespace A.B {}` is stored as A with B as its body, so A's answer is B's. The inner call
  // starts with an empty candidate list of its own.
  if (declaration.body.tag == TSModuleDeclarationBodyKind::TSModuleDeclaration) {
    Vec<Statement> fresh;
    result = namespace_content(*declaration.body.as_ts_module_declaration(), context, fresh);
  } else {
    const TSModuleBlock& block = *declaration.body.as_ts_module_block();
    // All statements are collected before the first is judged, because `export { X }` may stand
    // above the declaration of `X`.
    for (const Statement& statement : block.body) candidates.push_back(statement);
    for (const Statement& statement : block.body) {
      NamespaceContent content = statement_namespace_content(statement, context, candidates);
      if (content != NamespaceContent::TypeOnly) {
        result = content;
        break;
      }
    }
  }
  // Replaces the provisional entry. The map is indexed afresh instead of through the earlier
  // iterator, since the nested calls may have inserted entries in between.
  namespace_content_cache_[&declaration] = result;
  return result;
}

// Judges a single statement. What is not known to be a type falls to `Values`, so functions,
// variables and plain expressions all make the namespace exist at run time.
NamespaceContent SemanticBuilder::statement_namespace_content(Statement statement, NodeId context,
                                                              Vec<Statement>& candidates) {
  auto cached = namespace_content_cache_.find(statement.ptr);
  if (cached != namespace_content_cache_.end()) return cached->second;
  NamespaceContent result = NamespaceContent::Values;
  switch (statement.tag) {
    case StatementKind::TSTypeAliasDeclaration:
    case StatementKind::TSInterfaceDeclaration:
    // An alias such as `import A = B.C` adds nothing by itself; it starts to count once it is
    // exported, either directly or through an export list.
    case StatementKind::TSImportEqualsDeclaration:
      result = NamespaceContent::TypeOnly;
      break;
    case StatementKind::TSEnumDeclaration:
      // A `const enum` gets an answer of its own, between pure types and real values, because its
      // members are normally inlined where they are used.
      result = statement.as_ts_enum_declaration()->is_const ? NamespaceContent::ConstEnumsOnly
                                                            : NamespaceContent::Values;
      break;
    case StatementKind::TSModuleDeclaration:
      // Cached under the declaration's own address by `namespace_content`.
      return namespace_content(*statement.as_ts_module_declaration(), context, candidates);
    case StatementKind::ExportDefaultDeclaration:
      result = statement.as_export_default_declaration()->declaration.tag ==
                       ExportDefaultDeclarationKindTag::TSInterfaceDeclaration
                   ? NamespaceContent::TypeOnly
                   : NamespaceContent::Values;
      break;
    case StatementKind::ExportNamedDeclaration: {
      const ExportNamedDeclaration& exported = *statement.as_export_named_declaration();
      if (!exported.declaration.is_absent()) {
        switch (exported.declaration.tag) {
          case DeclarationKind::TSTypeAliasDeclaration:
          case DeclarationKind::TSInterfaceDeclaration:
            result = NamespaceContent::TypeOnly;
            break;
          case DeclarationKind::TSModuleDeclaration:
            result = namespace_content(*exported.declaration.as_ts_module_declaration(), context,
                                       candidates);
            break;
          // Among others, `export import A = B.C` arrives here and counts as a value, unlike the
          // same alias without `export`.
          default:
            result = NamespaceContent::Values;
            break;
        }
      } else if (!exported.source.is_absent()) {
        result = NamespaceContent::Values;
      } else {
        // Provisional, for an export list that leads back to this statement.
        namespace_content_cache_[statement.ptr] = NamespaceContent::TypeOnly;
        // `export {}` has no specifiers and keeps this answer, as does a list that names nothing
        // but interfaces and type aliases.
        result = NamespaceContent::TypeOnly;
        for (const ExportSpecifier& specifier : exported.specifiers) {
          NamespaceContent content = export_specifier_content(specifier, context, candidates);
          if (content != NamespaceContent::TypeOnly) {
            result = content;
            break;
          }
        }
      }
      break;
    }
    default:
      result = NamespaceContent::Values;
      break;
  }
  namespace_content_cache_[statement.ptr] = result;
  return result;
}

// Looks up what an exported name refers to, first among the collected statements and then in the
// blocks around the context, from the innermost outwards, and returns the content of the statement
// found.
NamespaceContent SemanticBuilder::export_specifier_content(const ExportSpecifier& specifier,
                                                           NodeId context,
                                                           Vec<Statement>& candidates) {
  std::string_view name;
  // The local name is the one to find: for `export { a as b }` the search is for `a`. A string
  // literal in that place names no local declaration.
  switch (specifier.local.tag) {
    case ModuleExportNameKind::IdentifierName:
      name = specifier.local.as_identifier_name().name;
      break;
    case ModuleExportNameKind::IdentifierReference:
      name = specifier.local.as_identifier_reference().name;
      break;
    default:
      return NamespaceContent::Values;
  }
  // Judges the statement that was found. An import alias is caught first because being exported
  // makes it a value here, whereas statement_namespace_content would call it `TypeOnly`.
  auto decide = [&](Statement statement, NodeId found_context) {
    if (statement.tag == StatementKind::TSImportEqualsDeclaration) return NamespaceContent::Values;
    // The found statement may sit in another block, so it starts with an empty list rather than
    // with names collected for the exporting namespace.
    Vec<Statement> fresh;
    return statement_namespace_content(statement, found_context, fresh);
  };
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Statement statement = candidates[i];
    if (statement_declares(statement, name)) return decide(statement, context);
  }
  // The context is on the path being visited, whose node ids grow from the root: its ancestors
  // are the entries before it.
  auto context_entry = std::lower_bound(
      path_.begin(), path_.end(), context,
      [](const NodePath::Entry& entry, NodeId id) { return entry.id.index() < id.index(); });
  // lower_bound yields the first entry whose id is not smaller, which need not be the context
  // itself; hence the test for equality as well as for the end.
  VELK_ASSERT(context_entry != path_.end() && context_entry->id == context,
              "a namespace context off the path");
  // Decrementing before use skips the context's own entry and still visits the first one. For a
  // path Program, BlockStatement, context, the block is searched first and the program last.
  for (auto ancestor = context_entry; ancestor != path_.begin();) {
    --ancestor;
    // The entry stores an untyped pointer, and `kind` is the only guide to its real type, so each
    // cast below must agree with its case label.
    const void* node = ancestor->node;
    const Statement* found = nullptr;
    switch (ancestor->kind) {
      case NodeKind::Program:
        found = find_declaring_statement(static_cast<const Program*>(node)->body, name);
        break;
      case NodeKind::BlockStatement:
        found = find_declaring_statement(static_cast<const BlockStatement*>(node)->body, name);
        break;
      case NodeKind::TSModuleBlock:
        found = find_declaring_statement(static_cast<const TSModuleBlock*>(node)->body, name);
        break;
      default:
        break;
    }
    // The ancestor's id becomes the new context, so names exported by the found statement are
    // looked up from the place where it is declared.
    if (found != nullptr) return decide(*found, ancestor->id);
  }
  // A name declared nowhere on the way up, such as an imported or global one, is assumed to be a
  // value.
  return NamespaceContent::Values;
}

}  // namespace velk
