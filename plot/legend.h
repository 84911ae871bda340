#pragma once

#include <optional>
#include <span>
#include <vector>

#include "plot/geometry.h"

namespace plot {

// Where a panel's legend can go without hiding anything drawn: the first of
// the panel's corners, in the order preferred, where nothing drawn touches
// it. Everything here is in pixels, y growing downwards.

struct TPixelRect {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
};

// Whether two rectangles share any area (touching edges do not), and
// whether inner lies wholly within outer, its edges on outer's included.
[[nodiscard]] bool Overlap(const TPixelRect& a, const TPixelRect& b);
[[nodiscard]] bool Inside(const TPixelRect& inner, const TPixelRect& outer);

enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// What is drawn: polylines, consecutive points joined by segments of the
// given half-width (a point that is not finite breaks its line; a point
// alone between breaks counts as a dot of that half-width), and markers,
// each a square of the given half-size about its point.
struct TDrawnPixels {
  std::vector<std::vector<TPoint>> Polylines;
  std::vector<TPoint> Markers;
  double MarkerRadius = 5;
  double LineHalfWidth = 1.5;
};

// Whether a rectangle, its edges included, touches anything drawn: a segment
// that comes within LineHalfWidth of it on both axes (one crossing it with
// both ends outside included) or a marker within MarkerRadius. The test is
// exact and allocates nothing.
bool TouchesDrawn(TPixelRect rect, const TDrawnPixels& drawn);

// The first corner, in the order preferred, where a legend of the given size
// placed inset pixels from the area's two edges there touches nothing drawn;
// none when every corner is taken, when the legend with its insets does not
// fit in the area, or when a size is not a finite number of at least 0.
std::optional<TCorner> FreeLegendCorner(TPixelRect area, double legendWidth, double legendHeight,
                                        double inset, const TDrawnPixels& drawn,
                                        std::span<const TCorner> preferred);

}  // namespace plot
