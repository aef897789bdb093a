/*
 * Preserves the running of a TypeScript module whose imported bindings lost their last value use
 * during compression, since an import without value uses may be dropped as a whole. `find` must
 * run before the passes, while the original uses are still in the tables, and remembers the import
 * nodes by address. `keep_evaluated` runs after the passes, looks up the surviving nodes in that
 * set, and rewrites those that no longer have a value use. An import node replaced by a copy in
 * between would not be recognised.
 */
#include "minifier/live_imports.h"

#include "ast/generated/deep_copy.h"
#include "traverse/visitor.h"

namespace velk {

namespace {

const BindingIdentifier& local_of(ImportDeclarationSpecifier specifier) {
  switch (specifier.tag) {
    case ImportDeclarationSpecifierKind::ImportSpecifier:
      return specifier.as_import_specifier()->local;
    case ImportDeclarationSpecifierKind::ImportDefaultSpecifier:
      return specifier.as_import_default_specifier()->local;
    case ImportDeclarationSpecifierKind::ImportNamespaceSpecifier:
      return specifier.as_import_namespace_specifier()->local;
  }
  return specifier.as_import_specifier()->local;
}

// An import the compiler may drop: one of values with bindings. `import "m"` always runs, and a
// deferred or source-phase import has no form without bindings.
const ImportDeclaration* droppable_import(Statement statement) {
  if (statement.tag != StatementKind::ImportDeclaration) return nullptr;
  const ImportDeclaration& import = *statement.as_import_declaration();
  // Absent specifiers are `import "m"` and empty ones `import {} from "m"`; neither has a binding
  // whose uses could disappear.
  if (import.import_kind != ImportOrExportKind::Value || import.specifiers.is_absent() ||
      import.specifiers.empty() || import.phase != kImportPhaseAbsent) {
    return nullptr;
  }
  return &import;
}

bool is_value_use(const Reference& reference) {
  return (reference.flags & (REF_READ | REF_WRITE)) != 0;
}

// What the program still holds of the symbols it watches (those marked 1 in `uses`): 2 when
// only types refer to one, 3 when a value use does.
class UseCollector : public Visitor<UseCollector> {
 public:
  UseCollector(const Scoping& scoping, Vec<std::uint8_t>& uses) : scoping_(scoping), uses_(uses) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    if (identifier.reference_id.is_none() ||
        identifier.reference_id.index() >= scoping_.references_len()) {
      return;
    }
    const Reference& reference = scoping_.get_reference(identifier.reference_id);
    if (reference.symbol_id.is_none() || reference.symbol_id.index() >= uses_.size()) return;
    std::uint8_t& use = uses_[reference.symbol_id.index()];
    // A zero marks a symbol of no watched import and has to stay zero, so the marks must be
    // complete before the walk starts.
    if (use == 0) return;
    const std::uint8_t seen = is_value_use(reference) ? 3 : 2;
    // The state only rises: a type use met after a value use leaves 3 in place, so the order of
    // the walk does not matter.
    if (seen > use) use = seen;
  }

 private:
  const Scoping& scoping_;
  Vec<std::uint8_t>& uses_;
};

}  // namespace

LiveImports LiveImports::find(const Program& program, const Scoping& scoping) {
  LiveImports found;
  // The empty result makes `keep_evaluated` return at once for plain JavaScript and for definition
  // files.
  if (!program.source_type.is_typescript() || program.source_type.is_typescript_definition()) {
    return found;
  }
  for (Statement statement : program.body) {
    const ImportDeclaration* import = droppable_import(statement);
    if (import == nullptr) continue;
    // One value use of one binding is enough to record the whole import. An import used only in
    // types from the start is not recorded, so nothing later forces its module to run.
    bool read = false;
    for (ImportDeclarationSpecifier specifier : import->specifiers) {
      const SymbolId symbol = local_of(specifier).symbol_id;
      if (symbol.is_none()) continue;
      for (ReferenceId reference : scoping.resolved_references(symbol)) {
        if (is_value_use(scoping.get_reference(reference))) {
          read = true;
          break;
        }
      }
      if (read) break;
    }
    if (read) found.imports_.insert(import);
  }
  return found;
}

ImportDeclaration* LiveImports::watched(Statement statement) const {
  if (statement.tag != StatementKind::ImportDeclaration) return nullptr;
  ImportDeclaration* import = statement.as_import_declaration();
  // Absent specifiers mean the import is already in the form that always runs, so nothing is left
  // to do for it.
  if (!imports_.contains(import) || import->specifiers.is_absent()) return nullptr;
  return import;
}

void LiveImports::keep_evaluated(Allocator& arena, Program& program, const Scoping& scoping) const {
  if (imports_.empty()) return;
  // Per symbol: 0 for one of no such import, else 1 and what the collector finds.
  Vec<std::uint8_t> uses(scoping.symbols_len(), 0);
  std::uint32_t watched_count = 0;
  for (Statement statement : program.body) {
    const ImportDeclaration* import = watched(statement);
    if (import == nullptr) continue;
    ++watched_count;
    for (ImportDeclarationSpecifier specifier : import->specifiers) {
      const SymbolId symbol = local_of(specifier).symbol_id;
      if (symbol.is_some() && symbol.index() < uses.size()) uses[symbol.index()] = 1;
    }
  }
  if (watched_count == 0) return;
  UseCollector collector(scoping, uses);
  collector.visit_program(program);

  // Each watched import adds at most one statement, so this is an upper bound: 5 statements with 2
  // watched imports reserve room for 7.
  auto body = ArenaVector<Statement>::with_capacity(
      std::uint64_t(program.body.size()) + watched_count, arena);
  for (Statement statement : program.body) {
    if (watched(statement) == nullptr) {
      body.push(statement);
      continue;
    }
    ImportDeclaration& import = *statement.as_import_declaration();
    // The strongest use among the specifiers decides for the whole import, starting from 1, "no
    // use left". With `import { A, b } from "m"`, where `A` is still named by a type (2) and the
    // reads of `b` were folded away (1), the result is 2.
    std::uint8_t held = 1;
    for (ImportDeclarationSpecifier specifier : import.specifiers) {
      const SymbolId symbol = local_of(specifier).symbol_id;
      if (symbol.is_some() && symbol.index() < uses.size() && uses[symbol.index()] > held) {
        held = uses[symbol.index()];
      }
    }
    // At 3 a remaining value use keeps the import alive unchanged. At 1 nothing names the
    // bindings, so the specifiers are dropped and `import { b } from "m"` becomes `import "m"`.
    if (held == 3) {
      body.push(statement);
    } else if (held == 1) {
      import.specifiers = ArenaVector<ImportDeclarationSpecifier>::absent();
      body.push(statement);
    } else {
      // Types still name its bindings: the import stays for them, after one that runs the module.
      ImportDeclaration* evaluation = arena.make<ImportDeclaration>();
      evaluation->span = import.span;
      evaluation->source = import.source;
      // The attributes are copied because both imports stay in the tree, and a shared clause would
      // give one node two parents.
      if (import.with_clause != nullptr) {
        evaluation->with_clause = arena.make<WithClause>(deep_copy_in(*import.with_clause, arena));
      }
      // The bare import takes the original's place directly before it, so the module keeps its
      // position in the evaluation order relative to the other imports.
      body.push(Statement(evaluation));
      body.push(statement);
    }
  }
  program.body = body;
}

}  // namespace velk
