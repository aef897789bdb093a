// Print throughput of the code generator over a real bundle (the TypeScript compiler), next to the
// throughput of parsing the same text. Bytes per second count the printed output for printing and
// the source for parsing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "codegen/codegen.h"
#include "parser/parser.h"

namespace velk {
namespace {

std::string read_lib_file(const char* name) {
  std::ifstream in(std::filesystem::path(VELK_SOURCE_DIR) / "node_modules/typescript/lib" / name,
                   std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The TypeScript compiler (9 MB) and a small file of the same package (28 KB, whose tree stays
// in the caches).
const std::string& bundle_text(bool small = false) {
  static const std::string large = read_lib_file("typescript.js");
  static const std::string little = read_lib_file("_tsserver.js");
  return small ? little : large;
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
  const std::string& text = bundle_text();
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

void BM_PrintBundle(benchmark::State& state) {
  if (bundle_text().empty()) {
    state.SkipWithError("node_modules/typescript is not installed");
    return;
  }
  const bool minify = state.range(0) != 0;
  const bool source_map = state.range(1) != 0;
  const std::string& text = bundle_text(state.range(2) != 0);
  Allocator arena;
  ParseOutput parsed = parse(arena, text, ParseOptions{}, SourceType::js_script());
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
}
BENCHMARK(BM_PrintBundle)
    ->ArgNames({"minify", "sourcemap", "small"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
