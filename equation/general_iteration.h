#pragma once

#include <cstdint>

#include "equation/errors.h"
#include "equation/methods.h"
#include "rootfinder/iteration.h"

namespace equation {

// THE GENERAL SOLVERS
// The iteration of RunSimpleIteration for any phi, by any of the methods
// (methods.h).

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
// the method (lambda is checked for a method that reads it only).
void CheckMethodOptions(TMethod method, const TMethodOptions& options);

// The x one step of the method takes x0 to, g(x0) for the map g of its row,
// as RunIteration's step forms it:
//   Simple      phi(x0);
//   Relaxation  (1 - lambda) x0 + lambda phi(x0), formed in long double;
//   Steffensen  x1 = phi(x0), x2 = phi(x1) and Aitken's extrapolation
//               x0 - (x1 - x0)^2 / (x2 - 2 x1 + x0), formed in long double,
//               or x2 when that denominator is 0 (x0, x1, x2 equally
//               spaced, or all equal), the simple iteration's second step;
//   Newton      x0 - f(x0) / f'(x0) for f(x) = x - phi(x), f'(x) = 1 - phi'(x)
//               from one evaluation of phi and its derivative
//               (ValueAndDerivative), formed in long double; an f'(x0) of 0
//               throws TDivisionByZeroError, one that is not finite
//               TInvalidOperationError (NaN) or TOverflowError, each naming
//               x0 with phi's separator: "Деление на ноль в шаге метода
//               Ньютона: f′(x) = 1 − φ′(x) = 0 при x = 1".
// lambda is read by a method whose row says so only. Throws what phi
// throws, TOverflowError for a new x beyond the double range and
// TInvalidOperationError when phi gives a NaN.
double MethodStep(TMethod method, const TPhiMap& phi, double lambda, double x0);

// Iterates from input.StartValue by the method. Each step is handed to onStep
// before the stop test: its number, x0, the new x as X1 and the deviation
// |X1 - X0| formed in long double and rounded once. The run goes on while the
// deviation exceeds the tolerance and X1 lies in [IntervalStart,
// IntervalEnd], exactly as RunSimpleIteration's; with TMethod::Simple, Phi
// and the default options, the steps, the outcome and the errors are
// RunSimpleIteration's. A step is MethodStep's: a Steffensen step is one
// step, from x0 to Aitken's value.
//
// Throws TMethodOptionsError for options outside their ranges (before any
// step), whatever phi throws, TOverflowError when a new x or a deviation is
// beyond the double range, TInvalidOperationError when phi gives a NaN, and
// TStepLimitError after MaxSteps steps; the steps reported before an error
// stay reported.
rootfinder::TIterationOutcome RunIteration(const rootfinder::TIterationInput& input,
                                           const TPhiMap& phi, TMethod method,
                                           const TMethodOptions& options,
                                           const rootfinder::TStepCallback& onStep);

}  // namespace equation
