/*
 * Builds the one-line description of a press from its stored record: the equation, then the input
 * numbers, then the ending and the step count. A press without an equation of its own stands for
 * the built-in one. A run that never began has its inputs left out and goes straight to the
 * ending.
 */
#include "window/table_texts.h"

#include <string_view>

#include "equation/equation_command.h"
#include "equation/methods.h"
#include "rootfinder/visible_text.h"

namespace window {

namespace {

// The equation of the press, with the method and λ of an own one.
std::string EquationText(const equation::TPress& press,
                         const rootfinder::TDecimalSeparator& separator) {
  if (!press.Equation) {
    return "x = 10 - 24/x";
  }
  const equation::TEquationRun& run = *press.Equation;
  const equation::TMethodRow& method = equation::MethodRow(run.Method);
  std::string text = "x = " + run.Phi.Text() + ", ";
  text += method.BoxEntry;
  // λ is written only for a method that reads it, so that the line shows no value without a part
  // in the run.
  if (method.ReadsLambda) {
    text += ", λ = ";
    rootfinder::AppendGeneral(text, run.Options.Lambda, separator);
  }
  return text;
}

// Text on one line: line breaks and tabs become spaces, hidden characters
// show by their code.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    // Replaced before VisibleText sees them, so these characters come out as plain spaces and not
    // as codes; a "\r\n" pair gives two spaces.
    line += c == '\n' || c == '\r' || c == '\t' || c == '\0' ? ' ' : c;
  }
  return rootfinder::VisibleText(line);
}

}  // namespace

std::string StepCountText(std::int64_t count) {
  const std::int64_t lastTwo = count % 100;
  const std::int64_t last = count % 10;
  std::string_view word = "шагов";
  // Counts ending in 11 to 14 keep the default form whatever their last digit: 111 gives "шагов",
  // though 121 gives "шаг" and 122 gives "шага".
  if (lastTwo < 11 || lastTwo > 14) {
    if (last == 1) {
      word = "шаг";
    } else if (last >= 2 && last <= 4) {
      word = "шага";
    }
  }
  return std::to_string(count) + " " + std::string(word);
}

std::string FormatPressLine(const equation::TPress& press,
                            const rootfinder::TDecimalSeparator& separator) {
  const rootfinder::TIterationRecord& run = press.Run;
  std::string line;
  if (run.Begun) {
    const rootfinder::TIterationInput& input = run.Input;
    line = EquationText(press, separator);
    line += "; [";
    rootfinder::AppendGeneral(line, input.IntervalStart, separator);
    line += "; ";
    rootfinder::AppendGeneral(line, input.IntervalEnd, separator);
    line += "]; ε = ";
    rootfinder::AppendGeneral(line, input.Tolerance, separator);
    line += "; x0 = ";
    rootfinder::AppendGeneral(line, input.StartValue, separator);
  } else {
    line = "Расчёт не начат";
  }
  line += ": ";
  line += OneLine(run.Ending);
  line += "; ";
  line += StepCountText(static_cast<std::int64_t>(run.Steps.size()));
  return line;
}

}  // namespace window
