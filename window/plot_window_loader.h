#pragma once

#include <QString>
#include <string>

#include "window/plot_window_module.h"

namespace window {

// The plot window module linked into the program as a static plugin (so on
// Windows, where Qt is linked statically), else the one in the file, loaded
// and checked; or why it cannot be used: missing, not a module of this
// program, or one of another version.
// A module once loaded stays loaded for the life of the process, as the
// windows it makes do.
struct TPlotModuleLoad {
  TPlotWindowModule* Module = nullptr;
  std::string Error;  // in Russian, for the error box; empty on success
};
TPlotModuleLoad LoadPlotWindowModule(const QString& file);

// Where the program finds the module: beside it as installed, and the same
// in the build tree.
QString DefaultPlotModuleFile();

}  // namespace window
