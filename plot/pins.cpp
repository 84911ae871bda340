/*
 * Keeps the pinned presses and words what the legends and the window say of them. A press is
 * refused without changing the list, and the outcome Pin returns is what FormatPinRefusal turns
 * into a message. Pin names are written relative to the press now shown, so they have to be
 * formatted again when it changes.
 */
#include "plot/pins.h"

#include <algorithm>
#include <utility>

#include "equation/methods.h"
#include "plot/map_plot.h"

namespace plot {

namespace {

std::string MethodName(const equation::TPress& press,
                       const rootfinder::TDecimalSeparator& separator) {
  if (press.Equation == nullptr) {
    // Without an equation there are no Options to read λ from.
    return equation::MethodName(equation::TMethod::Simple, {});
  }
  return equation::MethodName(press.Equation->Method,
                              rootfinder::FormatGeneral(press.Equation->Options.Lambda, separator));
}

// The formula a press iterates, as the legend writes it: the built-in
// equation's however it was typed.
std::string FormulaOf(const equation::TPress& press) {
  // One spelling for the built-in formula lets FormatPinName compare texts: a typed built-in
  // equation and a press without an equation count as the same formula.
  if (press.Equation == nullptr || press.Equation->Phi.IsBuiltIn()) {
    return "10 − 24/x";
  }
  return ShortFormulaText(press.Equation->Phi.Text(), MaxPinFormula);
}

}  // namespace

TPinOutcome TPins::Pin(std::shared_ptr<const equation::TPress> press) {
  // Pointers are compared, not contents. This comes before the Full test, so pinning a pinned
  // press again stays silent even when all places are taken.
  if (std::find(Presses_.begin(), Presses_.end(), press) != Presses_.end()) {
    return TPinOutcome::AlreadyPinned;
  }
  if (Full()) {
    return TPinOutcome::Full;
  }
  Presses_.push_back(std::move(press));
  return TPinOutcome::Pinned;
}

std::string FormatPinName(std::size_t number, const equation::TPress& pin,
                          const equation::TPress& shown,
                          const rootfinder::TDecimalSeparator& separator) {
  std::string name = "закреплён " + std::to_string(number) + ": ";
  if (const std::string formula = FormulaOf(pin); formula != FormulaOf(shown)) {
    name += "φ(x) = " + formula + ", ";
  }
  name += MethodName(pin, separator);
  name += ", x₀ = ";
  name += rootfinder::FormatGeneral(pin.Run.Input.StartValue, separator);
  return name;
}

std::string FormatPinCount(std::size_t count) {
  if (count == 0) {
    return {};
  }
  return "Закреплено: " + std::to_string(count) + " из " + std::to_string(MaxPins);
}

std::string FormatPinRefusal(TPinOutcome outcome) {
  switch (outcome) {
    case TPinOutcome::Pinned:
    case TPinOutcome::AlreadyPinned:
      return {};
    case TPinOutcome::Full:
      break;
  }
  // Full arises only at the limit, so MaxPins serves as both numbers.
  return "Не закреплено: уже " + std::to_string(MaxPins) + " из " + std::to_string(MaxPins) +
         " (Shift+P открепляет все)";
}

}  // namespace plot
