#include "plot/reduce.h"

#include <algorithm>
#include <climits>
#include <cmath>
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
    // A logarithmic axis in powers of two, whose logarithm costs a third of
    // the decimal one: the cells are the same.
    const double lower = log ? std::log2(range.Lower) : range.Lower;
    const double upper = log ? std::log2(range.Upper) : range.Upper;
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
    return Log_ ? std::exp2(at) : at;
  }
  [[nodiscard]] bool Outermost(int cell) const { return cell == 0 || cell == Count() - 1; }

  // The cell of a value; one that is not a number lies below the view.
  [[nodiscard]] int Of(double value) const {
    const double at = ((Log_ ? std::log2(value) : value) - Lower_) * Scale_;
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

// Joins intervals along lines of cells (columns or rows) wherever fewer
// than gap cells lie between them (no cell for a gap of 1), by the cell
// each starts in: a pass over the cells they span, whatever their number.
class TJoiner {
 public:
  TJoiner(int lines, int cells, int gap = 1)
      : Cells_(static_cast<std::size_t>(cells)),
        Gap_(gap),
        Starts_(static_cast<std::size_t>(lines) * Cells_),
        Lowest_(static_cast<std::size_t>(lines), INT_MAX),
        Highest_(static_cast<std::size_t>(lines), -1) {}

  void Add(int line, int first, int last, double low, double high, double at) {
    const auto index = static_cast<std::size_t>(line);
    TInterval& start = Starts_[index * Cells_ + static_cast<std::size_t>(first)];
    if (start.Last < 0) {
      start = {last, low, high, at, at};
    } else {
      Join(start, {last, low, high, at, at});
    }
    Lowest_[index] = std::min(Lowest_[index], first);
    Highest_[index] = std::max(Highest_[index], first);
  }

  // Hands each joined interval of a line, lowest first, to emit, and starts
  // the line afresh.
  template <class TEmit>
  void Flush(int line, const TEmit& emit) {
    const auto index = static_cast<std::size_t>(line);
    TInterval* starts = Starts_.data() + index * Cells_;
    bool open = false;
    TInterval joined;
    for (int cell = Lowest_[index]; cell <= Highest_[index]; ++cell) {
      TInterval& start = starts[cell];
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
    Lowest_[index] = INT_MAX;
    Highest_[index] = -1;
  }

 private:
  static void Join(TInterval& into, const TInterval& other) {
    into.Last = std::max(into.Last, other.Last);
    into.Low = std::min(into.Low, other.Low);
    into.High = std::max(into.High, other.High);
    into.LowestAt = std::min(into.LowestAt, other.LowestAt);
    into.HighestAt = std::max(into.HighestAt, other.HighestAt);
  }

  std::size_t Cells_;
  int Gap_;
  std::vector<TInterval> Starts_;
  std::vector<int> Lowest_;
  std::vector<int> Highest_;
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

// The most cells the path's intervals are joined in at once, a band of
// lines of cells at a time: some 20 MB.
constexpr std::size_t MaxJoinedCells = std::size_t{1} << 19;

// The segments of a path that run along one axis, grouped by the band of
// lines of cells they stand in, each band's in the path's order: band b's
// are ByBand[FirstOfBand[b]] up to ByBand[FirstOfBand[b + 1]].
struct TBandOrder {
  std::vector<std::size_t> FirstOfBand;
  std::vector<std::size_t> ByBand;
};

// lineOf(i) is the line of cells of the segment from point i, or -1 when it
// does not run along the axis; band lines to a band, bands of them.
template <class TLineOf>
TBandOrder OrderByBand(std::size_t segments, int band, int bands, const TLineOf& lineOf) {
  TBandOrder order;
  order.FirstOfBand.assign(static_cast<std::size_t>(bands) + 1, 0);
  for (std::size_t i = 0; i < segments; ++i) {
    if (const int line = lineOf(i); line >= 0) {
      ++order.FirstOfBand[static_cast<std::size_t>(line / band) + 1];
    }
  }
  std::partial_sum(order.FirstOfBand.begin(), order.FirstOfBand.end(), order.FirstOfBand.begin());
  order.ByBand.resize(order.FirstOfBand.back());
  std::vector<std::size_t> next(order.FirstOfBand.begin(), order.FirstOfBand.end() - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    if (const int line = lineOf(i); line >= 0) {
      order.ByBand[next[static_cast<std::size_t>(line / band)]++] = i;
    }
  }
  return order;
}

// The lines of cells joined at once: as many as MaxJoinedCells holds, one
// at least, and all of them at most.
int BandLines(const TAxisCells& lines, const TAxisCells& across) {
  return static_cast<int>(std::clamp(MaxJoinedCells / static_cast<std::size_t>(across.Count()),
                                     std::size_t{1}, static_cast<std::size_t>(lines.Count())));
}

// The path's vertical segments joined per pixel column, or its horizontal
// ones per row: lines are the cells they stand in, across the cells they
// span. A panel on a screen is one band of lines, joined in one pass over
// the path in its order, which reads a path larger than the caches as it
// lies; a larger picture's segments are first sorted by band. A joined
// interval stands where its segments stood, or, when they stood apart, in
// the middle of their line of cells: never more than half a pixel from any
// of them, and evenly spaced from its neighbours, which leaves no seam
// between the lines of a filled area.
void JoinAligned(const std::vector<TPoint>& path, bool vertical, const TAxisCells& lines,
                 const TAxisCells& across, TPieces& pieces) {
  const auto fixed = [vertical](const TPoint& point) { return vertical ? point.X : point.Y; };
  const auto along = [vertical](const TPoint& point) { return vertical ? point.Y : point.X; };
  const auto place = [vertical](double at, double value) {
    return vertical ? TPoint{at, value} : TPoint{value, at};
  };
  // The line of cells of the segment from point i, or -1 when it does not
  // run along this axis with a length.
  const auto lineOf = [&](std::size_t i) {
    const TPoint& from = path[i];
    const TPoint& to = path[i + 1];
    if (!Finite(from) || !Finite(to) || fixed(from) != fixed(to) || along(from) == along(to)) {
      return -1;
    }
    return lines.Of(fixed(from));
  };
  const int band = BandLines(lines, across);
  const int bands = (lines.Count() + band - 1) / band;
  // With more than one band, the segments of each band in the path's order.
  const TBandOrder order =
      bands > 1 ? OrderByBand(path.size() - 1, band, bands, lineOf) : TBandOrder{};
  TJoiner joiner(band, across.Count());
  const auto add = [&](std::size_t i, int line, int first) {
    const double low = std::min(along(path[i]), along(path[i + 1]));
    const double high = std::max(along(path[i]), along(path[i + 1]));
    joiner.Add(line - first, across.Of(low), across.Of(high), low, high, fixed(path[i]));
  };
  for (int b = 0; b < bands; ++b) {
    const int first = b * band;
    const int end = std::min(first + band, lines.Count());
    if (bands == 1) {
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (const int line = lineOf(i); line >= 0) {
          add(i, line, first);
        }
      }
    } else {
      // A band's segments lie scattered over the path: each is fetched a
      // few ahead of its turn, which takes the wait for memory off the pass.
      constexpr std::size_t Ahead = 16;
      const auto index = static_cast<std::size_t>(b);
      const std::size_t last = order.FirstOfBand[index + 1];
      for (std::size_t k = order.FirstOfBand[index]; k < last; ++k) {
        if (k + Ahead < last) {
          __builtin_prefetch(&path[order.ByBand[k + Ahead]]);
        }
        add(order.ByBand[k], lineOf(order.ByBand[k]), first);
      }
    }
    for (int line = first; line < end; ++line) {
      joiner.Flush(line - first, [&](const TInterval& interval) {
        const double at = interval.LowestAt == interval.HighestAt || lines.Outermost(line)
                              ? interval.LowestAt
                              : lines.Middle(line);
        pieces.Segment(place(at, interval.Low), place(at, interval.High));
      });
    }
  }
}

// The pixel column of a series being gathered: its segments' intervals,
// joined for the line, and its points', joined for the markers, which all
// stand at the X of its last point, between the segment that came in and
// the one going on.
class TSeriesColumn {
 public:
  TSeriesColumn(TReducedSeries& reduced, int rows, int markerGap)
      : Line_(reduced.Line, true),
        Marks_(reduced.Marks, true),
        Dots_(reduced.Dots),
        Segments_(1, rows),
        Points_(1, rows, markerGap) {}

  // The line between columns, and its breaks.
  TPieces& Line() { return Line_; }

  void AddSegment(int fromRow, int toRow, double low, double high) {
    Segments_.Add(0, std::min(fromRow, toRow), std::max(fromRow, toRow), low, high, 0);
  }
  void AddPoint(const TPoint& point, int row) {
    Points_.Add(0, row, row, point.Y, point.Y, 0);
    Last_ = point.X;
  }

  // Draws what the column gathered and starts the next.
  void Flush() {
    Segments_.Flush(0, [&](const TInterval& interval) {
      Line_.Segment({Last_, interval.Low}, {Last_, interval.High});
    });
    Points_.Flush(0, [&](const TInterval& interval) {
      if (interval.Low == interval.High) {
        Dots_.push_back({Last_, interval.Low});
      } else {
        Marks_.Segment({Last_, interval.Low}, {Last_, interval.High});
      }
    });
  }

 private:
  TPieces Line_;
  TPieces Marks_;
  std::vector<TPoint>& Dots_;
  TJoiner Segments_;
  TJoiner Points_;
  double Last_ = 0;
};

// Two markers of diameter d whose centres lie no more than 2 sqrt(d - 1)
// apart cover the stroke between them but for less than a pixel; the rows
// of two centres lie a pixel farther apart at most.
int MarkerGap(double markerDiameter) {
  const double joinable = markerDiameter > 1 ? 2 * std::sqrt(markerDiameter - 1) : 0;
  return static_cast<int>(std::clamp(std::floor(joinable) - 1, 1.0, MaxGridPixels));
}

}  // namespace

std::vector<TPoint> ReducePath(const std::vector<TPoint>& path, const TPixelGrid& grid) {
  const TAxisCells columns(grid.X, grid.Columns, grid.Pad, false);
  const TAxisCells rows(grid.Y, grid.Rows, grid.Pad, grid.LogY);
  if (!columns.Maps() || !rows.Maps() || path.size() < 2 ||
      path.size() - 1 <= static_cast<std::size_t>(columns.ViewPixels() + rows.ViewPixels())) {
    return path;
  }
  std::vector<TPoint> reduced;
  TPieces pieces(reduced, false);
  // A segment neither vertical nor horizontal goes as it is.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const TPoint& from = path[i];
    const TPoint& to = path[i + 1];
    if (Finite(from) && Finite(to) && from.X != to.X && from.Y != to.Y) {
      pieces.Segment(from, to);
    }
  }
  JoinAligned(path, true, columns, rows, pieces);
  JoinAligned(path, false, rows, columns, pieces);
  return reduced;
}

TReducedSeries ReduceSeries(const std::vector<TPoint>& series, const TPixelGrid& grid,
                            double markerDiameter) {
  const TAxisCells columns(grid.X, grid.Columns, grid.Pad, false);
  const TAxisCells rows(grid.Y, grid.Rows, grid.Pad, grid.LogY);
  if (!columns.Maps() || !rows.Maps() ||
      series.size() <= static_cast<std::size_t>(columns.ViewPixels())) {
    return {series, {}, {}, false};
  }
  TReducedSeries reduced;
  reduced.Reduced = true;
  TSeriesColumn gathered(reduced, rows.Count(), MarkerGap(markerDiameter));
  int column = -1;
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
      gathered.Flush();
      column = cell;
    }
    if (previous != nullptr) {
      if (previousColumn == cell) {
        const bool rising = previous->Y <= point.Y;
        gathered.AddSegment(previousRow, row, rising ? previous->Y : point.Y,
                            rising ? point.Y : previous->Y);
      } else {
        gathered.Line().Segment(*previous, point);
      }
    }
    gathered.AddPoint(point, row);
    previous = &point;
    previousColumn = cell;
    previousRow = row;
  }
  gathered.Flush();
  return reduced;
}

}  // namespace plot
