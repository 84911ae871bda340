/*
 * Presses the compute command against a view that records its calls, and checks what each press
 * leaves: the report lines, the result label, the error thrown and the iteration record. A press
 * clears the report, reads the four fields in order, appends a line for each step and sets the
 * label last, so an error on the way leaves the label as it was. The steps follow x1 = 10 − 24/x0.
 * Tables of cases cover single presses, one test reuses a view and a record over several presses,
 * and the last tests call the text formatters directly.
 */
#include "rootfinder/compute_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compute_rows.h"
#include "recording_view.h"
#include "rootfinder/errors.h"

namespace {

using rootfinder::TDecimalSeparator;
using rootfinder::TIterationRecord;

// A default separator is the dot.
const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');

// A press of the command, and the record it filled.
TIterationRecord Press(TRecordingView& view, const TDecimalSeparator& separator) {
  // The record is local, so it is lost when the command throws. Tests that look at a failed
  // press's record call the command themselves.
  TIterationRecord record;
  rootfinder::ExecuteComputeCommand(view, separator, record);
  return record;
}

// THE SHARED PRESSES

class ComputeRowTest : public testing::TestWithParam<TComputeRow> {};

TEST_P(ComputeRowTest, LeavesTheReportTheResultAndTheError) {
  const TComputeRow& row = GetParam();
  const TDecimalSeparator& separator = row.Comma ? Comma : Dot;
  TRecordingView view({row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]});
  TIterationRecord record;
  std::string error;
  try {
    rootfinder::ExecuteComputeCommand(view, separator, record);
  } catch (const rootfinder::TComputeError& caught) {
    error = caught.Message();
  }
  // A null Error or Result in a row means that none is expected. The label then still holds
  // "Label4", its text before any press. The null check has to come first, as a string cannot be
  // compared with a null pointer.
  EXPECT_EQ(error, row.Error != nullptr ? row.Error : "");
  EXPECT_EQ(view.Result, row.Result != nullptr ? row.Result : "Label4");
  ASSERT_EQ(view.Report.size(), static_cast<std::size_t>(row.ReportLines));
  // A row without Report checks only the number of lines.
  if (row.Report != nullptr) {
    EXPECT_EQ(view.Report, ReportLines(row.Report));
  }

  // The record holds the steps of the lines, and the result of a press that
  // did not fail; the error's ending is for whoever catches it to write.
  ASSERT_EQ(record.Steps.size(), view.Report.size());
  // The sizes were asserted equal above, so the index is valid in both lists.
  for (std::size_t i = 0; i < record.Steps.size(); ++i) {
    EXPECT_EQ(rootfinder::FormatStepLine(record.Steps[i], separator), view.Report[i]) << i;
  }
  EXPECT_EQ(record.Ending, row.Result != nullptr ? row.Result : "");
  EXPECT_EQ(record.Outcome.has_value(), row.Result != nullptr);
  EXPECT_FALSE(record.Failed);
  if (record.Outcome) {
    EXPECT_EQ(record.Outcome->StepCount, row.ReportLines);
    EXPECT_EQ(record.Outcome->LastX, record.Steps.back().X1);
    EXPECT_EQ(rootfinder::FormatResultText(*record.Outcome, separator), row.Result);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ComputeRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// ORDER OF EFFECTS AND FAILURES

TEST(ComputeCommand, DefaultRunReadsThenAppendsThenSetsTheResult) {
  TRecordingView view({"0", "10", "0.01", "5"});
  Press(view, Dot);
  EXPECT_EQ(view.Report, ReportLines(WorkedExampleReport));
  EXPECT_EQ(view.Result, "x=5.984703");

  // The clear comes before the first read, so even a press with a bad field empties the report.
  // The worked example takes twelve steps, hence twelve appends.
  std::vector<std::string> calls = {"clear", "read 0", "read 1", "read 2", "read 3"};
  calls.insert(calls.end(), 12, "append");
  calls.emplace_back("result");
  EXPECT_EQ(view.Calls, calls);
}

struct TOutcomeCase {
  const char* Name;
  std::array<std::string, 4> Fields;
  std::vector<std::string> Report;
  std::string Result;
};

class ComputeOutcomeTest : public testing::TestWithParam<TOutcomeCase> {};

TEST_P(ComputeOutcomeTest, WritesReportAndResult) {
  TRecordingView view(GetParam().Fields);
  Press(view, Dot);
  EXPECT_EQ(view.Report, GetParam().Report);
  EXPECT_EQ(view.Result, GetParam().Result);
}

// From 4 the step gives 10 − 24/4 = 4, a difference of 0. In the reversed interval no x can lie
// between 5 and 3, so the run ends after one step though 0.2 is above the tolerance 0.01. With the
// tolerance 1, that same 0.2 is small enough to stop on a root.
const TOutcomeCase OutcomeCases[] = {
    {"StartsOnRoot", {"0", "10", "0.01", "4"}, {"Итерация 1 x0=4; x1=4; погрешность 0"}, "x=4"},
    {"ReversedInterval",
     {"5", "3", "0.01", "5"},
     {"Итерация 1 x0=5; x1=5.2; погрешность 0.2"},
     "На заданном интервале корня нет"},
    {"SpacesAroundFields",
     {" 0 ", "10  ", "  1", "5"},
     {"Итерация 1 x0=5; x1=5.2; погрешность 0.2"},
     "x=5.2"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ComputeOutcomeTest, testing::ValuesIn(OutcomeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// FieldsRead counts the field that failed too: a bad second field gives 2. LinesLeft is the number
// of lines from this press alone.
struct TFailureCase {
  const char* Name;
  std::array<std::string, 4> Fields;
  std::string Message;
  std::size_t LinesLeft;
  std::size_t FieldsRead;
};

class ComputeFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(ComputeFailureTest, EndsWithTheErrorAndLeavesTheLabel) {
  const TFailureCase& row = GetParam();
  TRecordingView view(row.Fields);
  // Leftovers of an earlier press: the old line must go, while the old result must survive the
  // failure.
  view.Report = {"a line from the last press"};
  view.Result = "x=5.984703";
  try {
    Press(view, Dot);
    // Reached only if nothing was thrown; without it a press that succeeds would skip the message
    // check.
    FAIL() << "the command succeeded";
  } catch (const rootfinder::TComputeError& error) {
    EXPECT_EQ(error.Message(), row.Message);
  }
  EXPECT_EQ(view.Report.size(), row.LinesLeft);
  EXPECT_EQ(view.Result, "x=5.984703");
  ASSERT_FALSE(view.Calls.empty());
  EXPECT_EQ(view.Calls.front(), "clear");
  const auto reads =
      std::count_if(view.Calls.begin(), view.Calls.end(),
                    [](const std::string& call) { return call.starts_with("read"); });
  EXPECT_EQ(static_cast<std::size_t>(reads), row.FieldsRead);
}

// The start values fail in the first step, after all four reads and before any line. 24/1.3e-307
// is about 1.85e308, just over the largest double, about 1.80e308. A difference is never negative,
// so the tolerance -1 is never met and the run uses up its 10000 steps.
const TFailureCase FailureCases[] = {
    {"InvalidStart", {"abc", "10", "0.01", "5"}, "'abc' is not a valid floating point value", 0, 1},
    {"FirstInvalidFieldIsNamed",
     {"0", "ten", "x", "y"},
     "'ten' is not a valid floating point value",
     0,
     2},
    {"EmptyStartValue", {"0", "10", "0.01", ""}, "'' is not a valid floating point value", 0, 4},
    {"FieldTooLarge", {"0", "1E400", "0.01", "5"}, "Floating point overflow", 0, 2},
    {"StartAtZero", {"0", "10", "0.01", "0"}, "Floating point division by zero", 0, 4},
    {"StartTooSmall", {"0", "10", "0.01", "1E-308"}, "Floating point overflow", 0, 4},
    {"StartBelowTheOverflowBound",
     {"0", "10", "0.01", "1.3e-307"},
     "Floating point overflow",
     0,
     4},
    {"UnreachableTolerance",
     {"0", "10", "-1", "5"},
     "Заданная погрешность не достигнута за 10000 итераций",
     10000,
     4},
};

INSTANTIATE_TEST_SUITE_P(Rows, ComputeFailureTest, testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One view and one record go through a success, a division by zero, a bad field and a success
// again, so anything carried over would show.
TEST(ComputeCommand, SecondPressStartsAfresh) {
  TRecordingView view({"0", "10", "0.01", "5"});
  TIterationRecord record;
  rootfinder::ExecuteComputeCommand(view, Dot, record);
  view.Fields[3] = "0";
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, Dot, record),
               rootfinder::TDivisionByZeroError);
  EXPECT_TRUE(view.Report.empty());
  EXPECT_EQ(view.Result, "x=5.984703");
  // The record of the failed press is its own: begun, with no step, no
  // outcome and no ending of the press before.
  EXPECT_TRUE(record.Begun);
  EXPECT_EQ(record.Input.StartValue, 0);
  EXPECT_TRUE(record.Steps.empty());
  EXPECT_FALSE(record.Outcome);
  EXPECT_EQ(record.Ending, "");
  view.Fields[0] = "abc";
  EXPECT_THROW(rootfinder::ExecuteComputeCommand(view, Dot, record), rootfinder::TConversionError);
  // The first field already fails, so no run begins, unlike the division by zero, which comes
  // after the input is complete.
  EXPECT_FALSE(record.Begun);
  EXPECT_EQ(record.Input.StartValue, 0);
  view.Fields = {"0", "10", "0.01", "4"};
  rootfinder::ExecuteComputeCommand(view, Dot, record);
  EXPECT_EQ(view.Report.size(), 1U);
  EXPECT_EQ(view.Result, "x=4");
  EXPECT_EQ(record.Steps.size(), 1U);
  EXPECT_EQ(record.Ending, "x=4");
}

// Large and small values are written with a bare E, without a plus sign or padding zeros: 1E21,
// 1E-5. The comma replaces only the decimal point.
TEST(FormatStepLine, JoinsTheTextsWithoutExtraSpaces) {
  EXPECT_EQ(rootfinder::FormatStepLine({10000, -2.5, 1e21, 0.00001}, Dot),
            "Итерация 10000 x0=-2.5; x1=1E21; погрешность 1E-5");
  EXPECT_EQ(rootfinder::FormatResultText({-2.5, 3, true}, Comma), "x=-2,5");
  EXPECT_EQ(rootfinder::FormatResultText({-2.5, 3, false}, Comma),
            "На заданном интервале корня нет");
}

struct TStepLineCase {
  const char* Name;
  rootfinder::TIterationStep Step;
  bool Comma;
  const char* Line;
};

class FormatStepLineTest : public testing::TestWithParam<TStepLineCase> {};

TEST_P(FormatStepLineTest, WritesTheNumberAndTheThreeValues) {
  EXPECT_EQ(rootfinder::FormatStepLine(GetParam().Step, GetParam().Comma ? Comma : Dot),
            GetParam().Line);
}

// The first two rows differ only in the separator: the decimal marks change, the semicolons
// between the values do not.
const TStepLineCase StepLineCases[] = {
    {"FirstStep", {1, 5, 5.2, 0.2}, false, "Итерация 1 x0=5; x1=5.2; погрешность 0.2"},
    {"FirstStepWithComma", {1, 5, 5.2, 0.2}, true, "Итерация 1 x0=5; x1=5,2; погрешность 0,2"},
    {"LastStepOfTheWorkedExample",
     {12, 5.977142, 5.984703, 0.007560985},
     false,
     "Итерация 12 x0=5.977142; x1=5.984703; погрешность 0.007560985"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormatStepLineTest, testing::ValuesIn(StepLineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The flag decides the text: with it false, the last x is left out although the outcome still
// carries it.
TEST(FormatResultText, GivesTheRootOnlyWhenOneWasFound) {
  EXPECT_EQ(rootfinder::FormatResultText({5.984703, 12, true}, Dot), "x=5.984703");
  EXPECT_EQ(rootfinder::FormatResultText({5.984703, 12, false}, Dot),
            "На заданном интервале корня нет");
}

}  // namespace
