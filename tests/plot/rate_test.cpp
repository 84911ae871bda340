/*
 * Checks the rate of convergence that plot::EstimateRate reads off a run's steps: the quotient of
 * the last two deviations, and 24/x² at the last iterate. Whole runs from StepsOf must bring both
 * figures towards 2/3, while hand-written steps pin exact values. The last table feeds runs too
 * short or too extreme and checks that each figure is left empty independently of the other.
 */
#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using geometry_test::Denormal;
using geometry_test::WorkedExample;
using rootfinder::TIterationStep;

// RATE

TEST(RateEstimate, WorkedExampleIsNearTwoThirds) {
  const auto estimate = plot::EstimateRate(StepsOf(WorkedExample));
  ASSERT_TRUE(estimate.ObservedRatio);
  ASSERT_TRUE(estimate.Derivative);
  EXPECT_NEAR(*estimate.ObservedRatio, 0.673, 5e-4);
  EXPECT_NEAR(*estimate.Derivative, 0.670, 5e-4);
  EXPECT_NEAR(estimate.LastX, 5.984703, 5e-7);
}

TEST(RateEstimate, TendsToTwoThirdsAsTheRunNearsSix) {
  double previousError = 1;
  for (const double tolerance : {1e-2, 1e-4, 1e-6, 1e-8}) {
    const auto estimate = plot::EstimateRate(StepsOf({0, 10, tolerance, 5}));
    ASSERT_TRUE(estimate.ObservedRatio && estimate.Derivative) << tolerance;
    const double error = std::fabs(*estimate.ObservedRatio - 2.0 / 3);
    EXPECT_LT(error, previousError) << tolerance;
    // A last step of size d leaves about 2d to go, as (2/3) / (1 - 2/3) = 2, and 24/x² changes by
    // about 0.22 per unit of x near 6. The error is thus near 0.44 of the tolerance, well inside
    // this bound.
    EXPECT_LT(std::fabs(*estimate.Derivative - 2.0 / 3), 2 * tolerance) << tolerance;
    previousError = error;
  }
  EXPECT_LT(previousError, 1e-7);
}

// Near a fixed point x* the deviations shrink by |Phi'(x*)| = 24/x*^2 per
// step: 2/3 at 6, 3/2 at 4, where they grow.
struct TRateValueCase {
  const char* Name;
  std::vector<TIterationStep> Steps;
  double Ratio;
  double Derivative;
};

class RateValueTest : public testing::TestWithParam<TRateValueCase> {};

TEST_P(RateValueTest, IsTheLastQuotientAndTwentyFourOverXSquared) {
  const auto estimate = plot::EstimateRate(GetParam().Steps);
  ASSERT_TRUE(estimate.ObservedRatio && estimate.Derivative);
  EXPECT_DOUBLE_EQ(*estimate.ObservedRatio, GetParam().Ratio);
  EXPECT_DOUBLE_EQ(*estimate.Derivative, GetParam().Derivative);
  EXPECT_EQ(Exact(estimate.LastX), Exact(GetParam().Steps.back().X1));
}

// In the last row 1/4 = 0.25 and 24/2² = 6: the earlier quotient 4/8 and the step's X0 of 5 must
// not enter.
const TRateValueCase RateValueCases[] = {
    {"AtSixTwoThirds", {{1, 6, 6, 0.3}, {2, 6, 6, 0.2}}, 2.0 / 3, 2.0 / 3},
    {"AtFourThreeHalves", {{1, 4, 4, 0.2}, {2, 4, 4, 0.3}}, 1.5, 1.5},
    {"TheLastTwoStepsCount", {{1, 5, 5, 8}, {2, 5, 5, 4}, {3, 5, 2, 1}}, 0.25, 6},
};

INSTANTIATE_TEST_SUITE_P(Rows, RateValueTest, testing::ValuesIn(RateValueCases),
                         [](const auto& info) { return std::string(info.param.Name); });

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

// A ratio needs two steps and a nonzero deviation to divide by, and either figure must be finite.
// 1e300 over Denormal overflows, so there is no ratio; 1e-160 squared is about 1e-320, and 24 over
// that overflows too.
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
