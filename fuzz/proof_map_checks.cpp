// The map's proof against the program's g: a proven mapping and Q+ at dense
// points of [a, b], each counterexample and the point of Q- at its own
// double, and the verdicts against each other.

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "proof_checks.h"

namespace fuzz {

using equation::proof::TCounterexample;
using equation::proof::TCounterexampleKind;
using equation::proof::TEnclosure;
using equation::proof::TMapProof;
using equation::proof::TStatementProof;
using equation::proof::TUndecidedBox;
using equation::proof::TVerdict;

namespace {

// The program's value is judged by the balls only where it comes within
// this much of a bound: a relative 1e-9, far above the rounding of a
// well-conditioned evaluation, so that a slip of the proof by a few last
// places is judged, not passed; elsewhere it is plainly inside.
constexpr double JudgedMargin = 1e-9;

// The grid of the samples: the boxes of the bisection are halves of
// halves of [a, b], so its points are their edges down to 1/256.
constexpr int Intervals = 256;
constexpr int RandomSamples = 128;

// x and the two doubles on either side of it, those that lie in [a, b].
void AddNeighbours(std::vector<double>& points, double x, double a, double b) {
  const auto add = [&](double point) {
    if (point >= a && point <= b) {
      points.push_back(point);
    }
  };
  add(x);
  double below = x;
  double above = x;
  for (int step = 0; step < 2; ++step) {
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
    add(below);
    add(above);
  }
}

// a + (b - a) t, within [a, b].
double Between(double a, double b, long double t) {
  const auto x = static_cast<double>(a + (static_cast<long double>(b) - a) * t);
  return std::fmin(std::fmax(x, a), b);
}

// The grid a + (b - a) k / Intervals and the doubles beside its points;
// points at random, half of them evenly over [a, b] and half within
// (b - a) 2^-k of an end for a random k, where a wide interval's small
// numbers lie; and the doubles beside the points the proof itself names.
std::vector<double> SamplePoints(const TProofCase& c, const TMapProof& proof) {
  std::vector<double> points;
  for (int k = 0; k <= Intervals; ++k) {
    AddNeighbours(points, Between(c.A, c.B, static_cast<long double>(k) / Intervals), c.A, c.B);
  }
  std::mt19937_64 random(c.Seed);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < RandomSamples; ++i) {
    long double t = unit(random);
    if (i % 2 == 1) {
      t = std::ldexp(t, -static_cast<int>(random() % 64));
      t = random() % 2 == 0 ? t : 1 - t;
    }
    points.push_back(Between(c.A, c.B, t));
  }
  if (proof.QLowerAt) {
    AddNeighbours(points, *proof.QLowerAt, c.A, c.B);
  }
  for (const TStatementProof* statement : {&proof.Mapping, &proof.Condition}) {
    if (statement->Counterexample) {
      AddNeighbours(points, statement->Counterexample->X, c.A, c.B);
    }
    if (statement->Undecided) {
      AddNeighbours(points, statement->Undecided->Low, c.A, c.B);
      AddNeighbours(points, statement->Undecided->High, c.A, c.B);
    }
  }
  return points;
}

// A proven Q+ at one double: the program's |g'(x)| is at most Q+, or the
// balls show that rounding took it over.
void CheckSlopePoint(const TProofCase& c, const TReferee& referee, double q, double x) {
  const TProgramAt at = ProgramAt(c, x);
  if (at.Slope && std::fabs(*at.Slope) <= q * (1 - JudgedMargin)) {
    return;
  }
  const TBallsAt exact = referee.Exact(x);
  Expect(exact.Slope != TEnclosure::Undefined, "Q+ is proven, but g' is not defined at a point",
         [&] { return Describe(c, x); });
  if (exact.Slope != TEnclosure::Enclosed) {
    return;
  }
  Expect(AbsLower(exact.Derivative) <= q, "|g'(x)| exceeds the proven Q+",
         [&] { return Describe(c, x) + ", Q+ = " + Number(q); });
  if (at.Slope && std::fabs(*at.Slope) > q) {
    const double off =
        Distance(std::fabs(*at.Slope), AbsLower(exact.Derivative), AbsUpper(exact.Derivative));
    Expect(off <= referee.Rounding(x, at).Slope,
           "the program's |g'(x)| exceeds the proven Q+ by more than its rounding", [&] {
             return Describe(c, x) + ", Q+ = " + Number(q) + ", g'(x) = " + Number(*at.Slope);
           });
  }
}

// The exact g(x) as a ball of [Low, High] doubles.
struct TEnds {
  double Low;
  double High;
};

void CheckOutside(const TProofCase& c, const TReferee& referee, const TCounterexample& against,
                  const TBallsAt& exact, const TProgramAt& at) {
  const double x = against.X;
  Expect(against.Low <= against.High && (against.High <= c.A || against.Low >= c.B),
         "an Outside counterexample's enclosure meets [a, b]", [&] {
           return Describe(c, x) + ", g in [" + Number(against.Low) + ", " + Number(against.High) +
                  "]";
         });
  Expect(exact.Value != TEnclosure::Undefined, "g is not defined at an Outside counterexample",
         [&] { return Describe(c, x); });
  if (exact.Value == TEnclosure::Enclosed) {
    const TEnds ends{Lower(exact.G), Upper(exact.G)};
    Expect(ends.High >= against.Low && ends.Low <= against.High,
           "the exact g(x) misses the Outside counterexample's enclosure", [&] {
             return Describe(c, x) + ", exact g in [" + Number(ends.Low) + ", " +
                    Number(ends.High) + "]";
           });
  }
  if (at.G) {
    Expect(Distance(*at.G, against.Low, against.High) <= referee.Rounding(x, at).Value,
           "the program's g(x) lies off an Outside counterexample's enclosure beyond its rounding",
           [&] { return Describe(c, x) + ", g(x) = " + Number(*at.G); });
  }
}

void CheckSlope(const TProofCase& c, const TReferee& referee, const TCounterexample& against,
                const TBallsAt& exact, const TProgramAt& at) {
  const double x = against.X;
  Expect(against.Low >= 1 && against.Low <= against.High,
         "a Slope counterexample's enclosure is not at least 1", [&] {
           return Describe(c, x) + ", |g'| in [" + Number(against.Low) + ", " +
                  Number(against.High) + "]";
         });
  Expect(exact.Slope != TEnclosure::Undefined, "g' is not defined at a Slope counterexample",
         [&] { return Describe(c, x); });
  if (exact.Slope == TEnclosure::Enclosed) {
    const TEnds ends{AbsLower(exact.Derivative), AbsUpper(exact.Derivative)};
    Expect(ends.High >= against.Low && ends.Low <= against.High,
           "the exact |g'(x)| misses the Slope counterexample's enclosure", [&] {
             return Describe(c, x) + ", exact |g'| in [" + Number(ends.Low) + ", " +
                    Number(ends.High) + "]";
           });
  }
  if (at.Slope) {
    Expect(
        Distance(std::fabs(*at.Slope), against.Low, against.High) <= referee.Rounding(x, at).Slope,
        "the program's |g'(x)| lies off a Slope counterexample's enclosure beyond its rounding",
        [&] { return Describe(c, x) + ", g'(x) = " + Number(*at.Slope); });
  }
}

// Where the balls say g (or g') is not defined at x and the program forms
// it anyway, rounding explains that only where the program's precision
// cannot tell: at 48 bits, 2^16 times coarser than the program's, the
// balls must not say so too.
void CheckUndefined(const TProofCase& c, const TReferee& referee, const TCounterexample& against,
                    const TBallsAt& exact, const TProgramAt& at) {
  const double x = against.X;
  const bool ofValue = against.Kind == TCounterexampleKind::Undefined;
  const TEnclosure shown = ofValue ? exact.Value : exact.Slope;
  Expect(shown != TEnclosure::Enclosed, "g or g' is defined at a counterexample that says not",
         [&] { return Describe(c, x); });
  if ((ofValue ? at.G.has_value() : at.Slope.has_value()) && !at.Underflow) {
    const TBallsAt coarse = referee.At(x, 48);
    Expect((ofValue ? coarse.Value : coarse.Slope) != TEnclosure::Undefined,
           "the program forms g or g' where even 48-bit balls show it is not defined",
           [&] { return Describe(c, x); });
  }
}

void CheckCounterexample(const TProofCase& c, const TReferee& referee,
                         const TCounterexample& against) {
  const double x = against.X;
  Expect(x >= c.A && x <= c.B, "a counterexample lies outside [a, b]",
         [&] { return Describe(c, x); });
  const TBallsAt exact = referee.Exact(x);
  const TProgramAt at = ProgramAt(c, x);
  switch (against.Kind) {
    case TCounterexampleKind::Undefined:
    case TCounterexampleKind::DerivativeUndefined:
      CheckUndefined(c, referee, against, exact, at);
      return;
    case TCounterexampleKind::Outside:
      CheckOutside(c, referee, against, exact, at);
      return;
    case TCounterexampleKind::Slope:
      CheckSlope(c, referee, against, exact, at);
      return;
  }
}

// Q- is |g'| at its point, at most Q+.
void CheckQLower(const TProofCase& c, const TReferee& referee, const TMapProof& proof) {
  if (!proof.QLowerAt) {
    Expect(proof.QLower == 0, "Q- without its point", [&] { return Describe(c); });
    return;
  }
  const double x = *proof.QLowerAt;
  const double q = proof.QLower;
  const auto detail = [&] { return Describe(c, x) + ", Q- = " + Number(q); };
  Expect(x >= c.A && x <= c.B && q >= 0, "Q-'s point lies outside [a, b]", detail);
  if (proof.QUpper) {
    Expect(q <= *proof.QUpper, "Q- exceeds Q+", detail);
  }
  const TBallsAt exact = referee.Exact(x);
  Expect(exact.Slope != TEnclosure::Undefined, "g' is not defined at Q-'s point", detail);
  if (exact.Slope == TEnclosure::Enclosed) {
    Expect(AbsUpper(exact.Derivative) >= q, "the exact |g'| at Q-'s point is below Q-", detail);
  }
  const TProgramAt at = ProgramAt(c, x);
  if (at.Slope) {
    Expect(std::fabs(*at.Slope) >= q - referee.Rounding(x, at).Slope,
           "the program's |g'| at Q-'s point is below Q- beyond its rounding", detail);
  }
}

void CheckUndecided(const TProofCase& c, const std::optional<TUndecidedBox>& box,
                    const char* property) {
  Expect(box.has_value(), property, [&] { return Describe(c); });
  Expect(c.A <= box->Low && box->Low <= box->High && box->High <= c.B,
         "an undecided box does not lie in [a, b]", [&] {
           return Describe(c) + ", box [" + Number(box->Low) + ", " + Number(box->High) + "]";
         });
}

// What a statement's verdict carries: a counterexample when disproved, a
// box when not proven, neither when proven.
void CheckStatement(const TProofCase& c, const TStatementProof& statement, const char* name) {
  const auto detail = [&] { return Describe(c) + " (" + name + ")"; };
  switch (statement.Verdict) {
    case TVerdict::Proven:
      Expect(!statement.Counterexample && !statement.Undecided,
             "a proven statement carries a counterexample or a box", detail);
      return;
    case TVerdict::Disproved:
      Expect(statement.Counterexample.has_value(), "a disproved statement has no counterexample",
             detail);
      return;
    case TVerdict::NotProven:
      CheckUndecided(c, statement.Undecided, "a statement not proven names no box");
      return;
  }
}

// The verdicts against each other and the budget.
void CheckVerdicts(const TProofCase& c, const TMapProof& proof) {
  const auto detail = [&] { return Describe(c); };
  Expect(proof.IntervalStart == c.A && proof.IntervalEnd == c.B,
         "the proof's [a, b] is not the case's", detail);
  Expect(proof.Boxes <= FuzzBudget().MaxBoxes, "the proof spent more boxes than its budget",
         detail);
  CheckStatement(c, proof.Mapping, "mapping");
  CheckStatement(c, proof.Condition, "condition");
  Expect(proof.QUpper.has_value() != proof.QUndecided.has_value(),
         "Q+ and the box that keeps it are both there or both missing", detail);
  if (proof.QUndecided) {
    CheckUndecided(c, proof.QUndecided, "Q+ is missing with no box");
  }
  if (proof.QUpper) {
    Expect(*proof.QUpper >= 0, "a negative Q+", detail);
  }
  if (proof.Mapping.Counterexample) {
    const TCounterexampleKind kind = proof.Mapping.Counterexample->Kind;
    Expect(kind == TCounterexampleKind::Outside || kind == TCounterexampleKind::Undefined,
           "the mapping is disproved by a slope", detail);
  }
  if (proof.Mapping.Verdict == TVerdict::Disproved) {
    Expect(proof.Condition.Verdict == TVerdict::Disproved,
           "the mapping is disproved and the condition is not", detail);
  }
  if (proof.Condition.Verdict == TVerdict::Proven) {
    Expect(proof.Mapping.Verdict == TVerdict::Proven && proof.QUpper && *proof.QUpper < 1,
           "the condition is proven without a proven mapping and Q+ < 1", detail);
  }
}

}  // namespace

void CheckMappedPoint(const TProofCase& c, const TReferee& referee, double x) {
  const TProgramAt at = ProgramAt(c, x);
  const double margin = JudgedMargin * std::fmax(std::fabs(c.A), std::fabs(c.B));
  if (at.G && *at.G >= c.A + margin && *at.G <= c.B - margin) {
    return;
  }
  const TBallsAt exact = referee.Exact(x);
  Expect(exact.Value != TEnclosure::Undefined,
         "the mapping is proven, but g is not defined at a point", [&] { return Describe(c, x); });
  if (exact.Value != TEnclosure::Enclosed) {
    return;
  }
  const TEnds ends{Lower(exact.G), Upper(exact.G)};
  Expect(ends.High >= c.A && ends.Low <= c.B, "the mapping is proven, but g(x) lies outside [a, b]",
         [&] {
           return Describe(c, x) + ", exact g in [" + Number(ends.Low) + ", " + Number(ends.High) +
                  "]";
         });
  if (at.G && (*at.G < c.A || *at.G > c.B)) {
    Expect(Distance(*at.G, ends.Low, ends.High) <= referee.Rounding(x, at).Value,
           "the mapping is proven, and the program's g(x) leaves [a, b] beyond its rounding",
           [&] { return Describe(c, x) + ", g(x) = " + Number(*at.G); });
  }
}

void CheckMapProof(const TProofCase& c, const TReferee& referee, const TMapProof& proof) {
  CheckVerdicts(c, proof);
  const bool mapping = proof.Mapping.Verdict == TVerdict::Proven;
  if (mapping || proof.QUpper) {
    for (const double x : SamplePoints(c, proof)) {
      if (mapping) {
        CheckMappedPoint(c, referee, x);
      }
      if (proof.QUpper) {
        CheckSlopePoint(c, referee, *proof.QUpper, x);
      }
    }
  }
  for (const TStatementProof* statement : {&proof.Mapping, &proof.Condition}) {
    if (statement->Counterexample) {
      CheckCounterexample(c, referee, *statement->Counterexample);
    }
  }
  CheckQLower(c, referee, proof);
}

}  // namespace fuzz
