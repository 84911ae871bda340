#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rootfinder {

// ERRORS
// Every failure of the root finder is one of these exceptions. Each carries
// the message the user sees; nothing in the root finder catches them.

// Base of all root finder errors. Message() is the whole text, embedded NUL
// characters included; what() is the same text as a C string.
class TComputeError : public std::runtime_error {
 public:
  explicit TComputeError(const std::string& message)
      : std::runtime_error(message), Message_(message) {}

  [[nodiscard]] const std::string& Message() const noexcept { return Message_; }

 private:
  std::string Message_;
};

// A field text that is not a number: "'abc' is not a valid floating point value".
// The text is quoted byte for byte, spaces included.
class TConversionError : public TComputeError {
 public:
  explicit TConversionError(std::string_view text);
};

// "Floating point overflow": a value beyond the range of a double.
class TOverflowError : public TComputeError {
 public:
  TOverflowError();
  // The same failure told in other words, such as where it happened.
  explicit TOverflowError(const std::string& message) : TComputeError(message) {}
};

// "Floating point division by zero": an iterate of exactly 0.
class TDivisionByZeroError : public TComputeError {
 public:
  TDivisionByZeroError();
  // The same failure told in other words, such as where it happened.
  explicit TDivisionByZeroError(const std::string& message) : TComputeError(message) {}
};

// "Заданная погрешность не достигнута за 10000 итераций": the run was cut off
// after the step limit without meeting the tolerance. The noun takes the
// form the number needs: "за 1 итерацию", "за 3 итерации", "за 21 итерацию".
class TStepLimitError : public TComputeError {
 public:
  explicit TStepLimitError(int stepLimit);
};

// The text an error box shows for a message: the message with its hidden
// characters and invalid bytes shown by their codes (VisibleText), plus a
// full stop when its last character sorts after "." (a digit or a letter).
// "Floating point overflow" -> "Floating point overflow."
std::string ErrorDisplayText(std::string_view message);

}  // namespace rootfinder
