// The functions of the formula language over balls: their values with the
// domain of each checked on the whole ball, and their derivatives.

#include "equation/proof/ball_operations.h"

namespace equation::proof {

namespace {

// Whether x is exactly 1 or -1.
bool IsExactUnit(arb_srcptr x) {
  return arb_is_exact(x) && arf_cmpabs_2exp_si(arb_midref(x), 0) == 0;
}

// sin or cos over x: by its ends between two extrema, and with the extreme
// value, exactly -1 or 1, where x holds one extremum.
void SinOrCos(TFunction function, arb_srcptr x, arb_ptr result, slong precision) {
  const auto apply = function == TFunction::Sin ? arb_sin : arb_cos;
  // The extrema are where t = x/pi (+ 1/2 for sin) is a whole number k,
  // with the value (-1)^k for cos and -(-1)^k for sin.
  TBall t;
  arb_const_pi(t.get(), precision);
  arb_div(t.get(), x, t.get(), precision);
  if (function == TFunction::Sin) {
    TBall half;
    arb_set_d(half.get(), 0.5);
    arb_add(t.get(), t.get(), half.get(), precision);
  }
  TArf first;
  TArf last;
  arb_get_lbound_arf(first.get(), t.get(), precision);
  arb_get_ubound_arf(last.get(), t.get(), precision);
  if (arb_is_exact(x) || !arb_is_finite(t.get()) || arf_cmpabs_2exp_si(first.get(), 60) >= 0 ||
      arf_cmpabs_2exp_si(last.get(), 60) >= 0) {
    apply(result, x, precision);
    return;
  }
  const slong k = arf_get_si(first.get(), ARF_RND_CEIL);
  const slong count = arf_get_si(last.get(), ARF_RND_FLOOR) - k + 1;
  if (count <= 0) {
    ByEnds(result, x, precision, apply);
    return;
  }
  if (count >= 2) {
    arb_zero(result);
    mag_one(arb_radref(result));  // [-1, 1]
    return;
  }
  TBall ends;
  ByEnds(ends.get(), x, precision, apply);
  TBall extreme;
  const bool plus = (k % 2 == 0) == (function == TFunction::Cos);
  arb_set_si(extreme.get(), plus ? 1 : -1);
  SetHull(result, {ends.get(), extreme.get()}, precision);
}

// f over x for an even f monotone on either side of 0 with f(0) = 1 (ch,
// sech): by its ends, and with 1 where x holds 0.
template <class TFunctionOf>
void EvenByEnds(arb_ptr result, arb_srcptr x, slong precision, const TFunctionOf& f) {
  if (arb_is_exact(x) || !arb_contains_zero(x)) {
    ByEnds(result, x, precision, f);
    return;
  }
  TBall ends;
  ByEnds(ends.get(), x, precision, f);
  TBall one;
  arb_one(one.get());
  SetHull(result, {ends.get(), one.get()}, precision);
}

void Arccot(arb_ptr result, arb_srcptr x, slong precision) {
  // pi/2 - arctg(x), from 0 to pi, as the program's arcctg.
  TBall arctangent;
  arb_atan(arctangent.get(), x, precision);
  arb_const_pi(result, precision);
  arb_mul_2exp_si(result, result, -1);
  Subtract(result, result, arctangent.get(), precision);
}

void Lg(arb_ptr result, arb_srcptr x, slong precision) {
  arb_log_base_ui(result, x, 10, precision);
}

// arcsin or arccos over x within [-1, 1], by its ends.
TEnclosure ArcsinOrArccos(TFunction function, arb_srcptr x, arb_ptr result, slong precision) {
  TArf low;
  TArf high;
  arb_get_lbound_arf(low.get(), x, precision);
  arb_get_ubound_arf(high.get(), x, precision);
  if (arf_cmp_si(high.get(), -1) < 0 || arf_cmp_si(low.get(), 1) > 0) {
    return TEnclosure::Undefined;
  }
  if (arf_cmp_si(low.get(), -1) < 0 || arf_cmp_si(high.get(), 1) > 0) {
    return TEnclosure::Unknown;
  }
  ByEnds(result, x, precision, function == TFunction::Arcsin ? arb_asin : arb_acos);
  return TEnclosure::Enclosed;
}

// tg or ctg over x where no pole lies in it.
TEnclosure TangentOrCotangent(TFunction function, arb_srcptr x, arb_ptr result, slong precision) {
  TBall sine;
  TBall cosine;
  arb_sin_cos(sine.get(), cosine.get(), x, precision);
  const arb_srcptr denominator = function == TFunction::Tan ? cosine.get() : sine.get();
  if (arb_contains_zero(denominator)) {
    // sin(x) is exactly 0 at x = 0 only, ctg's pole; cos(x) never is at a
    // finite binary x.
    return arb_is_zero(denominator) ? TEnclosure::Undefined : TEnclosure::Unknown;
  }
  // No pole on x: within one branch, where both are monotone.
  ByEnds(result, x, precision, function == TFunction::Tan ? arb_tan : arb_cot);
  return TEnclosure::Enclosed;
}

TEnclosure Value(TFunction function, arb_srcptr a, arb_ptr w, slong precision) {
  switch (function) {
    case TFunction::Sqrt:
      if (!arb_is_nonnegative(a)) {
        return arb_is_negative(a) ? TEnclosure::Undefined : TEnclosure::Unknown;
      }
      ByEnds(w, a, precision, arb_sqrt);
      return TEnclosure::Enclosed;
    case TFunction::Exp:
      ByEnds(w, a, precision, arb_exp);
      return TEnclosure::Enclosed;
    case TFunction::Ln:
    case TFunction::Lg:
      if (!arb_is_positive(a)) {
        return arb_is_nonpositive(a) ? TEnclosure::Undefined : TEnclosure::Unknown;
      }
      ByEnds(w, a, precision, function == TFunction::Ln ? arb_log : Lg);
      return TEnclosure::Enclosed;
    case TFunction::Sin:
    case TFunction::Cos:
      SinOrCos(function, a, w, precision);
      return TEnclosure::Enclosed;
    case TFunction::Tan:
    case TFunction::Cot:
      return TangentOrCotangent(function, a, w, precision);
    case TFunction::Arcsin:
    case TFunction::Arccos:
      return ArcsinOrArccos(function, a, w, precision);
    case TFunction::Arctan:
      ByEnds(w, a, precision, arb_atan);
      return TEnclosure::Enclosed;
    case TFunction::Arccot:
      ByEnds(w, a, precision, Arccot);
      return TEnclosure::Enclosed;
    case TFunction::Sh:
      ByEnds(w, a, precision, arb_sinh);
      return TEnclosure::Enclosed;
    case TFunction::Ch:
      EvenByEnds(w, a, precision, arb_cosh);
      return TEnclosure::Enclosed;
    case TFunction::Th:
      ByEnds(w, a, precision, arb_tanh);
      return TEnclosure::Enclosed;
    case TFunction::Abs:
      NonnegativeAbs(w, a);
      return TEnclosure::Enclosed;
  }
  return TEnclosure::Unknown;  // not reached
}

// 1 / x, x without 0.
void Reciprocal(arb_ptr result, arb_srcptr x, slong precision) {
  TBall one;
  arb_one(one.get());
  Divide(result, one.get(), x, precision);
}

// The slopes of sin, cos, tg and ctg at a: cos, -sin, 1 / cos^2 and
// -1 / sin^2; the value's own test has kept tg's and ctg's poles out of a.
void TrigonometricSlope(TFunction function, arb_srcptr a, arb_ptr t, slong precision) {
  if (function == TFunction::Sin || function == TFunction::Cos) {
    SinOrCos(function == TFunction::Sin ? TFunction::Cos : TFunction::Sin, a, t, precision);
  } else {
    SinOrCos(function == TFunction::Tan ? TFunction::Cos : TFunction::Sin, a, t, precision);
    Square(t, t, precision);
    Reciprocal(t, t, precision);
  }
  if (function == TFunction::Cos || function == TFunction::Cot) {
    arb_neg(t, t);
  }
}

// The slopes of arcsin, arccos, arctg and arcctg at a: 1 / sqrt(1 - a^2),
// infinite at -1 and 1, and 1 / (1 + a^2), negated for arccos and arcctg.
TEnclosure InverseTrigonometricSlope(TFunction function, arb_srcptr a, arb_ptr t, slong precision) {
  const bool ofSine = function == TFunction::Arcsin || function == TFunction::Arccos;
  Square(t, a, precision);
  if (ofSine) {
    arb_neg(t, t);
  }
  AddInteger(t, t, 1, precision);
  if (ofSine) {
    if (!arb_is_positive(t)) {
      return IsExactUnit(a) ? TEnclosure::Undefined : TEnclosure::Unknown;
    }
    ByEnds(t, t, precision, arb_rsqrt);
  } else {
    Reciprocal(t, t, precision);
  }
  if (function == TFunction::Arccos || function == TFunction::Arccot) {
    arb_neg(t, t);
  }
  return TEnclosure::Enclosed;
}

// The sign of a; abs'(0) is taken as 0, and where a holds 0 any slope from
// -1 to 1 may occur.
void AbsSlope(arb_srcptr a, arb_ptr t) {
  if (arb_is_positive(a) || arb_is_negative(a)) {
    arb_set_si(t, arb_is_positive(a) ? 1 : -1);
  } else if (arb_is_zero(a)) {
    arb_zero(t);
  } else {
    arb_zero(t);
    mag_one(arb_radref(t));
  }
}

// f'(a) into t for w = f(a), where the value was formed on all of a.
TEnclosure Slope(TFunction function, arb_srcptr a, arb_srcptr w, arb_ptr t, slong precision) {
  switch (function) {
    case TFunction::Sqrt:
      // a >= 0 here; at 0 the root's slope is infinite.
      if (!arb_is_positive(a)) {
        return arb_is_zero(a) ? TEnclosure::Undefined : TEnclosure::Unknown;
      }
      arb_mul_2exp_si(t, w, 1);
      Reciprocal(t, t, precision);
      return TEnclosure::Enclosed;
    case TFunction::Exp:
      arb_set(t, w);
      return TEnclosure::Enclosed;
    case TFunction::Ln:
    case TFunction::Lg:
      arb_set(t, a);
      if (function == TFunction::Lg) {
        TBall ln10;
        arb_log_ui(ln10.get(), 10, precision);
        Multiply(t, t, ln10.get(), precision);
      }
      Reciprocal(t, t, precision);
      return TEnclosure::Enclosed;
    case TFunction::Sin:
    case TFunction::Cos:
    case TFunction::Tan:
    case TFunction::Cot:
      TrigonometricSlope(function, a, t, precision);
      return TEnclosure::Enclosed;
    case TFunction::Arcsin:
    case TFunction::Arccos:
    case TFunction::Arctan:
    case TFunction::Arccot:
      return InverseTrigonometricSlope(function, a, t, precision);
    case TFunction::Sh:
      EvenByEnds(t, a, precision, arb_cosh);
      return TEnclosure::Enclosed;
    case TFunction::Ch:
      ByEnds(t, a, precision, arb_sinh);
      return TEnclosure::Enclosed;
    case TFunction::Th:
      // sech^2, which stays small where cosh^2 would be huge.
      EvenByEnds(t, a, precision, arb_sech);
      Square(t, t, precision);
      return TEnclosure::Enclosed;
    case TFunction::Abs:
      AbsSlope(a, t);
      return TEnclosure::Enclosed;
  }
  return TEnclosure::Unknown;  // not reached
}

}  // namespace

TEnclosure ApplyBallFunction(TFunction function, TBallDual& u, TOperationContext& context) {
  TBall w;
  const TEnclosure value = Value(function, u.Value.get(), w.get(), context.Precision);
  if (value != TEnclosure::Enclosed) {
    return value;
  }
  if (const TEnclosure range = WithinProgramRange(w.get()); range != TEnclosure::Enclosed) {
    return range;
  }
  if (context.FormsDerivative() && !arb_is_zero(u.Derivative.get())) {
    // f'(u) u', not formed where u' is 0.
    TBall d;
    TEnclosure derivative = Slope(function, u.Value.get(), w.get(), d.get(), context.Precision);
    if (derivative == TEnclosure::Enclosed) {
      Multiply(d.get(), d.get(), u.Derivative.get(), context.Precision);
    }
    if (derivative == TEnclosure::Enclosed) {
      derivative = WithinProgramRange(d.get());
    }
    if (derivative == TEnclosure::Enclosed) {
      u.Derivative = std::move(d);
    } else {
      context.FailDerivative(WhereFactorNonzero(derivative, u.Derivative.get()));
    }
  }
  u.Value = std::move(w);
  return TEnclosure::Enclosed;
}

}  // namespace equation::proof
