// The run from x0 by the program's own solver, and the certified root near
// its answer against the program's phi, the map's proof and the run.

#include <cmath>
#include <optional>

#include "equation/formula_failure.h"
#include "equation/general_iteration.h"
#include "equation/proof/root_proof.h"
#include "proof_checks.h"
#include "rootfinder/errors.h"

namespace fuzz {

using equation::proof::TEnclosure;
using equation::proof::TMapProof;
using equation::proof::TRootProof;
using equation::proof::TVerdict;

namespace {

// Enough for the textbook contractions at the tolerances of the table; a
// run that needs more is left unchecked.
constexpr std::int32_t RunSteps = 400;

std::string Describe(const TProofCase& c, const TRootProof& root, double answer) {
  return fuzz::Describe(c, answer) + ", root in [" + Number(root.Low) + ", " + Number(root.High) +
         "], error " + Number(root.Error);
}

// The spacing of the doubles at v.
double Spacing(double v) { return std::fabs(std::nextafter(v, INFINITY) - v); }

// |x - x*| <= Error for every x* of [Low, High], but for the outward
// rounding of its ends: the stated error covers the enclosure.
void CheckError(const TProofCase& c, const TRootProof& root, double answer) {
  const long double toLow = std::fabs(static_cast<long double>(answer) - root.Low);
  const long double toHigh = std::fabs(static_cast<long double>(answer) - root.High);
  const long double nearest =
      answer < root.Low || answer > root.High ? std::fmin(toLow, toHigh) : 0;
  const long double farthest = std::fmax(toLow, toHigh);
  const long double slack = Spacing(root.Low) + Spacing(root.High);
  Expect(root.Error >= 0 && root.Error >= nearest * (1 - 0x1p-60L) &&
             root.Error + slack >= farthest * (1 - 0x1p-60L),
         "the root's error does not cover its enclosure",
         [&] { return Describe(c, root, answer); });
}

// A double of [Low, High], strictly inside where one is, so that it lies
// in the enclosure the ends were rounded from.
double Inner(const TRootProof& root, bool& strictlyInside) {
  const auto middle =
      static_cast<double>(root.Low + (static_cast<long double>(root.High) - root.Low) / 2);
  strictlyInside = middle > root.Low && middle < root.High;
  if (strictlyInside) {
    return middle;
  }
  const double next = std::nextafter(root.Low, INFINITY);
  strictlyInside = next < root.High;
  return strictlyInside ? next : root.Low;
}

// f = x - phi on [Low, High] lies in f(m) + f'([Low, High]) ([Low, High] - m)
// for m in it, which holds 0 where a root lies there.
void CheckMeanValue(const TProofCase& c, const TReferee& referee, const TRootProof& root,
                    double answer, const TBallsAt& f, double m) {
  const TBallsAt phi = referee.PhiExact(m);
  if (phi.Value != TEnclosure::Enclosed) {
    return;
  }
  equation::proof::TBall value;
  arb_set_d(value.get(), m);
  arb_sub(value.get(), value.get(), phi.G.get(), 256);
  equation::proof::TArf from;
  equation::proof::TArf to;
  arf_set_d(from.get(), root.Low);
  arf_set_d(to.get(), root.High);
  equation::proof::TArf at;
  arf_set_d(at.get(), m);
  arf_sub(from.get(), from.get(), at.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_sub(to.get(), to.get(), at.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
  equation::proof::TBall offset;
  arb_set_interval_arf(offset.get(), from.get(), to.get(), 256);
  arb_mul(offset.get(), offset.get(), f.Derivative.get(), 256);
  arb_add(value.get(), value.get(), offset.get(), 256);
  Expect(arb_contains_zero(value.get()) != 0,
         "x - phi(x) has no zero on the root's enclosure by its mean value form",
         [&] { return Describe(c, root, answer) + ", m = " + Number(m); });
}

// The exact f = x - phi over [Low, High] holds 0; the program's phi at a
// double m of it has |m - phi(m)| <= (High - Low) sup |f'| there (m and
// the root both lie in it), but for phi's rounding and that of m - phi(m).
void CheckEnclosure(const TProofCase& c, const TReferee& referee, const TRootProof& root,
                    double answer) {
  const auto detail = [&] { return Describe(c, root, answer); };
  Expect(root.Low <= root.High, "the root's enclosure is not an interval", detail);
  if (!std::isfinite(root.Low) || !std::isfinite(root.High)) {
    // A root past the double range (2 (1 - exp(3500)) as a constant, which
    // the program's exp(-13000)*exp(16500) makes 2): its ends are rounded
    // out to infinities, and only its error, infinite too, can be checked.
    return;
  }
  const TBallsAt f = referee.RootFunctionOver(root.Low, root.High);
  Expect(f.Value != TEnclosure::Undefined, "phi is defined nowhere on the root's enclosure",
         detail);
  if (f.Value == TEnclosure::Enclosed) {
    Expect(arb_contains_zero(f.G.get()) != 0, "x - phi(x) has no zero on the root's enclosure",
           detail);
  }
  bool strictlyInside = false;
  const double m = Inner(root, strictlyInside);
  const TProgramAt at = ProgramPhiAt(c, m);
  const std::optional<double>& phi = at.G;
  if (!phi) {
    if (strictlyInside) {
      Expect(referee.PhiExact(m).Value != TEnclosure::Undefined,
             "phi is not defined inside the root's enclosure",
             [&] { return detail() + ", m = " + Number(m); });
    }
    return;
  }
  if (f.Slope != TEnclosure::Enclosed) {
    return;
  }
  CheckMeanValue(c, referee, root, answer, f, m);
  const long double width = static_cast<long double>(root.High) - root.Low;
  const long double bound =
      width * AbsUpper(f.Derivative) + referee.PhiRounding(m, at) + 0x1p-62L * std::fabs(m);
  const long double residual = std::fabs(static_cast<long double>(m) - *phi);
  Expect(residual <= bound * (1 + 1e-9L),
         "the program's |m - phi(m)| in the root's enclosure exceeds what the enclosure allows",
         [&] { return detail() + ", m = " + Number(m) + ", phi(m) = " + Number(*phi); });
}

// x* is the only fixed point on [a, b] of g, which |g'| <= Q < 1 makes a
// contraction there. The run's last step from x' in [a, b] gave
// x = g(x') + e, e its rounding, so |x - x*| <= Q |x' - x*| + |e| <=
// Q (|x - x'| + |x - x*|) + |e|, that is |x - x*| <= (Q |x - x'| + |e|) / (1 - Q).
void CheckAnswer(const TProofCase& c, const TReferee& referee, const TMapProof& proof,
                 const TRootProof& root, const rootfinder::TIterationStep& last) {
  if (last.X0 < c.A || last.X0 > c.B || !proof.QUpper) {
    return;
  }
  const long double q = *proof.QUpper;
  const long double e = referee.Rounding(last.X0, ProgramAt(c, last.X0)).Value;
  const long double deviation = last.Deviation * (1 + 0x1p-52L);  // rounded once to double
  const long double bound = (q * deviation + e) / (1 - q);
  const double off = Distance(last.X1, root.Low, root.High);
  Expect(off <= bound * (1 + 1e-9L),
         "the answer of a proven contraction lies farther from its only root than it allows", [&] {
           return Describe(c, root, last.X1) + ", Q+ = " + Number(*proof.QUpper) + ", from " +
                  Number(last.X0);
         });
}

void CheckRoot(const TProofCase& c, const TReferee& referee, const TMapProof& proof,
               const rootfinder::TIterationStep& last) {
  const double answer = last.X1;
  const TRootProof root = equation::proof::ProveRoot(c.Phi, answer);
  const bool proven = root.Outcome == TRootProof::TOutcome::Proven;
  const bool only =
      proven && proof.Condition.Verdict == TVerdict::Proven && root.Low >= c.A && root.High <= c.B;
  Expect(equation::proof::IsOnlyRootOn(root, proof) == only,
         "the root is said to be the only one on [a, b], or not, against the proofs",
         [&] { return Describe(c, root, answer); });
  if (!proven) {
    return;
  }
  CheckError(c, root, answer);
  CheckEnclosure(c, referee, root, answer);
  if (only) {
    CheckAnswer(c, referee, proof, root, last);
  }
}

}  // namespace

void CheckRun(const TProofCase& c, const TReferee& referee, const TMapProof& proof) {
  std::optional<rootfinder::TIterationStep> last;
  std::optional<rootfinder::TIterationOutcome> outcome;
  equation::TMethodOptions options;
  options.MaxSteps = RunSteps;
  options.Lambda = c.Lambda;
  try {
    outcome = equation::RunIteration({c.A, c.B, c.Tolerance, c.X0}, equation::TFormulaMap(c.Phi),
                                     c.Method, options,
                                     [&](const rootfinder::TIterationStep& step) { last = step; });
  } catch (const rootfinder::TComputeError&) {
  }
  if (outcome && outcome->RootFound) {
    CheckRoot(c, referee, proof, *last);
    return;
  }
  // Where the run stopped short of an answer: the x its next step failed
  // at, or the x of [a, b] whose step left it. A proven mapping holds there
  // too.
  const double x = outcome ? last->X0 : (last ? last->X1 : c.X0);
  if (proof.Mapping.Verdict == TVerdict::Proven && x >= c.A && x <= c.B) {
    CheckMappedPoint(c, referee, x);
  }
}

}  // namespace fuzz
