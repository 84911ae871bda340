#pragma once

#include <cstdint>
#include <string>

#include "equation/press.h"
#include "rootfinder/number_text.h"

namespace window {

// THE TEXTS OF THE ITERATION TABLE'S WINDOW, UTF-8, numbers by FormatGeneral.

// Which press the table shows, on one line: the equation (with the method
// and λ of an own one), the interval, ε and x0, how the press ended as the
// user was told (the result or the error's message) and how many steps it
// made: "x = 10 - 24/x; [0; 10]; ε = 0,01; x0 = 5: x=5,984703; 12 шагов"
// for the worked example with the separator ','. A press whose run never
// began has its ending only: "Расчёт не начат: …; 0 шагов".
std::string FormatPressLine(const equation::TPress& press,
                            const rootfinder::TDecimalSeparator& separator);

// "1 шаг", "3 шага", "12 шагов", "21 шаг", "1000000 шагов".
std::string StepCountText(std::int64_t count);

}  // namespace window
