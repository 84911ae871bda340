#pragma once

// The plot window (TForm2) as a module of its own, librootfinder-plotwindow:
// the main window loads it the first time the plot is asked for and reaches
// it through these two functions only.

#include <QWidget>
#include <functional>
#include <string_view>

#include "rootfinder/number_text.h"
#include "rootfinder/iteration.h"

namespace plot_window_module {

using TSeparatorSource = std::function<rootfinder::TDecimalSeparator()>;
using TErrorReporter = std::function<void(std::string_view message)>;

// Makes a plot window, a child window of parent.
using TCreate = QWidget* (*)(const TSeparatorSource& separatorSource,
                             const TErrorReporter& reportError, QWidget* parent);
// Shows a press in a window TCreate made.
using TShowPress = void (*)(QWidget* window, const rootfinder::TIterationRecord& record);

inline constexpr char CreateName[] = "RootfinderCreatePlotWindow";
inline constexpr char ShowPressName[] = "RootfinderShowPressInPlotWindow";
// The module's name as QLibrary takes it, and its file name.
inline constexpr char LibraryName[] = "rootfinder-plotwindow";
inline constexpr char FileName[] = "librootfinder-plotwindow.so";

}  // namespace plot_window_module
