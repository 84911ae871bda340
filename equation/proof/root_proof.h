#pragma once

#include <cstdint>

#include "equation/formula.h"
#include "equation/proof/map_proof.h"

namespace equation::proof {

// THE CERTIFIED ROOT
// A root x* of x = phi(x) near the answer x of a run, proven by the
// Krawczyk operator on f(x) = x - phi(x) over balls: if, for a ball X around
// a point m and C near 1/f'(m),
//   K(X) = m - C f(m) + (1 - C f'(X)) (X - m)
// lies inside X, then X holds exactly one root, and it lies in K(X). Every
// method's map has phi's fixed points for its own (the relaxed map's are
// the same; Steffensen's map is not defined at them), so the root is
// proven for phi.
struct TRootProof {
  enum class TOutcome : std::uint8_t {
    Proven,       // exactly one root in [Low, High]
    NotEnclosed,  // phi or phi' could not be enclosed near x (a pole, the end of a domain)
    NotIsolated,  // f' = 1 - phi' holds 0 near x: a multiple root, or phi' = 1 there
    NotFound,     // no ball around x could be shown to hold a root
  };
  TOutcome Outcome = TOutcome::NotFound;
  double Low = 0;   // the enclosure, rounded outward to doubles; Low = High
  double High = 0;  // when the root is that double exactly
  // |x - x*| <= Error, rounded up.
  double Error = 0;
};

// Proves a root near x, a finite double, at the precision in bits.
TRootProof ProveRoot(const TFormula& phi, double x, long precision = 128);

// Whether the root is the only one on the map proof's [a, b]: it lies
// there, and the sufficient condition is proven there for a map whose fixed
// points are phi's, so that the map has exactly one there.
bool IsOnlyRootOn(const TRootProof& root, const TMapProof& map);

}  // namespace equation::proof
