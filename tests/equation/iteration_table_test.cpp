// The iteration table against the record it reads: each row's numbers are
// the step's, the residual of step n is the next step's deviation (the run
// forms x(n+1) = g(x(n)) with the same g), the ratio is that of two
// deviations, and the bound column is there only where a proven Q+ < 1 of
// the iterated map allows it.

#include "equation/iteration_table.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "equation/analysis.h"
#include "equation/press.h"
#include "recording_view.h"

namespace {

using equation::TDigits;
using equation::TIterationTable;
using equation::TMethod;
using equation::TTableColumn;

const rootfinder::TDecimalSeparator Dot;
const rootfinder::TDecimalSeparator Comma(U',');

// An analyser whose map proof states what the test says it does, so that
// the table's use of it can be checked without the proofs.
class TStatedAnalyser final : public equation::TAnalyser {
 public:
  TStatedAnalyser(equation::proof::TVerdict condition, std::optional<double> q)
      : Condition_(condition), Q_(q) {}

  [[nodiscard]] equation::TConvergenceAnalysis Analyse(
      const equation::TEquationRun& equation,
      const rootfinder::TIterationRecord& run) const override {
    equation::TConvergenceAnalysis analysis = equation::UnprovenAnalysis(equation, run);
    analysis.Map.emplace();
    analysis.Map->QUpper = Q_;
    analysis.Map->Condition.Verdict = Condition_;
    return analysis;
  }

 private:
  equation::proof::TVerdict Condition_;
  std::optional<double> Q_;
};

using Fields = std::array<std::string, 4>;

std::shared_ptr<const equation::TPress> Press(
    const std::optional<equation::TEquationChoice>& choice, const Fields& fields,
    const equation::TAnalyser& analyser) {
  TRecordingView view(fields);
  return std::make_shared<const equation::TPress>(
      choice ? equation::PressEquation(view, *choice, Dot, analyser)
             : equation::PressBuiltIn(view, Dot));
}

const TStatedAnalyser NothingProven(equation::proof::TVerdict::NotProven, std::nullopt);

struct TRunCase {
  const char* Name;
  std::optional<equation::TEquationChoice> Choice;
  Fields Input;
  std::size_t Rows;
  bool LastHasResidual;  // g can be formed at the last x(n)
};

void PrintTo(const TRunCase& row, std::ostream* out) { *out << row.Name; }

const TRunCase RunCases[] = {
    {"WorkedExample", std::nullopt, {"0", "10", "0.01", "5"}, 12, true},
    {"BuiltInCapped", std::nullopt, {"0", "10", "-1", "5"}, 10000, true},
    {"Cosine", equation::TEquationChoice{"cos(x)"}, {"0", "1", "1E-6", "1"}, 34, true},
    {"Relaxation",
     equation::TEquationChoice{"10 - 24/x", TMethod::Relaxation, "10000", "0.5"},
     {"0", "10", "0.01", "5"},
     0,
     true},
    {"Steffensen",
     equation::TEquationChoice{"cos(x)", TMethod::Steffensen},
     {"0", "1", "1E-6", "1"},
     0,
     true},
    {"Newton",
     equation::TEquationChoice{"cos(x)", TMethod::Newton},
     {"0", "1", "1E-6", "1"},
     4,
     true},
    // The run fails forming g at its last x: that row has no residual.
    {"FailsMidRun", equation::TEquationChoice{"sqrt(x - 0.9)"}, {"0", "1", "1E-6", "1"}, 1, false},
};

class TableRows : public testing::TestWithParam<TRunCase> {};

TEST_P(TableRows, FollowTheRecord) {
  const TRunCase& c = GetParam();
  const TIterationTable table(Press(c.Choice, c.Input, NothingProven));
  const auto& steps = table.Press().Run.Steps;
  ASSERT_EQ(table.RowCount(), steps.size());
  if (c.Rows != 0) {
    EXPECT_EQ(table.RowCount(), c.Rows);
  }
  ASSERT_GE(table.RowCount(), 1U);
  EXPECT_EQ(table.Columns().size(), 6U);  // nothing proven: no bound column
  for (std::size_t i = 0; i < table.RowCount(); ++i) {
    SCOPED_TRACE(i);
    const equation::TTableRow row = table.Row(i);
    EXPECT_EQ(row.Number, steps[i].Number);
    EXPECT_EQ(row.Previous, steps[i].X0);
    EXPECT_EQ(row.Next, steps[i].X1);
    EXPECT_EQ(row.Deviation, steps[i].Deviation);
    EXPECT_FALSE(row.Bound);
    if (i + 1 < table.RowCount()) {
      ASSERT_TRUE(row.Residual);
      EXPECT_EQ(*row.Residual, steps[i + 1].Deviation);
    } else {
      EXPECT_EQ(row.Residual.has_value(), c.LastHasResidual);
    }
    if (i == 0 || steps[i - 1].Deviation == 0) {
      EXPECT_FALSE(row.Ratio);
    } else {
      ASSERT_TRUE(row.Ratio);
      EXPECT_EQ(*row.Ratio, steps[i].Deviation / steps[i - 1].Deviation);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TableRows, testing::ValuesIn(RunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TBoundCase {
  const char* Name;
  TMethod Method;
  equation::proof::TVerdict Condition;
  std::optional<double> Q;
  bool HasBound;
};

void PrintTo(const TBoundCase& row, std::ostream* out) { *out << row.Name; }

const TBoundCase BoundCases[] = {
    {"ProvenCondition", TMethod::Simple, equation::proof::TVerdict::Proven, 0.5, true},
    {"ProvenForRelaxation", TMethod::Relaxation, equation::proof::TVerdict::Proven, 0.25, true},
    {"ZeroQ", TMethod::Simple, equation::proof::TVerdict::Proven, 0.0, true},
    {"ConditionNotProven", TMethod::Simple, equation::proof::TVerdict::NotProven, 0.5, false},
    {"ConditionDisproved", TMethod::Simple, equation::proof::TVerdict::Disproved, 0.5, false},
    {"NoUpperBound", TMethod::Simple, equation::proof::TVerdict::Proven, std::nullopt, false},
    // Steffensen's analysis proves things of phi, not of its own map.
    {"Steffensen", TMethod::Steffensen, equation::proof::TVerdict::Proven, 0.5, false},
    // So does Newton's.
    {"Newton", TMethod::Newton, equation::proof::TVerdict::Proven, 0.5, false},
};

class TableBound : public testing::TestWithParam<TBoundCase> {};

TEST_P(TableBound, IsShownOnlyWhereQIsProvenOfTheIteratedMap) {
  const TBoundCase& c = GetParam();
  const TStatedAnalyser analyser(c.Condition, c.Q);
  const TIterationTable table(Press(equation::TEquationChoice{"cos(x)", c.Method, "10000", "0.5"},
                                    {"0", "1", "1E-6", "1"}, analyser));
  ASSERT_GE(table.RowCount(), 2U);
  EXPECT_EQ(table.Q().has_value(), c.HasBound);
  EXPECT_EQ(table.Columns().size(), c.HasBound ? 7U : 6U);
  EXPECT_EQ(table.Columns().back() == TTableColumn::Bound, c.HasBound);
  for (std::size_t i = 0; i < table.RowCount(); ++i) {
    const equation::TTableRow row = table.Row(i);
    ASSERT_EQ(row.Bound.has_value(), c.HasBound);
    if (c.HasBound) {
      // Rounded up, and by no more than a few units in the last place.
      const long double exact = static_cast<long double>(*c.Q) / (1 - *c.Q) * row.Deviation;
      EXPECT_GE(*row.Bound, exact);
      EXPECT_LE(*row.Bound, exact * (1 + 1e-15L) + 1e-300L);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Analyses, TableBound, testing::ValuesIn(BoundCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TableCells, WriteTheReportsDigitsOrEveryDigitWithTheSeparator) {
  const TIterationTable table(Press(std::nullopt, {"0", "10", "0.01", "5"}, NothingProven));
  const equation::TTableRow first = table.Row(0);
  EXPECT_EQ(equation::FormatCell(first, TTableColumn::Step, TDigits::Every, Comma), "1");
  EXPECT_EQ(equation::FormatCell(first, TTableColumn::Next, TDigits::AsReport, Comma), "5,2");
  EXPECT_EQ(equation::FormatCell(first, TTableColumn::Deviation, TDigits::AsReport, Dot), "0.2");
  EXPECT_EQ(equation::FormatCell(first, TTableColumn::Deviation, TDigits::Every, Comma),
            "0,20000000000000018");
  EXPECT_EQ(equation::FormatCell(first, TTableColumn::Ratio, TDigits::Every, Dot), "");
  EXPECT_EQ(equation::FormatShortest(1e-300, Comma), "1e-300");
  // Every digit reads back to the same double.
  for (std::size_t i = 0; i < table.RowCount(); ++i) {
    const equation::TTableRow row = table.Row(i);
    EXPECT_EQ(std::stod(equation::FormatCell(row, TTableColumn::Next, TDigits::Every, Dot)),
              row.Next);
  }
}

}  // namespace
