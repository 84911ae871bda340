// Dragging the start marker of the cobweb diagram, through the real widgets
// on the offscreen platform: one frame of the drag (a mouse move to a start
// another pixel stands for, the run made again from it and the plot window
// drawn), and the drag's end (the owning window's full press with that start,
// its report and analysis, and the plot drawn), on the worked example
// (12 steps) and on an own equation relaxed with λ = 0.001 (9,645 steps).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "window/EquationUnit.h"
#include "window/MainUnit.h"
#include "window/PlotUnit.h"
#include "window/plot_view.h"

namespace {

struct TWindow {
  TWindow()
      : Form([] { return rootfinder::TDecimalSeparator(); },
             [this](std::string_view message) { LastError = message; }) {
    Form.SetPlotModuleFile(QStringLiteral(ROOTFINDER_PLOT_MODULE_FILE));
    Form.SetAnalysisModuleFile(QStringLiteral(ROOTFINDER_ANALYSIS_MODULE_FILE));
    Form.show();
  }
  TForm1 Form;
  std::string LastError;
};

TWindow* TheWindow = nullptr;

void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

QLineEdit* Field(QWidget& window, const char* name) {
  return window.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The worked example pressed in the main window.
void PressWorkedExample() {
  TForm1& form = TheWindow->Form;
  const char* values[] = {"0", "10", "0.01", "5"};
  for (int i = 0; i < 4; ++i) {
    Field(form, ("Edit" + std::to_string(i + 1)).c_str())->setText(QString::fromLatin1(values[i]));
  }
  form.Button1Click();
}

// cos(x) relaxed with λ = 0.001 on [0, 1] from 0.2 to within 1E-10.
void PressSlowRelaxation() {
  TForm1& form = TheWindow->Form;
  form.ShowEquation();
  auto* equation = form.findChild<TForm3*>();
  Field(*equation, "FormulaEdit")->setText(QStringLiteral("cos(x)"));
  Field(*equation, "StartEdit")->setText(QStringLiteral("0"));
  Field(*equation, "EndEdit")->setText(QStringLiteral("1"));
  Field(*equation, "ToleranceEdit")->setText(QStringLiteral("1E-10"));
  Field(*equation, "StartValueEdit")->setText(QStringLiteral("0.2"));
  Field(*equation, "MaxStepsEdit")->setText(QStringLiteral("10000"));
  equation->findChild<QComboBox*>(QStringLiteral("MethodBox"))->setCurrentIndex(1);
  Field(*equation, "LambdaEdit")->setText(QStringLiteral("0.001"));
  equation->ComputeButtonClick();
}

void SendMouse(window::TPlotView& view, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  QMouseEvent event(type, at, view.mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&view, &event);
}

// The plot window at the tests' size on the press made, drawn; the start
// marker's pixel.
window::TPlotView& OpenPlot(void (*press)(), QPointF& marker) {
  TForm1& form = TheWindow->Form;
  form.ShowPlot();
  auto* plot = form.findChild<TForm2*>();
  plot->resize(1000, 600);
  press();
  Settle();
  auto& view = *plot->findChild<window::TPlotView*>();
  view.replot(QCustomPlot::rpImmediateRefresh);
  const double x0 = view.Run().Steps.front().X0;
  const QCPAxisRect* cobweb = view.Parts().Cobweb;
  marker = {cobweb->axis(QCPAxis::atBottom)->coordToPixel(x0),
            cobweb->axis(QCPAxis::atLeft)->coordToPixel(x0)};
  return view;
}

// One move of the held marker, to either of two pixels in turn, until the
// plot is drawn again.
void DragFrame(benchmark::State& state, void (*press)()) {
  QPointF marker;
  window::TPlotView& view = OpenPlot(press, marker);
  const auto steps = view.StepCount();
  SendMouse(view, QEvent::MouseButtonPress, marker, Qt::LeftButton);
  int frame = 0;
  for (auto _ : state) {
    SendMouse(view, QEvent::MouseMove, marker + QPointF(10 + 10 * (frame++ % 2), 0),
              Qt::LeftButton);
    Settle();
  }
  state.counters["steps"] = static_cast<double>(steps);
  if (view.Press()->Analysis || view.StepCount() == 0) {
    state.SkipWithError("the frames are not the drag's");
  }
  // Let go where the press began: no press is made of it.
  SendMouse(view, QEvent::MouseButtonRelease, marker, Qt::NoButton);
  TheWindow->Form.findChild<TForm2*>()->close();
}

// A whole drag of one move, its end the owning window's full press.
void DragEnd(benchmark::State& state, void (*press)()) {
  QPointF marker;
  window::TPlotView& view = OpenPlot(press, marker);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QPointF to = marker + QPointF(10 + 10 * (frame++ % 2), 0);
    SendMouse(view, QEvent::MouseButtonPress, view.Parts().Cobweb->rect().center(), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, view.Parts().Cobweb->rect().center(), Qt::NoButton);
    // Back at the opening press's start, the marker where it began.
    press();
    Settle();
    SendMouse(view, QEvent::MouseButtonPress, marker, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, to, Qt::LeftButton);
    Settle();
    state.ResumeTiming();
    SendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
    Settle();
  }
  if (view.StepCount() == 0) {
    state.SkipWithError("the drag ended without a run");
  }
  TheWindow->Form.findChild<TForm2*>()->close();
}

void BM_DragFrameWorkedExample(benchmark::State& state) { DragFrame(state, PressWorkedExample); }
BENCHMARK(BM_DragFrameWorkedExample)->Unit(benchmark::kMillisecond);

void BM_DragFrameSlowRelaxation(benchmark::State& state) { DragFrame(state, PressSlowRelaxation); }
BENCHMARK(BM_DragFrameSlowRelaxation)->Unit(benchmark::kMillisecond);

void BM_DragEndWorkedExample(benchmark::State& state) { DragEnd(state, PressWorkedExample); }
BENCHMARK(BM_DragEndWorkedExample)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DragEndSlowRelaxation(benchmark::State& state) { DragEnd(state, PressSlowRelaxation); }
BENCHMARK(BM_DragEndSlowRelaxation)->Unit(benchmark::kMillisecond)->Iterations(20);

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
