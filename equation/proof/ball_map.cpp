#include "equation/proof/ball_map.h"

#include "equation/proof/ball_operations.h"

namespace equation::proof {

namespace {

class TPhiMap final : public TBallMap {
 public:
  explicit TPhiMap(const TFormula& phi) : Phi_(phi) {}

  void Evaluate(arb_srcptr x, slong precision, TBallResult& result) const override {
    arb_set(Input_.Value.get(), x);
    arb_one(Input_.Derivative.get());
    Phi_.Evaluate(Input_, precision, result);
  }

 private:
  TBallFormula Phi_;
  mutable TBallDual Input_;
};

class TRelaxedMap final : public TBallMap {
 public:
  TRelaxedMap(const TFormula& phi, double lambda) : Phi_(phi) {
    arb_set_d(Lambda_.get(), lambda);
    arb_set_d(Complement_.get(), lambda);
    // 1 - lambda, exact: an arf holds any difference of two doubles.
    arb_sub_ui(Complement_.get(), Complement_.get(), 1, ARF_PREC_EXACT);
    arb_neg(Complement_.get(), Complement_.get());
  }

  void Evaluate(arb_srcptr x, slong precision, TBallResult& result) const override {
    arb_set(Input_.Value.get(), x);
    arb_one(Input_.Derivative.get());
    Phi_.Evaluate(Input_, precision, result);
    if (result.ValueEnclosure != TEnclosure::Enclosed) {
      return;
    }
    // (1 - lambda) x + lambda phi, and (1 - lambda) + lambda phi'.
    TBall moved;
    Multiply(result.Value.get(), result.Value.get(), Lambda_.get(), precision);
    Multiply(moved.get(), Complement_.get(), x, precision);
    Add(result.Value.get(), result.Value.get(), moved.get(), precision);
    if (result.DerivativeEnclosure == TEnclosure::Enclosed) {
      Multiply(result.Derivative.get(), result.Derivative.get(), Lambda_.get(), precision);
      Add(result.Derivative.get(), result.Derivative.get(), Complement_.get(), precision);
    }
  }

 private:
  TBallFormula Phi_;
  TBall Lambda_;
  TBall Complement_;
  mutable TBallDual Input_;
};

class TSteffensenMap final : public TBallMap {
 public:
  explicit TSteffensenMap(const TFormula& phi) : Phi_(phi) {}

  void Evaluate(arb_srcptr x, slong precision, TBallResult& result) const override;

 private:
  TBallFormula Phi_;
  mutable TBallDual Input_;
  mutable TBallResult First_;  // y = phi(x), y'
};

// g' = 1 - (2 d d' - (d^2 / D) D') / D for d = y - x, D = z - 2y + x, with
// d' = y' - 1 and D' = z' - 2y' + 1, into slope (which may be z').
void SteffensenSlope(arb_srcptr y1, arb_srcptr z1, arb_srcptr d, arb_srcptr ratio,
                     arb_srcptr denominator, arb_ptr slope, slong precision) {
  TBall dd;
  TBall dD;
  AddInteger(dd.get(), y1, -1, precision);
  Subtract(dD.get(), z1, y1, precision);
  Subtract(dD.get(), dD.get(), dd.get(), precision);
  TBall sum;
  TBall term;
  Multiply(sum.get(), d, dd.get(), precision);
  arb_mul_2exp_si(sum.get(), sum.get(), 1);
  Multiply(term.get(), ratio, dD.get(), precision);
  Subtract(sum.get(), sum.get(), term.get(), precision);
  Divide(sum.get(), sum.get(), denominator, precision);
  arb_neg(sum.get(), sum.get());
  AddInteger(slope, sum.get(), 1, precision);
}

void TSteffensenMap::Evaluate(arb_srcptr x, slong precision, TBallResult& result) const {
  arb_set(Input_.Value.get(), x);
  arb_one(Input_.Derivative.get());
  Phi_.Evaluate(Input_, precision, First_);
  if (First_.ValueEnclosure != TEnclosure::Enclosed) {
    result.ValueEnclosure = result.DerivativeEnclosure = First_.ValueEnclosure;
    return;
  }
  // z = phi(y), with z' = phi'(y) y' by the chain rule: y carries y'.
  Input_.Value = First_.Value;
  Input_.Derivative = First_.Derivative;
  Phi_.Evaluate(Input_, precision, result);
  if (result.ValueEnclosure != TEnclosure::Enclosed) {
    return;
  }
  TEnclosure derivative = First_.DerivativeEnclosure == TEnclosure::Enclosed
                              ? result.DerivativeEnclosure
                              : First_.DerivativeEnclosure;
  // d = y - x and D = z - 2y + x; g = x - d^2 / D.
  TBall d;
  TBall denominator;
  Subtract(d.get(), First_.Value.get(), x, precision);
  Subtract(denominator.get(), result.Value.get(), d.get(), precision);
  Subtract(denominator.get(), denominator.get(), First_.Value.get(), precision);
  if (arb_is_zero(denominator.get())) {
    // The step's own rule: phi(phi(x)), already in result.Value.
    result.DerivativeEnclosure = TEnclosure::Unknown;
    return;
  }
  if (arb_contains_zero(denominator.get())) {
    result.ValueEnclosure = result.DerivativeEnclosure = TEnclosure::Unknown;
    return;
  }
  TBall ratio;  // d^2 / D
  Square(ratio.get(), d.get(), precision);
  Divide(ratio.get(), ratio.get(), denominator.get(), precision);
  if (derivative == TEnclosure::Enclosed) {
    SteffensenSlope(First_.Derivative.get(), result.Derivative.get(), d.get(), ratio.get(),
                    denominator.get(), result.Derivative.get(), precision);
    derivative = WithinProgramRange(result.Derivative.get());
  }
  Subtract(result.Value.get(), x, ratio.get(), precision);
  result.DerivativeEnclosure = derivative;
  if (const TEnclosure range = WithinProgramRange(result.Value.get());
      range != TEnclosure::Enclosed) {
    result.ValueEnclosure = result.DerivativeEnclosure = range;
  }
}

// g(x) = x - (x - phi(x)) / (1 - phi'(x)); g' needs phi'', which the balls
// do not carry, so it is never Enclosed.
class TNewtonMap final : public TBallMap {
 public:
  explicit TNewtonMap(const TFormula& phi) : Phi_(phi) {}

  void Evaluate(arb_srcptr x, slong precision, TBallResult& result) const override {
    arb_set(Input_.Value.get(), x);
    arb_one(Input_.Derivative.get());
    Phi_.Evaluate(Input_, precision, result);
    if (result.ValueEnclosure != TEnclosure::Enclosed) {
      return;
    }
    if (result.DerivativeEnclosure != TEnclosure::Enclosed) {
      // The step needs phi' as much as phi.
      result.ValueEnclosure = result.DerivativeEnclosure;
      return;
    }
    // f' = 1 - phi', which may not hold 0; the step fails where it is 0.
    TBall slope;
    arb_neg(slope.get(), result.Derivative.get());
    AddInteger(slope.get(), slope.get(), 1, precision);
    result.DerivativeEnclosure = TEnclosure::Unknown;
    if (arb_contains_zero(slope.get())) {
      result.ValueEnclosure =
          arb_is_zero(slope.get()) ? TEnclosure::Undefined : TEnclosure::Unknown;
      return;
    }
    TBall f;  // x - phi
    Subtract(f.get(), x, result.Value.get(), precision);
    Divide(f.get(), f.get(), slope.get(), precision);
    Subtract(result.Value.get(), x, f.get(), precision);
    result.ValueEnclosure = WithinProgramRange(result.Value.get());
  }

 private:
  TBallFormula Phi_;
  mutable TBallDual Input_;
};

}  // namespace

std::unique_ptr<TBallMap> MakeBallMap(const TFormula& phi, TMethod method, double lambda) {
  switch (method) {
    case TMethod::Simple:
      return std::make_unique<TPhiMap>(phi);
    case TMethod::Relaxation:
      return std::make_unique<TRelaxedMap>(phi, lambda);
    case TMethod::Steffensen:
      return std::make_unique<TSteffensenMap>(phi);
    case TMethod::Newton:
      return std::make_unique<TNewtonMap>(phi);
  }
  return nullptr;  // not reached
}

}  // namespace equation::proof
