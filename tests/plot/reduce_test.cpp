/*
 * Checks that thinning a plot's points to the resolution of a pixel grid does not change the
 * picture by more than a pixel. The full points and the reduced ones are each rasterised into a
 * TCells, and the two sets of cells are compared in both directions, once for lost pixels and once
 * for added ones. Cobweb paths go through plot::ReducePath and deviation series through
 * plot::ReduceSeries, which returns a line, marker strokes and dots. Further tables hold input
 * that must come back bit for bit, because it is small enough already or its grid maps nothing,
 * and single tests pin the exact thresholds.
 */
#include "plot/reduce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using plot::TPixelGrid;
using plot::TPoint;
using plot::TRange;
using rootfinder::TIterationStep;

// Serves both as a bad grid value and as the break in a polyline. A reduced path marks a break
// with both coordinates NaN, a series with Y alone, so that its X stays sortable.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// THE PIXELS A POLYLINE COVERS
// Written out here on their own: the cells of the view a polyline's centre
// line passes through, found by walking each segment in steps of a tenth of
// a pixel, and the cells of markers' centres.

class TCells {
 public:
  // The cell count is multiplied in int, so columns times rows has to fit one; the largest grid
  // rasterised here is 300 by 240, or 72000 cells.
  explicit TCells(const TPixelGrid& grid)
      : Grid_(grid),
        Columns_(static_cast<int>(grid.Columns)),
        Rows_(static_cast<int>(grid.Rows)),
        Covered_(static_cast<std::size_t>(Columns_ * Rows_), false) {}

  // Where a point lies in pixels of the view, from its lower left corner.
  [[nodiscard]] double U(double x) const {
    // On UnitView with 120 columns, x = 0.5 gives 0.55 / 1.1 * 120 = 60. Nothing is clamped: a
    // point outside the view gets a position below 0 or beyond Columns.
    return (x - Grid_.X.Lower) / (Grid_.X.Upper - Grid_.X.Lower) * Grid_.Columns;
  }
  [[nodiscard]] double V(double y) const {
    if (Grid_.LogY) {
      // Equal ratios of y take equal heights: on 1e-11 to 1 with 90 rows, y = 1e-5 lies at 6/11 *
      // 90, about 49.1. A y of 0 gives minus infinity and a negative one NaN, which the marking
      // methods drop.
      return (std::log10(y) - std::log10(Grid_.Y.Lower)) /
             (std::log10(Grid_.Y.Upper) - std::log10(Grid_.Y.Lower)) * Grid_.Rows;
    }
    return (y - Grid_.Y.Lower) / (Grid_.Y.Upper - Grid_.Y.Lower) * Grid_.Rows;
  }

  void MarkAt(double u, double v) {
    // Written as a negated test so that a NaN position, for which every comparison is false, is
    // dropped as well. It also guarantees u and v are not negative below, where the casts then
    // round down.
    if (!(u >= 0 && u < Columns_ && v >= 0 && v < Rows_)) {
      return;
    }
    // Cells are stored row by row from the bottom: with 120 columns, u = 3.7 and v = 2.1 set index
    // 2 * 120 + 3 = 243. Covered must use the same layout.
    Covered_[static_cast<std::size_t>(static_cast<int>(v) * Columns_ + static_cast<int>(u))] = true;
  }
  void MarkPoint(const TPoint& point) { MarkAt(U(point.X), V(point.Y)); }

  void MarkSegment(const TPoint& from, const TPoint& to) {
    const double u1 = U(from.X);
    const double v1 = V(from.Y);
    const double u2 = U(to.X);
    const double v2 = V(to.Y);
    // Finite coordinates can still map to infinite positions, as y = 0 does on a logarithmic axis.
    // Such a segment has no length to divide into samples, so it is skipped whole.
    if (!std::isfinite(u1) || !std::isfinite(v1) || !std::isfinite(u2) || !std::isfinite(v2)) {
      return;
    }
    // Within the view and a little beyond, where the cells are counted.
    const double length = std::max(std::fabs(u2 - u1), std::fabs(v2 - v1));
    // A segment 3.25 pixels long gets 33 + 1 = 34 samples, each under a tenth of a pixel. The
    // added one keeps the division by samples valid for a segment of no length, and the cap of 1e6
    // keeps the cast within int; past 100000 pixels the steps therefore grow longer than a tenth.
    const int samples = static_cast<int>(std::min(std::ceil(length * 10), 1e6)) + 1;
    for (int i = 0; i <= samples; ++i) {
      const double t = static_cast<double>(i) / samples;
      MarkAt(u1 + (u2 - u1) * t, v1 + (v2 - v1) * t);
    }
  }

  // A polyline whose points that are not finite break it.
  void MarkPolyline(const std::vector<TPoint>& line) {
    // Comparing i + 1 with the size, not i with size() - 1, keeps an empty line from wrapping the
    // unsigned count round. A lone point between two breaks marks nothing.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (std::isfinite(line[i].X) && std::isfinite(line[i].Y) && std::isfinite(line[i + 1].X) &&
          std::isfinite(line[i + 1].Y)) {
        MarkSegment(line[i], line[i + 1]);
      }
    }
  }

  // A cell off the grid counts as uncovered, which lets Near probe past the edges without checks
  // of its own.
  [[nodiscard]] bool Covered(int column, int row) const {
    return column >= 0 && column < Columns_ && row >= 0 && row < Rows_ &&
           Covered_[static_cast<std::size_t>(row * Columns_ + column)];
  }
  [[nodiscard]] int CoveredCount() const {
    return static_cast<int>(std::count(Covered_.begin(), Covered_.end(), true));
  }

  // The first cell covered here with no cell of other within distance
  // cells of it, as "column,row"; empty when there is none.
  [[nodiscard]] std::string FirstApartFrom(const TCells& other, int distance) const {
    // The test runs one way only: it finds cells missing from other, not extra ones in it, so
    // callers ask twice with the roles swapped. Both objects must be built on the same grid for
    // the cell numbers to agree.
    for (int row = 0; row < Rows_; ++row) {
      for (int column = 0; column < Columns_; ++column) {
        if (Covered(column, row) && !other.Near(column, row, distance)) {
          return std::to_string(column) + "," + std::to_string(row);
        }
      }
    }
    return {};
  }

 private:
  [[nodiscard]] bool Near(int column, int row, int distance) const {
    // Searches a square, diagonals included: distance 1 looks at the nine cells around and at the
    // given one. That absorbs a coordinate that falls just across a cell's edge.
    for (int dr = -distance; dr <= distance; ++dr) {
      for (int dc = -distance; dc <= distance; ++dc) {
        if (Covered(column + dc, row + dr)) {
          return true;
        }
      }
    }
    return false;
  }

  TPixelGrid Grid_;
  // Columns_ and Rows_ must stay declared before Covered_: members are initialised in order of
  // declaration, and the size of Covered_ is computed from these two.
  int Columns_;
  int Rows_;
  std::vector<bool> Covered_;
};

bool SameBits(const std::vector<TPoint>& a, const std::vector<TPoint>& b) {
  // The sizes are compared first because std::equal is given no end for b. Comparing bits lets a
  // NaN break equal itself, which == would deny, and tells 0 from -0.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto p, auto q) {
           return std::bit_cast<std::uint64_t>(p.X) == std::bit_cast<std::uint64_t>(q.X) &&
                  std::bit_cast<std::uint64_t>(p.Y) == std::bit_cast<std::uint64_t>(q.Y);
         });
}

// RUNS

// count steps of x <- phi(x) from x0, each with its deviation.
std::vector<TIterationStep> Steps(const std::function<double(double)>& phi, double x0, int count) {
  // Steps are numbered from 1, and each one's result is the next one's start, so the list forms
  // one unbroken orbit.
  std::vector<TIterationStep> steps;
  double x = x0;
  for (int i = 1; i <= count; ++i) {
    const double next = phi(x);
    steps.push_back({i, x, next, std::fabs(next - x)});
    x = next;
  }
  return steps;
}

// Maps [0, 1] into itself, and its orbit from 0.3 wanders over that interval instead of settling:
// 0.3, 0.84, 0.5376 and so on. This gives long paths that cross the same pixels again and again.
double Logistic(double x) { return 4 * x * (1 - x); }

const TRange UnitView{-0.05, 1.05};

// THE PATH

struct TPathCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores only.
  const char* Name;
  // A function, so that the long path is built when a test runs and not while the table is
  // initialised.
  std::function<std::vector<TPoint>()> Path;
  TPixelGrid Grid;
  // The reduced path has at most this share of the full one's points.
  double MostShare;
};

class ReducePathTest : public testing::TestWithParam<TPathCase> {};

TEST_P(ReducePathTest, CoversWhatTheFullPathCoversAndNothingElseWithinAPixel) {
  const TPathCase& row = GetParam();
  const std::vector<TPoint> path = row.Path();
  const std::vector<TPoint> reduced = plot::ReducePath(path, row.Grid);
  TCells full(row.Grid);
  full.MarkPolyline(path);
  TCells drawn(row.Grid);
  drawn.MarkPolyline(reduced);
  // With nothing covered, both comparisons below would find no difference and the test would pass
  // without checking anything.
  ASSERT_GT(full.CoveredCount(), 0);
  EXPECT_EQ(full.FirstApartFrom(drawn, 1), "") << "a pixel of the path is lost";
  EXPECT_EQ(drawn.FirstApartFrom(full, 1), "") << "a pixel is drawn that the path leaves empty";
  // At two segments a step, 20000 steps make 40001 points, so a share of 0.1 allows 4000.
  EXPECT_LE(static_cast<double>(reduced.size()), row.MostShare * static_cast<double>(path.size()))
      << reduced.size() << " of " << path.size();
}

TEST_P(ReducePathTest, IsBuiltOfPiecesOfTwoOrMorePointsParted) {
  const TPathCase& row = GetParam();
  const std::vector<TPoint> reduced = plot::ReducePath(row.Path(), row.Grid);
  // Counts the points since the last break. A break at the start, two in a row or one at the end
  // leaves a count of 0 and fails, as does an empty result. A point with just one NaN coordinate
  // is no break and fails the finiteness check.
  std::size_t piece = 0;
  for (const TPoint& point : reduced) {
    if (std::isnan(point.X) && std::isnan(point.Y)) {
      EXPECT_GE(piece, 2U);
      piece = 0;
    } else {
      ASSERT_TRUE(std::isfinite(point.X) && std::isfinite(point.Y));
      ++piece;
    }
  }
  EXPECT_GE(piece, 2U);
}

// The logistic map's path, which fills its panel, on the panel's grid.
std::vector<TPoint> LogisticPath(int count, const plot::TBox& box) {
  return plot::CobwebPath(Steps(Logistic, 0.3, count), box);
}

const TPathCase PathCases[] = {
    {"LogisticFillsThePanel",
     [] { return LogisticPath(20000, plot::DrawingBox(UnitView, UnitView)); },
     {UnitView, UnitView, 120, 90},
     0.1},
    {"LogisticOnAFinerGrid",
     [] { return LogisticPath(20000, plot::DrawingBox(UnitView, UnitView)); },
     {UnitView, UnitView, 300, 240, 16},
     0.3},
    {"ZoomedInWithThePathClampedToTheBox",
     [] {
       return LogisticPath(20000, plot::DrawingBox({0.4, 0.6}, {0.4, 0.6}));
     },
     {{0.4, 0.6}, {0.4, 0.6}, 100, 100},
     0.1},
    {"CutAtTheViewForAnUnclippedDevice",
     [] {
       return LogisticPath(20000, plot::DrawingBox({0.4, 0.6}, {0.7, 0.9}, 0));
     },
     {{0.4, 0.6}, {0.7, 0.9}, 100, 100},
     0.1},
    // 10 - 24/x from 5 settles on 6: a staircase shrinking into one pixel.
    {"StaircaseSettlingOnItsFixedPoint",
     [] {
       // No deviation is below zero, so a tolerance of -1 is never met and the run goes on to its
       // limit of 10000 steps. Nearly all of the 20001 points then lie in the pixel around 6, and
       // the share of 0.01 lets at most 200 remain.
       return plot::CobwebPath(StepsOf({0, 10, -1, 5}), plot::DrawingBox({4.9, 6.1}, {4.9, 6.1}));
     },
     {{4.9, 6.1}, {4.9, 6.1}, 60, 60},
     0.01},
    // cos(x) from 1 spirals into its fixed point.
    {"SpiralIntoItsFixedPoint",
     [] {
       return plot::CobwebPath(Steps([](double x) { return std::cos(x); }, 1, 5000),
                               plot::DrawingBox({0.5, 1}, {0.5, 1}));
     },
     {{0.5, 1}, {0.5, 1}, 80, 80},
     0.1},
    {"BrokenByPointsThatAreNotNumbers",
     [] {
       std::vector<TPoint> path = LogisticPath(20000, plot::DrawingBox(UnitView, UnitView));
       for (std::size_t i = 50; i < path.size(); i += 97) {
         // The step of 97 is odd, so the breaks alternate between both coordinates NaN and X
         // alone. Either kind must part the path, and the pieces test demands that both come out
         // as a full NaN pair.
         path[i] = {NaN, i % 2 == 0 ? NaN : 0.5};
       }
       return path;
     },
     {UnitView, UnitView, 120, 90},
     0.2},
    // Segments neither vertical nor horizontal are drawn as they are.
    {"ObliqueSegmentsAmongTheAligned",
     [] {
       std::vector<TPoint> path = LogisticPath(5000, plot::DrawingBox(UnitView, UnitView));
       for (std::size_t i = 10; i < path.size(); i += 50) {
         // In a cobweb each inner point joins a vertical segment to a horizontal one. Moving its X
         // tilts the vertical one and leaves the other horizontal; 0.01 is about 1.1 columns here.
         path[i].X += 0.01;
       }
       return path;
     },
     {UnitView, UnitView, 120, 90},
     0.4},
    // In every column two runs of segments with three empty pixels between:
    // joined, they would cover a pixel two away from both.
    {"RunsThreePixelsApartInEveryColumn",
     [] {
       std::vector<TPoint> path;
       for (int column = 0; column < 40; ++column) {
         for (int k = 0; k < 6; ++k) {
           const double x = column + 0.3 + 0.05 * k;
           // One unit is one pixel on this grid. The runs cover rows 10 to 12 and 16 to 18, so row
           // 14 is two away from both and a joined stroke would fail the one-pixel test. The 1440
           // points have to shrink to 288 or fewer, while two strokes a column with their breaks
           // take about 240.
           for (const double low : {10.2, 16.2}) {
             path.insert(path.end(), {{x, low}, {x, low + 2.6}, {NaN, NaN}});
           }
         }
       }
       return path;
     },
     {{0, 40}, {0, 40}, 40, 40},
     0.2},
    // A view of a map's values on a logarithmic axis.
    {"OnALogarithmicAxis",
     [] {
       std::vector<TPoint> path = LogisticPath(20000, plot::DrawingBox(UnitView, UnitView));
       for (TPoint& point : path) {
         // Turns y from 0 to 1 into 1 down to 1e-10, so each value is positive and has a
         // logarithm. Only Y is changed, by a function of Y alone, so vertical and horizontal
         // segments stay so.
         point.Y = std::pow(10.0, -10 * point.Y);
       }
       return path;
     },
     {UnitView, {1e-11, 1}, 120, 90, 8, true},
     0.1},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReducePathTest, testing::ValuesIn(PathCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Paths with no more segments than the grid's columns and rows together are
// drawn as they are, and so is any path on a grid that maps nothing.
struct TUnchangedPathCase {
  const char* Name;
  std::vector<TPoint> Path;
  TPixelGrid Grid;
};

class UnchangedPathTest : public testing::TestWithParam<TUnchangedPathCase> {};

TEST_P(UnchangedPathTest, ComesBackBitForBit) {
  const TUnchangedPathCase& row = GetParam();
  EXPECT_TRUE(SameBits(plot::ReducePath(row.Path, row.Grid), row.Path));
}

// These constants are initialised in order of declaration: the box before the path made from it,
// and both paths before the table that copies them.
const plot::TBox WorkedBox = plot::DrawingBox({4.8, 6.2}, {4.8, 6.2});
const std::vector<TPoint> WorkedPath =
    plot::CobwebPath(StepsOf(geometry_test::WorkedExample), WorkedBox);
// 121 points, 120 segments.
const std::vector<TPoint> Logistic60 = LogisticPath(60, plot::DrawingBox(UnitView, UnitView));

// 70 + 50 = 120 equals the segment count of Logistic60, the largest that is left alone. The later
// rows pair the same path with grids of 10 by 10 or less, where the count alone would call for
// reducing, so it is the unusable grid that must stop it. 1.7e308 less -1.7e308 overflows to
// infinity, though both ends are finite.
const TUnchangedPathCase UnchangedPathCases[] = {
    {"WorkedExample", WorkedPath, {{4.8, 6.2}, {4.8, 6.2}, 420, 297}},
    {"AsManySegmentsAsColumnsAndRows", Logistic60, {UnitView, UnitView, 70, 50}},
    {"Empty", {}, {UnitView, UnitView, 10, 10}},
    {"OnePoint", {{0.5, 0.5}}, {UnitView, UnitView, 10, 10}},
    {"ViewOfNoWidth", Logistic60, {{0.5, 0.5}, UnitView, 10, 10}},
    {"ViewTheWrongWayRound", Logistic60, {{1, 0}, UnitView, 10, 10}},
    {"ViewNotANumber", Logistic60, {UnitView, {NaN, 1}, 10, 10}},
    {"ViewWithoutEnd", Logistic60, {{0, Inf}, UnitView, 10, 10}},
    {"ViewWiderThanTheDoubles", Logistic60, {{-1.7e308, 1.7e308}, UnitView, 10, 10}},
    {"NoColumns", Logistic60, {UnitView, UnitView, 0, 10}},
    {"RowsNotANumber", Logistic60, {UnitView, UnitView, 10, NaN}},
    {"NegativePad", Logistic60, {UnitView, UnitView, 10, 10, -1}},
    {"LogarithmicAxisFromZero", Logistic60, {UnitView, {0, 1}, 10, 10, 8, true}},
};

INSTANTIATE_TEST_SUITE_P(Rows, UnchangedPathTest, testing::ValuesIn(UnchangedPathCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReducePath, OneSegmentMoreThanColumnsAndRowsIsReduced) {
  // 120 segments on 70 + 49 pixels, where they fill the panel many times.
  const TPixelGrid grid{UnitView, UnitView, 70, 49};
  const std::vector<TPoint> reduced = plot::ReducePath(Logistic60, grid);
  EXPECT_FALSE(SameBits(reduced, Logistic60));
  TCells full(grid);
  full.MarkPolyline(Logistic60);
  TCells drawn(grid);
  drawn.MarkPolyline(reduced);
  EXPECT_EQ(full.FirstApartFrom(drawn, 1), "");
  EXPECT_EQ(drawn.FirstApartFrom(full, 1), "");
}

TEST(ReducePath, AGridBeyondTheBoundIsQuantisedAtIt) {
  // A million columns count as MaxGridPixels: the path comes back reduced,
  // in the memory of that bound.
  const std::vector<TPoint> path = LogisticPath(100000, plot::DrawingBox(UnitView, UnitView));
  const TPixelGrid grid{UnitView, UnitView, 1e6, 1e6, 1e6};
  const std::vector<TPoint> reduced = plot::ReducePath(path, grid);
  // The limit is twice the path's size and not the size itself, since the breaks between pieces
  // take points too. No TCells is built here, as a million columns by a million rows would not fit
  // its int count.
  EXPECT_LT(reduced.size(), path.size() * 2);
  const TPixelGrid bound{UnitView, UnitView, plot::MaxGridPixels, plot::MaxGridPixels,
                         plot::MaxGridPixels};
  EXPECT_TRUE(SameBits(reduced, plot::ReducePath(path, bound)));
}

// THE DEVIATIONS

struct TSeriesCase {
  const char* Name;
  std::function<std::vector<TPoint>()> Series;
  TPixelGrid Grid;
  double MarkerDiameter;
};

class ReduceSeriesTest : public testing::TestWithParam<TSeriesCase> {};

// The cells of markers: each Marks stroke from its low end to its high one,
// and each dot.
TCells MarkerCells(const plot::TReducedSeries& reduced, const TPixelGrid& grid) {
  TCells cells(grid);
  // The breaks between strokes have NaN for Y, so MarkPolyline does not fill the gap from one
  // stroke to the next.
  cells.MarkPolyline(reduced.Marks);
  for (const TPoint& dot : reduced.Dots) {
    cells.MarkPoint(dot);
  }
  return cells;
}

TEST_P(ReduceSeriesTest, TheLineCoversWhatTheFullOneCoversAndNothingElseWithinAPixel) {
  const TSeriesCase& row = GetParam();
  const std::vector<TPoint> series = row.Series();
  const plot::TReducedSeries reduced = plot::ReduceSeries(series, row.Grid, row.MarkerDiameter);
  // Stops here if the series came back unreduced, since Line would then be the input and the pixel
  // comparisons would prove nothing.
  ASSERT_TRUE(reduced.Reduced);
  TCells full(row.Grid);
  full.MarkPolyline(series);
  TCells drawn(row.Grid);
  drawn.MarkPolyline(reduced.Line);
  EXPECT_EQ(full.FirstApartFrom(drawn, 1), "") << "a pixel of the line is lost";
  EXPECT_EQ(drawn.FirstApartFrom(full, 1), "") << "a pixel is drawn that the line leaves empty";
  EXPECT_LT(reduced.Line.size(), series.size() / 2);
}

TEST_P(ReduceSeriesTest, TheMarkersStandWhereThePointsAreWithinAPixel) {
  const TSeriesCase& row = GetParam();
  const std::vector<TPoint> series = row.Series();
  const plot::TReducedSeries reduced = plot::ReduceSeries(series, row.Grid, row.MarkerDiameter);
  TCells points(row.Grid);
  for (const TPoint& point : series) {
    // Breaks in the series need no filter: their NaN position fails the range test in MarkAt.
    points.MarkPoint(point);
  }
  const TCells marks = MarkerCells(reduced, row.Grid);
  EXPECT_EQ(points.FirstApartFrom(marks, 1), "") << "a point has no marker";
  EXPECT_EQ(marks.FirstApartFrom(points, 1), "") << "a marker stands where no point is";
}

TEST_P(ReduceSeriesTest, KeepsEachColumnsLowestAndHighestPoint) {
  const TSeriesCase& row = GetParam();
  const std::vector<TPoint> series = row.Series();
  const plot::TReducedSeries reduced = plot::ReduceSeries(series, row.Grid, row.MarkerDiameter);
  const TCells cells(row.Grid);
  const auto columnOf = [&](const TPoint& point) {
    // Rounding down with floor matters left of the view: -0.3 becomes column -1 and is skipped,
    // where a plain cast would put it in column 0.
    return static_cast<long>(std::floor(cells.U(point.X)));
  };
  // The extremes of the full series and of the reduced markers, per column.
  std::vector<std::pair<long, TRange>> expected;
  std::vector<std::pair<long, TRange>> kept;
  // Those beyond the view are drawn as one column at each end, where they
  // do not show.
  const auto include = [&](std::vector<std::pair<long, TRange>>& extremes, const TPoint& point) {
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
      return;
    }
    const long column = columnOf(point);
    if (column < 0 || column >= static_cast<long>(row.Grid.Columns)) {
      return;
    }
    // Only the last entry is compared, so points must arrive in X order; otherwise a column would
    // be entered twice. A new column starts with its first point as both lowest and highest.
    if (extremes.empty() || extremes.back().first != column) {
      extremes.push_back({column, {point.Y, point.Y}});
    }
    extremes.back().second.Lower = std::min(extremes.back().second.Lower, point.Y);
    extremes.back().second.Upper = std::max(extremes.back().second.Upper, point.Y);
  };
  for (const TPoint& point : series) {
    include(expected, point);
  }
  // Marks and dots merged in X order, each column's own.
  std::vector<TPoint> markers;
  std::copy_if(reduced.Marks.begin(), reduced.Marks.end(), std::back_inserter(markers),
               [](const TPoint& point) { return std::isfinite(point.Y); });
  markers.insert(markers.end(), reduced.Dots.begin(), reduced.Dots.end());
  // A column may have both a stroke and dots, held in separate lists. Sorting them together by X
  // brings each column's points side by side, as include requires.
  std::stable_sort(markers.begin(), markers.end(),
                   [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
  for (const TPoint& point : markers) {
    include(kept, point);
  }
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(kept[i].first, expected[i].first) << i;
    // The extremes must be values from the series itself, not ones rounded to a pixel, hence the
    // comparison without tolerance.
    EXPECT_EQ(Exact(kept[i].second.Lower), Exact(expected[i].second.Lower))
        << "column " << expected[i].first;
    EXPECT_EQ(Exact(kept[i].second.Upper), Exact(expected[i].second.Upper))
        << "column " << expected[i].first;
  }
}

TEST_P(ReduceSeriesTest, StaysSortedByX) {
  const TSeriesCase& row = GetParam();
  const plot::TReducedSeries reduced =
      plot::ReduceSeries(row.Series(), row.Grid, row.MarkerDiameter);
  for (const auto* points : {&reduced.Line, &reduced.Marks, &reduced.Dots}) {
    EXPECT_TRUE(std::is_sorted(points->begin(), points->end(),
                               [](const TPoint& a, const TPoint& b) { return a.X < b.X; }));
    // Breaks keep a finite X too. A NaN there would compare false with everything and make the
    // sorted check above meaningless.
    EXPECT_TRUE(std::all_of(points->begin(), points->end(),
                            [](const TPoint& point) { return std::isfinite(point.X); }));
  }
}

// The deviations of the logistic map as the convergence plot draws them.
std::vector<TPoint> LogisticDeviations(int count, TRange steps, TRange deviations) {
  return plot::ConvergenceSeries(Steps(Logistic, 0.3, count), steps, deviations).Line;
}

// The full view puts about 133 steps in each of its 150 columns, the zoomed one 1024 / 128 = 8.
const TSeriesCase SeriesCases[] = {
    {"LogisticDeviations",
     [] {
       return LogisticDeviations(20000, {0, 20001}, {1e-10, 10});
     },
     {{0, 20001}, {1e-10, 10}, 150, 100, 8, true},
     7},
    {"LogisticDeviationsZoomedIn",
     [] {
       return LogisticDeviations(20000, {5000, 6024}, {1e-4, 1});
     },
     {{5000, 6024}, {1e-4, 1}, 128, 80, 8, true},
     7},
    {"MarkersOfNoSize",
     [] {
       return LogisticDeviations(20000, {0, 20001}, {1e-10, 10});
     },
     {{0, 20001}, {1e-10, 10}, 150, 100, 8, true},
     0},
    // Pieces at two levels in every column, parted by zero deviations: a
    // line joining the pieces would cross the pixels between them.
    {"PiecesPartedByBreaks",
     [] {
       std::vector<TPoint> series;
       for (int i = 0; i < 6000; i += 3) {
         // At ten rows a decade the levels lie near rows 90 and 20. Each column spans 60 steps, so
         // it holds about ten pieces of each level, with some 70 rows between that must stay
         // empty.
         const double level = (i / 3) % 2 == 0 ? 1e-1 : 1e-8;
         series.push_back({static_cast<double>(i), level});
         series.push_back({i + 1.0, level * 1.5});
         series.push_back({i + 2.0, NaN});
       }
       return series;
     },
     {{0, 6000}, {1e-10, 1}, 100, 100, 8, true},
     7},
    {"LinearAxis",
     [] {
       std::vector<TPoint> series;
       for (int i = 0; i < 5000; ++i) {
         // The values stay within 7 of zero, inside the view's 8. The view ends at 4096 of 5000
         // points, so the rest also test what lies beyond its right edge.
         series.push_back({static_cast<double>(i), std::sin(i * 0.37) * (1 + i % 7)});
       }
       return series;
     },
     {{0, 4096}, {-8, 8}, 128, 90},
     7},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReduceSeriesTest, testing::ValuesIn(SeriesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TUnchangedSeriesCase {
  const char* Name;
  std::vector<TPoint> Series;
  TPixelGrid Grid;
};

class UnchangedSeriesTest : public testing::TestWithParam<TUnchangedSeriesCase> {};

TEST_P(UnchangedSeriesTest, ComesBackBitForBitWithNoMarks) {
  const TUnchangedSeriesCase& row = GetParam();
  const plot::TReducedSeries reduced = plot::ReduceSeries(row.Series, row.Grid, 7);
  EXPECT_FALSE(reduced.Reduced);
  EXPECT_TRUE(SameBits(reduced.Line, row.Series));
  EXPECT_TRUE(reduced.Marks.empty());
  EXPECT_TRUE(reduced.Dots.empty());
}

const std::vector<TPoint> Deviations200 = LogisticDeviations(200, {0, 201}, {1e-10, 10});

// Ten columns are far fewer than the points of Deviations200, so in those rows only the unusable
// grid keeps the series whole.
const TUnchangedSeriesCase UnchangedSeriesCases[] = {
    {"WorkedExample",
     plot::ConvergenceSeries(StepsOf(geometry_test::WorkedExample), {0.5, 12.5}, {1e-3, 10}).Line,
     {{0.5, 12.5}, {1e-3, 10}, 420, 297, 8, true}},
    {"Empty", {}, {{0, 201}, {1e-10, 10}, 10, 10, 8, true}},
    {"StepsOfNoWidth", Deviations200, {{5, 5}, {1e-10, 10}, 10, 10, 8, true}},
    {"LogarithmicAxisFromZero", Deviations200, {{0, 201}, {0, 10}, 10, 10, 8, true}},
    {"DeviationsNotANumber", Deviations200, {{0, 201}, {NaN, 10}, 10, 10, 8, true}},
    {"NoRows", Deviations200, {{0, 201}, {1e-10, 10}, 10, 0, 8, true}},
    {"ColumnsWithoutEnd", Deviations200, {{0, 201}, {1e-10, 10}, Inf, 10, 8, true}},
};

INSTANTIATE_TEST_SUITE_P(Rows, UnchangedSeriesTest, testing::ValuesIn(UnchangedSeriesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A series is measured by its points against the columns alone, unlike a path, whose segments are
// set against columns and rows together. The limit is inclusive, and taking away one column
// crosses it.
TEST(ReduceSeries, AsManyPointsAsColumnsAreDrawnAsTheyAreAndOneMoreIsReduced) {
  const auto columns = static_cast<double>(Deviations200.size());
  const TPixelGrid grid{{0, 201}, {1e-10, 10}, columns, 100, 8, true};
  EXPECT_FALSE(plot::ReduceSeries(Deviations200, grid, 7).Reduced);
  TPixelGrid fewer = grid;
  fewer.Columns = columns - 1;
  EXPECT_TRUE(plot::ReduceSeries(Deviations200, fewer, 7).Reduced);
}

}  // namespace
