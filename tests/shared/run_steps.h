#pragma once

#include <gtest/gtest.h>

#include <vector>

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

// Every field of a step as expected, exactly.
inline void ExpectSameStep(const rootfinder::TIterationStep& actual,
                           const rootfinder::TIterationStep& expected) {
  EXPECT_EQ(actual.Number, expected.Number);
  EXPECT_EQ(actual.X0, expected.X0);
  EXPECT_EQ(actual.X1, expected.X1);
  EXPECT_EQ(actual.Deviation, expected.Deviation);
}
