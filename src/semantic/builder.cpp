// The builder's frame: creating and running a build, entering and leaving nodes, opening and
// closing scopes, and resolving the references filed in a scope when it closes.

#include <cmath>

#include "semantic/checker/checker.h"
#include "semantic/semantic.h"

namespace velk {

namespace {

// Starting capacity for the stack of open scopes; deeper nesting just grows the vector.
constexpr std::size_t kInitialUnresolvedLevels = 16;
// Slots the node path gets on its first growth; `NodePath::grow` doubles from there: 64, 128, 256.
constexpr std::size_t kInitialPathDepth = 64;

// Enlarges a count by a fraction and truncates: 1000 with a margin of 0.25 gives 1250. The result
// stays within 32 bits whatever the margin.
std::uint32_t scaled_count(std::uint32_t count, double margin) {
  double scaled = static_cast<double>(count) * (1.0 + margin);
  // Written as a negation so that NaN lands here too, along with zero and the negative results of
  // a margin below -1.
  if (!(scaled > 0.0)) return 0;
  // Converting a double that does not fit the integer type is undefined, so large results stop at
  // the maximum before the cast.
  if (scaled >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(scaled);
}

// A reference's final flags when the symbol's kind fits the use (a value use to a value, a type
// use to a type); nothing leaves it looking further out.
std::optional<ReferenceFlags> fitting_flags(ReferenceFlags flags, SymbolFlags symbol_flags) {
  // An ambient declaration describes a value that exists elsewhere: a value use of it reads
  // whatever that name is at run time, as an unknown global would.
  const bool is_value = (symbol_flags & SYMBOL_VALUE) != 0 && (symbol_flags & SYMBOL_AMBIENT) == 0;
  // A reference may carry value and type bits together; one read or write bit is enough to make it
  // a value use.
  const bool value_use = (flags & (REF_READ | REF_WRITE)) != 0;
  const bool fits =
      (is_value && value_use) || ((symbol_flags & SYMBOL_TYPE) != 0 && (flags & REF_TYPE) != 0) ||
      ((symbol_flags & SYMBOL_VALUE_OR_TYPE_IMPORT) != 0 && (flags & REF_VALUE_AS_TYPE) != 0);
  // No fit does not mean an error: the caller keeps the reference pending, and an enclosing scope
  // may still bind it.
  if (!fits) return std::nullopt;
  // A value use that reaches a run-time value drops its type bit and keeps its read and write
  // bits. Every other fit, a `typeof` use in a type included, is recorded as a plain type use.
  return (value_use && is_value) ? static_cast<ReferenceFlags>(flags & ~REF_TYPE) : REF_TYPE;
}

// One bit per name hash: most references pass scopes that do not bind their name, and a clear
// bit in the scope's filter rules a name out without probing the binding map.
std::uint64_t filter_bit(std::size_t hash) { return std::uint64_t{1} << (hash >> 58); }

// The filter of a scope's names; a scope with many names gets no filter (every bit set).
std::uint64_t binding_filter(const BindingMap& bindings) {
  // The filter has 64 bits, and the more of them are set the fewer names it rules out. It is
  // rebuilt at each resolution, so hashing a long list of names would cost more than it saves.
  constexpr std::size_t kMostFilteredNames = 24;
  if (bindings.size() > kMostFilteredNames) return ~std::uint64_t{0};
  std::uint64_t filter = 0;
  // The names must be hashed by the same function as the pending references, or a clear bit would
  // wrongly rule out a bound name.
  for (const auto& [name, symbol] : bindings) filter |= filter_bit(hash_name(name));
  return filter;
}

}  // namespace

// Sets up the one level that is there before any scope is entered. `leave_scope` asserts that it
// never pops this last level, so `level_starts.front()` can still be read after the walk.
SemanticBuilder SemanticBuilder::create() {
  SemanticBuilder builder;
  builder.unresolved_.level_starts.reserve(kInitialUnresolvedLevels);
  builder.unresolved_.level_starts.push_back(0);
  return builder;
}

// Walks the program with a separate builder in counting mode, where entering a scope only raises a
// counter and resolution returns at once. The caller's own tables stay untouched.
NodeCounter SemanticBuilder::count(const Program& program) {
  SemanticBuilder builder = create();
  builder.counting_ = true;
  builder.source_text_ = program.source_text;
  builder.source_type_ = program.source_type;
  builder.visit_program(program);
  return builder.counter_;
}

// Callable only on an rvalue because the tables are moved into the result, which leaves the
// builder spent. The order is: size the tables, walk, file the globals, apply the flags that need
// the finished tables, then move everything out.
SemanticResult SemanticBuilder::build(const Program& program) && {
  VELK_ASSERT(!(without_node_table && early_errors_enabled),
              "the early-error checks need the node table");
  source_text_ = program.source_text;
  source_type_ = program.source_type;

  NodeCounter sizes;
  std::uint32_t counted_symbols = 0;
  if (preset_counts) {
    // Preset counts are taken as they are; the margin applies only to counts made here.
    sizes = *preset_counts;
    counted_symbols = sizes.symbols;
  } else {
    sizes = count(program);
    // Saved before the margin is applied, because the zero-filled count table below is sized by
    // the real number. With 1000 symbols and a margin of 0.5, 1500 symbols are reserved but 1000
    // counters are filled.
    counted_symbols = sizes.symbols;
    sizes.scopes = scaled_count(sizes.scopes, reserve_margin);
    sizes.symbols = scaled_count(sizes.symbols, reserve_margin);
    sizes.references = scaled_count(sizes.references, reserve_margin);
  }
  if (!without_node_table) nodes_.reserve(sizes.nodes);
  scoping_.reserve(sizes.symbols, sizes.references, sizes.scopes);
  // Filled with zeros, so sized by what the program holds, never by the margin: a large margin
  // only reserves address space, and the table grows on demand for symbols the walk adds.
  unresolved_.symbol_counts.resize(counted_symbols);
  sites_.reserve(sizes.symbols, sizes.references, record_reference_parents);

  visit_program(program);

  // What the program's scope left unresolved, below its start, names globals.
  const PendingReference* globals = unresolved_.entries.data();
  // The last resolution in the outermost level moved its start past everything it could not bind,
  // so the entries from 0 up to that start are exactly the leftovers.
  for (std::uint32_t i = 0; i < unresolved_.level_starts.front(); ++i) {
    scoping_.add_root_unresolved_reference(globals[i].name(), globals[i].id());
  }
  // These were taken off the stack during the walk to keep outer scopes from binding them, so they
  // have to be added here or they would be missing from the root's list.
  for (const PendingReference& pending : merged_member_references_) {
    scoping_.add_root_unresolved_reference(pending.name(), pending.id());
  }
  // Releases the stack's memory before the remaining passes; `globals` points into it and must not
  // be used after this.
  unresolved_ = UnresolvedReferenceStack{};
  // These four passes need the whole walk behind them: merges are known, references carry their
  // symbols and bindings hoisted out of blocks have moved. They write symbol flags in `scoping_`,
  // so they must also come before it is moved into the result.
  pin_annex_b_bindings();
  keep_merging_type_parameters();
  pin_with_references();
  pin_jsx_pragma_bindings(program);

  SemanticResult result;
  result.nodes = std::move(nodes_);
  result.sites = std::move(sites_);
  result.node_count = node_count_;
  result.scoping = std::move(scoping_);
  result.classes = std::move(classes_);
  result.unreferenced_labels = std::move(unreferenced_labels_);
  result.errors = std::move(errors_);
  result.source_text = program.source_text;
  // A pointer, not a copy, so the program must outlive the result.
  result.comments = &program.comments;
  result.source_type = program.source_type;
  return result;
}

// ---- Frame ----------------------------------------------------------------------------------

void NodePath::grow() {
  entries_.resize(entries_.empty() ? kInitialPathDepth : entries_.size() * 2);
}

// Runs when a node is left. The early-error checks come first and so see the state before the
// pending reference flags are cleared or a catch parameter's references are resolved.
void SemanticBuilder::leave_kind_work(NodeKind kind, const void* node) {
  if (early_errors_enabled) run_early_error_checks(kind, node);
  if (kind == NodeKind::TSPropertySignature || kind == NodeKind::TSTypeQuery) {
    // If nothing inside the node used up the flags set on entry, they would otherwise stick to the
    // next, unrelated identifier.
    current_reference_flags_ = 0;
  } else if (kind == NodeKind::CatchParameter) {
    // Defaults and computed keys of the parameter see only the parameter itself.
    resolve_scope_references();
  }
}

// The early-error checkers hook in here; none runs in the minifier's builds.
void SemanticBuilder::run_early_error_checks(NodeKind kind, const void* node) {
  check_node(EarlyErrorContext{nodes_, scoping_, classes_, current_class_id_, current_scope_id_,
                               current_node_id_, source_type_, source_text_, errors_},
             kind, node);
}

// Binds what a node declares and files what it references on entry. References are only queued
// here and get resolved when their scope closes, so a use that precedes its declaration in the
// source still finds it.
void SemanticBuilder::enter_kind_work(NodeKind kind, const void* node) {
  switch (kind) {
    case NodeKind::IdentifierReference:
      create_reference(*static_cast<const IdentifierReference*>(node));
      break;
    case NodeKind::CallExpression: {
      const auto& call = *static_cast<const CallExpression*>(node);
      // Only a plain `eval(...)` call runs in the local scope; `eval?.(...)` is an indirect call
      // and sees just the globals.
      if (!call.optional && is_identifier_named(call.callee, "eval")) {
        scoping_.scope_flags[current_scope_id_] |= SCOPE_DIRECT_EVAL;
      }
      break;
    }
    case NodeKind::VariableDeclarator:
      bind_variable_declarator(*static_cast<const VariableDeclarator*>(node));
      break;
    case NodeKind::ContinueStatement: {
      const auto& statement = *static_cast<const ContinueStatement*>(node);
      if (!statement.label.is_absent()) mark_label_used(statement.label);
      break;
    }
    case NodeKind::BreakStatement: {
      const auto& statement = *static_cast<const BreakStatement*>(node);
      if (!statement.label.is_absent()) mark_label_used(statement.label);
      break;
    }
    case NodeKind::CatchParameter:
      bind_catch_parameter(*static_cast<const CatchParameter*>(node));
      break;
    case NodeKind::BindingRestElement:
      // A rest element inside an object or array pattern is already declared with the rest of that
      // pattern; binding it here as well would declare its name twice.
      if (parent_kind().kind == NodeKind::FormalParameters) {
        bind_rest_parameter(*static_cast<const BindingRestElement*>(node));
      }
      break;
    case NodeKind::FormalParameter:
      bind_formal_parameter(*static_cast<const FormalParameter*>(node));
      break;
    case NodeKind::YieldExpression:
      // The flag lives in the node table, so a build without the table has nowhere to record it.
      if (!without_node_table) nodes_.flags_mut(current_function_node_id_) |= NODE_FLAG_HAS_YIELD;
      break;
    case NodeKind::ClassBody:
      register_class_body(*static_cast<const ClassBody*>(node));
      break;
    case NodeKind::PrivateIdentifier:
      record_private_identifier(*static_cast<const PrivateIdentifier*>(node));
      break;
    case NodeKind::ImportSpecifier: {
      const auto& specifier = *static_cast<const ImportSpecifier*>(node);
      const auto* declaration = static_cast<const ImportDeclaration*>(parent_kind().node);
      // Covers both spellings, `import type { A }` and `import { type A }`.
      bool type_only = specifier.import_kind == ImportOrExportKind::Type ||
                       declaration->import_kind == ImportOrExportKind::Type;
      bind_import_local(specifier.local, type_only);
      break;
    }
    case NodeKind::ImportDefaultSpecifier:
    case NodeKind::ImportNamespaceSpecifier: {
      const BindingIdentifier& local =
          kind == NodeKind::ImportDefaultSpecifier
              ? static_cast<const ImportDefaultSpecifier*>(node)->local
              : static_cast<const ImportNamespaceSpecifier*>(node)->local;
      const auto* declaration = static_cast<const ImportDeclaration*>(parent_kind().node);
      bind_import_local(local, declaration->import_kind == ImportOrExportKind::Type);
      break;
    }
    case NodeKind::TSImportEqualsDeclaration: {
      const auto& declaration = *static_cast<const TSImportEqualsDeclaration*>(node);
      // The mask names only the two import kinds, so a second import of the name is reported while
      // an existing symbol of another kind is merged.
      declare_binding_identifier(declaration.id, SYMBOL_IMPORT, SYMBOL_IMPORT | SYMBOL_TYPE_IMPORT);
      break;
    }
    case NodeKind::TSEnumDeclaration: {
      const auto& declaration = *static_cast<const TSEnumDeclaration*>(node);
      SymbolFlags ambient = declaration.declare ? SYMBOL_AMBIENT : 0;
      if (declaration.is_const) {
        declare_binding_identifier(declaration.id, SYMBOL_CONST_ENUM | ambient, 0xB72B);
      } else {
        declare_binding_identifier(declaration.id, SYMBOL_ENUM | ambient, 0x3B2B);
      }
      break;
    }
    case NodeKind::TSEnumMember: {
      const auto& member = *static_cast<const TSEnumMember*>(node);
      // A member is declared directly since it has no binding identifier to hold a symbol id.
      // Members exclude each other, so `enum E { A, A }` reports the second `A`.
      declare_symbol(enum_node_span(member.id), enum_member_name_text(member.id), current_scope_id_,
                     SYMBOL_ENUM_MEMBER, SYMBOL_ENUM_MEMBER);
      break;
    }
    case NodeKind::TSTypeAliasDeclaration: {
      const auto& declaration = *static_cast<const TSTypeAliasDeclaration*>(node);
      declare_binding_identifier(
          declaration.id, SYMBOL_TYPE_ALIAS | (declaration.declare ? SYMBOL_AMBIENT : 0), 0x3F08);
      break;
    }
    case NodeKind::TSInterfaceDeclaration: {
      const auto& declaration = *static_cast<const TSInterfaceDeclaration*>(node);
      declare_binding_identifier(
          declaration.id, SYMBOL_INTERFACE | (declaration.declare ? SYMBOL_AMBIENT : 0), 0x3D00);
      break;
    }
    case NodeKind::TSTypeParameter:
      bind_type_parameter(*static_cast<const TSTypeParameter*>(node));
      break;
    case NodeKind::TSModuleDeclaration:
      bind_namespace_declaration(*static_cast<const TSModuleDeclaration*>(node));
      break;
    case NodeKind::TSTypeReference:
    case NodeKind::TSClassImplements:
    case NodeKind::TSInterfaceHeritage:
      // The flags are a one-shot note for the next identifier reference: `create_reference` uses
      // them and resets them to 0.
      current_reference_flags_ = REF_TYPE;
      break;
    case NodeKind::TSTypeQuery:
      current_reference_flags_ = REF_VALUE_AS_TYPE;
      break;
    case NodeKind::TSPropertySignature: {
      const auto& signature = *static_cast<const TSPropertySignature*>(node);
      auto tag = static_cast<std::uint8_t>(signature.key.tag);
      if (tag < 64) current_reference_flags_ = REF_VALUE_AS_TYPE;
      break;
    }
    default:
      break;
  }
}

// Searches from the innermost label outwards and stops at the first match, so an outer label of
// the same name is not marked. A name that matches no open label changes nothing.
void SemanticBuilder::mark_label_used(const LabelIdentifier& label) {
  for (auto it = label_stack_.rbegin(); it != label_stack_.rend(); ++it) {
    if (it->name == label.name.view()) {
      it->used = true;
      return;
    }
  }
}

// ---- References -----------------------------------------------------------------------------

void SemanticBuilder::create_reference(const IdentifierReference& identifier) {
  // Without a note from an enclosing node, an identifier counts as a read.
  ReferenceFlags flags = REF_READ;
  if (current_reference_flags_ != 0) {
    flags = current_reference_flags_;
    // Cleared after one use. In `Foo<typeof x>`, `Foo` consumes the type flag and the query then
    // sets its own for `x`.
    current_reference_flags_ = 0;
  }
  ReferenceId id = scoping_.add_reference(Reference{current_node_id_, SymbolId::none(), flags});
  // The pending entry filed below holds just the hash and this node, and finds its reference id
  // through the node, so the id has to be stored first.
  identifier.reference_id = id;
  const ParentKind parent = parent_kind();
  // Pushed once per reference, in step with `add_reference`, so the side tables stay aligned with
  // the reference ids.
  sites_.reference_scopes.push(current_scope_id_);
  sites_.reference_parent_kinds.push(parent.kind);
  if (record_reference_parents) sites_.reference_parents.push(parent.node);
  // The symbol is still unknown here, so `pin_with_references` comes back to the id after the
  // walk.
  if (with_depth_ != 0) with_references_.push_back(id);
  // Hashed once here; the filter test and the map lookup of each scope it passes reuse the value.
  unresolved_.entries.push_back(PendingReference{hash_name(identifier.name), &identifier});
}

// ---- Scopes ---------------------------------------------------------------------------------

ScopeFlags SemanticBuilder::inherited_strict() const {
  // A counting walk creates no scopes, so there is no entry to read.
  if (counting_) return 0;
  return scoping_.scope_flags[current_scope_id_] & SCOPE_STRICT_MODE;
}

void SemanticBuilder::enter_scope(ScopeFlags flags) {
  if (counting_) {
    ++counter_.scopes;
    return;
  }
  // The new scope's parent is the current scope, so `current_scope_id_` may change only after this
  // call.
  ScopeId id = scoping_.add_scope(current_scope_id_, current_node_id_, flags);
  // The opening node is the one just entered; every record that opens a scope has the cell.
  const void* node = path_.back().node;
  switch (path_.back().kind) {
// Writes the scope id back into the syntax node so later passes can get from a node to its scope.
// The cast must name the exact node type, hence one case for each kind.
#define VELK_SCOPE_CELL(Kind)                      \
  case NodeKind::Kind:                             \
    static_cast<const Kind*>(node)->scope_id = id; \
    break;
    VELK_SCOPE_CELL(Function)
    VELK_SCOPE_CELL(ArrowFunctionExpression)
    VELK_SCOPE_CELL(Class)
    VELK_SCOPE_CELL(StaticBlock)
    VELK_SCOPE_CELL(BlockStatement)
    VELK_SCOPE_CELL(ForStatement)
    VELK_SCOPE_CELL(ForInStatement)
    VELK_SCOPE_CELL(ForOfStatement)
    VELK_SCOPE_CELL(SwitchStatement)
    VELK_SCOPE_CELL(WithStatement)
    VELK_SCOPE_CELL(CatchClause)
    VELK_SCOPE_CELL(TSConditionalType)
    VELK_SCOPE_CELL(TSMappedType)
    VELK_SCOPE_CELL(TSFunctionType)
    VELK_SCOPE_CELL(TSConstructorType)
    VELK_SCOPE_CELL(TSCallSignatureDeclaration)
    VELK_SCOPE_CELL(TSConstructSignatureDeclaration)
    VELK_SCOPE_CELL(TSMethodSignature)
    VELK_SCOPE_CELL(TSTypeAliasDeclaration)
    VELK_SCOPE_CELL(TSInterfaceDeclaration)
    VELK_SCOPE_CELL(TSEnumDeclaration)
    VELK_SCOPE_CELL(TSModuleDeclaration)
#undef VELK_SCOPE_CELL
    default:
      fatal_error("a scope opened by a node without a scope cell");
  }
  current_scope_id_ = id;
  // Marks where this scope's references begin; entries below this index belong to scopes further
  // out.
  unresolved_.level_starts.push_back(static_cast<std::uint32_t>(unresolved_.entries.size()));
}

// Resolves while the scope is still current, then drops its level. If the parent starts at 2, this
// scope at 5, and 2 of its 4 references bind, entries 5 and 6 remain; once the level is popped
// they fall in the parent's range, 2 to 6.
void SemanticBuilder::leave_scope() {
  if (counting_) return;
  resolve_scope_references();
  ScopeId parent = scoping_.scope_parent_ids[current_scope_id_];
  if (parent.is_some()) {
    // Code run by a direct `eval` or inside a `with` can reach names of every enclosing scope, so
    // these two flags climb one level at each exit. Strictness is not passed up.
    ScopeFlags passed =
        scoping_.scope_flags[current_scope_id_] & (SCOPE_DIRECT_EVAL | SCOPE_CONTAINS_WITH);
    scoping_.scope_flags[parent] |= passed;
    current_scope_id_ = parent;
  }
  VELK_ASSERT(unresolved_.level_starts.size() > 1, "leaving a scope that was never entered");
  unresolved_.level_starts.pop_back();
}

// Resolves the references of the scope being visited, oldest first, so that each symbol lists
// its references in the order they were made. What stays unresolved is compacted in place and
// handed to the enclosing scope by moving this scope's start past it; a scope's references made
// after a resolution in its middle (a function's body after its parameters) start a new range.
void SemanticBuilder::resolve_scope_references() {
  if (counting_) return;
  Vec<PendingReference>& entries = unresolved_.entries;
  std::uint32_t& start = unresolved_.level_starts.back();
  const BindingMap& bindings = scoping_.bindings(current_scope_id_);
  // With no names to bind or nothing pending, the entries stay in place and just pass to the
  // enclosing scope.
  if (!bindings.empty() && start != entries.size()) {
    unresolved_.resolved.clear();
    // `kept` never gets ahead of `i`, so compacting in place cannot overwrite an entry that is
    // still to be read.
    std::size_t kept = start;
    const std::uint64_t filter = binding_filter(bindings);
    for (std::size_t i = start; i < entries.size(); ++i) {
      const PendingReference pending = entries[i];
      // A clear bit proves the name is not bound here. A set bit may come from another name with
      // the same top six hash bits, so the map decides.
      if ((filter & filter_bit(pending.hash)) == 0) {
        entries[kept++] = pending;
        continue;
      }
      auto found = bindings.find(pending.hashed_name());
      if (found != bindings.end()) {
        const ReferenceId id = pending.id();
        // A binding of the wrong kind does not stop the search: if an inner scope has only
        // `interface Foo`, a call `Foo()` there goes on to an outer function `Foo`.
        if (std::optional<ReferenceFlags> flags = fitting_flags(
                scoping_.references[id].flags, scoping_.symbol_flags[found->second])) {
          // Collected first and filed together afterwards, so that space can be reserved per
          // symbol.
          unresolved_.resolved.push_back(Resolution{found->second, id, *flags});
          continue;
        }
      }
      entries[kept++] = pending;
    }
    entries.resize(kept);
    file_resolutions();
  }
  // Comes after the scope's own bindings, so a name declared in this block wins over a member of
  // an earlier block. It must also precede the update of `start`, since it rereads this scope's
  // range from the level stack.
  if (!merged_block_scopes_.empty()) detach_merged_member_references();
  start = static_cast<std::uint32_t>(entries.size());
}

// In a later block of a merged enum or namespace, a name an earlier block declares as a member
// (or exports) denotes that member, ahead of any outer binding. Such a reference resolves to no
// binding: the compressor may not fold it, and the mangler leaves the name as it is.
void SemanticBuilder::detach_merged_member_references() {
  auto block = merged_block_scopes_.find(current_scope_id_);
  if (block == merged_block_scopes_.end()) return;
  const auto [symbol, enum_block] = block->second;
  auto names = merged_member_names_.find(symbol);
  if (names == merged_member_names_.end()) return;
  Vec<PendingReference>& entries = unresolved_.entries;
  std::size_t kept = unresolved_.level_starts.back();
  for (std::size_t i = kept; i < entries.size(); ++i) {
    const PendingReference pending = entries[i];
    // Only reads and writes can mean a member here; a type use gets the end iterator and stays
    // pending for the outer scopes.
    const ReferenceFlags flags = scoping_.references[pending.id()].flags;
    auto member = (flags & (REF_READ | REF_WRITE)) != 0 ? names->second.find(pending.name())
                                                        : names->second.end();
    // The kinds must agree: a name recorded as an enum member is matched from enum blocks, a
    // namespace export from namespace blocks.
    if (member != names->second.end() && member->second == enum_block) {
      // Leaving the entry out of the compacted range is what hides it from outer bindings; `build`
      // later lists it among the root's unresolved references.
      merged_member_references_.push_back(pending);
      continue;
    }
    entries[kept++] = pending;
  }
  entries.resize(kept);
}

// Merged declarations share one symbol, so recorded names under that symbol mean an earlier block
// exists. Call this with the block's scope already open and before its own members are recorded,
// or a first block would count as a later one.
void SemanticBuilder::enter_merged_block(const BindingIdentifier& id, bool is_enum) {
  if (counting_ || id.symbol_id.is_none()) return;
  if (merged_member_names_.contains(id.symbol_id)) {
    merged_block_scopes_[current_scope_id_] = {id.symbol_id, is_enum};
  }
}

void SemanticBuilder::record_merged_member(const BindingIdentifier& id, std::string_view name,
                                           bool is_enum) {
  if (counting_ || id.symbol_id.is_none()) return;
  auto [entry, added] = merged_member_names_[id.symbol_id].try_emplace(name, is_enum);
  // Once true the mark stays true: a name recorded as a namespace export and then as an enum
  // member counts as an enum member, in either order.
  if (!added) entry->second = entry->second || is_enum;
}

// Records the names a namespace block exports for the blocks that follow it. Declarations without
// `export` are skipped because they are visible in their own block alone.
void SemanticBuilder::record_namespace_exports(const BindingIdentifier& id,
                                               const TSModuleBlock& block) {
  if (counting_ || id.symbol_id.is_none()) return;
  for (Statement statement : block.body) {
    if (!statement.is_export_named_declaration()) continue;
    const Declaration declaration = statement.as_export_named_declaration()->declaration;
    // A list such as `export { a }` carries no declaration and so adds no name.
    if (declaration.is_absent()) continue;
    switch (declaration.tag) {
      case DeclarationKind::VariableDeclaration:
        for (const VariableDeclarator& declarator :
             declaration.as_variable_declaration()->declarations) {
          // Patterns are unfolded: `export const { a, b: c } = o` records `a` and `c`.
          for (const BindingIdentifier* name : binding_pattern_identifiers(declarator.id)) {
            record_merged_member(id, name->name, false);
          }
        }
        break;
      case DeclarationKind::FunctionDeclaration:
        if (!declaration.as_function_declaration()->id.is_absent()) {
          record_merged_member(id, declaration.as_function_declaration()->id.name, false);
        }
        break;
      case DeclarationKind::ClassDeclaration:
        if (!declaration.as_class_declaration()->id.is_absent()) {
          record_merged_member(id, declaration.as_class_declaration()->id.name, false);
        }
        break;
      case DeclarationKind::TSImportEqualsDeclaration:
        record_merged_member(id, declaration.as_ts_import_equals_declaration()->id.name, false);
        break;
      case DeclarationKind::TSEnumDeclaration:
        record_merged_member(id, declaration.as_ts_enum_declaration()->id.name, false);
        break;
      case DeclarationKind::TSModuleDeclaration:
        // A module named by a string has no identifier that code could refer to.
        if (declaration.as_ts_module_declaration()->id.is_identifier()) {
          record_merged_member(id, declaration.as_ts_module_declaration()->id.as_identifier().name,
                               false);
        }
        break;
      // Other declarations, such as interfaces and type aliases, add no run-time name, and only
      // value uses are ever looked up among these names.
      default:
        break;
    }
  }
}

// Counts how many new references each symbol receives, reserves that room in one step, then files
// them in their original order. For the symbols 3, 3, 7 it reserves two places for 3 and one for
// 7.
void SemanticBuilder::file_resolutions() {
  const Vec<Resolution>& resolved = unresolved_.resolved;
  // For a single reference the counting would save nothing.
  if (resolved.size() > 1) {
    Vec<std::uint32_t>& counts = unresolved_.symbol_counts;
    // The table was sized before the walk, which may have added more symbols than were counted.
    if (counts.size() < scoping_.symbols_len()) counts.resize(scoping_.symbols_len());
    for (const Resolution& r : resolved) ++counts[r.symbol.index()];
    for (const Resolution& r : resolved) {
      std::uint32_t& count = counts[r.symbol.index()];
      // A zero means an earlier entry of the same symbol already reserved the room.
      if (count == 0) continue;
      scoping_.reserve_resolved_references(r.symbol, count);
      // Besides marking the symbol as done, this returns the shared table to all zeros, which the
      // next call relies on.
      count = 0;
    }
  }
  for (const Resolution& r : resolved) scoping_.resolve_reference(r.reference, r.symbol, r.flags);
}

}  // namespace velk
