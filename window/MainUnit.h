#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "equation/module/module_analyser.h"

#include "window/services.h"

class QAction;
class TForm3;
class TTableForm;
class THelpForm;

namespace equation {
struct TPress;
}

namespace window {
class TPlotWindow;
class TPlotWindowModule;
}  // namespace window

namespace Ui {
class TForm1;
}

// The main window: four input fields, the compute button, the iteration
// report and the result label, laid out in MainUnit.ui. Its one behaviour of
// its own is running the compute command when the button is clicked. What it
// needs of the program around it comes in through the constructor. It keeps
// its last press (equation::TPress) for the plot window (TForm2), which it
// opens with Ctrl+G or from the report's context menu and creates on first
// use from the plot window module; the window of the user's own equation
// (TForm3) opens the same way, with Ctrl+E or the menu's second entry, and
// the iteration table (TTableForm) with Ctrl+T here or in either of them. It
// is the host of all three (window::TEquationWindowHost): they ask it for the
// separator and to report an error, and the equation window shows its
// presses in the plot and the table through it. F1 in any of them opens
// the help (THelpForm) at that window's page. «Отчёт…» (Ctrl+R) and
// «Печать…» (Ctrl+P) save or preview the lab report of the latest press,
// drawn by the module.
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
  // The same for the module of the analysis's proofs (equation/module),
  // before the first press of the own equation.
  void SetAnalysisModuleFile(const QString& file);
  // The INI file of the program's settings, by default the user's
  // (window::OpenUserSettings); tests give a file of their own.
  void SetSettingsFile(QString file);

 public slots:
  void Button1Click();
  // Opens the plot window on the last press, or brings it to the front.
  void ShowPlot();
  // Opens the window of the user's own equation, or brings it to the front.
  void ShowEquation();
  // Opens the iteration table on the latest press of either window, or
  // brings it to the front.
  void ShowTable();
  // Opens the help at a page, or brings it to the front there.
  void OpenHelp(window::THelpTopic topic);

 private:
  class THost;

  // Presses the button of the window that made the press (this one, or the
  // own equation's for a press of its) with x0Text as its start value.
  void PressWithStart(const equation::TPress& from, const std::string& x0Text);
  // Keeps a press (of either window) as the latest and shows it in the
  // iteration table and the plot window, each while it is open.
  void ShowLatestPress(window::TSharedPress press);
  // Shows a press (of either window) in the plot window while that is open.
  void ShowPressInPlot(window::TSharedPress press);
  // Opens the plot window on a press, or as it stands for none.
  void OpenPlot(const window::TSharedPress& press);
  // The plot window module, loaded on first use; none when it cannot be,
  // which is reported after the failure's words.
  window::TPlotWindowModule* PlotModule(std::string_view failure);
  // The lab report of the latest press, through the module: saved, or in
  // the print preview, over the window given.
  void SaveReport(QWidget& over);
  void PrintReport(QWidget& over);
  // Shows a press (of either window) in the iteration table while that is
  // open.
  void ShowPressInTable(const window::TSharedPress& press);

  std::unique_ptr<Ui::TForm1> Ui_;
  window::TSeparatorSource SeparatorSource_;
  window::TErrorReporter ReportError_;
  // What the windows it opens ask of it.
  std::unique_ptr<THost> Host_;
  window::TSharedPress LastPress_;  // none before the first press
  // The last press of either window (the equation window's come through the
  // host), none before the first.
  window::TSharedPress LatestPress_;
  QAction* PlotAction_ = nullptr;
  QString PlotModuleFile_;
  QString SettingsFile_;  // empty: the user's settings
  // What analyses the own equation's presses: the proofs, loaded on the
  // first. Held in the form itself: allocated apart, it made the working set
  // of the window soak under Wine grow by 4 KiB a press of the built-in
  // equation (8 MiB over 2000 presses), though no press touches it; why was
  // not found, the heap's layout most likely.
  std::optional<equation::module::TModuleAnalyser> Analyser_;
  // The plot window, a child window made on first use by the plot window
  // module.
  window::TPlotWindow* Form2_ = nullptr;
  window::TPlotWindowModule* PlotModule_ = nullptr;  // loaded on first use
  QAction* EquationAction_ = nullptr;
  TForm3* Form3_ = nullptr;      // made on first use
  THelpForm* Help_ = nullptr;    // made on first use
  TTableForm* Table_ = nullptr;  // made on first use
};
