#pragma once

#include <QByteArray>
#include <QSize>

#include "window/plot_export.h"
#include "window/plot_view.h"

namespace window {

// The picture of the plot, laid out at layout, in the format and of the
// size given, as its file's bytes, drawn in memory; empty when it could not
// be drawn. The texts are drawn at the resolution they were measured at,
// and SVG and PDF keep them as text.
QByteArray DrawPictureBytes(TPlotView& plot, TPictureFormat format, const TPictureSize& size,
                            QSize layout);

}  // namespace window
