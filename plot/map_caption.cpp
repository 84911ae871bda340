/*
 * Adapts the rate and the labels of the plots to a user's equation. Where the equation comes as a
 * pointer, null means the built-in map; otherwise the simple method is told from the others, whose
 * steps follow g instead of φ. EstimateFormulaRate keeps EstimateRate's ratio and takes the slope
 * from FormulaSlope.
 */
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "equation/methods.h"
#include "plot/caption.h"
#include "plot/map_plot.h"
#include "rootfinder/errors.h"

// The rate and the texts of a run of the user's equation.

namespace plot {

std::string ShortFormulaText(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A UTF-8 continuation byte (10xxxxxx) starts no character, so the limit is tested only
    // between whole sequences. With a limit of 3, "cos(x)" becomes "cos…", while a text of exactly
    // 3 characters ends the loop uncut.
    if ((byte & 0xC0U) != 0x80U) {
      if (characters == maxCharacters) {
        out += "…";
        return out;
      }
      ++characters;
    }
    out += byte == '\t' || byte == '\n' || byte == '\r' ? ' ' : text[i];
  }
  return out;
}

bool DrawsBuiltInEquation(const equation::TPress& press) {
  // The null test must come first, as it guards the dereferences. The built-in formula under
  // another method does not count: its steps follow another map.
  return press.Equation == nullptr ||
         (press.Equation->Method == equation::TMethod::Simple && press.Equation->Phi.IsBuiltIn());
}

TRateEstimate EstimateFormulaRate(std::span<const rootfinder::TIterationStep> steps,
                                  const equation::TFormula& phi) {
  TRateEstimate estimate = EstimateRate(steps);
  // EstimateRate fills in 24/x², the built-in equation's slope, which does not hold for phi.
  estimate.Derivative.reset();
  if (steps.empty()) {
    return estimate;
  }
  estimate.Derivative = FormulaSlope(phi, steps.back().X1);
  return estimate;
}

std::optional<double> FormulaSlope(const equation::TFormula& phi, double x) {
  try {
    const double derivative = std::fabs(phi.EvaluateWithDerivative(x).Derivative);
    // NaN fails this comparison just as infinity does, so both give no value.
    if (derivative <= DBL_MAX) {
      return derivative;
    }
  } catch (const rootfinder::TComputeError&) {
    // No derivative there: the caption says so.
  }
  return std::nullopt;
}

std::string FormatFormulaRateText(const TRateEstimate& estimate,
                                  const rootfinder::TDecimalSeparator& separator) {
  return FormatRateText(estimate, separator, "|φ′(x)|");
}

std::string FormatCobwebTitle(const equation::TEquationRun* equation) {
  if (equation == nullptr) {
    return "Итерации x ← φ(x) = 10 − 24/x";
  }
  std::string title = equation->Method == equation::TMethod::Simple ? "Итерации x ← φ(x) = "
                                                                    : "Итерации x ← g(x), φ(x) = ";
  title += ShortFormulaText(equation->Phi.Text(), MaxTitleFormula);
  return title;
}

std::string MapCurveName(const equation::TEquationRun* equation) {
  return equation == nullptr || equation->Method == equation::TMethod::Simple ? "y = φ(x)"
                                                                              : "y = g(x)";
}

}  // namespace plot
