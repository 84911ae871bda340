// The compute command hands its view the run's input and each step, in step
// with the report lines, without changing the lines themselves.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using rootfinder::TIterationInput;
using rootfinder::TIterationStep;

// Records the input, the steps and the order of steps and lines.
class TStepView final : public rootfinder::TComputeView {
 public:
  explicit TStepView(std::array<std::string, 4> fields) : Fields_(std::move(fields)) {}

  [[nodiscard]] std::string ReadField(rootfinder::TInputField field) const override {
    // The field's enum value is the index, so the texts must stand in the enum's order: interval
    // start, interval end, tolerance, start value.
    return Fields_[static_cast<std::size_t>(field)];
  }
  void ClearReport() override { Calls.emplace_back("clear"); }
  void AppendReportLine(const std::string& line) override {
    Calls.emplace_back("line");
    Lines.push_back(line);
  }
  // The text is dropped, because these tests need only the moment of the call.
  void SetResultText(const std::string& /*text*/) override { Calls.emplace_back("result"); }
  void BeginRun(const TIterationInput& input) override {
    Calls.emplace_back("begin");
    Input = input;
    // Counted rather than flagged, so that a run begun twice would show.
    ++Begun;
  }
  void RecordStep(const TIterationStep& step) override {
    Calls.emplace_back("step");
    Steps.push_back(step);
  }

  std::vector<std::string> Calls;
  std::vector<std::string> Lines;
  std::vector<TIterationStep> Steps;
  TIterationInput Input;
  int Begun = 0;

 private:
  std::array<std::string, 4> Fields_;
};

void ExpectSameSteps(const std::vector<TIterationStep>& actual,
                     const std::vector<TIterationStep>& expected) {
  // The loop indexes both vectors by the size of the first, so unequal sizes must stop here.
  // ASSERT_EQ leaves this helper only; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ExpectSameStep(actual[i], expected[i]);
  }
}

TEST(ComputeSteps, EachStepComesJustBeforeItsLine) {
  TStepView view({"0", "10", "0.01", "5"});
  rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator());
  std::vector<std::string> calls = {"clear", "begin"};
  // Each of the 12 steps has to log its pair before the next one starts; steps handed over in a
  // batch would fail.
  for (int i = 0; i < 12; ++i) {
    calls.emplace_back("step");
    calls.emplace_back("line");
  }
  calls.emplace_back("result");
  EXPECT_EQ(view.Calls, calls);
  EXPECT_EQ(view.Input.IntervalStart, 0);
  EXPECT_EQ(view.Input.IntervalEnd, 10);
  EXPECT_EQ(view.Input.Tolerance, 0.01);
  EXPECT_EQ(view.Input.StartValue, 5);
  // The expected steps are built from the input the view was given, which the four checks above
  // have compared with the fields.
  ExpectSameSteps(view.Steps, StepsOf(view.Input));
  EXPECT_EQ(view.Lines.back(), "Итерация 12 x0=5.977142; x1=5.984703; погрешность 0.007560985");
}

TEST(ComputeSteps, StepsBeforeTheStepBoundAreKept) {
  TStepView view({"0", "10", "-1", "5"});
  // A tolerance of -1 is never met, so the run throws at its bound. The steps were handed over one
  // by one, so all 10000 are still with the view.
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator()),
               rootfinder::TStepLimitError);
  EXPECT_EQ(view.Steps.size(), 10000U);
  EXPECT_EQ(view.Lines.size(), 10000U);
  ExpectSameSteps(view.Steps, StepsOf(view.Input));
}

TEST(ComputeSteps, AFieldErrorBeginsNoRun) {
  // The bad text is in the last field: three good ones are not enough to begin a run.
  TStepView view({"0", "10", "0.01", "abc"});
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator()),
               rootfinder::TConversionError);
  EXPECT_EQ(view.Begun, 0);
  EXPECT_TRUE(view.Steps.empty());
}

TEST(ComputeSteps, ADivisionByZeroBeginsARunWithoutSteps) {
  // The input is handed over before 24/0 is evaluated, so the run counts as begun although its
  // first step is never completed.
  TStepView view({"-1", "1", "0.01", "0"});
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator()),
               rootfinder::TDivisionByZeroError);
  EXPECT_EQ(view.Begun, 1);
  EXPECT_EQ(view.Input.IntervalStart, -1);
  EXPECT_TRUE(view.Steps.empty());
}

}  // namespace
