// The methods compared on one equation, with the proofs' analyser: each
// row's steps and outcome, and |x - x*| bounded only where a root is proven,
// by a bound that holds.

#include "equation/comparison.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "equation/proof/analyse.h"
#include "fields_view.h"

namespace {

using equation::TComparison;
using equation::TEquationChoice;

const rootfinder::TDecimalSeparator Comma(U',');

TComparison Compare(const TEquationChoice& choice, std::array<std::string, 4> fields) {
  const TFieldsView view(std::move(fields));
  return equation::CompareMethods(view, choice, Comma, equation::proof::ProvenAnalyser());
}

// A row as the table shows it; Root is the root the row's x must lie near
// (none for a row without an answer in [a, b]).
struct TExpectedRow {
  const char* Name;
  int Steps;
  std::string Outcome;
  std::optional<double> Root;
};

struct TComparisonCase {
  const char* Name;
  TEquationChoice Choice;
  std::array<std::string, 4> Fields;
  double Root;  // the root proven, the double nearest it
  std::vector<TExpectedRow> Rows;
};

void PrintTo(const TComparisonCase& row, std::ostream* out) { *out << row.Name; }

const double CosineRoot = 0.7390851332151607;
const std::string Converged = "сошёлся";
const std::string NoRoot = "На заданном интервале корня нет";
const std::string AtZero = "ошибка: Деление на ноль: 24/x при x = 0";

const TComparisonCase ComparisonCases[] = {
    // Every method reaches the root of cos(x) = x; the simple iteration
    // needs the most steps, Newton's and Steffensen's the fewest.
    {"Cosine",
     {"cos(x)", equation::TMethod::Simple, "10000", "0,5"},
     {"0", "1", "1e-6", "1"},
     CosineRoot,
     {{"простая итерация", 34, Converged, CosineRoot},
      {"релаксация, λ = 0,5", 8, Converged, CosineRoot},
      {"метод Стеффенсена", 4, Converged, CosineRoot},
      {"метод Ньютона", 4, Converged, CosineRoot},
      // (1 - 0) / 2^20 <= 2e-6 first at n = 20.
      {"деление пополам", 20, Converged, CosineRoot}}},
    // The worked example: phi(0) fails, so bisection on [0; 10] cannot
    // start; Newton's first step from 5, where f' = 1 - 24/25 is small,
    // reaches 10, and comes back to 6.
    {"WorkedExample",
     {"10 - 24/x", equation::TMethod::Steffensen, "10000", "0,5"},
     {"0", "10", "0,01", "5"},
     6,
     {{"простая итерация", 12, Converged, 6},
      {"релаксация, λ = 0,5", 20, Converged, 6},
      {"метод Стеффенсена", 4, Converged, 6},
      {"метод Ньютона", 5, Converged, 6},
      {"деление пополам", 0, AtZero, std::nullopt}}},
    // From 3,9 the simple iteration and relaxation flee the root 4, where
    // phi' = 3/2, and leave [0; 10] below 0; Steffensen's and Newton's
    // methods reach it.
    {"DivergingFromNearFour",
     {"10 - 24/x", equation::TMethod::Simple, "10000", "0,5"},
     {"0", "10", "0,01", "3,9"},
     4,
     {{"простая итерация", 7, NoRoot, std::nullopt},
      {"релаксация, λ = 0,5", 11, NoRoot, std::nullopt},
      {"метод Стеффенсена", 3, Converged, 4},
      {"метод Ньютона", 2, Converged, 4},
      {"деление пополам", 0, AtZero, std::nullopt}}},
};

class ComparisonTest : public testing::TestWithParam<TComparisonCase> {};

TEST_P(ComparisonTest, RowsShowEachMethodsRunAndABoundThatHolds) {
  const TComparisonCase& c = GetParam();
  const TComparison comparison = Compare(c.Choice, c.Fields);
  ASSERT_FALSE(comparison.Error) << *comparison.Error;
  ASSERT_EQ(comparison.Rows.size(), c.Rows.size());
  // The proven enclosure holds the root, and comes from a row that
  // converged.
  ASSERT_TRUE(comparison.Root);
  EXPECT_LE(comparison.Root->Low, c.Root);
  EXPECT_GE(comparison.Root->High, c.Root);
  EXPECT_EQ(comparison.Rows[comparison.Root->Row].Outcome, equation::TRowOutcome::Converged);
  const double width = comparison.Root->High - comparison.Root->Low;
  for (std::size_t i = 0; i < c.Rows.size(); ++i) {
    const TExpectedRow& expected = c.Rows[i];
    const equation::TComparisonRow& row = comparison.Rows[i];
    SCOPED_TRACE(expected.Name);
    const std::vector<std::string> cells = equation::FormatComparisonRow(row, Comma);
    ASSERT_EQ(cells.size(), equation::ComparisonHeaders().size());
    EXPECT_EQ(cells[0], expected.Name);
    EXPECT_EQ(cells[1], std::to_string(expected.Steps));
    EXPECT_EQ(cells[5], expected.Outcome);
    EXPECT_EQ(row.Error.has_value(), expected.Root.has_value());
    if (expected.Root) {
      ASSERT_TRUE(row.X());
      // The bound holds for the true root, and exceeds the true distance by
      // no more than the enclosure's width (and the rounding up).
      const double distance = std::fabs(*row.X() - *expected.Root);
      EXPECT_LE(distance, *row.Error);
      EXPECT_LE(*row.Error, (distance + width) * (1 + 1e-15) + 1e-300);
      EXPECT_FALSE(cells[4].empty());
    } else {
      EXPECT_TRUE(cells[4].empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ComparisonTest, testing::ValuesIn(ComparisonCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Comparison, TheRootLineNamesTheRowThatProvedIt) {
  const TComparison comparison =
      Compare({"cos(x)", equation::TMethod::Simple, "10000", "0,5"}, {"0", "1", "1e-6", "1"});
  EXPECT_EQ(equation::FormatComparedRoot(comparison, Comma),
            "x* ∈ [0,73908513321516056; 0,7390851332151607] (доказано анализом строки «простая "
            "итерация»)");
}

// What every row reads ends the comparison, as it ends a press; lambda and
// the step bound's limit are one row's failure, or each row's outcome.
TEST(Comparison, AFieldsErrorEndsItAndARowsErrorEndsThatRow) {
  const std::array<std::string, 4> fields = {"0", "1", "1e-6", "1"};
  const TComparison badFormula = Compare({"cos(", equation::TMethod::Simple}, fields);
  EXPECT_TRUE(badFormula.Rows.empty());
  EXPECT_EQ(badFormula.Error, "Ошибка в формуле: ожидалось число или «(» (позиция 5)");
  const TComparison badField = Compare({"cos(x)"}, {"0", "abc", "1e-6", "1"});
  EXPECT_TRUE(badField.Rows.empty());
  EXPECT_EQ(badField.Error, "'abc' is not a valid floating point value");
  const TComparison badBound = Compare({"cos(x)", equation::TMethod::Simple, "0"}, fields);
  EXPECT_TRUE(badBound.Rows.empty());
  EXPECT_EQ(badBound.Error, "Наибольшее число шагов должно быть целым числом от 1 до 1000000");

  const TComparison badLambda =
      Compare({"cos(x)", equation::TMethod::Simple, "10000", "0"}, fields);
  ASSERT_FALSE(badLambda.Error);
  ASSERT_EQ(badLambda.Rows.size(), 5U);
  for (const equation::TComparisonRow& row : badLambda.Rows) {
    const std::string outcome = equation::FormatComparisonRow(row, Comma)[5];
    EXPECT_EQ(outcome, row.Method == equation::TMethod::Relaxation
                           ? "ошибка: Параметр релаксации λ должен быть конечным числом, не "
                             "равным 0"
                           : "сошёлся")
        << row.Name;
  }

  const TComparison capped = Compare({"cos(x)", equation::TMethod::Simple, "5", "0,5"}, fields);
  ASSERT_EQ(capped.Rows.size(), 5U);
  // Steffensen's and Newton's methods need 4 steps, the others more.
  for (const equation::TComparisonRow& row : capped.Rows) {
    const bool fast =
        row.Method == equation::TMethod::Steffensen || row.Method == equation::TMethod::Newton;
    EXPECT_EQ(equation::FormatComparisonRow(row, Comma)[5],
              fast ? "сошёлся" : "достигнуто наибольшее число шагов")
        << row.Name;
    EXPECT_EQ(row.Run.Steps.size(), fast ? 4U : 5U) << row.Name;
  }
}

}  // namespace
