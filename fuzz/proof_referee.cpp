// The proof fuzzer's program values and its judge: g and g' as the program
// forms them, and in balls at a point, over an interval and at the
// program's own precision.

#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "equation/formula_failure.h"
#include "equation/general_iteration.h"
#include "proof_checks.h"
#include "rootfinder/errors.h"

namespace fuzz {

using equation::TMethod;
using equation::proof::TBall;
using equation::proof::TBallResult;
using equation::proof::TEnclosure;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// A few of the smallest steps between doubles: the final rounding of a
// value that lands among the subnormal doubles.
constexpr double Tiny = 0x1p-1070;

TBallsAt FromResult(const TBallResult& result) {
  TBallsAt at;
  at.Value = result.ValueEnclosure;
  at.Slope = result.DerivativeEnclosure;
  at.G = result.Value;
  at.Derivative = result.Derivative;
  return at;
}

TBallsAt Evaluate(const equation::proof::TBallMap& map, arb_srcptr x, slong bits) {
  TBallResult result;
  map.Evaluate(x, bits, result);
  return FromResult(result);
}

TBallsAt AtPoint(const equation::proof::TBallMap& map, double x, slong bits) {
  TBall point;
  arb_set_d(point.get(), x);
  return Evaluate(map, point.get(), bits);
}

// At 256 bits, and again at 2048 where 256 leave a part unknown.
TBallsAt Decided(const equation::proof::TBallMap& map, double x) {
  TBallsAt at = AtPoint(map, x, 256);
  if (at.Value == TEnclosure::Unknown || at.Slope == TEnclosure::Unknown) {
    at = AtPoint(map, x, 2048);
  }
  return at;
}

// What the program's rounding may add to a value the 64-bit ball holds:
// RoundingFactor times the ball's radius, and the last place of a double.
double ProgramError(const TBall& ball) {
  const double radius = mag_get_d(arb_radref(ball.get()));
  return RoundingFactor * radius + 0x1p-52 * AbsUpper(ball) + Tiny;
}

}  // namespace

equation::proof::TProofBudget FuzzBudget() {
  equation::proof::TProofBudget budget;
  budget.MaxBoxes = 400;
  budget.MaxTime = std::chrono::hours(1);
  return budget;
}

TProgramAt ProgramAt(const TProofCase& c, double x) {
  TProgramAt at;
  std::feclearexcept(FE_UNDERFLOW);
  try {
    at.G = equation::MethodStep(c.Method, equation::TFormulaMap(c.Phi), c.Lambda, x);
  } catch (const rootfinder::TComputeError&) {
  }
  try {
    const double slope = c.Phi.EvaluateWithDerivative(x).Derivative;
    switch (c.Method) {
      case TMethod::Simple:
        at.Slope = slope;
        break;
      case TMethod::Relaxation:
        // (1 - lambda) + lambda phi', formed as the step forms its value.
        at.Slope =
            static_cast<double>((1.0L - c.Lambda) + static_cast<long double>(c.Lambda) * slope);
        break;
      case TMethod::Steffensen:
      case TMethod::Newton:
        break;  // the fuzzer proves no map of Steffensen's or Newton's
    }
  } catch (const rootfinder::TComputeError&) {
  }
  if (at.Slope && !std::isfinite(*at.Slope)) {
    at.Slope.reset();
  }
  at.Underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
  return at;
}

TProgramAt ProgramPhiAt(const TProofCase& c, double x) {
  TProgramAt at;
  std::feclearexcept(FE_UNDERFLOW);
  try {
    at.G = c.Phi.Evaluate(x);
  } catch (const rootfinder::TComputeError&) {
  }
  at.Underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
  return at;
}

TReferee::TReferee(const TProofCase& c)
    : Case_(c),
      G_(equation::proof::MakeBallMap(c.Phi, c.Method, c.Lambda)),
      Phi_(equation::proof::MakeBallMap(c.Phi, TMethod::Simple, 1)) {}

TBallsAt TReferee::Exact(double x) const { return Decided(*G_, x); }

TBallsAt TReferee::At(double x, slong bits) const { return AtPoint(*G_, x, bits); }

TBallsAt TReferee::PhiExact(double x) const { return Decided(*Phi_, x); }

TBallsAt TReferee::RootFunctionOver(double low, double high) const {
  equation::proof::TArf from;
  equation::proof::TArf to;
  arf_set_d(from.get(), low);
  arf_set_d(to.get(), high);
  TBall box;
  arb_set_interval_arf(box.get(), from.get(), to.get(), 256);
  TBallsAt f = Evaluate(*Phi_, box.get(), 256);
  // x - phi(x) over the box lies in box - phi(box), and 1 - phi' in 1 - phi'(box).
  arb_sub(f.G.get(), box.get(), f.G.get(), 256);
  arb_neg(f.Derivative.get(), f.Derivative.get());
  arb_add_ui(f.Derivative.get(), f.Derivative.get(), 1, 256);
  return f;
}

double TReferee::PhiRounding(double x, const TProgramAt& at) const {
  const TBallsAt phi = AtPoint(*Phi_, x, 64);
  return phi.Value == TEnclosure::Enclosed && !at.Underflow ? ProgramError(phi.G) : Infinity;
}

TRounding TReferee::Rounding(double x, const TProgramAt& at) const {
  const TBallsAt phi = AtPoint(*Phi_, x, 64);
  TRounding rounding{Infinity, Infinity};
  if (phi.Value != TEnclosure::Enclosed || at.Underflow) {
    return rounding;
  }
  const double valueError = ProgramError(phi.G);
  const double slopeError =
      phi.Slope == TEnclosure::Enclosed ? ProgramError(phi.Derivative) : Infinity;
  switch (Case_.Method) {
    case TMethod::Simple:
      rounding = {valueError, slopeError};
      break;
    case TMethod::Relaxation: {
      // (1 - lambda) x + lambda phi in long double, rounded to double: a
      // few last places of long double of each term and one of double of
      // the sum, which is at most the sum of the terms.
      const double lambda = std::fabs(Case_.Lambda);
      const double complement = std::fabs(1.0 - Case_.Lambda) * (1 + 0x1p-52);
      const double terms = complement * std::fabs(x) + lambda * AbsUpper(phi.G);
      rounding.Value = lambda * valueError + 0x1p-51 * terms + Tiny;
      const double slopeTerms = complement + lambda * AbsUpper(phi.Derivative);
      rounding.Slope = lambda * slopeError + 0x1p-51 * slopeTerms + Tiny;
      break;
    }
    case TMethod::Steffensen:
    case TMethod::Newton:
      break;
  }
  return rounding;
}

double Lower(const TBall& ball) { return equation::proof::LowerDouble(ball.get()); }

double Upper(const TBall& ball) { return equation::proof::UpperDouble(ball.get()); }

double AbsLower(const TBall& ball) {
  if (!arb_is_finite(ball.get())) {
    return 0;
  }
  equation::proof::TArf bound;
  arb_get_abs_lbound_arf(bound.get(), ball.get(), 64);
  return equation::proof::DownToDouble(bound.get());
}

double AbsUpper(const TBall& ball) {
  if (!arb_is_finite(ball.get())) {
    return Infinity;
  }
  equation::proof::TArf bound;
  arb_get_abs_ubound_arf(bound.get(), ball.get(), 64);
  return equation::proof::UpToDouble(bound.get());
}

double Distance(double v, double low, double high) {
  if (v < low) {
    return low - v;
  }
  return v > high ? v - high : 0;
}

std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g (%a)", value, value);
  return buffer;
}

std::string Describe(const TProofCase& c) {
  std::string text = "phi(x) = " + c.Phi.Text();
  switch (c.Method) {
    case TMethod::Simple:
      text += ", simple";
      break;
    case TMethod::Relaxation:
      text += ", relaxation, lambda = " + Number(c.Lambda);
      break;
    case TMethod::Steffensen:
      text += ", Steffensen";
      break;
    case TMethod::Newton:
      text += ", Newton";
      break;
  }
  return text + ", [a, b] = [" + Number(c.A) + ", " + Number(c.B) + "]";
}

std::string Describe(const TProofCase& c, double x) { return Describe(c) + ", x = " + Number(x); }

}  // namespace fuzz
