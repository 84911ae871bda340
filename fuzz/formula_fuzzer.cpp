// TFormula on any bytes: reading ends with a formula or a TFormulaError whose
// position lies within the text; evaluating ends with a finite double or one
// of the three floating-point errors, and with the derivative gives the same
// value or fails the same way or on the derivative; a text that reads as the
// built-in function agrees with Phi. A failure told where it happened keeps
// its class, and no message shows a hidden character.
//
// Input: one byte choosing the separator (".", "," or U+066B), the 8 bytes
// of x, then the formula's text.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/formula_failure.h"
#include "fuzz_checks.h"
#include "rootfinder/errors.h"
#include "rootfinder/iteration.h"
#include "rootfinder/visible_text.h"

namespace {

using namespace rootfinder;
using namespace equation;

int CodePointCount(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
  }
  return count;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsEvaluationError(const TComputeError& error) {
  return dynamic_cast<const TDivisionByZeroError*>(&error) != nullptr ||
         dynamic_cast<const TOverflowError*>(&error) != nullptr ||
         dynamic_cast<const TInvalidOperationError*>(&error) != nullptr;
}

// The class and message of an evaluation's failure, "" when it succeeds.
template <typename TCall>
std::string Failure(TCall call, std::string_view text) {
  try {
    call();
  } catch (const TComputeError& error) {
    fuzz::Check(IsEvaluationError(error), "an evaluation failed with another error", text);
    return std::string(typeid(error).name()) + ": " + error.Message();
  }
  return "";
}

// The failure told where it happened: the same class, a message that
// begins with the kind and shows the formula's text without a hidden
// character; and where Evaluate succeeds, no fault and the same value.
void CheckTellingWhere(const TFormula& formula, double x, const TDecimalSeparator& separator,
                       const std::string& failure, double value) {
  const std::string& text = formula.Text();
  double told = 0;
  const std::string located =
      Failure([&] { told = EvaluateTellingWhere(formula, x, separator); }, text);
  const std::optional<TFormulaFault> fault = formula.FindFault(x);
  if (failure.empty()) {
    fuzz::Check(located.empty() && SameBits(told, value) && !fault,
                "telling where changed a value that has none to tell", text);
    return;
  }
  fuzz::Check(fault.has_value(), "a failure has no fault", text);
  fuzz::Check(located.substr(0, located.find(": ")) == failure.substr(0, failure.find(": ")),
              "telling where changed the error's class", text);
  const std::string message = located.substr(located.find(": ") + 2);
  fuzz::Check(message.starts_with("Деление на ноль: ") ||
                  message.starts_with("Недопустимая операция: ") ||
                  message.starts_with("Переполнение: "),
              "a located failure lacks its kind", message);
  fuzz::Check(VisibleText(message) == message, "a located failure shows a hidden character",
              message);
  fuzz::Check(message.find(" при x = ") != std::string::npos, "a located failure names no x",
              message);
}

void CheckFormula(const TFormula& formula, double x, const TDecimalSeparator& separator) {
  const std::string& text = formula.Text();
  double value = 0;
  const std::string failure = Failure([&] { value = formula.Evaluate(x); }, text);
  if (failure.empty()) {
    fuzz::Check(std::isfinite(value), "a value is not finite", text);
  }
  CheckTellingWhere(formula, x, separator, failure, value);
  TDual dual;
  const std::string dualFailure = Failure([&] { dual = formula.EvaluateWithDerivative(x); }, text);
  if (dualFailure.empty()) {
    fuzz::Check(failure.empty(), "the value failed alone, not with its derivative", text);
    fuzz::Check(SameBits(dual.Value, value), "the value differs with the derivative", text);
    fuzz::Check(std::isfinite(dual.Derivative), "a derivative is not finite", text);
  }
  // When the value fails, the value with the derivative fails too (checked
  // above): at the same operation, or earlier on a derivative.
  if (formula.IsBuiltIn() && !std::isnan(x)) {
    double phi = 0;
    const std::string phiFailure = Failure([&] { phi = Phi(x); }, text);
    fuzz::Check(failure == phiFailure, "the built-in text fails unlike Phi", text);
    fuzz::Check(!failure.empty() || SameBits(value, phi), "the built-in text differs from Phi",
                text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) {
    return 0;
  }
  static const TDecimalSeparator Separators[] = {TDecimalSeparator(), TDecimalSeparator(U','),
                                                 TDecimalSeparator(U'\u066B')};
  const TDecimalSeparator& separator = Separators[data[0] % 3];
  double x = 0;
  std::memcpy(&x, data + 1, sizeof x);
  const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);
  try {
    const TFormula formula = TFormula::Read(text, separator);
    fuzz::Check(text.size() <= MaxFormulaSize, "a text past the size limit was read", text);
    fuzz::Check(formula.Text() == text, "the formula does not keep its text", text);
    CheckFormula(formula, x, separator);
    // Simple values of x reach the interesting parts of a formula more often
    // than arbitrary bit patterns do.
    CheckFormula(formula, static_cast<double>(static_cast<std::int8_t>(data[1])) / 4, separator);
  } catch (const TFormulaError& error) {
    const std::string& message = error.Message();
    fuzz::Check(message.starts_with("Ошибка в формуле: "), "a reading error lacks its prefix",
                message);
    fuzz::Check(error.Position() >= 0 && error.Position() <= CodePointCount(text) + 1,
                "a reading error names a position outside the text", message);
    fuzz::Check((error.Position() == 0) == (message.find(" (позиция ") == std::string::npos),
                "a reading error's position and message disagree", message);
    fuzz::Check(VisibleText(message) == message, "a reading error shows a hidden character",
                message);
  } catch (const TComputeError& error) {
    fuzz::Broken("reading failed with another error", error.Message());
  }
  return 0;
}
