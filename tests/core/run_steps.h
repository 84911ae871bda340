#pragma once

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
