#pragma once

#include <QWidget>
#include <memory>

#include "equation/equation_command.h"
#include "window/services.h"

namespace Ui {
class TForm3;
}
class TCompareForm;

// The window «Своё уравнение»: the equation x = φ(x) the user writes, the
// interval, tolerance and start of the main window, the largest number of
// steps, the method (simple iteration, relaxation with λ, Steffensen's
// acceleration, Newton's method) and «Считать», which runs the own-equation compute command
// and fills the report, the result and, beside the report, the analysis of
// the convergence (the press's own, equation::TPress::Analysis). Laid out in
// EquationUnit.ui. It is a separate, non-modal window; the main window makes
// it on first use and is its host: it gives the separator, reports errors,
// and shows the presses in the plot window, which it owns.
class TForm3 : public QWidget {
  Q_OBJECT

 public:
  // The host outlives the window.
  explicit TForm3(window::TEquationWindowHost& host, QWidget* parent = nullptr);
  ~TForm3() override;

 public slots:
  // Runs the press, shows it, hands it to the plot while that is open, then
  // reports its error, if any.
  void ComputeButtonClick();
  // Opens the plot window on the last press (Ctrl+G).
  void ShowPlot();
  // Compares the methods on the fields as they stand (Ctrl+M) and shows the
  // table in «Сравнение методов», made on first use and brought to the
  // front; an error that ends the comparison is shown there, not reported.
  void CompareMethods();

 private:
  // The formula, method, step bound and lambda as typed.
  [[nodiscard]] equation::TEquationChoice Choice() const;

  std::unique_ptr<Ui::TForm3> Ui_;
  window::TEquationWindowHost& Host_;
  window::TSharedPress LastPress_;   // none before the first press
  TCompareForm* Compare_ = nullptr;  // a child window, made on first use
};
