#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace equation {

// The functions of one argument the formula language knows.
enum class TFunction : std::uint8_t {
  Sqrt,
  Exp,
  Ln,
  Lg,
  Sin,
  Cos,
  Tan,
  Cot,
  Arcsin,
  Arccos,
  Arctan,
  Arccot,
  Sh,
  Ch,
  Th,
  Abs,
};

// THE FORMULA'S NAMES
// Every name a formula may use, one row per meaning: its spellings (the
// usual one first, then its synonyms), what it stands for and a line that
// says so in Russian. The reader looks names up here and the companion's
// usage lists them from here; tests hold the man page and README to it. A
// new function is one row here and its cases in the evaluator's switches
// over TFunction (its value and its derivative), which the compiler asks for.
struct TFormulaName {
  enum class TKind : std::uint8_t { Variable, Constant, Function };

  std::array<std::string_view, 3> Spellings;  // the usual one first; those not used are empty
  TKind Kind = TKind::Function;
  TFunction Function = TFunction::Sqrt;  // for a function
  long double Value = 0;                 // for a constant
  std::string_view Description;          // one line, in Russian

  // The spellings in use, the usual one first.
  [[nodiscard]] constexpr std::span<const std::string_view> Names() const {
    std::size_t count = 0;
    while (count < Spellings.size() && !Spellings[count].empty()) {
      ++count;
    }
    return std::span(Spellings).first(count);
  }
};

// Every row: x, the constants, then the functions.
std::span<const TFormulaName> FormulaNames();

// The row one of whose spellings is spelling, or none.
const TFormulaName* FindFormulaName(std::string_view spelling);

}  // namespace equation
