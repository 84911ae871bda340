#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "window/plot_export.h"
#include "window/plot_view.h"

namespace window {

// The resolution QFontMetrics measures text at when no device is given,
// which is how QCustomPlot lays out its texts: the primary screen's logical
// one. Every picture is drawn at it, so that the texts are as large against
// the layout as they were measured.
int LayoutDpi();

// The picture of the plot, laid out at layout, in the format and of the
// size given, as its file's bytes, drawn in memory; empty when it could not
// be drawn. The texts are drawn at the resolution they were measured at,
// and SVG and PDF keep them as text.
QByteArray DrawPictureBytes(TPlotView& plot, TPictureFormat format, const TPictureSize& size,
                            QSize layout);

// The pixels a PNG of the plot laid out at layout holds, of the picture's
// size, as DrawPictureBytes draws them; a null image when it could not be
// drawn.
QImage DrawPictureImage(TPlotView& plot, const TPictureSize& size, QSize layout);

}  // namespace window
