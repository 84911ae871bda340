// The analysis of a press as the window and the companion print it: what
// each line states for the map the method iterates, that a figure appears
// only where what it rests on is proven, and that the estimates hold for
// the run's own numbers.

#include "equation/proof/analyse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ball_checks.h"
#include "equation/press.h"
#include "fields_view.h"

namespace {

using equation::TMethod;
using equation::TPress;

const rootfinder::TDecimalSeparator Dot;

struct TAnalysisRow {
  const char* Name;
  const char* Formula;
  TMethod Method;
  const char* Lambda;
  std::array<std::string, 4> Fields;
  std::vector<const char*> Stated;     // lines that must be there, whole
  std::vector<const char*> NotStated;  // texts no line may hold
};

void PrintTo(const TAnalysisRow& row, std::ostream* out) { *out << row.Name; }

TPress Press(const TAnalysisRow& row) {
  TFieldsView view(row.Fields);
  return equation::PressEquation(view, {row.Formula, row.Method, "1000000", row.Lambda}, Dot,
                                 equation::proof::ProvenAnalyser());
}

// What rests on the sufficient condition is never stated without it.
const char* const Estimate = "n ≥";
const char* const Bound = "|xn − x*| ≤";
const char* const NotProvenEstimates[] = {
    "Априорная оценка числа шагов: неприменима: достаточное условие не доказано",
    "Апостериорная оценка погрешности: неприменима: достаточное условие не доказано"};

const TAnalysisRow AnalysisRows[] = {
    {"ContractsOnFiveToSeven",
     "10 - 24/x",
     TMethod::Simple,
     "1",
     {"5", "7", "0.01", "5"},
     {"Анализ отображения g(x) = φ(x)",
      "q = max |g′(x)| на [a, b]: 0.9599999 ≤ q ≤ 0.9600001 (доказано)",
      "g отображает [a, b] в себя: доказано",
      "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): доказано",
      // 0.96^n 0.2 / 0.04 <= 0.01 from n = 152.2...
      "Априорная оценка числа шагов: n ≥ 153",
      "Корень: x* ∈ [5.999999999999999; 6.000000000000001], единственный на [a, b] (доказано)",
      "Ошибка ответа: |x − x*| ≤ 0.0152968",
      "Ошибка больше ε = 0.01: правило |xn − xn−1| ≤ ε остановило счёт до достижения точности"},
     {}},
    // phi' = 1e5 between any grid's points.
    {"SpikeOfTheSlope",
     "0.5 + 0.1*th(1e6*(x-0.50025))",
     TMethod::Simple,
     "1",
     {"0", "1", "1e-6", "0.2"},
     {"q = max |g′(x)| на [a, b]: 99999.97 ≤ q ≤ 100000.1 (доказано)", NotProvenEstimates[0],
      NotProvenEstimates[1]},
     {Estimate, Bound, "(q < 1 и g([a, b]) ⊂ [a, b]): доказано"}},
    // phi reaches 1.1 near 0.3, between any grid's points.
    {"SpikeOfTheValue",
     "0.5 + 0.6*exp(-1e6*(x-0.3)^2)",
     TMethod::Simple,
     "1",
     {"0", "1", "1e-6", "0.5"},
     {"g отображает [a, b] в себя: опровергнуто: g(x) ∈ [1.077542; 1.077543] вне [a, b] при x = "
      "0.2998046875"},
     {"в себя: доказано", Estimate, Bound}},
    // q = 1 exactly, at 0: no count of steps from a q just below it.
    {"SineReachesOne",
     "sin(x)",
     TMethod::Simple,
     "1",
     {"-1.5", "1.6", "0.01", "1"},
     {"q = max |g′(x)| на [a, b]: 1 ≤ q ≤ 1 (доказано)",
      "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): опровергнуто: |g′(x)| ≥ 1 при "
      "x = 0",
      NotProvenEstimates[0], NotProvenEstimates[1]},
     {Estimate, Bound}},
    // The relaxed map's q, not phi's 0.96.
    {"Relaxation",
     "10 - 24/x",
     TMethod::Relaxation,
     "0.05",
     {"5", "7", "1e-4", "5"},
     {"Анализ отображения g(x) = (1 − λ)x + λφ(x), λ = 0.05",
      "q = max |g′(x)| на [a, b]: 0.9979999 ≤ q ≤ 0.9980001 (доказано)",
      "Априорная оценка числа шагов: n ≥ 5405"},
     {"0.96"}},
    {"LineLeavesTheInterval",
     "0.5*x+3",
     TMethod::Simple,
     "1",
     {"0", "1", "0.01", "0.5"},
     {"g отображает [a, b] в себя: опровергнуто: g(x) ∈ [3; 3] вне [a, b] при x = 0",
      NotProvenEstimates[0], NotProvenEstimates[1],
      "Корень: не ищется: счёт не дал ответа на [a, b]"},
     {Estimate, Bound}},
    // One point where phi' fails, said once, at it.
    {"SquareRootFromZero",
     "sqrt(x)",
     TMethod::Simple,
     "1",
     {"0", "1", "1e-6", "0"},
     {"Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): опровергнуто: g′ не "
      "определена при x = 0",
      "Корень: x* = 0 (доказано: единственный на этом отрезке); единственность на [a, b] не "
      "доказана"},
     {Estimate, Bound}},
    // q = 0: one step reaches the root.
    {"ConstantFromAfar",
     "2",
     TMethod::Simple,
     "1",
     {"1", "3", "0.01", "1"},
     {"q = max |g′(x)| на [a, b]: 0 ≤ q ≤ 0 (доказано)", "Априорная оценка числа шагов: n ≥ 1",
      "Апостериорная оценка погрешности: |xn − x*| ≤ 0",
      "Корень: x* = 2, единственный на [a, b] (доказано)", "Ошибка ответа: |x − x*| ≤ 0"},
     {}},
    {"ConstantFromItsRoot",
     "2",
     TMethod::Simple,
     "1",
     {"1", "3", "0.01", "2"},
     {"Априорная оценка числа шагов: n ≥ 0"},
     {}},
    // Steffensen's map is not defined at the root: no contraction verdict
    // for it, the root and its uniqueness from phi.
    {"Steffensen",
     "cos(x)",
     TMethod::Steffensen,
     "1",
     {"0", "1", "1e-6", "1"},
     {"Анализ отображения g(x) = x − (φ(x) − x)² / (φ(φ(x)) − 2φ(x) + x): сжатие не проверяется "
      "(g не определено в корне), единственность корня — по φ",
      "q = max |φ′(x)| на [a, b]: 0.8414709 ≤ q ≤ 0.841471 (доказано)",
      "Достаточное условие сходимости простой итерации φ (q < 1 и φ([a, b]) ⊂ [a, b]): доказано",
      "Априорная и апостериорная оценки: неприменимы к методу Стеффенсена",
      "Корень: x* ∈ [0.73908513321516056; 0.7390851332151607], единственный на [a, b] "
      "(доказано)"},
     {"g([a, b]) ⊂ [a, b]", Estimate, Bound}},
    // Newton's map needs phi'' for its slope: no contraction verdict for it
    // either.
    {"Newton",
     "cos(x)",
     TMethod::Newton,
     "1",
     {"0", "1", "1e-6", "1"},
     {"Анализ отображения g(x) = x − (x − φ(x))/(1 − φ′(x)): сжатие не проверяется (g′ "
      "выражается через φ″, которая не вычисляется), единственность корня — по φ",
      "q = max |φ′(x)| на [a, b]: 0.8414709 ≤ q ≤ 0.841471 (доказано)",
      "Достаточное условие сходимости простой итерации φ (q < 1 и φ([a, b]) ⊂ [a, b]): доказано",
      "Априорная и апостериорная оценки: неприменимы к методу Ньютона",
      "Корень: x* ∈ [0.73908513321516056; 0.7390851332151607], единственный на [a, b] "
      "(доказано)"},
     {"g([a, b]) ⊂ [a, b]", Estimate, Bound}},
    {"EmptyInterval",
     "cos(x)",
     TMethod::Simple,
     "1",
     {"1", "0", "0.01", "0.5"},
     {"Анализ не выполнен: отрезок [a, b] пуст: a > b"},
     {"доказано", Estimate}},
};

class AnalysisLinesTest : public testing::TestWithParam<TAnalysisRow> {};

TEST_P(AnalysisLinesTest, StatesWhatIsProvenAndNothingElse) {
  const TAnalysisRow& row = GetParam();
  const TPress press = Press(row);
  ASSERT_TRUE(press.Analysis) << press.Run.Ending;
  const std::vector<std::string> lines = equation::FormatAnalysis(*press.Analysis, Dot);
  std::string all;
  for (const std::string& line : lines) {
    all += line + "\n";
  }
  for (const char* stated : row.Stated) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), stated), lines.end())
        << "missing: " << stated << "\n"
        << all;
  }
  for (const char* text : row.NotStated) {
    EXPECT_EQ(all.find(text), std::string::npos) << "stated: " << text << "\n" << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, AnalysisLinesTest, testing::ValuesIn(AnalysisRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// The estimates speak of the run's own doubles: from the a-priori count on,
// every iterate lies within eps of the root, and the a-posteriori bound
// holds for the last one. Rows where q is near 1, so that the stopping rule
// stops far from the root.
struct TEstimateRow {
  const char* Name;
  const char* Formula;
  TMethod Method;
  const char* Lambda;
  std::array<std::string, 4> Fields;
  const char* Root;  // at 40 digits
};

const TEstimateRow EstimateRows[] = {
    {"WorkedMap", "10 - 24/x", TMethod::Simple, "1", {"5", "7", "1e-6", "5"}, "6"},
    {"SlowRelaxation", "10 - 24/x", TMethod::Relaxation, "0.05", {"5", "7", "1e-5", "5"}, "6"},
    {"Cosine",
     "cos(x)",
     TMethod::Simple,
     "1",
     {"0", "1", "1e-9", "1"},
     "0.7390851332151606416553120876738734040134"},
    {"RelaxedCosine",
     "cos(x)",
     TMethod::Relaxation,
     "0.8",
     {"0.5", "1", "1e-12", "1"},
     "0.7390851332151606416553120876738734040134"},
};

class AnalysisEstimateTest : public testing::TestWithParam<TEstimateRow> {};

TEST_P(AnalysisEstimateTest, HoldForTheRunsOwnIterates) {
  const TEstimateRow& row = GetParam();
  TFieldsView view(row.Fields);
  const TPress press =
      equation::PressEquation(view, {row.Formula, row.Method, "1000000", row.Lambda}, Dot,
                              equation::proof::ProvenAnalyser());
  ASSERT_TRUE(press.Analysis && press.Analysis->AprioriSteps && press.Analysis->AposterioriBound)
      << press.Run.Ending;
  const proof_checks::TBall root = proof_checks::Literal(row.Root);
  const auto distance = [&](double x) {
    proof_checks::TBall d;
    arb_sub(d.get(), proof_checks::Exact(x).get(), root.get(), 256);
    arb_abs(d.get(), d.get());
    return d;
  };
  const auto n = static_cast<std::size_t>(*press.Analysis->AprioriSteps);
  for (std::size_t k = n; k < press.Run.Steps.size(); ++k) {
    // The step numbered k + 1 ends at x_{k+1}; from x_n on, within eps.
    const proof_checks::TBall error = distance(press.Run.Steps[k].X0);
    ASSERT_TRUE(arb_le(error.get(), proof_checks::Exact(press.Run.Input.Tolerance).get()))
        << "x" << k;
  }
  const proof_checks::TBall last = distance(press.Run.Steps.back().X1);
  EXPECT_TRUE(arb_le(last.get(), proof_checks::Exact(*press.Analysis->AposterioriBound).get()));
  // The answer's error is proven too, and no more than the a-posteriori
  // bound of the same iterate says.
  ASSERT_TRUE(press.Analysis->Root);
  EXPECT_TRUE(arb_le(last.get(), proof_checks::Exact(press.Analysis->Root->Error).get()));
  EXPECT_LE(press.Analysis->Root->Error, *press.Analysis->AposterioriBound);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnalysisEstimateTest, testing::ValuesIn(EstimateRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// A budget too small to decide says so, and states nothing that rests on
// what it did not prove; with the default budget the same map is proven.
TEST(AnalysisBudget, RunningOutSaysNotProvenAndNeverMore) {
  // sin^2 + cos^2 - 0.5 is 0.5 everywhere; its balls need splitting to show it.
  TFieldsView view({"0", "1", "1e-4", "0.3"});
  const TPress press = equation::PressEquation(view, {"sin(x)^2 + cos(x)^2 - 0.5"}, Dot,
                                               equation::proof::ProvenAnalyser());
  ASSERT_TRUE(press.Analysis && press.Analysis->Map);
  EXPECT_EQ(press.Analysis->Map->Condition.Verdict, equation::proof::TVerdict::Proven);

  equation::proof::TProofBudget tiny;
  tiny.MaxBoxes = 1;
  const equation::TConvergenceAnalysis starved =
      equation::proof::AnalyseRun(*press.Equation, press.Run, tiny);
  std::string all;
  for (const std::string& line : equation::FormatAnalysis(starved, Dot)) {
    all += line + "\n";
  }
  EXPECT_NE(all.find("(q < 1 и g([a, b]) ⊂ [a, b]): не доказано: "), std::string::npos) << all;
  EXPECT_NE(all.find("бюджет проверки исчерпан"), std::string::npos) << all;
  EXPECT_EQ(all.find(Estimate), std::string::npos) << all;
  EXPECT_EQ(all.find(Bound), std::string::npos) << all;
}

}  // namespace
