#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/reduce.h"
#include "plot_checks.h"

// What the reduction to a panel's pixels makes of the cobweb path and the
// deviations for a fuzzed grid: data too short for it or a grid that maps
// nothing come back bit for bit; otherwise every coordinate drawn is one
// of the data's own (or, for the path, the middle of a pixel within their
// extent), the pieces are whole, the series stays sorted, and no more is
// drawn than the data hold.

namespace fuzz {

using namespace plot;

namespace {

bool SamePoints(const std::vector<TPoint>& a, const std::vector<TPoint>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto p, auto q) {
           return SameBits({p.X, p.Y}, {q.X, q.Y});
         });
}

// The finite values of one coordinate of the data, sorted, to look up.
std::vector<double> Values(const std::vector<TPoint>& points, bool x) {
  std::vector<double> values;
  for (const TPoint& point : points) {
    const double value = x ? point.X : point.Y;
    if (std::isfinite(value)) {
      values.push_back(value);
    }
  }
  std::sort(values.begin(), values.end());
  return values;
}

bool Among(const std::vector<double>& values, double value) {
  return std::binary_search(values.begin(), values.end(), value);
}

// Whether a value lies within one pixel of a linear axis of the grid around
// the values' extent.
bool Near(const std::vector<double>& values, double value, const TRange& view, double pixels) {
  if (values.empty() || !std::isfinite(value)) {
    return false;
  }
  const double pixel = (view.Upper - view.Lower) / std::min(std::ceil(pixels), MaxGridPixels);
  return value >= values.front() - pixel && value <= values.back() + pixel;
}

std::string Where(const TPixelGrid& grid) {
  return " on the grid x " + Text(grid.X) + " y " + Text(grid.Y) + " of " + Text(grid.Columns) +
         " x " + Text(grid.Rows) + " pixels, pad " + Text(grid.Pad) +
         (grid.LogY ? ", logarithmic" : "");
}

// Whether a grid maps its views to pixels, as the reduction's contract says.
bool Maps(const TPixelGrid& grid) {
  const auto range = [](const TRange& r, bool log) {
    return std::isfinite(r.Lower) && std::isfinite(r.Upper) && r.Lower < r.Upper &&
           (!log || r.Lower > 0) && (log || std::isfinite(r.Upper - r.Lower));
  };
  const auto size = [](double value, double least) {
    return std::isfinite(value) && value >= least;
  };
  return range(grid.X, false) && range(grid.Y, grid.LogY) && size(grid.Columns, 1) &&
         size(grid.Rows, 1) && size(grid.Pad, 0);
}

}  // namespace

void CheckReducedPath(const std::vector<TPoint>& path, const TPixelGrid& grid) {
  const std::vector<TPoint> reduced = ReducePath(path, grid);
  const auto detail = [&] {
    return std::to_string(reduced.size()) + " points for " + std::to_string(path.size()) +
           Where(grid);
  };
  const double pixels = std::min(std::ceil(grid.Columns), MaxGridPixels) +
                        std::min(std::ceil(grid.Rows), MaxGridPixels);
  if (!Maps(grid) || path.size() < 2 || static_cast<double>(path.size() - 1) <= pixels) {
    Expect(SamePoints(reduced, path), "ReducePath changed a path it must keep", detail);
    return;
  }
  Expect(reduced.size() <= 3 * (path.size() - 1), "ReducePath drew more than the path holds",
         detail);
  const std::vector<double> xs = Values(path, true);
  const std::vector<double> ys = Values(path, false);
  std::size_t piece = 0;
  for (const TPoint& point : reduced) {
    if (std::isnan(point.X) && std::isnan(point.Y)) {
      Expect(piece >= 2, "ReducePath drew a piece of fewer than two points", detail);
      piece = 0;
      continue;
    }
    ++piece;
    const bool ownX = Among(xs, point.X);
    const bool ownY = Among(ys, point.Y);
    Expect((ownX || ownY) && (ownX || Near(xs, point.X, grid.X, grid.Columns)) &&
               (ownY || Near(ys, point.Y, grid.Y, grid.Rows)),
           "ReducePath drew a point the path does not hold",
           [&] { return Text(point) + "; " + detail(); });
  }
  Expect(reduced.empty() || piece >= 2, "ReducePath ended on a piece of fewer than two points",
         detail);
}

void CheckReducedSeries(const std::vector<TPoint>& series, const TPixelGrid& grid,
                        double markerDiameter) {
  const TReducedSeries reduced = ReduceSeries(series, grid, markerDiameter);
  const auto detail = [&] {
    return std::to_string(reduced.Line.size()) + " + " + std::to_string(reduced.Marks.size()) +
           " + " + std::to_string(reduced.Dots.size()) + " points for " +
           std::to_string(series.size()) + " with markers of " + Text(markerDiameter) + Where(grid);
  };
  const double columns = std::min(std::ceil(grid.Columns), MaxGridPixels);
  if (!Maps(grid) || static_cast<double>(series.size()) <= columns) {
    Expect(!reduced.Reduced && SamePoints(reduced.Line, series) && reduced.Marks.empty() &&
               reduced.Dots.empty(),
           "ReduceSeries changed a series it must keep", detail);
    return;
  }
  Expect(reduced.Reduced, "ReduceSeries did not say it reduced", detail);
  Expect(reduced.Line.size() <= 3 * series.size() && reduced.Marks.size() <= 3 * series.size() &&
             reduced.Dots.size() <= series.size(),
         "ReduceSeries drew more than the series holds", detail);
  const std::vector<double> xs = Values(series, true);
  const std::vector<double> ys = Values(series, false);
  for (const auto* points : {&reduced.Line, &reduced.Marks, &reduced.Dots}) {
    for (std::size_t i = 0; i < points->size(); ++i) {
      const TPoint& point = (*points)[i];
      const auto where = [&] { return Text(point) + "; " + detail(); };
      Expect(Among(xs, point.X), "ReduceSeries drew at a step the series does not hold", where);
      Expect(std::isnan(point.Y) ? points != &reduced.Dots : Among(ys, point.Y),
             "ReduceSeries drew a value the series does not hold", where);
      Expect(i == 0 || (*points)[i - 1].X <= point.X, "ReduceSeries went back in steps", where);
    }
  }
}

}  // namespace fuzz
