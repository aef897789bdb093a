// The builder's frame: creating and running a build, entering and leaving nodes, opening and
// closing scopes, and resolving the references filed in a scope when it closes.

#include <cmath>

#include "semantic/checker/checker.h"
#include "semantic/semantic.h"

namespace velk {

namespace {

constexpr std::size_t kInitialUnresolvedLevels = 16;
constexpr std::size_t kInitialPathDepth = 64;

std::uint32_t scaled_count(std::uint32_t count, double margin) {
  double scaled = static_cast<double>(count) * (1.0 + margin);
  if (!(scaled > 0.0)) return 0;
  if (scaled >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(scaled);
}

}  // namespace

SemanticBuilder SemanticBuilder::create() {
  SemanticBuilder builder;
  builder.unresolved_.levels.resize(kInitialUnresolvedLevels);
  builder.unresolved_.current_scope_depth = 1;
  return builder;
}

NodeCounter SemanticBuilder::count(const Program& program) {
  SemanticBuilder builder = create();
  builder.counting_ = true;
  builder.source_text_ = program.source_text;
  builder.source_type_ = program.source_type;
  builder.visit_program(program);
  return builder.counter_;
}

SemanticResult SemanticBuilder::build(const Program& program) && {
  VELK_ASSERT(!(without_node_table && early_errors_enabled),
              "the early-error checks need the node table");
  source_text_ = program.source_text;
  source_type_ = program.source_type;

  NodeCounter sizes;
  if (preset_counts) {
    sizes = *preset_counts;
  } else {
    sizes = count(program);
    sizes.scopes = scaled_count(sizes.scopes, reserve_margin);
    sizes.symbols = scaled_count(sizes.symbols, reserve_margin);
    sizes.references = scaled_count(sizes.references, reserve_margin);
  }
  if (!without_node_table) nodes_.reserve(sizes.nodes);
  scoping_.reserve(sizes.symbols, sizes.references, sizes.scopes);
  sites_.reserve(sizes.symbols, sizes.references, record_reference_parents);

  visit_program(program);

  // What the root scope left at level 0 names globals.
  for (auto& [name, ids] : unresolved_.levels[0]) {
    for (ReferenceId id : ids) scoping_.add_root_unresolved_reference(name.name, id);
  }
  pin_annex_b_bindings();
  pin_with_references();

  SemanticResult result;
  result.nodes = std::move(nodes_);
  result.sites = std::move(sites_);
  result.node_count = node_count_;
  result.scoping = std::move(scoping_);
  result.classes = std::move(classes_);
  result.unreferenced_labels = std::move(unreferenced_labels_);
  result.errors = std::move(errors_);
  result.source_text = program.source_text;
  result.comments = &program.comments;
  result.source_type = program.source_type;
  return result;
}

// ---- Frame ----------------------------------------------------------------------------------

void NodePath::grow() {
  entries_.resize(entries_.empty() ? kInitialPathDepth : entries_.size() * 2);
}

void SemanticBuilder::leave_kind_work(NodeKind kind, const void* node) {
  if (early_errors_enabled) run_early_error_checks(kind, node);
  if (kind == NodeKind::TSPropertySignature || kind == NodeKind::TSTypeQuery) {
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

void SemanticBuilder::enter_kind_work(NodeKind kind, const void* node) {
  switch (kind) {
    case NodeKind::IdentifierReference:
      create_reference(*static_cast<const IdentifierReference*>(node));
      break;
    case NodeKind::CallExpression: {
      const auto& call = *static_cast<const CallExpression*>(node);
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
      if (parent_kind().kind == NodeKind::FormalParameters) {
        bind_rest_parameter(*static_cast<const BindingRestElement*>(node));
      }
      break;
    case NodeKind::FormalParameter:
      bind_formal_parameter(*static_cast<const FormalParameter*>(node));
      break;
    case NodeKind::YieldExpression:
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
  ReferenceFlags flags = REF_READ;
  if (current_reference_flags_ != 0) {
    flags = current_reference_flags_;
    current_reference_flags_ = 0;
  }
  ReferenceId id = scoping_.add_reference(Reference{current_node_id_, SymbolId::none(), flags});
  identifier.reference_id = id;
  const ParentKind parent = parent_kind();
  sites_.reference_scopes.push(current_scope_id_);
  sites_.reference_parent_kinds.push(parent.kind);
  if (record_reference_parents) sites_.reference_parents.push(parent.node);
  if (with_depth_ != 0) with_references_.push_back(id);
  UnresolvedLevel& level = unresolved_.levels[unresolved_.current_scope_depth];
  level[HashedName::of(identifier.name)].push_back(id);
}

// ---- Scopes ---------------------------------------------------------------------------------

ScopeFlags SemanticBuilder::inherited_strict() const {
  if (counting_) return 0;
  return scoping_.scope_flags[current_scope_id_] & SCOPE_STRICT_MODE;
}

void SemanticBuilder::enter_scope(ScopeFlags flags) {
  if (counting_) {
    ++counter_.scopes;
    return;
  }
  ScopeId id = scoping_.add_scope(current_scope_id_, current_node_id_, flags);
  // The opening node is the one just entered; every record that opens a scope has the cell.
  const void* node = path_.back().node;
  switch (path_.back().kind) {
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
  std::uint64_t depth = ++unresolved_.current_scope_depth;
  if (depth >= unresolved_.levels.size()) unresolved_.levels.emplace_back();
}

void SemanticBuilder::leave_scope() {
  if (counting_) return;
  resolve_scope_references();
  ScopeId parent = scoping_.scope_parent_ids[current_scope_id_];
  if (parent.is_some()) {
    ScopeFlags passed =
        scoping_.scope_flags[current_scope_id_] & (SCOPE_DIRECT_EVAL | SCOPE_CONTAINS_WITH);
    scoping_.scope_flags[parent] |= passed;
    current_scope_id_ = parent;
  }
  VELK_ASSERT(unresolved_.current_scope_depth > 1,
              "assertion failed: self.current_scope_depth > 0");
  --unresolved_.current_scope_depth;
}

void SemanticBuilder::resolve_scope_references() {
  if (counting_) return;
  std::uint64_t depth = unresolved_.current_scope_depth;
  VELK_ASSERT(depth < unresolved_.levels.size() && depth > 0, "index out of bounds");
  UnresolvedLevel& level = unresolved_.levels[depth];
  if (level.empty()) return;
  UnresolvedLevel& below = unresolved_.levels[depth - 1];
  const BindingMap& bindings = scoping_.bindings(current_scope_id_);
  for (auto& [name, ids] : level) {
    if (!bindings.empty()) {
      auto found = bindings.find(name);
      if (found != bindings.end()) {
        SymbolId symbol = found->second;
        SymbolFlags symbol_flags = scoping_.symbol_flags[symbol];
        const bool is_value = (symbol_flags & SYMBOL_VALUE) != 0;
        const bool is_type = (symbol_flags & SYMBOL_TYPE) != 0;
        const bool is_value_or_type_import = (symbol_flags & SYMBOL_VALUE_OR_TYPE_IMPORT) != 0;
        std::size_t kept = 0;
        for (ReferenceId id : ids) {
          ReferenceFlags flags = scoping_.references[id].flags;
          const bool value_use = (flags & (REF_READ | REF_WRITE)) != 0;
          const bool matches = (is_value && value_use) || (is_type && (flags & REF_TYPE) != 0) ||
                               (is_value_or_type_import && (flags & REF_VALUE_AS_TYPE) != 0);
          if (!matches) {
            ids[kept++] = id;
            continue;
          }
          ReferenceFlags resolved =
              (value_use && is_value) ? static_cast<ReferenceFlags>(flags & ~REF_TYPE) : REF_TYPE;
          scoping_.resolve_reference(id, symbol, resolved);
        }
        ids.resize(kept);
      }
    }
    if (ids.empty()) continue;
    auto [it, inserted] = below.try_emplace(name);
    if (inserted) {
      it->second = std::move(ids);
    } else {
      it->second.insert(it->second.end(), ids.begin(), ids.end());
    }
  }
  level.clear();
}

}  // namespace velk
