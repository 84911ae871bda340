#include "equation/analysis.h"

#include <cmath>
#include <cstdint>

#include "equation/equation_command.h"
#include "rootfinder/errors.h"
#include "rootfinder/russian_plural.h"

namespace equation {

namespace {

// Collects phi and |phi'| over the sampled points.
class TSampler {
 public:
  TSampler(const TFormula& phi, double a, double b) : Phi_(phi), A_(a), B_(b) {}

  void Sample(double x) {
    ++Result.SampleCount;
    try {
      const TDual dual = Phi_.EvaluateWithDerivative(x);
      Map(dual.Value);
      const double slope = std::fabs(dual.Derivative);
      if (!Result.Q || slope > *Result.Q) {
        Result.Q = slope;
        Result.QAt = x;
      }
      return;
    } catch (const rootfinder::TComputeError&) {
      ++Result.FailedCount;
    }
    // phi' failed; phi itself may still tell whether the point maps inside.
    try {
      Map(Phi_.Evaluate(x));
    } catch (const rootfinder::TComputeError&) {
      Maps_ = false;
    }
  }

  TConvergenceAnalysis Finish() {
    Result.MapsIntoItself = Result.SampleCount > 0 && Maps_;
    Result.ConditionHolds =
        Result.MapsIntoItself && Result.FailedCount == 0 && Result.Q && *Result.Q < 1;
    return Result;
  }

  TConvergenceAnalysis Result;

 private:
  void Map(double y) {
    if (!(y >= A_ && y <= B_)) {
      Maps_ = false;
    }
  }

  const TFormula& Phi_;
  double A_;
  double B_;
  bool Maps_ = true;
};

std::optional<double> Apriori(const TFormula& phi, const rootfinder::TIterationInput& input,
                              double q) {
  if (!(q > 0 && q < 1 && input.Tolerance > 0)) {
    return std::nullopt;
  }
  double x1 = 0;
  try {
    x1 = phi.Evaluate(input.StartValue);
  } catch (const rootfinder::TComputeError&) {
    return std::nullopt;
  }
  const long double distance =
      std::fabs(static_cast<long double>(x1) - static_cast<long double>(input.StartValue));
  if (distance == 0) {
    return std::nullopt;
  }
  // Every factor is a finite positive double, so the ratio is a positive
  // long double.
  const long double ratio = input.Tolerance * (1.0L - q) / distance;
  if (ratio >= 1) {
    return 0.0;
  }
  return static_cast<double>(std::ceil(std::log(ratio) / std::log(static_cast<long double>(q))));
}

std::optional<double> Aposteriori(const std::vector<rootfinder::TIterationStep>& steps,
                                  const std::optional<double>& q) {
  if (steps.empty() || !q || !(*q < 1)) {
    return std::nullopt;
  }
  const long double bound = *q / (1.0L - *q) * steps.back().Deviation;
  const auto rounded = static_cast<double>(bound);
  if (!std::isfinite(rounded)) {
    return std::nullopt;
  }
  return rounded;
}

// "точке" after "по N" and "в N" when N ends in 1 but not in 11.
bool TakesSingular(int count) {
  return count >= 0 && rootfinder::RussianPluralForm(static_cast<std::uint64_t>(count)) ==
                           rootfinder::TPluralForm::One;
}

std::string Number(double value, const rootfinder::TDecimalSeparator& separator) {
  return rootfinder::FormatGeneral(value, separator);
}

// A whole number of steps in full while a double holds it exactly.
std::string WholeNumber(double value, const rootfinder::TDecimalSeparator& separator) {
  if (value < 9007199254740992.0) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return rootfinder::FormatGeneral(value, separator);
}

}  // namespace

TConvergenceAnalysis AnalyseConvergence(const TFormula& phi,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps) {
  const double a = input.IntervalStart;
  const double b = input.IntervalEnd;
  TSampler sampler(phi, a, b);
  if (std::isfinite(a) && std::isfinite(b) && a <= b) {
    const long double width = static_cast<long double>(b) - a;
    for (int i = 0; i < AnalysisGridSize - 1; ++i) {
      sampler.Sample(static_cast<double>(a + width * i / (AnalysisGridSize - 1)));
    }
    sampler.Sample(b);
    for (const rootfinder::TIterationStep& step : steps) {
      for (const double x : {step.X0, step.X1}) {
        if (x >= a && x <= b) {
          sampler.Sample(x);
        }
      }
    }
  }
  TConvergenceAnalysis analysis = sampler.Finish();
  if (analysis.Q) {
    analysis.AprioriSteps = Apriori(phi, input, *analysis.Q);
  }
  analysis.AposterioriBound = Aposteriori(steps, analysis.Q);
  if (!steps.empty()) {
    try {
      analysis.LastDerivative = std::fabs(phi.EvaluateWithDerivative(steps.back().X1).Derivative);
    } catch (const rootfinder::TComputeError&) {
    }
  }
  return analysis;
}

TConvergenceAnalysis AnalyseConvergence(const TEquationRun& equation,
                                        const rootfinder::TIterationInput& input,
                                        const std::vector<rootfinder::TIterationStep>& steps) {
  TConvergenceAnalysis analysis = AnalyseConvergence(equation.Phi, input, steps);
  analysis.Departure = FindDeparture(equation, input, steps);
  return analysis;
}

std::vector<std::string> FormatAnalysis(const TConvergenceAnalysis& analysis,
                                        const rootfinder::TDecimalSeparator& separator) {
  std::vector<std::string> lines;
  if (analysis.SampleCount == 0) {
    lines.emplace_back("Отрезок [a, b] пуст: a > b");
  }
  std::string q = "q = max |φ′(x)| на [a, b]";
  if (analysis.Q) {
    q += " (по " + std::to_string(analysis.SampleCount) +
         (TakesSingular(analysis.SampleCount) ? " точке): " : " точкам): ");
    q += Number(*analysis.Q, separator);
  } else {
    q += ": не вычисляется";
  }
  lines.push_back(q);
  if (analysis.FailedCount > 0) {
    lines.push_back("φ или φ′ не вычисляется в " + std::to_string(analysis.FailedCount) +
                    (TakesSingular(analysis.FailedCount) ? " точке из " : " точках из ") +
                    std::to_string(analysis.SampleCount));
  }
  lines.push_back(std::string("φ отображает [a, b] в себя: ") +
                  (analysis.MapsIntoItself ? "да" : "нет"));
  lines.push_back(std::string("Достаточное условие сходимости (|φ′| ≤ q < 1): ") +
                  (analysis.ConditionHolds ? "выполнено" : "не выполнено"));
  lines.push_back("Априорная оценка числа шагов: " +
                  (analysis.AprioriSteps ? "n ≥ " + WholeNumber(*analysis.AprioriSteps, separator)
                                         : std::string("неприменима")));
  lines.push_back("Апостериорная оценка погрешности: " +
                  (analysis.AposterioriBound ? Number(*analysis.AposterioriBound, separator)
                                             : std::string("неприменима")));
  if (analysis.LastDerivative) {
    lines.push_back("|φ′(xn)| = " + Number(*analysis.LastDerivative, separator));
  } else {
    lines.emplace_back("|φ′(xn)|: не вычисляется");
  }
  if (analysis.Departure) {
    for (std::string& line : FormatDeparture(*analysis.Departure, separator)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace equation
