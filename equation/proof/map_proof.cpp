// ProveMap: the bisection of [a, b] into boxes, the ones that decide a
// verdict split first, each box's balls proving what they can for all of
// it and its test point disproving what its balls show there.

#include "equation/proof/map_proof.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "equation/proof/ball_map.h"
#include "equation/proof/box.h"
#include "equation/proof/map_bisection.h"

namespace equation::proof {

// The clock starts here, so MaxTime also covers the tests of the two ends.
TBisection::TBisection(const TBallMap& g, double a, double b, const TProofBudget& budget)
    : G_(g), A_(a), B_(b), Budget_(budget), Start_(std::chrono::steady_clock::now()) {
  arf_set_d(ArfA_.get(), a);
  arf_set_d(ArfB_.get(), b);
}

// True only if the whole ball lies in [a, b]. False does not mean outside: on [0, 1] a ball [0.9,
// 1.1] is neither inside nor outside.
bool TBisection::IsInInterval(arb_srcptr value) const {
  TArf bound;
  arb_get_lbound_arf(bound.get(), value, Budget_.Precision);
  if (arf_cmp(bound.get(), ArfA_.get()) < 0) {
    return false;
  }
  arb_get_ubound_arf(bound.get(), value, Budget_.Precision);
  return arf_cmp(bound.get(), ArfB_.get()) <= 0;
}

bool TBisection::IsOutsideInterval(arb_srcptr value) const {
  TArf bound;
  arb_get_ubound_arf(bound.get(), value, Budget_.Precision);
  if (arf_cmp(bound.get(), ArfA_.get()) < 0) {
    return true;
  }
  arb_get_lbound_arf(bound.get(), value, Budget_.Precision);
  return arf_cmp(bound.get(), ArfB_.get()) > 0;
}

// The ball of a double has radius 0, so what is enclosed here holds at a real point and can
// disprove a statement. Unknown shows nothing and leaves the state alone. Ball_ and Result_ are
// scratch space that each evaluation overwrites.
void TBisection::CheckPoint(double x) {
  arb_set_d(Ball_.get(), x);
  G_.Evaluate(Ball_.get(), Budget_.Precision, Result_);
  switch (Result_.ValueEnclosure) {
    case TEnclosure::Undefined:
      QUnbounded_ = true;
      if (!Outside_) {
        Outside_ = TCounterexample{TCounterexampleKind::Undefined, x, 0, 0};
      }
      return;
    case TEnclosure::Unknown:
      return;
    case TEnclosure::Enclosed:
      break;
  }
  if (!Outside_ && IsOutsideInterval(Result_.Value.get())) {
    Outside_ = TCounterexample{TCounterexampleKind::Outside, x, LowerDouble(Result_.Value.get()),
                               UpperDouble(Result_.Value.get())};
  }
  switch (Result_.DerivativeEnclosure) {
    case TEnclosure::Undefined:
      QUnbounded_ = true;
      if (!SlopeUndefined_) {
        SlopeUndefined_ = TCounterexample{TCounterexampleKind::DerivativeUndefined, x, 0, 0};
      }
      return;
    case TEnclosure::Unknown:
      return;
    case TEnclosure::Enclosed:
      break;
  }
  TArf bound;
  arb_get_abs_lbound_arf(bound.get(), Result_.Derivative.get(), Budget_.Precision);
  const double low = DownToDouble(bound.get());
  // The lower end of |g'|, rounded down, keeps QLower_ from exceeding the true slope at x. The
  // first enclosed slope is recorded even when that bound is 0, so that Q- has a point.
  if (!QLowerAt_ || low > QLower_) {
    arb_get_abs_ubound_arf(bound.get(), Result_.Derivative.get(), Budget_.Precision);
    QLower_ = low;
    QLowerAt_ = TCounterexample{TCounterexampleKind::Slope, x, low, UpToDouble(bound.get())};
  }
}

// Valid only if g' keeps one sign on the box, which Examine checks. It helps where the ball of the
// whole box is too wide: x - x^2 / 2 taken term by term over [0, 1] gives [-0.5, 1], while the
// ends give 0 and 0.5.
bool TBisection::IsInsideByEnds(const TBox& box) {
  // g is monotone on the box, so its values at the ends bound it there.
  for (arf_srcptr end : {box.Low.get(), box.High.get()}) {
    arb_set_arf(Ball_.get(), end);
    G_.Evaluate(Ball_.get(), Budget_.Precision, Result_);
    if (Result_.ValueEnclosure != TEnclosure::Enclosed || !IsInInterval(Result_.Value.get())) {
      return false;
    }
  }
  return true;
}

// Counts the box before evaluating it, so Sequence is unique and grows with age.
TBoxFacts TBisection::Examine(TBox box) {
  ++Boxes_;
  SetBall(Ball_.get(), box);
  G_.Evaluate(Ball_.get(), Budget_.Precision, Result_);
  TBoxFacts facts;
  facts.Sequence = Boxes_;
  facts.ValueEnclosed = Result_.ValueEnclosure == TEnclosure::Enclosed;
  facts.SlopeEnclosed = facts.ValueEnclosed && Result_.DerivativeEnclosure == TEnclosure::Enclosed;
  bool monotone = false;
  if (facts.SlopeEnclosed) {
    TArf bound;
    arb_get_abs_ubound_arf(bound.get(), Result_.Derivative.get(), Budget_.Precision);
    facts.SlopeUpper = UpToDouble(bound.get());
    monotone = arb_is_nonnegative(Result_.Derivative.get()) ||
               arb_is_nonpositive(Result_.Derivative.get());
  }
  facts.Inside = facts.ValueEnclosed && IsInInterval(Result_.Value.get());
  // This overwrites Result_, so everything needed from the box's own evaluation must have been
  // read by now. The two extra evaluations are not counted in Boxes_.
  if (facts.ValueEnclosed && !facts.Inside && monotone) {
    facts.Inside = IsInsideByEnds(box);
  }
  facts.Box = std::move(box);
  return facts;
}

bool TBisection::MappingDisproved() const { return Outside_.has_value(); }

bool TBisection::ConditionDisproved() const {
  return MappingDisproved() || QLower_ >= 1 || SlopeUndefined_.has_value();
}

// Depends on what the points have shown so far, so the answer for the same box can drop while it
// waits in the heap.
int TBisection::Urgency(const TBoxFacts& facts) const {
  const bool mappingOpen = !MappingDisproved() && !facts.Inside;
  const bool slopeOpen = !ConditionDisproved() && facts.SlopeUpper >= 1;
  if (mappingOpen || slopeOpen) {
    return 2;
  }
  // For example, with QLower_ = 0.5 and tolerances of 0.01 relative and 0.001 absolute, the target
  // is 0.506: a box bounded by 0.51 is split further, one bounded by 0.505 is not.
  const double target = QLower_ * (1 + Budget_.RelativeTolerance) + Budget_.AbsoluteTolerance;
  return !QUnbounded_ && facts.SlopeUpper > target ? 1 : 0;
}

// Once the budget is marked exhausted, later calls return false as well, even for fewer boxes.
bool TBisection::CanExamine(std::int64_t boxes) {
  if (Boxes_ + boxes > Budget_.MaxBoxes ||
      std::chrono::steady_clock::now() - Start_ >= Budget_.MaxTime) {
    Exhausted_ = true;
  }
  return !Exhausted_;
}

namespace {

// The standard heap keeps its greatest element on top, so true means that low is taken after high.
// Sequence is negated to let the older box win a tie: 3 comes before 7.
bool Earlier(const TBoxFacts& low, const TBoxFacts& high) {
  // The most urgent first, then the steepest, then the oldest.
  return std::tuple(low.Class, low.SlopeUpper, -low.Sequence) <
         std::tuple(high.Class, high.SlopeUpper, -high.Sequence);
}

}  // namespace

void TBisection::Push(TBoxFacts facts) {
  // Fixed while the box is in the heap, since changing a key in place would break the heap's
  // order. Split compares it with the current urgency.
  facts.Class = Urgency(facts);
  Heap_.push_back(std::move(facts));
  std::push_heap(Heap_.begin(), Heap_.end(), Earlier);
}

TBoxFacts TBisection::Pop() {
  std::pop_heap(Heap_.begin(), Heap_.end(), Earlier);
  TBoxFacts facts = std::move(Heap_.back());
  Heap_.pop_back();
  return facts;
}

// The ends are rounded outward, so the reported range holds the whole box.
void TBisection::Retire(const TBoxFacts& facts, TRetiredBox::TWhy why) {
  const auto [low, high] = OutwardBounds(facts.Box);
  Retired_.push_back(
      {low, high, facts.ValueEnclosed, facts.SlopeEnclosed, facts.Inside, facts.SlopeUpper, why});
}

void TBisection::Split(TBoxFacts facts) {
  const int urgency = Urgency(facts);
  if (urgency == 0) {
    Retire(facts, TRetiredBox::TWhy::Decided);
    return;
  }
  // Requeued under its new class, so boxes that a verdict still waits for go first.
  if (urgency < facts.Class) {
    Push(std::move(facts));  // now less urgent than when it was queued
    return;
  }
  if (IsAtResolution(facts.Box)) {
    Retire(facts, TRetiredBox::TWhy::Resolution);
    return;
  }
  // Asks for both halves at once, so a box is not left half examined. It goes back into the heap
  // for Run to judge after the loop.
  if (!CanExamine(2)) {
    Push(std::move(facts));
    return;
  }
  // Tested before the halves are queued, so a larger QLower_ or a new counterexample already
  // counts in their urgency.
  if (const std::optional<double> point = TestPoint(facts.Box)) {
    CheckPoint(*point);
  }
  auto [low, high] = Halves(facts.Box);
  Push(Examine(std::move(low)));
  Push(Examine(std::move(high)));
}

TMapProof TBisection::Run() {
  // The ends go first, so the first boxes are ranked with their results known.
  CheckPoint(A_);
  CheckPoint(B_);
  for (TBox& box : CutIntoExactBoxes(A_, B_)) {
    if (CanExamine(1)) {
      Push(Examine(std::move(box)));
    } else {
      // Keeps the default facts: nothing enclosed and an infinite slope. Appending without
      // restoring heap order is fine because Exhausted_ is now set and the loop below will not
      // pop.
      TBoxFacts unexamined;
      unexamined.Box = std::move(box);
      Heap_.push_back(std::move(unexamined));
    }
  }
  while (!Heap_.empty() && !Exhausted_) {
    Split(Pop());
  }
  // What the budget left: undecided only where something was still needed.
  Exhausted_ = false;
  for (const TBoxFacts& facts : Heap_) {
    // Judged anew, since points tested after the box was queued may have settled what it was
    // waiting for.
    const bool needed = Urgency(facts) != 0;
    Exhausted_ = Exhausted_ || needed;
    Retire(facts, needed ? TRetiredBox::TWhy::Budget : TRetiredBox::TWhy::Decided);
  }
  return Conclude();
}

TMapProof ProveMap(const TBallMap& g, double a, double b, const TProofBudget& budget) {
  // Equal ends are allowed and give a single box of width 0.
  if (!std::isfinite(a) || !std::isfinite(b) || a > b) {
    throw std::invalid_argument("the interval of a proof must be finite with a <= b");
  }
  return TBisection(g, a, b, budget).Run();
}

}  // namespace equation::proof
