#include "equation/departure.h"

#include <algorithm>
#include <cmath>

#include "equation/equation_command.h"
#include "rootfinder/errors.h"

namespace equation {

namespace {

bool Inside(double x, const rootfinder::TIterationInput& input) {
  return x >= input.IntervalStart && x <= input.IntervalEnd;
}

// The magnitude of the slope of the map the steps follow at x, when it is
// formed and finite.
std::optional<double> MapSlope(const TEquationRun& equation, double x) {
  long double derivative = 0;
  try {
    derivative = equation.Phi.EvaluateWithDerivative(x).Derivative;
  } catch (const rootfinder::TComputeError&) {
    return std::nullopt;
  }
  long double slope = derivative;
  switch (equation.Method) {
    case TMethod::Simple:
      break;
    case TMethod::Relaxation: {
      const long double lambda = equation.Options.Lambda;
      slope = 1.0L - lambda + lambda * derivative;
      break;
    }
    case TMethod::Steffensen:
    case TMethod::Newton:
      // The slopes of Aitken's map and of Newton's (which needs phi'') are
      // not formed.
      return std::nullopt;
  }
  const auto magnitude = static_cast<double>(std::fabs(slope));
  if (!std::isfinite(magnitude)) {
    return std::nullopt;
  }
  return magnitude;
}

// Steeper than 1 as the report writes it: a slope within rounding of 1
// would read "1 > 1".
bool ShownSteeperThanOne(double slope) {
  return slope > 1 && rootfinder::FormatGeneral(slope, rootfinder::TDecimalSeparator()) != "1";
}

}  // namespace

std::optional<TDeparture> FindDeparture(const TEquationRun& equation,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps) {
  if (steps.empty() || Inside(steps.back().X1, input)) {
    return std::nullopt;
  }
  TDeparture departure;
  departure.Step = steps.back().Number;
  departure.X = steps.back().X1;
  departure.StartedOutside = !Inside(input.StartValue, input);
  departure.Method = equation.Method;
  departure.Lambda = equation.Options.Lambda;
  const std::size_t first = steps.size() - std::min<std::size_t>(steps.size(), DepartureWindow);
  for (std::size_t i = first; i < steps.size(); ++i) {
    const std::optional<double> slope = MapSlope(equation, steps[i].X0);
    // The later of two equally steep points: nearer to where the run left.
    if (slope && ShownSteeperThanOne(*slope) &&
        (!departure.Steep || *slope >= departure.Steep->Slope)) {
      departure.Steep = TDeparture::TSteepPoint{steps[i].Number, steps[i].X0, *slope};
    }
  }
  return departure;
}

std::vector<std::string> FormatDeparture(const TDeparture& departure,
                                         const rootfinder::TDecimalSeparator& separator) {
  std::vector<std::string> lines;
  std::string left = "Итерации вышли за [a, b] на шаге " + std::to_string(departure.Step) +
                     ": x = " + rootfinder::FormatGeneral(departure.X, separator);
  if (departure.StartedOutside) {
    left += " (начало x0 тоже вне [a, b])";
  }
  lines.push_back(std::move(left));
  if (!departure.Steep) {
    return lines;
  }
  const TDeparture::TSteepPoint& steep = *departure.Steep;
  // The slope's name and what it means, by the method.
  std::string slope = "|φ′(x)|";
  std::string meaning =
      "простая итерация здесь расходится; релаксация, метод Стеффенсена или метод Ньютона могут "
      "сойтись";
  switch (departure.Method) {
    case TMethod::Simple:
    case TMethod::Steffensen:  // has no steep point
    case TMethod::Newton:      // nor this one
      break;
    case TMethod::Relaxation:
      slope = "|1 − λ + λφ′(x)|";
      meaning = "релаксация с λ = " + rootfinder::FormatGeneral(departure.Lambda, separator) +
                " здесь расходится; другое λ, метод Стеффенсена или метод Ньютона могут сойтись";
      break;
  }
  std::string line = slope + " = ";
  line += rootfinder::FormatGeneral(steep.Slope, separator);
  line += " > 1 при x = ";
  line += rootfinder::FormatGeneral(steep.X, separator);
  line += " (x0 итерации " + std::to_string(steep.Step) + "): " + meaning;
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace equation
