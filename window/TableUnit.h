#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "window/services.h"
#include "window/table_copy.h"

namespace Ui {
class TTableForm;
}

namespace window {
class TIterationTableModel;
}

// The window «Таблица итераций»: the steps of a press as a table (n, xₙ₋₁,
// xₙ, the deviation, the residual, the ratio of the deviations and, where
// the analysis proved q < 1, the a-posteriori bound), a line saying which
// press it is, and a switch between the report's digits and every digit.
// Laid out in TableUnit.ui. A separate, non-modal window that the main
// window makes on first use (Ctrl+T in any of its windows) and hands every
// press while it is open; before the first press it shows a hint. The rows
// are formed as the view shows them (window::TIterationTableModel), so a run
// of a million steps opens at once. Ctrl+C and the context menu copy the
// selected cells as text and as an HTML table that a spreadsheet reads.
class TTableForm : public QWidget {
  Q_OBJECT

 public:
  // The host outlives the window.
  explicit TTableForm(window::TPlotWindowHost& host, QWidget* parent = nullptr);
  ~TTableForm() override;

  // Shows the table of a press, or the hint for none.
  void ShowPress(window::TSharedPress press);
  [[nodiscard]] const window::TIterationTableModel& Model() const { return *Model_; }
  // What the copy puts on the clipboard for the cells selected now.
  [[nodiscard]] window::TCopiedCells SelectedCells() const;

 public slots:
  // Puts the selected cells on the clipboard, as text and as HTML.
  void CopySelection();
  // Asks for a file and saves the table shown as an .xlsx or .csv file
  // («Сохранить…»); a failed write is reported to the host.
  void SaveTable();

 private:
  void SetUpActions();
  // Sizes the columns to the widest text of a sample of the rows.
  void FitColumns();

  std::unique_ptr<Ui::TTableForm> Ui_;
  window::TPlotWindowHost& Host_;
  window::TIterationTableModel* Model_ = nullptr;  // a child of the window
  QString NoPressHint_;                            // the form's hint, shown before the first press
};
