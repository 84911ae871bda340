/*
 * Checks Phi, which computes 10 - 24/x, and RunSimpleIteration, which applies it repeatedly,
 * passes each step to a callback and returns how the run ended. Iterate gathers both so that the
 * tests can compare the reported steps with the outcome. Where the rounding route decides the
 * result, the expected numbers are compared exactly; elsewhere a small tolerance is enough.
 */
#include "rootfinder/iteration.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "exact_double.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using rootfinder::Phi;
using rootfinder::RunSimpleIteration;
using rootfinder::TIterationInput;
using rootfinder::TIterationOutcome;
using rootfinder::TIterationStep;

struct TRun {
  std::vector<TIterationStep> Steps;
  TIterationOutcome Outcome;
};

// The outcome is assigned only when the run returns, so an exception loses the steps gathered
// here. Tests of runs that throw therefore keep their own vector outside the call.
TRun Iterate(const TIterationInput& input) {
  TRun run;
  run.Outcome =
      RunSimpleIteration(input, [&](const TIterationStep& step) { run.Steps.push_back(step); });
  return run;
}

TEST(Phi, IsRoundedOnceThroughExtendedPrecision) {
  // 24/5 is 4.8, which leaves 5.2. 4 and 6 map to themselves because x = 10 - 24/x is the same as
  // x^2 - 10x + 24 = 0, whose roots they are.
  EXPECT_EQ(Phi(5), 5.2);
  EXPECT_EQ(Phi(4), 4);
  EXPECT_EQ(Phi(6), 6);
  EXPECT_EQ(Phi(-24), 11);
  EXPECT_EQ(Phi(DBL_MAX), 10);
  // 10 - 24/3 with 24/3 exact. The rows of ExtendedPhiTest below are where
  // the route through extended precision matters.
  EXPECT_EQ(Phi(3), 2);
}

TEST(Phi, ZeroIsDivisionByZero) {
  EXPECT_THROW(Phi(0.0), rootfinder::TDivisionByZeroError);
  EXPECT_THROW(Phi(-0.0), rootfinder::TDivisionByZeroError);
}

// The threshold is 24 / DBL_MAX, about 1.335e-307. 24/1.3e-307 is about 1.846e308 and exceeds
// DBL_MAX (about 1.798e308), while 24/1.34e-307 is about 1.791e308 and fits.
TEST(Phi, OverflowsBelowTheThreshold) {
  for (const double x :
       {1e-308, -1e-308, DBL_MIN, std::numeric_limits<double>::denorm_min(), 1.3e-307}) {
    EXPECT_THROW(Phi(x), rootfinder::TOverflowError) << x;
  }
  // Just above 24 / DBL_MAX the result is still finite.
  EXPECT_TRUE(std::isfinite(Phi(1.34e-307)));
}

// Values where rounding once through extended precision and the plain
// double route, double(10 - double(24/x)), part. The comment after each row
// is what plain double gives.
struct TPhiCase {
  const char* Name;
  double X;
  double Expected;
};

class ExtendedPhiTest : public testing::TestWithParam<TPhiCase> {};

// The two routes differ only in the last digits, as in 7.668114378989711 against 7.66811437898971,
// so a check within a tolerance could pass with either of them.
TEST_P(ExtendedPhiTest, IsTheDoubleNearestTheExtendedResult) {
  EXPECT_EQ(Exact(Phi(GetParam().X)), Exact(GetParam().Expected));
}

// The double nearest 2.4 lies slightly below it, so 24/x is about 10 + 3.7e-16. Doubles near 10
// are about 1.8e-15 apart, so plain double rounds the quotient to 10 and the difference to 0; the
// 64-bit significand keeps the excess, and the result is a tiny negative number.
const TPhiCase ExtendedPhiCases[] = {
    {"NearTwoPointTwoEight", 3.1105945582443884, 2.2844332327432801},  // 2.2844332327432806
    {"TwoPointFourMissesZero", 2.4, -3.703634621210483e-16},           // 0
    {"NearSevenPointSix", 10.2921, 7.668114378989711},                 // 7.66811437898971
    {"Negative", 1.2085, -9.85932974762102},                           // -9.859329747621018
    {"NearNinePointFour", 42.7895, 9.439114736091797},                 // 9.439114736091799
};

INSTANTIATE_TEST_SUITE_P(Rows, ExtendedPhiTest, testing::ValuesIn(ExtendedPhiCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Whole runs whose every number is a literal: the steps they make and where
// they end depend on Phi and on the deviation being rounded once through
// extended precision. The comment after each row is what plain double gives.
struct TLiteralRunCase {
  const char* Name;
  // The initialisers give the lower bound, upper bound, tolerance and start value in that order:
  // {0, 10, 0.01, 5} starts at 5 and looks for a deviation of at most 0.01.
  TIterationInput Input;
  int StepCount;
  bool RootFound;
  // Filled as number, X0, X1 and deviation. Its X1 also serves as the expected LastX of the
  // outcome.
  TIterationStep LastStep;
};

class LiteralRunTest : public testing::TestWithParam<TLiteralRunCase> {};

TEST_P(LiteralRunTest, MakesTheseStepsExactly) {
  const TLiteralRunCase& row = GetParam();
  const TRun run = Iterate(row.Input);
  EXPECT_EQ(run.Outcome.StepCount, row.StepCount);
  EXPECT_EQ(run.Outcome.RootFound, row.RootFound);
  // Must be a fatal assertion, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(run.Steps.empty());
  ExpectSameStep(run.Steps.back(), row.LastStep);
  EXPECT_EQ(Exact(run.Outcome.LastX), Exact(row.LastStep.X1));
}

// In StepsPastZero the first step lands on -3.7e-16, inside [-10, 10] but 2.4 away from the start,
// so the run goes on. The next step divides by that tiny value, gives about 6.48e16 and leaves the
// interval, hence two steps and no root.
const TLiteralRunCase LiteralRunCases[] = {
    // Deviation 79100.60370337275.
    {"DeviationOfALargeStart",
     {0, 1e6, 1e6, 79110.6034},
     1,
     true,
     {1, 79110.6034, 9.999696627266529, 79100.60370337273}},
    // 2.4 -> 0, then a division by zero.
    {"StepsPastZero",
     {-10, 10, 0.01, 2.4},
     2,
     false,
     {2, -3.703634621210483e-16, 6.480120868984621e+16, 6.480120868984621e+16}},
    // 86 steps, ending at 6.000000000000002.
    {"ZeroToleranceFromHundred",
     {0, 10, 0, 100},
     87,
     true,
     {87, 6.000000000000001, 6.000000000000001, 0}},
    // 83 steps, ending at 6.000000000000002.
    {"ZeroToleranceFromSeven",
     {0, 10, 0, 7},
     85,
     true,
     {85, 6.000000000000001, 6.000000000000001, 0}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LiteralRunTest, testing::ValuesIn(LiteralRunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TRunCase {
  const char* Name;
  TIterationInput Input;
  int StepCount;
  bool RootFound;
  double LastX;  // checked to 1e-6
};

class RunSimpleIterationTest : public testing::TestWithParam<TRunCase> {};

// Checks the ending against the row, then the steps against each other: they are numbered from 1,
// each X1 is Phi of its X0, the deviation is their distance, and each step starts where the one
// before it ended.
TEST_P(RunSimpleIterationTest, EndsAsExpected) {
  const TRunCase& row = GetParam();
  const TRun run = Iterate(row.Input);
  EXPECT_EQ(run.Outcome.StepCount, row.StepCount);
  EXPECT_EQ(run.Outcome.RootFound, row.RootFound);
  EXPECT_NEAR(run.Outcome.LastX, row.LastX, 1e-6);
  // A wrong size ends the test here, before front() and back() are used. Each row expects at least
  // one step, so both exist afterwards; a new row with StepCount 0 would break that.
  ASSERT_EQ(run.Steps.size(), static_cast<std::size_t>(row.StepCount));
  EXPECT_EQ(Exact(run.Steps.back().X1), Exact(run.Outcome.LastX));
  EXPECT_EQ(Exact(run.Steps.front().X0), Exact(row.Input.StartValue));
  for (std::size_t i = 0; i < run.Steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const TIterationStep& step = run.Steps[i];
    EXPECT_EQ(step.Number, static_cast<int>(i) + 1);
    EXPECT_EQ(Exact(step.X1), Exact(Phi(step.X0)));
    EXPECT_EQ(Exact(step.Deviation), Exact(std::fabs(step.X1 - step.X0)));
    if (i > 0) {
      EXPECT_EQ(Exact(step.X0), Exact(run.Steps[i - 1].X1));
    }
  }
}

// From 3 the steps are 3 -> 2 -> -2: the first deviates by 1 and stays inside [0, 10], the second
// leaves it. The start itself is not held to the interval, so 100 goes on through 9.76. An iterate
// equal to a bound does not end the run either: 5.2 continues to 5.384615. Meeting the tolerance
// counts as a root only inside the interval, so a start at 4 with [5, 10] ends after one step
// without one.
const TRunCase RunCases[] = {
    {"Defaults", {0, 10, 0.01, 5}, 12, true, 5.984703},
    {"StartAtFour", {0, 10, 0.01, 4}, 1, true, 4},
    {"StartAtSix", {0, 10, 0.01, 6}, 1, true, 6},
    {"FourOutsideInterval", {5, 10, 0.01, 4}, 1, false, 4},
    {"LeavesBelowInterval", {0, 10, 0.01, 3}, 2, false, -2},
    {"StartAboveInterval", {0, 10, 0.01, 100}, 12, true, 6.015208},
    {"ReversedInterval", {5, 3, 0.01, 4}, 1, false, 4},
    {"ReversedIntervalAroundIterate", {7, 3, 0.01, 5}, 1, false, 5.2},
    {"LooseToleranceOneStepInside", {0, 10, 1, 5}, 1, true, 5.2},
    {"LooseToleranceOneStepOutside", {0, 5, 1, 5}, 1, false, 5.2},
    {"IterateOnUpperBoundGoesOn", {0, 5.2, 0.01, 5}, 2, false, 5.384615},
    {"NegativeToleranceLeavingInterval", {0, 10, -1, 3}, 2, false, -2},
};

INSTANTIATE_TEST_SUITE_P(Rows, RunSimpleIterationTest, testing::ValuesIn(RunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RunSimpleIteration, DefaultRunSteps) {
  const TRun run = Iterate({0, 10, 0.01, 5});
  ASSERT_EQ(run.Steps.size(), 12U);
  EXPECT_EQ(run.Steps[0].X1, 5.2);
  EXPECT_NEAR(run.Steps[1].X1, 5.384615, 1e-6);
  EXPECT_NEAR(run.Steps[11].X0, 5.977142, 1e-6);
  EXPECT_NEAR(run.Steps[11].Deviation, 0.007560985, 1e-9);
}

TEST(RunSimpleIteration, DeviationEqualToToleranceStops) {
  const double firstDeviation = 5.2 - 5.0;  // exact in double
  // The first step, 5 -> 5.2, deviates by exactly this tolerance, so equality has to stop the run.
  // With the next smaller double it takes the second step, 5.2 -> 5.384615, whose deviation of
  // about 0.185 is small enough.
  EXPECT_EQ(Iterate({0, 10, firstDeviation, 5}).Outcome.StepCount, 1);
  const double justBelow = std::nextafter(firstDeviation, 0.0);
  EXPECT_EQ(Iterate({0, 10, justBelow, 5}).Outcome.StepCount, 2);
}

TEST(RunSimpleIteration, ZeroToleranceEndsOnEqualIterates) {
  for (const double start : {5.0, 100.0, 1e300, -1e300, 4.000001, 7.5}) {
    const TRun run = Iterate({-1e308, 1e308, 0, start});
    EXPECT_LT(run.Outcome.StepCount, 1000) << start;
    EXPECT_EQ(run.Steps.back().X0, run.Steps.back().X1) << start;
    EXPECT_NEAR(run.Outcome.LastX, 6, 1e-14) << start;
  }
}

// Phi throws before the callback is reached, so a bad start value leaves nothing recorded. Both
// runs share one vector, and the second emptiness check relies on the first having held.
TEST(RunSimpleIteration, FailsBeforeReportingTheFailingStep) {
  std::vector<TIterationStep> steps;
  const auto record = [&](const TIterationStep& step) { steps.push_back(step); };
  EXPECT_THROW(RunSimpleIteration({0, 10, 0.01, 0}, record), rootfinder::TDivisionByZeroError);
  EXPECT_TRUE(steps.empty());
  EXPECT_THROW(RunSimpleIteration({0, 10, 0.01, 1e-308}, record), rootfinder::TOverflowError);
  EXPECT_TRUE(steps.empty());
}

// A deviation is an absolute value and cannot be as low as -1, and from 5 the iterates approach 6
// without leaving [0, 10], so only the step limit can end this run. The exception comes after the
// last permitted step has been reported, which is why the vector holds MaxStepCount steps.
TEST(RunSimpleIteration, UnreachableToleranceStopsAtTheStepLimit) {
  std::vector<TIterationStep> steps;
  try {
    RunSimpleIteration({0, 10, -1, 5}, [&](const TIterationStep& step) { steps.push_back(step); });
    FAIL() << "the run did not stop";
  } catch (const rootfinder::TStepLimitError& error) {
    EXPECT_EQ(error.Message(), "Заданная погрешность не достигнута за 10000 итераций");
  }
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(rootfinder::MaxStepCount));
  EXPECT_EQ(steps.back().Number, rootfinder::MaxStepCount);
  EXPECT_NEAR(steps.back().X1, 6, 1e-14);
}

}  // namespace
