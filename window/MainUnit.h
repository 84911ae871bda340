#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "rootfinder/iteration.h"
#include "window/services.h"

class QAction;
class TForm3;

namespace Ui {
class TForm1;
}

// The main window: four input fields, the compute button, the iteration
// report and the result label, laid out in MainUnit.ui. Its one behaviour of
// its own is running the compute command when the button is clicked. What it
// needs of the program around it comes in through the constructor. It keeps
// the steps of the last press for the plot window (TForm2), which it opens
// with Ctrl+G or from the report's context menu and creates on first use;
// the window of the user's own equation (TForm3) opens the same way, with
// Ctrl+E or the menu's second entry, and hands its presses to the plot too.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The separator source gives the decimal separator of each compute
  // command; the reporter receives the message of an error that ended one.
  TForm1(window::TSeparatorSource separatorSource, window::TErrorReporter reportError,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // The plot window module's file, by default the one the program is
  // installed with (tests and benchmarks give the build's).
  void SetPlotModuleFile(QString file);

 public slots:
  void Button1Click();
  // Opens the plot window on the last press, or brings it to the front.
  void ShowPlot();
  // Opens the window of the user's own equation, or brings it to the front.
  void ShowEquation();

 private:
  // Hands the last press to the plot window while that is open.
  void UpdatePlot();
  // Opens the plot window on a press (of either window), or as it stands
  // for none.
  void OpenPlot(const std::shared_ptr<const rootfinder::TIterationRecord>& record);

  std::unique_ptr<Ui::TForm1> Ui_;
  window::TSeparatorSource SeparatorSource_;
  window::TErrorReporter ReportError_;
  std::shared_ptr<rootfinder::TIterationRecord> LastPress_;  // none before the first press
  QAction* PlotAction_ = nullptr;
  QString PlotModuleFile_;
  // The plot window, a child window made on first use by the plot window
  // module, and the hand-over that shows a press in it.
  QWidget* Form2_ = nullptr;
  window::TPressHandOver ShowPressInForm2_;
  QAction* EquationAction_ = nullptr;
  TForm3* Form3_ = nullptr;  // made on first use
};
