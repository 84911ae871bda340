#include "equation/general_iteration.h"

#include <cmath>
#include <limits>
#include <string>

#include "equation/errors.h"

namespace equation {

namespace {

// The error of a new x that is not a finite double: a NaN, or beyond the
// double range. Kept out of line so that NewX stays small enough to inline.
[[noreturn]] void ThrowNotFinite(double x) {
  if (std::isnan(x)) {
    throw TInvalidOperationError();
  }
  throw rootfinder::TOverflowError();
}

// A new x rounded once to double; it must be a finite double (a NaN stays
// a NaN in the rounding).
double NewX(long double extended) {
  const auto x = static_cast<double>(extended);
  if (!std::isfinite(x)) [[unlikely]] {
    ThrowNotFinite(x);
  }
  return x;
}

}  // namespace

void CheckMethodOptions(TMethod method, const TMethodOptions& options) {
  if (options.MaxSteps < 1 || options.MaxSteps > MaxMethodStepLimit) {
    throw TMethodOptionsError("Наибольшее число шагов должно быть от 1 до " +
                              std::to_string(MaxMethodStepLimit));
  }
  if (MethodRow(method).ReadsLambda && (!std::isfinite(options.Lambda) || options.Lambda == 0)) {
    throw TMethodOptionsError("Параметр релаксации λ должен быть конечным числом, не равным 0");
  }
}

double MethodStep(TMethod method, const TPhiMap& phi, double lambda, double x0) {
  const long double e0 = x0;
  switch (method) {
    case TMethod::Simple:
      return NewX(phi.Value(x0));
    case TMethod::Relaxation: {
      const long double e1 = NewX(phi.Value(x0));
      return NewX((1.0L - lambda) * e0 + static_cast<long double>(lambda) * e1);
    }
    case TMethod::Steffensen: {
      const double x1 = NewX(phi.Value(x0));
      const double x2 = NewX(phi.Value(x1));
      const long double e1 = x1;
      const long double e2 = x2;
      const long double denominator = e2 - 2.0L * e1 + e0;
      if (denominator == 0) {
        return x2;
      }
      const long double difference = e1 - e0;
      return NewX(e0 - difference * difference / denominator);
    }
  }
  return NewX(std::numeric_limits<double>::quiet_NaN());  // not reached
}

rootfinder::TIterationOutcome RunIteration(const rootfinder::TIterationInput& input,
                                           const TPhiMap& phi, TMethod method,
                                           const TMethodOptions& options,
                                           const rootfinder::TStepCallback& onStep) {
  CheckMethodOptions(method, options);
  double x0 = input.StartValue;
  std::int32_t n = 0;
  while (true) {
    const double x1 = MethodStep(method, phi, options.Lambda, x0);
    ++n;
    // Both are finite doubles, so the difference is within long double's
    // range; only its rounding may leave double's.
    const double deviation =
        NewX(std::fabs(static_cast<long double>(x1) - static_cast<long double>(x0)));
    onStep(rootfinder::TIterationStep{n, x0, x1, deviation});
    x0 = x1;
    const bool inInterval = x1 <= input.IntervalEnd && x1 >= input.IntervalStart;
    if (!(deviation > input.Tolerance && inInterval)) {
      return rootfinder::TIterationOutcome{x1, n, inInterval};
    }
    if (n == options.MaxSteps) {
      throw rootfinder::TStepLimitError(options.MaxSteps);
    }
  }
}

}  // namespace equation
