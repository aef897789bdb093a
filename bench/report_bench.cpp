#include <benchmark/benchmark.h>

#include <cstdint>

#include "diagnostics/diagnostic.h"
#include "report/graphical.h"
#include "report/handler.h"
#include "report/narratable.h"

namespace velk {
namespace {

// One line of `size` bytes (a minified bundle), with a label near its end: every stage of the
// report walks the whole line, so the time must grow linearly with it.
String one_line_source(std::size_t size, bool non_ascii) {
  String text;
  text.reserve(size + 1);
  while (text.size() + 8 < size) text += non_ascii ? "a=\xC3\xA9+1;" : "a=b+1;  ";
  text += '\n';
  return text;
}

template <class Handler>
void render_one_line(benchmark::State& state, bool non_ascii) {
  const auto size = static_cast<std::size_t>(state.range(0));
  NamedSourceRef source = NamedSourceRef::make("bundle.js", one_line_source(size, non_ascii));
  const auto at = static_cast<std::uint32_t>(source->text().size() - 10);
  Handler handler;
  for (auto _ : state) {
    VelkDiagnostic d = VelkDiagnostic::error("Unexpected token")
                           .with_two_labels(LabeledSpan::labeled(Span(100, 104), "here"),
                                            LabeledSpan::labeled(Span(at, at + 2), "and here"));
    SourcedDiagnostic sourced(ErrorReport::make(std::move(d)), source);
    String out;
    handler.render_report(out, sourced);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_GraphicalReportAsciiLine(benchmark::State& state) {
  render_one_line<GraphicalHandler>(state, false);
}
void BM_GraphicalReportNonAsciiLine(benchmark::State& state) {
  render_one_line<GraphicalHandler>(state, true);
}
void BM_NarratedReportAsciiLine(benchmark::State& state) {
  render_one_line<NarratableHandler>(state, false);
}
BENCHMARK(BM_GraphicalReportAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);
BENCHMARK(BM_GraphicalReportNonAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);
BENCHMARK(BM_NarratedReportAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);

}  // namespace
}  // namespace velk
