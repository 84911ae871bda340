/*
 * Checks that the CSV text made from iteration steps loses nothing: literal rows pin the exact
 * spelling, and the rest is parsed back and compared with the steps it came from. Split cuts a
 * table into rows and a row into fields, ReadDouble turns a field back into a number, and
 * ExpectReadsBack joins the two for the table of a single run. The table of several runs has a
 * fifth column, so its test walks the rows itself with the same two helpers.
 */
#include "equation/run_table.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run_steps.h"

namespace {

using rootfinder::TIterationStep;

// Empty parts are kept, so n separators give n + 1 parts: "a\n" cut at the line end gives "a" and
// "". The callers count on that last empty part and drop it.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

double ReadDouble(const std::string& text) {
  // from_chars leaves the value alone when it fails, and NaN equals nothing, so an unreadable
  // field also fails the caller's comparison.
  double value = std::numeric_limits<double>::quiet_NaN();
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ec, std::errc()) << text;
  // Parsing stops quietly at the first character that does not fit: "5.2x" would give 5.2 without
  // an error, and only the end pointer shows the rest.
  EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
  return value;
}

// The table read back the way a script would: every number is the same
// double, bit for bit.
void ExpectReadsBack(const std::string& table, const std::vector<TIterationStep>& steps) {
  // Must hold before the pop_back below, which would otherwise throw away a real row.
  ASSERT_TRUE(table.ends_with('\n'));
  EXPECT_EQ(table.find('\r'), std::string::npos);
  std::vector<std::string> rows = Split(table, '\n');
  rows.pop_back();  // after the last line end
  // Stops here on a mismatch, since the loop indexes rows by the number of steps.
  ASSERT_EQ(rows.size(), steps.size() + 1);
  EXPECT_EQ(rows[0], "step,x0,x1,deviation");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::vector<std::string> fields = Split(rows[i + 1], ',');
    ASSERT_EQ(fields.size(), 4U) << rows[i + 1];
    EXPECT_EQ(fields[0], std::to_string(steps[i].Number));
    // Compared with no tolerance, so one digit too few in the text is enough to fail.
    EXPECT_EQ(ReadDouble(fields[1]), steps[i].X0) << rows[i + 1];
    EXPECT_EQ(ReadDouble(fields[2]), steps[i].X1) << rows[i + 1];
    EXPECT_EQ(ReadDouble(fields[3]), steps[i].Deviation) << rows[i + 1];
  }
}

TEST(CsvTable, WorkedExampleHoldsTheExactValues) {
  const std::vector<TIterationStep> steps = StepsOf({0, 10, 0.01, 5});
  const std::string table = equation::FormatCsv(steps);
  // The deviation of the first step is the double nearest 5.2 - 5, not the
  // seven-digit 0.2 of the report.
  EXPECT_TRUE(
      table.starts_with("step,x0,x1,deviation\n"
                        "1,5,5.2,0.20000000000000018\n"
                        "2,5.2,5.384615384615385,0.18461538461538485\n"))
      << table;
  ExpectReadsBack(table, steps);
}

TEST(CsvTable, HeaderAndRowAreAppendedAsTheyAre) {
  std::string table = equation::CsvHeader();
  EXPECT_EQ(table, "step,x0,x1,deviation\n");
  equation::AppendCsvRow(table, StepsOf({0, 10, 0.01, 5}).front());
  EXPECT_EQ(table, "step,x0,x1,deviation\n1,5,5.2,0.20000000000000018\n");
}

TEST(CsvTable, ExtremeValuesReadBack) {
  // The numbers jump from 3 to 10000, so the first column has to come from the step and not from
  // the row's position.
  const std::vector<TIterationStep> steps = {
      {1, 1e300, 10, 1e300},
      {2, DBL_MAX, -DBL_MAX, DBL_MAX},
      {3, std::numeric_limits<double>::denorm_min(), DBL_MIN, 4.9e-324},
      {10000, -0.1, 1.0 / 3, 0},
  };
  const std::string table = equation::FormatCsv(steps);
  EXPECT_NE(table.find("\n2,1.7976931348623157e+308,-1.7976931348623157e+308,"), std::string::npos);
  // The smallest subnormal, also written 4.9e-324 above, needs just one digit to read back as the
  // same double.
  EXPECT_NE(table.find("\n3,5e-324,"), std::string::npos);
  ExpectReadsBack(table, steps);
}

TEST(CsvTable, TheStepBoundRunWritesAllItsSteps) {
  const std::vector<TIterationStep> steps = StepsOf({0, 10, -1, 5});
  ASSERT_EQ(steps.size(), 10000U);
  ExpectReadsBack(equation::FormatCsv(steps), steps);
  // No steps still give the header line.
  EXPECT_EQ(equation::FormatCsv({}), "step,x0,x1,deviation\n");
}

// Runs in one table: one is the plain table, bit for bit; more have each
// row end in its run's number, the first run's rows first, and every row
// reads back as its run's step.
TEST(CsvTable, SeveralRunsNameEachRowsRun) {
  const std::vector<TIterationStep> shown = StepsOf({0, 10, 0.01, 5});
  const std::vector<TIterationStep> pinned = StepsOf({0, 10, 0.01, 3});
  const std::vector<TIterationStep> other = StepsOf({0, 10, 0.001, 9});
  using TRun = std::span<const TIterationStep>;
  const TRun alone[] = {shown};
  EXPECT_EQ(equation::FormatRunsCsv(alone), equation::FormatCsv(shown));
  // The empty run adds no rows but keeps its place in the numbering, so the rows of the last run
  // end in 3, not 2.
  const TRun runs[] = {shown, pinned, {}, other};
  const std::string table = equation::FormatRunsCsv(runs);
  std::vector<std::string> rows = Split(table, '\n');
  ASSERT_EQ(rows.back(), "");
  rows.pop_back();
  EXPECT_EQ(rows[0], "step,x0,x1,deviation,run");
  ASSERT_EQ(rows.size(), 1 + shown.size() + pinned.size() + other.size());
  // Runs on across all the runs without a reset, which also checks that their rows follow each
  // other in order.
  std::size_t row = 1;
  for (const auto& [run, steps] :
       {std::pair{0, TRun(shown)}, {1, TRun(pinned)}, {3, TRun(other)}}) {
    for (const TIterationStep& step : steps) {
      const std::vector<std::string> fields = Split(rows[row], ',');
      ASSERT_EQ(fields.size(), 5U) << rows[row];
      EXPECT_EQ(fields[0], std::to_string(step.Number)) << rows[row];
      EXPECT_EQ(ReadDouble(fields[1]), step.X0) << rows[row];
      EXPECT_EQ(ReadDouble(fields[2]), step.X1) << rows[row];
      EXPECT_EQ(ReadDouble(fields[3]), step.Deviation) << rows[row];
      EXPECT_EQ(fields[4], std::to_string(run)) << rows[row];
      ++row;
    }
  }
}

}  // namespace
