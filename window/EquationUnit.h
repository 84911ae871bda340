#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"
#include "window/services.h"

namespace Ui {
class TForm3;
}

// The window «Своё уравнение»: the equation x = φ(x) the user writes, the
// interval, tolerance and start of the main window, the largest number of
// steps, the method (simple iteration, relaxation with λ, Steffensen's
// acceleration) and «Считать», which runs the own-equation compute command
// and fills the report, the result and, beside the report, the analysis of
// the convergence. Laid out in EquationUnit.ui. It is a separate, non-modal
// window; the main window makes it on first use and gives it what it needs:
// the separator, the error reporter, and two ways to the plot window, which
// the main window owns.
class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // Opens the plot window (or brings it to the front) on a press of this
  // window, or as it stands when given none.
  using TPlotOpener =
      std::function<void(const std::shared_ptr<const rootfinder::TIterationRecord>& record)>;

  // showPress hands every press to the plot window while that is open.
  TForm3(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
         window::TPressHandOver showPress, TPlotOpener openPlot, QWidget* parent = nullptr);
  ~TForm3() override;

  // The run of the last press; none before the first.
  [[nodiscard]] const std::shared_ptr<rootfinder::TIterationRecord>& LastPress() const {
    return LastPress_;
  }

 public slots:
  void ComputeButtonClick();
  // Opens the plot window on the last press (Ctrl+G).
  void ShowPlot();

 private:
  void ShowAnalysis(const rootfinder::TDecimalSeparator& separator);

  std::unique_ptr<Ui::TForm3> Ui_;
  window::TSeparatorSource SeparatorSource_;
  window::TErrorReporter ReportError_;
  window::TPressHandOver ShowPress_;
  TPlotOpener OpenPlot_;
  std::shared_ptr<rootfinder::TIterationRecord> LastPress_;
};
