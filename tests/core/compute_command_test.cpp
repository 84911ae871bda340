/*
 * Presses compute on a recording view instead of a window: the view hands out four text fields and
 * notes the calls, report lines and result label that come back. The fields are interval start,
 * interval end, tolerance and starting value, in that order. Two parameterised suites take their
 * rows from tables, one for runs that end with a result and one for runs that throw; separate
 * tests cover the decimal separator, a reused view and the text formatters. The expected numbers
 * fit x1 = 10 - 24 / x0, whose fixed points are 4 and 6.
 */
#include "rootfinder/compute_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_view.h"
#include "rootfinder/errors.h"

namespace {

using rootfinder::ExecuteComputeCommand;
using rootfinder::TDecimalSeparator;

const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');

// The run ends at the first error below the tolerance 0.01: step 11 still has 0.01123407, step 12
// has 0.007560985, and the x1 of step 12 becomes the result.
const std::vector<std::string> DefaultReport = {
    "Итерация 1 x0=5; x1=5.2; погрешность 0.2",
    "Итерация 2 x0=5.2; x1=5.384615; погрешность 0.1846154",
    "Итерация 3 x0=5.384615; x1=5.542857; погрешность 0.1582418",
    "Итерация 4 x0=5.542857; x1=5.670103; погрешность 0.1272459",
    "Итерация 5 x0=5.670103; x1=5.767273; погрешность 0.09716963",
    "Итерация 6 x0=5.767273; x1=5.838588; погрешность 0.07131491",
    "Итерация 7 x0=5.838588; x1=5.889417; погрешность 0.0508292",
    "Итерация 8 x0=5.889417; x1=5.924894; погрешность 0.0354768",
    "Итерация 9 x0=5.924894; x1=5.949294; погрешность 0.02440073",
    "Итерация 10 x0=5.949294; x1=5.965908; погрешность 0.01661377",
    "Итерация 11 x0=5.965908; x1=5.977142; погрешность 0.01123407",
    "Итерация 12 x0=5.977142; x1=5.984703; погрешность 0.007560985",
};

TEST(ComputeCommand, DefaultRunWritesTheWorkedExample) {
  TRecordingView view({"0", "10", "0.01", "5"});
  ExecuteComputeCommand(view, Dot);
  EXPECT_EQ(view.Report, DefaultReport);
  EXPECT_EQ(view.Result, "x=5.984703");

  // Order matters here, not just content: the old report goes before any field is read, and the
  // label is written once, after the last line.
  std::vector<std::string> calls = {"clear", "read 0", "read 1", "read 2", "read 3"};
  calls.insert(calls.end(), DefaultReport.size(), "append");
  calls.emplace_back("result");
  EXPECT_EQ(view.Calls, calls);
}

TEST(ComputeCommand, CommaSeparatorReadsAndWritesCommas) {
  TRecordingView view({"0", "10", "0,01", "5"});
  ExecuteComputeCommand(view, Comma);
  ASSERT_EQ(view.Report.size(), 12U);
  EXPECT_EQ(view.Report[0], "Итерация 1 x0=5; x1=5,2; погрешность 0,2");
  EXPECT_EQ(view.Result, "x=5,984703");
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
  ExecuteComputeCommand(view, Dot);
  EXPECT_EQ(view.Report, GetParam().Report);
  EXPECT_EQ(view.Result, GetParam().Result);
}

// LeavesInterval goes from 3 to 10 - 24/3 = 2, then to 10 - 24/2 = -2, which is below 0; the lines
// written so far stay. In ReversedInterval 5.2 cannot lie between 5 and 3 taken in that order, so
// one step ends it. SpacesAroundFields has tolerance 1, so the first error, 0.2, is small enough.
const TOutcomeCase OutcomeCases[] = {
    {"LeavesInterval",
     {"0", "10", "0.01", "3"},
     {"Итерация 1 x0=3; x1=2; погрешность 1", "Итерация 2 x0=2; x1=-2; погрешность 4"},
     "На заданном интервале корня нет"},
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

struct TFailureCase {
  const char* Name;
  std::array<std::string, 4> Fields;
  std::string Message;
  std::size_t LinesLeft;
  // Tells whether a field is converted as soon as it is read: a bad field 1 must leave fields 2
  // and 3 unread.
  std::size_t FieldsRead;
};

class ComputeFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(ComputeFailureTest, EndsWithTheErrorAndLeavesTheLabel) {
  const TFailureCase& row = GetParam();
  TRecordingView view(row.Fields);
  // Leftovers of an earlier press, so that a cleared report and an untouched label can be told
  // from ones that were empty all along.
  view.Report = {"a line from the last press"};
  view.Result = "x=5.984703";
  try {
    ExecuteComputeCommand(view, Dot);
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

// StartTooSmall overflows because 24 / 1E-308 is beyond the range of a double. In
// UnreachableTolerance the error cannot fall below -1, even when it reaches 0, so the iteration
// limit ends the run and its 10000 lines remain.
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
    {"UnreachableTolerance",
     {"0", "10", "-1", "5"},
     "Заданная погрешность не достигнута за 10000 итераций",
     10000,
     4},
};

INSTANTIATE_TEST_SUITE_P(Rows, ComputeFailureTest, testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ComputeCommand, DefaultsFailOnTheToleranceWithComma) {
  TRecordingView view({"0", "10", "0.01", "5"});
  try {
    ExecuteComputeCommand(view, Comma);
    FAIL() << "the command succeeded";
  } catch (const rootfinder::TConversionError& error) {
    EXPECT_EQ(error.Message(), "'0.01' is not a valid floating point value");
  }
  EXPECT_TRUE(view.Report.empty());
  // Nothing in this test sets the label, so this is the text the view starts with.
  EXPECT_EQ(view.Result, "Label4");
}

TEST(ComputeCommand, SecondPressStartsAfresh) {
  TRecordingView view({"0", "10", "0.01", "5"});
  ExecuteComputeCommand(view, Dot);
  // Field 3 is the starting value; changing it on the same view shows that the failed press clears
  // the report yet keeps the earlier result.
  view.Fields[3] = "0";
  EXPECT_THROW(ExecuteComputeCommand(view, Dot), rootfinder::TDivisionByZeroError);
  EXPECT_TRUE(view.Report.empty());
  EXPECT_EQ(view.Result, "x=5.984703");
  view.Fields[3] = "4";
  ExecuteComputeCommand(view, Dot);
  EXPECT_EQ(view.Report.size(), 1U);
  EXPECT_EQ(view.Result, "x=4");
}

TEST(FormatStepLine, JoinsTheTextsWithoutExtraSpaces) {
  EXPECT_EQ(rootfinder::FormatStepLine({10000, -2.5, 1e21, 0.00001}, Dot),
            "Итерация 10000 x0=-2.5; x1=1E21; погрешность 1E-5");
  EXPECT_EQ(rootfinder::FormatResultText({-2.5, 3, true}, Comma), "x=-2,5");
  EXPECT_EQ(rootfinder::FormatResultText({-2.5, 3, false}, Comma),
            "На заданном интервале корня нет");
}

}  // namespace
