#pragma once

#include <string>

#include "equation/formula.h"
#include "equation/methods.h"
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

// phi given by a formula, as the methods iterate it: what both the run of
// the equation and the map its plot draws evaluate. With a separator, a
// value that fails says where, as EvaluateTellingWhere says it; without,
// it fails as Evaluate does, at no cost for the message. A derivative that
// fails where the value does not fails as EvaluateWithDerivative's, with a
// separator in the same class said where: "Деление на ноль: φ′(x) при
// x = 0" for sqrt(x) at 0. The
// formula and the separator must outlive the map.
class TFormulaMap final : public TPhiMap {
 public:
  explicit TFormulaMap(const TFormula& phi,
                       const rootfinder::TDecimalSeparator* tellingWhere = nullptr)
      : Phi_(phi), Separator_(tellingWhere) {}

  [[nodiscard]] double Value(double x) const override;
  [[nodiscard]] TDual ValueAndDerivative(double x) const override;
  [[nodiscard]] rootfinder::TDecimalSeparator Separator() const override {
    return Separator_ == nullptr ? rootfinder::TDecimalSeparator() : *Separator_;
  }

 private:
  const TFormula& Phi_;
  const rootfinder::TDecimalSeparator* Separator_;
};

}  // namespace equation
