#include "plot/legend.h"

#include <algorithm>
#include <cmath>

// The corner a legend can take without hiding what is drawn: rectangles
// tested against segments and markers in pixels.

namespace plot {

bool Overlap(const TPixelRect& a, const TPixelRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

bool Inside(const TPixelRect& inner, const TPixelRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top &&
         inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}

namespace {

// A closed rectangle by its sides.
struct TSides {
  double Left = 0;
  double Right = 0;
  double Top = 0;
  double Bottom = 0;
};

TSides Inflated(const TPixelRect& rect, double by) {
  return {rect.Left - by, rect.Left + rect.Width + by, rect.Top - by, rect.Top + rect.Height + by};
}

bool Finite(const TPoint& point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

// A half-size that is not a number of at least 0 counts as 0.
double HalfSize(double value) { return value > 0 ? value : 0; }

// Whether the segment from p to q (the same point for a dot) touches the
// closed rectangle: by separating axes, their boxes overlap and the
// rectangle's corners do not all lie strictly on one side of the segment's
// line. A product that overflows makes a side test fail, so that it counts as
// touching rather than lets the legend hide the segment.
bool SegmentTouches(const TPoint& p, const TPoint& q, const TSides& box) {
  if (std::max(p.X, q.X) < box.Left || std::min(p.X, q.X) > box.Right ||
      std::max(p.Y, q.Y) < box.Top || std::min(p.Y, q.Y) > box.Bottom) {
    return false;
  }
  const double dx = q.X - p.X;
  const double dy = q.Y - p.Y;
  if (dx == 0 || dy == 0) {
    // Horizontal, vertical or a dot: the overlap of the boxes is the answer.
    return true;
  }
  const auto side = [&](double x, double y) { return dx * (y - p.Y) - dy * (x - p.X); };
  const double corners[4] = {side(box.Left, box.Top), side(box.Right, box.Top),
                             side(box.Left, box.Bottom), side(box.Right, box.Bottom)};
  const bool allAbove =
      std::all_of(std::begin(corners), std::end(corners), [](double value) { return value > 0; });
  const bool allBelow =
      std::all_of(std::begin(corners), std::end(corners), [](double value) { return value < 0; });
  return !allAbove && !allBelow;
}

bool PolylineTouches(const std::vector<TPoint>& line, const TSides& box) {
  // The points since the last break: the one before, and whether it was
  // joined to anything.
  const TPoint* previous = nullptr;
  bool joined = false;
  const auto endRun = [&] {
    return previous != nullptr && !joined && SegmentTouches(*previous, *previous, box);
  };
  for (const TPoint& point : line) {
    if (!Finite(point)) {
      if (endRun()) {
        return true;
      }
      previous = nullptr;
      continue;
    }
    if (previous != nullptr) {
      if (SegmentTouches(*previous, point, box)) {
        return true;
      }
      joined = true;
    } else {
      joined = false;
    }
    previous = &point;
  }
  return endRun();
}

}  // namespace

bool TouchesDrawn(TPixelRect rect, const TDrawnPixels& drawn) {
  if (!(rect.Width >= 0 && rect.Height >= 0)) {
    return false;
  }
  const TSides lineBox = Inflated(rect, HalfSize(drawn.LineHalfWidth));
  for (const std::vector<TPoint>& line : drawn.Polylines) {
    if (PolylineTouches(line, lineBox)) {
      return true;
    }
  }
  const TSides markerBox = Inflated(rect, HalfSize(drawn.MarkerRadius));
  return std::any_of(drawn.Markers.begin(), drawn.Markers.end(), [&](const TPoint& marker) {
    return marker.X >= markerBox.Left && marker.X <= markerBox.Right && marker.Y >= markerBox.Top &&
           marker.Y <= markerBox.Bottom;
  });
}

std::optional<TCorner> FreeLegendCorner(TPixelRect area, double legendWidth, double legendHeight,
                                        double inset, const TDrawnPixels& drawn,
                                        std::span<const TCorner> preferred) {
  const auto size = [](double value) { return std::isfinite(value) && value >= 0; };
  if (!(size(legendWidth) && size(legendHeight) && size(inset) && size(area.Width) &&
        size(area.Height) && std::isfinite(area.Left) && std::isfinite(area.Top)) ||
      legendWidth + 2 * inset > area.Width || legendHeight + 2 * inset > area.Height) {
    return std::nullopt;
  }
  const double left = area.Left + inset;
  const double right = area.Left + area.Width - inset - legendWidth;
  const double top = area.Top + inset;
  const double bottom = area.Top + area.Height - inset - legendHeight;
  for (const TCorner corner : preferred) {
    const bool atLeft = corner == TCorner::TopLeft || corner == TCorner::BottomLeft;
    const bool atTop = corner == TCorner::TopLeft || corner == TCorner::TopRight;
    const TPixelRect rect{atLeft ? left : right, atTop ? top : bottom, legendWidth, legendHeight};
    if (!TouchesDrawn(rect, drawn)) {
      return corner;
    }
  }
  return std::nullopt;
}

}  // namespace plot
