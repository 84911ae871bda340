/*
 * Keeps the constant table of iteration methods and looks rows up in it. The span and the row
 * references it hands out point into static storage, so callers may keep them. The short names for
 * comparisons and legends don't come from the table, so a new method needs a case in that switch
 * as well as a row.
 */
#include "equation/methods.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace equation {

namespace {

constexpr std::array Rows = {
    TMethodRow{TMethod::Simple, "", "простая итерация", false,
               "by simple iteration, x <- FORMULA(x)", "φ(x)"},
    TMethodRow{TMethod::Relaxation, "--relax", "с релаксацией x ← (1 − λ)x + λφ(x)", true,
               "by relaxation, x <- (1 - LAMBDA) x + LAMBDA FORMULA(x)", "(1 − λ)x + λφ(x)"},
    TMethodRow{TMethod::Steffensen, "--steffensen", "ускорение Стеффенсена (Δ² Эйткена)", false,
               "by Steffensen's method: x1 = FORMULA(x0), x2 = FORMULA(x1), then Aitken's "
               "extrapolation x0 - (x1 - x0)^2 / (x2 - 2 x1 + x0), or x2 where that "
               "denominator is 0",
               "x − (φ(x) − x)² / (φ(φ(x)) − 2φ(x) + x)"},
    TMethodRow{TMethod::Newton, "--newton", "Метод Ньютона", false,
               "by Newton's method on f(x) = x - FORMULA(x): x - f(x) / f'(x), with f'(x) = 1 - "
               "FORMULA'(x) from the formula's derivative; a step where f'(x) = 0 fails",
               "x − (x − φ(x))/(1 − φ′(x))"},
};

}  // namespace

std::span<const TMethodRow> Methods() { return Rows; }

const TMethodRow& MethodRow(TMethod method) {
  // Searches by the Method field, so a row's position need not match its enumerator's value.
  const auto row = std::ranges::find(Rows, method, &TMethodRow::Method);
  if (row == Rows.end()) {
    throw std::logic_error("a method without its row in the table of methods");
  }
  return *row;
}

std::string MethodName(TMethod method, std::string_view lambda) {
  switch (method) {
    case TMethod::Simple:
      return "простая итерация";
    case TMethod::Relaxation:
      return "релаксация, λ = " + std::string(lambda);
    case TMethod::Steffensen:
      return "метод Стеффенсена";
    case TMethod::Newton:
      return "метод Ньютона";
  }
  // Reached only by a value that is none of the enumerators; without a default, a compiler can
  // warn of a missing case.
  return "метод";
}

}  // namespace equation
