/*
 * Turns the record of a run into its convergence analysis, starting from an unproven one and
 * filling in what can be proven. The map is proven on [a, b] first, because its verdict and its
 * bound q decide whether the two error estimates are made. The root near the answer comes last,
 * since its uniqueness is judged from both proofs.
 */
#include "equation/proof/analyse.h"

#include <cmath>
#include <limits>
#include <memory>

#include "equation/equation_command.h"
#include "equation/proof/ball.h"
#include "equation/proof/ball_map.h"
#include "equation/proof/estimates.h"
#include "equation/proof/root_proof.h"

namespace equation::proof {

namespace {

constexpr slong StepPrecision = 128;

bool InInterval(double x, const rootfinder::TIterationInput& input) {
  return x >= input.IntervalStart && x <= input.IntervalEnd;
}

// Upper bounds of |g(x) - x| and of |to - g(x)| for the exact g(x) at the
// double x, when g is enclosed there.
struct TStepBounds {
  double FromX = 0;  // |g(x) - x|
  double ToX1 = 0;   // |x1 - g(x)|
};

// Encloses g(x) once and measures it against x and then x1, rounding both distances up. Gives none
// where g is not enclosed at x.
std::optional<TStepBounds> BoundStep(const TBallMap& g, double x, double x1) {
  TBall ball;
  arb_set_d(ball.get(), x);
  TBallResult result;
  g.Evaluate(ball.get(), StepPrecision, result);
  if (result.ValueEnclosure != TEnclosure::Enclosed) {
    return std::nullopt;
  }
  TBall difference;
  TArf bound;
  arb_sub(difference.get(), result.Value.get(), ball.get(), StepPrecision);
  arb_get_abs_ubound_arf(bound.get(), difference.get(), StepPrecision);
  TStepBounds bounds;
  bounds.FromX = UpToDouble(bound.get());
  // The ball that held x is reused for x1, so the difference from x must be taken before this.
  arb_set_d(ball.get(), x1);
  arb_sub(difference.get(), ball.get(), result.Value.get(), StepPrecision);
  arb_get_abs_ubound_arf(bound.get(), difference.get(), StepPrecision);
  bounds.ToX1 = UpToDouble(bound.get());
  // UpToDouble gives infinity for a distance beyond the double range, which bounds nothing.
  if (!std::isfinite(bounds.FromX) || !std::isfinite(bounds.ToX1)) {
    return std::nullopt;
  }
  return bounds;
}

// x + y rounded up: the sum rounded to nearest, and the next double up when
// that lies below the exact sum (Knuth's two-sum gives the exact error).
double SumUp(double x, double y) {
  const double sum = x + y;
  const double yPart = sum - x;
  const double error = (x - (sum - yPart)) + (y - yPart);
  // For x = 1 and y = 2^-60 the sum is 1 and the error 2^-60, so the result is 1 + 2^-52. The
  // error is lost if the compiler may reassociate the arithmetic.
  return error > 0 ? std::nextafter(sum, std::numeric_limits<double>::infinity()) : sum;
}

// The theorem's estimates, where the condition is proven for the map that
// is iterated.
void Estimate(const TBallMap& g, const rootfinder::TIterationRecord& run,
              TConvergenceAnalysis& analysis) {
  // Dereferenced unchecked: Estimate may be called only once Map holds its QUpper.
  const double q = *analysis.Map->QUpper;
  const rootfinder::TIterationInput& input = run.Input;
  if (!InInterval(input.StartValue, input)) {
    analysis.AprioriBar = TEstimateBar::StartOutside;
  } else if (!(input.Tolerance > 0)) {
    // The negated comparison brings a NaN tolerance here too.
    analysis.AprioriBar = TEstimateBar::ToleranceNotPositive;
  } else if (const auto first = BoundStep(g, input.StartValue, input.StartValue)) {
    // Only FromX is used, so the start also served as BoundStep's x1.
    analysis.AprioriSteps = AprioriSteps(q, first->FromX, input.Tolerance);
    analysis.AprioriBar = TEstimateBar::Given;
  } else {
    analysis.AprioriBar = TEstimateBar::NotEnclosed;
  }
  if (run.Steps.empty()) {
    analysis.AposterioriBar = TEstimateBar::NoStep;
    return;
  }
  const rootfinder::TIterationStep& last = run.Steps.back();
  if (!InInterval(last.X0, input)) {
    analysis.AposterioriBar = TEstimateBar::StartOutside;
  } else if (const auto bounds = BoundStep(g, last.X0, last.X1)) {
    // The theorem bounds the distance from the exact g(last.X0); ToX1 adds how far the computed X1
    // lies from it.
    analysis.AposterioriBound = SumUp(AposterioriBound(q, bounds->FromX), bounds->ToX1);
    analysis.AposterioriBar = TEstimateBar::Given;
  } else {
    analysis.AposterioriBar = TEstimateBar::NotEnclosed;
  }
}

class TProvenAnalyser final : public TAnalyser {
 public:
  [[nodiscard]] TConvergenceAnalysis Analyse(
      const TEquationRun& equation, const rootfinder::TIterationRecord& run) const override {
    return AnalyseRun(equation, run);
  }
};

}  // namespace

TConvergenceAnalysis AnalyseRun(const TEquationRun& equation,
                                const rootfinder::TIterationRecord& run,
                                const TProofBudget& budget) {
  TConvergenceAnalysis analysis = UnprovenAnalysis(equation, run);
  const double a = run.Input.IntervalStart;
  const double b = run.Input.IntervalEnd;
  // An interval of one point, a = b, passes.
  if (!(std::isfinite(a) && std::isfinite(b) && a <= b)) {
    analysis.Unavailable = "отрезок [a, b] пуст: a > b";
    return analysis;
  }
  const bool phiInstead = ProvesPhiInstead(equation.Method);
  const std::unique_ptr<TBallMap> g = MakeBallMap(
      equation.Phi, phiInstead ? TMethod::Simple : equation.Method, equation.Options.Lambda);
  analysis.Map = ProveMap(*g, a, b, budget);
  if (phiInstead) {
    // The q proven here is phi's, not that of the map the method iterates, so it supports no
    // estimate of this run.
    analysis.AprioriBar = TEstimateBar::NotContraction;
    analysis.AposterioriBar = TEstimateBar::NotContraction;
  } else if (analysis.Map->Condition.Verdict == TVerdict::Proven) {
    Estimate(*g, run, analysis);
  }
  if (run.Outcome && run.Outcome->RootFound && std::isfinite(run.Outcome->LastX)) {
    analysis.Answer = run.Outcome->LastX;
    // Proven on phi for every method, since the root sought is that of x = phi(x).
    analysis.Root = ProveRoot(equation.Phi, *analysis.Answer);
    analysis.OnlyRootOnInterval = IsOnlyRootOn(*analysis.Root, *analysis.Map);
  }
  return analysis;
}

const TAnalyser& ProvenAnalyser() {
  static const TProvenAnalyser analyser;
  return analyser;
}

}  // namespace equation::proof
