#pragma once

// The plot window (TForm2) as a module of its own, librootfinder-plotwindow:
// a Qt plugin that the main window loads the first time the plot is asked
// for and reaches through this interface only. The interface's IID carries
// its version; a module built for another version is refused before it is
// loaded.

#include <QWidget>
#include <QtPlugin>

#include "window/services.h"

class TPlotWindowModule {
 public:
  virtual ~TPlotWindowModule() = default;

  // A plot window and the hand-over that shows a press in it, which holds as
  // long as the window lives.
  struct TPlotWindow {
    QWidget* Window = nullptr;
    window::TPressHandOver ShowPress;
  };
  // Makes a plot window, a child window of parent.
  virtual TPlotWindow CreatePlotWindow(window::TSeparatorSource separatorSource,
                                       window::TErrorReporter reportError, QWidget* parent) = 0;
};

// Changes whenever the interface above or the types it passes change.
#define ROOTFINDER_PLOT_WINDOW_MODULE_IID "rootfinder.PlotWindowModule/3"
Q_DECLARE_INTERFACE(TPlotWindowModule, ROOTFINDER_PLOT_WINDOW_MODULE_IID)

namespace plot_window_module {

// The module's file name.
inline constexpr char FileName[] = "librootfinder-plotwindow.so";

}  // namespace plot_window_module
