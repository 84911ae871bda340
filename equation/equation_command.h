#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

struct TPress;

// The step bound as typed: digits only, from 1 to MaxMethodStepLimit; else
// TMethodOptionsError.
std::int32_t ReadStepBound(std::string_view text);

// What pressing «Считать» in the equation window does: clears the report,
// reads the formula (TFormulaError), the four fields in order (as the
// built-in command reads them, TConversionError or TOverflowError), the step
// bound (digits only, 1 to MaxMethodStepLimit, else TMethodOptionsError) and,
// for relaxation, lambda (read as a field is, then checked as RunIteration
// checks it: TMethodOptionsError for 0); runs the method, appending each
// step's report line as it happens; sets the result text. A failure of the
// formula has the class Evaluate gives it and a message that says where
// (EvaluateTellingWhere): "Деление на ноль: 24/x при x = 0". For the formula
// "10 - 24/x", the simple method and 10000 steps every line, text and other
// error is the built-in command's. The press is emptied first and filled as
// the built-in command fills its record, with the equation (press.Equation)
// set when the run begins, once every setting is read and checked; its
// Analysis is left alone. Throws the first error that arises, and ends there;
// the view then keeps the lines written before it and the result text as it
// was, and the press what was done before it.
void ExecuteEquationCommand(rootfinder::TComputeView& view, const TEquationChoice& choice,
                            const rootfinder::TDecimalSeparator& separator, TPress& press);

}  // namespace equation
