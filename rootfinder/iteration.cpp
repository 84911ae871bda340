#include "rootfinder/iteration.h"

#include <cmath>

#include "rootfinder/errors.h"

namespace rootfinder {

double Phi(double x) {
  // The conditions the x87 would trap on are tested explicitly, so the
  // process's floating-point exception masks never need to change.
  if (x == 0.0) {
    throw TDivisionByZeroError();
  }
  // 24/x cannot leave the extended range for any finite double x.
  const long double extended = 10.0L - 24.0L / static_cast<long double>(x);
  const auto result = static_cast<double>(extended);
  if (std::isinf(result)) {
    throw TOverflowError();
  }
  return result;
}

TIterationOutcome RunSimpleIteration(const TIterationInput& input, const TStepCallback& onStep) {
  double x0 = input.StartValue;
  std::int32_t n = 0;
  while (true) {
    const double x1 = Phi(x0);
    ++n;
    // x1 is near 10 whenever x0 is large, so the difference stays finite.
    const auto deviation =
        static_cast<double>(std::fabs(static_cast<long double>(x1) - static_cast<long double>(x0)));
    onStep(TIterationStep{n, x0, x1, deviation});
    x0 = x1;
    const bool inInterval = x1 <= input.IntervalEnd && x1 >= input.IntervalStart;
    if (!(deviation > input.Tolerance && inInterval)) {
      return TIterationOutcome{x1, n, inInterval};
    }
    if (n == MaxStepCount) {
      throw TStepLimitError(MaxStepCount);
    }
  }
}

}  // namespace rootfinder
