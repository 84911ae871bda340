#pragma once

#include <optional>
#include <string>
#include <vector>

#include "equation/press.h"

namespace sheet {

// One line of the sheet «Исходные данные»: what it is, and its value as a
// number or as a text.
struct TInputRow {
  std::string Label;
  std::optional<double> Number;
  std::string Text;  // when Number is empty
};

// What the press ran and how it ended: "Уравнение" ("x = cos(x)"), "Метод"
// (its entry in the method box), "λ" for a method that reads it, the four
// inputs "a", "b", "ε", "x0" and the step bound as numbers, "Результат" (the
// result text) or "Ошибка" (the error as its box shows it) once the press
// has ended,
// and "Число шагов". The inputs only for a press whose run began. x = 10 -
// 24/x by the simple method and MaxStepCount for a press of the built-in
// command.
std::vector<TInputRow> InputRows(const equation::TPress& press);

}  // namespace sheet
