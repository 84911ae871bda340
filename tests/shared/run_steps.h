#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exact_double.h"
#include "rootfinder/errors.h"
#include "rootfinder/iteration.h"

// The steps a run reports, including those before an error that ends it.
inline std::vector<rootfinder::TIterationStep> StepsOf(const rootfinder::TIterationInput& input) {
  std::vector<rootfinder::TIterationStep> steps;
  try {
    rootfinder::RunSimpleIteration(
        input, [&](const rootfinder::TIterationStep& step) { steps.push_back(step); });
  } catch (const rootfinder::TComputeError&) {
  }
  return steps;
}

// Every field of a step as expected, exactly; a failure names the step
// and prints its numbers with every digit.
inline void ExpectSameStep(const rootfinder::TIterationStep& actual,
                           const rootfinder::TIterationStep& expected) {
  SCOPED_TRACE("step " + std::to_string(expected.Number));
  EXPECT_EQ(actual.Number, expected.Number);
  EXPECT_EQ(Exact(actual.X0), Exact(expected.X0));
  EXPECT_EQ(Exact(actual.X1), Exact(expected.X1));
  EXPECT_EQ(Exact(actual.Deviation), Exact(expected.Deviation));
}
