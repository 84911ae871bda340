#include "equation/proof/ball.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace equation::proof {

void SetExact(arb_ptr ball, long double value) {
  if (!std::isfinite(value)) {
    arb_indeterminate(ball);
    return;
  }
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);
  // A long double's mantissa has 64 bits, so fraction * 2^64 is a whole
  // number below 2^64.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  arb_zero(ball);
  arf_set_ui(arb_midref(ball), mantissa);
  arf_mul_2exp_si(arb_midref(ball), arb_midref(ball), exponent - 64);
  if (value < 0) {
    arf_neg(arb_midref(ball), arb_midref(ball));
  }
}

namespace {

// A number beyond the double range, rounded toward zero, is the largest
// double of its sign; away from zero, an infinity.
bool BeyondDoubleRange(arf_srcptr number) { return arf_cmpabs_2exp_si(number, 1024) >= 0; }

}  // namespace

double DownToDouble(arf_srcptr number) {
  if (arf_is_nan(number)) {
    return -std::numeric_limits<double>::infinity();
  }
  if (arf_is_inf(number) || BeyondDoubleRange(number)) {
    return arf_sgn(number) > 0 ? std::numeric_limits<double>::max()
                               : -std::numeric_limits<double>::infinity();
  }
  double result = arf_get_d(number, ARF_RND_FLOOR);
  // Checked rather than trusted, so that the bound holds whatever the
  // conversion does near the ends of the range.
  TArf back;
  arf_set_d(back.get(), result);
  if (arf_cmp(back.get(), number) > 0) {
    result = std::nextafter(result, -std::numeric_limits<double>::infinity());
  }
  return result;
}

double UpToDouble(arf_srcptr number) {
  if (arf_is_nan(number)) {
    return std::numeric_limits<double>::infinity();
  }
  if (arf_is_inf(number) || BeyondDoubleRange(number)) {
    return arf_sgn(number) < 0 ? -std::numeric_limits<double>::max()
                               : std::numeric_limits<double>::infinity();
  }
  double result = arf_get_d(number, ARF_RND_CEIL);
  TArf back;
  arf_set_d(back.get(), result);
  if (arf_cmp(back.get(), number) < 0) {
    result = std::nextafter(result, std::numeric_limits<double>::infinity());
  }
  return result;
}

double LowerDouble(arb_srcptr ball) {
  if (!arb_is_finite(ball)) {
    return -std::numeric_limits<double>::infinity();
  }
  TArf bound;
  arb_get_lbound_arf(bound.get(), ball, 64);
  return DownToDouble(bound.get());
}

double UpperDouble(arb_srcptr ball) {
  if (!arb_is_finite(ball)) {
    return std::numeric_limits<double>::infinity();
  }
  TArf bound;
  arb_get_ubound_arf(bound.get(), ball, 64);
  return UpToDouble(bound.get());
}

void SetRadius(mag_ptr radius, arf_srcptr value) {
  arf_get_mag_lower(radius, value);
  TArf back;
  arf_set_mag(back.get(), radius);
  if (!arf_equal(back.get(), value)) {
    arf_get_mag(radius, value);
  }
}

namespace {

// Sets result to [m ± r] with one end of it at the given end of [low,
// high] and the other past the other end, r being a radius >= (high -
// low) / 2: the middle is placed at r from that end, rounded toward it.
// Whether that ball holds [low, high]; it may not where the middle needs
// more bits than this allows.
bool SetFromEnd(arb_ptr result, bool fromLow, arf_srcptr low, arf_srcptr high, mag_srcptr radius,
                slong precision) {
  TArf half;
  TArf middle;
  TArf end;
  arf_set_mag(half.get(), radius);
  if (fromLow) {
    arf_add(middle.get(), low, half.get(), 4 * precision, ARF_RND_FLOOR);
  } else {
    arf_sub(middle.get(), high, half.get(), 4 * precision, ARF_RND_CEIL);
  }
  // Both differences are of numbers of like size: exact, and cheap.
  arf_sub(end.get(), middle.get(), half.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  if (arf_cmp(end.get(), low) > 0) {
    return false;
  }
  arf_add(end.get(), middle.get(), half.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  if (arf_cmp(end.get(), high) < 0) {
    return false;
  }
  arf_swap(arb_midref(result), middle.get());
  mag_set(arb_radref(result), radius);
  return true;
}

}  // namespace

void SetHull(arb_ptr result, std::initializer_list<arb_srcptr> balls, slong precision) {
  TArf low;
  TArf high;
  TArf bound;
  bool first = true;
  for (arb_srcptr ball : balls) {
    if (arf_is_nan(arb_midref(ball))) {
      // Not a number (Arb's ch of 2^563): it holds every number, and a
      // comparison with its bounds says neither, so it would be left out.
      arb_indeterminate(result);
      return;
    }
    arb_get_lbound_arf(bound.get(), ball, precision);
    if (first || arf_cmp(bound.get(), low.get()) < 0) {
      low = bound;
    }
    arb_get_ubound_arf(bound.get(), ball, precision);
    if (first || arf_cmp(bound.get(), high.get()) > 0) {
      high = bound;
    }
    first = false;
  }
  if (!arf_is_finite(low.get()) || !arf_is_finite(high.get())) {
    arb_set_interval_arf(result, low.get(), high.get(), precision);
    return;
  }
  const auto isExactAt = [balls](arf_srcptr end) {
    for (arb_srcptr ball : balls) {
      if (arb_is_exact(ball) && arf_equal(arb_midref(ball), end)) {
        return true;
      }
    }
    return false;
  };
  const bool lowExact = isExactAt(low.get());
  const bool highExact = isExactAt(high.get());
  // A radius holds only 30 bits, so a ball of the interval reaches past
  // one of its ends; the other can be exact. That is an end that is an
  // exact one of the balls, else the end nearer 0, so that a sign
  // survives: [1, 1e20] as a ball placed on its middle would reach below 0.
  TArf width;
  arf_sub(width.get(), high.get(), low.get(), MAG_BITS, ARF_RND_UP);
  arf_mul_2exp_si(width.get(), width.get(), -1);
  TMag radius;
  SetRadius(radius.get(), width.get());
  const bool nearerLow = arf_cmpabs(low.get(), high.get()) <= 0;
  const bool fromLow = lowExact != highExact ? lowExact : nearerLow;
  const bool signed_ = arf_sgn(low.get()) > 0 || arf_sgn(high.get()) < 0;
  if (SetFromEnd(result, fromLow, low.get(), high.get(), radius.get(), precision) &&
      !(signed_ && arb_contains_zero(result))) {
    return;
  }
  if (SetFromEnd(result, nearerLow, low.get(), high.get(), radius.get(), precision)) {
    return;
  }
  arb_set_interval_arf(result, low.get(), high.get(), precision);
}

namespace {

// Whether the ball's radius is more than 1/256 of its middle: wide enough
// for a product of middles and radii to overestimate noticeably.
bool IsWide(arb_srcptr x) {
  if (arb_is_exact(x)) {
    return false;
  }
  TMag scaled;
  mag_mul_2exp_si(scaled.get(), arb_radref(x), 8);
  return arf_cmpabs_mag(arb_midref(x), scaled.get()) < 0;
}

}  // namespace

namespace {

// x + y or x - y of balls of which one is wide, by the sums of their ends.
void AddByEnds(arb_ptr result, arb_srcptr x, arb_srcptr y, bool subtract, slong precision) {
  TArf xLow;
  TArf xHigh;
  TArf yLow;
  TArf yHigh;
  arb_get_lbound_arf(xLow.get(), x, precision);
  arb_get_ubound_arf(xHigh.get(), x, precision);
  arb_get_lbound_arf(yLow.get(), y, precision);
  arb_get_ubound_arf(yHigh.get(), y, precision);
  if (subtract) {
    arf_neg(yLow.get(), yLow.get());
    arf_neg(yHigh.get(), yHigh.get());
    arf_swap(yLow.get(), yHigh.get());
  }
  TBall low;
  TBall high;
  arb_set_arf(low.get(), xLow.get());
  arb_add_arf(low.get(), low.get(), yLow.get(), precision);
  arb_set_arf(high.get(), xHigh.get());
  arb_add_arf(high.get(), high.get(), yHigh.get(), precision);
  SetHull(result, {low.get(), high.get()}, precision);
}

}  // namespace

void Add(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision) {
  if ((IsWide(x) || IsWide(y)) && arb_is_finite(x) && arb_is_finite(y)) {
    AddByEnds(result, x, y, false, precision);
  } else {
    arb_add(result, x, y, precision);
  }
}

void Subtract(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision) {
  if ((IsWide(x) || IsWide(y)) && arb_is_finite(x) && arb_is_finite(y)) {
    AddByEnds(result, x, y, true, precision);
  } else {
    arb_sub(result, x, y, precision);
  }
}

void AddInteger(arb_ptr result, arb_srcptr x, slong n, slong precision) {
  TBall integer;
  arb_set_si(integer.get(), n);
  Add(result, x, integer.get(), precision);
}

void Multiply(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision) {
  if ((!IsWide(x) && !IsWide(y)) || !arb_is_finite(x) || !arb_is_finite(y)) {
    arb_mul(result, x, y, precision);
    return;
  }
  TArf xEnds[2];
  TArf yEnds[2];
  arb_get_lbound_arf(xEnds[0].get(), x, precision);
  arb_get_ubound_arf(xEnds[1].get(), x, precision);
  arb_get_lbound_arf(yEnds[0].get(), y, precision);
  arb_get_ubound_arf(yEnds[1].get(), y, precision);
  TBall corners[4];
  for (int i = 0; i < 4; ++i) {
    arb_set_arf(corners[i].get(), xEnds[i / 2].get());
    arb_mul_arf(corners[i].get(), corners[i].get(), yEnds[i % 2].get(), precision);
  }
  SetHull(result, {corners[0].get(), corners[1].get(), corners[2].get(), corners[3].get()},
          precision);
}

void Divide(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision) {
  if (arb_contains_zero(y)) {
    // Not a quotient the callers form: a ball of a positive number that a
    // radius could not hold without 0. Not finite, so not enclosed.
    arb_indeterminate(result);
    return;
  }
  if (!IsWide(y)) {
    if (!IsWide(x)) {
      arb_div(result, x, y, precision);
      return;
    }
    TBall reciprocal;
    arb_inv(reciprocal.get(), y, precision);
    Multiply(result, x, reciprocal.get(), precision);
    return;
  }
  // 1/y is monotone on y, which lies on one side of 0.
  TBall reciprocal;
  ByEnds(reciprocal.get(), y, precision, arb_inv);
  Multiply(result, x, reciprocal.get(), precision);
}

void SetFromZeroTo(arb_ptr ball, arf_srcptr upper) {
  // [r ± r] is exactly [0, 2r].
  TArf half;
  arf_mul_2exp_si(half.get(), upper, -1);
  arf_get_mag(arb_radref(ball), half.get());
  arf_set_mag(arb_midref(ball), arb_radref(ball));
}

void NonnegativeAbs(arb_ptr result, arb_srcptr x) {
  if (arb_is_finite(x) && arb_contains_zero(x) && !arb_is_zero(x)) {
    TArf upper;
    arb_get_abs_ubound_arf(upper.get(), x, MAG_BITS);
    SetFromZeroTo(result, upper.get());
    return;
  }
  arb_abs(result, x);
}

void Square(arb_ptr result, arb_srcptr x, slong precision) {
  if (!arb_contains_zero(x) || arb_is_exact(x)) {
    ByEnds(result, x, precision, arb_sqr);
    return;
  }
  TBall ends;
  ByEnds(ends.get(), x, precision, arb_sqr);
  SetHull(result, {ends.get(), TBall().get()}, precision);
}

}  // namespace equation::proof
