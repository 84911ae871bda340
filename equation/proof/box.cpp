#include "equation/proof/box.h"

namespace equation::proof {

std::vector<TBox> CutIntoExactBoxes(double a, double b) {
  std::vector<TBox> boxes;
  TArf start;
  TArf end;
  TArf rest;  // the width still to cut, exactly
  arf_set_d(start.get(), a);
  arf_set_d(end.get(), b);
  arf_sub(rest.get(), end.get(), start.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  // The top bits of the rest, a radius's worth at a time; a difference of
  // two doubles has at most some two thousand bits.
  while (arf_bits(rest.get()) > MAG_BITS) {
    TBox box;
    TArf width;
    arf_set_round(width.get(), rest.get(), MAG_BITS, ARF_RND_DOWN);
    box.Low = start;
    arf_add(box.High.get(), start.get(), width.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
    arf_sub(rest.get(), rest.get(), width.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
    start = box.High;
    boxes.push_back(std::move(box));
  }
  TBox last;
  last.Low = start;
  last.High = end;
  boxes.push_back(std::move(last));
  return boxes;
}

void SetBall(arb_ptr ball, const TBox& box) {
  TArf width;
  arf_add(arb_midref(ball), box.Low.get(), box.High.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul_2exp_si(arb_midref(ball), arb_midref(ball), -1);
  arf_sub(width.get(), box.High.get(), box.Low.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul_2exp_si(width.get(), width.get(), -1);
  SetRadius(arb_radref(ball), width.get());  // exact for a box of CutIntoExactBoxes
}

std::pair<TBox, TBox> Halves(const TBox& box) {
  TArf middle;
  arf_add(middle.get(), box.Low.get(), box.High.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul_2exp_si(middle.get(), middle.get(), -1);
  TBox low;
  TBox high;
  low.Low = box.Low;
  low.High = middle;
  high.Low = std::move(middle);
  high.High = box.High;
  return {std::move(low), std::move(high)};
}

bool IsAtResolution(const TBox& box) {
  TArf width;
  arf_sub(width.get(), box.High.get(), box.Low.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  if (arf_cmp_2exp_si(width.get(), -1074) <= 0) {
    return true;  // no wider than the smallest step between doubles
  }
  // width <= 2^-52 max(|Low|, |High|): about one step of a double there.
  TArf largest;
  arf_abs(largest.get(), box.Low.get());
  TArf other;
  arf_abs(other.get(), box.High.get());
  if (arf_cmp(other.get(), largest.get()) > 0) {
    largest = other;
  }
  arf_mul_2exp_si(width.get(), width.get(), 52);
  return arf_cmp(width.get(), largest.get()) <= 0;
}

namespace {

// Whether the number is a double, and which.
std::optional<double> AsDouble(arf_srcptr number) {
  if (arf_cmpabs_2exp_si(number, 1024) >= 0) {
    return std::nullopt;
  }
  const double value = arf_get_d(number, ARF_RND_DOWN);
  TArf back;
  arf_set_d(back.get(), value);
  if (!arf_equal(back.get(), number)) {
    return std::nullopt;
  }
  return value;
}

// The double with the fewest binary digits in [p, q], 0 < p <= q: q cut
// to one digit, then two, ..., until it is not below p.
std::optional<double> ShortestIn(arf_srcptr p, arf_srcptr q) {
  TArf cut;
  for (slong digits = 1; digits <= 53; ++digits) {
    arf_set_round(cut.get(), q, digits, ARF_RND_DOWN);
    if (arf_cmp(cut.get(), p) >= 0) {
      return AsDouble(cut.get());
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> TestPoint(const TBox& box) {
  TArf quarter;
  arf_sub(quarter.get(), box.High.get(), box.Low.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul_2exp_si(quarter.get(), quarter.get(), -2);
  TArf p;
  TArf q;
  arf_add(p.get(), box.Low.get(), quarter.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_sub(q.get(), box.High.get(), quarter.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  std::optional<double> point;
  if (arf_sgn(p.get()) <= 0 && arf_sgn(q.get()) >= 0) {
    point = 0.0;
  } else if (arf_sgn(p.get()) > 0) {
    point = ShortestIn(p.get(), q.get());
  } else {
    arf_neg(p.get(), p.get());
    arf_neg(q.get(), q.get());
    point = ShortestIn(q.get(), p.get());
    if (point) {
      point = -*point;
    }
  }
  if (point) {
    return point;
  }
  // The double nearest the middle, when it lies in the box.
  arf_add(p.get(), box.Low.get(), box.High.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_mul_2exp_si(p.get(), p.get(), -1);
  const double middle = arf_get_d(p.get(), ARF_RND_NEAR);
  arf_set_d(q.get(), middle);
  if (arf_cmp(q.get(), box.Low.get()) >= 0 && arf_cmp(q.get(), box.High.get()) <= 0) {
    return middle;
  }
  return std::nullopt;
}

std::pair<double, double> OutwardBounds(const TBox& box) {
  return {DownToDouble(box.Low.get()), UpToDouble(box.High.get())};
}

}  // namespace equation::proof
