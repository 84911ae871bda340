#pragma once

// Where the plot window module is linked in as a static plugin (a static Qt,
// so on Windows), the program that links it includes this header once, in
// its entry's file: it brings the plugin into the program.

#ifdef ROOTFINDER_STATIC_PLOT_MODULE
#include <QtPlugin>
Q_IMPORT_PLUGIN(TPlotWindowPlugin)
#endif
