/*
 * Turns a press and the number of steps shown into the title, the rate's sentence and the caption
 * lines. The rate comes from EstimateShownRate, which FormatShownRateText puts into words and
 * FormatShownCaption sets as its first line. Both choose between the formula's wording and the
 * built-in one by whether the press holds an equation, so the two choices must stay alike. Nothing
 * is kept between calls.
 */
#include "plot/step_texts.h"

#include <algorithm>
#include <span>

#include "equation/analysis.h"
#include "plot/caption.h"
#include "plot/map_plot.h"

namespace plot {

namespace {

// The span points into the record's own steps, so it must not outlive the record.
std::span<const rootfinder::TIterationStep> FirstSteps(const rootfinder::TIterationRecord& record,
                                                       std::int32_t shown) {
  // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge number and
  // show the whole run.
  const auto count = static_cast<std::size_t>(std::max<std::int32_t>(shown, 0));
  const std::span<const rootfinder::TIterationStep> steps(record.Steps);
  return steps.first(std::min(count, steps.size()));
}

}  // namespace

TRateEstimate EstimateShownRate(const equation::TPress& press, std::int32_t shown) {
  const rootfinder::TIterationRecord& record = press.Run;
  const auto steps = FirstSteps(record, shown);
  const equation::TEquationRun* equation = press.Equation.get();
  if (!steps.empty() || !record.Begun) {
    return equation != nullptr ? EstimateFormulaRate(steps, equation->Phi) : EstimateRate(steps);
  }
  // The run has begun but no step is shown, so there is no step to take an x from: the slope is
  // taken at x0 itself, and the estimate's other fields keep their defaults.
  TRateEstimate estimate;
  estimate.LastX = record.Input.StartValue;
  estimate.Derivative = equation != nullptr ? FormulaSlope(equation->Phi, estimate.LastX)
                                            : BuiltInSlope(estimate.LastX);
  return estimate;
}

std::string FormatShownRateText(const equation::TPress& press, std::int32_t shown,
                                const rootfinder::TDecimalSeparator& separator) {
  const TRateEstimate estimate = EstimateShownRate(press, shown);
  return press.Equation != nullptr ? FormatFormulaRateText(estimate, separator)
                                   : FormatRateText(estimate, separator);
}

std::vector<std::string> FormatShownCaption(const equation::TPress& press, std::int32_t shown,
                                            const TCobwebFit& cobweb,
                                            const TConvergenceFit& convergence,
                                            const rootfinder::TDecimalSeparator& separator) {
  std::vector<std::string> lines = {FormatShownRateText(press, shown, separator)};
  if (press.Analysis) {
    const std::vector<std::string> entries = equation::FormatAnalysis(*press.Analysis, separator);
    // Five entries give three lines: 0 with 1, 2 with 3, and 4 alone.
    for (std::size_t i = 0; i < entries.size(); i += AnalysisEntriesPerLine) {
      std::string line = entries[i];
      for (std::size_t j = i + 1; j < std::min(entries.size(), i + AnalysisEntriesPerLine); ++j) {
        line += "; ";
        line += entries[j];
      }
      lines.push_back(std::move(line));
    }
  }
  for (std::string& note : FormatClampNotes(cobweb, convergence, separator)) {
    lines.push_back(std::move(note));
  }
  if (convergence.ZeroTail) {
    lines.push_back(FormatZeroTailNote(*convergence.ZeroTail));
  }
  const auto total = static_cast<std::int32_t>(press.Run.Steps.size());
  if (std::string steps = FormatStepNote(shown, total); !steps.empty()) {
    lines.push_back(std::move(steps));
  }
  return lines;
}

std::string FormatShownTitle(const rootfinder::TIterationRecord& record, std::int32_t shown,
                             const rootfinder::TDecimalSeparator& separator) {
  const auto total = static_cast<std::int32_t>(record.Steps.size());
  // A run that has not begun has no x0 to stand at, so it gets the run's title whatever the count.
  if (shown >= total || !record.Begun) {
    return FormatRunTitle(record, separator);
  }
  const std::int32_t step = std::max<std::int32_t>(shown, 0);
  // The inputs alone: a record with no ending, and none of the steps.
  rootfinder::TIterationRecord inputs;
  inputs.Input = record.Input;
  inputs.Begun = true;
  std::string title = FormatRunTitle(inputs, separator);
  // Step k ends at the X1 of element k - 1: step 3 reads Steps[2]. The early return leaves shown
  // below total, which keeps the index in range.
  const double x =
      step == 0 ? record.Input.StartValue : record.Steps[static_cast<std::size_t>(step - 1)].X1;
  title += "; шаг " + std::to_string(step) + " из " + std::to_string(total) + ": x" +
           std::to_string(step) + " = ";
  rootfinder::AppendGeneral(title, x, separator);
  return title;
}

}  // namespace plot
