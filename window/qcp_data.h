#pragma once

#include <qcustomplot.h>
#include <QColor>
#include <QRect>
#include <vector>

#include "plot/geometry.h"
#include "plot/palette.h"
#include "plot/text_layout.h"

// plot/'s points, ranges and colours as QCustomPlot takes them, and what it
// drew as plot/'s pixels.
namespace window {

inline QColor ToQColor(plot::TColour colour) {
  return QColor(colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

inline plot::TRange ToRange(const QCPRange& range) { return {range.lower, range.upper}; }

inline plot::TPixelRect ToPixelRect(const QRect& rect) {
  return {static_cast<double>(rect.left()), static_cast<double>(rect.top()),
          static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

// Gives the graph, or the curve, these points and no others.
void SetPoints(QCPGraph* graph, const std::vector<plot::TPoint>& points);
void SetPoints(QCPCurve* curve, const std::vector<plot::TPoint>& points);

// Where a graph's or a curve's data lie in pixels of the current layout.
template <class TPlottable>
std::vector<plot::TPoint> PixelsOf(const TPlottable& plottable) {
  std::vector<plot::TPoint> pixels;
  pixels.reserve(static_cast<std::size_t>(plottable.data()->size()));
  const QCPAxis* x = plottable.keyAxis();
  const QCPAxis* y = plottable.valueAxis();
  for (const auto& point : *plottable.data()) {
    pixels.push_back({x->coordToPixel(point.key), y->coordToPixel(point.value)});
  }
  return pixels;
}

}  // namespace window
