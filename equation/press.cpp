#include "equation/press.h"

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
  }
  return press;
}

// The fields as the view gives them, before the command reads them.
void KeepFields(const rootfinder::TComputeView& view, TPress& press) {
  for (const rootfinder::TInputField field :
       {rootfinder::TInputField::IntervalStart, rootfinder::TInputField::IntervalEnd,
        rootfinder::TInputField::Tolerance, rootfinder::TInputField::StartValue}) {
    press.Fields[static_cast<std::size_t>(field)] = view.ReadField(field);
  }
}

}  // namespace

TPress PressBuiltIn(rootfinder::TComputeView& view,
                    const rootfinder::TDecimalSeparator& separator) {
  TPress press = Press(
      [&](TPress& filled) { rootfinder::ExecuteComputeCommand(view, separator, filled.Run); });
  KeepFields(view, press);
  return press;
}

TPress PressEquation(rootfinder::TComputeView& view, const TEquationChoice& choice,
                     const rootfinder::TDecimalSeparator& separator, const TAnalyser& analyser) {
  TPress press =
      Press([&](TPress& filled) { ExecuteEquationCommand(view, choice, separator, filled); });
  KeepFields(view, press);
  press.Choice = choice;
  if (press.Equation != nullptr && press.Run.Begun) {
    press.Analysis = analyser.Analyse(*press.Equation, press.Run);
  }
  return press;
}

}  // namespace equation
