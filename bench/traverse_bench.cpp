// One full walk of typescript.js with a pass that defines no hooks (the cost every compressor
// pass pays for the ancestry and scope bookkeeping), next to one parse of it.

#include <benchmark/benchmark.h>

#include <utility>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "bench_files.h"
#include "parser/parser.h"
#include "semantic/semantic.h"
#include "traverse/traverse.h"
#include "traverse/visitor.h"

namespace velk {
namespace {

void BM_TraverseBaselineParseTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
    benchmark::DoNotOptimize(output.program.body.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TraverseBaselineParseTypeScriptJs)->Unit(benchmark::kMillisecond);

// What `walk_program` needs besides the pass and the tree. It takes over the scoping tables by
// move and starts with a newly created ancestry stack.
struct WalkState {
  explicit WalkState(Scoping&& tables) : scoping(TraverseScoping::create(std::move(tables))) {}
  TraverseScoping scoping;
  AncestryStack ancestry = AncestryStack::create();
};

struct NoHooks {};

void BM_TraverseEmptyHooksTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
  // Semantic analysis runs once, ahead of the loop, and just the scoping is kept from its result.
  WalkState walk_state(
      SemanticResult::take_scoping(SemanticBuilder::create().build(output.program)));
  NoHooks pass;
  // Tree, pass and walk state are all reused from one iteration to the next, so the time is that
  // of the walk without any set-up.
  for (auto _ : state) {
    walk_program(pass, output.program, walk_state);
    // The walk yields no value to hand to `DoNotOptimize`. This makes the compiler treat memory as
    // observed, so it can't discard the walk's writes.
    benchmark::ClobberMemory();
  }
  // The rate is per source byte, which puts it on the same scale as the parse baseline above.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TraverseEmptyHooksTypeScriptJs)->Unit(benchmark::kMillisecond);

// Passing itself as the template argument lets the base class reach the method below without a
// virtual call.
class CountingVisitor : public Visitor<CountingVisitor> {
 public:
  void visit_identifier_reference(const IdentifierReference&) { ++references; }
  std::uint64_t references = 0;
};

// The reference collection of the clean-up after a changed pass, without the set.
void BM_TraverseVisitTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
  std::uint64_t references = 0;
  for (auto _ : state) {
    // A new visitor per iteration starts again from zero, so the `references` counter shows the
    // count of a single walk, not a sum that depends on the number of iterations.
    CountingVisitor visitor;
    visitor.visit_program(output.program);
    references = visitor.references;
    benchmark::DoNotOptimize(references);
  }
  state.counters["references"] = static_cast<double>(references);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TraverseVisitTypeScriptJs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
