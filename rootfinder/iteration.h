#pragma once

#include <cstdint>
#include <functional>
#include <limits>

namespace rootfinder {

// The solver forms Phi and the step deviation in x87 extended precision and
// rounds once to double; on x86-64 g++ that is long double.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the root finder needs long double to be the x87 80-bit extended format "
              "(64-bit significand); build with g++ or clang on x86 or x86-64");

// DATA

// What one run starts from.
struct TIterationInput {
  double IntervalStart = 0;  // a, inclusive
  double IntervalEnd = 0;    // b, inclusive
  double Tolerance = 0;      // the run stops once a step changes x by no more than this
  double StartValue = 0;     // x0 of the first step
};

// One step of a run: X1 = g(X0) for the map g it iterates (Phi here), Deviation = |X1 - X0|.
struct TIterationStep {
  std::int32_t Number = 0;  // 1 for the first step
  double X0 = 0;
  double X1 = 0;
  double Deviation = 0;
};

// How a run that did not fail ended.
struct TIterationOutcome {
  double LastX = 0;            // X1 of the last step
  std::int32_t StepCount = 0;  // at least 1
  bool RootFound = false;      // LastX lies in [IntervalStart, IntervalEnd]
};

using TStepCallback = std::function<void(const TIterationStep&)>;

// A run that has made this many steps and would still go on fails with
// TStepLimitError. No convergent run comes near it.
inline constexpr std::int32_t MaxStepCount = 10000;

// SOLVER

// The iteration function 10 - 24/x, formed in extended precision and rounded
// once to double. Phi(5) == 5.2, Phi(4) == 4.
// Throws TDivisionByZeroError for x == 0 and TOverflowError when the result
// is beyond the largest finite double (0 < |x| below about 1.3e-307).
double Phi(double x);

// Iterates x <- Phi(x) from input.StartValue. Each step is handed to onStep
// before the stop test, so the last step is reported too. The run goes on
// while the deviation exceeds the tolerance and x1 lies in the interval.
// Throws what Phi throws, and TStepLimitError after MaxStepCount steps; the
// steps reported before an error stay reported.
TIterationOutcome RunSimpleIteration(const TIterationInput& input, const TStepCallback& onStep);

}  // namespace rootfinder
