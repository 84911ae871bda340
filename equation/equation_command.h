#pragma once

#include <memory>
#include <string>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/general_iteration.h"
#include "rootfinder/compute_command.h"

namespace equation {

// THE OWN EQUATION
// The compute command for an equation x = phi(x) the user writes: the same
// four fields, report lines, result text and stopping rule as the built-in
// command, with the formula, the method and the step bound the user chose.

// What the user chose besides the four fields, as typed (UTF-8).
struct TEquationChoice {
  std::string Formula;  // phi(x), e.g. "cos(x)"
  TMethod Method = TMethod::Simple;
  std::string MaxSteps = "10000";  // a whole number from 1 to MaxMethodStepLimit
  std::string Lambda = "1";        // read only for a method that reads lambda
};

// The equation of a run and how it was iterated, which the plot draws.
struct TEquationRun {
  TFormula Phi;
  TMethod Method = TMethod::Simple;
  TMethodOptions Options;
  // The map x -> x_next the steps follow, MethodStep of the method on the
  // formula (TFormulaMap): phi for the simple method, (1 - lambda) x +
  // lambda phi(x) for relaxation, Aitken's value from x for Steffensen's.
  // Throws what the formula throws.
  [[nodiscard]] double Next(double x) const;
};

// A view that also receives the equation of the run it reports, once the
// formula, the step bound and lambda are read and before the run begins;
// the default ignores it.
class TEquationView : public rootfinder::TComputeView {
 public:
  virtual void BeginEquation(const std::shared_ptr<const TEquationRun>& equation);
};

// What pressing «Считать» in the equation window does: clears the report,
// reads the formula (TFormulaError), the four fields in order (as the
// built-in command reads them, TConversionError or TOverflowError), the step
// bound (digits only, 1 to MaxMethodStepLimit, else TMethodOptionsError) and,
// for relaxation, lambda (read as a field is, then checked as RunIteration
// checks it: TMethodOptionsError for 0); hands the view the equation
// (BeginEquation) and the input (BeginRun); runs the method, handing the view
// each step (RecordStep) and then appending its report line; sets the result
// text. A failure of the formula has the class Evaluate gives it and a
// message that says where (EvaluateTellingWhere): "Деление на ноль: 24/x при
// x = 0". For the formula "10 - 24/x", the simple method and 10000 steps every
// line, text and other error is the built-in command's. Throws the first error
// that arises, and ends there; the view then keeps the lines written before
// it and the result text as it was.
void ExecuteEquationCommand(TEquationView& view, const TEquationChoice& choice,
                            const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
