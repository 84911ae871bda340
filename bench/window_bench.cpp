// A press of the compute button through the real widgets, on the offscreen
// platform, against putting the same report into the memo directly.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <cstdlib>
#include <memory>
#include <string>

#include "window/MainUnit.h"
#include "window/PlotUnit.h"
#include "window/PlotView.h"
#include "window/plot_window_import.h"

namespace {

struct TWindow {
  TWindow()
      : Form([] { return rootfinder::TDecimalSeparator(); },
             [this](std::string_view message) { LastError = message; }) {
    Form.SetPlotModuleFile(QStringLiteral(ROOTFINDER_PLOT_MODULE_FILE));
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
  auto* view = window.Form.findChild<TPlotView*>();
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

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QApplication application(argc, argv);
  TWindow window;
  TheWindow = &window;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
