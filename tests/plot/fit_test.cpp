#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using geometry_test::Denormal;
using geometry_test::Inside;
using geometry_test::LibraryAccepts;
using geometry_test::Limit;
using geometry_test::WorkedExample;
using plot::TBox;
using plot::TPoint;
using plot::TRange;
using rootfinder::TIterationInput;
using rootfinder::TIterationStep;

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
  const std::vector<TIterationStep> steps = row.Steps.empty() ? StepsOf(row.Input) : row.Steps;
  ASSERT_FALSE(steps.empty());

  const plot::TCobwebFit cobweb = plot::FitCobweb(row.Input, steps);
  const auto near = [](double actual, double expected) {
    return std::fabs(actual - expected) <= 1e-7 * std::max(std::fabs(expected), 1.0);
  };
  EXPECT_TRUE(near(cobweb.View.Lower, row.View.Lower)) << cobweb.View.Lower;
  EXPECT_TRUE(near(cobweb.View.Upper, row.View.Upper)) << cobweb.View.Upper;
  EXPECT_EQ(cobweb.PathClamped, row.PathClamped);
  EXPECT_EQ(cobweb.IntervalClamped, row.IntervalClamped);
  EXPECT_TRUE(LibraryAccepts(cobweb.View));

  const plot::TConvergenceFit convergence = plot::FitConvergence(steps);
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
  for (const TPoint& vertex : plot::CobwebPath(steps, box)) {
    ASSERT_TRUE(Inside(vertex, box));
  }
  const auto series = plot::ConvergenceSeries(steps, convergence.Steps, convergence.Deviations);
  for (const TPoint& point : series.Line) {
    ASSERT_TRUE(std::isnan(point.Y) || (point.Y > 0 && std::isfinite(point.Y)));
  }
  EXPECT_EQ(series.Zeros.empty(), !row.HasZero);
}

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
    // Deviations over more than MaxLogDecades: the smallest are kept and the
    // largest cut, so the view stops 250 decades above the smallest.
    {"TooManyDecadesKeepTheSmallest",
     {0, 10, 0, 6},
     {{1, 6, 6, 1e100}, {2, 6, 6, 1e-260}},
     {-0.5, 10.5},
     false,
     false,
     {-261, -11},
     true,
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, FitTest, testing::ValuesIn(FitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without steps the steps axis still shows one, and the deviations axis the
// sixteen decades below 1 it shows when no deviation is positive.
TEST(FitConvergence, NoStepsOpenOnOneStepAndSixteenDecades) {
  const plot::TConvergenceFit fit = plot::FitConvergence({});
  EXPECT_EQ(fit.Steps.Lower, 0.5);
  EXPECT_EQ(fit.Steps.Upper, 1.5);
  EXPECT_NEAR(std::log10(fit.Deviations.Lower), -16, 1e-9);
  EXPECT_NEAR(std::log10(fit.Deviations.Upper), 0, 1e-9);
  EXPECT_FALSE(fit.AboveCeiling || fit.BelowFloor || fit.HasZero);
}

}  // namespace
