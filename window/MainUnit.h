#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "rootfinder/number_text.h"
#include "rootfinder/iteration.h"

class QAction;

namespace Ui {
class TForm1;
}

// The main window: four input fields, the compute button, the iteration
// report and the result label, laid out in MainUnit.ui. Its one behaviour of
// its own is running the compute command when the button is clicked. What it
// needs of the program around it comes in through the constructor. It keeps
// the steps of the last press for the plot window (TForm2), which it opens
// with Ctrl+G or from the report's context menu and creates on first use.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Gives the decimal separator the next compute command uses; asked at
  // every press, so a change of the regional settings takes effect at once.
  using TSeparatorSource = std::function<rootfinder::TDecimalSeparator()>;
  // Receives the message of an error that ended a compute command, as the
  // error carries it (without the full stop an error box adds).
  using TErrorReporter = std::function<void(std::string_view message)>;

  TForm1(TSeparatorSource separatorSource, TErrorReporter reportError, QWidget* parent = nullptr);
  ~TForm1() override;

 public slots:
  void Button1Click();
  // Opens the plot window on the last press, or brings it to the front.
  void ShowPlot();

 private:
  // Hands the last press to the plot window while that is open.
  void UpdatePlot();

  std::unique_ptr<Ui::TForm1> Ui_;
  TSeparatorSource SeparatorSource_;
  TErrorReporter ReportError_;
  std::optional<rootfinder::TIterationRecord> LastPress_;  // none before the first press
  QAction* PlotAction_ = nullptr;
  // The plot window, a child window made on first use by the plot window
  // module, and the module's function that shows a press in it.
  QWidget* Form2_ = nullptr;
  void (*ShowPressInForm2_)(QWidget* window, const rootfinder::TIterationRecord& record) = nullptr;
};
