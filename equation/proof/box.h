#pragma once

// The boxes the analysis cuts [a, b] into: exact intervals [Low, High] of
// binary numbers, each held by a ball that is exactly itself.

#include <optional>
#include <utility>
#include <vector>

#include "equation/proof/ball.h"

namespace equation::proof {

struct TBox {
  TArf Low;
  TArf High;
};

// [a, b], a <= b, cut into boxes whose widths have at most a radius's bits,
// so that every ball of one of them, and of its halves and theirs, is
// exactly the box: a ball wider by a rounded radius would reach past a or b,
// out of the domain of sqrt(x) on [0, 1] or of arcsin(x) on [-1, 1].
std::vector<TBox> CutIntoExactBoxes(double a, double b);

// The ball [mid ± rad] that is exactly the box (or, for a box not made by
// CutIntoExactBoxes and Halves, holds it).
void SetBall(arb_ptr ball, const TBox& box);

// The two halves of the box, split at its middle.
std::pair<TBox, TBox> Halves(const TBox& box);

// Whether the box is so narrow that at most two doubles lie in it, so that
// splitting it cannot show anything the doubles of a run could meet.
bool IsAtResolution(const TBox& box);

// A double inside the box to test at: the one with the fewest binary digits
// in the middle half of the box (0, a power of two, 1.5 ...), where the
// extreme slopes of textbook functions lie; or some double of the box when
// none lies there; or none.
std::optional<double> TestPoint(const TBox& box);

// The box's ends rounded outward to doubles.
std::pair<double, double> OutwardBounds(const TBox& box);

}  // namespace equation::proof
