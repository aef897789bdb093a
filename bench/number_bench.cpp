// Number conversions of the number layer next to the standard library's: the text of a double
// (`write_shortest_number` against `std::to_chars` shortest form) and the value of a numeric
// text (`string_to_number`, which also trims, validates and knows radix prefixes, against
// `std::from_chars`). The doubles are a fixed mix of the kinds code holds: small integers,
// short decimals and arbitrary bit patterns.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "ecmascript/numbers/number_to_string.h"
#include "ecmascript/numbers/string_to_number.h"

namespace velk {
namespace {

std::vector<double> sample_doubles() {
  std::vector<double> values;
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 4096; ++i) {
    switch (i % 3) {
      case 0:
        values.push_back(static_cast<double>(next() % 100000));
        break;
      case 1:
        values.push_back(static_cast<double>(next() % 1000000) / 1000.0);
        break;
      default: {
        double x;
        do x = std::bit_cast<double>(next());
        while (!(x == x) || x - x != 0);
        values.push_back(x);
      }
    }
  }
  return values;
}

const std::vector<double>& doubles() {
  static const std::vector<double> values = sample_doubles();
  return values;
}

const std::vector<std::string>& texts() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> out;
    for (double x : doubles()) {
      char buffer[32];
      out.emplace_back(buffer, write_shortest_number(buffer, x));
    }
    return out;
  }();
  return values;
}

void BM_WriteShortestNumber(benchmark::State& state) {
  char buffer[32];
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (double x : doubles()) {
      char* end = write_shortest_number(buffer, x);
      bytes += static_cast<std::size_t>(end - buffer);
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(doubles().size()));
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_WriteShortestNumber);

void BM_StdToCharsShortest(benchmark::State& state) {
  char buffer[32];
  for (auto _ : state) {
    for (double x : doubles()) {
      auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(doubles().size()));
}
BENCHMARK(BM_StdToCharsShortest);

void BM_StringToNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : texts()) benchmark::DoNotOptimize(string_to_number(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts().size()));
}
BENCHMARK(BM_StringToNumber);

void BM_StdFromChars(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : texts()) {
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts().size()));
}
BENCHMARK(BM_StdFromChars);

}  // namespace
}  // namespace velk
