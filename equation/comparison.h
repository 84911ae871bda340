#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "equation/methods.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/number_text.h"

namespace equation {

// THE METHODS COMPARED
// One equation x = phi(x) on the same four fields and step bound, solved by
// every method of the method box (relaxation with the lambda given) and by
// bisection on f(x) = x - phi(x) over [a, b], one row each, so that their
// steps, answers and errors stand side by side. A row's failure is that
// row's outcome; only what every row reads (the formula, a field, the step
// bound) ends the whole comparison.

// How a row's run ended.
enum class TRowOutcome : std::uint8_t {
  Converged,  // the stopping rule was met with x in [a, b]
  NoRoot,     // x left [a, b]: the run's result text says so
  StepLimit,  // the step bound was reached first
  Failed,     // the run's own error (Message)
};

struct TComparisonRow {
  // The method of the method box, or none for bisection.
  std::optional<TMethod> Method;
  std::string Name;  // «простая итерация», «релаксация, λ = 0,5», «деление пополам»
  // The run's input and steps, those before an error included; Outcome set
  // for a run that did not fail.
  rootfinder::TIterationRecord Run;
  TRowOutcome Outcome = TRowOutcome::Failed;
  // The run's result text ("x=0,7390851", "На заданном интервале корня
  // нет"), or its error's message.
  std::string Message;
  // |x - x*| <= Error, rounded up, for a proven root x* and x in [a, b].
  std::optional<double> Error;

  // The answer: where the run ended, or the last step's X1 of a failed run;
  // none before any step.
  [[nodiscard]] std::optional<double> X() const;
  // The stopping rule's |Δ|, the last step's deviation; none without a step.
  [[nodiscard]] std::optional<double> LastDeviation() const;
};

// The root the analysis proved: x* in [Low, High], from the analysis of the
// run of row Row, the first whose analysis proves one.
struct TComparedRoot {
  double Low = 0;
  double High = 0;
  std::size_t Row = 0;
};

struct TComparison {
  // Set when the formula, a field or the step bound cannot be read: the
  // comparison ends there, with no rows.
  std::optional<std::string> Error;
  std::vector<TComparisonRow> Rows;
  std::optional<TComparedRoot> Root;
};

// Reads the formula, the four fields (from the view, as the equation
// command reads them) and the step bound of the choice, then runs each
// method of equation::Methods() in its order, relaxation with choice.Lambda
// (that row fails alone when lambda cannot be read), then bisection. The
// runs that found a root are analysed in row order, bisection's as the
// simple iteration's, until one analysis proves a root enclosure, which
// bounds every row's |x - x*|. choice.Method is not read. Throws only what
// the view throws.
TComparison CompareMethods(const rootfinder::TComputeView& view, const TEquationChoice& choice,
                           const rootfinder::TDecimalSeparator& separator,
                           const TAnalyser& analyser);

// What is compared, as typed: "Сравнение методов: x = φ(x), φ(x) = cos(x);
// [a, b] = [0; 1], ε = 1e-6, x0 = 1; не более 10000 шагов; λ = 0,5" (the
// texts' hidden characters shown by their codes).
std::string FormatComparisonHeading(const TEquationChoice& choice,
                                    const std::array<std::string, 4>& fields);

// The columns of the table, for every view of it.
std::vector<std::string> ComparisonHeaders();

// A row's cells, under ComparisonHeaders(): the name, the number of steps,
// x (the shortest text that reads back to it), |Δ| (the general format),
// the bound of |x - x*| (rounded up to seven digits) and the outcome:
// «сошёлся», the run's result text for a run that left [a, b],
// «достигнуто наибольшее число шагов», «ошибка: » and the message. Empty
// cells where the row has no value.
std::vector<std::string> FormatComparisonRow(const TComparisonRow& row,
                                             const rootfinder::TDecimalSeparator& separator);

// What the table's |x - x*| rests on: "x* ∈ [L; U] (доказано анализом строки
// «метод Ньютона»)", or that no root was proven.
std::string FormatComparedRoot(const TComparison& comparison,
                               const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
