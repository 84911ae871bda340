#pragma once

#include <optional>
#include <string>
#include <vector>

#include "equation/departure.h"
#include "equation/formula.h"
#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"

namespace equation {

// CONVERGENCE ANALYSIS
// What the theory of the simple iteration says about phi on [a, b]: the
// contraction factor q = max |phi'|, whether phi maps [a, b] into itself,
// and the a-priori and a-posteriori estimates that follow from them.

// The evenly spaced points sampled on [a, b], both ends included.
inline constexpr int AnalysisGridSize = 2001;

struct TConvergenceAnalysis {
  // The points phi and phi' were formed at: the grid and every x0 and x1 of
  // the steps that lies in [a, b]. 0 when a > b.
  int SampleCount = 0;
  // The points among them where phi or phi' could not be formed.
  int FailedCount = 0;
  // The largest |phi'(x)| over the points where phi' was formed, and the
  // first x where it was reached; nothing when it was formed nowhere.
  std::optional<double> Q;
  std::optional<double> QAt;
  // Every sampled point has phi(x) in [a, b] (a point where phi failed does
  // not).
  bool MapsIntoItself = false;
  // The sufficient condition of convergence: no point failed, q < 1 and phi
  // maps [a, b] into itself.
  bool ConditionHolds = false;
  // The smallest whole n >= 0 with q^n |x1 - x0| / (1 - q) <= eps, that is
  // n >= ln(eps (1 - q) / |x1 - x0|) / ln q, for x1 = phi(x0); when
  // 0 < q < 1, eps > 0 and |x1 - x0| > 0 only.
  std::optional<double> AprioriSteps;
  // q / (1 - q) |xn - xn-1| of the last step, when 0 <= q < 1.
  std::optional<double> AposterioriBound;
  // |phi'(xn)| at the last step's X1, when phi' is formed there.
  std::optional<double> LastDerivative;
  // How the run left [a, b], when it did; only the analysis of an equation
  // run (which knows the map its steps follow) looks.
  std::optional<TDeparture> Departure;
};

// Analyses phi on [input.IntervalStart, input.IntervalEnd] with
// input.Tolerance and input.StartValue, and the steps of a run from there
// (which may be empty). Throws nothing: a point where phi or phi' fails is
// counted instead.
TConvergenceAnalysis AnalyseConvergence(const TFormula& phi,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps);
// The same for the equation's phi, with the departure of a run that left
// [a, b] (FindDeparture).
TConvergenceAnalysis AnalyseConvergence(const TEquationRun& equation,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps);

// The analysis as report lines, numbers written by FormatGeneral:
//   "q = max |φ′(x)| на [a, b] (по 2001 точке): 0.96"
//   "φ или φ′ не вычисляется в 3 точках из 2001"   (only when some failed)
//   "φ отображает [a, b] в себя: да"
//   "Достаточное условие сходимости (|φ′| ≤ q < 1): выполнено"
//   "Априорная оценка числа шагов: n ≥ 83"
//   "Апостериорная оценка погрешности: 0.0123"
//   "|φ′(xn)| = 0.67"
//   "Итерации вышли за [a, b] на шаге 7: x = 3.328455" and what else
//   FormatDeparture says                           (only when it left)
// A value that does not exist reads "не вычисляется" or "неприменима".
std::vector<std::string> FormatAnalysis(const TConvergenceAnalysis& analysis,
                                        const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
