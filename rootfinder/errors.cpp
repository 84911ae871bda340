#include "rootfinder/errors.h"

#include <cstdint>

#include "rootfinder/russian_plural.h"
#include "rootfinder/visible_text.h"

namespace rootfinder {

namespace {

std::string QuotedConversionMessage(std::string_view text) {
  std::string message;
  // The fixed text and both quotes take 38 bytes, so 40 spare bytes let the appends run without
  // reallocating.
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return message;
}

// The noun's form follows the number's digits, whatever its sign.
std::uint64_t StepCountMagnitude(int count) {
  const auto wide = static_cast<std::int64_t>(count);
  return static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
}

}  // namespace

TConversionError::TConversionError(std::string_view text)
    : TComputeError(QuotedConversionMessage(text)) {}

TOverflowError::TOverflowError() : TComputeError("Floating point overflow") {}

TDivisionByZeroError::TDivisionByZeroError() : TComputeError("Floating point division by zero") {}

TStepLimitError::TStepLimitError(int stepLimit)
    : TComputeError("Заданная погрешность не достигнута за " + std::to_string(stepLimit) + ' ' +
                    std::string(RussianPlural(StepCountMagnitude(stepLimit), "итерацию", "итерации",
                                              "итераций"))) {}

std::string ErrorDisplayText(std::string_view message) {
  // A message may quote what the user typed, hidden characters included.
  std::string text = VisibleText(message);
  // Compared as unsigned bytes: every byte of a multi-byte UTF-8 character
  // sorts after ".", just as a Cyrillic letter does in a one-byte code page.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

}  // namespace rootfinder
