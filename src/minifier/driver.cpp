#include "minifier/driver.h"

#include <utility>

#include "allocator/fatal.h"
#include "ast/ast.h"
#include "mangler/mangler.h"
#include "minifier/peephole/normalize.h"
#include "minifier/peephole/peephole.h"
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
// it itself so that the body gets the statement-list hook like every nested list.
void run_peephole_pass(PeepholePass& pass, Program& program, PeepholeState& state) {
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
  remove_stale_references(pass, program, state);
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

// Finds the references held by what the last pass walked, and records for each the function it
// is in. The functions the pass left out are not entered: the pass did not rewrite them, and the
// rewrites around them only take code out of a function, never put any in, so what such a function
// held it still holds (or, with the whole function dropped, nobody reads it: counting those reads
// is only cautious).
class PassReferenceCollector : public Visitor<PassReferenceCollector> {
 public:
  PassReferenceCollector(Vec<std::uint64_t>& present, PeepholeState& state, std::uint8_t pass)
      : present_(present), state_(state), pass_(pass), function_(state.scoping.current_scope_id) {}

  void visit_identifier_reference(const IdentifierReference& identifier) {
    if (identifier.reference_id.is_none()) {
      fatal_error("an identifier reference has no reference id");
    }
    const std::uint32_t index = identifier.reference_id.index();
    if (index / 64 >= present_.size()) fatal_error("a reference id beyond the tables");
    present_[index / 64] |= std::uint64_t{1} << (index % 64);
    state_.reference_homes[index] = function_;
  }
  void visit_function(const Function& function) {
    enter(function.scope_id, [&] { visit_walk_function(function); });
  }
  void visit_arrow_function_expression(const ArrowFunctionExpression& arrow) {
    enter(arrow.scope_id, [&] { visit_walk_arrow_function_expression(arrow); });
  }

 private:
  // The first pass walks everything; so does its clean-up.
  bool entered(ScopeId scope) const {
    return pass_ == 0 || state_.rewritten_functions.walked(scope, pass_);
  }
  template <class Walk>
  void enter(ScopeId scope, Walk&& walk) {
    if (!entered(scope)) return;
    const ScopeId outer = function_;
    function_ = scope;
    walk();
    function_ = outer;
  }

  Vec<std::uint64_t>& present_;
  PeepholeState& state_;
  std::uint8_t pass_;
  ScopeId function_;
};

}  // namespace

void remove_stale_references(PeepholePass& pass, const Program& program, PeepholeState& state) {
  pass.changed = state.changed;
  if (!pass.changed) return;
  Scoping& scoping = state.scoping.scoping;
  // One bit per reference of the tables: this runs after every pass that changed something.
  Vec<std::uint64_t> present((std::uint64_t(scoping.references_len()) + 63) / 64, 0);
  state.reference_homes.resize(scoping.references_len(), ScopeId::none());
  const ScopeId saved_scope = state.scoping.current_scope_id;
  state.scoping.current_scope_id = program.scope_id;
  PassReferenceCollector collector(present, state, pass.iteration);
  // Directives hold no references.
  for (Statement statement : program.body) collector.visit_statement(statement);
  state.scoping.current_scope_id = saved_scope;
  Vec<ReferenceId> stale;
  Vec<std::uint32_t> positions;
  for (std::uint32_t i = 0; i < scoping.symbols_len(); ++i) {
    stale.clear();
    for (ReferenceId id : scoping.resolved_references(SymbolId::from_index(i))) {
      if (((present[id.index() / 64] >> (id.index() % 64)) & 1) != 0) continue;
      // Not found: stale if the walk went where it was last seen. The first clean-up walks the
      // whole program, so a reference never seen there is gone; one made later and never seen
      // stays listed.
      const ScopeId home = state.reference_homes[id.index()];
      const bool looked =
          pass.iteration == 0 ||
          (home.is_some() &&
           (home == program.scope_id || state.rewritten_functions.walked(home, pass.iteration)));
      if (looked) stale.push_back(id);
    }
    if (!stale.empty())
      scoping.delete_resolved_references(SymbolId::from_index(i), stale, positions);
  }
}

bool another_pass_follows(const PeepholePass& pass) {
  return pass.changed && pass.iteration < pass.max_iterations.value_or(kDefaultLastPass);
}

std::uint8_t run_compress_loop(Allocator& arena, Program& program, Scoping&& scoping,
                               CompressSettings&& settings) {
  PeepholeState state(std::move(settings), program.source_type, std::move(scoping), arena);
  // The normalize pass runs once; it is not counted, and its rewrites ask for no further pass.
  NormalizePass normalize;
  walk_program(normalize, program, state);
  audit_after_pass(program);

  PeepholePass pass;
  pass.max_iterations = state.options.max_iterations;
  for (;;) {
    pass.changed = false;
    state.changed = false;
    // Entries describe declarators walked in this pass only; the table's room is kept.
    state.symbol_constants.clear();
    run_peephole_pass(pass, program, state);
    audit_after_pass(program);
    if (!another_pass_follows(pass)) break;
    ++pass.iteration;
  }
  return pass.iteration;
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
    output.pass_count =
        run_compress_loop(arena, program, std::move(scoping), CompressSettings(*settings.compress));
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
