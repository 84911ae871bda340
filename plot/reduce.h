#pragma once

#include <vector>

#include "plot/geometry.h"

namespace plot {

// What a long path or series is reduced to before it is drawn: no more than
// the pixels of its panel can show. A run of a million steps draws a
// million segments, most of them over pixels already drawn; the reduction
// keeps, per pixel column and row, the few intervals they cover, so that
// drawing costs what the picture holds. Every pixel the full data cover is
// covered by the reduced data, and nothing else is, within a pixel. Data
// short enough to be drawn as they are come back unchanged.

// A panel's pixel grid: the view it shows and its size in the device's
// pixels (the layout's pixels times the device's pixels per layout pixel),
// with Pad pixels beyond each side where a wide pen drawn outside the view
// still reaches in. Y is logarithmic when LogY, its rows then even in
// log10 of the value. A grid maps nothing when a size is not a finite
// number of at least 1, a range's ends are not finite with Lower < Upper
// (and positive on a logarithmic axis) or Pad is negative or not finite.
// Sizes beyond MaxGridPixels count as that many pixels, a Pad beyond it as
// that.
struct TPixelGrid {
  TRange X;
  TRange Y;
  double Columns = 0;
  double Rows = 0;
  double Pad = 8;
  bool LogY = false;
};

inline constexpr double MaxGridPixels = 32768;

// The cobweb path (a polyline, a point that is not finite breaking it)
// reduced: unchanged when it has no more segments than the grid has columns
// and rows together, or when the grid maps nothing. Otherwise its vertical
// segments are joined per pixel column, and its horizontal ones per pixel
// row, wherever no pixel lies between them, and each joined interval is
// one segment, where its segments stood, or in the middle of its pixel
// column (row) when they stood apart; any other segment stays as
// it is. Segments of no length go, and so do points alone between breaks.
// The result is a polyline of pieces, each two or more points, parted by a
// point of NaN coordinates. Everything beyond Pad pixels outside the view
// is joined as if it lay at that distance, where nothing of it shows.
std::vector<TPoint> ReducePath(const std::vector<TPoint>& path, const TPixelGrid& grid);

// A series drawn as a line with a marker at every point (the deviations),
// reduced: Line, the polyline, and Marks and Dots, the markers. The series
// is sorted by X, and a point whose Y is not finite breaks the line.
// Unchanged, with no Marks and no Dots and Reduced false, when it has no
// more points than the grid has columns or the grid maps nothing.
// Otherwise, within each pixel column, its segments that start and end in
// that column are joined wherever no pixel lies between them into vertical
// intervals, and each segment from one column to another stays as it is;
// the intervals stand at the column's last point. The markers are gathered
// per pixel column as well: each run of adjacent pixel rows with a point in
// them is a vertical stroke in Marks from its lowest point to its highest,
// at the column's last point, to be drawn as wide as a marker with round
// ends; a run of one point is a marker in Dots there. For markers of
// markerDiameter pixels, rows whose centres lie so close that their
// markers cover the stroke between them, but for less than a pixel, count
// as adjacent. All three stay sorted by X, the pieces of Line and Marks
// parted by a point of NaN Y at the next piece's X.
struct TReducedSeries {
  std::vector<TPoint> Line;
  std::vector<TPoint> Marks;
  std::vector<TPoint> Dots;
  bool Reduced = false;
};
TReducedSeries ReduceSeries(const std::vector<TPoint>& series, const TPixelGrid& grid,
                            double markerDiameter = 0);

}  // namespace plot
