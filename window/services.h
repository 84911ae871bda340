#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "equation/analysis.h"
#include "rootfinder/number_text.h"

class QSettings;
class QWidget;

namespace equation {
struct TPress;
}

// What the windows get from what is around them. The program gives the main
// window a separator source and an error reporter through its constructor;
// the main window is the host of the two windows it opens, which ask it
// through the interfaces below.
namespace window {

// Gives the decimal separator in use; asked at every press, so a change of
// the regional settings takes effect at once.
using TSeparatorSource = std::function<rootfinder::TDecimalSeparator()>;

// Receives the message of an error that ended the work at hand, as the error
// carries it (without the full stop an error box adds).
using TErrorReporter = std::function<void(std::string_view message)>;

// A press as the windows share it: not copied (a run of a million steps holds
// 32 MB of them), and never changed once made.
using TSharedPress = std::shared_ptr<const equation::TPress>;

// The pages of the help («Справка»): its contents, one for each window, and
// the formula language, the methods, the analysis and a worked example.
enum class THelpTopic : std::uint8_t {
  Contents,
  MainWindow,
  EquationWindow,
  PlotWindow,
  Formula,
  Methods,
  Analysis,
  Example,
};

// What the plot window asks of its host, which outlives it.
class TPlotWindowHost {
 public:
  virtual ~TPlotWindowHost() = default;

  // The decimal separator in use, asked at every press shown.
  [[nodiscard]] virtual rootfinder::TDecimalSeparator Separator() const = 0;
  // Reports the message of an error that ended the work at hand (a save).
  virtual void ReportError(std::string_view message) = 0;
  // The last press of either window, which the views of a press (the table,
  // the report) show; none before the first.
  [[nodiscard]] virtual TSharedPress LatestPress() const = 0;
  // Opens the iteration table on the latest press, or brings it to the
  // front (Ctrl+T in every window).
  virtual void OpenTable() = 0;
  // Opens the help at a page, or brings it to the front there (F1).
  virtual void OpenHelp(THelpTopic topic) = 0;
  // Has the window that made the press from (the main window for the
  // built-in equation, the own equation's window for a press of its) put
  // x0Text in its start value field, the fourth, and press its button: its
  // report, result, analysis and history follow, and the plot is shown the
  // press as every press of it (a drag of the start ends so).
  virtual void PressWithStart(const TSharedPress& from, const std::string& x0Text) = 0;

 protected:
  TPlotWindowHost() = default;
  TPlotWindowHost(const TPlotWindowHost&) = default;
  TPlotWindowHost& operator=(const TPlotWindowHost&) = default;
};

// What the window of the user's own equation asks of the main window, which
// outlives it and owns the plot window.
class TEquationWindowHost : public TPlotWindowHost {
 public:
  // Keeps a press as the latest and shows it in the plot window and the
  // iteration table, each while it is open.
  virtual void ShowPressInPlot(TSharedPress press) = 0;
  // Opens the plot window on a press, or as it stands when given none, or
  // brings it to the front.
  virtual void OpenPlot(TSharedPress press) = 0;
  // What analyses a press of the own equation.
  [[nodiscard]] virtual const equation::TAnalyser& Analyser() const = 0;
  // Opens the settings the program keeps the history of the own equation's
  // runs in, afresh at each call.
  [[nodiscard]] virtual std::unique_ptr<QSettings> OpenSettings() const = 0;
  // The lab report of the latest press: saved as a PDF after asking for its
  // file over the window given, or shown in the print preview over it.
  virtual void SaveReport(QWidget& over) = 0;
  virtual void PrintReport(QWidget& over) = 0;
};

}  // namespace window
