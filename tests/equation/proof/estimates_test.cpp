#include "equation/proof/estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using equation::proof::AposterioriBound;
using equation::proof::AprioriSteps;

// The count is the least n with Q^n |x1 - x0| / (1 - Q) <= eps: it
// suffices, and one step fewer does not. The worked example's Q+ (just
// above 0.96) with |x1 - x0| = 0.2 gives the counts of ln(eps 0.04 / 0.2) /
// ln 0.96: 152.24, 208.64 and 377.86 rounded up; Q = 0 needs one step
// unless x0 is already close enough.
TEST(EstimatesTest, CountsTheStepsThatSuffice) {
  struct TRow {
    double Q;
    double FirstStep;
    double Tolerance;
    double Steps;
  };
  for (const TRow row :
       {TRow{0.96000000787898898, 0.2, 0.01, 153}, TRow{0.96000000787898898, 0.2, 1e-3, 209},
        TRow{0.96000000787898898, 0.2, 1e-6, 378}, TRow{0.5, 0.01, 0.1, 0}, TRow{0, 0.5, 1, 0},
        TRow{0, 2, 1, 1}, TRow{0.9, 0, 1e-9, 0}}) {
    const double n = AprioriSteps(row.Q, row.FirstStep, row.Tolerance);
    EXPECT_EQ(n, row.Steps) << row.Q << " " << row.Tolerance;
    const auto bound = [&](double steps) {
      return std::pow(static_cast<long double>(row.Q), steps) * row.FirstStep / (1 - row.Q);
    };
    EXPECT_LE(bound(n), row.Tolerance);
    if (n > 0) {
      EXPECT_GT(bound(n - 1), row.Tolerance);
    }
  }
}

// Q / (1 - Q) |xn - xn-1|, exact where that is a double, else the double
// just above it.
TEST(EstimatesTest, BoundsTheLastStepsError) {
  EXPECT_EQ(AposterioriBound(0.5, 0.1), 0.1);
  EXPECT_EQ(AposterioriBound(0.75, 0.25), 0.75);
  // In long double from the doubles 0.96 and 0.01, within 1e-18 of exact.
  const long double q = 0.96;
  const long double step = 0.01;
  const long double exact = q / (1 - q) * step;
  EXPECT_GE(AposterioriBound(0.96, 0.01), exact * (1 - 1e-18L));
  EXPECT_LE(AposterioriBound(0.96, 0.01), exact * (1 + 1e-15L));
  EXPECT_EQ(AposterioriBound(0, 0.5), 0);
  EXPECT_EQ(AposterioriBound(0.5, 0), 0);
}

TEST(EstimatesTest, NeedsAContraction) {
  EXPECT_THROW((void)AprioriSteps(1, 0.1, 0.01), std::invalid_argument);
  EXPECT_THROW((void)AprioriSteps(0.5, 0.1, 0), std::invalid_argument);
  EXPECT_THROW((void)AposterioriBound(-0.1, 0.1), std::invalid_argument);
  EXPECT_THROW((void)AposterioriBound(0.5, NAN), std::invalid_argument);
}

}  // namespace
