#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using geometry_test::Denormal;
using geometry_test::Inside;
using geometry_test::LibraryAccepts;
using geometry_test::Limit;
using geometry_test::SameBits;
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
  TRange View;                        // the cobweb's opening view, to 1e-7 relative
  TRange IntervalView;                // the cobweb's view of the whole interval, likewise
  bool PathClamped;
  bool IntervalClamped;
  TRange StepsView;   // the convergence view's steps, likewise
  TRange Deviations;  // the convergence view's deviations, as powers of ten
  bool AboveCeiling;
  bool BelowFloor;
  bool HasZero;
};

class FitTest : public testing::TestWithParam<TFitCase> {};

bool Near(double actual, double expected) {
  return std::fabs(actual - expected) <= 1e-7 * std::max(std::fabs(expected), 1.0);
}

TEST_P(FitTest, FitsWhatIsDrawableAndSaysWhatWasClamped) {
  const TFitCase& row = GetParam();
  const std::vector<TIterationStep> steps = row.Steps.empty() ? StepsOf(row.Input) : row.Steps;
  ASSERT_FALSE(steps.empty());

  const plot::TCobwebFit cobweb = plot::FitCobweb(row.Input, steps);
  EXPECT_TRUE(Near(cobweb.View.Lower, row.View.Lower)) << cobweb.View.Lower;
  EXPECT_TRUE(Near(cobweb.View.Upper, row.View.Upper)) << cobweb.View.Upper;
  EXPECT_TRUE(Near(cobweb.IntervalView.Lower, row.IntervalView.Lower)) << cobweb.IntervalView.Lower;
  EXPECT_TRUE(Near(cobweb.IntervalView.Upper, row.IntervalView.Upper)) << cobweb.IntervalView.Upper;
  EXPECT_EQ(cobweb.PathClamped, row.PathClamped);
  EXPECT_EQ(cobweb.IntervalClamped, row.IntervalClamped);
  for (const TRange& view : {cobweb.View, cobweb.IntervalView}) {
    EXPECT_TRUE(LibraryAccepts(view)) << view.Lower << ", " << view.Upper;
    EXPECT_TRUE(plot::LibraryAcceptsRange(view));
    // The window's first clamp leaves the view where it opened.
    EXPECT_TRUE(SameBits(plot::ClampLinearRange(view), view)) << view.Lower << ", " << view.Upper;
    EXPECT_TRUE(SameBits(plot::ClampLinearRange(view, 0), view));
    // Both views show every iterate, at the limit when beyond it.
    for (const TIterationStep& step : steps) {
      for (const double x : {step.X0, step.X1}) {
        const double fitted = std::clamp(x, -Limit, Limit);
        EXPECT_TRUE(fitted >= view.Lower && fitted <= view.Upper) << x;
      }
    }
  }

  const plot::TConvergenceFit convergence = plot::FitConvergence(steps);
  EXPECT_TRUE(Near(convergence.Steps.Lower, row.StepsView.Lower)) << convergence.Steps.Lower;
  EXPECT_TRUE(Near(convergence.Steps.Upper, row.StepsView.Upper)) << convergence.Steps.Upper;
  EXPECT_NEAR(std::log10(convergence.Deviations.Lower), row.Deviations.Lower, 1e-9);
  EXPECT_NEAR(std::log10(convergence.Deviations.Upper), row.Deviations.Upper, 1e-9);
  EXPECT_EQ(convergence.AboveCeiling, row.AboveCeiling);
  EXPECT_EQ(convergence.BelowFloor, row.BelowFloor);
  EXPECT_EQ(convergence.HasZero, row.HasZero);
  EXPECT_TRUE(LibraryAccepts(convergence.Deviations));
  EXPECT_TRUE(std::isfinite(convergence.Deviations.Upper / convergence.Deviations.Lower));
  // The window clamps the steps axis with a minimum of one step.
  EXPECT_TRUE(SameBits(plot::ClampLinearRange(convergence.Steps, 1), convergence.Steps));
  EXPECT_TRUE(SameBits(plot::ClampLinearRange(convergence.AllSteps, 1), convergence.AllSteps));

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

// The views of the runs of 12 steps: the iterates' span, 8% of it on each
// side of the path and 5% for the interval; the steps padded by half a step.
constexpr TRange TwelveSteps{0.5, 12.5};
constexpr TRange WholeInterval{-0.5, 10.5};
constexpr TRange WorkedPath{5 - 0.08, 6 + 0.08};  // 5 to the fixed point 6

const TFitCase FitCases[] = {
    {"WorkedExample",
     WorkedExample,
     {},
     WorkedPath,
     WholeInterval,
     false,
     false,
     TwelveSteps,
     {-3, 0},
     false,
     false,
     false},
    // The path from 100 fills more than half the interval: the whole of it.
    {"StartAt100",
     {0, 10, 0.01, 100},
     {},
     {-5, 105},
     {-5, 105},
     false,
     false,
     TwelveSteps,
     {-3, 3},
     false,
     false,
     false},
    // From 3.9 the run leaves 4 and the interval at -4.7305389 after 7 steps.
    {"StartBelowFourLeavesTheInterval",
     {0, 10, 0.01, 3.9},
     {},
     {-4.7305389 - 0.05 * 14.7305389, 10 + 0.05 * 14.7305389},
     {-4.7305389 - 0.05 * 14.7305389, 10 + 0.05 * 14.7305389},
     false,
     false,
     {0.5, 7.5},
     {-2, 1},
     false,
     false,
     false},
    // The first deviation is 1e300, beyond the ceiling; the smallest are kept.
    {"StartAt1E300",
     {0, 10, 0.01, 1e300},
     {},
     {-0.05 * Limit, Limit},
     {-0.05 * Limit, Limit},
     true,
     false,
     TwelveSteps,
     {-3, 240},
     true,
     false,
     false},
    // From 3 to 2 and out to -2: a path of 5, just half the interval, which
    // is shown whole; an interval a little wider leaves the path alone.
    {"PathOfHalfTheInterval",
     {0, 10, 0.01, 3},
     {},
     {-2.6, 10.6},
     {-2.6, 10.6},
     false,
     false,
     {0.5, 2.5},
     {-1, 1},
     false,
     false,
     false},
    {"PathOfLessThanHalfTheInterval",
     {0, 10.2, 0.01, 3},
     {},
     {-2.4, 3.4},
     {-2 - 0.05 * 12.2, 10.2 + 0.05 * 12.2},
     false,
     false,
     {0.5, 2.5},
     {-1, 1},
     false,
     false,
     false},
    // The interval's ends are beyond reach: the view fits the path alone.
    {"WholeDoubleInterval",
     {-DBL_MAX, DBL_MAX, 0.01, 5},
     {},
     WorkedPath,
     {5 - 0.05 * 0.984703, 5.984703 + 0.05 * 0.984703},
     false,
     true,
     TwelveSteps,
     {-3, 0},
     false,
     false,
     false},
    // A converged run reaches for the fixed point nearest its end, even
    // outside the interval: 5.2 is nearer 6 than 4.
    {"ConvergedTowardsSixOutsideTheInterval",
     {0, 5.5, 1, 5},
     {},
     WorkedPath,
     {-0.275, 5.775},
     false,
     false,
     {0.5, 1.5},
     {-1, 0},
     false,
     false,
     false},
    // From 3.99 one step to 3.9849624 is within 0.1: the target is 4.
    {"ConvergedNearFour",
     {0, 10, 0.1, 3.99},
     {},
     {3.9849624 - 0.08 * 0.0150376, 4 + 0.08 * 0.0150376},
     WholeInterval,
     false,
     false,
     {0.5, 1.5},
     {-3, -2},
     false,
     false,
     false},
    // The capped run: 10000 steps, most of them with deviation 0, never
    // converging (the tolerance is negative). The deviations are 0 from step
    // 87 on, so the steps stop at 86 + 9 = 95, padded by 3% of 94.
    {"StepBound",
     {0, 10, -1, 5},
     {},
     WorkedPath,
     WholeInterval,
     false,
     false,
     {1 - 0.03 * 94, 95 + 0.03 * 94},
     {-16, 0},
     false,
     false,
     true},
    // A path of one point is widened by half its magnitude.
    {"StartOnTheRoot",
     {0, 10, 0.01, 4},
     {},
     {2, 6},
     WholeInterval,
     false,
     false,
     {0.5, 1.5},
     {-16, 0},
     false,
     false,
     true},
    {"ReversedIntervalFitsThePathOnly",
     {5, 3, 0.01, 5},
     {},
     {5 - 0.08 * 0.2, 5.2 + 0.08 * 0.2},
     {5 - 0.01, 5.2 + 0.01},
     false,
     false,
     {0.5, 1.5},
     {-1, 0},
     false,
     false,
     false},
    {"SubnormalDeviations",
     {0, 10, 0, 6},
     {{1, 6, 6, 1e-300}, {2, 6, 6, Denormal}},
     {3, 9},
     WholeInterval,
     false,
     false,
     {0.5, 2.5},
     {-270, -269},
     false,
     true,
     false},
    // Deviations over more than MaxLogDecades: the smallest are kept and the
    // largest cut, so the view stops 250 decades above the smallest.
    {"TooManyDecadesKeepTheSmallest",
     {0, 10, 0, 6},
     {{1, 6, 6, 1e100}, {2, 6, 6, 1e-260}},
     {3, 9},
     WholeInterval,
     false,
     false,
     {0.5, 2.5},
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
  EXPECT_TRUE(SameBits(fit.AllSteps, fit.Steps));
  EXPECT_FALSE(fit.ZeroTail);
  EXPECT_NEAR(std::log10(fit.Deviations.Lower), -16, 1e-9);
  EXPECT_NEAR(std::log10(fit.Deviations.Upper), 0, 1e-9);
  EXPECT_FALSE(fit.AboveCeiling || fit.BelowFloor || fit.HasZero);
}

// Without steps there is no path to fit: both views show the interval, or
// the neighbourhood of both fixed points when it has nothing drawable.
TEST(FitCobweb, NoStepsShowTheInterval) {
  struct TRow {
    TIterationInput Input;
    TRange View;
    bool IntervalClamped;
  };
  const TRow rows[] = {
      {WorkedExample, {-0.5, 10.5}, false},
      {{2, 3, 0.01, 0}, {1.95, 3.05}, false},
      {{5, 3, 0.01, 0}, {-0.5, 10.5}, false},
      {{-DBL_MAX, DBL_MAX, 0.01, 0}, {-0.5, 10.5}, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE("[" + ExactText(row.Input.IntervalStart) + ", " +
                 ExactText(row.Input.IntervalEnd) + "]");
    const plot::TCobwebFit fit = plot::FitCobweb(row.Input, {});
    EXPECT_TRUE(Near(fit.View.Lower, row.View.Lower)) << fit.View.Lower;
    EXPECT_TRUE(Near(fit.View.Upper, row.View.Upper)) << fit.View.Upper;
    EXPECT_TRUE(SameBits(fit.View, fit.IntervalView));
    EXPECT_TRUE(SameBits(plot::ClampLinearRange(fit.View), fit.View));
    EXPECT_TRUE(plot::LibraryAcceptsRange(fit.View));
    EXPECT_FALSE(fit.PathClamped);
    EXPECT_EQ(fit.IntervalClamped, row.IntervalClamped);
  }
}

// The worked example's staircase fills most of the view it opens with, and
// ends inside it at the fixed point 6.
TEST(FitCobweb, TheWorkedExampleOpensOnItsStaircase) {
  const std::vector<TIterationStep> steps = StepsOf(WorkedExample);
  ASSERT_EQ(steps.size(), 12U);
  const TRange view = plot::FitCobweb(WorkedExample, steps).View;
  const double extent = steps.back().X1 - steps.front().X0;
  EXPECT_GE(extent, (view.Upper - view.Lower) / 2) << view.Lower << ", " << view.Upper;
  EXPECT_LT(view.Lower, steps.front().X0);
  EXPECT_GT(view.Upper, 6);
}

// CONVERGENCE STEPS

struct TTailCase {
  const char* Name;
  int Positive;       // steps 1..Positive have a positive deviation
  int Zeros;          // then this many have 0
  int PositiveAfter;  // then this many a positive one again
  TRange Steps;
  std::optional<plot::TStepSpan> ZeroTail;
};

class ZeroTailTest : public testing::TestWithParam<TTailCase> {};

TEST_P(ZeroTailTest, OpensOnTheConvergingPart) {
  const TTailCase& row = GetParam();
  std::vector<TIterationStep> steps;
  const auto add = [&](int count, double deviation) {
    for (int i = 0; i < count; ++i) {
      steps.push_back({static_cast<int>(steps.size()) + 1, 6, 6, deviation});
    }
  };
  add(row.Positive, 0.5);
  add(row.Zeros, 0);
  add(row.PositiveAfter, 0.25);
  const plot::TConvergenceFit fit = plot::FitConvergence(steps);
  EXPECT_TRUE(Near(fit.Steps.Lower, row.Steps.Lower)) << fit.Steps.Lower;
  EXPECT_TRUE(Near(fit.Steps.Upper, row.Steps.Upper)) << fit.Steps.Upper;
  ASSERT_EQ(fit.ZeroTail.has_value(), row.ZeroTail.has_value());
  if (row.ZeroTail) {
    EXPECT_EQ(fit.ZeroTail->First, row.ZeroTail->First);
    EXPECT_EQ(fit.ZeroTail->Last, row.ZeroTail->Last);
  }
  // Zooming out reaches every step, padded as the view is.
  const double n = static_cast<double>(steps.size());
  const double pad = std::max(0.03 * (n - 1), 0.5);
  EXPECT_TRUE(Near(fit.AllSteps.Lower, 1 - pad)) << fit.AllSteps.Lower;
  EXPECT_TRUE(Near(fit.AllSteps.Upper, n + pad)) << fit.AllSteps.Upper;
  EXPECT_TRUE(SameBits(plot::ClampLinearRange(fit.Steps, 1), fit.Steps));
}

const TTailCase TailCases[] = {
    // Five zeros are short: all 25 steps, padded by 3% of 24.
    {"FiveZerosAreShort", 20, 5, 0, {1 - 0.72, 25.72}, std::nullopt},
    // Six of twenty: up to 14 + 3, padded by half a step (more than 3% of 16).
    {"SixZerosOfTwenty", 14, 6, 0, {0.5, 17.5}, plot::TStepSpan{15, 20}},
    // Six of seventy are less than a tenth of the run.
    {"SixZerosOfSeventy", 64, 6, 0, {1 - 2.07, 70 + 2.07}, std::nullopt},
    // A tenth of 100 beyond the last positive deviation.
    {"ATenthBeyond", 100, 900, 0, {1 - 3.27, 110 + 3.27}, plot::TStepSpan{101, 1000}},
    {"AllZeros", 0, 50, 0, {0.5, 3.5}, plot::TStepSpan{1, 50}},
    // Zeros that do not end the run are no tail.
    {"ZerosInTheMiddle", 10, 30, 1, {1 - 1.2, 41 + 1.2}, std::nullopt},
    {"OneStep", 1, 0, 0, {0.5, 1.5}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZeroTailTest, testing::ValuesIn(TailCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The run capped at the step bound: deviations of exactly 0 from a step
// below 100 on. It opens on the steps up to a little beyond the last
// positive deviation, every one of them shown with room for its marker.
TEST(FitConvergence, TheCappedRunOpensOnItsConvergingPart) {
  const std::vector<TIterationStep> steps = StepsOf({0, 10, -1, 5});
  ASSERT_EQ(steps.size(), 10000U);
  std::size_t lastPositive = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Deviation != 0) {
      lastPositive = i + 1;
    }
  }
  ASSERT_GT(lastPositive, 10U);
  ASSERT_LT(lastPositive, 100U);
  const plot::TConvergenceFit fit = plot::FitConvergence(steps);
  ASSERT_TRUE(fit.ZeroTail);
  EXPECT_EQ(fit.ZeroTail->First, static_cast<std::int32_t>(lastPositive + 1));
  EXPECT_EQ(fit.ZeroTail->Last, 10000);
  const auto last = static_cast<double>(lastPositive);
  EXPECT_GE(fit.Steps.Upper, last + 3 + 0.5);
  EXPECT_LE(fit.Steps.Upper, last * 1.1 + 1 + 0.03 * last * 1.1);
  EXPECT_LE(fit.Steps.Lower, 0.5);
  EXPECT_GE(fit.Steps.Lower, -0.05 * last);
  EXPECT_LE(fit.AllSteps.Lower, fit.Steps.Lower);
  EXPECT_GE(fit.AllSteps.Upper, 10000.5);
}

// The deviations' view ends on whole decades, the next one when a deviation
// lies within a twentieth of a decade of an end, so that none sits on the
// panel's edge.
struct TDecadesCase {
  const char* Name;
  std::vector<double> Deviations;
  TRange Decades;
};

class DecadesTest : public testing::TestWithParam<TDecadesCase> {};

TEST_P(DecadesTest, KeepsEveryDeviationOffTheEdges) {
  std::vector<TIterationStep> steps;
  for (const double deviation : GetParam().Deviations) {
    steps.push_back({static_cast<int>(steps.size()) + 1, 6, 6, deviation});
  }
  const plot::TRange view = plot::FitConvergence(steps).Deviations;
  EXPECT_NEAR(std::log10(view.Lower), GetParam().Decades.Lower, 1e-9);
  EXPECT_NEAR(std::log10(view.Upper), GetParam().Decades.Upper, 1e-9);
}

const TDecadesCase DecadesCases[] = {
    {"OneOnABoundary", {1}, {-1, 1}},
    {"BothOnBoundaries", {1, 1e-3}, {-4, 1}},
    {"InsideDecades", {0.5, 0.002}, {-3, 0}},
    {"JustBelowABoundary", {std::pow(10.0, -0.04)}, {-1, 1}},
    {"FarEnoughBelowABoundary", {std::pow(10.0, -0.06)}, {-1, 0}},
    {"JustAboveABoundary", {std::pow(10.0, -2.96)}, {-4, -2}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DecadesTest, testing::ValuesIn(DecadesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
