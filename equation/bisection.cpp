#include "equation/bisection.h"

#include <cmath>

#include "equation/errors.h"
#include "equation/general_iteration.h"
#include "rootfinder/errors.h"

namespace equation {

namespace {

// The sign of f(x) = x - phi(x): -1, 0 or 1. Comparing x with phi(x) needs
// no subtraction that could leave the double range.
int SignOfF(const TPhiMap& phi, double x) {
  const double value = phi.Value(x);
  if (std::isnan(value)) {
    throw TInvalidOperationError();
  }
  return x > value ? 1 : (x < value ? -1 : 0);
}

// The midpoint of [low, high], formed in long double (the sum of two
// doubles cannot leave its range) and rounded once.
double Midpoint(double low, double high) {
  return static_cast<double>((static_cast<long double>(low) + high) / 2);
}

}  // namespace

rootfinder::TIterationOutcome RunBisection(const rootfinder::TIterationInput& input,
                                           const TPhiMap& phi, std::int32_t maxSteps,
                                           const rootfinder::TStepCallback& onStep) {
  CheckMethodOptions(TMethod::Simple, TMethodOptions{maxSteps, 1});
  double low = input.IntervalStart;
  double high = input.IntervalEnd;
  if (!(std::isfinite(low) && std::isfinite(high) && low <= high)) {
    throw TMethodNotApplicableError("Метод деления пополам неприменим: a > b");
  }
  const int lowSign = SignOfF(phi, low);
  if (lowSign == 0) {
    return {low, 0, true};
  }
  const int highSign = SignOfF(phi, high);
  if (highSign == 0) {
    return {high, 0, true};
  }
  if (lowSign == highSign) {
    throw TMethodNotApplicableError(
        "Метод деления пополам неприменим: f(a) и f(b) одного знака, f(x) = x − φ(x)");
  }
  double previous = low;
  for (std::int32_t n = 1;; ++n) {
    const double middle = Midpoint(low, high);
    const int sign = SignOfF(phi, middle);
    const auto deviation =
        static_cast<double>(std::fabs(static_cast<long double>(middle) - previous));
    onStep(rootfinder::TIterationStep{n, previous, middle, deviation});
    const bool halved = middle == low || middle == high;
    if (sign == 0 || halved || static_cast<long double>(high) - low <= 2.0L * input.Tolerance) {
      return {middle, n, true};
    }
    if (n == maxSteps) {
      throw rootfinder::TStepLimitError(maxSteps);
    }
    (sign == lowSign ? low : high) = middle;
    previous = middle;
  }
}

}  // namespace equation
