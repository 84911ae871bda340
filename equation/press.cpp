#include "equation/press.h"

#include "equation/errors.h"
#include "rootfinder/errors.h"

namespace equation {

namespace {

// Runs a command that fills the press; the one place where the error that
// ends a press is caught and becomes how the press ended.
template <typename TCommand>
TPress Press(const TCommand& command) {
  TPress press;
  try {
    command(press);
  } catch (const rootfinder::TComputeError& error) {
    press.Run.Ending = error.Message();
    press.Run.Failed = true;
    const auto* formula = dynamic_cast<const TFormulaError*>(&error);
    if (formula != nullptr && formula->Position() != 0) {
      press.FormulaErrorPlace = formula->Place();
    }
  }
  return press;
}

}  // namespace

TPress PressBuiltIn(rootfinder::TComputeView& view,
                    const rootfinder::TDecimalSeparator& separator) {
  return Press(
      [&](TPress& press) { rootfinder::ExecuteComputeCommand(view, separator, press.Run); });
}

TPress PressEquation(rootfinder::TComputeView& view, const TEquationChoice& choice,
                     const rootfinder::TDecimalSeparator& separator, const TAnalyser& analyser) {
  TPress press =
      Press([&](TPress& filled) { ExecuteEquationCommand(view, choice, separator, filled); });
  if (press.Equation != nullptr && press.Run.Begun) {
    press.Analysis = analyser.Analyse(*press.Equation, press.Run);
  }
  return press;
}

}  // namespace equation
