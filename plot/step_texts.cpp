#include "plot/step_texts.h"

#include <algorithm>
#include <span>

#include "equation/equation_command.h"
#include "plot/caption.h"
#include "plot/map_plot.h"

namespace plot {

namespace {

std::span<const rootfinder::TIterationStep> FirstSteps(const rootfinder::TIterationRecord& record,
                                                       std::int32_t shown) {
  const auto count = static_cast<std::size_t>(std::max<std::int32_t>(shown, 0));
  const std::span<const rootfinder::TIterationStep> steps(record.Steps);
  return steps.first(std::min(count, steps.size()));
}

}  // namespace

TRateEstimate EstimateShownRate(const rootfinder::TIterationRecord& record, std::int32_t shown) {
  const auto steps = FirstSteps(record, shown);
  const equation::TEquationRun* equation = record.Equation.get();
  if (!steps.empty() || !record.Begun) {
    return equation != nullptr ? EstimateFormulaRate(steps, equation->Phi) : EstimateRate(steps);
  }
  TRateEstimate estimate;
  estimate.LastX = record.Input.StartValue;
  estimate.Derivative = equation != nullptr ? FormulaSlope(equation->Phi, estimate.LastX)
                                            : BuiltInSlope(estimate.LastX);
  return estimate;
}

std::string FormatShownRateText(const rootfinder::TIterationRecord& record, std::int32_t shown,
                                const rootfinder::TDecimalSeparator& separator) {
  const TRateEstimate estimate = EstimateShownRate(record, shown);
  return record.Equation != nullptr ? FormatFormulaRateText(estimate, separator)
                                    : FormatRateText(estimate, separator);
}

std::string FormatShownTitle(const rootfinder::TIterationRecord& record, std::int32_t shown,
                             const rootfinder::TDecimalSeparator& separator) {
  const auto total = static_cast<std::int32_t>(record.Steps.size());
  if (shown >= total || !record.Begun) {
    return FormatRunTitle(record, separator);
  }
  const std::int32_t step = std::max<std::int32_t>(shown, 0);
  // The inputs alone: a record with no ending, and none of the steps.
  rootfinder::TIterationRecord inputs;
  inputs.Input = record.Input;
  inputs.Begun = true;
  std::string title = FormatRunTitle(inputs, separator);
  const double x =
      step == 0 ? record.Input.StartValue : record.Steps[static_cast<std::size_t>(step - 1)].X1;
  title += "; шаг " + std::to_string(step) + " из " + std::to_string(total) + ": x" +
           std::to_string(step) + " = ";
  rootfinder::AppendGeneral(title, x, separator);
  return title;
}

}  // namespace plot
