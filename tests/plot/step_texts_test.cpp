#include "plot/step_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equation/equation_command.h"
#include "equation/formula.h"
#include "plot/tolerance_entry.h"
#include "run_steps.h"

namespace {

using rootfinder::TDecimalSeparator;
using rootfinder::TIterationRecord;

const TDecimalSeparator Comma(U',');

// The worked example (0, 10, 0.01, 5) as the plot window keeps it: 12 steps.
TIterationRecord WorkedExample() {
  return {{0, 10, 0.01, 5}, StepsOf({0, 10, 0.01, 5}), true, "x=5,984703", false, nullptr};
}

// cos(x) from 1 on [0, 1], the user's formula.
TIterationRecord Cosine() {
  TIterationRecord record{{0, 1, 0.001, 1}, {}, true, "x=0,7387603", false, nullptr};
  auto equation = std::make_shared<equation::TEquationRun>(equation::TEquationRun{
      equation::TFormula::Read("cos(x)", Comma), equation::TMethod::Simple, {}});
  for (double x = 1; record.Steps.size() < 3;) {
    const double next = equation->Next(x);
    record.Steps.push_back(
        {static_cast<std::int32_t>(record.Steps.size() + 1), x, next, std::fabs(next - x)});
    x = next;
  }
  record.Equation = equation;
  return record;
}

// A run that failed at its first step: there is a start, and no step.
TIterationRecord FailedAtTheStart() {
  return {{0, 10, 0.01, 0}, {}, true, "Floating point division by zero", true, nullptr};
}

struct TStepTextCase {
  const char* Name;
  TIterationRecord (*Record)();
  std::int32_t Shown;
  std::string Title;
  std::string Rate;
};

const std::string Inputs = "a = 0; b = 10; ε = 0,01; x0 = 5";
const std::string Ratio = "Отношение двух последних погрешностей: ";

const TStepTextCase StepTextCases[] = {
    // At step 0 the derivative is the start's, 24/25.
    {"StartOfTheWorkedExample", WorkedExample, 0, Inputs + "; шаг 0 из 12: x0 = 5",
     Ratio + "не определено. |φ′(x)| = 24/x² при x=5: 0,96."},
    {"FirstStep", WorkedExample, 1, Inputs + "; шаг 1 из 12: x1 = 5,2",
     Ratio + "не определено. |φ′(x)| = 24/x² при x=5,2: 0,887574."},
    // x3 = 388/70 and the ratio of deviations 3 and 2 is 6/7.
    {"ThirdStep", WorkedExample, 3, Inputs + "; шаг 3 из 12: x3 = 5,542857",
     Ratio + "0,8571429. |φ′(x)| = 24/x² при x=5,542857: 0,781167."},
    {"BeforeTheLastStep", WorkedExample, 11, Inputs + "; шаг 11 из 12: x11 = 5,977142",
     Ratio + "0,6761907. |φ′(x)| = 24/x² при x=5,977142: 0,6717753."},
    // The whole run: how it ended.
    {"LastStep", WorkedExample, 12, Inputs + ": x=5,984703",
     Ratio + "0,6730403. |φ′(x)| = 24/x² при x=5,984703: 0,670079."},
    {"PastTheLastStep", WorkedExample, 13, Inputs + ": x=5,984703",
     Ratio + "0,6730403. |φ′(x)| = 24/x² при x=5,984703: 0,670079."},
    {"BelowStepZero", WorkedExample, -1, Inputs + "; шаг 0 из 12: x0 = 5",
     Ratio + "не определено. |φ′(x)| = 24/x² при x=5: 0,96."},
    // The user's formula: |φ′| = sin x at x0 = 1, then at x1 = cos 1.
    {"StartOfAFormula", Cosine, 0, "a = 0; b = 1; ε = 0,001; x0 = 1; шаг 0 из 3: x0 = 1",
     Ratio + "не определено. |φ′(x)| при x=1: 0,841471."},
    {"FirstStepOfAFormula", Cosine, 1,
     "a = 0; b = 1; ε = 0,001; x0 = 1; шаг 1 из 3: x1 = 0,5403023",
     Ratio + "не определено. |φ′(x)| при x=0,5403023: 0,5143953."},
    // 24/x² has no value at the start 0, and the title is the error's.
    {"FailedAtTheStart", FailedAtTheStart, 0,
     "a = 0; b = 10; ε = 0,01; x0 = 0: Floating point division by zero",
     Ratio + "не определено. |φ′(x)| = 24/x² при x=0: не определено."},
};

class StepTextTest : public testing::TestWithParam<TStepTextCase> {};

TEST_P(StepTextTest, TheTitleAndTheRateSpeakOfTheShownStep) {
  const TStepTextCase& row = GetParam();
  const TIterationRecord record = row.Record();
  EXPECT_EQ(plot::FormatShownTitle(record, row.Shown, Comma), row.Title);
  EXPECT_EQ(plot::FormatShownRateText(record, row.Shown, Comma), row.Rate);
}

INSTANTIATE_TEST_SUITE_P(Rows, StepTextTest, testing::ValuesIn(StepTextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE TOLERANCE'S ENTRY

struct TToleranceCase {
  const char* Name;
  double Tolerance;
  plot::TRange View;
  plot::TTolerancePlace Place;
  std::string Entry;
};

const TToleranceCase ToleranceCases[] = {
    {"InTheView", 0.001, {1e-4, 1}, plot::TTolerancePlace::InView, "допуск ε = 0,001"},
    {"OnTheLowerEnd", 0.001, {0.001, 1}, plot::TTolerancePlace::InView, "допуск ε = 0,001"},
    {"OnTheUpperEnd", 0.001, {1e-6, 0.001}, plot::TTolerancePlace::InView, "допуск ε = 0,001"},
    {"BelowTheAxis", 0.001, {0.01, 1}, plot::TTolerancePlace::Below, "допуск ε = 0,001 (ниже оси)"},
    {"AboveTheAxis",
     0.001,
     {1e-9, 1e-4},
     plot::TTolerancePlace::Above,
     "допуск ε = 0,001 (выше оси)"},
    {"NegativeHasNone", -1, {1e-4, 1}, plot::TTolerancePlace::None, ""},
    {"ZeroHasNone", 0, {1e-4, 1}, plot::TTolerancePlace::None, ""},
    {"InfinityHasNone", HUGE_VAL, {1e-4, 1}, plot::TTolerancePlace::None, ""},
};

class ToleranceEntryTest : public testing::TestWithParam<TToleranceCase> {};

TEST_P(ToleranceEntryTest, SaysWhereTheLineIsWhenItIsNotDrawn) {
  const TToleranceCase& row = GetParam();
  EXPECT_EQ(plot::PlaceOfTolerance(row.Tolerance, row.View), row.Place);
  EXPECT_EQ(plot::FormatToleranceEntry(row.Tolerance, row.View, Comma), row.Entry);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToleranceEntryTest, testing::ValuesIn(ToleranceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
