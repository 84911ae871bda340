/*
 * Flattens a press into label and value rows, in the order they are to be shown. A press without
 * an equation gets fixed texts and defaults in the same places, so the rows after them need no
 * second path.
 */
#include "sheet/input_rows.h"

#include "equation/general_iteration.h"
#include "equation/methods.h"
#include "rootfinder/errors.h"
#include "rootfinder/iteration.h"

namespace sheet {

std::vector<TInputRow> InputRows(const equation::TPress& press) {
  // Borrowed from the press; null for the built-in command, so each use below tests it first.
  const equation::TEquationRun* equation = press.Equation.get();
  const equation::TMethodRow& method =
      equation::MethodRow(equation ? equation->Method : equation::TMethod::Simple);
  std::vector<TInputRow> rows;
  rows.push_back({"Уравнение", {}, "x = " + (equation ? equation->Phi.Text() : "10 - 24/x")});
  rows.push_back({"Метод", {}, std::string(method.BoxEntry)});
  if (equation && method.ReadsLambda) {
    rows.push_back({"λ", equation->Options.Lambda, {}});
  }
  const rootfinder::TIterationRecord& run = press.Run;
  if (run.Begun) {
    rows.push_back({"a", run.Input.IntervalStart, {}});
    rows.push_back({"b", run.Input.IntervalEnd, {}});
    rows.push_back({"ε", run.Input.Tolerance, {}});
    rows.push_back({"x0", run.Input.StartValue, {}});
  }
  rows.push_back(
      {"Предел числа шагов", equation ? equation->Options.MaxSteps : rootfinder::MaxStepCount, {}});
  // An empty ending adds no row, yet the step count still follows. Failed picks the label and the
  // text together, so they cannot disagree.
  if (!run.Ending.empty()) {
    rows.push_back({run.Failed ? "Ошибка" : "Результат",
                    {},
                    run.Failed ? rootfinder::ErrorDisplayText(run.Ending) : run.Ending});
  }
  rows.push_back({"Число шагов", static_cast<double>(run.Steps.size()), {}});
  return rows;
}

}  // namespace sheet
