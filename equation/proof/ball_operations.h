#pragma once

// The steps of TBallFormula::Evaluate: one operation of the formula over
// balls, its value and, while the derivative is still formed, its
// derivative.

#include "equation/formula.h"
#include "equation/proof/ball.h"
#include "equation/proof/ball_formula.h"

namespace equation::proof {

struct TOperationContext {
  slong Precision = 64;
  // The first failure of the derivative; once it has failed, the
  // derivatives are no longer formed (the values still are).
  TEnclosure Derivative = TEnclosure::Enclosed;

  [[nodiscard]] bool FormsDerivative() const { return Derivative == TEnclosure::Enclosed; }
  void FailDerivative(TEnclosure why) {
    if (Derivative == TEnclosure::Enclosed) {
      Derivative = why;
    }
  }
};

// Replaces u by function(u), with its derivative. Returns whether the value
// was formed (u is then unchanged when it was not).
TEnclosure ApplyBallFunction(TFunction function, TBallDual& u, TOperationContext& context);

// Replaces u by u op v, with its derivative.
TEnclosure ApplyBallBinary(TBinaryOp op, TBallDual& u, const TBallDual& v,
                           TOperationContext& context);

// base^exponent where the program's pow forms it: any base to a whole
// exact exponent (but 0 to a negative one), a positive base to any
// exponent, 0 to a positive one.
TEnclosure RaiseToPower(arb_ptr result, arb_srcptr base, arb_srcptr exponent, slong precision);

// Whether a value lies within the range of the program's long double, in
// which it forms every value: Unknown where the ball reaches past it (or is
// not finite), Undefined where all of it lies past it, so that the program
// overflows at every point. Also what keeps the balls' numbers from growing
// without bound, which the functions of such numbers (a sine needs pi to as
// many bits as its argument has before the point) could not afford.
TEnclosure WithinProgramRange(arb_srcptr value);

// A derivative that fails at every point of the ball only where its
// factor du is not 0 there; where du may be 0 somewhere, the program's
// convention forms it there, so the failure is only possible.
inline TEnclosure WhereFactorNonzero(TEnclosure why, arb_srcptr du) {
  return why == TEnclosure::Undefined && arb_contains_zero(du) ? TEnclosure::Unknown : why;
}

}  // namespace equation::proof
