/*
 * Turns a contraction bound Q < 1 and the size of one step into a step count or an error bound.
 * Both entry points check their arguments first, then share the factor x / (1 - Q), computed in
 * balls. Each takes the upper end of its final ball, so rounding can only make the answer larger.
 */
#include "equation/proof/estimates.h"

#include <cmath>
#include <stdexcept>

#include "equation/proof/ball.h"

namespace equation::proof {

namespace {

constexpr slong Precision = 128;

void CheckQ(double qUpper) {
  // Negated so that a NaN, which fails both comparisons, is refused too.
  if (!(qUpper >= 0 && qUpper < 1)) {
    throw std::invalid_argument("an estimate of the theorem needs 0 <= Q < 1");
  }
}

// x / (1 - q) in balls, the factor both estimates share.
TBall OverOneMinus(double x, const TBall& q) {
  TBall complement;
  arb_one(complement.get());
  arb_sub(complement.get(), complement.get(), q.get(), Precision);
  TBall quotient;
  arb_set_d(quotient.get(), x);
  arb_div(quotient.get(), quotient.get(), complement.get(), Precision);
  return quotient;
}

}  // namespace

double AprioriSteps(double qUpper, double firstStep, double tolerance) {
  CheckQ(qUpper);
  if (!(firstStep >= 0 && std::isfinite(firstStep)) || !(tolerance > 0)) {
    throw std::invalid_argument("an a-priori count needs |x1 - x0| >= 0 and eps > 0");
  }
  // The bound at n = 0, |x1 - x0| / (1 - Q), in balls.
  TBall q;
  arb_set_d(q.get(), qUpper);
  const TBall bound = OverOneMinus(firstStep, q);
  TBall eps;
  arb_set_d(eps.get(), tolerance);
  if (arb_le(bound.get(), eps.get())) {
    return 0;
  }
  if (qUpper == 0) {
    return 1;  // Q^n = 0 from n = 1
  }
  // n >= ln(eps / bound) / ln Q, both logarithms negative.
  TBall ratio;
  // With Q = 0.5, a first step of 1 and eps = 0.1, the bound is 2, the ratio 0.05, and ln 0.05 /
  // ln 0.5 = 4.32 gives 5 steps: 2 / 32 = 0.0625.
  arb_div(ratio.get(), eps.get(), bound.get(), Precision);
  arb_log(ratio.get(), ratio.get(), Precision);
  arb_log(q.get(), q.get(), Precision);
  arb_div(ratio.get(), ratio.get(), q.get(), Precision);
  TArf upper;
  arb_get_ubound_arf(upper.get(), ratio.get(), Precision);
  arf_ceil(upper.get(), upper.get());
  return UpToDouble(upper.get());
}

double AposterioriBound(double qUpper, double lastStep) {
  CheckQ(qUpper);
  if (!(lastStep >= 0 && std::isfinite(lastStep))) {
    throw std::invalid_argument("an a-posteriori bound needs |xn - xn-1| >= 0");
  }
  TBall q;
  arb_set_d(q.get(), qUpper);
  TBall bound = OverOneMinus(lastStep, q);
  arb_mul(bound.get(), bound.get(), q.get(), Precision);
  return UpperDouble(bound.get());
}

}  // namespace equation::proof
