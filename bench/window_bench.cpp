// A press of the compute button through the real widgets, on the offscreen
// platform, against putting the same report into the memo directly; and a
// long run of an own equation (the logistic map, which never settles and
// whose path fills the panel): its press with the plot window closed and
// open, each of the plot window's actions on it, and the opening of its save
// dialog, which offers only the sizes and scales whose picture fits the run.
// Each press of the own equation writes its history to a settings file in a
// temporary directory, as it writes the user's in the program; what that
// write costs is measured on its own too.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "window/EquationUnit.h"
#include "window/MainUnit.h"
#include "window/PlotUnit.h"
#include "window/history_store.h"
#include "window/plot_view.h"
#include "window/plot_window_import.h"

namespace {

struct TWindow {
  TWindow()
      : Form([] { return rootfinder::TDecimalSeparator(); },
             [this](std::string_view message) { LastError = message; }) {
    Form.SetPlotModuleFile(QStringLiteral(ROOTFINDER_PLOT_MODULE_FILE));
    Form.SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
    Form.show();
    Button = Form.findChild<QPushButton*>(QStringLiteral("Button1"));
    Memo = Form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    Tolerance = Form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
  }
  TForm1 Form;
  QPushButton* Button = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QLineEdit* Tolerance = nullptr;
  std::string LastError;
};

// The window main() made; it is destroyed before the application object.
TWindow* TheWindow = nullptr;

TWindow& Window() { return *TheWindow; }

void BM_PressDefaultRun(benchmark::State& state) {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("0.01"));
  for (auto _ : state) {
    QTest::mouseClick(window.Button, Qt::LeftButton);
  }
}
BENCHMARK(BM_PressDefaultRun)->Unit(benchmark::kMicrosecond);

void BM_PressCappedRun(benchmark::State& state) {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("-1"));
  for (auto _ : state) {
    QTest::mouseClick(window.Button, Qt::LeftButton);
  }
  if (window.LastError.empty()) {
    state.SkipWithError("the capped run did not fail");
  }
}
BENCHMARK(BM_PressCappedRun)->Unit(benchmark::kMillisecond);

// What each press of the own equation adds to its work for the history: its
// entry added to a full list of 50 and the list written to the settings
// file, a different entry each time (a repeated press replaces the newest).
void BM_HistoryAddToAFullList(benchmark::State& state) {
  const QTemporaryDir directory;
  const QString file = directory.filePath(QStringLiteral("settings.ini"));
  window::THistoryStore store(
      [&file] { return std::make_unique<QSettings>(file, QSettings::IniFormat); });
  equation::THistoryEntry entry{
      {"cos(x)", "0", "1", "1E-6", "1", equation::TMethod::Simple, "10000", "1"},
      "x=0.7390855",
      false,
      34};
  int start = 0;
  for (auto _ : state) {
    entry.Inputs.StartValue = std::to_string(++start);
    if (store.Add(entry)) {
      state.SkipWithError("the settings file could not be written");
      break;
    }
  }
}
BENCHMARK(BM_HistoryAddToAFullList)->Unit(benchmark::kMicrosecond);

// The same 10000 lines the capped run writes.
QString CappedReport() {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("-1"));
  QTest::mouseClick(window.Button, Qt::LeftButton);
  return window.Memo->toPlainText();
}

void BM_SetPlainText10000Lines(benchmark::State& state) {
  const QString report = CappedReport();
  TWindow& window = Window();
  for (auto _ : state) {
    window.Memo->setPlainText(report);
  }
}
BENCHMARK(BM_SetPlainText10000Lines)->Unit(benchmark::kMillisecond);

void BM_AppendLineByLine10000Lines(benchmark::State& state) {
  const QStringList lines = CappedReport().split(u'\n', Qt::SkipEmptyParts);
  TWindow& window = Window();
  for (auto _ : state) {
    window.Memo->clear();
    for (const QString& line : lines) {
      window.Memo->moveCursor(QTextCursor::End);
      window.Memo->insertPlainText(line + u'\n');
    }
  }
}
BENCHMARK(BM_AppendLineByLine10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The capped press from the click until everything it changed is painted,
// once with the plot window closed and once with it open and following.
void PressCappedAndPaint(benchmark::State& state, bool plotOpen) {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("-1"));
  window.Form.ShowPlot();
  auto* plot = window.Form.findChild<TForm2*>();
  if (!plotOpen) {
    plot->close();
  }
  QCoreApplication::processEvents();
  for (auto _ : state) {
    QTest::mouseClick(window.Button, Qt::LeftButton);
    // The memo's and the plot's repaints are queued; run them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  if (plot->isVisible() != plotOpen) {
    state.SkipWithError("the plot window is not as the benchmark needs it");
  }
  plot->close();
}

void BM_PressCappedRunAndPaintPlotClosed(benchmark::State& state) {
  PressCappedAndPaint(state, false);
}
BENCHMARK(BM_PressCappedRunAndPaintPlotClosed)->Unit(benchmark::kMillisecond);

void BM_PressCappedRunAndPaintPlotOpen(benchmark::State& state) {
  PressCappedAndPaint(state, true);
}
BENCHMARK(BM_PressCappedRunAndPaintPlotOpen)->Unit(benchmark::kMillisecond);

// One replot of the capped run's plots after a zoom of both panels: the
// geometry recomputed for the new views and both panels drawn.
void BM_ReplotCappedRunAfterZoom(benchmark::State& state) {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("-1"));
  window.Form.ShowPlot();
  QTest::mouseClick(window.Button, Qt::LeftButton);
  auto* view = window.Form.findChild<window::TPlotView*>();
  view->replot(QCustomPlot::rpImmediateRefresh);
  double factor = 0.9;
  for (auto _ : state) {
    for (QCPAxisRect* rect : {view->Parts().Cobweb, view->Parts().Convergence}) {
      rect->axis(QCPAxis::atBottom)->scaleRange(factor);
      rect->axis(QCPAxis::atLeft)->scaleRange(factor);
    }
    view->replot(QCustomPlot::rpImmediateRefresh);
    factor = 1 / factor;
  }
  window.Form.findChild<TForm2*>()->close();
}
BENCHMARK(BM_ReplotCappedRunAfterZoom)->Unit(benchmark::kMillisecond);

// THE LONG RUN OF AN OWN EQUATION
// 4x(1 - x) from 0.3 on [0, 1] with a tolerance it never meets: as many steps
// as the step bound allows, all over the unit square.

QLineEdit* EquationField(TForm3& equation, const char* name) {
  return equation.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The equation window, filled in for the long run of the given steps.
TForm3& LogisticEquation(std::int64_t steps) {
  TWindow& window = Window();
  window.Form.ShowEquation();
  auto* equation = window.Form.findChild<TForm3*>();
  EquationField(*equation, "FormulaEdit")->setText(QStringLiteral("4*x*(1-x)"));
  EquationField(*equation, "StartEdit")->setText(QStringLiteral("0"));
  EquationField(*equation, "EndEdit")->setText(QStringLiteral("1"));
  EquationField(*equation, "ToleranceEdit")->setText(QStringLiteral("-1"));
  EquationField(*equation, "StartValueEdit")->setText(QStringLiteral("0.3"));
  EquationField(*equation, "MaxStepsEdit")->setText(QString::number(steps));
  return *equation;
}

void PressEquation(TForm3& equation) {
  QTest::mouseClick(equation.findChild<QPushButton*>(QStringLiteral("ComputeButton")),
                    Qt::LeftButton);
  // The memo's and the plot's repaints are queued; run them.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// The press from the click until everything it changed is painted, with
// the plot window closed or open and following.
void PressLongRunAndPaint(benchmark::State& state, bool plotOpen) {
  TForm3& equation = LogisticEquation(state.range(0));
  TWindow& window = Window();
  window.Form.ShowPlot();
  auto* plot = window.Form.findChild<TForm2*>();
  if (!plotOpen) {
    plot->close();
  }
  QCoreApplication::processEvents();
  for (auto _ : state) {
    PressEquation(equation);
  }
  if (plot->isVisible() != plotOpen || window.LastError.empty()) {
    state.SkipWithError("the plot window or the run is not as the benchmark needs it");
  }
  plot->close();
  equation.close();
}

void BM_PressLongRunPlotClosed(benchmark::State& state) { PressLongRunAndPaint(state, false); }
BENCHMARK(BM_PressLongRunPlotClosed)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3);

void BM_PressLongRunPlotOpen(benchmark::State& state) { PressLongRunAndPaint(state, true); }
BENCHMARK(BM_PressLongRunPlotOpen)
    ->Unit(benchmark::kMillisecond)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3);

// What one action of the plot window does to the long run's plot, undone by
// its counterpart between the timed ones so that every view is alike.
struct TPlotAction {
  std::function<void(TForm2& plot, window::TPlotView& view)> Do;
  std::function<void(TForm2& plot, window::TPlotView& view)> Undo;
};

void Trigger(TForm2& plot, const char* name) {
  plot.findChild<QAction*>(QString::fromLatin1(name))->trigger();
}

// A notch of the wheel at the cobweb panel's centre, in or out.
void Wheel(window::TPlotView& view, int notches) {
  const QPointF at = view.Parts().Cobweb->rect().center();
  QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &event);
}

// Pins as many long runs as asked, each from a start of its own near the
// shown run's, and presses the shown run again over them.
void PinLongRuns(TForm3& equation, TForm2& plot, int pins) {
  auto* start = EquationField(equation, "StartValueEdit");
  for (int pin = 1; pin <= pins; ++pin) {
    start->setText(QString::number(0.3 + 0.01 * pin));
    PressEquation(equation);
    Trigger(plot, "PinAction");
  }
  start->setText(QStringLiteral("0.3"));
  PressEquation(equation);
}

// The action from its trigger until the plot is painted again, with as
// many long runs pinned as the benchmark's second argument asks.
void PlotActionOnLongRun(benchmark::State& state, const TPlotAction& action) {
  TForm3& equation = LogisticEquation(state.range(0));
  TWindow& window = Window();
  window.Form.ShowPlot();
  auto* plot = window.Form.findChild<TForm2*>();
  const int pins = state.range(1);
  PinLongRuns(equation, *plot, pins);
  auto* view = plot->findChild<window::TPlotView*>();
  if (view->StepCount() != state.range(0) || static_cast<int>(view->Pins().size()) != pins) {
    state.SkipWithError("the run did not make the steps asked for, or is not pinned");
  }
  action.Undo(*plot, *view);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    action.Do(*plot, *view);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    state.PauseTiming();
    action.Undo(*plot, *view);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  Trigger(*plot, "UnpinAllAction");
  plot->close();
  equation.close();
}

const TPlotAction StepBack{
    [](TForm2& plot, window::TPlotView&) { Trigger(plot, "StepBackAction"); },
    [](TForm2& plot, window::TPlotView&) { Trigger(plot, "StepForwardAction"); }};
const TPlotAction ZoomIn{[](TForm2& plot, window::TPlotView&) { Trigger(plot, "ZoomInAction"); },
                         [](TForm2& plot, window::TPlotView&) { Trigger(plot, "ZoomOutAction"); }};
const TPlotAction WheelIn{[](TForm2&, window::TPlotView& view) { Wheel(view, 1); },
                          [](TForm2&, window::TPlotView& view) { Wheel(view, -1); }};
// The long run's path fills its interval, so that both views are one: each
// is shown again after a zoom.
const TPlotAction WholeInterval{
    [](TForm2& plot, window::TPlotView&) { Trigger(plot, "WholeIntervalAction"); },
    [](TForm2& plot, window::TPlotView&) { Trigger(plot, "ZoomInAction"); }};
// One tick of playing the whole run in a second, which moves the slider
// as many steps on as a fiftieth of the run; put back to as many steps
// before the end.
void PlayTick(TForm2& plot, window::TPlotView&) {
  QMetaObject::invokeMethod(plot.findChild<QTimer*>(QStringLiteral("PlayTimer")), "timeout");
}
void BeforePlayTick(TForm2& plot, window::TPlotView& view) {
  for (int i = 0; i < 4; ++i) {
    Trigger(plot, "FasterAction");
  }
  plot.findChild<QSlider*>(QStringLiteral("StepSlider"))
      ->setValue(view.StepCount() - (view.StepCount() + 49) / 50);
}
const TPlotAction Play{PlayTick, BeforePlayTick};
const TPlotAction FitPath{[](TForm2& plot, window::TPlotView&) { Trigger(plot, "FitPathAction"); },
                          [](TForm2& plot, window::TPlotView&) { Trigger(plot, "ZoomInAction"); }};

// Each plot action at 100,000 and 1,000,000 steps, five times; and under
// five pinned runs as long.
void OnLongRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Args({100000, 0})
      ->Args({1000000, 0})
      ->Args({100000, 5})
      ->Args({1000000, 5})
      ->Iterations(5);
}

BENCHMARK_CAPTURE(PlotActionOnLongRun, StepBack, StepBack)->Apply(OnLongRuns);
BENCHMARK_CAPTURE(PlotActionOnLongRun, ZoomIn, ZoomIn)->Apply(OnLongRuns);
BENCHMARK_CAPTURE(PlotActionOnLongRun, WheelIn, WheelIn)->Apply(OnLongRuns);
BENCHMARK_CAPTURE(PlotActionOnLongRun, WholeInterval, WholeInterval)->Apply(OnLongRuns);
BENCHMARK_CAPTURE(PlotActionOnLongRun, FitPath, FitPath)->Apply(OnLongRuns);
BENCHMARK_CAPTURE(PlotActionOnLongRun, PlayTick, Play)->Apply(OnLongRuns);

// The save action from its trigger until its dialog is shown with the sizes
// and scales that fit the run, closed at once from within its own loop. Each
// time after a press of its own, untimed, as a user saves a new run: the plot
// keeps what it computed for a run until the next.
void OpenSaveDialog(benchmark::State& state, TForm2& plot, const std::function<void()>& press) {
  bool shown = true;
  for (auto _ : state) {
    state.PauseTiming();
    press();
    state.ResumeTiming();
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
        answered = true;
      }
    });
    Trigger(plot, "SaveAction");
    shown = shown && answered;
  }
  if (!shown) {
    state.SkipWithError("the save dialog was not the modal window");
  }
}

void BM_SaveDialogWorkedExample(benchmark::State& state) {
  TWindow& window = Window();
  window.Tolerance->setText(QStringLiteral("0.01"));
  window.Form.ShowPlot();
  const auto press = [&window] {
    QTest::mouseClick(window.Button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  press();
  auto* plot = window.Form.findChild<TForm2*>();
  if (plot->findChild<window::TPlotView*>()->StepCount() > 100) {
    state.SkipWithError("the plot does not show the worked example");
  }
  OpenSaveDialog(state, *plot, press);
  plot->close();
}
BENCHMARK(BM_SaveDialogWorkedExample)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveDialogLongRun(benchmark::State& state) {
  TForm3& equation = LogisticEquation(state.range(0));
  TWindow& window = Window();
  window.Form.ShowPlot();
  auto* plot = window.Form.findChild<TForm2*>();
  PinLongRuns(equation, *plot, static_cast<int>(state.range(1)));
  if (plot->findChild<window::TPlotView*>()->StepCount() != state.range(0)) {
    state.SkipWithError("the run did not make the steps asked for");
  }
  OpenSaveDialog(state, *plot, [&equation] { PressEquation(equation); });
  Trigger(*plot, "UnpinAllAction");
  plot->close();
  equation.close();
}
// The second argument: how many runs as long are pinned.
BENCHMARK(BM_SaveDialogLongRun)
    ->Unit(benchmark::kMillisecond)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 5})
    ->Iterations(5);

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QApplication application(argc, argv);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  TWindow window;
  TheWindow = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
