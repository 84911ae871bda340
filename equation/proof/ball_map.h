#pragma once

#include <memory>

#include "equation/methods.h"
#include "equation/proof/ball_formula.h"

namespace equation::proof {

// THE MAP THAT IS ITERATED
// x <- g(x), g the map of a method's row (methods.h), over balls: its value
// and derivative on a ball of x, with the enclosures of TBallFormula.
class TBallMap {
 public:
  virtual ~TBallMap() = default;
  TBallMap(const TBallMap&) = delete;
  TBallMap& operator=(const TBallMap&) = delete;

  // g(X) and g'(X) for the ball X, at the precision in bits.
  virtual void Evaluate(arb_srcptr x, slong precision, TBallResult& result) const = 0;

 protected:
  TBallMap() = default;
};

// g of a method for phi:
//   Simple      g = phi;
//   Relaxation  g(x) = (1 - lambda) x + lambda phi(x), lambda as the double given;
//   Steffensen  g(x) = x - (phi(x) - x)^2 / (phi(phi(x)) - 2 phi(x) + x), and
//               phi(phi(x)) where that denominator is exactly 0, as the
//               method's step takes it; its derivative is not formed there.
//               The denominator is 0 at every fixed point of phi, so no
//               ball around one encloses g;
//   Newton      g(x) = x - (x - phi(x)) / (1 - phi'(x)), not formed where
//               1 - phi' may be 0; its derivative, which needs phi'', is not
//               formed at all (DerivativeEnclosure is never Enclosed).
// The map keeps phi's compiled program, not phi itself.
std::unique_ptr<TBallMap> MakeBallMap(const TFormula& phi, TMethod method, double lambda);

}  // namespace equation::proof
