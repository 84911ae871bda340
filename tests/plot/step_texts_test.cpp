#include "plot/step_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/press.h"
#include "equation/proof/analyse.h"
#include "fields_view.h"
#include "plot/caption.h"
#include "plot/tolerance_entry.h"
#include "run_steps.h"

namespace {

using equation::TPress;
using rootfinder::TDecimalSeparator;

const TDecimalSeparator Comma(U',');

// A press of the built-in equation whose run began from input, with these
// steps, and ended so.
TPress PressOf(rootfinder::TIterationInput input, std::vector<rootfinder::TIterationStep> steps,
               std::string ending, bool failed = false) {
  TPress press;
  press.Run.Input = input;
  press.Run.Steps = std::move(steps);
  press.Run.Begun = true;
  press.Run.Ending = std::move(ending);
  press.Run.Failed = failed;
  return press;
}

// The worked example (0, 10, 0.01, 5) as the plot window keeps it: 12 steps.
TPress WorkedExample() {
  return PressOf({0, 10, 0.01, 5}, StepsOf({0, 10, 0.01, 5}), "x=5,984703");
}

// cos(x) from 1 on [0, 1], the user's formula.
TPress Cosine() {
  TPress press = PressOf({0, 1, 0.001, 1}, {}, "x=0,7387603");
  auto equation = std::make_shared<equation::TEquationRun>(equation::TEquationRun{
      equation::TFormula::Read("cos(x)", Comma), equation::TMethod::Simple, {}});
  std::vector<rootfinder::TIterationStep>& steps = press.Run.Steps;
  for (double x = 1; steps.size() < 3;) {
    const double next = equation->Next(x);
    steps.push_back({static_cast<std::int32_t>(steps.size() + 1), x, next, std::fabs(next - x)});
    x = next;
  }
  press.Equation = equation;
  return press;
}

// A run that failed at its first step: there is a start, and no step.
TPress FailedAtTheStart() {
  return PressOf({0, 10, 0.01, 0}, {}, "Floating point division by zero", true);
}

struct TStepTextCase {
  const char* Name;
  TPress (*Press)();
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
  const TPress press = row.Press();
  EXPECT_EQ(plot::FormatShownTitle(press.Run, row.Shown, Comma), row.Title);
  EXPECT_EQ(plot::FormatShownRateText(press, row.Shown, Comma), row.Rate);
}

INSTANTIATE_TEST_SUITE_P(Rows, StepTextTest, testing::ValuesIn(StepTextCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE CAPTION AT A STEP

struct TCaptionOf {
  std::vector<std::string> Lines;
  plot::TCobwebFit Cobweb;
  plot::TConvergenceFit Convergence;
};

TCaptionOf CaptionOf(const TPress& press, std::int32_t shown) {
  TCaptionOf caption;
  caption.Cobweb = plot::FitCobweb(press.Run.Input, press.Run.Steps);
  caption.Convergence = plot::FitConvergence(press.Run.Steps, press.Run.Input.Tolerance);
  caption.Lines =
      plot::FormatShownCaption(press, shown, caption.Cobweb, caption.Convergence, Comma);
  return caption;
}

// The built-in equation's caption with every step shown is its rate alone.
TEST(ShownCaption, OfTheWorkedExampleIsItsRate) {
  const TPress press = WorkedExample();
  EXPECT_EQ(CaptionOf(press, 12).Lines,
            std::vector<std::string>{plot::FormatShownRateText(press, 12, Comma)});
}

// The user's equation: the rate at the step shown, the press's analysis two
// entries to a line, then which steps are shown.
TEST(ShownCaption, OfTheUsersEquationHoldsItsMapAndItsAnalysis) {
  TFieldsView view({"0", "1", "0,001", "1"});
  const TPress press =
      equation::PressEquation(view, {"cos(x)", equation::TMethod::Relaxation, "100", "0,5"}, Comma,
                              equation::proof::ProvenAnalyser());
  ASSERT_FALSE(press.Run.Failed) << press.Run.Ending;
  ASSERT_TRUE(press.Analysis);
  const auto total = static_cast<std::int32_t>(press.Run.Steps.size());
  const TCaptionOf caption = CaptionOf(press, 2);
  // No view clamped anything and no deviation was zero.
  ASSERT_TRUE(plot::FormatClampNotes(caption.Cobweb, caption.Convergence, Comma).empty());
  // The analysis names the map, in place of the note a press without one has.
  std::vector<std::string> expected = {plot::FormatShownRateText(press, 2, Comma)};
  const std::vector<std::string> entries = equation::FormatAnalysis(*press.Analysis, Comma);
  ASSERT_GE(entries.size(), 3U);
  EXPECT_EQ(entries[0], "Анализ отображения g(x) = (1 − λ)x + λφ(x), λ = 0,5");
  for (std::size_t i = 0; i < entries.size(); i += 2) {
    expected.push_back(i + 1 < entries.size() ? entries[i] + "; " + entries[i + 1] : entries[i]);
  }
  expected.push_back("показаны шаги 0–2 из " + std::to_string(total));
  EXPECT_EQ(caption.Lines, expected);
}

// The clamps, then the tail of zero deviations, come after the rate.
TEST(ShownCaption, SaysWhatWasClampedAndTheZeroTail) {
  // From the fixed point 4, a tolerance of -1 is never met: 10000 steps of
  // deviation 0.
  const TPress press = PressOf({-1e300, 1e300, -1, 4}, StepsOf({-1e300, 1e300, -1, 4}),
                               "Заданная погрешность не достигнута за 10000 итераций", true);
  ASSERT_EQ(press.Run.Steps.size(), 10000U);
  const TCaptionOf caption = CaptionOf(press, 10000);
  std::vector<std::string> expected = {plot::FormatShownRateText(press, 10000, Comma)};
  for (const std::string& note :
       plot::FormatClampNotes(caption.Cobweb, caption.Convergence, Comma)) {
    expected.push_back(note);
  }
  ASSERT_GT(expected.size(), 1U) << "the interval is clamped";
  ASSERT_TRUE(caption.Convergence.ZeroTail);
  expected.push_back("шаги 1–10000: погрешность 0");
  EXPECT_EQ(caption.Lines, expected);
}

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
