// The window «Таблица итераций» on a run of a million steps: from handing it
// the press until its view is painted, on the offscreen platform. The run is
// 0.999999·x from 1 on [0, 2] with a tolerance it never meets, so that it
// goes to the step bound, every deviation differs from the last and the
// analysis proves q < 1 (the bound's column is shown too). And the copy of
// all its cells.
//   build/release/bench/table_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <cstdlib>
#include <memory>
#include <string>

#include "equation/fields_view.h"
#include "equation/general_iteration.h"
#include "equation/module/module_analyser.h"
#include "equation/press.h"
#include "window/TableUnit.h"

namespace {

class THost final : public window::TPlotWindowHost {
 public:
  [[nodiscard]] rootfinder::TDecimalSeparator Separator() const override {
    return rootfinder::TDecimalSeparator(U',');
  }
  void ReportError(std::string_view /*message*/) override {}
  [[nodiscard]] window::TSharedPress LatestPress() const override { return nullptr; }
  void OpenTable() override {}
  void OpenHelp(window::THelpTopic /*topic*/) override {}
  void PressWithStart(const window::TSharedPress& /*from*/,
                      const std::string& /*x0Text*/) override {}
};

// Counts the paints of a widget.
class TPaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++Paints;
    }
    return QObject::eventFilter(watched, event);
  }
  int Paints = 0;
};

window::TSharedPress Press(const std::string& formula, const std::string& eps,
                           const std::string& x0, std::int32_t steps) {
  static const equation::module::TModuleAnalyser analyser(ROOTFINDER_ANALYSIS_MODULE_FILE);
  equation::TStoredFieldsView view({"0", "2", eps, x0});
  const equation::TEquationChoice choice{formula, equation::TMethod::Simple, std::to_string(steps),
                                         "1"};
  return std::make_shared<const equation::TPress>(
      equation::PressEquation(view, choice, rootfinder::TDecimalSeparator(U','), analyser));
}

void BM_ShowMillionStepRun(benchmark::State& state) {
  const window::TSharedPress big = Press("0.999999*x", "-1", "1", equation::MaxMethodStepLimit);
  const window::TSharedPress small = Press("0.5*x", "0,01", "1", 10000);
  if (big->Run.Steps.size() != static_cast<std::size_t>(equation::MaxMethodStepLimit) ||
      !big->Analysis) {
    state.SkipWithError("the run did not go to the step bound");
    return;
  }
  THost host;
  TTableForm form(host);
  form.resize(760, 520);
  form.show();
  auto* view = form.findChild<QTableView*>(QStringLiteral("Table"));
  TPaintCounter paints;
  view->viewport()->installEventFilter(&paints);
  bool painted = true;
  for (auto _ : state) {
    state.PauseTiming();
    form.ShowPress(small);
    QCoreApplication::processEvents();
    const int before = paints.Paints;
    state.ResumeTiming();
    form.ShowPress(big);
    // The view's repaint is queued; run it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    painted = painted && paints.Paints > before;
  }
  if (!painted || view->model()->rowCount() != equation::MaxMethodStepLimit) {
    state.SkipWithError("the view did not paint the run's table");
  }
}
BENCHMARK(BM_ShowMillionStepRun)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Ctrl+A and Ctrl+C on the million steps: every cell as text and as HTML,
// put on the clipboard.
void BM_CopyMillionStepRun(benchmark::State& state) {
  const window::TSharedPress big = Press("0.999999*x", "-1", "1", equation::MaxMethodStepLimit);
  THost host;
  TTableForm form(host);
  form.resize(760, 520);
  form.show();
  form.ShowPress(big);
  auto* view = form.findChild<QTableView*>(QStringLiteral("Table"));
  view->selectAll();
  for (auto _ : state) {
    form.CopySelection();
  }
  state.counters["text_MB"] = static_cast<double>(form.SelectedCells().Plain.size()) / 1e6;
}
BENCHMARK(BM_CopyMillionStepRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
