// ProveRoot: Newton's steps on the middle of balls to find the root's
// neighbourhood, then Krawczyk's operator over a ball around it, widened
// until it proves the root, and then narrowed as far as it goes.

#include "equation/proof/root_proof.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "equation/proof/ball.h"
#include "equation/proof/ball_formula.h"

namespace equation::proof {

namespace {

using TOutcome = TRootProof::TOutcome;

// f(x) = x - phi(x) and f'(x) = 1 - phi'(x) over balls.
class TRootFunction {
 public:
  TRootFunction(const TFormula& phi, slong precision) : Phi_(phi), Precision_(precision) {}

  // f and f' over x; the worse of the two enclosures.
  TEnclosure Evaluate(arb_srcptr x, TBall& value, TBall& derivative) const {
    arb_set(Input_.Value.get(), x);
    arb_one(Input_.Derivative.get());
    Phi_.Evaluate(Input_, Precision_, Result_);
    if (Result_.ValueEnclosure != TEnclosure::Enclosed) {
      return Result_.ValueEnclosure;
    }
    arb_sub(value.get(), x, Result_.Value.get(), Precision_);
    if (Result_.DerivativeEnclosure != TEnclosure::Enclosed) {
      return Result_.DerivativeEnclosure;
    }
    arb_one(derivative.get());
    arb_sub(derivative.get(), derivative.get(), Result_.Derivative.get(), Precision_);
    return TEnclosure::Enclosed;
  }

  // Whether phi(x) is exactly x, whether or not phi' is formed there.
  bool IsExactRoot(arb_srcptr x) const {
    arb_set(Input_.Value.get(), x);
    arb_one(Input_.Derivative.get());
    Phi_.Evaluate(Input_, Precision_, Result_);
    return Result_.ValueEnclosure == TEnclosure::Enclosed && arb_equal(Result_.Value.get(), x);
  }

  [[nodiscard]] slong Precision() const { return Precision_; }

 private:
  TBallFormula Phi_;
  slong Precision_;
  mutable TBallDual Input_;
  mutable TBallResult Result_;
};

// Newton's steps from x on the middles of the balls: a point m near the
// root, and the size of the last step. None when f or f' fails on the way
// or f' holds 0.
struct TNewtonPoint {
  TArf Middle;
  TArf LastStep;  // |m_new - m_old| of the last step
  TOutcome Failure = TOutcome::Proven;
};

TNewtonPoint NewtonSteps(const TRootFunction& f, double x) {
  TNewtonPoint point;
  arf_set_d(point.Middle.get(), x);
  const slong precision = f.Precision();
  TBall at;
  TBall value;
  TBall derivative;
  for (int step = 0; step < 40; ++step) {
    arb_set_arf(at.get(), point.Middle.get());
    const TEnclosure enclosure = f.Evaluate(at.get(), value, derivative);
    if (enclosure != TEnclosure::Enclosed) {
      point.Failure = TOutcome::NotEnclosed;
      return point;
    }
    if (arb_is_zero(value.get())) {
      arf_zero(point.LastStep.get());
      return point;  // an exact root
    }
    if (arb_contains_zero(derivative.get())) {
      point.Failure = TOutcome::NotIsolated;
      return point;
    }
    arf_div(point.LastStep.get(), arb_midref(value.get()), arb_midref(derivative.get()), precision,
            ARF_RND_NEAR);
    arf_sub(point.Middle.get(), point.Middle.get(), point.LastStep.get(), precision, ARF_RND_NEAR);
    arf_abs(point.LastStep.get(), point.LastStep.get());
    // Done once the step is down to the last bits of the balls.
    TArf size;
    arf_abs(size.get(), point.Middle.get());
    arf_mul_2exp_si(size.get(), size.get(), -(precision - 8));
    if (arf_cmp(point.LastStep.get(), size.get()) <= 0) {
      return point;
    }
  }
  return point;
}

// Whether k lies inside the open interval (m - r, m + r), formed exactly.
bool IsInside(arb_srcptr k, arf_srcptr m, const TArf& radius, slong precision) {
  TArf end;
  TArf bound;
  arf_sub(end.get(), m, radius.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arb_get_lbound_arf(bound.get(), k, precision);
  if (arf_cmp(bound.get(), end.get()) <= 0) {
    return false;
  }
  arf_add(end.get(), m, radius.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arb_get_ubound_arf(bound.get(), k, precision);
  return arf_cmp(bound.get(), end.get()) < 0;
}

// K(X) for X = [m ± r]: m - C f(m) + (1 - C f'(X)) (X - m), into k. Returns
// why not, when f fails on X.
TEnclosure Krawczyk(const TRootFunction& f, arf_srcptr m, const TArf& radius, arb_srcptr c,
                    arb_srcptr fm, TBall& k, bool& slopeHoldsZero) {
  const slong precision = f.Precision();
  TBall x;
  arf_set(arb_midref(x.get()), m);
  SetRadius(arb_radref(x.get()), radius.get());
  TBall value;
  TBall derivative;
  const TEnclosure enclosure = f.Evaluate(x.get(), value, derivative);
  if (enclosure != TEnclosure::Enclosed) {
    return enclosure;
  }
  slopeHoldsZero = arb_contains_zero(derivative.get());
  // 1 - C f'(X), times X - m = [0 ± r].
  arb_mul(derivative.get(), derivative.get(), c, precision);
  arb_sub_ui(derivative.get(), derivative.get(), 1, precision);
  arb_neg(derivative.get(), derivative.get());
  arb_zero(x.get());
  SetRadius(arb_radref(x.get()), radius.get());
  arb_mul(derivative.get(), derivative.get(), x.get(), precision);
  // m - C f(m).
  arb_mul(k.get(), c, fm, precision);
  arb_neg(k.get(), k.get());
  arb_add_arf(k.get(), k.get(), m, precision);
  arb_add(k.get(), k.get(), derivative.get(), precision);
  return TEnclosure::Enclosed;
}

TRootProof Enclosure(arb_srcptr root, double x) {
  TRootProof proof;
  proof.Outcome = TOutcome::Proven;
  proof.Low = LowerDouble(root);
  proof.High = UpperDouble(root);
  TBall distance;
  TArf bound;
  TBall at;
  arb_set_d(at.get(), x);
  arb_sub(distance.get(), root, at.get(), ARF_PREC_EXACT);
  arb_get_abs_ubound_arf(bound.get(), distance.get(), 64);
  proof.Error = UpToDouble(bound.get());
  return proof;
}

}  // namespace

TRootProof ProveRoot(const TFormula& phi, double x, long precision) {
  if (!std::isfinite(x)) {
    throw std::invalid_argument("the point of a root's proof must be finite");
  }
  const TRootFunction f(phi, precision);
  TBall m;
  arb_set_d(m.get(), x);
  if (f.IsExactRoot(m.get())) {
    return Enclosure(m.get(), x);  // also where phi' is not formed
  }
  const TNewtonPoint point = NewtonSteps(f, x);
  if (point.Failure != TOutcome::Proven) {
    return TRootProof{point.Failure, 0, 0, 0};
  }
  TBall fm;
  TBall slope;
  arb_set_arf(m.get(), point.Middle.get());
  if (f.Evaluate(m.get(), fm, slope) != TEnclosure::Enclosed) {
    return TRootProof{TOutcome::NotEnclosed, 0, 0, 0};
  }
  if (arb_is_zero(fm.get())) {
    return Enclosure(m.get(), x);  // m is the root exactly
  }
  // C: 1 / f'(m), as an exact number.
  TBall c;
  arf_ui_div(arb_midref(c.get()), 1, arb_midref(slope.get()), precision, ARF_RND_NEAR);
  // The first radius: a few last steps, or a few last bits of m.
  TArf radius;
  arf_abs(radius.get(), point.Middle.get());
  arf_mul_2exp_si(radius.get(), radius.get(), -(precision - 16));
  TArf steps;
  arf_mul_2exp_si(steps.get(), point.LastStep.get(), 2);
  if (arf_cmp(steps.get(), radius.get()) > 0) {
    radius = steps;
  }
  if (arf_is_zero(radius.get())) {
    arf_set_si_2exp_si(radius.get(), 1, -1074);
  }
  arf_set_round(radius.get(), radius.get(), MAG_BITS, ARF_RND_UP);  // held exactly by a radius
  TBall k;
  bool slopeHoldsZero = false;
  for (int widening = 0; widening < 30; ++widening) {
    const TEnclosure enclosure =
        Krawczyk(f, point.Middle.get(), radius, c.get(), fm.get(), k, slopeHoldsZero);
    if (enclosure != TEnclosure::Enclosed) {
      return TRootProof{TOutcome::NotEnclosed, 0, 0, 0};
    }
    if (IsInside(k.get(), point.Middle.get(), radius, precision)) {
      return Enclosure(k.get(), x);
    }
    arf_mul_2exp_si(radius.get(), radius.get(), 2);
  }
  return TRootProof{slopeHoldsZero ? TOutcome::NotIsolated : TOutcome::NotFound, 0, 0, 0};
}

bool IsOnlyRootOn(const TRootProof& root, const TMapProof& map) {
  return root.Outcome == TRootProof::TOutcome::Proven &&
         map.Condition.Verdict == TVerdict::Proven && root.Low >= map.IntervalStart &&
         root.High <= map.IntervalEnd;
}

}  // namespace equation::proof
