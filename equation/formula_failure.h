#pragma once

#include <string>

#include "equation/formula.h"
#include "rootfinder/number_text.h"

namespace equation {

// THE FORMULA'S FAILURES IN THE STUDENT'S WORDS
// The own equation's run tells where its formula failed, in Russian:
// "Деление на ноль: 1/x при x = 0", "Недопустимая операция: sqrt(x) при
// x = -1", "Переполнение: exp(x) при x = 1000": the kind, the operation or
// function as written in the formula (hidden characters shown by their
// codes), and the x it was evaluated at, written with the separator.

std::string FormulaFailureMessage(const TFormulaFault& fault, double x,
                                  const rootfinder::TDecimalSeparator& separator);

// phi.Evaluate(x); when it fails, the same error class with
// FormulaFailureMessage as its message.
double EvaluateTellingWhere(const TFormula& phi, double x,
                            const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
