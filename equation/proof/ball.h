#pragma once

// Arb's real balls [mid ± rad], owned by small classes so that every ball
// the proofs form is cleared however its scope ends, and the few
// conversions the proofs need between balls and doubles.

#include <arb.h>

#include <initializer_list>

namespace equation::proof {

// One ball, initialised to the exact 0 and cleared with the object.
class TBall {
 public:
  TBall() noexcept { arb_init(Ball_); }
  ~TBall() { arb_clear(Ball_); }
  TBall(const TBall& other) {
    arb_init(Ball_);
    arb_set(Ball_, other.Ball_);
  }
  TBall& operator=(const TBall& other) {
    arb_set(Ball_, other.Ball_);
    return *this;
  }
  TBall(TBall&& other) noexcept {
    arb_init(Ball_);
    arb_swap(Ball_, other.Ball_);
  }
  TBall& operator=(TBall&& other) noexcept {
    arb_swap(Ball_, other.Ball_);
    return *this;
  }

  arb_ptr get() noexcept { return Ball_; }
  [[nodiscard]] arb_srcptr get() const noexcept { return Ball_; }

 private:
  arb_t Ball_;
};

// One arbitrary-precision binary number, initialised to 0.
class TArf {
 public:
  TArf() noexcept { arf_init(Number_); }
  ~TArf() { arf_clear(Number_); }
  TArf(const TArf& other) {
    arf_init(Number_);
    arf_set(Number_, other.Number_);
  }
  TArf& operator=(const TArf& other) {
    arf_set(Number_, other.Number_);
    return *this;
  }
  TArf(TArf&& other) noexcept {
    arf_init(Number_);
    arf_swap(Number_, other.Number_);
  }
  TArf& operator=(TArf&& other) noexcept {
    arf_swap(Number_, other.Number_);
    return *this;
  }

  arf_ptr get() noexcept { return Number_; }
  [[nodiscard]] arf_srcptr get() const noexcept { return Number_; }

 private:
  arf_t Number_;
};

// One radius, an upper bound with a 30-bit mantissa.
class TMag {
 public:
  TMag() noexcept { mag_init(Value_); }
  ~TMag() { mag_clear(Value_); }
  TMag(const TMag&) = delete;
  TMag& operator=(const TMag&) = delete;

  mag_ptr get() noexcept { return Value_; }
  [[nodiscard]] mag_srcptr get() const noexcept { return Value_; }

 private:
  mag_t Value_;
};

// A value with its derivative with respect to the variable of the analysis.
struct TBallDual {
  TBall Value;
  TBall Derivative;
};

// Sets ball to the exact value of a long double (whose 64-bit mantissa any
// arf holds).
void SetExact(arb_ptr ball, long double value);

// The ball's lower and upper bounds rounded outward to doubles: -inf and
// +inf for a ball that is not finite, or beyond the double range.
double LowerDouble(arb_srcptr ball);
double UpperDouble(arb_srcptr ball);
// The same for one number.
double DownToDouble(arf_srcptr number);
double UpToDouble(arf_srcptr number);

// Sets radius to value >= 0, exactly when value has at most MAG_BITS bits
// (arf_get_mag rounds up even a value a radius holds), else to a bound
// above it.
void SetRadius(mag_ptr radius, arf_srcptr value);

// Sets result to a ball that holds the balls and every number between
// them. One end of that interval is the ball's exactly: an end that is an
// exact one of the balls (0 stays 0, 1 stays 1, so that a bound at an end
// survives), else the end nearer 0 (so that a sign survives); the other
// end is rounded outward. Where one of the balls is not a number, the
// result is not either.
void SetHull(arb_ptr result, std::initializer_list<arb_srcptr> balls, slong precision);

// f over x for an f monotone on x, by its values at the ends of x: the
// tightest enclosure there is, and exact where f is exact at an end
// (cos(0) = 1, sqrt(0) = 0), where a ball of f over all of x would reach
// past. f(result, x, precision) is one of Arb's functions or alike.
template <class TFunctionOf>
void ByEnds(arb_ptr result, arb_srcptr x, slong precision, const TFunctionOf& f) {
  if (arb_is_exact(x)) {
    f(result, x, precision);
    return;
  }
  TArf bound;
  TBall low;
  TBall high;
  arb_get_lbound_arf(bound.get(), x, precision);
  arb_set_arf(low.get(), bound.get());
  f(low.get(), low.get(), precision);
  arb_get_ubound_arf(bound.get(), x, precision);
  arb_set_arf(high.get(), bound.get());
  f(high.get(), high.get(), precision);
  SetHull(result, {low.get(), high.get()}, precision);
}

// x + y, x - y, x + n, x y and x / y, as tight as intervals: for balls
// wide for their middles, formed from the ends, where Arb's operations on
// middles and radii would reach past what the interval holds ([0.5, 1.5]^2
// would reach below 0, and [1e8, 1e20] + 1 too, by the rounding of a
// 30-bit radius). A quotient by a ball that holds 0 is
// not finite.
void Add(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision);
void Subtract(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision);
void AddInteger(arb_ptr result, arb_srcptr x, slong n, slong precision);
void Multiply(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision);
void Divide(arb_ptr result, arb_srcptr x, arb_srcptr y, slong precision);

// Sets ball to exactly [0, u] for some u >= upper, upper >= 0 (rounded up
// to the bits of a radius, so that the ball begins at 0, not below it).
void SetFromZeroTo(arb_ptr ball, arf_srcptr upper);

// |x| as a ball that holds no negative number: [0, max |x|] where x
// contains 0.
void NonnegativeAbs(arb_ptr result, arb_srcptr x);

// x^2 by the ends of x, from exactly 0 where x holds 0.
void Square(arb_ptr result, arb_srcptr x, slong precision);

}  // namespace equation::proof
