#include "equation/departure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "equation/analysis.h"
#include "equation/equation_command.h"
#include "equation/formula.h"
#include "equation/press.h"
#include "recording_analyser.h"
#include "recording_view.h"
#include "rootfinder/errors.h"

namespace {

using equation::TMethod;
using rootfinder::TDecimalSeparator;

struct TDepartureCase {
  const char* Name;
  equation::TEquationChoice Choice;
  std::array<std::string, 4> Fields;
  // The lines the analysis ends with after "|φ′(xn)|…", with the separator
  // ','; none for a run that did not leave.
  std::vector<std::string> Lines;
};

const std::string Converge = "релаксация, метод Стеффенсена или метод Ньютона могут сойтись";

const TDepartureCase DepartureCases[] = {
    {"DrivenOutAboveTheRoot",
     {"(x^2+2)/3"},
     {"1,5", "3", "0,001", "2,1"},
     {"Итерации вышли за [a, b] на шаге 7: x = 3,328455",
      "|φ′(x)| = 1,883893 > 1 при x = 2,825839 (x0 итерации 7): простая итерация здесь "
      "расходится; " +
          Converge}},
    // Driven away from the root at 1.512 towards the one at 0.619 below a:
    // the steepest of the last three iterates is the earliest.
    {"DrivenOutBelowTheRoot",
     {"exp(x)/3"},
     {"1", "2", "0,001", "1,5"},
     {"Итерации вышли за [a, b] на шаге 11: x = 0,9817139",
      "|φ′(x)| = 1,175719 > 1 при x = 1,260492 (x0 итерации 9): простая итерация здесь "
      "расходится; " +
          Converge}},
    {"LeavesWhereTheMapContracts",
     {"x/2"},
     {"1", "2", "0,001", "1,5"},
     {"Итерации вышли за [a, b] на шаге 1: x = 0,75"}},
    {"StartsOutside",
     {"x/2"},
     {"1", "2", "0,001", "5"},
     {"Итерации вышли за [a, b] на шаге 1: x = 2,5 (начало x0 тоже вне [a, b])"}},
    {"RelaxationNamesTheMapItIterates",
     {"exp(x)/3", TMethod::Relaxation, "10000", "0,5"},
     {"1", "2", "0,001", "1,6"},
     {"Итерации вышли за [a, b] на шаге 6: x = 2,007917",
      "|1 − λ + λφ′(x)| = 1,575598 > 1 при x = 1,864637 (x0 итерации 6): релаксация с λ = 0,5 "
      "здесь расходится; другое λ, метод Стеффенсена или метод Ньютона могут сойтись"}},
    {"SteffensenOnlySaysWhereItLeft",
     {"(x^2+2)/3", TMethod::Steffensen},
     {"2,1", "3", "0,001", "2,9"},
     {"Итерации вышли за [a, b] на шаге 3: x = 2,014186"}},
    {"NewtonOnlySaysWhereItLeft",
     {"(x^2+2)/3", TMethod::Newton},
     {"2,1", "3", "0,001", "2,9"},
     {"Итерации вышли за [a, b] на шаге 2: x = 2,053014"}},
    {"ConvergedRunsDidNotLeave", {"cos(x)"}, {"0", "1", "0,000001", "1"}, {}},
    {"RelaxationThatConverges",
     {"(x^2+2)/3", TMethod::Relaxation, "10000", "-1"},
     {"1,5", "3", "0,001", "2,1"},
     {}},
    {"TheStepBoundIsNoDeparture", {"cos(x)", TMethod::Simple, "3"}, {"0", "1", "-1", "1"}, {}},
};

class DepartureTest : public testing::TestWithParam<TDepartureCase> {};

TEST_P(DepartureTest, TheAnalysisSaysWhereTheRunLeftAndWhy) {
  const TDepartureCase& row = GetParam();
  const TDecimalSeparator comma(U',');
  TRecordingView view(row.Fields);
  // The press's own analysis, as the window and the companion show it; the
  // step bound's row fails, and the steps before it are analysed.
  const TRecordingAnalyser analyser;
  const equation::TPress press = equation::PressEquation(view, row.Choice, comma, analyser);
  ASSERT_NE(press.Equation, nullptr);
  ASSERT_TRUE(press.Analysis);
  const equation::TConvergenceAnalysis& analysis = *press.Analysis;
  EXPECT_EQ(analysis.Departure.has_value(), !row.Lines.empty());
  if (!row.Lines.empty()) {
    // The result stays the one the run ends with.
    EXPECT_EQ(view.Result, "На заданном интервале корня нет");
    EXPECT_EQ(press.Run.Ending, view.Result);
  }
  const std::vector<std::string> lines = equation::FormatAnalysis(analysis, comma);
  // The departure's lines close the analysis, after what was proven (here:
  // nothing, the analyser proves nothing).
  const auto last = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Анализ не выполнен");
  });
  ASSERT_NE(last, lines.end());
  EXPECT_EQ(std::vector<std::string>(last + 1, lines.end()), row.Lines);
}

INSTANTIATE_TEST_SUITE_P(Rows, DepartureTest, testing::ValuesIn(DepartureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A slope the report would round to 1 is not called steeper than 1.
TEST(Departure, ASlopeThatReadsAsOneIsNotSteep) {
  const TDecimalSeparator dot;
  const auto equation = std::make_shared<const equation::TEquationRun>(
      equation::TEquationRun{equation::TFormula::Read("1.00000001*x", dot), TMethod::Simple, {}});
  const rootfinder::TIterationInput input{0, 1, 0.001, 0.5};
  const std::vector<rootfinder::TIterationStep> steps = {{1, 0.5, 1.5, 1}};
  const auto departure = equation::FindDeparture(*equation, input, steps);
  ASSERT_TRUE(departure.has_value());
  EXPECT_FALSE(departure->Steep.has_value());
  const auto steeper = std::make_shared<const equation::TEquationRun>(
      equation::TEquationRun{equation::TFormula::Read("1.000001*x", dot), TMethod::Simple, {}});
  ASSERT_TRUE(equation::FindDeparture(*steeper, input, steps)->Steep.has_value());
}

}  // namespace
