// Parsing throughput (lexing included) on large real bundles from the npm dev dependencies (read
// as data only): the TypeScript compiler's typescript.js and _tsc.js (scripts) and three.js's
// three.core.js (an ES module). Each iteration parses the whole file into a fresh arena with the
// switches the minifier uses.
//
// The nested rows parse generated parentheses whose arrow-function reading fails at the end, at
// the depth given as argument: their time should grow with the depth, not with its square.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "allocator/allocator.h"
#include "allocator/heap.h"
#include "bench_files.h"
#include "parser/parser.h"

#ifndef VELK_SOURCE_DIR
#define VELK_SOURCE_DIR "."
#endif

namespace velk {
namespace {

void parse_text(benchmark::State& state, const String& text, SourceType source_type) {
  ParseOptions options;
  options.keep_parentheses = true;
  std::uint64_t arena_bytes = 0;
  std::size_t errors = 0;
  for (auto _ : state) {
    Allocator arena;
    ParseOutput output = parse(arena, text, options, source_type);
    benchmark::DoNotOptimize(output.program.body.size());
    arena_bytes = arena.allocated_bytes();
    errors = output.errors.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["arena_bytes_per_source_byte"] =
      static_cast<double>(arena_bytes) / static_cast<double>(text.size());
  state.counters["errors"] = static_cast<double>(errors);
}

void parse_bundle(benchmark::State& state, const char* path, SourceType source_type) {
  static FlatHashMap<String, String> cache;
  auto it = cache.find(String(path));
  if (it == cache.end()) it = cache.emplace(String(path), read_bundle(path)).first;
  const String& text = it->second;
  if (text.empty()) {
    state.SkipWithError("bundle not found under node_modules");
    return;
  }
  parse_text(state, text, source_type);
}

void BM_ParseTypeScriptJs(benchmark::State& state) {
  parse_bundle(state, "typescript/lib/typescript.js", SourceType::js_script());
}
void BM_ParseTscJs(benchmark::State& state) {
  parse_bundle(state, "typescript/lib/_tsc.js", SourceType::js_script());
}
void BM_ParseThreeCoreJs(benchmark::State& state) {
  parse_bundle(state, "three/build/three.core.js", SourceType::js_module());
}
BENCHMARK(BM_ParseTypeScriptJs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTscJs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseThreeCoreJs)->Unit(benchmark::kMillisecond);

// `before` * depth + `innermost` + `after` * depth.
String nested_text(std::string_view before, std::string_view innermost, std::string_view after,
                   std::int64_t depth) {
  String text;
  for (std::int64_t i = 0; i < depth; ++i) text.append(before);
  text.append(innermost);
  for (std::int64_t i = 0; i < depth; ++i) text.append(after);
  return text;
}

// `(a = (a = (a = 0)))`: every level is a parenthesized assignment.
void BM_ParseNestedFailedArrows(benchmark::State& state) {
  parse_text(state, nested_text("(a = ", "0", ")", state.range(0)), SourceType::js_script());
}
// `(a = (b = (a = (b = 0) => 1, 1)) => 1, 1)`: every level holds an arrow function whose
// default is the next level, inside a parenthesized sequence.
void BM_ParseNestedArrowsInSequences(benchmark::State& state) {
  parse_text(state, nested_text("(a = (b = ", "0", ") => 1, 1)", state.range(0)),
             SourceType::js_script());
}
BENCHMARK(BM_ParseNestedFailedArrows)->Arg(100)->Arg(200)->Arg(400)->Arg(800);
BENCHMARK(BM_ParseNestedArrowsInSequences)->Arg(100)->Arg(200)->Arg(400)->Arg(800);

}  // namespace
}  // namespace velk
