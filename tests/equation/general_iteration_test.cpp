#include "equation/general_iteration.h"
#include "equation/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "equation/formula.h"
#include "equation/formula_failure.h"
#include "exact_double.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using equation::RunIteration;
using equation::TMethod;
using equation::TMethodOptions;
using rootfinder::TIterationInput;
using rootfinder::TIterationOutcome;
using rootfinder::TIterationStep;

using TPhi = std::function<double(double)>;

// phi as a plain function, and phi' for Newton's method, the one method
// that asks for it: any other that does fails the test.
class TFunctionMap final : public equation::TPhiMap {
 public:
  explicit TFunctionMap(const TPhi& phi, const TPhi* slope = nullptr) : Phi_(phi), Slope_(slope) {}
  [[nodiscard]] double Value(double x) const override { return Phi_(x); }
  [[nodiscard]] equation::TDual ValueAndDerivative(double x) const override {
    if (Slope_ == nullptr) {
      ADD_FAILURE() << "a method asked for phi' at " << x;
      return {Phi_(x), 0};
    }
    return {Phi_(x), (*Slope_)(x)};
  }

 private:
  const TPhi& Phi_;
  const TPhi* Slope_;
};

// Everything a run leaves: its steps, and its outcome or the class and
// message of the error that ended it.
struct TRun {
  std::vector<TIterationStep> Steps;
  TIterationOutcome Outcome;
  std::string Failure;
};

template <typename TSolve>
TRun Record(TSolve solve) {
  TRun run;
  try {
    run.Outcome = solve([&](const TIterationStep& step) { run.Steps.push_back(step); });
  } catch (const rootfinder::TComputeError& error) {
    run.Failure = std::string(typeid(error).name()) + ": " + error.Message();
  }
  return run;
}

TRun General(const TIterationInput& input, const TPhi& phi, TMethod method,
             const TMethodOptions& options = {}, const TPhi* slope = nullptr) {
  return Record([&](const rootfinder::TStepCallback& onStep) {
    return RunIteration(input, TFunctionMap(phi, slope), method, options, onStep);
  });
}

// A run of the formula's own map, its failures telling where with the
// separator given.
TRun OfFormula(const TIterationInput& input, const char* formula, TMethod method,
               const rootfinder::TDecimalSeparator& separator = {}) {
  const equation::TFormula phi = equation::TFormula::Read(formula, separator);
  return Record([&](const rootfinder::TStepCallback& onStep) {
    return RunIteration(input, equation::TFormulaMap(phi, &separator), method, {}, onStep);
  });
}

std::string Failure(const std::type_info& type, const std::string& message) {
  return std::string(type.name()) + ": " + message;
}

void ExpectSameRun(const TRun& actual, const TRun& expected) {
  ASSERT_EQ(actual.Steps.size(), expected.Steps.size());
  for (std::size_t i = 0; i < actual.Steps.size(); ++i) {
    ExpectSameStep(actual.Steps[i], expected.Steps[i]);
  }
  EXPECT_EQ(actual.Failure, expected.Failure);
  if (expected.Failure.empty()) {
    EXPECT_EQ(actual.Outcome.LastX, expected.Outcome.LastX);
    EXPECT_EQ(actual.Outcome.StepCount, expected.Outcome.StepCount);
    EXPECT_EQ(actual.Outcome.RootFound, expected.Outcome.RootFound);
  }
}

struct TSameRunCase {
  const char* Name;
  TIterationInput Input;
};

class SimpleMethodTest : public testing::TestWithParam<TSameRunCase> {};

// With Phi, or the formula that reads as it, the simple method and the
// relaxation with lambda 1 are the built-in solver, step for step and error
// for error.
TEST_P(SimpleMethodTest, IsTheBuiltInSolver) {
  const TIterationInput& input = GetParam().Input;
  const TRun builtIn = Record([&](const rootfinder::TStepCallback& onStep) {
    return rootfinder::RunSimpleIteration(input, onStep);
  });
  const equation::TFormula formula =
      equation::TFormula::Read("10 - 24/x", rootfinder::TDecimalSeparator());
  const TPhi byFormula = [&](double x) { return formula.Evaluate(x); };
  ExpectSameRun(General(input, rootfinder::Phi, TMethod::Simple), builtIn);
  ExpectSameRun(General(input, byFormula, TMethod::Simple), builtIn);
  ExpectSameRun(General(input, rootfinder::Phi, TMethod::Relaxation, {10000, 1}), builtIn);
}

const TSameRunCase SameRunCases[] = {
    {"WorkedExample", {0, 10, 0.01, 5}},     {"LeavesTheInterval", {0, 10, 0.01, 3}},
    {"StartsOnTheRoot", {0, 10, 0.01, 4}},   {"CappedAtTheStepLimit", {0, 10, -1, 5}},
    {"DivisionByZero", {0, 10, 0.01, 0}},    {"Overflow", {0, 10, 0.01, 1e-308}},
    {"StepsPastZero", {-10, 10, 0.01, 2.4}}, {"ZeroTolerance", {0, 10, 0, 100}},
    {"ReversedInterval", {7, 3, 0.01, 5}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SimpleMethodTest, testing::ValuesIn(SameRunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RunIteration, StopsAtItsOwnStepLimit) {
  const TRun run = General({0, 10, -1, 5}, rootfinder::Phi, TMethod::Simple, {3, 1});
  EXPECT_EQ(run.Steps.size(), 3U);
  EXPECT_EQ(run.Failure, std::string(typeid(rootfinder::TStepLimitError).name()) +
                             ": Заданная погрешность не достигнута за 3 итерации");
  // A run that stops by itself at the limit's step does not fail.
  const TRun one = General({0, 10, 0.01, 4}, rootfinder::Phi, TMethod::Simple, {1, 1});
  EXPECT_EQ(one.Failure, "");
  EXPECT_EQ(one.Outcome.StepCount, 1);
}

TEST(RunIteration, RejectsOptionsOutOfRangeBeforeAnyStep) {
  const std::string limit = std::string(typeid(equation::TMethodOptionsError).name()) +
                            ": Наибольшее число шагов должно быть от 1 до 1000000";
  const std::string lambda = std::string(typeid(equation::TMethodOptionsError).name()) +
                             ": Параметр релаксации λ должен быть конечным числом, не равным 0";
  const TIterationInput input{0, 10, 0.01, 5};
  for (const int steps : {0, -1, 1'000'001}) {
    for (const equation::TMethodRow& method : equation::Methods()) {
      SCOPED_TRACE("at most " + std::to_string(steps) + " steps, " + std::string(method.BoxEntry));
      const TRun run = General(input, rootfinder::Phi, method.Method, {steps, 1});
      EXPECT_EQ(run.Failure, limit);
      EXPECT_TRUE(run.Steps.empty());
    }
  }
  EXPECT_EQ(General(input, rootfinder::Phi, TMethod::Simple, {1'000'000, 1}).Failure, "");
  for (const double value :
       {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE("λ = " + ExactText(value));
    const TRun run = General(input, rootfinder::Phi, TMethod::Relaxation, {100, value});
    EXPECT_EQ(run.Failure, lambda);
    EXPECT_TRUE(run.Steps.empty());
    // The other methods do not read lambda.
    EXPECT_EQ(General(input, rootfinder::Phi, TMethod::Steffensen, {100, value}).Failure, "");
    const TPhi slope = [](double x) { return 24 / (x * x); };
    EXPECT_EQ(General(input, rootfinder::Phi, TMethod::Newton, {100, value}, &slope).Failure, "");
  }
}

// phi'(6) = 24/36 = 2/3, so the relaxation step's slope at the root 6 is
// 1 - lambda + lambda 2/3 = 1 - lambda/3: 0 for lambda = 3. At the root 4,
// phi'(4) = 3/2 repels the simple iteration, and 1 + lambda/2 is 0 for
// lambda = -2.
TEST(RunIteration, RelaxationReachesTheRootsItIsTunedFor) {
  const TRun simple = General({0, 10, 1e-12, 5}, rootfinder::Phi, TMethod::Simple);
  const TRun tuned = General({0, 10, 1e-12, 5}, rootfinder::Phi, TMethod::Relaxation, {100, 3});
  ASSERT_EQ(tuned.Failure, "");
  EXPECT_GT(simple.Outcome.StepCount, 50);
  EXPECT_LE(tuned.Outcome.StepCount, 8);
  EXPECT_NEAR(tuned.Outcome.LastX, 6, 1e-14);
  // (1 - 3) 5 + 3 phi(5), phi(5) = 5.2000000000000001776 as a double: the
  // long double sum 5.6000000000000005329 is a double itself.
  EXPECT_EQ(tuned.Steps.front().X1, 5.6000000000000005);

  const TIterationInput nearFour{3.5, 4.5, 1e-12, 3.9};
  EXPECT_FALSE(General(nearFour, rootfinder::Phi, TMethod::Simple).Outcome.RootFound);
  const TRun repelling = General(nearFour, rootfinder::Phi, TMethod::Relaxation, {100, -2});
  ASSERT_EQ(repelling.Failure, "");
  EXPECT_TRUE(repelling.Outcome.RootFound);
  EXPECT_NEAR(repelling.Outcome.LastX, 4, 1e-14);
}

TEST(RunIteration, SteffensenReportsTheAitkenValueAsOneStep) {
  // From 5: x1 = 5.2, x2 = 10 - 24/5.2 = 5.384615..., and
  // 5 - 0.2^2 / (5.384615... - 10.4 + 5) = 5 + 0.04/0.0153846... = 7.6, up to
  // the rounding of x1 and x2.
  const TRun run = General({0, 10, 1e-12, 5}, rootfinder::Phi, TMethod::Steffensen);
  ASSERT_EQ(run.Failure, "");
  EXPECT_EQ(run.Steps.front().X0, 5);
  EXPECT_NEAR(run.Steps.front().X1, 7.6, 1e-12);
  EXPECT_EQ(run.Steps.front().Deviation, run.Steps.front().X1 - 5);
  EXPECT_LE(run.Outcome.StepCount, 8);
  EXPECT_NEAR(run.Outcome.LastX, 6, 1e-14);
  // Aitken's extrapolation reaches the root the simple iteration flees.
  const TRun repelling = General({3.5, 4.5, 1e-12, 3.9}, rootfinder::Phi, TMethod::Steffensen);
  EXPECT_TRUE(repelling.Outcome.RootFound);
  EXPECT_NEAR(repelling.Outcome.LastX, 4, 1e-14);
}

TEST(RunIteration, SteffensenTakesTheSecondIterateOverAZeroDenominator) {
  // Equally spaced iterates: x2 - 2 x1 + x0 = 0, so each step goes to x2.
  const TRun shift = General(
      {-100, 100, 0.5, 0}, [](double x) { return x + 1; }, TMethod::Steffensen);
  ASSERT_EQ(shift.Failure, "");
  EXPECT_EQ(shift.Steps.front().X1, 2);
  EXPECT_EQ(shift.Steps.front().Deviation, 2);
  EXPECT_EQ(shift.Outcome.StepCount, 51);  // 0, 2, ..., 100 inside, then 102
  EXPECT_FALSE(shift.Outcome.RootFound);
  // A constant phi: x1 = x2 = 5, and 0 - 25 / (5 - 10 + 0) is 5 exactly.
  const TRun constant = General(
      {0, 10, 0.01, 0}, [](double) { return 5.0; }, TMethod::Steffensen);
  ASSERT_EQ(constant.Steps.size(), 2U);
  EXPECT_EQ(constant.Steps.front().X1, 5);
  EXPECT_EQ(constant.Steps.back().Deviation, 0);
}

// Newton's step on f(x) = x - cos(x): x - (x - cos(x)) / (1 + sin(x)), each
// step from the formula's own value and derivative, formed in long double.
TEST(RunIteration, NewtonConvergesInAFewStepsFromTheFormulasDerivative) {
  const equation::TFormula cosine =
      equation::TFormula::Read("cos(x)", rootfinder::TDecimalSeparator());
  const TRun run = OfFormula({0, 1, 1e-6, 1}, "cos(x)", TMethod::Newton);
  ASSERT_EQ(run.Failure, "");
  EXPECT_LE(run.Outcome.StepCount, 4);
  EXPECT_TRUE(run.Outcome.RootFound);
  EXPECT_NEAR(run.Outcome.LastX, 0.7390851332151607, 1e-15);
  for (const TIterationStep& step : run.Steps) {
    const equation::TDual at = cosine.EvaluateWithDerivative(step.X0);
    const long double x = step.X0;
    EXPECT_EQ(step.X1, static_cast<double>(x - (x - at.Value) / (1.0L - at.Derivative)))
        << "step " << step.Number;
  }
  // The simple iteration needs dozens of steps to the same tolerance.
  EXPECT_GT(OfFormula({0, 1, 1e-6, 1}, "cos(x)", TMethod::Simple).Outcome.StepCount, 20);
  // Newton's step reaches the root 4 that repels the simple iteration.
  const TRun repelling = OfFormula({3.5, 4.5, 1e-12, 3.9}, "10 - 24/x", TMethod::Newton);
  EXPECT_TRUE(repelling.Outcome.RootFound);
  EXPECT_NEAR(repelling.Outcome.LastX, 4, 1e-14);
}

// Where phi' = 1 the tangent of f is flat: the run ends there, naming x
// with the separator of the formula's messages, the steps before it kept.
TEST(RunIteration, NewtonFailsWhereTheSlopeOfFIsZeroOrNotFinite) {
  const std::string flat = "в шаге метода Ньютона: f′(x) = 1 − φ′(x) = 0 при x = ";
  // phi' = 2x is 1 at 0.5, the start.
  const TRun atStart = OfFormula({-10, 10, 1e-6, 0.5}, "x^2 + 1", TMethod::Newton,
                                 rootfinder::TDecimalSeparator(U','));
  EXPECT_TRUE(atStart.Steps.empty());
  EXPECT_EQ(atStart.Failure,
            Failure(typeid(rootfinder::TDivisionByZeroError), "Деление на ноль " + flat + "0,5"));
  // For phi = x^3/3 + 1 from 0: f(0) = -1 and f'(0) = 1, so the first step
  // goes to 1, where phi' = x^2 = 1.
  const TRun later = OfFormula({-10, 10, 1e-6, 0}, "x^3/3 + 1", TMethod::Newton);
  ASSERT_EQ(later.Steps.size(), 1U);
  EXPECT_EQ(later.Steps.front().X1, 1);
  EXPECT_EQ(later.Failure,
            Failure(typeid(rootfinder::TDivisionByZeroError), "Деление на ноль " + flat + "1"));
  // A map whose slope is not a finite number.
  const TPhi half = [](double x) { return x / 2; };
  const TPhi nan = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
  const TPhi infinite = [](double) { return std::numeric_limits<double>::infinity(); };
  EXPECT_EQ(General({-10, 10, 1e-6, 2}, half, TMethod::Newton, {}, &nan).Failure,
            Failure(typeid(equation::TInvalidOperationError),
                    "Недопустимая операция в шаге метода Ньютона: f′(x) = 1 − φ′(x) не число при "
                    "x = 2"));
  EXPECT_EQ(General({-10, 10, 1e-6, 2}, half, TMethod::Newton, {}, &infinite).Failure,
            Failure(typeid(rootfinder::TOverflowError),
                    "Переполнение в шаге метода Ньютона: f′(x) = 1 − φ′(x) бесконечна при x = 2"));
}

TEST(RunIteration, FailsOnValuesNoDoubleHolds) {
  const auto failure = [](const TPhi& phi, double start) {
    const TRun run = General({-1e308, 1e308, 0.01, start}, phi, TMethod::Simple);
    EXPECT_TRUE(run.Steps.empty());
    return run.Failure;
  };
  const std::string overflow =
      std::string(typeid(rootfinder::TOverflowError).name()) + ": Floating point overflow";
  EXPECT_EQ(failure([](double) { return std::numeric_limits<double>::quiet_NaN(); }, 1),
            std::string(typeid(equation::TInvalidOperationError).name()) +
                ": Invalid floating point operation");
  EXPECT_EQ(failure([](double) { return std::numeric_limits<double>::infinity(); }, 1), overflow);
  // |-1e308 - 1e308| is beyond the double range: no step can report it.
  EXPECT_EQ(failure([](double x) { return -x; }, 1e308), overflow);
  // A relaxation step beyond the double range: (1 - 2) 1e308 + 2 (-1e308).
  EXPECT_EQ(General({-1e308, 1e308, 0.01, 1e308}, [](double x) { return -x; }, TMethod::Relaxation,
                    {100, 2})
                .Failure,
            overflow);
}

TEST(RunIteration, KeepsTheStepsBeforeTheFormulaFails) {
  // ln(0.5) < 0, whose logarithm is not a number.
  const equation::TFormula formula =
      equation::TFormula::Read("ln(x)", rootfinder::TDecimalSeparator());
  const TRun run = General(
      {-10, 10, 0.01, 0.5}, [&](double x) { return formula.Evaluate(x); }, TMethod::Simple);
  ASSERT_EQ(run.Steps.size(), 1U);
  EXPECT_EQ(run.Steps.front().X1, -0.6931471805599453);
  EXPECT_EQ(run.Failure, std::string(typeid(equation::TInvalidOperationError).name()) +
                             ": Invalid floating point operation");
}

}  // namespace
