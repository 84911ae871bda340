#pragma once

// What the rows of compute_rows.h end with when the own equation runs them
// with a formula of the built-in function's values.

#include <string>
#include <string_view>

#include "compute_rows.h"

// The error message of the row's press as the own equation gives it, "" on
// success. Its formula's failures say where, in Russian, where the built-in
// command keeps its English texts; every other error is the built-in
// command's. formula is "10 - 24/x" or a spelling of the same values.
inline std::string OwnEquationError(const TComputeRow& row, std::string_view formula) {
  const std::string_view name = row.Name;
  if (name == "DivisionByZero") {
    return "Деление на ноль: 24/x при x = 0";
  }
  if (name == "IterateOverflow") {
    // 24/x is within long double's range, the whole value not within double's.
    return "Переполнение: " + std::string(formula) + " при x = 1E-308";
  }
  return row.Error != nullptr ? row.Error : "";
}
