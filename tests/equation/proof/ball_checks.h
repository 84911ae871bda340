#pragma once

// What the proof suites share: a formula read as the fields read it, the
// balls of decimal literals computed elsewhere, and the checks of a ball
// against them.

#include <gtest/gtest.h>

#include <cstring>

#include "equation/formula.h"
#include "equation/proof/ball.h"
#include "rootfinder/number_text.h"

namespace proof_checks {

using equation::proof::TBall;

inline equation::TFormula Read(const char* text) {
  return equation::TFormula::Read(text, rootfinder::TDecimalSeparator());
}

// A ball that holds the number a literal stands for: exact for a short
// literal ("6", "0.5"), and for the tables' 40 significant digits the
// literal with an error of 1e-39 of itself, which its last digit is within.
inline TBall Literal(const char* digits) {
  TBall ball;
  const int failed = arb_set_str(ball.get(), digits, 256);
  EXPECT_EQ(failed, 0) << digits;
  if (std::strlen(digits) > 20) {
    TBall error;
    arb_abs(error.get(), ball.get());
    arb_mul_2exp_si(error.get(), error.get(), -129);  // about 1.5e-39 of it
    arb_add_error(ball.get(), error.get());
  }
  return ball;
}

// Whether the ball can hold the number of the literal: both hold it, so
// they meet.
inline bool Meets(const TBall& ball, const char* digits) {
  return arb_overlaps(ball.get(), Literal(digits).get()) != 0;
}

// The ball's radius relative to its middle (its radius when the middle is 0).
inline double RelativeRadius(const TBall& ball) {
  TBall magnitude;
  arb_get_abs_ubound_arf(arb_midref(magnitude.get()), ball.get(), 64);
  const double radius = mag_get_d(arb_radref(ball.get()));
  const double size = arf_get_d(arb_midref(magnitude.get()), ARF_RND_NEAR);
  return size == 0 ? radius : radius / size;
}

inline TBall Exact(double x) {
  TBall ball;
  arb_set_d(ball.get(), x);
  return ball;
}

}  // namespace proof_checks
