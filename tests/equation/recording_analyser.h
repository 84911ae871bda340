#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "equation/analysis.h"
#include "equation/equation_command.h"

// An analyser that proves nothing and notes what it was asked: the formula
// and the number of steps of each run. Its analysis still holds the run's
// departure, which the own equation's code finds without the proofs.
class TRecordingAnalyser final : public equation::TAnalyser {
 public:
  struct TCall {
    std::string Formula;
    std::size_t Steps = 0;
  };

  [[nodiscard]] equation::TConvergenceAnalysis Analyse(
      const equation::TEquationRun& equation,
      const rootfinder::TIterationRecord& run) const override {
    Calls.push_back({equation.Phi.Text(), run.Steps.size()});
    return equation::UnavailableAnalysis(equation, run, "нет доказательств в тесте");
  }

  mutable std::vector<TCall> Calls;
};
