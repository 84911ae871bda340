#include "equation/bisection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "equation/errors.h"
#include "equation/formula.h"
#include "equation/formula_failure.h"
#include "rootfinder/errors.h"

namespace {

using rootfinder::TIterationInput;
using rootfinder::TIterationStep;

const rootfinder::TDecimalSeparator Comma(U',');

struct TBisection {
  std::vector<TIterationStep> Steps;
  std::optional<rootfinder::TIterationOutcome> Outcome;
  std::string Failure;  // the error's class and message
};

TBisection Bisect(const char* formula, const TIterationInput& input,
                  std::int32_t maxSteps = 10000) {
  const equation::TFormula phi = equation::TFormula::Read(formula, Comma);
  TBisection run;
  try {
    run.Outcome =
        equation::RunBisection(input, equation::TFormulaMap(phi, &Comma), maxSteps,
                               [&](const TIterationStep& step) { run.Steps.push_back(step); });
  } catch (const rootfinder::TComputeError& error) {
    run.Failure = std::string(typeid(error).name()) + ": " + error.Message();
  }
  return run;
}

struct TConvergingCase {
  const char* Name;
  const char* Formula;
  TIterationInput Input;
  double Root;                       // the double nearest the root
  std::optional<std::size_t> Steps;  // none: not counted
};

void PrintTo(const TConvergingCase& row, std::ostream* out) { *out << row.Name; }

const TConvergingCase ConvergingCases[] = {
    // (1 - 0) / 2^20 <= 2e-6 first at n = 20.
    {"Cosine", "cos(x)", {0, 1, 1e-6, 0}, 0.7390851332151607, 20},
    // f(5) = 5 - 5,2 < 0 < f(8) = 1; 3 / 2^n <= 0,01 first at n = 9, and no
    // midpoint 5 + 3k / 2^n is the root 6.
    {"WorkedMapAroundSix", "10 - 24/x", {5, 8, 0.01, 0}, 6, 9},
    // The midpoint is the root: f(c) = 0 ends the run.
    {"MidpointIsTheRoot", "2", {1, 3, 1e-9, 0}, 2, 1},
    // An end that is a root is the answer, with no step.
    {"StartIsTheRoot", "2", {2, 3, 1e-9, 0}, 2, 0},
    {"EndIsTheRoot", "2", {1, 2, 1e-9, 0}, 2, 0},
    // With eps 0 the run halves the bracket until no double lies inside.
    {"ZeroTolerance", "cos(x)", {0, 1, 0, 0}, 0.7390851332151607, std::nullopt},
};

class BisectionTest : public testing::TestWithParam<TConvergingCase> {};

TEST_P(BisectionTest, HalvesABracketOfTheRootUntilTheToleranceHolds) {
  const TConvergingCase& row = GetParam();
  const TBisection run = Bisect(row.Formula, row.Input);
  ASSERT_EQ(run.Failure, "");
  ASSERT_TRUE(run.Outcome);
  EXPECT_TRUE(run.Outcome->RootFound);
  if (row.Steps) {
    EXPECT_EQ(run.Steps.size(), *row.Steps);
  }
  EXPECT_EQ(static_cast<std::size_t>(run.Outcome->StepCount), run.Steps.size());
  // Each step goes from the last midpoint (a first) to the midpoint of a
  // bracket on whose ends f = x - phi(x) changes sign, half the one before.
  const equation::TFormula phi = equation::TFormula::Read(row.Formula, Comma);
  const auto sign = [&](double x) {
    const double value = phi.Evaluate(x);
    return x > value ? 1 : (x < value ? -1 : 0);
  };
  double low = row.Input.IntervalStart;
  double high = row.Input.IntervalEnd;
  double previous = low;
  for (const TIterationStep& step : run.Steps) {
    SCOPED_TRACE(step.Number);
    EXPECT_EQ(step.X0, previous);
    EXPECT_EQ(step.X1, (low + high) / 2);
    EXPECT_EQ(step.Deviation, std::fabs(step.X1 - step.X0));
    (sign(step.X1) == sign(low) ? low : high) = step.X1;
    EXPECT_NE(sign(low), sign(high));
    previous = step.X1;
  }
  if (!run.Steps.empty()) {
    EXPECT_EQ(run.Outcome->LastX, run.Steps.back().X1);
  }
  const double tolerance = row.Input.Tolerance;
  if (tolerance > 0) {
    EXPECT_LE(std::fabs(run.Outcome->LastX - row.Root), tolerance);
  } else {
    // Within the last bracket, whose ends are neighbouring doubles.
    EXPECT_LE(std::fabs(run.Outcome->LastX - row.Root), 2e-16);
    EXPECT_LT(run.Steps.size(), 60U);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BisectionTest, testing::ValuesIn(ConvergingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TFailingCase {
  const char* Name;
  const char* Formula;
  TIterationInput Input;
  std::int32_t MaxSteps;
  const std::type_info& Error;
  const char* Message;
  std::size_t Steps;  // made before the error
};

void PrintTo(const TFailingCase& row, std::ostream* out) { *out << row.Name; }

const char* const SameSign =
    "Метод деления пополам неприменим: f(a) и f(b) одного знака, f(x) = x − φ(x)";

const TFailingCase FailingCases[] = {
    // f(1) = 1 - cos(1) > 0 and f(2) = 2 - cos(2) > 0.
    {"NoSignChange",
     "cos(x)",
     {1, 2, 1e-6, 0},
     10000,
     typeid(equation::TMethodNotApplicableError),
     SameSign,
     0},
    // The worked example's map on [0; 10]: phi(0) divides by zero.
    {"PhiFailsAtAnEnd",
     "10 - 24/x",
     {0, 10, 0.01, 5},
     10000,
     typeid(rootfinder::TDivisionByZeroError),
     "Деление на ноль: 24/x при x = 0",
     0},
    // f(-1) < 0 < f(1), and the first midpoint is phi's pole.
    {"PhiFailsAtAMidpoint",
     "x/2 + 1/x",
     {-1, 1, 0.01, 0},
     10000,
     typeid(rootfinder::TDivisionByZeroError),
     "Деление на ноль: 1/x при x = 0",
     0},
    {"ReversedInterval",
     "cos(x)",
     {1, 0, 1e-6, 0},
     10000,
     typeid(equation::TMethodNotApplicableError),
     "Метод деления пополам неприменим: a > b",
     0},
    {"StepBound",
     "cos(x)",
     {0, 1, 1e-6, 0},
     5,
     typeid(rootfinder::TStepLimitError),
     "Заданная погрешность не достигнута за 5 итераций",
     5},
    {"StepBoundOutOfRange",
     "cos(x)",
     {0, 1, 1e-6, 0},
     0,
     typeid(equation::TMethodOptionsError),
     "Наибольшее число шагов должно быть от 1 до 1000000",
     0},
};

class BisectionFailureTest : public testing::TestWithParam<TFailingCase> {};

TEST_P(BisectionFailureTest, EndsWithTheErrorThatStopsIt) {
  const TFailingCase& row = GetParam();
  const TBisection run = Bisect(row.Formula, row.Input, row.MaxSteps);
  EXPECT_FALSE(run.Outcome);
  EXPECT_EQ(run.Failure, std::string(row.Error.name()) + ": " + row.Message);
  EXPECT_EQ(run.Steps.size(), row.Steps);
}

INSTANTIATE_TEST_SUITE_P(Rows, BisectionFailureTest, testing::ValuesIn(FailingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
