// Print throughput of the code generator over real bundles (the TypeScript compiler, and the core
// of three.js as a module), next to the throughput of parsing the TypeScript compiler. Bytes per
// second count the printed output for printing and the source for parsing.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ast/generated/structural_eq.h"
#include "bench_files.h"
#include "codegen/codegen.h"
#include "parser/parser.h"

namespace velk {
namespace {

// The TypeScript compiler (9 MB) and a small file of the same package (28 KB, whose tree stays
// in the caches).
const String& bundle_text(bool small = false) {
  static const String little = read_bundle("typescript/lib/_tsserver.js");
  return small ? little : typescript_source();
}

CodegenSettings bench_settings(bool minify, bool source_map) {
  CodegenSettings settings;
  settings.minify = minify;
  settings.comments = false;
  settings.jsdoc_comments = false;
  settings.annotation_comments = false;
  settings.legal_comments.kind = LegalCommentKind::None;
  if (source_map) settings.source_map_path = to_heap_string("typescript.js");
  return settings;
}

void BM_ParseBundle(benchmark::State& state) {
  const String& text = bundle_text();
  if (text.empty()) {
    state.SkipWithError("node_modules/typescript is not installed");
    return;
  }
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, ParseOptions{}, SourceType::js_script());
    benchmark::DoNotOptimize(output.program.body.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBundle)->Unit(benchmark::kMillisecond);

// Prints the tree of `text`, parsed once outside the timed loop.
void print_tree(benchmark::State& state, const String& text, SourceType source_type, bool minify,
                bool source_map) {
  Allocator arena;
  ParseOutput parsed = parse(arena, text, ParseOptions{}, source_type);
  std::size_t printed = 0;
  for (auto _ : state) {
    Codegen codegen = Codegen::create();
    codegen.with_options(bench_settings(minify, source_map));
    CodegenOutput output = std::move(codegen).build(parsed.program);
    printed = output.code.size();
    benchmark::DoNotOptimize(output.code.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * printed));
  state.counters["output_MB"] = static_cast<double>(printed) / 1e6;
  state.counters["arena_MB"] = static_cast<double>(arena.allocated_bytes()) / 1e6;
}

// The first two arguments of a row are `minify` and `sourcemap`.
void print_bundle(benchmark::State& state, const String& text, SourceType source_type) {
  print_tree(state, text, source_type, state.range(0) != 0, state.range(1) != 0);
}

void BM_PrintBundle(benchmark::State& state) {
  if (bundle_text().empty()) {
    state.SkipWithError("node_modules/typescript is not installed");
    return;
  }
  print_bundle(state, bundle_text(state.range(2) != 0), SourceType::js_script());
}
BENCHMARK(BM_PrintBundle)
    ->ArgNames({"minify", "sourcemap", "small"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

// A second bundle, an ES module with classes and much arithmetic (1.5 MB source): the core of
// three.js.
void BM_PrintModuleBundle(benchmark::State& state) {
  static const String text = read_bundle("three/build/three.core.js");
  if (text.empty()) {
    state.SkipWithError("node_modules/three is not installed");
    return;
  }
  print_bundle(state, text, SourceType::js_module());
}
BENCHMARK(BM_PrintModuleBundle)
    ->ArgNames({"minify", "sourcemap"})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The same small file repeated until its tree outgrows the caches: the content stays the same, so
// what changes with the count is where the tree lives (arena size in the counters).
void BM_PrintRepeatedSmallFile(benchmark::State& state) {
  const String& base = bundle_text(true);
  if (base.empty()) {
    state.SkipWithError("node_modules/typescript is not installed");
    return;
  }
  String text;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    text += base;
    text += "\n;\n";
  }
  print_tree(state, text, SourceType::js_script(), true, false);
}
BENCHMARK(BM_PrintRepeatedSmallFile)
    ->ArgNames({"copies"})
    ->Arg(1)
    ->Arg(32)
    ->Arg(128)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond);

// A floor for printing the large bundle: structural equality of its tree with itself reads every
// node record once, in the same depth-first order, and does less per node than a printer.
void BM_CompareBundleTreeWithItself(benchmark::State& state) {
  const String& text = bundle_text();
  if (text.empty()) {
    state.SkipWithError("node_modules/typescript is not installed");
    return;
  }
  Allocator arena;
  ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_script());
  for (auto _ : state) {
    bool equal = true;
    for (const Statement& statement : parsed.program.body) {
      equal = structurally_equal(statement, statement) && equal;
    }
    benchmark::DoNotOptimize(equal);
  }
  state.counters["arena_MB"] = static_cast<double>(arena.allocated_bytes()) / 1e6;
}
BENCHMARK(BM_CompareBundleTreeWithItself)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
