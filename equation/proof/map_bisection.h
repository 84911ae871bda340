#pragma once

// The state of ProveMap's bisection: the boxes still to split, those done
// with, and what the test points have shown.

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "equation/proof/ball.h"
#include "equation/proof/ball_formula.h"
#include "equation/proof/box.h"
#include "equation/proof/map_proof.h"

namespace equation::proof {

// What the balls of one box show.
struct TBoxFacts {
  TBox Box;
  bool ValueEnclosed = false;
  bool SlopeEnclosed = false;  // g' enclosed, and so g too
  // sup |g'| on the box, rounded up; +inf where g' was not enclosed.
  double SlopeUpper = std::numeric_limits<double>::infinity();
  bool Inside = false;  // g(box) lies in [a, b]
  int Class = 0;        // its urgency when it was queued
  std::int64_t Sequence = 0;
};

// A box split no further, and why.
struct TRetiredBox {
  enum class TWhy : std::uint8_t {
    Decided,     // nothing it could still show was needed
    Resolution,  // as narrow as doubles go
    Budget,      // still queued when the budget ran out
  };
  double Low = 0;
  double High = 0;
  bool ValueEnclosed = false;
  bool SlopeEnclosed = false;
  bool Inside = false;
  double SlopeUpper = 0;
  TWhy Why = TWhy::Decided;
};

class TBisection {
 public:
  TBisection(const TBallMap& g, double a, double b, const TProofBudget& budget);
  TMapProof Run();

 private:
  // g and g' at a double of [a, b]: the counterexamples and Q-.
  void CheckPoint(double x);
  // g and g' over a box; counts it.
  TBoxFacts Examine(TBox box);
  bool IsInsideByEnds(const TBox& box);
  [[nodiscard]] bool IsInInterval(arb_srcptr value) const;
  [[nodiscard]] bool IsOutsideInterval(arb_srcptr value) const;

  [[nodiscard]] bool MappingDisproved() const;
  [[nodiscard]] bool ConditionDisproved() const;
  // 2: a verdict still waits for the box; 1: only Q+'s tightness does; 0:
  // nothing.
  [[nodiscard]] int Urgency(const TBoxFacts& facts) const;
  // Whether the budget allows that many more boxes; marks it exhausted if
  // not.
  bool CanExamine(std::int64_t boxes);

  void Push(TBoxFacts facts);
  TBoxFacts Pop();
  void Split(TBoxFacts facts);
  void Retire(const TBoxFacts& facts, TRetiredBox::TWhy why);
  [[nodiscard]] TMapProof Conclude() const;

  const TBallMap& G_;
  double A_;
  double B_;
  TArf ArfA_;
  TArf ArfB_;
  TProofBudget Budget_;
  std::chrono::steady_clock::time_point Start_;
  TBall Ball_;
  TBallResult Result_;

  std::vector<TBoxFacts> Heap_;
  std::vector<TRetiredBox> Retired_;
  std::int64_t Boxes_ = 0;
  bool Exhausted_ = false;

  // What the points have shown.
  double QLower_ = 0;
  std::optional<TCounterexample> QLowerAt_;        // |g'(x)| at the point of Q-
  std::optional<TCounterexample> Outside_;         // g undefined or outside [a, b] at x
  std::optional<TCounterexample> SlopeUndefined_;  // g' undefined at x
  bool QUnbounded_ = false;                        // g or g' undefined at some x
};

}  // namespace equation::proof
