#include "equation/analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation/formula.h"
#include "exact_double.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using equation::AnalyseConvergence;
using equation::TConvergenceAnalysis;
using equation::TFormula;
using rootfinder::TDecimalSeparator;
using rootfinder::TIterationInput;
using rootfinder::TIterationStep;

TConvergenceAnalysis Analyse(const char* text, const TIterationInput& input,
                             const std::vector<TIterationStep>& steps = {}) {
  return AnalyseConvergence(TFormula::Read(text, TDecimalSeparator()), input, steps);
}

struct TAprioriCase {
  const char* Name;
  const char* Formula;
  TIterationInput Input;
  double Q;
  double QAt;
  bool Maps;
  bool Holds;
  std::optional<double> Apriori;
};

class AnalysisTest : public testing::TestWithParam<TAprioriCase> {};

TEST_P(AnalysisTest, FindsQTheMappingAndTheAprioriCount) {
  const TAprioriCase& row = GetParam();
  const TConvergenceAnalysis analysis = Analyse(row.Formula, row.Input);
  EXPECT_EQ(analysis.SampleCount, equation::AnalysisGridSize);
  EXPECT_EQ(analysis.FailedCount, 0);
  ASSERT_TRUE(analysis.Q.has_value());
  EXPECT_EQ(Exact(*analysis.Q), Exact(row.Q));
  ASSERT_TRUE(analysis.QAt.has_value());
  EXPECT_EQ(Exact(*analysis.QAt), Exact(row.QAt));
  EXPECT_EQ(analysis.MapsIntoItself, row.Maps);
  EXPECT_EQ(analysis.ConditionHolds, row.Holds);
  EXPECT_EQ(analysis.AprioriSteps, row.Apriori);
}

// phi = 10 - 24/x has phi' = 24/x^2, largest at the left end; phi(5) = 5.2,
// phi(7) = 6.571..., so phi maps [5, 7] into itself; phi(3) = 2 leaves [3, 7].
// With x0 = 5, |x1 - x0| = 0.2 and q = 0.96, n >= ln(eps 0.04 / 0.2) / ln 0.96:
//   eps 0.01: ln(0.002) / ln(0.96) = -6.2146 / -0.040822 = 152.24 -> 153;
//   eps 1e-3: ln(0.0002) / ln(0.96) = -8.5172 / -0.040822 = 208.64 -> 209;
//   eps 1e-6: ln(2e-7) / ln(0.96) = -15.425 / -0.040822 = 377.86 -> 378.
// cos on [0, 1]: |phi'| = sin x, largest at 1; cos maps [0, 1] onto
// [cos 1, 1]. With x0 = 0.5, |x1 - x0| = cos(0.5) - 0.5 = 0.377583 and
// q = sin 1 = 0.841471:
//   eps 1e-6: ln(1e-6 0.158529 / 0.377583) / ln(0.841471) = -14.683 / -0.172604
//             = 85.07 -> 86;
//   eps 1e-3: -7.7756 / -0.172604 = 45.05 -> 46.
// A tolerance so loose that x0 meets it already needs no step: 0.
const TAprioriCase AprioriCases[] = {
    {"PhiOnFiveSeven", "10 - 24/x", {5, 7, 0.01, 5}, 0.96, 5, true, true, 153},
    {"PhiFinerTolerance", "10 - 24/x", {5, 7, 1e-3, 5}, 0.96, 5, true, true, 209},
    {"PhiFinestTolerance", "10 - 24/x", {5, 7, 1e-6, 5}, 0.96, 5, true, true, 378},
    {"PhiLooseTolerance", "10 - 24/x", {5, 7, 100, 5}, 0.96, 5, true, true, 0},
    {"PhiOnThreeSeven", "10 - 24/x", {3, 7, 0.01, 5}, 24.0 / 9, 3, false, false, std::nullopt},
    {"CosOnZeroOne", "cos(x)", {0, 1, 1e-6, 0.5}, 0.8414709848078965, 1, true, true, 86},
    {"CosCoarser", "cos(x)", {0, 1, 1e-3, 0.5}, 0.8414709848078965, 1, true, true, 46},
    // x/2 + 2 maps [0, 1] onto [2, 2.5]: q < 1 without the mapping. Every
    // point has the slope 1/2, first reached at 0. From x0 = 0.5, x1 = 2.25:
    // ln(1e-3 0.5 / 1.75) / ln 0.5 = -8.1605 / -0.693147 = 11.77 -> 12.
    {"ContractionLeavingTheInterval", "x/2 + 2", {0, 1, 1e-3, 0.5}, 0.5, 0, false, false, 12},
    // A zero tolerance gives no count, and so does q = 0.
    {"ZeroTolerance", "10 - 24/x", {5, 7, 0, 5}, 0.96, 5, true, true, std::nullopt},
    {"ConstantPhi", "6", {5, 7, 0.01, 5}, 0, 5, true, true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, AnalysisTest, testing::ValuesIn(AprioriCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Analysis, UsesTheRunsLastStep) {
  // One step of cos from 0.5: |x1 - x0| = 0.377583, q/(1 - q) 0.377583 =
  // 5.30807 0.377583 = 2.00421; |phi'(x1)| = sin(cos 0.5) = 0.769196.
  const double x1 = 0.8775825618903728;  // cos(0.5)
  const std::vector<TIterationStep> steps = {{1, 0.5, x1, x1 - 0.5}};
  const TConvergenceAnalysis analysis = Analyse("cos(x)", {0, 1, 1e-6, 0.5}, steps);
  ASSERT_TRUE(analysis.AposterioriBound.has_value());
  EXPECT_NEAR(*analysis.AposterioriBound, 2.0042057904363157, 1e-14);
  ASSERT_TRUE(analysis.LastDerivative.has_value());
  EXPECT_NEAR(*analysis.LastDerivative, 0.7691963548410085, 1e-15);
  // The grid and both iterates, which lie in [0, 1].
  EXPECT_EQ(analysis.SampleCount, equation::AnalysisGridSize + 2);
  // Without a run there is neither.
  const TConvergenceAnalysis none = Analyse("cos(x)", {0, 1, 1e-6, 0.5});
  EXPECT_FALSE(none.AposterioriBound.has_value());
  EXPECT_FALSE(none.LastDerivative.has_value());
  // Iterates outside [a, b] are not sampled; q >= 1 has no bound.
  const TConvergenceAnalysis wide = Analyse("10 - 24/x", {3, 7, 0.01, 3}, {{1, 3, 2, 1}});
  EXPECT_EQ(wide.SampleCount, equation::AnalysisGridSize + 1);
  EXPECT_FALSE(wide.AposterioriBound.has_value());
  EXPECT_EQ(wide.LastDerivative, 6);  // 24/2^2
}

TEST(Analysis, CountsThePointsWherePhiOrItsDerivativeFails) {
  // sqrt has a value at 0 but no derivative: q comes from the other points,
  // the first of them 0.0005, where 1/(2 sqrt(0.0005)) = 22.36.
  const TConvergenceAnalysis root = Analyse("sqrt(x)", {0, 1, 0.01, 0.5});
  EXPECT_EQ(root.FailedCount, 1);
  EXPECT_TRUE(root.MapsIntoItself);
  EXPECT_FALSE(root.ConditionHolds);
  ASSERT_TRUE(root.Q.has_value());
  EXPECT_NEAR(*root.Q, 22.360679774997898, 1e-12);
  EXPECT_EQ(root.QAt, 0.0005);
  // ln has no value on [-1, 0]: 1001 of the 2001 points.
  const TConvergenceAnalysis log = Analyse("ln(x)", {-1, 1, 0.01, 0.5});
  EXPECT_EQ(log.FailedCount, 1001);
  EXPECT_FALSE(log.MapsIntoItself);
  EXPECT_FALSE(log.ConditionHolds);
  // Nowhere at all: no q.
  const TConvergenceAnalysis nowhere = Analyse("sqrt(x)", {-2, -1, 0.01, -1.5});
  EXPECT_EQ(nowhere.FailedCount, equation::AnalysisGridSize);
  EXPECT_FALSE(nowhere.Q.has_value());
  EXPECT_FALSE(nowhere.AprioriSteps.has_value());
  EXPECT_FALSE(nowhere.ConditionHolds);
  // A reversed interval has no points.
  const TConvergenceAnalysis reversed = Analyse("cos(x)", {1, 0, 0.01, 0.5});
  EXPECT_EQ(reversed.SampleCount, 0);
  EXPECT_FALSE(reversed.MapsIntoItself);
  EXPECT_FALSE(reversed.Q.has_value());
}

TEST(AnalysisLines, ReadAsTheReport) {
  TConvergenceAnalysis analysis;
  analysis.SampleCount = 2001;
  analysis.Q = 0.96;
  analysis.QAt = 5;
  analysis.MapsIntoItself = true;
  analysis.ConditionHolds = true;
  analysis.AprioriSteps = 83;
  analysis.AposterioriBound = 0.0123;
  analysis.LastDerivative = 0.67;
  EXPECT_EQ(equation::FormatAnalysis(analysis, TDecimalSeparator()),
            (std::vector<std::string>{
                "q = max |φ′(x)| на [a, b] (по 2001 точке): 0.96",
                "φ отображает [a, b] в себя: да",
                "Достаточное условие сходимости (|φ′| ≤ q < 1): выполнено",
                "Априорная оценка числа шагов: n ≥ 83",
                "Апостериорная оценка погрешности: 0.0123",
                "|φ′(xn)| = 0.67",
            }));
}

TEST(AnalysisLines, SayWhatIsMissingAndAgreeWithTheirCounts) {
  TConvergenceAnalysis analysis;
  analysis.SampleCount = 2012;
  analysis.FailedCount = 11;
  analysis.Q = 2.6666666666666665;
  EXPECT_EQ(equation::FormatAnalysis(analysis, TDecimalSeparator(U',')),
            (std::vector<std::string>{
                "q = max |φ′(x)| на [a, b] (по 2012 точкам): 2,666667",
                "φ или φ′ не вычисляется в 11 точках из 2012",
                "φ отображает [a, b] в себя: нет",
                "Достаточное условие сходимости (|φ′| ≤ q < 1): не выполнено",
                "Априорная оценка числа шагов: неприменима",
                "Апостериорная оценка погрешности: неприменима",
                "|φ′(xn)|: не вычисляется",
            }));
  analysis.FailedCount = 21;
  analysis.Q.reset();
  const std::vector<std::string> lines = equation::FormatAnalysis(analysis, TDecimalSeparator());
  EXPECT_EQ(lines[0], "q = max |φ′(x)| на [a, b]: не вычисляется");
  EXPECT_EQ(lines[1], "φ или φ′ не вычисляется в 21 точке из 2012");
  analysis.SampleCount = 0;
  analysis.FailedCount = 0;
  EXPECT_EQ(equation::FormatAnalysis(analysis, TDecimalSeparator())[0],
            "Отрезок [a, b] пуст: a > b");
}

}  // namespace
