/*
 * Checks the pure geometry behind two plots of the fixed-point iteration x = 10 - 24 / x: the
 * cobweb between curve and diagonal, and the deviations on a logarithmic axis. Most tests get
 * their steps from StepsOf, or write them out by hand where a run cannot easily produce them, and
 * pass them to the plot functions. The clamps come first in importance, since fitted views must
 * satisfy the axis limits before a path or series is built for them. The fit tests then chain the
 * calls as a drawing would: fit a view, widen it to a box, and build the points for that box. The
 * curve's fixed points, 4 and 6, and its slope there, 24 / x², explain most of the expected
 * numbers.
 */
#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using plot::TBox;
using rootfinder::TIterationInput;
using rootfinder::TIterationStep;
using plot::TPoint;
using plot::TRange;

constexpr double Limit = plot::LinearLimit;
// The smallest positive double, about 5e-324. Dividing an ordinary number by it overflows, which
// is what the ratio tests use it for.
constexpr double Denormal = std::numeric_limits<double>::denorm_min();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Interval 0 to 10, tolerance 0.01, start 5. FitCases copies this object while the file's
// constants are being initialised, so the definition has to stay above that table.
const TIterationInput WorkedExample{0, 10, 0.01, 5};

// The edges count as inside, because clamped points land exactly on them. A NaN coordinate fails
// the comparisons and so counts as outside.
bool Inside(const TPoint& point, const TBox& box) {
  return point.X >= box.X.Lower && point.X <= box.X.Upper && point.Y >= box.Y.Lower &&
         point.Y <= box.Y.Upper;
}

// What the plotting library accepts as an axis range (its own test), plus a
// finite upper / lower for logarithmic axes.
bool LibraryAccepts(const TRange& range) {
  // Written as comparisons that must hold, so a NaN end is refused. The two ratio checks cover
  // ranges on one side of zero: 1e-100 to 1e240 has a fine width, but its ratio of 1e340 overflows
  // to infinity. For negative ranges the ratio is turned over, as the lower end has the larger
  // magnitude.
  return range.Lower > -1e250 && range.Upper < 1e250 && range.Upper - range.Lower > 1e-280 &&
         range.Upper - range.Lower < 1e250 &&
         !(range.Lower > 0 && std::isinf(range.Upper / range.Lower)) &&
         !(range.Upper < 0 && std::isinf(range.Lower / range.Upper));
}

// Stricter than ==, which calls 0.0 and -0.0 equal, and which would call a NaN different from
// itself. A clamp that flipped the sign of a zero on its second pass would show up here.
bool SameBits(const TRange& a, const TRange& b) {
  return std::bit_cast<std::uint64_t>(a.Lower) == std::bit_cast<std::uint64_t>(b.Lower) &&
         std::bit_cast<std::uint64_t>(a.Upper) == std::bit_cast<std::uint64_t>(b.Upper);
}

// PATH

TEST(CobwebPath, WorkedExampleRunsFromDiagonalToCurveAndBack) {
  const std::vector<TIterationStep> steps = StepsOf(WorkedExample);
  // The size checks are ASSERTs because the lines below index into the vectors; going on after a
  // wrong size could read past the end.
  ASSERT_EQ(steps.size(), 12U);
  const TBox wide{{-Limit, Limit}, {-Limit, Limit}};
  const std::vector<TPoint> path = plot::CobwebPath(steps, wide);
  // One starting point on the diagonal plus two points per step: 2 * 12 + 1 = 25.
  ASSERT_EQ(path.size(), 25U);
  EXPECT_EQ(path[0].X, 5);
  EXPECT_EQ(path[0].Y, 5);
  EXPECT_EQ(path[1].X, 5);
  // The curve at the start: 10 - 24 / 5 = 5.2. The next point carries this value across to the
  // diagonal, where it becomes the next x.
  EXPECT_EQ(path[1].Y, 5.2);
  EXPECT_EQ(path[2].X, 5.2);
  EXPECT_EQ(path[2].Y, 5.2);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Up (or down) to the curve at x0, then across to the diagonal at x1.
    EXPECT_EQ(path[2 * i + 1].X, steps[i].X0) << i;
    EXPECT_EQ(path[2 * i + 1].Y, steps[i].X1) << i;
    EXPECT_EQ(path[2 * i + 2].X, steps[i].X1) << i;
    EXPECT_EQ(path[2 * i + 2].Y, steps[i].X1) << i;
  }
  // The run stops short of the fixed point 6 because the tolerance is 0.01, so the expected end is
  // 5.984703 and not 6.
  EXPECT_NEAR(path.back().X, 5.984703, 5e-7);
}

TEST(CobwebPath, ClampingKeepsTheSegmentsInsideTheBox) {
  // From 1e300 the first segment drops to the curve at y = 10, then runs
  // across to the diagonal.
  const std::vector<TIterationStep> steps = StepsOf({0, 10, 0.01, 1e300});
  const TBox box{{-10, 20}, {-10, 20}};
  const std::vector<TPoint> path = plot::CobwebPath(steps, box);
  ASSERT_EQ(path.size(), 2 * steps.size() + 1);
  // The start (1e300, 1e300) is clamped on both axes to the corner (20, 20). The curve point
  // (1e300, 10) is clamped in x alone, giving (20, 10), so the first segment stays vertical.
  EXPECT_EQ(path[0].X, 20);
  EXPECT_EQ(path[0].Y, 20);
  EXPECT_EQ(path[1].X, 20);
  EXPECT_EQ(path[1].Y, 10);
  EXPECT_EQ(path[2].X, 10);
  EXPECT_EQ(path[2].Y, 10);
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_TRUE(Inside(path[i], box));
    // Every segment stays horizontal or vertical.
    EXPECT_TRUE(path[i].X == path[i - 1].X || path[i].Y == path[i - 1].Y) << i;
  }
  // No steps means no starting point either, so the path is empty and does not hold a lone vertex.
  EXPECT_TRUE(plot::CobwebPath({}, box).empty());
}

// CURVE

struct TCurveCase {
  // Becomes the suffix of the test's name, so it has to be unique within the table and made of
  // letters and digits.
  const char* Name;
  TBox Box;
  // How many separate pieces of the curve the box shows: 0, 1 or 2, as the pole at x = 0 splits it
  // into a left and a right branch.
  std::size_t Branches;
};

class CurveTest : public testing::TestWithParam<TCurveCase> {};

TEST_P(CurveTest, BranchesStayOnTheirSideOfThePoleAndInsideTheBox) {
  const TBox& box = GetParam().Box;
  constexpr int Samples = 400;
  const auto branches = plot::CurveBranches(box, Samples);
  ASSERT_EQ(branches.size(), GetParam().Branches);
  for (const std::vector<TPoint>& branch : branches) {
    ASSERT_GE(branch.size(), 2U);
    // The first point decides the side of the pole, and the rest of the branch must agree. A line
    // joining both sides would draw a false, nearly vertical stroke through x = 0.
    const bool right = branch.front().X > 0;
    for (std::size_t i = 0; i < branch.size(); ++i) {
      const TPoint& point = branch[i];
      ASSERT_TRUE(Inside(point, box)) << i << ": " << point.X << ", " << point.Y;
      ASSERT_NE(point.X, 0);
      ASSERT_EQ(point.X > 0, right) << "a segment crosses the pole at " << i;
      const double curve = 10 - 24 / point.X;
      // Relative for large values and absolute below 1, since near the curve's zero at x = 2.4 a
      // purely relative bound would shrink to nothing.
      EXPECT_NEAR(point.Y, curve, 1e-12 * std::max(std::fabs(curve), 1.0)) << point.X;
      if (i > 0) {
        // Sorted along x, and no gap wider than a sample's share of the box
        // in either direction.
        const TPoint& previous = branch[i - 1];
        ASSERT_GT(point.X, previous.X);
        // The factor 1.001 leaves room for rounding in the sample positions.
        EXPECT_LE(point.X - previous.X, (box.X.Upper / Samples - box.X.Lower / Samples) * 1.001)
            << i;
        // No absolute value is needed: the slope 24 / x² is positive, so y rises with x along a
        // branch. The bound on y matters near the pole, where even spacing in x alone would leave
        // long gaps.
        EXPECT_LE(point.Y - previous.Y, (box.Y.Upper / Samples - box.Y.Lower / Samples) * 1.001)
            << i;
      }
    }
  }
}

// The first and seventh boxes are views widened by their own width on both sides: [-0.5, 10.5] is
// 11 wide and gives [-11.5, 21.5], and [-Limit, Limit] gives three times Limit. The row with no
// branch relies on the curve staying below its asymptote y = 10 for x > 0, so a box starting at y
// = 10.5 sees nothing of it.
const TCurveCase CurveCases[] = {
    {"WorkedExampleView", {{-11.5, 21.5}, {-11.5, 21.5}}, 2},
    {"PoleInTheMiddle", {{-5, 5}, {-50, 50}}, 2},
    {"RightBranchOnly", {{0.5, 20}, {-40, 9}}, 1},
    {"LeftBranchOnly", {{-20, -0.5}, {10.5, 60}}, 1},
    {"AboveTheAsymptoteOnTheRight", {{1, 20}, {10.5, 60}}, 0},
    {"NearTheRootSix", {{6 - 1e-9, 6 + 1e-9}, {6 - 1e-9, 6 + 1e-9}}, 1},
    {"WholeDrawableRange", {{-3 * Limit, 3 * Limit}, {-3 * Limit, 3 * Limit}}, 2},
    {"PoleAtTheEdge", {{0, 10}, {-100, 100}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, CurveTest, testing::ValuesIn(CurveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CurveDiagonalAndMarks, LieInsideTheBox) {
  const TBox box{{-2, 5}, {3, 20}};
  const std::vector<TPoint> diagonal = plot::DiagonalIn(box);
  ASSERT_EQ(diagonal.size(), 2U);
  // The diagonal has x = y, so the visible part is the overlap of the two ranges: [-2, 5] and [3,
  // 20] share [3, 5]. Ranges without overlap, such as [0, 1] and [2, 3], give no points.
  EXPECT_EQ(diagonal[0].X, 3);
  EXPECT_EQ(diagonal[0].Y, 3);
  EXPECT_EQ(diagonal[1].X, 5);
  EXPECT_EQ(diagonal[1].Y, 5);
  EXPECT_TRUE(plot::DiagonalIn({{0, 1}, {2, 3}}).empty());

  const std::vector<TPoint> fixed = plot::FixedPointsIn(box);
  // Of the fixed points 4 and 6, the box's x range ends at 5 and so leaves out 6. The box from 0
  // to 10 holds both.
  ASSERT_EQ(fixed.size(), 1U);
  EXPECT_EQ(fixed[0].X, 4);
  EXPECT_EQ(plot::FixedPointsIn({{0, 10}, {0, 10}}).size(), 2U);

  const std::vector<TPoint> start = plot::StartIn(StepsOf({-10, 10, 0.01, 4.5}), box);
  ASSERT_EQ(start.size(), 1U);
  EXPECT_EQ(start[0].X, 4.5);
  EXPECT_EQ(start[0].Y, 4.5);
  EXPECT_TRUE(plot::StartIn(StepsOf({-10, 10, 0.01, 7}), box).empty())
      << "a start outside the box is not moved onto its edge";
  EXPECT_TRUE(plot::StartIn({}, box).empty());

  // The interval is cut to the box's x range, unlike the start marker, which is dropped when it
  // lies outside. An interval with no part in the box gives an empty result.
  const auto interval = plot::IntervalIn({-DBL_MAX, DBL_MAX, 0, 5}, box);
  ASSERT_TRUE(interval);
  EXPECT_EQ(interval->Lower, -2);
  EXPECT_EQ(interval->Upper, 5);
  EXPECT_FALSE(plot::IntervalIn({5, 3, 0, 5}, box)) << "a reversed interval is empty";
  EXPECT_FALSE(plot::IntervalIn({6, 10, 0, 5}, box));
}

// CLAMPING

struct TClampCase {
  const char* Name;
  TRange Range;
  // The width the linear clamp is asked to keep at least. ClampLogTest does not read it, so the
  // logarithmic rows put 0 here.
  double MinSpan;
  TRange Expected;
};

class ClampLinearTest : public testing::TestWithParam<TClampCase> {};

TEST_P(ClampLinearTest, KeepsTheLibraryLimitsAndIsStable) {
  const TClampCase& row = GetParam();
  const TRange clamped = plot::ClampLinearRange(row.Range, row.MinSpan);
  EXPECT_DOUBLE_EQ(clamped.Lower, row.Expected.Lower);
  EXPECT_DOUBLE_EQ(clamped.Upper, row.Expected.Upper);
  EXPECT_TRUE(LibraryAccepts(clamped));
  // Clamping a second time must change nothing. The first result may differ from the written
  // expectation by a few rounding units, but the second must equal the first exactly.
  const TRange again = plot::ClampLinearRange(clamped, row.MinSpan);
  EXPECT_EQ(again.Lower, clamped.Lower);
  EXPECT_EQ(again.Upper, clamped.Upper);
}

// The minimum width is the larger of MinSpan and a share of 1e-9 of the magnitude: at 6 that is
// 6e-9, so the ends become 6 ± 3e-9, and at Limit it is 1e191. Near zero the share vanishes and
// MinSpan decides, giving ± 5e-201. A range that is partly past the limit is moved, not cut, if it
// fits: 0.95 to 1.05 times Limit keeps its width of 0.1 and becomes 0.9 to 1.
const TClampCase LinearCases[] = {
    {"InsideIsUnchanged", {-0.5, 10.5}, 1e-200, {-0.5, 10.5}},
    {"HugeLowerEnd", {-1e300, 5}, 1e-200, {-Limit, 5}},
    {"WholeDoubleRange", {-DBL_MAX, DBL_MAX}, 1e-200, {-Limit, Limit}},
    {"InfiniteEnds", {-Inf, Inf}, 1e-200, {-Limit, Limit}},
    {"NotANumber", {std::nan(""), 3}, 1e-200, {-Limit, 3}},
    {"Reversed", {10, 0}, 1e-200, {0, 10}},
    {"PointWidensToMinimum", {6, 6}, 1, {5.5, 6.5}},
    {"BelowRelativePrecision", {6, 6 + 1e-15}, 1e-200, {6 - 3e-9, 6 + 3e-9}},
    {"TinyNearZero", {0, 1e-300}, 1e-200, {-5e-201, 5e-201}},
    {"AtTheLimitWidensInwards", {Limit, Limit}, 1, {Limit - 1e191, Limit}},
    {"PannedPastTheLimitKeepsItsWidth", {0.95 * Limit, 1.05 * Limit}, 1, {0.9 * Limit, Limit}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampLinearTest, testing::ValuesIn(LinearCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class ClampLogTest : public testing::TestWithParam<TClampCase> {};

TEST_P(ClampLogTest, KeepsTheLibraryLimitsAndIsStable) {
  const TClampCase& row = GetParam();
  const TRange clamped = plot::ClampLogRange(row.Range);
  // Compared as exponents, since the ends span hundreds of decades and an error on this axis is an
  // error in decades.
  EXPECT_NEAR(std::log10(clamped.Lower), std::log10(row.Expected.Lower), 1e-9);
  EXPECT_NEAR(std::log10(clamped.Upper), std::log10(row.Expected.Upper), 1e-9);
  EXPECT_TRUE(LibraryAccepts(clamped));
  EXPECT_GT(clamped.Lower, 0);
  EXPECT_TRUE(std::isfinite(clamped.Upper / clamped.Lower));
  const TRange again = plot::ClampLogRange(clamped);
  EXPECT_EQ(again.Lower, clamped.Lower);
  EXPECT_EQ(again.Upper, clamped.Upper);
}

// Exponents are kept within -270 and 240, and at most 250 decades apart. In the subnormal row the
// lower end is first raised to -270; the centre of [-270, 0] is -135, and 125 decades to each side
// give -260 and -10. A range wholly outside is moved with its decades kept: 245 to 250 becomes 235
// to 240. A single point is widened to a millionth of a decade.
const TClampCase LogCases[] = {
    {"InsideIsUnchanged", {1e-3, 1}, 0, {1e-3, 1}},
    {"SubnormalFloorKeepsTheCentre", {Denormal, 1}, 0, {1e-260, 1e-10}},
    {"ZeroLowerEnd", {0, 1e-100}, 0, {1e-270, 1e-100}},
    {"HugeUpperEnd", {1, DBL_MAX}, 0, {1, 1e240}},
    {"TooManyDecadesKeepTheCentre", {1e-200, 1e200}, 0, {1e-125, 1e125}},
    {"TooNarrowWidensAboutTheCentre", {2, 2}, 0, {2 * std::pow(10, -5e-7), 2 * std::pow(10, 5e-7)}},
    {"BelowTheFloorMovesUp", {1e-300, 1e-299}, 0, {1e-270, 1e-269}},
    {"AboveTheCeilingMovesDown", {1e245, 1e250}, 0, {1e235, 1e240}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampLogTest, testing::ValuesIn(LogCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Values at and around every bound the clamps know, and the doubles' own.
std::vector<double> HostileEnds() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values = {nan,  -nan,     Inf,       -Inf,    DBL_MAX, -DBL_MAX, 0.0,
                                -0.0, Denormal, -Denormal, DBL_MIN, 1e-300,  1e-280,   1,
                                -1,   4,        6,         10,      1e240,   1e250,    -1e250};
  for (const double bound : {Limit, 2 * Limit, std::pow(10.0, plot::LogFloorExponent),
                             std::pow(10.0, plot::LogCeilingExponent)}) {
    // The bound itself and its nearest doubles on either side, where a wrong < or <= would show.
    // With the negated copies that adds 24 values to the 21 above.
    for (const double value : {bound, std::nextafter(bound, 0.0), std::nextafter(bound, Inf)}) {
      values.push_back(value);
      values.push_back(-value);
    }
  }
  return values;
}

// For any two ends, the clamped range keeps the library's limits and is its
// own clamp, bit for bit: the view's range handler relies on both.
TEST(Clamping, AnyRangeSettlesAtOnceOnOneTheLibraryAccepts) {
  const std::vector<double> ends = HostileEnds();
  // The ends are paired in both orders, so reversed and single-point ranges are covered as well.
  for (const double lower : ends) {
    for (const double upper : ends) {
      const TRange range{lower, upper};
      // The minimum width is hostile too: 1e300 and infinity ask for more than the limits allow,
      // and negative or NaN values ask for nothing meaningful. The limits must win in each case.
      for (const double minSpan : {0.0, 1.0, 1e-200, 1e300, Inf, -1.0, std::nan("")}) {
        const TRange clamped = plot::ClampLinearRange(range, minSpan);
        ASSERT_TRUE(LibraryAccepts(clamped)) << lower << " " << upper << " " << minSpan;
        ASSERT_TRUE(clamped.Lower >= -Limit && clamped.Upper <= Limit) << lower << " " << upper;
        ASSERT_TRUE(SameBits(plot::ClampLinearRange(clamped, minSpan), clamped))
            << lower << " " << upper << " " << minSpan;
      }
      const TRange log = plot::ClampLogRange(range);
      ASSERT_TRUE(LibraryAccepts(log) && log.Lower > 0) << lower << " " << upper;
      ASSERT_TRUE(SameBits(plot::ClampLogRange(log), log)) << lower << " " << upper;
    }
  }
}

// A drag moves the widest view by any amount, past either limit: each moved
// view comes back within the limits, keeps its width and then stays.
TEST(Clamping, EveryShiftOfTheWidestViewSettlesAtOnce) {
  int unsettled = 0;
  for (int i = -1500; i <= 1500; ++i) {
    const double shift = i * (Limit / 1000);
    // At the largest shift, 1.5 times Limit, the range is 0.5 to 2.5 times Limit and has to slide
    // back to the full [-Limit, Limit].
    const TRange clamped = plot::ClampLinearRange({-Limit + shift, Limit + shift}, 0);
    EXPECT_GE(clamped.Lower, -Limit);
    EXPECT_LE(clamped.Upper, Limit);
    // The factor allows the shifted ends a rounding error of a few units in the last place, which
    // would otherwise look like lost width.
    EXPECT_GE(clamped.Upper - clamped.Lower, 2 * Limit * (1 - 1e-15)) << shift;
    if (!SameBits(plot::ClampLinearRange(clamped, 0), clamped)) {
      // Counted and reported once at the end, so a rounding slip that affects many shifts gives
      // one total and not thousands of messages.
      ++unsettled;
    }
  }
  EXPECT_EQ(unsettled, 0) << "of 3001 shifts";
}

// FITTED VIEWS

struct TFitCase {
  const char* Name;
  TIterationInput Input;
  std::vector<TIterationStep> Steps;  // empty: the solver's steps for Input
  TRange View;                        // the cobweb view, to 1e-7 relative
  bool PathClamped;
  bool IntervalClamped;
  TRange Deviations;  // the convergence view's deviations, as powers of ten
  bool AboveCeiling;
  bool BelowFloor;
  bool HasZero;
};

class FitTest : public testing::TestWithParam<TFitCase> {};

TEST_P(FitTest, FitsWhatIsDrawableAndSaysWhatWasClamped) {
  const TFitCase& row = GetParam();
  // Rows with steps of their own skip the solver, which allows deviations such as 1e-300 that are
  // awkward to reach by iterating.
  const std::vector<TIterationStep> steps = row.Steps.empty() ? StepsOf(row.Input) : row.Steps;
  ASSERT_FALSE(steps.empty());

  const plot::TCobwebFit cobweb = plot::FitCobweb(row.Input, steps);
  const auto near = [](double actual, double expected) {
    // The tolerance is relative above 1 and absolute below, so that one helper serves both views
    // near 0 and views as large as Limit.
    return std::fabs(actual - expected) <= 1e-7 * std::max(std::fabs(expected), 1.0);
  };
  EXPECT_TRUE(near(cobweb.View.Lower, row.View.Lower)) << cobweb.View.Lower;
  EXPECT_TRUE(near(cobweb.View.Upper, row.View.Upper)) << cobweb.View.Upper;
  EXPECT_EQ(cobweb.PathClamped, row.PathClamped);
  EXPECT_EQ(cobweb.IntervalClamped, row.IntervalClamped);
  EXPECT_TRUE(LibraryAccepts(cobweb.View));

  const plot::TConvergenceFit convergence = plot::FitConvergence(steps);
  // Steps are numbered from 1, and half a step of room on either side keeps the first and last
  // markers off the frame.
  EXPECT_EQ(convergence.Steps.Lower, 0.5);
  EXPECT_EQ(convergence.Steps.Upper, static_cast<double>(steps.size()) + 0.5);
  EXPECT_NEAR(std::log10(convergence.Deviations.Lower), row.Deviations.Lower, 1e-9);
  EXPECT_NEAR(std::log10(convergence.Deviations.Upper), row.Deviations.Upper, 1e-9);
  EXPECT_EQ(convergence.AboveCeiling, row.AboveCeiling);
  EXPECT_EQ(convergence.BelowFloor, row.BelowFloor);
  EXPECT_EQ(convergence.HasZero, row.HasZero);
  EXPECT_TRUE(LibraryAccepts(convergence.Deviations));
  EXPECT_TRUE(std::isfinite(convergence.Deviations.Upper / convergence.Deviations.Lower));

  // What is drawn for the fitted views stays inside their boxes.
  const TBox box = plot::DrawingBox(cobweb.View, cobweb.View);
  // The path is clamped to the widened box, not to the view itself, so vertices may lie outside
  // the view but never outside this box.
  for (const TPoint& vertex : plot::CobwebPath(steps, box)) {
    ASSERT_TRUE(Inside(vertex, box));
  }
  const auto series =
      plot::ConvergenceSeries(steps, convergence.Steps, convergence.Deviations);
  for (const TPoint& point : series.Line) {
    // NaN is allowed as the mark of a break in the line. Other values must be positive, since a
    // logarithmic axis has no place for zero or less.
    ASSERT_TRUE(std::isnan(point.Y) || (point.Y > 0 && std::isfinite(point.Y)));
  }
  EXPECT_EQ(series.Zeros.empty(), !row.HasZero);
}

// The cobweb view spans interval and path with a margin of 5 % of that span on both sides: 0 to 10
// gives -0.5 to 10.5. A reversed interval is left out, so the path from 5 to 5.2 gets a margin of
// 0.01. Deviations are rounded outwards to whole powers of ten: 0.2 alone gives 0.1 to 1. If all
// deviations are 0, as with a start on the fixed point 4, the range is 1e-16 to 1.
const TFitCase FitCases[] = {
    {"WorkedExample", WorkedExample, {}, {-0.5, 10.5}, false, false, {-3, 0}, false, false, false},
    // The first deviation is 1e300, beyond the ceiling; the smallest are kept.
    {"StartAt1E300",
     {0, 10, 0.01, 1e300},
     {},
     {-0.05 * Limit, Limit},
     true,
     false,
     {-3, 240},
     true,
     false,
     false},
    // The interval's ends are beyond reach: the view fits the path alone.
    {"WholeDoubleInterval",
     {-DBL_MAX, DBL_MAX, 0.01, 5},
     {},
     {5 - 0.05 * 0.984703, 5.984703 + 0.05 * 0.984703},
     false,
     true,
     {-3, 0},
     false,
     false,
     false},
    // The capped run: 10000 steps, most of them with deviation 0.
    {"StepBound", {0, 10, -1, 5}, {}, {-0.5, 10.5}, false, false, {-16, 0}, false, false, true},
    {"StartOnTheRoot",
     {0, 10, 0.01, 4},
     {},
     {-0.5, 10.5},
     false,
     false,
     {-16, 0},
     false,
     false,
     true},
    {"ReversedIntervalFitsThePathOnly",
     {5, 3, 0.01, 5},
     {},
     {5 - 0.01, 5.2 + 0.01},
     false,
     false,
     {-1, 0},
     false,
     false,
     false},
    {"SubnormalDeviations",
     {0, 10, 0, 6},
     {{1, 6, 6, 1e-300}, {2, 6, 6, Denormal}},
     {-0.5, 10.5},
     false,
     false,
     {-270, -269},
     false,
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, FitTest, testing::ValuesIn(FitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// CONVERGENCE SERIES

TEST(ConvergenceSeries, WorkedExampleDrawsEveryDeviationAsItIs) {
  const std::vector<TIterationStep> steps = StepsOf(WorkedExample);
  const auto fit = plot::FitConvergence(steps);
  const auto series = plot::ConvergenceSeries(steps, fit.Steps, fit.Deviations);
  ASSERT_EQ(series.Line.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(series.Line[i].X, steps[i].Number);
    EXPECT_EQ(series.Line[i].Y, steps[i].Deviation);
  }
  EXPECT_TRUE(series.Zeros.empty());
}

TEST(ConvergenceSeries, ZerosBreakTheLineAndSitJustAboveTheFloor) {
  // A deviation is never below 0, so the tolerance -1 cannot be met and the run goes on to its
  // step limit. Long before that the iterates stop changing and the deviations become exactly 0.
  const std::vector<TIterationStep> steps = StepsOf({0, 10, -1, 5});
  const auto fit = plot::FitConvergence(steps);
  const auto series = plot::ConvergenceSeries(steps, fit.Steps, fit.Deviations);
  std::size_t zeros = 0;
  for (const TIterationStep& step : steps) {
    zeros += step.Deviation == 0 ? 1 : 0;
  }
  ASSERT_GT(zeros, 9000U);
  EXPECT_EQ(series.Zeros.size(), zeros);
  EXPECT_EQ(series.Line.size(), steps.size());
  for (const TPoint& zero : series.Zeros) {
    // Step numbers start at 1 and the line holds one point per step here, so a marker's x minus 1
    // is the index of its break in the line.
    EXPECT_TRUE(std::isnan(series.Line[static_cast<std::size_t>(zero.X) - 1].Y));
    EXPECT_GT(zero.Y, fit.Deviations.Lower);
    // The view covers 16 decades, from 1e-16 to 1, so the marker must sit in the lowest tenth of
    // its height.
    EXPECT_LT(std::log10(zero.Y / fit.Deviations.Lower), 0.1 * 16);
  }
}

TEST(ConvergenceSeries, ClipsAtTheBoxWhereTheLineCrossesIt) {
  // From 1 down to 1e-100 and back up, seen through [1e-3, 10]: the box is
  // [1e-7, 1e5], so the dip is cut at 1e-7 with the crossings in between.
  const std::vector<TIterationStep> steps = {{1, 0, 0, 1}, {2, 0, 0, 1e-100}, {3, 0, 0, 1}};
  const auto series = plot::ConvergenceSeries(steps, {0.5, 3.5}, {1e-3, 10});
  ASSERT_EQ(series.Line.size(), 5U);
  EXPECT_EQ(series.Line[0].Y, 1);
  // The crossing is interpolated in exponents: from 0 down to -100, the edge at -7 is reached
  // after 7/100 of the step, at x = 1.07. The climb back mirrors it at x = 2.93.
  EXPECT_NEAR(series.Line[1].X, 1 + 7.0 / 100, 1e-12);
  EXPECT_NEAR(std::log10(series.Line[1].Y), -7, 1e-12);
  EXPECT_EQ(series.Line[2].X, 2);
  EXPECT_NEAR(std::log10(series.Line[2].Y), -7, 1e-12);
  EXPECT_NEAR(series.Line[3].X, 3 - 7.0 / 100, 1e-12);
  EXPECT_EQ(series.Line[4].Y, 1);
}

TEST(ConvergenceSeries, WithoutMarginTheLineEndsAtTheViewsSides) {
  // Deviations 1, 1e-2, 1e-4, 1e-6 seen through steps [1.5, 3.5]: the line
  // starts halfway between steps 1 and 2 at 1e-1 and ends halfway between
  // 3 and 4 at 1e-5, each found on the logarithmic axis.
  const std::vector<TIterationStep> steps = {
      {1, 0, 0, 1}, {2, 0, 0, 1e-2}, {3, 0, 0, 1e-4}, {4, 0, 0, 1e-6}};
  // The last argument is the margin in view widths. With 0 the box equals the view, so the line
  // has to be cut at its sides; leaving the argument out widens by one full width.
  const auto series = plot::ConvergenceSeries(steps, {1.5, 3.5}, {1e-7, 10}, 0);
  ASSERT_EQ(series.Line.size(), 4U);
  EXPECT_EQ(series.Line[0].X, 1.5);
  EXPECT_NEAR(std::log10(series.Line[0].Y), -1, 1e-12);
  EXPECT_EQ(series.Line[1].X, 2);
  EXPECT_EQ(series.Line[2].X, 3);
  EXPECT_EQ(series.Line[3].X, 3.5);
  EXPECT_NEAR(std::log10(series.Line[3].Y), -5, 1e-12);

  const TBox exact = plot::DrawingBox({1, 2}, {3, 5}, 0);
  EXPECT_EQ(exact.X.Lower, 1);
  EXPECT_EQ(exact.X.Upper, 2);
  EXPECT_EQ(exact.Y.Lower, 3);
  EXPECT_EQ(exact.Y.Upper, 5);
}

TEST(ConvergenceSeries, AZoomedViewHoldsOnlyItsNeighbourhood) {
  const std::vector<TIterationStep> steps = StepsOf({0, 10, -1, 5});
  const auto fit = plot::FitConvergence(steps);
  // [5000, 5010] widened by its width gives the steps 4990..5020.
  const auto series = plot::ConvergenceSeries(steps, {5000, 5010}, fit.Deviations);
  ASSERT_EQ(series.Line.size(), 31U);
  EXPECT_EQ(series.Line.front().X, 4990);
  EXPECT_EQ(series.Line.back().X, 5020);
  EXPECT_EQ(series.Zeros.size(), 31U);
  // A view past the last step gives an empty line, even though the steps themselves are plentiful.
  EXPECT_TRUE(plot::ConvergenceSeries(steps, {20000, 20010}, fit.Deviations).Line.empty());
}

struct TThinCase {
  const char* Name;
  std::vector<double> Keys;
  double Gap;
  std::vector<double> Kept;
};

class ThinOutTest : public testing::TestWithParam<TThinCase> {};

// Walks the markers in order and keeps one when it is at least the gap away from the last one
// kept; the first and last are kept regardless.
TEST_P(ThinOutTest, KeepsTheEndsAndOneMarkerPerGap) {
  std::vector<TPoint> markers;
  for (const double key : GetParam().Keys) {
    markers.push_back({key, 1e-16});
  }
  std::vector<double> kept;
  for (const TPoint& point : plot::ThinOut(markers, GetParam().Gap)) {
    kept.push_back(point.X);
  }
  EXPECT_EQ(kept, GetParam().Kept);
}

// With a gap of 5, 10 is kept because it is 9 past 1; 11 and 12 are then too close to 10, and 20
// is far enough. The pair 7 and 8 survives a gap of 100 since both are ends.
const TThinCase ThinCases[] = {
    {"EveryOtherStep", {1, 2, 3, 4, 5}, 2, {1, 3, 5}},
    {"GapBelowOneKeepsAll", {1, 2, 3}, 0.5, {1, 2, 3}},
    {"NoGapKeepsAll", {1, 2, 3}, 0, {1, 2, 3}},
    {"TwoAreAlwaysKept", {7, 8}, 100, {7, 8}},
    {"GapsRestartAtTheLastKept", {1, 2, 10, 11, 12, 20}, 5, {1, 10, 20}},
    {"Empty", {}, 3, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ThinOutTest, testing::ValuesIn(ThinCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// RATE

TEST(RateEstimate, WorkedExampleIsNearTwoThirds) {
  const auto estimate = plot::EstimateRate(StepsOf(WorkedExample));
  ASSERT_TRUE(estimate.ObservedRatio);
  ASSERT_TRUE(estimate.Derivative);
  // The last deviation divided by the one before it, that is, how much the final step shrank the
  // change.
  EXPECT_NEAR(*estimate.ObservedRatio, 0.673, 5e-4);
  // The curve's slope at the last iterate: 24 / 5.984703² is about 0.670, close to the 24 / 36 =
  // 2/3 at the fixed point 6.
  EXPECT_NEAR(*estimate.Derivative, 0.670, 5e-4);
  EXPECT_NEAR(estimate.LastX, 5.984703, 5e-7);
}

TEST(RateEstimate, TendsToTwoThirdsAsTheRunNearsSix) {
  double previousError = 1;
  for (const double tolerance : {1e-2, 1e-4, 1e-6, 1e-8}) {
    const auto estimate = plot::EstimateRate(StepsOf({0, 10, tolerance, 5}));
    ASSERT_TRUE(estimate.ObservedRatio && estimate.Derivative);
    const double error = std::fabs(*estimate.ObservedRatio - 2.0 / 3);
    // Each tighter tolerance ends nearer to 6, so the error must fall strictly from one run to the
    // next. The starting value of 1 lets the first run pass easily.
    EXPECT_LT(error, previousError) << tolerance;
    EXPECT_LT(std::fabs(*estimate.Derivative - 2.0 / 3), 2 * tolerance) << tolerance;
    previousError = error;
  }
  EXPECT_LT(previousError, 1e-7);
}

struct TRateCase {
  const char* Name;
  std::vector<TIterationStep> Steps;
  bool HasRatio;
  bool HasDerivative;
};

class RateTest : public testing::TestWithParam<TRateCase> {};

TEST_P(RateTest, LeavesOutWhatCannotBeComputed) {
  const auto estimate = plot::EstimateRate(GetParam().Steps);
  EXPECT_EQ(estimate.ObservedRatio.has_value(), GetParam().HasRatio);
  EXPECT_EQ(estimate.Derivative.has_value(), GetParam().HasDerivative);
}

// A ratio needs two steps, a divisor other than 0 and a finite quotient: 1e300 over the smallest
// double overflows, while 0 over 1e-16 is a valid 0. The slope needs one step and a finite 24 /
// x²: for x = 1e-160 the square is about 1e-320, and the division overflows.
const TRateCase RateCases[] = {
    {"NoSteps", {}, false, false},
    {"OneStep", {{1, 5, 5.2, 0.2}}, false, true},
    {"ZeroBefore", {{1, 4, 4, 0}, {2, 4, 4, 0}}, false, true},
    {"ZeroAfterIsARatio", {{1, 6, 6, 1e-16}, {2, 6, 6, 0}}, true, true},
    {"QuotientBeyondRange", {{1, 1, 1, Denormal}, {2, 1, 1, 1e300}}, false, true},
    {"LastIterateZero", {{1, 2.4, 0, 2.4}}, false, false},
    {"LastIterateTiny", {{1, 1, 1e-160, 1}}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, RateTest, testing::ValuesIn(RateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
