/*
 * Words the results of a convergence analysis as Russian report lines, and builds the analysis
 * records that carry no proofs. FormatAnalysis puts the map's line first, then either the reason
 * the analysis was not made or the map, estimate and root lines, and last the departure. The
 * Append functions add to one shared vector, so their call order is the order of the report.
 * Bounds are rounded outward before printing, so that a shortened number never claims more than
 * was proven.
 */
#include "equation/analysis.h"

#include <charconv>
#include <cstdint>

#include "equation/bound_text.h"
#include "equation/equation_command.h"

namespace equation {

namespace {

using proof::TCounterexample;
using proof::TCounterexampleKind;
using proof::TUndecidedBox;
using proof::TUndecidedReason;
using proof::TVerdict;
using rootfinder::TDecimalSeparator;

// The usual number of digits of a bound; OutsideEnclosure starts from it and may use more.
constexpr int BoundDigits = 7;

// For the right side of "≤" and of "n ≥": rounding to nearest could print a bound below the proven
// one. With seven digits 0.12345671 becomes 0.1234568, and Lower makes it 0.1234567.
std::string Upper(double value, const TDecimalSeparator& separator) {
  return FormatBound(value, TRounding::Up, BoundDigits, separator);
}

std::string Lower(double value, const TDecimalSeparator& separator) {
  return FormatBound(value, TRounding::Down, BoundDigits, separator);
}

// A point of [a, b] exactly as the double it is.
std::string Point(double x, const TDecimalSeparator& separator) {
  return FormatShortestBound(x, TRounding::Down, separator);
}

// A whole number of steps in full while a double holds it exactly.
std::string WholeNumber(double value, const TDecimalSeparator& separator) {
  // The limit is 2^53, far inside int64, so the cast below it loses nothing of a whole number.
  // From the limit on, infinity included, the comparison fails and the value is printed as a
  // rounded bound instead.
  if (value < 9007199254740992.0) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return Upper(value, separator);
}

// The lines speak of g, or of phi where the method's map is not the one
// proven on [a, b].
struct TNames {
  const char* Map;    // "g" or "φ"
  const char* Slope;  // "g′" or "φ′"
};

// The ends of [a, b] as the map's proof holds them, handed down so that a counterexample can be
// printed visibly outside them.
struct TInterval {
  double Start = 0;
  double End = 0;
};

TNames NamesOf(const TConvergenceAnalysis& analysis) {
  return ProvesPhiInstead(analysis.Method) ? TNames{"φ", "φ′"} : TNames{"g", "g′"};
}

// Why a statement was left undecided, on which box.
std::string WhyUndecided(const std::optional<TUndecidedBox>& box, const TNames& names,
                         const TDecimalSeparator& separator) {
  // Without a box there is no place to name, so only the budget is given as the reason.
  if (!box) {
    return "не решено в пределах бюджета";
  }
  const std::string where = " на " + FormatEnclosure(box->Low, box->High, separator);
  switch (box->Reason) {
    case TUndecidedReason::NotEnclosed:
      return std::string(names.Map) + " или " + names.Slope + " не ограничена" + where +
             " (полюс, край области определения или слишком широкие шары)";
    case TUndecidedReason::Resolution:
      return "не решается и на отрезке ширины в точность double" + where;
    case TUndecidedReason::Budget:
      return "бюджет проверки исчерпан" + where;
  }
  // Reached only by a value that no case names; the other switches here end in a general answer
  // for the same reason.
  return "не решено";
}

// Reads a text of FormatBound with a full stop back as the double nearest.
double ReadBack(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// An enclosure of g(x) that lies outside [a, b], with the fewest digits from
// 7 that keep its text outside too: a text that reads back beyond an end is
// beyond it, since reading rounds monotonically.
std::string OutsideEnclosure(const TCounterexample& point, double a, double b,
                             const TDecimalSeparator& separator) {
  // The trial texts need a full stop because from_chars in ReadBack takes no other separator; the
  // returned text is formatted anew with the caller's.
  const TDecimalSeparator dot;
  int digits = BoundDigits;
  // With b = 1 and Low = 1.00000000123, seven digits round down to 1, which is not beyond b, so
  // digits are added until the text reads 1.000000001. If no shorter text passes, the loop ends at
  // 17 digits, which are used without a further test.
  for (; digits < 17; ++digits) {
    // Only the end facing [a, b] matters: Low when the enclosure lies above b, otherwise High. It
    // is rounded towards the interval, so this is the end whose text could slip back inside.
    const bool above = point.Low > b;
    const std::string end = above ? FormatBound(point.Low, TRounding::Down, digits, dot)
                                  : FormatBound(point.High, TRounding::Up, digits, dot);
    if (above ? ReadBack(end) > b : ReadBack(end) < a) {
      break;
    }
  }
  // Both ends take the digits found for one of them and round outward, so the printed interval
  // still contains the whole enclosure.
  return "[" + FormatBound(point.Low, TRounding::Down, digits, separator) + "; " +
         FormatBound(point.High, TRounding::Up, digits, separator) + "]";
}

std::string Counterexample(const TCounterexample& point, const TNames& names,
                           const TInterval& interval, const TDecimalSeparator& separator) {
  const std::string at = " при x = " + Point(point.X, separator);
  switch (point.Kind) {
    case TCounterexampleKind::Undefined:
      return std::string("опровергнуто: ") + names.Map + " не определено" + at;
    case TCounterexampleKind::DerivativeUndefined:
      return std::string("опровергнуто: ") + names.Slope + " не определена" + at;
    case TCounterexampleKind::Outside:
      // The only kind that needs the interval, to choose enough digits for the claim to be seen in
      // the text.
      return std::string("опровергнуто: ") + names.Map + "(x) ∈ " +
             OutsideEnclosure(point, interval.Start, interval.End, separator) + " вне [a, b]" + at;
    case TCounterexampleKind::Slope:
      // Low bounds the slope's absolute value from below, so it is rounded down to keep the "≥"
      // true.
      return std::string("опровергнуто: |") + names.Slope + "(x)| ≥ " +
             Lower(point.Low, separator) + at;
  }
  return "опровергнуто";
}

std::string Statement(const proof::TStatementProof& statement, const TNames& names,
                      const TInterval& interval, const TDecimalSeparator& separator) {
  switch (statement.Verdict) {
    case TVerdict::Proven:
      return "доказано";
    case TVerdict::Disproved:
      // A disproof may come without a point; then the bare verdict is printed rather than reading
      // an empty optional.
      return statement.Counterexample
                 ? Counterexample(*statement.Counterexample, names, interval, separator)
                 : "опровергнуто";
    case TVerdict::NotProven:
      return "не доказано: " + WhyUndecided(statement.Undecided, names, separator);
  }
  return "не доказано";
}

std::string QLine(const proof::TMapProof& map, const TNames& names,
                  const TDecimalSeparator& separator) {
  std::string line = std::string("q = max |") + names.Slope + "(x)| на [a, b]: ";
  // Gives up on numbers only when there is neither a point with a computed slope nor an upper
  // bound.
  if (!map.QLowerAt && !map.QUpper) {
    return line + names.Slope + " не вычисляется ни в одной точке; " +
           WhyUndecided(map.QUndecided, names, separator);
  }
  line += Lower(map.QLower, separator) + " ≤ q";
  // With an upper bound the line is a proven two-sided estimate. Without one the lower bound still
  // stands as proven, and the reason the upper one is missing follows it.
  if (map.QUpper) {
    return line + " ≤ " + Upper(*map.QUpper, separator) + " (доказано)";
  }
  return line + " (доказано); верхняя граница не доказана: " +
         WhyUndecided(map.QUndecided, names, separator);
}

void AppendMapLines(const TConvergenceAnalysis& analysis, const TDecimalSeparator& separator,
                    std::vector<std::string>& lines) {
  const TNames names = NamesOf(analysis);
  // Map must be set: it is read without a test, and FormatAnalysis calls this only after checking
  // it.
  const proof::TMapProof& map = *analysis.Map;
  lines.push_back(QLine(map, names, separator));
  const TInterval interval{map.IntervalStart, map.IntervalEnd};
  lines.push_back(std::string(names.Map) + " отображает [a, b] в себя: " +
                  Statement(map.Mapping, names, interval, separator));
  // For the methods proven through φ the condition is about simple iteration with φ, not about the
  // chosen method, and the line has to say so.
  const char* of = ProvesPhiInstead(analysis.Method) ? " простой итерации φ" : "";
  lines.push_back(std::string("Достаточное условие сходимости") + of + " (q < 1 и " + names.Map +
                  "([a, b]) ⊂ [a, b]): " + Statement(map.Condition, names, interval, separator));
}

// "к методу Стеффенсена": the method whose map the estimates do not speak
// of.
std::string ToMethod(TMethod method) {
  switch (method) {
    case TMethod::Simple:
      return "к простой итерации";
    case TMethod::Relaxation:
      return "к релаксации";
    case TMethod::Steffensen:
      return "к методу Стеффенсена";
    case TMethod::Newton:
      return "к методу Ньютона";
  }
  return "к методу";
}

// Why the map's contraction is not checked, after the first line's map.
std::string NoContraction(TMethod method) {
  switch (method) {
    // For these two the proven map is the method's own, so nothing is added. The other texts begin
    // with a colon because the result is joined straight onto the first line.
    case TMethod::Simple:
    case TMethod::Relaxation:
      break;
    case TMethod::Steffensen:
      return ": сжатие не проверяется (g не определено в корне), единственность корня — по φ";
    case TMethod::Newton:
      return ": сжатие не проверяется (g′ выражается через φ″, которая не вычисляется), "
             "единственность корня — по φ";
  }
  return "";
}

// The text that stands in place of an estimate's number. Given yields an empty string, since the
// number itself is printed then.
std::string Bar(TEstimateBar bar, TMethod method) {
  switch (bar) {
    case TEstimateBar::Given:
      return "";
    case TEstimateBar::ConditionNotProven:
      return "неприменима: достаточное условие не доказано";
    case TEstimateBar::NotContraction:
      return "неприменима " + ToMethod(method);
    case TEstimateBar::StartOutside:
      return "неприменима: x0 шага вне [a, b]";
    case TEstimateBar::ToleranceNotPositive:
      return "неприменима: ε ≤ 0";
    case TEstimateBar::NoStep:
      return "неприменима: нет ни одного шага";
    case TEstimateBar::NotEnclosed:
      return "неприменима: g в x0 шага не вычисляется";
  }
  return "неприменима";
}

void AppendEstimateLines(const TConvergenceAnalysis& analysis, const TDecimalSeparator& separator,
                         std::vector<std::string>& lines) {
  // When the method rules out both estimates, one line replaces two that would say the same. If
  // only one is barred this way, each gets its own line below.
  if (analysis.AprioriBar == TEstimateBar::NotContraction &&
      analysis.AposterioriBar == TEstimateBar::NotContraction) {
    lines.push_back("Априорная и апостериорная оценки: неприменимы " + ToMethod(analysis.Method));
    return;
  }
  lines.push_back("Априорная оценка числа шагов: " +
                  (analysis.AprioriSteps ? "n ≥ " + WholeNumber(*analysis.AprioriSteps, separator)
                                         : Bar(analysis.AprioriBar, analysis.Method)));
  lines.push_back("Апостериорная оценка погрешности: " +
                  (analysis.AposterioriBound
                       ? "|xn − x*| ≤ " + Upper(*analysis.AposterioriBound, separator)
                       : Bar(analysis.AposterioriBar, analysis.Method)));
}

// AppendRootLines calls this only for outcomes other than Proven, so the empty string does not
// reach the report.
std::string RootNotProven(proof::TRootProof::TOutcome outcome) {
  switch (outcome) {
    case proof::TRootProof::TOutcome::Proven:
      return "";
    case proof::TRootProof::TOutcome::NotEnclosed:
      return "Корень: не доказан: φ или φ′ не вычисляется вблизи ответа";
    case proof::TRootProof::TOutcome::NotIsolated:
      return "Корень: не доказан: 1 − φ′ обращается в 0 вблизи ответа (кратный корень или φ′ = 1)";
    case proof::TRootProof::TOutcome::NotFound:
      return "Корень: не доказан: вблизи ответа корень не найден";
  }
  return "Корень: не доказан";
}

void AppendRootLines(const TConvergenceAnalysis& analysis, const TDecimalSeparator& separator,
                     std::vector<std::string>& lines) {
  if (!analysis.Root) {
    lines.emplace_back("Корень: не ищется: счёт не дал ответа на [a, b]");
    return;
  }
  const proof::TRootProof& root = *analysis.Root;
  // The bounds and the error are read only for a proven root; otherwise the outcome alone makes
  // the line.
  if (root.Outcome != proof::TRootProof::TOutcome::Proven) {
    lines.push_back(RootNotProven(root.Outcome));
    return;
  }
  // Equal ends mean that the root is exactly one double, so it is printed with "=" and without
  // rounding.
  std::string line = root.Low == root.High
                         ? "Корень: x* = " + Point(root.Low, separator)
                         : "Корень: x* ∈ " + FormatEnclosure(root.Low, root.High, separator);
  // Two strengths of uniqueness: on the whole of [a, b], or only within the printed enclosure,
  // where other roots elsewhere in [a, b] are not excluded.
  line += analysis.OnlyRootOnInterval ? ", единственный на [a, b] (доказано)"
                                      : " (доказано: единственный на этом отрезке); "
                                        "единственность на [a, b] не доказана";
  lines.push_back(line);
  lines.push_back("Ошибка ответа: |x − x*| ≤ " + Upper(root.Error, separator));
  // A short last step does not mean a small error. If each step is 0.99 of the one before, a step
  // of 0.0009 meets ε = 0.001 while the steps still to come add up to 0.0891.
  if (root.Error > analysis.Tolerance) {
    lines.push_back(
        "Ошибка больше ε = " + rootfinder::FormatGeneral(analysis.Tolerance, separator) +
        ": правило |xn − xn−1| ≤ ε остановило счёт до достижения точности");
  }
}

}  // namespace

// Decides whether the report speaks of φ or of g, through NamesOf and AppendMapLines, so it must
// agree with the map whose proof is stored in the analysis. A method that no case names counts as
// proven through g.
bool ProvesPhiInstead(TMethod method) {
  switch (method) {
    case TMethod::Simple:
    case TMethod::Relaxation:
      return false;
    case TMethod::Steffensen:
    case TMethod::Newton:
      return true;
  }
  return false;
}

// Fills in what is known without any proof: the method, λ, the tolerance and the departure found
// from the run's steps. The proof fields keep their defaults, for the caller to fill.
TConvergenceAnalysis UnprovenAnalysis(const TEquationRun& equation,
                                      const rootfinder::TIterationRecord& run) {
  TConvergenceAnalysis analysis;
  analysis.Method = equation.Method;
  analysis.Lambda = equation.Options.Lambda;
  analysis.Tolerance = run.Input.Tolerance;
  analysis.Departure = FindDeparture(equation, run.Input, run.Steps);
  return analysis;
}

TConvergenceAnalysis UnavailableAnalysis(const TEquationRun& equation,
                                         const rootfinder::TIterationRecord& run,
                                         std::string reason) {
  // Starts from the unproven record so that the map's line and any departure are still reported
  // beside the reason.
  TConvergenceAnalysis analysis = UnprovenAnalysis(equation, run);
  analysis.Unavailable = std::move(reason);
  return analysis;
}

std::vector<std::string> FormatAnalysis(const TConvergenceAnalysis& analysis,
                                        const TDecimalSeparator& separator) {
  std::vector<std::string> lines;
  std::string first = "Анализ отображения g(x) = ";
  first += MethodRow(analysis.Method).Map;
  // λ is shown only for a method that reads it, since for the others its value has no effect on
  // the map.
  if (MethodRow(analysis.Method).ReadsLambda) {
    first += ", λ = " + rootfinder::FormatGeneral(analysis.Lambda, separator);
  }
  first += NoContraction(analysis.Method);
  lines.push_back(first);
  // A reason for unavailability takes precedence over a map. With neither set, only the first line
  // and any departure are printed.
  if (analysis.Unavailable) {
    lines.push_back("Анализ не выполнен: " + *analysis.Unavailable);
  } else if (analysis.Map) {
    AppendMapLines(analysis, separator, lines);
    AppendEstimateLines(analysis, separator, lines);
    AppendRootLines(analysis, separator, lines);
  }
  // Stands outside the branches above because the departure comes from the run's steps, not from
  // the proofs, and is reported even when those are missing.
  if (analysis.Departure) {
    for (std::string& line : FormatDeparture(*analysis.Departure, separator)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace equation
