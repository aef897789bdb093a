// Parsing throughput (lexing included) on large real bundles from the npm dev dependencies (read
// as data only): the TypeScript compiler's typescript.js and _tsc.js. Each iteration parses the
// whole file into a fresh arena with the switches the minifier uses.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "parser/parser.h"

#ifndef VELK_SOURCE_DIR
#define VELK_SOURCE_DIR "."
#endif

namespace velk {
namespace {

String read_bundle(const char* name) {
  String path = String(VELK_SOURCE_DIR "/node_modules/typescript/lib/") + name;
  String text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

void parse_bundle(benchmark::State& state, const char* name) {
  static FlatHashMap<String, String> cache;
  auto it = cache.find(String(name));
  if (it == cache.end()) it = cache.emplace(String(name), read_bundle(name)).first;
  const String& text = it->second;
  if (text.empty()) {
    state.SkipWithError("bundle not found under node_modules/typescript/lib");
    return;
  }
  ParseOptions options;
  options.keep_parentheses = true;
  std::uint64_t arena_bytes = 0;
  std::size_t errors = 0;
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, options, SourceType::js_script());
    benchmark::DoNotOptimize(output.program.body.size());
    arena_bytes = arena.allocated_bytes();
    errors = output.errors.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["arena_bytes_per_source_byte"] =
      static_cast<double>(arena_bytes) / static_cast<double>(text.size());
  state.counters["errors"] = static_cast<double>(errors);
}

void BM_ParseTypeScriptJs(benchmark::State& state) { parse_bundle(state, "typescript.js"); }
void BM_ParseTscJs(benchmark::State& state) { parse_bundle(state, "_tsc.js"); }
BENCHMARK(BM_ParseTypeScriptJs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTscJs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
