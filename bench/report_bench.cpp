#include <benchmark/benchmark.h>

#include <cstdint>

#include "diagnostics/diagnostic.h"
#include "report/graphical.h"
#include "report/handler.h"
#include "report/narratable.h"

namespace velk {
namespace {

// One line of `size` bytes (a minified bundle), with a label near its end: frames show windows
// of the line and columns come from the source's index, so the time must not grow with the line.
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
void BM_NarratedReportNonAsciiLine(benchmark::State& state) {
  render_one_line<NarratableHandler>(state, true);
}

// A call's worth of errors as the binding renders them: one named source (with its line index)
// for the call, then one code frame per error. `lines` puts every error on a line of its own;
// otherwise they all follow a megabyte string on one line. The time per error must stay flat as
// their number grows.
void render_many_errors(benchmark::State& state, bool lines) {
  const auto count = static_cast<std::size_t>(state.range(0));
  String text;
  if (!lines) text = "x=\"" + String(1000000, 'a') + "\";";
  const std::size_t first = text.size();
  for (std::size_t i = 0; i < count; ++i) text += lines ? "const a;\n" : "const a;";
  const std::size_t step = lines ? 9 : 8;
  for (auto _ : state) {
    NamedSourceRef source = NamedSourceRef::make("many.js", text);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const auto at = static_cast<std::uint32_t>(first + i * step + 6);
      VelkDiagnostic d = VelkDiagnostic::error("Missing initializer in const declaration")
                             .with_label(Span(at, at + 1))
                             .with_help("Add an initializer (e.g. ` = undefined`) here");
      bytes += render_codeframe(std::move(d), source).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_ReportManyErrorsOnePerLine(benchmark::State& state) { render_many_errors(state, true); }
void BM_ReportManyErrorsOnOneLine(benchmark::State& state) { render_many_errors(state, false); }
BENCHMARK(BM_ReportManyErrorsOnePerLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportManyErrorsOnOneLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GraphicalReportAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);
BENCHMARK(BM_GraphicalReportNonAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);
BENCHMARK(BM_NarratedReportAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);
BENCHMARK(BM_NarratedReportNonAsciiLine)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20);

}  // namespace
}  // namespace velk
