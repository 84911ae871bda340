#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using geometry_test::WorkedExample;
using plot::TBox;
using plot::TPoint;
using plot::TRange;
using rootfinder::TIterationStep;

// THE TOLERANCE'S ROOM

struct TToleranceCase {
  const char* Name;
  rootfinder::TIterationInput Input;
  double Lower;  // the deviations' view
  double Upper;
};

class ToleranceRoomTest : public testing::TestWithParam<TToleranceCase> {};

TEST_P(ToleranceRoomTest, TheToleranceLineLiesInsideTheOpeningView) {
  const auto steps = StepsOf(GetParam().Input);
  const plot::TConvergenceFit fit = plot::FitConvergence(steps, GetParam().Input.Tolerance);
  EXPECT_DOUBLE_EQ(fit.Deviations.Lower, GetParam().Lower);
  EXPECT_DOUBLE_EQ(fit.Deviations.Upper, GetParam().Upper);
  // Without the tolerance, the deviations alone.
  const plot::TConvergenceFit alone = plot::FitConvergence(steps);
  EXPECT_LE(Exact(fit.Deviations.Lower), Exact(alone.Deviations.Lower));
  EXPECT_GE(Exact(fit.Deviations.Upper), Exact(alone.Deviations.Upper));
}

const TToleranceCase ToleranceCases[] = {
    // Deviations 0.053 to 6.3: 0.01 is the floor of their decades.
    {"OnTheFloorGetsADecade", {0, 10, 0.01, 3.9}, 1e-3, 1e1},
    // 0.0074 to 0.2: 0.01 is inside already.
    {"InsideStaysAsItIs", {0, 10, 0.01, 5}, 1e-3, 1},
    // Far below the deviations, nothing is stretched for it.
    {"FarBelowIsLeftOut", {0, 10, 1e-30, 3.9}, 1e-2, 1e1},
    // The run stops at once: 0.2 with a tolerance of 1, the ceiling's decade.
    {"AboveGetsTheDecadeAbove", {0, 10, 1, 5}, 1e-1, 1e1},
    {"NoLineForNoTolerance", {0, 10, -1, 3.9}, 1e-2, 1e1},
};

INSTANTIATE_TEST_SUITE_P(Rows, ToleranceRoomTest, testing::ValuesIn(ToleranceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// CONVERGENCE SERIES

TEST(ConvergenceSeries, WorkedExampleDrawsEveryDeviationAsItIs) {
  const std::vector<TIterationStep> steps = StepsOf(WorkedExample);
  const auto fit = plot::FitConvergence(steps);
  const auto series = plot::ConvergenceSeries(steps, fit.Steps, fit.Deviations);
  ASSERT_EQ(series.Line.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(series.Line[i].X, steps[i].Number);
    EXPECT_EQ(Exact(series.Line[i].Y), Exact(steps[i].Deviation)) << "step " << steps[i].Number;
  }
  EXPECT_TRUE(series.Zeros.empty());
}

TEST(ConvergenceSeries, ZerosBreakTheLineAndSitJustAboveTheFloor) {
  const std::vector<TIterationStep> steps = StepsOf({0, 10, -1, 5});
  const auto fit = plot::FitConvergence(steps);
  // Zoomed out to every step: the view it opens with stops soon after the
  // zeros begin.
  const auto series = plot::ConvergenceSeries(steps, fit.AllSteps, fit.Deviations);
  std::size_t zeros = 0;
  for (const TIterationStep& step : steps) {
    zeros += step.Deviation == 0 ? 1 : 0;
  }
  ASSERT_GT(zeros, 9000U);
  EXPECT_EQ(series.Zeros.size(), zeros);
  EXPECT_EQ(series.Line.size(), steps.size());
  for (const TPoint& zero : series.Zeros) {
    SCOPED_TRACE("step " + ExactText(zero.X));
    EXPECT_TRUE(std::isnan(series.Line[static_cast<std::size_t>(zero.X) - 1].Y));
    EXPECT_GT(Exact(zero.Y), Exact(fit.Deviations.Lower));
    EXPECT_LT(Exact(std::log10(zero.Y / fit.Deviations.Lower)), Exact(0.1 * 16));
  }
}

TEST(ConvergenceSeries, ClipsAtTheBoxWhereTheLineCrossesIt) {
  // From 1 down to 1e-100 and back up, seen through [1e-3, 10]: the box is
  // [1e-7, 1e5], so the dip is cut at 1e-7 with the crossings in between.
  const std::vector<TIterationStep> steps = {{1, 0, 0, 1}, {2, 0, 0, 1e-100}, {3, 0, 0, 1}};
  const auto series = plot::ConvergenceSeries(steps, {0.5, 3.5}, {1e-3, 10});
  ASSERT_EQ(series.Line.size(), 5U);
  EXPECT_EQ(series.Line[0].Y, 1);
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
  EXPECT_TRUE(plot::ConvergenceSeries(steps, {20000, 20010}, fit.Deviations).Line.empty());
}

// The box the line is cut to on the logarithmic axis: the view widened by
// margin times its decades, but by at most ten decades times margin.
struct TLogBoxCase {
  const char* Name;
  std::vector<double> Deviations;  // of steps 1, 2, ...
  TRange DeviationsView;
  double Margin;
  std::vector<TPoint> Line;  // Y as a power of ten
};

class LogBoxTest : public testing::TestWithParam<TLogBoxCase> {};

TEST_P(LogBoxTest, CutsTheLineWhereItLeavesTheBox) {
  const TLogBoxCase& row = GetParam();
  std::vector<TIterationStep> steps;
  for (const double deviation : row.Deviations) {
    steps.push_back({static_cast<int>(steps.size()) + 1, 0, 0, deviation});
  }
  const TRange stepsView{0.5, static_cast<double>(steps.size()) + 0.5};
  const auto series = plot::ConvergenceSeries(steps, stepsView, row.DeviationsView, row.Margin);
  ASSERT_EQ(series.Line.size(), row.Line.size());
  for (std::size_t i = 0; i < row.Line.size(); ++i) {
    EXPECT_NEAR(series.Line[i].X, row.Line[i].X, 1e-12) << i;
    EXPECT_NEAR(std::log10(series.Line[i].Y), row.Line[i].Y, 1e-12) << i;
  }
}

const TLogBoxCase LogBoxCases[] = {
    // Thirty decades widen by ten, not thirty: the box ends at 1e-40.
    {"ManyDecadesWidenByTenBelow",
     {1, 1e-45},
     {1e-30, 1},
     1,
     {{1, 0}, {1 + 40.0 / 45, -40}, {2, -40}}},
    {"ManyDecadesWidenByTenAbove", {1e-5, 1e25}, {1e-30, 1}, 1, {{1, -5}, {1.5, 10}, {2, 10}}},
    // Four decades with half a margin widen by two: the box ends at 1e-6.
    {"HalfMarginOfFewDecades", {1, 1e-8}, {1e-4, 1}, 0.5, {{1, 0}, {1.75, -6}, {2, -6}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LogBoxTest, testing::ValuesIn(LogBoxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THINNING

struct TThinCase {
  const char* Name;
  std::vector<double> Keys;
  double Gap;
  std::vector<double> Kept;
};

class ThinOutTest : public testing::TestWithParam<TThinCase> {};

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

}  // namespace
