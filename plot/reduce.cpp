#include "plot/reduce.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

// Long paths and series cut down to what a panel's pixels can show: the
// intervals each pixel column (or row) is covered by, joined where no pixel
// lies between them.

namespace plot {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool Finite(const TPoint& point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

// A size or pad of a grid as a whole number of pixels within the bound; -1
// when it is not a finite number of at least minimum.
int Pixels(double value, double minimum) {
  if (!(value >= minimum) || !std::isfinite(value)) {
    return -1;
  }
  return static_cast<int>(std::ceil(std::min(value, MaxGridPixels)));
}

// One axis of a grid, cut into cells: a cell per pixel of the view and of
// the pads beyond each side, and one more cell at each end for everything
// farther out. Cell 0 lies farthest below the view.
class TAxisCells {
 public:
  TAxisCells(TRange range, double pixels, double pad, bool log)
      : Pixels_(Pixels(pixels, 1)), Pad_(Pixels(pad, 0)), Log_(log) {
    const bool ends = std::isfinite(range.Lower) && std::isfinite(range.Upper) &&
                      range.Lower < range.Upper && (!log || range.Lower > 0);
    if (!ends || Pixels_ < 0 || Pad_ < 0) {
      return;
    }
    const double lower = log ? std::log10(range.Lower) : range.Lower;
    const double upper = log ? std::log10(range.Upper) : range.Upper;
    const double span = upper - lower;
    if (!(span > 0) || !std::isfinite(span)) {
      return;
    }
    Lower_ = lower;
    Scale_ = std::min(pixels, MaxGridPixels) / span;
    Maps_ = true;
  }

  [[nodiscard]] bool Maps() const { return Maps_; }
  [[nodiscard]] int ViewPixels() const { return Pixels_; }
  [[nodiscard]] int Count() const { return Pixels_ + 2 * Pad_ + 2; }

  // The middle of a cell of the view or the pads, in values.
  [[nodiscard]] double Middle(int cell) const {
    const double at = Lower_ + (cell - Pad_ - 0.5) / Scale_;
    return Log_ ? std::pow(10.0, at) : at;
  }
  [[nodiscard]] bool Outermost(int cell) const { return cell == 0 || cell == Count() - 1; }

  // The cell of a value; one that is not a number lies below the view.
  [[nodiscard]] int Of(double value) const {
    const double at = ((Log_ ? std::log10(value) : value) - Lower_) * Scale_;
    if (!(at >= -Pad_)) {
      return 0;
    }
    if (at >= Pixels_ + Pad_) {
      return Count() - 1;
    }
    return static_cast<int>(std::floor(at)) + Pad_ + 1;
  }

 private:
  int Pixels_;
  int Pad_;
  bool Log_;
  bool Maps_ = false;
  double Lower_ = 0;
  double Scale_ = 0;
};

// An interval of values along one line of cells, up to the cell Last,
// standing between LowestAt and HighestAt across them.
struct TInterval {
  int Last = -1;
  double Low = 0;
  double High = 0;
  double LowestAt = 0;
  double HighestAt = 0;
};

// Joins intervals along one column (or row) of cells wherever fewer than
// gap cells lie between them (no cell for a gap of 1), by the cell each
// starts in: a pass over the cells they span, whatever their number.
class TJoiner {
 public:
  explicit TJoiner(int cells, int gap = 1) : Starts_(static_cast<std::size_t>(cells)), Gap_(gap) {}

  void Add(int first, int last, double low, double high, double at) {
    TInterval& start = Starts_[static_cast<std::size_t>(first)];
    if (start.Last < 0) {
      start = {last, low, high, at, at};
    } else {
      Join(start, {last, low, high, at, at});
    }
    Lowest_ = std::min(Lowest_, first);
    Highest_ = std::max(Highest_, first);
  }

  // Hands each joined interval, lowest first, to emit, and starts afresh.
  template <class TEmit>
  void Flush(const TEmit& emit) {
    bool open = false;
    TInterval joined;
    for (int cell = Lowest_; cell <= Highest_; ++cell) {
      TInterval& start = Starts_[static_cast<std::size_t>(cell)];
      if (start.Last < 0) {
        continue;
      }
      if (open && cell <= joined.Last + Gap_) {
        Join(joined, start);
      } else {
        if (open) {
          emit(joined);
        }
        joined = start;
        open = true;
      }
      start.Last = -1;
    }
    if (open) {
      emit(joined);
    }
    Lowest_ = INT_MAX;
    Highest_ = -1;
  }

 private:
  static void Join(TInterval& into, const TInterval& other) {
    into.Last = std::max(into.Last, other.Last);
    into.Low = std::min(into.Low, other.Low);
    into.High = std::max(into.High, other.High);
    into.LowestAt = std::min(into.LowestAt, other.LowestAt);
    into.HighestAt = std::max(into.HighestAt, other.HighestAt);
  }

  std::vector<TInterval> Starts_;
  int Gap_;
  int Lowest_ = INT_MAX;
  int Highest_ = -1;
};

// A polyline built of segments: one that starts where the last ended goes
// on from it, any other after a break. A break has NaN coordinates, or when
// keyed the next segment's X and a NaN Y, which keeps a series sorted.
class TPieces {
 public:
  TPieces(std::vector<TPoint>& points, bool keyed) : Points_(points), Keyed_(keyed) {}

  void Segment(const TPoint& from, const TPoint& to) {
    if (Points_.empty() || !Finite(Points_.back()) || Points_.back().X != from.X ||
        Points_.back().Y != from.Y) {
      if (!Points_.empty()) {
        Points_.push_back({Keyed_ ? from.X : NaN, NaN});
      }
      Points_.push_back(from);
    }
    Points_.push_back(to);
  }

 private:
  std::vector<TPoint>& Points_;
  bool Keyed_;
};

// The path's segments along one axis (vertical ones by column, horizontal
// ones by row), joined per line of cells. A segment is given by the index of
// its first point; fixed gives the coordinate it stands at, along the one
// it runs along, and place makes a point of (fixed, along). A joined
// interval stands where its segments stood, or, when they stood apart, in
// the middle of their line of cells: never more than half a pixel from
// any of them, and evenly spaced from its neighbours, which leaves no seam
// between the lines of a filled area.
template <class TFixed, class TAlong, class TPlace>
void JoinAligned(const std::vector<TPoint>& path, const std::vector<std::uint32_t>& segments,
                 const std::vector<std::uint32_t>& firstOfLine, const TAxisCells& lines,
                 const TAxisCells& across, const TFixed& fixed, const TAlong& along,
                 const TPlace& place, TPieces& pieces) {
  TJoiner joiner(across.Count());
  for (std::size_t line = 0; line + 1 < firstOfLine.size(); ++line) {
    if (firstOfLine[line] == firstOfLine[line + 1]) {
      continue;
    }
    for (std::uint32_t k = firstOfLine[line]; k < firstOfLine[line + 1]; ++k) {
      const TPoint& from = path[segments[k]];
      const TPoint& to = path[segments[k] + 1];
      const double low = std::min(along(from), along(to));
      const double high = std::max(along(from), along(to));
      joiner.Add(across.Of(low), across.Of(high), low, high, fixed(from));
    }
    const int cell = static_cast<int>(line);
    joiner.Flush([&](const TInterval& interval) {
      const double at = interval.LowestAt == interval.HighestAt || lines.Outermost(cell)
                            ? interval.LowestAt
                            : lines.Middle(cell);
      pieces.Segment(place(at, interval.Low), place(at, interval.High));
    });
  }
}

}  // namespace

std::vector<TPoint> ReducePath(const std::vector<TPoint>& path, const TPixelGrid& grid) {
  const TAxisCells columns(grid.X, grid.Columns, grid.Pad, false);
  const TAxisCells rows(grid.Y, grid.Rows, grid.Pad, grid.LogY);
  if (!columns.Maps() || !rows.Maps() || path.size() < 2 ||
      path.size() - 1 <= static_cast<std::size_t>(columns.ViewPixels() + rows.ViewPixels()) ||
      path.size() > std::numeric_limits<std::uint32_t>::max()) {
    return path;
  }
  std::vector<TPoint> reduced;
  TPieces pieces(reduced, false);
  // Each segment's line of cells: its column when vertical (0 and up), its
  // row when horizontal (-2 and down), none (-1) when it has no length or an
  // end that is not finite, and any other goes as it is. Then they are
  // counted and sorted so.
  constexpr std::int32_t NoLine = -1;
  std::vector<std::int32_t> lineOf(path.size() - 1, NoLine);
  std::vector<std::uint32_t> firstOfColumn(static_cast<std::size_t>(columns.Count()) + 1, 0);
  std::vector<std::uint32_t> firstOfRow(static_cast<std::size_t>(rows.Count()) + 1, 0);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const TPoint& from = path[i];
    const TPoint& to = path[i + 1];
    if (!Finite(from) || !Finite(to) || (from.X == to.X && from.Y == to.Y)) {
      continue;
    }
    if (from.X == to.X) {
      const int column = columns.Of(from.X);
      lineOf[i] = column;
      ++firstOfColumn[static_cast<std::size_t>(column) + 1];
    } else if (from.Y == to.Y) {
      const int row = rows.Of(from.Y);
      lineOf[i] = -2 - row;
      ++firstOfRow[static_cast<std::size_t>(row) + 1];
    } else {
      pieces.Segment(from, to);
    }
  }
  std::partial_sum(firstOfColumn.begin(), firstOfColumn.end(), firstOfColumn.begin());
  std::partial_sum(firstOfRow.begin(), firstOfRow.end(), firstOfRow.begin());
  std::vector<std::uint32_t> vertical(firstOfColumn.back());
  std::vector<std::uint32_t> horizontal(firstOfRow.back());
  {
    std::vector<std::uint32_t> nextOfColumn(firstOfColumn.begin(), firstOfColumn.end() - 1);
    std::vector<std::uint32_t> nextOfRow(firstOfRow.begin(), firstOfRow.end() - 1);
    for (std::size_t i = 0; i < lineOf.size(); ++i) {
      const std::int32_t line = lineOf[i];
      if (line >= 0) {
        vertical[nextOfColumn[static_cast<std::size_t>(line)]++] = static_cast<std::uint32_t>(i);
      } else if (line != NoLine) {
        horizontal[nextOfRow[static_cast<std::size_t>(-2 - line)]++] =
            static_cast<std::uint32_t>(i);
      }
    }
  }
  JoinAligned(
      path, vertical, firstOfColumn, columns, rows, [](const TPoint& point) { return point.X; },
      [](const TPoint& point) { return point.Y; },
      [](double fixed, double along) {
        return TPoint{fixed, along};
      },
      pieces);
  JoinAligned(
      path, horizontal, firstOfRow, rows, columns, [](const TPoint& point) { return point.Y; },
      [](const TPoint& point) { return point.X; },
      [](double fixed, double along) {
        return TPoint{along, fixed};
      },
      pieces);
  return reduced;
}

TReducedSeries ReduceSeries(const std::vector<TPoint>& series, const TPixelGrid& grid,
                            double markerDiameter) {
  const TAxisCells columns(grid.X, grid.Columns, grid.Pad, false);
  const TAxisCells rows(grid.Y, grid.Rows, grid.Pad, grid.LogY);
  if (!columns.Maps() || !rows.Maps() ||
      series.size() <= static_cast<std::size_t>(columns.ViewPixels())) {
    return {series, {}};
  }
  TReducedSeries reduced;
  TPieces line(reduced.Line, true);
  TPieces marks(reduced.Marks, true);
  TJoiner segments(rows.Count());
  // Two markers of diameter d whose centres lie no more than 2 sqrt(d - 1)
  // apart cover the stroke between them but for less than a pixel; the
  // rows of two centres lie a pixel farther apart at most.
  const double joinable = markerDiameter > 1 ? 2 * std::sqrt(markerDiameter - 1) : 0;
  const int markerGap = static_cast<int>(std::clamp(std::floor(joinable) - 1, 1.0, MaxGridPixels));
  TJoiner points(rows.Count(), markerGap);
  // The column being gathered and the X of its last point, where its
  // intervals stand: between the segment that came in and the one going on.
  int column = -1;
  double last = 0;
  const auto flush = [&] {
    segments.Flush([&](const TInterval& interval) {
      line.Segment({last, interval.Low}, {last, interval.High});
    });
    points.Flush([&](const TInterval& interval) {
      marks.Segment({last, interval.Low}, {last, interval.High});
    });
  };
  const TPoint* previous = nullptr;
  int previousColumn = -1;
  int previousRow = -1;
  for (const TPoint& point : series) {
    if (!Finite(point)) {
      previous = nullptr;
      continue;
    }
    const int cell = columns.Of(point.X);
    const int row = rows.Of(point.Y);
    if (cell != column) {
      flush();
      column = cell;
    }
    if (previous != nullptr) {
      if (previousColumn == cell) {
        const bool rising = previous->Y <= point.Y;
        segments.Add(std::min(previousRow, row), std::max(previousRow, row),
                     rising ? previous->Y : point.Y, rising ? point.Y : previous->Y, 0);
      } else {
        line.Segment(*previous, point);
      }
    }
    points.Add(row, row, point.Y, point.Y, 0);
    last = point.X;
    previous = &point;
    previousColumn = cell;
    previousRow = row;
  }
  flush();
  return reduced;
}

}  // namespace plot
