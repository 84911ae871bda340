#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace equation::proof {

class TBallMap;

// THE PROOF ON [a, b]
// What ball arithmetic proves about the map g that is iterated (ball_map.h)
// on [a, b], by bisection: a true upper bound Q+ of q = sup |g'|, a lower
// bound Q- from points, whether g maps [a, b] into itself, and the
// sufficient condition of convergence, q < 1 with that mapping. Every
// "proven" holds for every real x of [a, b]; every "disproved" names a
// double x of [a, b] and what its balls show there; what is neither says
// which box was left and why.

// What the bisection may spend; whichever runs out first ends it. The boxes
// are the budget that binds (about 60 ms for a textbook formula here), so
// that what is proven is the same on every machine and every run; the time
// only stops a formula so long that its boxes would keep the window waiting.
struct TProofBudget {
  std::int64_t MaxBoxes = 20'000;  // boxes over which g is evaluated
  std::chrono::nanoseconds MaxTime = std::chrono::seconds(1);
  // A box is split no further for Q+ once its bound is within this of Q-:
  // Q+ <= Q- (1 + RelativeTolerance) + AbsoluteTolerance where the boxes
  // allow.
  double RelativeTolerance = 1e-6;
  double AbsoluteTolerance = 1e-12;
  long Precision = 64;  // bits of the balls
};

enum class TVerdict : std::uint8_t { Proven, Disproved, NotProven };

// Why a box was left undecided.
enum class TUndecidedReason : std::uint8_t {
  // g or g' could not be enclosed on it: g is not defined on all of it (a
  // pole, the end of a domain), or its balls were too wide to tell.
  NotEnclosed,
  // Enclosed, but as narrow as doubles go and still not decided (|g'|
  // reaching 1 in the limit, g touching a or b from outside).
  Resolution,
  // The boxes or the time ran out before it was split enough.
  Budget,
};

struct TUndecidedBox {
  TUndecidedReason Reason = TUndecidedReason::Budget;
  double Low = 0;  // the box, rounded outward to doubles
  double High = 0;
};

enum class TCounterexampleKind : std::uint8_t {
  Undefined,            // g is not defined at X
  DerivativeUndefined,  // g' is not defined at X (an infinite slope)
  Outside,              // g(X) lies outside [a, b]: in [Low, High]
  Slope,                // |g'(X)| >= 1: in [Low, High]
};

struct TCounterexample {
  TCounterexampleKind Kind = TCounterexampleKind::Outside;
  double X = 0;    // a double of [a, b]
  double Low = 0;  // the enclosure shown, rounded outward (Outside, Slope)
  double High = 0;
};

struct TStatementProof {
  TVerdict Verdict = TVerdict::NotProven;
  std::optional<TCounterexample> Counterexample;  // when Disproved
  std::optional<TUndecidedBox> Undecided;         // when NotProven
};

struct TMapProof {
  double IntervalStart = 0;  // a and b
  double IntervalEnd = 0;
  // Q-: |g'(QLowerAt)| >= QLower, proven at that double, the largest such
  // bound found; 0 with no point when g' was formed at none.
  double QLower = 0;
  std::optional<double> QLowerAt;
  // Q+: q <= QUpper, proven on all of [a, b]; none when g' could not be
  // bounded everywhere, QUndecided then says where and why.
  std::optional<double> QUpper;
  std::optional<TUndecidedBox> QUndecided;
  TStatementProof Mapping;    // g([a, b]) is in [a, b]
  TStatementProof Condition;  // q < 1 and g([a, b]) in [a, b]
  std::int64_t Boxes = 0;     // the boxes g was evaluated over
  bool BudgetExhausted = false;
};

// Proves what it can about g on [a, b], a <= b finite. Throws
// std::invalid_argument for an interval that is not.
TMapProof ProveMap(const TBallMap& g, double a, double b, const TProofBudget& budget = {});

}  // namespace equation::proof
