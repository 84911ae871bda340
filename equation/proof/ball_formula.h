#pragma once

#include <cstdint>
#include <vector>

#include "equation/formula.h"
#include "equation/proof/ball.h"

namespace equation::proof {

// How much of a function one evaluation over a ball X tells.
enum class TEnclosure : std::uint8_t {
  // Formed at every point of X, and the ball holds every value there.
  Enclosed,
  // Not formed at any point of X: an operation's operand lies wholly
  // outside where the operation is defined (for an exact X, a single point:
  // the formula fails there).
  Undefined,
  // Perhaps not formed somewhere on X: a pole or an end of the domain may
  // lie inside it, or the balls are too wide to tell.
  Unknown,
};

// phi(X) and phi'(X), and how far each is known. Derivative is meaningful
// only when DerivativeEnclosure is Enclosed, Value only when
// ValueEnclosure is; the derivative is never Enclosed when the value is not.
struct TBallResult {
  TBall Value;
  TBall Derivative;
  TEnclosure ValueEnclosure = TEnclosure::Enclosed;
  TEnclosure DerivativeEnclosure = TEnclosure::Enclosed;
};

// phi of a formula over balls: value and first derivative in forward mode,
// each operation rounded outward by Arb, so that for every x of the ball X
// the value ball holds phi(x) and the derivative ball holds phi'(x). The
// function is the formula's as written: its decimal numbers as the program
// reads them (doubles), pi and e exact. Where the program's derivative
// makes a choice (abs'(0) = 0; a function of a sub-formula whose derivative
// is 0 has derivative 0), the balls make the same one, so phi' is the
// derivative TFormula::EvaluateWithDerivative forms, wherever that is
// formed. A ball on which an operation is not defined everywhere (the root
// or logarithm of a ball reaching 0 or below, a division by a ball holding
// 0, a pole of tg or ctg, arcsin outside [-1, 1], a negative base to a
// power that is not a whole number) gives Undefined or Unknown, never a
// finite ball.
//
// An object holds its own stack of balls: one evaluation at a time.
class TBallFormula {
 public:
  explicit TBallFormula(const TFormula& formula);

  // phi and phi' at x, x.Derivative being dx/dt for the variable t of the
  // derivative (1 for phi' itself), at the precision in bits.
  void Evaluate(const TBallDual& x, slong precision, TBallResult& result) const;

 private:
  enum class TConstantKind : std::uint8_t { Exact, Pi, E };
  struct TStep {
    TFormulaInstruction Instruction;
    TConstantKind Kind = TConstantKind::Exact;
  };

  std::vector<TStep> Program_;
  mutable std::vector<TBallDual> Stack_;
};

}  // namespace equation::proof
