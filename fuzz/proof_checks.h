#pragma once

// The properties the proof fuzzer checks, and what their sources share: the
// case, the program's own g and g' in double, and the balls at a high
// precision that judge a double value which seems to contradict a proof.
// A broken property aborts through fuzz::Expect with what broke.
//
// THE RULE
// A proof is about the exact g of the formula as the program reads it (its
// numbers the doubles it reads, pi and e exact), and an enclosure proven
// over a box says more than a value: every operand of every operation lies
// in its domain at every point of the box, and every value within the
// range of the long double the program forms it in. The program forms g in
// long double and rounds it to double, so its value may differ from the
// exact one by its rounding, and its evaluation may fail where the exact g
// is defined: a difference rounded to 0 and divided by, a value below the
// long double range lost (exp(-11500)), one rounded past its top. So:
//   - a value inside [a, b] by more than JudgedMargin (a relative 1e-9 of
//     the ends), or a |g'| below Q+ by more than that of Q+, is taken as it
//     is: the rounding of a well-conditioned evaluation comes nowhere near;
//   - any other value, and every failure, is judged at its double by the
//     exact g in balls of 256 bits (2048 where 256 cannot tell): the proof
//     is wrong where they disagree with it too (g(x) wholly outside [a, b],
//     |g'(x)| wholly above Q+, g not defined where the mapping is proven);
//   - else the program's double contradicts the proof only where it lies
//     farther from the exact value than the program's own rounding takes
//     it (the balls' g would then not be the program's). That rounding is
//     measured by the same formula in balls of 64 bits, the program's
//     precision, whose radius grows with every rounding and cancellation as
//     the program's error does: RoundingFactor times it, and the last place
//     of the double, bound what the long double functions (a few last
//     places each) add. Where the evaluation underflowed it cannot be told
//     and is not judged;
//   - a failure of the program where the exact g is defined is its
//     rounding, never a contradiction: an overflow, of the double or of the
//     long double, is one only where the balls show g itself past the range.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "equation/formula.h"
#include "equation/methods.h"
#include "equation/proof/ball.h"
#include "equation/proof/ball_formula.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/map_proof.h"
#include "fuzz_checks.h"

namespace fuzz {

// One input: the equation, its method, the interval and the run.
struct TProofCase {
  const equation::TFormula& Phi;
  equation::TMethod Method = equation::TMethod::Simple;
  double Lambda = 1;  // read by relaxation only
  double A = 0;
  double B = 0;
  double X0 = 0;
  double Tolerance = 0;
  std::uint64_t Seed = 0;  // of the samples at random points, from the whole input
};

// The proofs' budget: boxes only, so that a verdict does not depend on the
// machine's speed, and few, so that an input runs in milliseconds.
equation::proof::TProofBudget FuzzBudget();

// THE PROGRAM'S OWN VALUES

// g(x) as the method's step forms it, and g'(x) from phi' as the program
// forms it; none where the program's evaluation fails. Underflow tells
// whether a value of the evaluation fell below the normal range of long
// double (the floating-point status flag, read, never trapped): it then
// lost bits, or all of them, which no ball of 64 bits models, so that
// its rounding cannot be told (0.3 + 0.2*(1 - exp(-11500)*exp(11500)) is
// 0.5 in the program and 0.3 in fact).
struct TProgramAt {
  std::optional<double> G;
  std::optional<double> Slope;
  bool Underflow = false;
};

TProgramAt ProgramAt(const TProofCase& c, double x);
// phi(x) as the program forms it, as G.
TProgramAt ProgramPhiAt(const TProofCase& c, double x);

// THE JUDGE

// g and g' in balls, and how far each was formed.
struct TBallsAt {
  equation::proof::TEnclosure Value = equation::proof::TEnclosure::Unknown;
  equation::proof::TEnclosure Slope = equation::proof::TEnclosure::Unknown;
  equation::proof::TBall G;
  equation::proof::TBall Derivative;
};

// How far the program's double g(x) and g'(x) may lie from the exact ones
// by its rounding; infinite where the 64-bit balls cannot tell.
struct TRounding {
  double Value = 0;
  double Slope = 0;
};

inline constexpr double RoundingFactor = 64;

class TReferee {
 public:
  explicit TReferee(const TProofCase& c);

  // g and g' at the double x: 256 bits, or 2048 where 256 leave either
  // unknown.
  [[nodiscard]] TBallsAt Exact(double x) const;
  // g and g' at x at the precision in bits.
  [[nodiscard]] TBallsAt At(double x, slong bits) const;
  // The program's rounding of g and g' at x, where it made them.
  [[nodiscard]] TRounding Rounding(double x, const TProgramAt& at) const;

  // For the root, which is phi's: phi and phi' at x as Exact forms them,
  // f = x - phi and f' = 1 - phi' over [low, high] at 256 bits, and the
  // program's rounding of phi at x.
  [[nodiscard]] TBallsAt PhiExact(double x) const;
  [[nodiscard]] TBallsAt RootFunctionOver(double low, double high) const;
  [[nodiscard]] double PhiRounding(double x, const TProgramAt& at) const;

 private:
  const TProofCase& Case_;
  std::unique_ptr<equation::proof::TBallMap> G_;
  std::unique_ptr<equation::proof::TBallMap> Phi_;
};

// BALLS AGAINST DOUBLES
// Each end of a ball rounded outward, so that "wholly above" and "wholly
// below" hold for the ball when they hold for its doubles, and a distance
// from a ball is never more than the true one.

double Lower(const equation::proof::TBall& ball);
double Upper(const equation::proof::TBall& ball);
// The least and the greatest |v| over the ball.
double AbsLower(const equation::proof::TBall& ball);
double AbsUpper(const equation::proof::TBall& ball);
// How far v lies from [low, high]; 0 inside.
double Distance(double v, double low, double high);

// Texts for the details.
std::string Number(double value);
std::string Describe(const TProofCase& c);
std::string Describe(const TProofCase& c, double x);

// THE CHECKS

// What the map's proof states holds for the program's g at points of
// [a, b] and at its own points, and its verdicts agree with each other.
void CheckMapProof(const TProofCase& c, const TReferee& referee,
                   const equation::proof::TMapProof& proof);

// A proven mapping at one double of [a, b]: the program's g(x) stays in
// [a, b], or the balls show that rounding took it out.
void CheckMappedPoint(const TProofCase& c, const TReferee& referee, double x);

// The run from x0 and the certified root near its answer.
void CheckRun(const TProofCase& c, const TReferee& referee,
              const equation::proof::TMapProof& proof);

}  // namespace fuzz
