#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "equation/departure.h"
#include "equation/methods.h"
#include "equation/proof/map_proof.h"
#include "equation/proof/root_proof.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/number_text.h"

namespace equation {

struct TEquationRun;

// CONVERGENCE ANALYSIS
// What ball arithmetic proves about a run of the own equation (proof/): the
// map g the method iterates on [a, b] (its contraction factor q, whether it
// maps [a, b] into itself, the sufficient condition of convergence), the
// theorem's estimates where that condition is proven, a certified root near
// the answer and the answer's true error. Every figure here is proven, or
// the analysis says that it is not and why.

// Why an estimate of the theorem is not given.
enum class TEstimateBar : std::uint8_t {
  Given,                 // the estimate is given
  ConditionNotProven,    // the sufficient condition is not proven on [a, b]
  NotContraction,        // the map of Steffensen's or Newton's method (ProvesPhiInstead)
  StartOutside,          // the step's x0 lies outside [a, b], where the theorem says nothing
  ToleranceNotPositive,  // eps <= 0: no number of steps reaches it
  NoStep,                // the run made no step to end at
  NotEnclosed,           // g could not be enclosed at the step's x0
};

struct TConvergenceAnalysis {
  // The map analysed: the method's, with its lambda (relaxation only).
  TMethod Method = TMethod::Simple;
  double Lambda = 1;
  double Tolerance = 0;  // eps of the run
  // Why nothing could be proven at all, when so: the proofs could not be
  // loaded, or [a, b] is empty or not finite. Nothing below is set then,
  // except the departure.
  std::optional<std::string> Unavailable;
  // What is proven on [a, b]: about g for the simple method and relaxation;
  // for a method whose map is not proven (ProvesPhiInstead), about phi,
  // which decides whether the root is the only one there.
  std::optional<proof::TMapProof> Map;
  // The theorem's estimates (proof/estimates.h) from Q+, where the
  // condition is proven: the least n with the a-priori bound within eps,
  // and the a-posteriori bound of the last step.
  std::optional<double> AprioriSteps;
  TEstimateBar AprioriBar = TEstimateBar::ConditionNotProven;
  std::optional<double> AposterioriBound;
  TEstimateBar AposterioriBar = TEstimateBar::ConditionNotProven;
  // The answer x (the run's last x1, when the run found a root in [a, b])
  // and what is proven of a root near it; neither for a run without one.
  std::optional<double> Answer;
  std::optional<proof::TRootProof> Root;
  // The root is proven the only one on [a, b].
  bool OnlyRootOnInterval = false;
  // How the run left [a, b], when it did (FindDeparture).
  std::optional<TDeparture> Departure;
};

// Whether the analysis of the method's runs proves phi on [a, b] instead of
// the method's map, whose contraction it does not check: Steffensen's map
// is not defined at its fixed points, and the slope of Newton's needs phi'',
// which the program does not form.
bool ProvesPhiInstead(TMethod method);

// What makes the analysis of a press: the proofs, loaded where they are
// first needed (they link a library whose loading costs more than a run).
class TAnalyser {
 public:
  // The analysis of the equation's run (the run began). Throws nothing: what
  // cannot be proven is said in the analysis.
  [[nodiscard]] virtual TConvergenceAnalysis Analyse(
      const TEquationRun& equation, const rootfinder::TIterationRecord& run) const = 0;

 protected:
  TAnalyser() = default;
  TAnalyser(const TAnalyser&) = default;
  TAnalyser& operator=(const TAnalyser&) = default;
  ~TAnalyser() = default;
};

// What an analysis of the run holds before anything is proven: the map,
// lambda, eps and the departure of the run (FindDeparture).
TConvergenceAnalysis UnprovenAnalysis(const TEquationRun& equation,
                                      const rootfinder::TIterationRecord& run);

// An analysis that proves nothing, for the reason given (UnprovenAnalysis
// with Unavailable set).
TConvergenceAnalysis UnavailableAnalysis(const TEquationRun& equation,
                                         const rootfinder::TIterationRecord& run,
                                         std::string reason);

// The analysis as report lines, numbers written by the program's general
// format with the separator given (bounds rounded outward, so that what a
// line states stays true of its digits; "; " between the ends of an
// enclosure in every locale):
//   "Анализ отображения g(x) = φ(x)"
//   "q = max |g′(x)| на [a, b]: 0.96 ≤ q ≤ 0.9600001 (доказано)"
//   "g отображает [a, b] в себя: доказано"
//   "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): доказано"
//   "Априорная оценка числа шагов: n ≥ 83"
//   "Апостериорная оценка погрешности: |xn − x*| ≤ 0.0123"
//   "Корень: x* ∈ [5.999999999999999; 6.000000000000001], единственный на [a, b] (доказано)"
//   "Ошибка ответа: |x − x*| ≤ 0.0152968"
//   "Ошибка больше ε = 0.01: правило |xn − xn−1| ≤ ε остановило счёт до
//    достижения точности"                          (only when it is)
// and what FormatDeparture says of a run that left [a, b]. What is not
// proven says so and why.
std::vector<std::string> FormatAnalysis(const TConvergenceAnalysis& analysis,
                                        const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
