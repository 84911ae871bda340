#pragma once

namespace equation::proof {

// THE ESTIMATES OF THE THEOREM
// For a map g with |g'| <= Q < 1 on [a, b] that maps [a, b] into itself,
// the iterates of g from x0 in [a, b] obey
//   |xn - x*| <= Q^n / (1 - Q) |x1 - x0|      (a priori)
//   |xn - x*| <= Q / (1 - Q) |xn - xn-1|      (a posteriori).
// Both are formed here in balls from a proven Q = Q+ and rounded up, so
// what they state holds; they are about the iterates of g itself, which a
// run in floating point follows to within its rounding (the certified root
// bounds the answer's own error).

// The least whole n with Q^n |x1 - x0| / (1 - Q) <= eps, or a whole number
// above it where it lies too close to a whole number to tell: 0 when
// |x1 - x0| / (1 - Q) <= eps already (for Q = 0, 0 or 1). 0 <= Q < 1,
// |x1 - x0| >= 0, eps > 0; throws std::invalid_argument otherwise.
double AprioriSteps(double qUpper, double firstStep, double tolerance);

// Q / (1 - Q) |xn - xn-1|, rounded up. 0 <= Q < 1, |xn - xn-1| >= 0.
double AposterioriBound(double qUpper, double lastStep);

}  // namespace equation::proof
