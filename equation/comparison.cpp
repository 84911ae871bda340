/*
 * Solves one equation by several methods, measures the answers against one proven root and words
 * the result as table cells. The shared input is read once, and each solver then fills its own
 * row, recording steps as they are made, so that a failed run still has its steps. Only when all
 * rows are there is a root looked for among those that converged, since its enclosure bounds the
 * error of the other rows too. The root refers to its row by index, so the rows must keep their
 * order after that.
 */
#include "equation/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "equation/bisection.h"
#include "equation/bound_text.h"
#include "equation/formula_failure.h"
#include "equation/general_iteration.h"
#include "equation/iteration_table.h"
#include "rootfinder/errors.h"
#include "rootfinder/visible_text.h"

namespace equation {

namespace {

constexpr int ErrorDigits = 7;

// What every row reads, read once.
struct TCommonInput {
  TFormula Phi;
  rootfinder::TIterationInput Input;
  std::int32_t MaxSteps = 0;
};

TCommonInput ReadCommonInput(const rootfinder::TComputeView& view, const TEquationChoice& choice,
                             const rootfinder::TDecimalSeparator& separator) {
  // The formula is read before the fields and the fields before the step bound; the first of them
  // to throw decides which error is reported.
  TFormula phi = TFormula::Read(choice.Formula, separator);
  const rootfinder::TIterationInput input = rootfinder::ReadInput(view, separator);
  return TCommonInput{std::move(phi), input, ReadStepBound(choice.MaxSteps)};
}

// Runs a row's solver, its steps recorded; the one place where a row's
// error is caught and becomes the row's outcome.
template <typename TSolve>
void RunRow(TComparisonRow& row, const rootfinder::TIterationInput& input,
            const rootfinder::TDecimalSeparator& separator, const TSolve& solve) {
  row.Run.Input = input;
  row.Run.Begun = true;
  try {
    const rootfinder::TIterationOutcome outcome =
        solve([&](const rootfinder::TIterationStep& step) { row.Run.Steps.push_back(step); });
    row.Run.Outcome = outcome;
    row.Outcome = outcome.RootFound ? TRowOutcome::Converged : TRowOutcome::NoRoot;
    row.Message = rootfinder::FormatResultText(outcome, separator);
  } catch (const rootfinder::TStepLimitError& error) {
    row.Outcome = TRowOutcome::StepLimit;
    row.Message = error.Message();
  } catch (const rootfinder::TComputeError& error) {
    row.Outcome = TRowOutcome::Failed;
    row.Message = error.Message();
  }
  // A run stopped by the step limit has no outcome either, so Run.Failed is true for it as well;
  // only row.Outcome tells the two apart.
  row.Run.Failed = !row.Run.Outcome.has_value();
  row.Run.Ending = row.Message;
}

// The row of a method, its options those the equation command would use.
TComparisonRow MethodRowRun(const TCommonInput& common, TMethod method,
                            const TEquationChoice& choice,
                            const rootfinder::TDecimalSeparator& separator) {
  TComparisonRow row;
  row.Method = method;
  std::string lambdaText = choice.Lambda;
  std::optional<double> lambda;
  if (MethodRow(method).ReadsLambda) {
    // This reading serves the row's name, which shows the parsed number in the general format, or
    // the text as typed when it cannot be parsed.
    try {
      lambda = rootfinder::ParseNumberText(choice.Lambda, separator);
      lambdaText = rootfinder::FormatGeneral(*lambda, separator);
    } catch (const rootfinder::TComputeError&) {
      // The row's run reads it again and fails with this error.
    }
  }
  row.Name = MethodName(method, lambdaText);
  RunRow(row, common.Input, separator, [&](const rootfinder::TStepCallback& onStep) {
    TMethodOptions options{common.MaxSteps, 1};
    if (MethodRow(method).ReadsLambda) {
      // Parsing again here, inside the solver, makes an unreadable lambda throw within RunRow's
      // try, where it becomes this row's failure and not the end of the comparison.
      options.Lambda = lambda ? *lambda : rootfinder::ParseNumberText(choice.Lambda, separator);
    }
    return RunIteration(common.Input, TFormulaMap(common.Phi, &separator), method, options, onStep);
  });
  return row;
}

TComparisonRow BisectionRun(const TCommonInput& common,
                            const rootfinder::TDecimalSeparator& separator) {
  // Method stays empty, which is how FindRoot recognises a row to be analysed as the simple
  // iteration's.
  TComparisonRow row;
  row.Name = "деление пополам";
  RunRow(row, common.Input, separator, [&](const rootfinder::TStepCallback& onStep) {
    return RunBisection(common.Input, TFormulaMap(common.Phi, &separator), common.MaxSteps, onStep);
  });
  return row;
}

// The first root an analysis of a row that converged proves. Bisection's
// run is analysed as the simple iteration's: only the root near its answer
// is read, which is phi's whatever the method.
std::optional<TComparedRoot> FindRoot(const TCommonInput& common,
                                      const std::vector<TComparisonRow>& rows,
                                      const TAnalyser& analyser) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TComparisonRow& row = rows[i];
    if (row.Outcome != TRowOutcome::Converged) {
      continue;
    }
    // Lambda is 1 here even for the relaxation's row: it matters to the figures about the map, and
    // nothing but Root is read from this analysis.
    const TEquationRun equation{common.Phi, row.Method.value_or(TMethod::Simple),
                                TMethodOptions{common.MaxSteps, 1}};
    const TConvergenceAnalysis analysis = analyser.Analyse(equation, row.Run);
    if (analysis.Root && analysis.Root->Outcome == proof::TRootProof::TOutcome::Proven) {
      return TComparedRoot{analysis.Root->Low, analysis.Root->High, i};
    }
  }
  return std::nullopt;
}

// |x - y| rounded up: the difference rounded to nearest, and the next
// double up when that lies below the exact one (Knuth's two-sum of x and -y
// gives the exact remainder: x - y = sum + error).
double DistanceUp(double x, double y) {
  // With x = 1 and y = -2^-60 the sum rounds to 1 and error is 2^-60, so the exact distance is
  // larger and the next double, 1 + 2^-52, is returned. With y = 2^-60 error is negative and 1 is
  // already an upper bound. The order of operations matters: a compiler allowed to reassociate
  // them could reduce error to 0 and lose the upward rounding.
  const double sum = x - y;
  const double yPart = sum - x;
  const double error = (x - (sum - yPart)) + (-y - yPart);
  const double magnitude = std::fabs(sum);
  const bool below = sum >= 0 ? error > 0 : error < 0;
  return below ? std::nextafter(magnitude, std::numeric_limits<double>::infinity()) : magnitude;
}

// Both ends count as inside; a NaN fails the comparisons and so gets no error bound.
bool InInterval(double x, const rootfinder::TIterationInput& input) {
  return x >= input.IntervalStart && x <= input.IntervalEnd;
}

}  // namespace

std::optional<double> TComparisonRow::X() const {
  // The outcome comes before the steps because a run can end without any: bisection returns a at
  // once when f(a) = 0.
  if (Run.Outcome) {
    return Run.Outcome->LastX;
  }
  if (Run.Steps.empty()) {
    return std::nullopt;
  }
  return Run.Steps.back().X1;
}

std::optional<double> TComparisonRow::LastDeviation() const {
  if (Run.Steps.empty()) {
    return std::nullopt;
  }
  return Run.Steps.back().Deviation;
}

TComparison CompareMethods(const rootfinder::TComputeView& view, const TEquationChoice& choice,
                           const rootfinder::TDecimalSeparator& separator,
                           const TAnalyser& analyser) {
  TComparison comparison;
  std::optional<TCommonInput> common;
  try {
    common.emplace(ReadCommonInput(view, choice, separator));
  } catch (const rootfinder::TComputeError& error) {
    comparison.Error = error.Message();
    return comparison;
  }
  for (const TMethodRow& method : Methods()) {
    comparison.Rows.push_back(MethodRowRun(*common, method.Method, choice, separator));
  }
  comparison.Rows.push_back(BisectionRun(*common, separator));
  comparison.Root = FindRoot(*common, comparison.Rows, analyser);
  // Rows that failed or hit the step limit are bounded too if their last x lies in [a, b]. The
  // distance is to this one root, so a row that settled at another root shows a large error.
  if (comparison.Root) {
    for (TComparisonRow& row : comparison.Rows) {
      const std::optional<double> x = row.X();
      if (x && InInterval(*x, common->Input)) {
        // x* may lie anywhere in [Low, High], so the farther end gives the bound: for x = 0.5 and
        // [0.25, 1] the distances are 0.25 and 0.5, and the error is 0.5.
        row.Error =
            std::max(DistanceUp(*x, comparison.Root->Low), DistanceUp(*x, comparison.Root->High));
      }
    }
  }
  return comparison;
}

std::string FormatComparisonHeading(const TEquationChoice& choice,
                                    const std::array<std::string, 4>& fields) {
  using rootfinder::VisibleText;
  // The fields come in the order a, b, eps, x0. They are shown unparsed, so the heading can be
  // written even for input that cannot be read.
  return "Сравнение методов: x = φ(x), φ(x) = " + VisibleText(choice.Formula) + "; [a, b] = [" +
         VisibleText(fields[0]) + "; " + VisibleText(fields[1]) +
         "], ε = " + VisibleText(fields[2]) + ", x0 = " + VisibleText(fields[3]) + "; не более " +
         VisibleText(choice.MaxSteps) + " шагов; λ = " + VisibleText(choice.Lambda);
}

std::vector<std::string> ComparisonHeaders() {
  // The order must match the cells FormatComparisonRow returns, which are paired with these by
  // position alone.
  return {"Метод", "Шагов", "x", "|Δ| последнего шага", "|x − x*| ≤", "Итог"};
}

std::vector<std::string> FormatComparisonRow(const TComparisonRow& row,
                                             const rootfinder::TDecimalSeparator& separator) {
  const std::optional<double> x = row.X();
  const std::optional<double> deviation = row.LastDeviation();
  std::string outcome;
  switch (row.Outcome) {
    case TRowOutcome::Converged:
      outcome = "сошёлся";
      break;
    case TRowOutcome::NoRoot:
      outcome = row.Message;
      break;
    case TRowOutcome::StepLimit:
      outcome = "достигнуто наибольшее число шагов";
      break;
    case TRowOutcome::Failed:
      outcome = "ошибка: " + row.Message;
      break;
  }
  // The error is rounded up so that the column's "≤" stays true of the digits shown; x and the
  // deviation are not bounds and need no direction.
  return {row.Name,
          std::to_string(row.Run.Steps.size()),
          x ? FormatShortest(*x, separator) : "",
          deviation ? rootfinder::FormatGeneral(*deviation, separator) : "",
          row.Error ? FormatBound(*row.Error, TRounding::Up, ErrorDigits, separator) : "",
          outcome};
}

std::string FormatComparedRoot(const TComparison& comparison,
                               const rootfinder::TDecimalSeparator& separator) {
  if (!comparison.Root) {
    return "Корень x* не доказан: |x − x*| не оценивается";
  }
  const TComparedRoot& root = *comparison.Root;
  // A root known to be a single double is written as a number, because an enclosure rounds its
  // ends apart: for 0.1 it would read "[0.1; 0.10000000000000001]".
  const std::string where = root.Low == root.High
                                ? "x* = " + FormatShortest(root.Low, separator)
                                : "x* ∈ " + FormatEnclosure(root.Low, root.High, separator);
  return where + " (доказано анализом строки «" + comparison.Rows[root.Row].Name + "»)";
}

}  // namespace equation
