#pragma once

#include <string>
#include <string_view>

#include "rootfinder/errors.h"

namespace equation {

// The errors of the own equation, besides the core's: all of them are
// rootfinder::TComputeError, so that whatever ends a press is reported alike.

// "Invalid floating point operation": a value that is not a number, such as
// the square root or the logarithm of a negative number.
class TInvalidOperationError : public rootfinder::TComputeError {
 public:
  TInvalidOperationError();
  // The same failure told in other words, such as where it happened.
  explicit TInvalidOperationError(const std::string& message)
      : rootfinder::TComputeError(message) {}
};

// The characters of a formula's text an error is about, counted in Unicode
// code points: the 1-based position of the first (one past the last
// character for the end of the text) and how many there are (0 for a place
// between characters, such as the end).
struct TFormulaPlace {
  int Position = 0;
  int Length = 0;

  friend bool operator==(const TFormulaPlace&, const TFormulaPlace&) = default;
};

// A formula that cannot be read: "Ошибка в формуле: " and what is wrong, then,
// when the problem is at a place in the text, " (позиция N)" with N the
// place's position.
// "Ошибка в формуле: ожидалось число или «(» (позиция 7)".
class TFormulaError : public rootfinder::TComputeError {
 public:
  // A problem of the whole text: "формула пуста".
  explicit TFormulaError(std::string_view problem);
  TFormulaError(std::string_view problem, TFormulaPlace place);

  // The position the message names, or 0 when it names none.
  [[nodiscard]] int Position() const noexcept { return Place_.Position; }
  // The characters the problem is about: the name that is unknown, the
  // character that is not allowed, the token where another was expected;
  // none at the end of the text. Position 0 when the message names none.
  [[nodiscard]] TFormulaPlace Place() const noexcept { return Place_; }

 private:
  TFormulaPlace Place_;
};

// A setting of a solver outside its range, such as a step limit of 0; the
// message names the setting and its range.
class TMethodOptionsError : public rootfinder::TComputeError {
 public:
  explicit TMethodOptionsError(const std::string& message) : rootfinder::TComputeError(message) {}
};

// A method that cannot start on these inputs, and why: "Метод деления
// пополам неприменим: f(a) и f(b) одного знака, f(x) = x − φ(x)".
class TMethodNotApplicableError : public rootfinder::TComputeError {
 public:
  explicit TMethodNotApplicableError(const std::string& message)
      : rootfinder::TComputeError(message) {}
};

}  // namespace equation
