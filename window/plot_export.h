#pragma once

#include <QSize>
#include <QString>
#include <string>

#include "files/file_format.h"
#include "rootfinder/iteration.h"
#include "window/PlotView.h"

// Saving what the plot window shows: the picture of both plots, or the run
// as a table.

// Writes both plots as a picture of the given size in pixels (points for
// PDF) to the file path names, as bytes, through a temporary file renamed
// into place only when complete (a FIFO or a device is written in place).
// Returns an empty text on success, else the reason; a failure leaves the
// old file as it was, no temporary file behind and the plot as it was.
QString SavePlotPicture(TPlotView& plot, const std::string& path, files::TFileFormat format,
                        QSize size);

// Writes the run as the core's CSV table, the same way.
QString SaveRunTable(const rootfinder::TIterationRecord& run, const std::string& path);
