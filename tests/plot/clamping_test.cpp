/*
 * Checks the ranges the plot's axes may take: the test that says whether the plotting library
 * accepts a range, the linear and logarithmic clamps that bring a range within its limits, and the
 * box that lines are cut to around a view. Tables give worked results for each. Two sweeps then
 * try the clamps on pairs of extreme ends and on shifts of the widest view. A clamp must give an
 * acceptable range and leave that range unchanged when applied again.
 */
#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"

namespace {

using geometry_test::Denormal;
using geometry_test::Inf;
using geometry_test::LibraryAccepts;
using geometry_test::Limit;
using geometry_test::SameBits;
using plot::TBox;
using plot::TRange;

// THE LIBRARY'S TEST

struct TAcceptCase {
  const char* Name;
  TRange Range;
  bool Accepted;
};

class LibraryAcceptsRangeTest : public testing::TestWithParam<TAcceptCase> {};

// The bounds are exclusive: an end of 1e250 or a width of 1e-280 is refused, and the next double
// inside is accepted. Ends of one sign must also have a finite ratio: 1e10 / 1e-300 would be
// 1e310, beyond the largest double, while 1e100 / 1e-200 is 1e300 and passes.
TEST_P(LibraryAcceptsRangeTest, HoldsTheBoundsOfTheEndsTheWidthAndTheRatio) {
  EXPECT_EQ(plot::LibraryAcceptsRange(GetParam().Range), GetParam().Accepted);
}

// Each bound of the library's test, at it and a step inside.
const TAcceptCase AcceptCases[] = {
    {"Ordinary", {-0.5, 10.5}, true},
    {"LowerEndAtTheBound", {-1e250, 0}, false},
    {"LowerEndJustInside", {std::nextafter(-1e250, 0.0), 0}, true},
    {"UpperEndAtTheBound", {0, 1e250}, false},
    {"UpperEndJustInside", {0, std::nextafter(1e250, 0.0)}, true},
    {"WidthBeyondTheBound", {-0.6e250, 0.6e250}, false},
    {"WidthWithinTheBound", {-0.4e250, 0.4e250}, true},
    {"WidthOfTheMinimum", {0, 1e-280}, false},
    {"JustWiderThanTheMinimum", {0, std::nextafter(1e-280, 1.0)}, true},
    {"PositiveEndsWhoseRatioOverflows", {1e-300, 1e10}, false},
    {"PositiveEndsWithAFiniteRatio", {1e-200, 1e100}, true},
    {"NegativeEndsWhoseRatioOverflows", {-1e10, -1e-300}, false},
    {"NotANumber", {std::nan(""), 1}, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, LibraryAcceptsRangeTest, testing::ValuesIn(AcceptCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// CLAMPING

struct TClampCase {
  const char* Name;
  TRange Range;
  // The least width the linear clamp may return. The logarithmic rows put 0 here, as their test
  // does not read it.
  double MinSpan;
  TRange Expected;
};

class ClampLinearTest : public testing::TestWithParam<TClampCase> {};

TEST_P(ClampLinearTest, KeepsTheLibraryLimitsAndIsStable) {
  const TClampCase& row = GetParam();
  const TRange clamped = plot::ClampLinearRange(row.Range, row.MinSpan);
  // The expected ends allow a few units in the last place for rounding, but the second clamp below
  // must give exactly the first one's result.
  EXPECT_DOUBLE_EQ(clamped.Lower, row.Expected.Lower);
  EXPECT_DOUBLE_EQ(clamped.Upper, row.Expected.Upper);
  EXPECT_TRUE(LibraryAccepts(clamped));
  const TRange again = plot::ClampLinearRange(clamped, row.MinSpan);
  EXPECT_EQ(Exact(again.Lower), Exact(clamped.Lower));
  EXPECT_EQ(Exact(again.Upper), Exact(clamped.Upper));
}

// A range too narrow grows about its centre: {6, 6} with a minimum of 1 becomes 5.5 to 6.5. Even a
// tiny minimum leaves a width relative to the value, 6e-9 at 6, so that the ends stay distinct
// doubles. At the limit there is no room above, so the whole width goes below. A range that sticks
// out is moved back rather than cut: 0.95 to 1.05 of Limit becomes 0.9 to 1. Reversed ends are
// swapped, and a NaN lower end counts as the lower limit.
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
    // A minimum wider than everything drawable asks for the whole width.
    {"MinSpanBeyondTheDrawableWidth", {0, 1}, 1e300, {-Limit, Limit}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampLinearTest, testing::ValuesIn(LinearCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class ClampLogTest : public testing::TestWithParam<TClampCase> {};

TEST_P(ClampLogTest, KeepsTheLibraryLimitsAndIsStable) {
  const TClampCase& row = GetParam();
  const TRange clamped = plot::ClampLogRange(row.Range);
  // Compared as powers of ten, since an absolute difference would mean nothing for ends such as
  // 1e-270.
  EXPECT_NEAR(std::log10(clamped.Lower), std::log10(row.Expected.Lower), 1e-9);
  EXPECT_NEAR(std::log10(clamped.Upper), std::log10(row.Expected.Upper), 1e-9);
  EXPECT_TRUE(LibraryAccepts(clamped));
  EXPECT_GT(Exact(clamped.Lower), Exact(0));
  // Two finite ends are not enough: their ratio can overflow, and the library's test refuses such
  // a range.
  EXPECT_TRUE(std::isfinite(clamped.Upper / clamped.Lower));
  const TRange again = plot::ClampLogRange(clamped);
  EXPECT_EQ(Exact(again.Lower), Exact(clamped.Lower));
  EXPECT_EQ(Exact(again.Upper), Exact(clamped.Upper));
}

// At most 250 decades are kept, 125 on each side of the centre. A subnormal lower end first counts
// as the floor, 1e-270; up to 1 that is 270 decades about 1e-135, which gives 1e-260 to 1e-10. A
// range wholly beyond a limit is moved with its decades kept, as 1e245 to 1e250 becomes 1e235 to
// 1e240. Equal ends are spread to a millionth of a decade, half on each side.
const TClampCase LogCases[] = {
    {"InsideIsUnchanged", {1e-3, 1}, 0, {1e-3, 1}},
    {"SubnormalFloorKeepsTheCentre", {Denormal, 1}, 0, {1e-260, 1e-10}},
    {"ZeroLowerEnd", {0, 1e-100}, 0, {1e-270, 1e-100}},
    {"HugeUpperEnd", {1, DBL_MAX}, 0, {1, 1e240}},
    {"TooManyDecadesKeepTheCentre", {1e-200, 1e200}, 0, {1e-125, 1e125}},
    {"TooNarrowWidensAboutTheCentre", {2, 2}, 0, {2 * std::pow(10, -5e-7), 2 * std::pow(10, 5e-7)}},
    {"BelowTheFloorMovesUp", {1e-300, 1e-299}, 0, {1e-270, 1e-269}},
    {"AboveTheCeilingMovesDown", {1e245, 1e250}, 0, {1e235, 1e240}},
    // Not positive, the upper end counts as the floor like a lower one would.
    {"NegativeUpperEndCountsAsTheFloor", {1e-100, -5}, 0, {1e-270, 1e-100}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampLogTest, testing::ValuesIn(LogCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE DRAWING BOX

struct TDrawingBoxCase {
  const char* Name;
  TRange X;
  TRange Y;
  std::optional<double> Margin;  // absent: the default
  TBox Expected;
};

class DrawingBoxTest : public testing::TestWithParam<TDrawingBoxCase> {};

// The margin is applied on each side and for each axis by its own size: Y from 3 to 5 is 2 high,
// so half a margin adds 1 and gives 2 to 6. These sums are exact in binary, hence the exact
// comparison.
TEST_P(DrawingBoxTest, WidensTheViewByTheMarginTimesItsOwnSize) {
  const TDrawingBoxCase& row = GetParam();
  // Leaving the argument out tests the default itself, not a copy of its value.
  const TBox box =
      row.Margin ? plot::DrawingBox(row.X, row.Y, *row.Margin) : plot::DrawingBox(row.X, row.Y);
  EXPECT_EQ(Exact(box.X.Lower), Exact(row.Expected.X.Lower));
  EXPECT_EQ(Exact(box.X.Upper), Exact(row.Expected.X.Upper));
  EXPECT_EQ(Exact(box.Y.Lower), Exact(row.Expected.Y.Lower));
  EXPECT_EQ(Exact(box.Y.Upper), Exact(row.Expected.Y.Upper));
}

const TDrawingBoxCase DrawingBoxCases[] = {
    {"DefaultIsTheWholeWidthAndHeight", {1, 2}, {3, 5}, std::nullopt, {{0, 3}, {1, 7}}},
    {"HalfMargin", {1, 2}, {3, 5}, 0.5, {{0.5, 2.5}, {2, 6}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DrawingBoxTest, testing::ValuesIn(DrawingBoxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Values at and around every bound the clamps know, and the doubles' own.
std::vector<double> HostileEnds() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values = {nan,  -nan,     Inf,       -Inf,    DBL_MAX, -DBL_MAX, 0.0,
                                -0.0, Denormal, -Denormal, DBL_MIN, 1e-300,  1e-280,   1,
                                -1,   4,        6,         10,      1e240,   1e250,    -1e250};
  // Each bound comes with its two neighbouring doubles, and all three with both signs, since
  // rounding is most likely to push a result across a limit there. This adds 24 values to the 21
  // above.
  for (const double bound : {Limit, 2 * Limit, std::pow(10.0, plot::LogFloorExponent),
                             std::pow(10.0, plot::LogCeilingExponent)}) {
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
  for (const double lower : ends) {
    for (const double upper : ends) {
      const TRange range{lower, upper};
      // The minimum width can be hostile too: zero, negative, infinite or NaN, it must still lead
      // to a stable, acceptable range. With 45 ends this makes 2025 pairs, each with 7 widths.
      for (const double minSpan : {0.0, 1.0, 1e-200, 1e300, Inf, -1.0, std::nan("")}) {
        const TRange clamped = plot::ClampLinearRange(range, minSpan);
        ASSERT_TRUE(LibraryAccepts(clamped)) << lower << " " << upper << " " << minSpan;
        // Written with comparisons that are false for NaN, so a NaN end fails here.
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
  // The steps are thousandths of Limit, up to one and a half Limits each way. At the last one the
  // ends are 0.5 and 2.5 Limits, and the view must come back to the full width.
  for (int i = -1500; i <= 1500; ++i) {
    const double shift = i * (Limit / 1000);
    SCOPED_TRACE("shifted by " + ExactText(shift));
    const TRange clamped = plot::ClampLinearRange({-Limit + shift, Limit + shift}, 0);
    EXPECT_GE(Exact(clamped.Lower), Exact(-Limit));
    EXPECT_LE(Exact(clamped.Upper), Exact(Limit));
    // The shifted ends are rounded before the clamp sees them, so the width may fall short by a
    // few units in the last place.
    EXPECT_GE(clamped.Upper - clamped.Lower, 2 * Limit * (1 - 1e-15)) << shift;
    // Counted and not reported one by one, so the final check tells how many of the shifts are
    // unstable.
    if (!SameBits(plot::ClampLinearRange(clamped, 0), clamped)) {
      ++unsettled;
    }
  }
  EXPECT_EQ(unsettled, 0) << "of 3001 shifts";
}

}  // namespace
