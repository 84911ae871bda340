// The lab report of a press as a PDF, drawn in memory, on the offscreen
// platform: the worked example (12 steps, two pages), and an own equation's
// run of 10000 steps (the table's first and last 50 rows, the plots of every
// step). Its content composed alone, for comparison.
//   build/release/bench/report_bench --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <memory>
#include <string>

#include "equation/analysis.h"
#include "equation/fields_view.h"
#include "equation/press.h"
#include "report/lab_report.h"
#include "window/report_pages.h"

namespace {

// No proofs: the analysis says none was made, as the companion's does
// without --analyse.
class TNoAnalyser final : public equation::TAnalyser {
 public:
  [[nodiscard]] equation::TConvergenceAnalysis Analyse(
      const equation::TEquationRun& equation,
      const rootfinder::TIterationRecord& run) const override {
    return equation::UnavailableAnalysis(equation, run, "анализ не запрошен");
  }
};

const rootfinder::TDecimalSeparator Dot(U'.');

std::shared_ptr<const equation::TPress> WorkedExample() {
  equation::TStoredFieldsView view({"0", "10", "0.01", "5"});
  return std::make_shared<const equation::TPress>(equation::PressBuiltIn(view, Dot));
}

std::shared_ptr<const equation::TPress> LongRun() {
  equation::TStoredFieldsView view({"0", "100", "1e-9", "0"});
  const TNoAnalyser analyser;
  return std::make_shared<const equation::TPress>(equation::PressEquation(
      view, {"x + 1e-6", equation::TMethod::Simple, "10000", "1"}, Dot, analyser));
}

void DrawReport(benchmark::State& state, const std::shared_ptr<const equation::TPress>& press) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = window::DrawReportPdf(press, Dot, {2027, 1, 2});
    bytes = static_cast<std::size_t>(pdf.size());
    benchmark::DoNotOptimize(pdf.constData());
  }
  if (bytes == 0) {
    state.SkipWithError("the report was not drawn");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReportPdfWorkedExample(benchmark::State& state) { DrawReport(state, WorkedExample()); }
BENCHMARK(BM_ReportPdfWorkedExample)->Unit(benchmark::kMillisecond);

void BM_ReportPdfLongRun(benchmark::State& state) { DrawReport(state, LongRun()); }
BENCHMARK(BM_ReportPdfLongRun)->Unit(benchmark::kMillisecond);

void BM_ComposeReportLongRun(benchmark::State& state) {
  const auto press = LongRun();
  for (auto _ : state) {
    benchmark::DoNotOptimize(report::ComposeReport(press, Dot, {2027, 1, 2}));
  }
}
BENCHMARK(BM_ComposeReportLongRun)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
