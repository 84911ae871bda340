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

// The error of Newton's step where f'(x) = 1 - phi'(x) is 0 or not a
// finite number, in the words of the formula's failures: the kind, what
// failed, and the x.
[[noreturn]] void ThrowNewtonSlope(long double slope, double x,
                                   const rootfinder::TDecimalSeparator& separator) {
  const std::string where = " при x = " + rootfinder::FormatGeneral(x, separator);
  if (slope == 0) {
    throw rootfinder::TDivisionByZeroError(
        "Деление на ноль в шаге метода Ньютона: f′(x) = 1 − φ′(x) = 0" + where);
  }
  if (std::isnan(slope)) {
    throw TInvalidOperationError(
        "Недопустимая операция в шаге метода Ньютона: f′(x) = 1 − φ′(x) не число" + where);
  }
  throw rootfinder::TOverflowError(
      "Переполнение в шаге метода Ньютона: f′(x) = 1 − φ′(x) бесконечна" + where);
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

// Newton's step on f(x) = x - phi(x) from x0: x0 - f(x0) / f'(x0), with
// f'(x0) = 1 - phi'(x0) from one evaluation of phi and its derivative,
// formed in long double. A slope of 0 or one that is not a finite number
// ends the run, naming x0.
double NewtonStep(const TPhiMap& phi, double x0) {
  const TDual dual = phi.ValueAndDerivative(x0);
  const long double e0 = x0;
  const long double value = e0 - static_cast<long double>(NewX(dual.Value));
  const long double slope = 1.0L - static_cast<long double>(dual.Derivative);
  if (slope == 0 || !std::isfinite(slope)) [[unlikely]] {
    ThrowNewtonSlope(slope, x0, phi.Separator());
  }
  return NewX(e0 - value / slope);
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
    case TMethod::Newton:
      return NewtonStep(phi, x0);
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
