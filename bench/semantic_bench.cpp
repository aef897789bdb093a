// Semantic analysis against parsing on the TypeScript compiler's typescript.js (from the npm dev
// dependencies, read as data only). `BM_SemanticBaselineParseTypeScriptJs` parses it;
// `BM_SemanticTypeScriptJs` builds the tables for one parse again and again (with the counting
// walk, as the first build of a `minify` call does); `BM_SemanticPresetTypeScriptJs` builds with
// the counts of an earlier build, as the second build does.

#include <benchmark/benchmark.h>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "bench_files.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk {
namespace {

void BM_SemanticBaselineParseTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
    benchmark::DoNotOptimize(output.program.body.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SemanticBaselineParseTypeScriptJs)->Unit(benchmark::kMillisecond);

void run_semantic(benchmark::State& state, bool preset) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
  if (!output.errors.empty()) return state.SkipWithError("typescript.js does not parse");
  std::optional<NodeCounter> counts;
  if (preset) {
    counts = std::move(SemanticBuilder::create()).build(output.program).counts();
  }
  std::uint32_t symbols = 0;
  for (auto _ : state) {
    SemanticBuilder builder = SemanticBuilder::create();
    builder.preset_counts = counts;
    SemanticResult result = std::move(builder).build(output.program);
    symbols = result.scoping.symbols_len();
    benchmark::DoNotOptimize(symbols);
  }
  state.counters["symbols"] = symbols;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SemanticTypeScriptJs(benchmark::State& state) { run_semantic(state, false); }
BENCHMARK(BM_SemanticTypeScriptJs)->Unit(benchmark::kMillisecond);

void BM_SemanticPresetTypeScriptJs(benchmark::State& state) { run_semantic(state, true); }
BENCHMARK(BM_SemanticPresetTypeScriptJs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The counting walk alone: what the first build pays before it starts.
void BM_SemanticCountTypeScriptJs(benchmark::State& state) {
  const String& text = typescript_source();
  if (text.empty()) return state.SkipWithError("typescript.js not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
  std::uint32_t nodes = 0;
  for (auto _ : state) {
    nodes = SemanticBuilder::count(output.program).nodes;
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = nodes;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SemanticCountTypeScriptJs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
