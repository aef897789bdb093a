// Mangling against parsing on the benchmark bundles (from the npm dev dependencies, read as data
// only). For each bundle `BM_ManglerParse/<bundle>` parses it and `BM_ManglerBuild/<bundle>`
// runs `Mangler::build` on fresh semantic tables of one parse (the tables are built outside the
// timing); `BM_ManglerProgram/<bundle>` is the whole `mangle_program`, the second semantic build
// included.

#include <benchmark/benchmark.h>

#include <string>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "bench_files.h"
#include "mangler/mangler.h"
#include "parser/parser.h"
#include "semantic/semantic.h"

namespace velk {
namespace {

struct Bundle {
  const char* name;
  // Relative to node_modules, as `read_bundle` expects.
  const char* path;
  // Passed to `parse`; three is the one entry read as an ES module.
  SourceType type;
};

const Bundle kBundles[] = {
    {"react", "react/cjs/react.development.js", SourceType::js_script()},
    {"lodash", "lodash/lodash.js", SourceType::js_script()},
    {"moment", "moment/moment.js", SourceType::js_script()},
    {"vue", "vue/dist/vue.global.js", SourceType::js_script()},
    {"d3", "d3/dist/d3.js", SourceType::js_script()},
    {"three", "three/build/three.core.js", SourceType::js_module()},
    {"echarts", "echarts/dist/echarts.js", SourceType::js_script()},
    {"typescript", "typescript/lib/typescript.js", SourceType::js_script()},
};

// The file is read before the loop, so only creating the arena, parsing and releasing the tree are
// timed.
void run_parse(benchmark::State& state, const Bundle& bundle) {
  const String text = read_bundle(bundle.path);
  // `read_bundle` gives an empty text for a file it can't open. The row is then reported as
  // skipped, and the other bundles still run.
  if (text.empty()) return state.SkipWithError("bundle not installed");
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, ParseOptions{}, bundle.type);
    benchmark::DoNotOptimize(output.program.body.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

SemanticResult tables_for(const Program& program) {
  SemanticBuilder builder = SemanticBuilder::create();
  // Has to be set before `build`, which consumes the builder.
  builder.scoping().child_lists_enabled = true;
  return std::move(builder).build(program);
}

// One tree serves all iterations, while the semantic tables are made anew for each, because
// `build` works on them in place of a copy.
void run_build(benchmark::State& state, const Bundle& bundle) {
  const String text = read_bundle(bundle.path);
  if (text.empty()) return state.SkipWithError("bundle not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, bundle.type);
  std::uint32_t symbols = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SemanticResult semantic = tables_for(output.program);
    state.ResumeTiming();
    PrivateNameMaps maps = Mangler::create().build(semantic, output.program);
    benchmark::DoNotOptimize(maps.size());
    symbols = semantic.scoping.symbols_len();
    // The tables are moved into a block-local object so that their destructor runs while the clock
    // is stopped. Left to the end of the loop body, they would be freed after `ResumeTiming` and
    // count as mangling time. `maps` is still destroyed inside the timing.
    state.PauseTiming();
    { SemanticResult released = std::move(semantic); }
    state.ResumeTiming();
  }
  state.counters["symbols"] = symbols;
  // Counts source bytes, as the parse row does, so the rates of a bundle's rows can be compared
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Nothing is paused here: building and freeing the semantic tables count, and so does destroying
// the result. Only the parse stays outside the loop.
void run_program(benchmark::State& state, const Bundle& bundle) {
  const String text = read_bundle(bundle.path);
  if (text.empty()) return state.SkipWithError("bundle not installed");
  Allocator arena;
  ParseOutput output = parse(arena, text, ParseOptions{}, bundle.type);
  for (auto _ : state) {
    MangleOutput mangled = mangle_program(Mangler::create(), output.program);
    benchmark::DoNotOptimize(mangled.private_names.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Initializing this constant runs the lambda before `main`, which registers three rows for each of
// the eight bundles, 24 in all. `kBundles` must stay above it: within one file, globals are
// initialized in order of definition.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Bundle& bundle : kBundles) {
    // The callbacks run long after this loop has ended. Capturing `bundle` by reference is fine
    // because it refers to an element of the global array, not to a local copy.
    benchmark::RegisterBenchmark((std::string("BM_ManglerParse/") + bundle.name).c_str(),
                                 [&bundle](benchmark::State& s) { run_parse(s, bundle); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_ManglerBuild/") + bundle.name).c_str(),
                                 [&bundle](benchmark::State& s) { run_build(s, bundle); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_ManglerProgram/") + bundle.name).c_str(),
                                 [&bundle](benchmark::State& s) { run_program(s, bundle); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace velk
