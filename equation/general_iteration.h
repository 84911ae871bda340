#pragma once

#include <cstdint>
#include <functional>

#include "equation/errors.h"
#include "rootfinder/iteration.h"

namespace equation {

// THE GENERAL SOLVERS
// The iteration of RunSimpleIteration for any phi, and two ways to speed it.

enum class TMethod {
  Simple,      // x <- phi(x)
  Relaxation,  // x <- (1 - lambda) x + lambda phi(x), formed in long double
  Steffensen,  // x1 = phi(x0), x2 = phi(x1), then Aitken's extrapolation
};

inline constexpr std::int32_t MaxMethodStepLimit = 1'000'000;

struct TMethodOptions {
  // A run that has made this many steps and would still go on fails with
  // TStepLimitError(MaxSteps). From 1 to MaxMethodStepLimit.
  std::int32_t MaxSteps = rootfinder::MaxStepCount;
  // The relaxation parameter: finite and not 0 (which would never move x).
  // Only the relaxation method reads it.
  double Lambda = 1;
};

// Throws TMethodOptionsError when the options are outside their ranges for
// the method (lambda is checked for the relaxation method only).
void CheckMethodOptions(TMethod method, const TMethodOptions& options);

// The x one step of the method takes x0 to, as RunIteration's step forms it
// (lambda is read by the relaxation method only). Throws what phi throws,
// TOverflowError for a new x beyond the double range and
// TInvalidOperationError when phi gives a NaN.
double MethodStep(TMethod method, const std::function<double(double)>& phi, double lambda,
                  double x0);

// Iterates from input.StartValue by the method. Each step is handed to onStep
// before the stop test: its number, x0, the new x as X1 and the deviation
// |X1 - X0| formed in long double and rounded once. The run goes on while the
// deviation exceeds the tolerance and X1 lies in [IntervalStart,
// IntervalEnd], exactly as RunSimpleIteration's; with TMethod::Simple, Phi
// and the default options, the steps, the outcome and the errors are
// RunSimpleIteration's.
//
// A Steffensen step from x0 forms x1 = phi(x0) and x2 = phi(x1) and reports
// x0 -> x0 - (x1 - x0)^2 / (x2 - 2 x1 + x0), formed in long double; when that
// denominator is 0 (x0, x1, x2 equally spaced, or all equal) it takes x2,
// the simple iteration's second step.
//
// Throws TMethodOptionsError for options outside their ranges (before any
// step), whatever phi throws, TOverflowError when a new x or a deviation is
// beyond the double range, TInvalidOperationError when phi gives a NaN, and
// TStepLimitError after MaxSteps steps; the steps reported before an error
// stay reported.
rootfinder::TIterationOutcome RunIteration(const rootfinder::TIterationInput& input,
                                           const std::function<double(double)>& phi, TMethod method,
                                           const TMethodOptions& options,
                                           const rootfinder::TStepCallback& onStep);

}  // namespace equation
