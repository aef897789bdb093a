/*
 * Times the arena allocator on two loads, many small raw allocations and a vector grown one push
 * at a time. Each iteration makes its own arena, so creating and releasing it is part of the
 * measured time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocator/allocator.h"

namespace velk {
namespace {

void BM_ArenaAllocRecords(benchmark::State& state) {
  for (auto _ : state) {
    Allocator arena;
    for (int i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(arena.alloc(32, 8));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArenaAllocRecords)->Arg(1000)->Arg(100000);

void BM_ArenaVectorPush(benchmark::State& state) {
  for (auto _ : state) {
    Allocator arena;
    // Nothing is reserved, so the vector's growth is timed as well.
    ArenaVector<std::uint64_t> v(arena);
    for (int i = 0; i < state.range(0); ++i) v.push(static_cast<std::uint64_t>(i));
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArenaVectorPush)->Arg(16)->Arg(100000);

}  // namespace
}  // namespace velk
