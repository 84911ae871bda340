/*
 * Turns the texts typed for an equation into a run of the chosen method and reports it. The
 * command reads the formula first, then the fields, the step bound and lambda, and the first bad
 * one throws before any step is made. From then on the press owns the equation, while its record
 * and the view are filled together, step by step.
 */
#include "equation/equation_command.h"

#include <charconv>
#include <string_view>

#include "equation/errors.h"
#include "equation/formula_failure.h"
#include "equation/press.h"

namespace equation {

double TEquationRun::Next(double x) const {
  return MethodStep(Method, TFormulaMap(Phi), Options.Lambda, x);
}

std::int32_t ReadStepBound(std::string_view text) {
  std::int32_t steps = 0;
  const bool digitsOnly =
      !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  // Overflow leaves steps at 0 and sets error, and "12a" stops short of the end, so both are
  // refused; "007" gives 7.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
  if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || steps < 1 ||
      steps > MaxMethodStepLimit) {
    throw TMethodOptionsError("Наибольшее число шагов должно быть целым числом от 1 до " +
                              std::to_string(MaxMethodStepLimit));
  }
  return steps;
}

void ExecuteEquationCommand(rootfinder::TComputeView& view, const TEquationChoice& choice,
                            const rootfinder::TDecimalSeparator& separator, TPress& press) {
  press = {};
  view.ClearReport();
  TFormula phi = TFormula::Read(choice.Formula, separator);
  const rootfinder::TIterationInput input = rootfinder::ReadInput(view, separator);
  TMethodOptions options;
  options.MaxSteps = ReadStepBound(choice.MaxSteps);
  // For other methods the lambda text is never parsed, so nonsense in it cannot fail the press.
  if (MethodRow(choice.Method).ReadsLambda) {
    options.Lambda = rootfinder::ParseNumberText(choice.Lambda, separator);
  }
  // Every setting is checked before the run begins.
  CheckMethodOptions(choice.Method, options);
  // phi is moved from here; later code must use press.Equation, which keeps the formula alive
  // during the run.
  press.Equation =
      std::make_shared<const TEquationRun>(TEquationRun{std::move(phi), choice.Method, options});
  rootfinder::TIterationRecord& record = press.Run;
  record.Input = input;
  record.Begun = true;
  // Every formula, 10 - 24/x too, is run by the evaluator: its steps are
  // what the formula computes, not a shortcut's. Its failures say where.
  const TEquationRun& equation = *press.Equation;
  const rootfinder::TIterationOutcome outcome =
      RunIteration(input, TFormulaMap(equation.Phi, &separator), equation.Method, equation.Options,
                   [&](const rootfinder::TIterationStep& step) {
                     rootfinder::ReportStep(view, separator, record, step);
                   });
  rootfinder::ReportOutcome(view, separator, record, outcome);
}

}  // namespace equation
