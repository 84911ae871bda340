#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "equation/equation_command.h"
#include "equation/history.h"
#include "window/history_store.h"
#include "window/services.h"

class TCompareForm;
class TForm4;

namespace Ui {
class TForm3;
}

// The window «Своё уравнение»: the equation x = φ(x) the user writes, the
// interval, tolerance and start of the main window, the largest number of
// steps, the method (simple iteration, relaxation with λ, Steffensen's
// acceleration, Newton's method) and «Считать», which runs the own-equation compute command
// and fills the report, the result and, beside the report, the analysis of
// the convergence (the press's own, equation::TPress::Analysis). Laid out in
// EquationUnit.ui. It is a separate, non-modal window; the main window makes
// it on first use and is its host: it gives the separator, reports errors,
// and shows the presses in the plot window, which it owns, and opens the
// settings where the history of its runs is kept: each press adds its entry,
// and the window «История» (TForm4, Ctrl+H), made on first use, shows them
// and runs one again. A formula that cannot be read has the characters its
// error is about selected in its field; F1 opens the help at this window's
// page.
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
  // Opens the window «История», or brings it to the front (Ctrl+H).
  void ShowHistory();
  // Compares the methods on the fields as they stand (Ctrl+M) and shows the
  // table in «Сравнение методов», made on first use and brought to the
  // front; an error that ends the comparison is shown there, not reported.
  void CompareMethods();
  // Puts the text in the start value field (x0) and presses «Считать».
  void PressWithStart(const std::string& x0Text);
  // Fills the fields, the method and λ from an entry and presses «Считать».
  void RunEntry(const equation::THistoryEntry& entry);

 private:
  // The window's actions, with their keys.
  void AddActions();
  // The buttons under the report, each bound to its action.
  void BindToolButtons();
  // What the press about to be made reads, as typed.
  [[nodiscard]] equation::THistoryInputs TypedInputs() const;
  // The formula, method, step bound and lambda as typed.
  [[nodiscard]] equation::TEquationChoice Choice() const;
  // Clears the list and the settings' one, reporting an error writing it.
  void ClearHistory();
  // Shows the list in the history window, if there is one.
  void ShowHistoryList();

  std::unique_ptr<Ui::TForm3> Ui_;
  window::TEquationWindowHost& Host_;
  window::TSharedPress LastPress_;  // none before the first press
  window::THistoryStore History_;
  TForm4* Form4_ = nullptr;          // made on first use
  TCompareForm* Compare_ = nullptr;  // a child window, made on first use
};
