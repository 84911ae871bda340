// TBisection::Conclude: the verdicts from the boxes left and the points
// tested.

#include <algorithm>

#include "equation/proof/map_bisection.h"

namespace equation::proof {

namespace {

using TWhy = TRetiredBox::TWhy;

// Why a box left with a statement undecided on it did not decide it:
// enclosed tells whether the balls the statement needs were formed.
TUndecidedReason ReasonFor(const TRetiredBox& box, bool enclosed) {
  // Tested first because a box retired without being examined has its flags still false, which
  // says nothing about g there.
  if (box.Why == TWhy::Budget) {
    return TUndecidedReason::Budget;
  }
  return enclosed && box.Why == TWhy::Resolution ? TUndecidedReason::Resolution
                                                 : TUndecidedReason::NotEnclosed;
}

// The leftmost box on which a statement is undecided.
template <class TOpen, class TEnclosed>
std::optional<TUndecidedBox> Leftmost(const std::vector<TRetiredBox>& boxes, const TOpen& open,
                                      const TEnclosed& enclosed) {
  const TRetiredBox* found = nullptr;
  for (const TRetiredBox& box : boxes) {
    // Boxes are stored in the order they were retired, not from left to right, so the whole list
    // is searched.
    if (open(box) && (found == nullptr || box.Low < found->Low)) {
      found = &box;
    }
  }
  if (found == nullptr) {
    return std::nullopt;
  }
  return TUndecidedBox{ReasonFor(*found, enclosed(*found)), found->Low, found->High};
}

}  // namespace

// Needs Run to have retired what was left in the heap: the retired boxes then cover [a, b], and a
// property that holds on each of them holds on the whole interval.
TMapProof TBisection::Conclude() const {
  TMapProof proof;
  proof.IntervalStart = A_;
  proof.IntervalEnd = B_;
  proof.Boxes = Boxes_;
  proof.BudgetExhausted = Exhausted_;
  proof.QLower = QLower_;
  if (QLowerAt_) {
    proof.QLowerAt = QLowerAt_->X;
  }
  const auto slopeEnclosed = [](const TRetiredBox& box) { return box.SlopeEnclosed; };
  const auto valueEnclosed = [](const TRetiredBox& box) { return box.ValueEnclosed; };

  // The largest of the box bounds is a bound for [a, b] only if no box lacks one, and a point
  // where g or g' is undefined rules it out.
  if (!QUnbounded_ && !Retired_.empty() && std::ranges::all_of(Retired_, slopeEnclosed)) {
    proof.QUpper = std::ranges::max(Retired_, {}, &TRetiredBox::SlopeUpper).SlopeUpper;
  } else {
    proof.QUndecided = Leftmost(
        Retired_, [](const TRetiredBox& box) { return !box.SlopeEnclosed; }, slopeEnclosed);
  }

  // One point that leaves [a, b] settles the mapping, whatever the boxes show.
  if (Outside_) {
    proof.Mapping = {TVerdict::Disproved, Outside_, std::nullopt};
  } else if (std::ranges::all_of(Retired_, &TRetiredBox::Inside)) {
    proof.Mapping = {TVerdict::Proven, std::nullopt, std::nullopt};
  } else {
    proof.Mapping = {
        TVerdict::NotProven, std::nullopt,
        Leftmost(
            Retired_, [](const TRetiredBox& box) { return !box.Inside; }, valueEnclosed)};
  }

  // QLower_ starts at 0 and is set together with QLowerAt_, so a value of 1 or more comes with its
  // point.
  if (QLower_ >= 1) {
    proof.Condition = {TVerdict::Disproved, QLowerAt_, std::nullopt};
  } else if (SlopeUndefined_) {
    proof.Condition = {TVerdict::Disproved, SlopeUndefined_, std::nullopt};
  } else if (Outside_) {
    proof.Condition = {TVerdict::Disproved, Outside_, std::nullopt};
  } else if (proof.Mapping.Verdict == TVerdict::Proven && proof.QUpper && *proof.QUpper < 1) {
    // Strictly below 1: a QUpper of exactly 1 leaves the condition unproven.
    proof.Condition = {TVerdict::Proven, std::nullopt, std::nullopt};
  } else {
    // A box without an enclosed slope has SlopeUpper = +inf and so counts here too. If no box
    // qualifies, the slopes are all below 1 and only the mapping is open, so its undecided box is
    // reported instead.
    std::optional<TUndecidedBox> undecided = Leftmost(
        Retired_, [](const TRetiredBox& box) { return box.SlopeUpper >= 1; }, slopeEnclosed);
    proof.Condition = {TVerdict::NotProven, std::nullopt,
                       undecided ? undecided : proof.Mapping.Undecided};
  }
  return proof;
}

}  // namespace equation::proof
