// The compute command fills the press's record as it goes: the input once
// the four fields are read, each step just before its report line, the
// outcome and the result text just before the label is set; the lines
// themselves stay as they are.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "recording_view.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using rootfinder::TIterationRecord;
using rootfinder::TIterationStep;

void ExpectSameSteps(const std::vector<TIterationStep>& actual,
                     const std::vector<TIterationStep>& expected) {
  // The loop indexes both vectors by the size of the first, so unequal sizes must stop here.
  // ASSERT_EQ leaves this helper only; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ExpectSameStep(actual[i], expected[i]);
  }
}

// The record's steps at each line: 1, 2, ..., count.
std::vector<std::size_t> OneStepAhead(std::size_t count) {
  std::vector<std::size_t> steps;
  for (std::size_t i = 1; i <= count; ++i) {
    steps.push_back(i);
  }
  return steps;
}

TEST(ComputeSteps, EachStepIsRecordedJustBeforeItsLine) {
  TRecordingView view({"0", "10", "0.01", "5"});
  TIterationRecord record;
  view.Record = &record;
  rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator(), record);
  EXPECT_TRUE(record.Begun);
  EXPECT_EQ(record.Input.IntervalStart, 0);
  EXPECT_EQ(record.Input.IntervalEnd, 10);
  EXPECT_EQ(record.Input.Tolerance, 0.01);
  EXPECT_EQ(record.Input.StartValue, 5);
  ExpectSameSteps(record.Steps, StepsOf(record.Input));
  EXPECT_EQ(view.StepsAtLine, OneStepAhead(12));
  EXPECT_EQ(view.Report.back(), "Итерация 12 x0=5.977142; x1=5.984703; погрешность 0.007560985");
  // The result is in the record as the label is set.
  EXPECT_EQ(view.EndingAtResult, "x=5.984703");
  ASSERT_TRUE(record.Outcome);
  EXPECT_TRUE(record.Outcome->RootFound);
  EXPECT_EQ(record.Outcome->StepCount, 12);
}

TEST(ComputeSteps, StepsBeforeTheStepBoundAreKept) {
  TRecordingView view({"0", "10", "-1", "5"});
  TIterationRecord record;
  view.Record = &record;
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator(), record),
               rootfinder::TStepLimitError);
  EXPECT_EQ(record.Steps.size(), 10000U);
  EXPECT_EQ(view.Report.size(), 10000U);
  EXPECT_EQ(view.StepsAtLine, OneStepAhead(10000));
  ExpectSameSteps(record.Steps, StepsOf(record.Input));
  EXPECT_FALSE(record.Outcome);
  EXPECT_EQ(record.Ending, "");
  EXPECT_FALSE(record.Failed);
}

TEST(ComputeSteps, AFieldErrorBeginsNoRun) {
  TRecordingView view({"0", "10", "0.01", "abc"});
  TIterationRecord record;
  record.Steps = {{1, 5, 5.2, 0.2}};
  record.Begun = true;
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator(), record),
               rootfinder::TConversionError);
  EXPECT_FALSE(record.Begun);
  EXPECT_TRUE(record.Steps.empty());
  EXPECT_EQ(record.Input.IntervalStart, 0);
  EXPECT_EQ(record.Input.IntervalEnd, 0);
}

TEST(ComputeSteps, ADivisionByZeroBeginsARunWithoutSteps) {
  TRecordingView view({"-1", "1", "0.01", "0"});
  TIterationRecord record;
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, rootfinder::TDecimalSeparator(), record),
               rootfinder::TDivisionByZeroError);
  EXPECT_TRUE(record.Begun);
  EXPECT_EQ(record.Input.IntervalStart, -1);
  EXPECT_TRUE(record.Steps.empty());
}

}  // namespace
