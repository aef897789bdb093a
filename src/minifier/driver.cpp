#include "minifier/driver.h"

#include <cstdlib>
#include <utility>

#include "allocator/fatal.h"
#include "ast/ast.h"
#include "ast/ts_directives.h"
#include "mangler/mangler.h"
#include "minifier/live_imports.h"
#include "minifier/peephole/normalize.h"
#include "minifier/peephole/peephole.h"
#include "minifier/peephole/typescript_commas.h"
#include "minifier/peephole_state.h"
#include "semantic/semantic.h"
#include "traverse/traverse.h"
#include "traverse/tree_audit.h"
#include "traverse/visitor.h"

namespace velk {

namespace {

// Debug builds check after every pass that the rewrites moved children instead of sharing them
// (one hash-set insertion per node: too slow for release builds).
void audit_after_pass([[maybe_unused]] const Program& program) {
#ifdef VELK_TREE_AUDIT
  audit_tree(program);
#endif
}

// One peephole pass over the program level, with the steps of the program walk: the loop does
// it itself so that the body gets the statement-list hook like every nested list. Returns whether
// the pass changed the tree in a way that asks for another pass.
bool run_peephole_pass(PeepholePass& pass, Program& program, PeepholeState& state) {
  if (program.scope_id.is_none()) fatal_error("the program has no scope id");
  const ScopeId saved_scope = state.scoping.current_scope_id;
  state.scoping.current_scope_id = program.scope_id;
  state.ancestry.push(AncestorTag::ProgramHashbang, &program);
  state.ancestry.retag(AncestorTag::ProgramDirectives);
  for (Directive& directive : program.directives) {
    state.ancestry.push(AncestorTag::DirectiveExpression, &directive);
    state.ancestry.pop();
  }
  state.ancestry.retag(AncestorTag::ProgramBody);
  Walker<PeepholePass, PeepholeState> walker(pass, state);
  Statement* statements = program.body.data();
  const std::uint32_t count = program.body.size();
  for (std::uint32_t i = 0; i < count; ++i) walker.walk_statement(&statements[i]);
  pass.exit_statements(program.body, state);
  state.ancestry.pop();
  state.scoping.current_scope_id = saved_scope;
  return state.changed;
}

}  // namespace

FlatHashSet<ReferenceId> collect_resolved_reference_ids(const Scoping& scoping) {
  FlatHashSet<ReferenceId> ids;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    for (ReferenceId id : scoping.resolved_references(SymbolId::from_index(i))) ids.insert(id);
  }
  return ids;
}

namespace {

// Finds the references and declarations held by what the last pass walked, and records for each
// the function it is in, and for each function it reaches the function around it. The functions
// the pass left out are not entered: the pass did not rewrite them, so what such a function held
// it still holds while it is in the tree.
class PassReferenceCollector : public Visitor<PassReferenceCollector> {
 public:
  PassReferenceCollector(Vec<std::uint64_t>& present, PeepholeState& state, std::uint8_t pass,
                         Vec<std::uint16_t>& reached)
      : present_(present),
        state_(state),
        reached_(reached),
        pass_(pass),
        function_(state.scoping.current_scope_id) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    if (identifier.reference_id.is_none()) {
      fatal_error("an identifier reference has no reference id");
    }
    const std::uint32_t index = identifier.reference_id.index();
    if (index / 64 >= present_.size()) fatal_error("a reference id beyond the tables");
    present_[index / 64] |= std::uint64_t{1} << (index % 64);
    state_.reference_homes[index] = function_;
  }
  void visit_binding_identifier(const BindingIdentifier& identifier) {
    if (identifier.symbol_id.is_some()) note_declaration(identifier.symbol_id);
  }
  void visit_function(const Function& function) {
    enter(function.scope_id, [&] { visit_walk_function(function); });
    // The name belongs to the scope around the function (and an expression's name is read only
    // inside it): noted here, whether or not the function was entered.
    if (!function.id.is_absent() && function.id.symbol_id.is_some()) {
      note_declaration(function.id.symbol_id);
    }
  }
  void visit_arrow_function_expression(const ArrowFunctionExpression& arrow) {
    enter(arrow.scope_id, [&] { visit_walk_arrow_function_expression(arrow); });
  }

 private:
  // The first pass walks everything; so does its clean-up.
  bool entered(ScopeId scope) const {
    return pass_ == 0 || state_.rewritten_functions.walked(scope, pass_);
  }
  void note_declaration(SymbolId symbol) {
    const std::uint32_t index = symbol.index();
    if (index >= state_.declaration_homes.size()) {
      state_.declaration_homes.resize(std::size_t(index) + 1, ScopeId::none());
      state_.declaration_seen.resize(std::size_t(index) + 1, 0);
    }
    state_.declaration_homes[index] = function_;
    state_.declaration_seen[index] = static_cast<std::uint16_t>(pass_ + 1);
  }
  template <class Walk>
  void enter(ScopeId scope, Walk&& walk) {
    state_.rewritten_functions.set_enclosing(scope, function_);
    const std::uint32_t index = scope.index();
    if (index >= reached_.size()) reached_.resize(std::size_t(index) + 1, 0);
    reached_[index] = static_cast<std::uint16_t>(pass_ + 1);
    if (!entered(scope)) return;
    const ScopeId outer = function_;
    function_ = scope;
    walk();
    function_ = outer;
  }

  Vec<std::uint64_t>& present_;
  PeepholeState& state_;
  Vec<std::uint16_t>& reached_;
  std::uint8_t pass_;
  ScopeId function_;
};

// Whether the functions the last pass left out are still in the tree: one the clean-up reached
// is; one whose innermost enclosing function the pass walked would have been reached, so it went
// with the code around it; one inside another left-out function is where that one is.
class LeftOutFunctions {
 public:
  LeftOutFunctions(const PeepholeState& state, const Vec<std::uint16_t>& reached, ScopeId program,
                   std::uint8_t pass)
      : state_(state), reached_(reached), program_(program), pass_(pass) {}

  bool present(ScopeId function) {
    // Up to the first function whose answer is known, then the answer down the same path.
    path_.clear();
    bool answer = true;
    for (ScopeId scope = function; scope.is_some() && scope != program_;) {
      const std::uint32_t index = scope.index();
      if (index < known_.size() && known_[index] != 0) {
        answer = known_[index] == 1;
        break;
      }
      if (index < reached_.size() && reached_[index] == pass_ + 1) break;
      path_.push_back(index);
      const ScopeId outer = state_.rewritten_functions.enclosing(scope);
      // Never found by a clean-up: kept, which is only cautious.
      if (outer.is_none()) break;
      if (outer == program_ || state_.rewritten_functions.walked(outer, pass_)) {
        answer = false;
        break;
      }
      scope = outer;
    }
    for (std::uint32_t index : path_) {
      if (index >= known_.size()) known_.resize(std::size_t(index) + 1, 0);
      known_[index] = answer ? 1 : 2;
    }
    return answer;
  }

 private:
  const PeepholeState& state_;
  const Vec<std::uint16_t>& reached_;
  ScopeId program_;
  std::uint8_t pass_;
  Vec<std::uint32_t> path_;
  Vec<std::uint8_t> known_;
};

// The next pass walks the functions whose facts the last one changed: every function holding a
// reference or a declaration of a symbol noted.
void plan_next_pass(std::uint8_t pass, const Program& program, PeepholeState& state) {
  const Scoping& scoping = state.scoping.scoping;
  RewrittenFunctions& functions = state.rewritten_functions;
  for (SymbolId symbol : functions.take_changed_facts()) {
    for (ReferenceId id : scoping.resolved_references(symbol)) {
      functions.walk_next(state.reference_homes[id.index()], pass, program.scope_id);
    }
    if (symbol.index() < state.declaration_homes.size()) {
      functions.walk_next(state.declaration_homes[symbol.index()], pass, program.scope_id);
    }
  }
}

}  // namespace

void remove_stale_references(const PeepholePass& pass, const Program& program,
                             PeepholeState& state) {
  Scoping& scoping = state.scoping.scoping;
  // One bit per reference of the tables: this runs after every pass that changed something.
  Vec<std::uint64_t> present((std::uint64_t(scoping.references_len()) + 63) / 64, 0);
  state.reference_homes.resize(scoping.references_len(), ScopeId::none());
  const ScopeId saved_scope = state.scoping.current_scope_id;
  state.scoping.current_scope_id = program.scope_id;
  Vec<std::uint16_t> reached;
  PassReferenceCollector collector(present, state, pass.iteration, reached);
  // Directives hold no references.
  for (Statement statement : program.body) collector.visit_statement(statement);
  state.scoping.current_scope_id = saved_scope;
  LeftOutFunctions left_out(state, reached, program.scope_id, pass.iteration);
  const auto stamp = static_cast<std::uint16_t>(pass.iteration + 1);
  Vec<ReferenceId> stale;
  Vec<std::uint32_t> positions;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    const SymbolId symbol = SymbolId::from_index(i);
    const ArenaVector<ReferenceId>& references = scoping.resolved_references(symbol);
    if (references.empty()) continue;
    stale.clear();
    for (ReferenceId id : references) {
      if (((present[id.index() / 64] >> (id.index() % 64)) & 1) != 0) continue;
      // Not found: stale if the walk went where it was last seen, or if the function it was in
      // went. The first clean-up walks the whole program, so a reference never seen there is
      // gone; one made later and never seen stays listed.
      const ScopeId home = state.reference_homes[id.index()];
      const bool gone =
          pass.iteration == 0 ||
          (home.is_some() &&
           (home == program.scope_id || state.rewritten_functions.walked(home, pass.iteration) ||
            !left_out.present(home)));
      if (gone) stale.push_back(id);
    }
    // A declaration the pass walked past and no longer holds went: what its reads saw changed.
    if (i < state.declaration_homes.size() && state.declaration_seen[i] != 0 &&
        state.declaration_seen[i] != stamp) {
      const ScopeId home = state.declaration_homes[i];
      if (home == program.scope_id || state.rewritten_functions.walked(home, pass.iteration)) {
        state.note_fact_changed(symbol);
        state.declaration_seen[i] = 0;
      }
    }
    if (!stale.empty()) {
      state.note_fact_changed(symbol);
      scoping.delete_resolved_references(symbol, stale, positions);
    }
  }
}

bool finish_pass(PeepholePass& pass, bool changed, const Program& program, PeepholeState& state) {
  pass.changed = changed;
  if (!changed) return false;
  remove_stale_references(pass, program, state);
  plan_next_pass(pass.iteration, program, state);
  return true;
}

bool another_pass_follows(const PeepholePass& pass) {
  return pass.changed && pass.iteration < pass.max_iterations.value_or(kDefaultLastPass);
}

namespace {

std::uint8_t compress(Allocator& arena, Program& program, Scoping&& scoping,
                      CompressSettings&& settings, const LiveImports& imports) {
  PeepholeState state(std::move(settings), program.source_type, std::move(scoping), arena);
  if (program.source_type.is_typescript()) {
    for (const SuppressionComment& found :
         read_suppression_comments(program.source_text, program.comments)) {
      state.suppressed_statements.insert(found.covered);
    }
  }
  // The normalize pass runs once; it is not counted, and its rewrites ask for no further pass.
  NormalizePass normalize;
  walk_program(normalize, program, state);
  audit_after_pass(program);

  PeepholePass pass;
  pass.max_iterations = state.options.max_iterations;
  state.rewritten_functions.walk_every_function =
      state.options.walk_every_function || std::getenv("VELK_WALK_EVERY_FUNCTION") != nullptr;
  for (;;) {
    pass.changed = false;
    state.changed = false;
    state.iteration = pass.iteration;
    // Entries describe declarators walked in this pass only; the table's room is kept.
    state.symbol_constants.clear();
    const bool changed = run_peephole_pass(pass, program, state);
    finish_pass(pass, changed, program, state);
    audit_after_pass(program);
    if (!another_pass_follows(pass)) break;
    ++pass.iteration;
  }
  if (program.source_type.is_typescript()) {
    discard_side_effect_free_comma_operands(program, state);
    audit_after_pass(program);
  }
  imports.keep_evaluated(arena, program, state.scoping.scoping);
  return pass.iteration;
}

}  // namespace

std::uint8_t run_compress_loop(Allocator& arena, Program& program, Scoping&& scoping,
                               CompressSettings&& settings) {
  return compress(arena, program, std::move(scoping), std::move(settings), LiveImports());
}

MinifierOutput run_minifier(const MinifierSettings& settings, Allocator& arena, Program& program) {
  MinifierOutput output;
  std::optional<NodeCounter> counts;
  if (settings.compress) {
    // Redeclarations and the like are the parser's and checker's business; the compressor only
    // needs the scope, symbol and reference tables, so the build keeps no node table, and the
    // rest of it is freed here, before the passes allocate, not after them.
    Scoping scoping = [&] {
      SemanticResult built = SemanticBuilder::create_without_node_table().build(program);
      counts = built.counts();
      return SemanticResult::take_scoping(std::move(built));
    }();
    const LiveImports imports = LiveImports::find(program, scoping);
    output.pass_count =
        compress(arena, program, std::move(scoping), CompressSettings(*settings.compress), imports);
  }
  if (settings.mangle) {
    // A second semantic build over the compressed program, sized from the first one's tables;
    // its Scoping, with the new names, is what the code generator prints from.
    Mangler mangler = Mangler::create();
    mangler.top_level = settings.mangle->top_level;
    mangler.keep_function_names = settings.mangle->keep_function_names;
    mangler.keep_class_names = settings.mangle->keep_class_names;
    mangler.debug = settings.mangle->debug;
    MangleOutput mangled = mangle_program(std::move(mangler), program, counts);
    output.scoping = SemanticResult::take_scoping(std::move(mangled.semantic));
    output.private_names = std::move(mangled.private_names);
  }
  return output;
}

}  // namespace velk
