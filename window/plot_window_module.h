#pragma once

// The plot window (TForm2) as a module of its own, librootfinder-plotwindow:
// a Qt plugin that the main window loads the first time the plot is asked
// for and reaches through this interface only. The interface's IID carries
// its version; a module built for another version is refused before it is
// loaded.

#include <QWidget>
#include <QtPlugin>

#include "window/services.h"

namespace window {

// The plot window as its host sees it.
class TPlotWindow {
 public:
  virtual ~TPlotWindow() = default;

  // The window itself, a child window of its host's.
  [[nodiscard]] virtual QWidget& Widget() = 0;
  // Shows the run of a press: its steps, or a note that it made none.
  virtual void ShowPress(TSharedPress press) = 0;

 protected:
  TPlotWindow() = default;
  TPlotWindow(const TPlotWindow&) = default;
  TPlotWindow& operator=(const TPlotWindow&) = default;
};

// What the module gives: plot windows.
class TPlotWindowModule {
 public:
  virtual ~TPlotWindowModule() = default;

  // Makes a plot window, a child window of parent, which owns it; it asks
  // host for the separator and for reporting an error.
  virtual TPlotWindow& CreatePlotWindow(TPlotWindowHost& host, QWidget* parent) = 0;
  // The lab report of the host's latest press: asks over parent for a PDF
  // file's name and writes the report to it (a failed write reported to the
  // host, the old file kept), or opens the print preview of it over parent.
  // Before the first press the host is told that there is nothing to
  // report yet.
  virtual void SaveReport(TPlotWindowHost& host, QWidget* parent) = 0;
  virtual void PrintReport(TPlotWindowHost& host, QWidget* parent) = 0;
};

// The module's file name.
inline constexpr char PlotWindowModuleFileName[] = "librootfinder-plotwindow.so";

}  // namespace window

// Changes whenever the interface above or the types it passes change.
#define ROOTFINDER_PLOT_WINDOW_MODULE_IID "rootfinder.PlotWindowModule/9"
Q_DECLARE_INTERFACE(window::TPlotWindowModule, ROOTFINDER_PLOT_WINDOW_MODULE_IID)
