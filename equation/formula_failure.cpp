/*
 * Evaluates a formula and, when that fails, throws an error whose Russian message names the kind
 * of failure, the operation and x. The search for the fault starts only inside the handler, so a
 * successful evaluation does no work for the message. TFormulaMap chooses by its separator
 * pointer: null lets the evaluator's own error through. When a derivative fails, the value is
 * tried again first, and φ′(x) is named only if that succeeds.
 */
#include "equation/formula_failure.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "equation/errors.h"
#include "rootfinder/visible_text.h"

namespace equation {

std::string FormulaFailureMessage(const TFormulaFault& fault, double x,
                                  const rootfinder::TDecimalSeparator& separator) {
  std::string message;
  switch (fault.Kind) {
    case TFormulaFault::TKind::DivisionByZero:
      message = "Деление на ноль";
      break;
    case TFormulaFault::TKind::InvalidOperation:
      message = "Недопустимая операция";
      break;
    case TFormulaFault::TKind::Overflow:
      message = "Переполнение";
      break;
  }
  message += ": ";
  // Tabs may stand between tokens; they show as the spaces they stand for.
  std::string operation(fault.Operation);
  // Must come before VisibleText, which would show a tab by its code.
  std::replace(operation.begin(), operation.end(), '\t', ' ');
  message += rootfinder::VisibleText(operation);
  message += " при x = ";
  // The iteration hands over finite values only.
  if (std::isfinite(x)) {
    rootfinder::AppendGeneral(message, x, separator);
  } else {
    // NaN is tested first: x > 0 is false for it, so it would otherwise read as -∞.
    message += std::isnan(x) ? "NaN" : (x > 0 ? "+∞" : "-∞");
  }
  return message;
}

double EvaluateTellingWhere(const TFormula& phi, double x,
                            const rootfinder::TDecimalSeparator& separator) {
  try {
    return phi.Evaluate(x);
  } catch (const rootfinder::TComputeError&) {
    const std::optional<TFormulaFault> fault = phi.FindFault(x);
    if (!fault) {
      // With no fault located, the original error goes on with its own class and message.
      throw;
    }
    const std::string message = FormulaFailureMessage(*fault, x, separator);
    switch (fault->Kind) {
      case TFormulaFault::TKind::DivisionByZero:
        throw rootfinder::TDivisionByZeroError(message);
      case TFormulaFault::TKind::InvalidOperation:
        throw TInvalidOperationError(message);
      case TFormulaFault::TKind::Overflow:
        break;
    }
    // Overflow leaves the switch to throw here, so the handler never ends without an exception.
    throw rootfinder::TOverflowError(message);
  }
}

double TFormulaMap::Value(double x) const {
  return Separator_ == nullptr ? Phi_.Evaluate(x) : EvaluateTellingWhere(Phi_, x, *Separator_);
}

namespace {

// The failure of phi' where phi itself is formed, in the words of the
// value's failures with phi′(x) for the operation.
[[noreturn]] void ThrowDerivativeFailure(double x, const rootfinder::TDecimalSeparator& separator) {
  const auto message = [&](const char* kind) {
    std::string text = std::string(kind) + ": φ′(x) при x = ";
    rootfinder::AppendGeneral(text, x, separator);
    return text;
  };
  try {
    // Rethrows the error the caller is handling, just to sort it by class. Call this only from
    // within a catch block: with no current exception, throw; ends the program. An error of
    // another class passes through unchanged.
    throw;
  } catch (const rootfinder::TDivisionByZeroError&) {
    throw rootfinder::TDivisionByZeroError(message("Деление на ноль"));
  } catch (const TInvalidOperationError&) {
    throw TInvalidOperationError(message("Недопустимая операция"));
  } catch (const rootfinder::TOverflowError&) {
    throw rootfinder::TOverflowError(message("Переполнение"));
  }
}

}  // namespace

TDual TFormulaMap::ValueAndDerivative(double x) const {
  if (Separator_ == nullptr) {
    return Phi_.EvaluateWithDerivative(x);
  }
  try {
    return Phi_.EvaluateWithDerivative(x);
  } catch (const rootfinder::TComputeError&) {
    // The value's own failure, said where; else the derivative's.
    (void)EvaluateTellingWhere(Phi_, x, *Separator_);
    // Reached only when the value was formed, as for sqrt(x) at 0. The derivative's error is then
    // still the current one.
    ThrowDerivativeFailure(x, *Separator_);
  }
}

}  // namespace equation
