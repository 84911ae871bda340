// A press as one value: what PressBuiltIn and PressEquation record of a
// press that succeeded, failed at a field or failed in its run; that the
// view sees only what the command shows it; and that the analysis is there
// exactly for a press of the own equation whose run began; and that a press
// made again from another start value is the press of those fields.

#include "equation/press.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compute_rows.h"
#include "equation/analysis.h"
#include "recording_analyser.h"
#include "recording_view.h"

namespace {

using equation::TEquationChoice;
using equation::TMethod;
using equation::TPress;

const rootfinder::TDecimalSeparator Dot;

struct TPressCase {
  const char* Name;
  // The own equation's choice, or none for the built-in command.
  std::optional<TEquationChoice> Choice;
  std::array<std::string, 4> Fields;
  const char* Ending;  // the result text, or the error's message
  bool Failed;
  bool Begun;
  std::size_t Steps;
  std::size_t FieldsRead;
};

const std::array<std::string, 4> WorkedExample = {"0", "10", "0.01", "5"};
const std::array<std::string, 4> Cosine = {"0", "1", "1E-6", "1"};
const TEquationChoice CosineChoice{"cos(x)"};

const TPressCase PressCases[] = {
    {"BuiltInResult", std::nullopt, WorkedExample, "x=5.984703", false, true, 12, 4},
    {"BuiltInFieldFails",
     std::nullopt,
     {"0", "ten", "0.01", "5"},
     "'ten' is not a valid floating point value",
     true,
     false,
     0,
     2},
    {"BuiltInFailsAtTheFirstStep",
     std::nullopt,
     {"0", "10", "0.01", "0"},
     "Floating point division by zero",
     true,
     true,
     0,
     4},
    {"BuiltInFailsMidRun",
     std::nullopt,
     {"0", "10", "-1", "5"},
     "Заданная погрешность не достигнута за 10000 итераций",
     true,
     true,
     10000,
     4},
    {"OwnResult", CosineChoice, Cosine, "x=0.7390855", false, true, 34, 4},
    {"OwnNoRoot",
     TEquationChoice{"2*x"},
     {"0", "10", "0.01", "3"},
     "На заданном интервале корня нет",
     false,
     true,
     2,
     4},
    {"OwnFormulaFails", TEquationChoice{"cos("}, Cosine,
     "Ошибка в формуле: ожидалось число или «(» (позиция 5)", true, false, 0, 0},
    {"OwnFieldFails",
     CosineChoice,
     {"0", "1", "abc", "1"},
     "'abc' is not a valid floating point value",
     true,
     false,
     0,
     3},
    {"OwnStepBoundFails", TEquationChoice{"cos(x)", TMethod::Simple, "0"}, Cosine,
     "Наибольшее число шагов должно быть целым числом от 1 до 1000000", true, false, 0, 4},
    {"OwnFailsMidRun", TEquationChoice{"sqrt(x - 0.9)"}, Cosine,
     "Недопустимая операция: sqrt(x - 0.9) при x = 0.3162278", true, true, 1, 4},
    {"NewtonResult", TEquationChoice{"cos(x)", TMethod::Newton}, Cosine, "x=0.7390851", false, true,
     4, 4},
    // Its run began: the flat tangent at x0 fails it before a step.
    {"NewtonFailsAtItsFlatTangent", TEquationChoice{"x^2/2 + 1", TMethod::Newton}, Cosine,
     "Деление на ноль в шаге метода Ньютона: f′(x) = 1 − φ′(x) = 0 при x = 1", true, true, 0, 4},
    {"OwnStepBoundReached", TEquationChoice{"cos(x)", TMethod::Simple, "3"}, Cosine,
     "Заданная погрешность не достигнута за 3 итерации", true, true, 3, 4},
};

void PrintTo(const TPressCase& row, std::ostream* out) { *out << row.Name; }

TPress PressOf(TRecordingView& view, const TPressCase& row, const TRecordingAnalyser& analyser) {
  return row.Choice ? equation::PressEquation(view, *row.Choice, Dot, analyser)
                    : equation::PressBuiltIn(view, Dot);
}

class PressTest : public testing::TestWithParam<TPressCase> {};

TEST_P(PressTest, RecordsHowThePressEnded) {
  const TPressCase& row = GetParam();
  TRecordingView view(row.Fields);
  const TRecordingAnalyser analyser;
  const TPress press = PressOf(view, row, analyser);
  const rootfinder::TIterationRecord& run = press.Run;
  EXPECT_EQ(run.Ending, row.Ending);
  EXPECT_EQ(run.Failed, row.Failed);
  EXPECT_EQ(run.Begun, row.Begun);
  EXPECT_EQ(run.Steps.size(), row.Steps);
  EXPECT_EQ(run.Outcome.has_value(), !row.Failed);
  if (row.Begun) {
    EXPECT_EQ(run.Input.StartValue, std::stod(row.Fields[3]));
  }
  // The own equation's press holds its equation once its run has begun.
  EXPECT_EQ(press.Equation != nullptr, row.Choice.has_value() && row.Begun);
  if (press.Equation != nullptr) {
    EXPECT_EQ(press.Equation->Phi.Text(), row.Choice->Formula);
  }

  // The press keeps the fields the command read, as the view gave them, and
  // the own equation's settings as typed.
  for (std::size_t i = 0; i < press.Fields.size(); ++i) {
    EXPECT_EQ(press.Fields[i],
              i < row.FieldsRead ? std::optional<std::string>(row.Fields[i]) : std::nullopt)
        << i;
  }
  ASSERT_EQ(press.Choice.has_value(), row.Choice.has_value());
  if (press.Choice) {
    EXPECT_EQ(press.Choice->Formula, row.Choice->Formula);
    EXPECT_EQ(press.Choice->MaxSteps, row.Choice->MaxSteps);
    EXPECT_EQ(press.Choice->Lambda, row.Choice->Lambda);
  }

  // The view saw the command's effects and nothing of the failure: the
  // result label keeps its text, the lines made before the error stay.
  std::vector<std::string> calls = {"clear"};
  for (std::size_t i = 0; i < row.FieldsRead; ++i) {
    calls.push_back("read " + std::to_string(i));
  }
  calls.insert(calls.end(), row.Steps, "append");
  if (!row.Failed) {
    calls.emplace_back("result");
  }
  EXPECT_EQ(view.Calls, calls);
  EXPECT_EQ(view.Result, row.Failed ? "Label4" : row.Ending);
  ASSERT_EQ(view.Report.size(), run.Steps.size());
  for (std::size_t i = 0; i < run.Steps.size(); ++i) {
    EXPECT_EQ(view.Report[i], rootfinder::FormatStepLine(run.Steps[i], Dot)) << i;
  }
}

// The analysis is the analyser's, of the press's equation and whole run,
// made once for every press of the own equation that began, and for no
// other.
TEST_P(PressTest, HoldsTheAnalysisExactlyForAnOwnEquationThatBegan) {
  const TPressCase& row = GetParam();
  TRecordingView view(row.Fields);
  const TRecordingAnalyser analyser;
  const TPress press = PressOf(view, row, analyser);
  const bool analysed = row.Choice.has_value() && row.Begun;
  ASSERT_EQ(press.Analysis.has_value(), analysed);
  ASSERT_EQ(analyser.Calls.size(), analysed ? 1U : 0U);
  if (analysed) {
    EXPECT_EQ(analyser.Calls[0].Formula, row.Choice->Formula);
    EXPECT_EQ(analyser.Calls[0].Steps, row.Steps);
    EXPECT_EQ(press.Analysis->Unavailable, "нет доказательств в тесте");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PressTest, testing::ValuesIn(PressCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run that leaves [a, b] is analysed with its departure, which an analysis
// of phi alone never has.
// Where the formula's error lies is kept for a formula that could not be
// read, at the place its message names; no other failure has one.
TEST(Press, KeepsWhereTheFormulaCouldNotBeRead) {
  struct TCase {
    const char* Formula;
    std::array<std::string, 4> Fields;
    std::optional<equation::TFormulaPlace> Place;
  };
  const TCase cases[] = {
      {"cos(", Cosine, equation::TFormulaPlace{5, 0}},
      {"−x + foo(x)", Cosine, equation::TFormulaPlace{6, 3}},
      {"x))", Cosine, equation::TFormulaPlace{2, 1}},
      {"", Cosine, std::nullopt},  // «формула пуста» names no place
      {"cos(x)", {"0", "1", "abc", "1"}, std::nullopt},
      {"sqrt(x - 0.9)", Cosine, std::nullopt},
  };
  for (const TCase& row : cases) {
    TRecordingView view(row.Fields);
    const TRecordingAnalyser analyser;
    const TPress press = equation::PressEquation(view, TEquationChoice{row.Formula}, Dot, analyser);
    EXPECT_TRUE(press.Run.Failed) << row.Formula;
    EXPECT_EQ(press.FormulaErrorPlace, row.Place) << row.Formula;
  }
}

TEST(Press, TheAnalysisOfARunThatLeftSaysWhere) {
  TRecordingView view({"0", "10", "0.01", "3"});
  const TRecordingAnalyser analyser;
  const TPress press = equation::PressEquation(view, {"10 - 24/x"}, Dot, analyser);
  ASSERT_EQ(press.Run.Ending, "На заданном интервале корня нет");
  ASSERT_TRUE(press.Analysis);
  ASSERT_TRUE(press.Analysis->Departure);
  EXPECT_EQ(press.Analysis->Departure->Step, 2);
}

// Every shared press of the built-in command leaves what the command's own
// row says, the error caught into the press.
class PressRowTest : public testing::TestWithParam<TComputeRow> {};

TEST_P(PressRowTest, EndsAsTheRowEnds) {
  const TComputeRow& row = GetParam();
  TRecordingView view({row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]});
  const TPress press =
      equation::PressBuiltIn(view, row.Comma ? rootfinder::TDecimalSeparator(U',') : Dot);
  EXPECT_EQ(press.Run.Failed, row.Error != nullptr);
  EXPECT_EQ(press.Run.Ending, row.Error != nullptr ? row.Error : row.Result);
  EXPECT_EQ(press.Run.Steps.size(), static_cast<std::size_t>(row.ReportLines));
  EXPECT_EQ(press.Equation, nullptr);
  EXPECT_FALSE(press.Analysis);
}

INSTANTIATE_TEST_SUITE_P(Rows, PressRowTest, testing::ValuesIn(ComputeRows),
                         [](const auto& info) { return std::string(info.param.Name); });

// What PressWithStart is checked against: the press its command makes of the
// same fields typed with that start value.
void ExpectSamePress(const TPress& press, const TPress& typed, const std::string& where) {
  const rootfinder::TIterationRecord& run = press.Run;
  const rootfinder::TIterationRecord& expected = typed.Run;
  EXPECT_EQ(run.Ending, expected.Ending) << where;
  EXPECT_EQ(run.Failed, expected.Failed) << where;
  EXPECT_EQ(run.Begun, expected.Begun) << where;
  EXPECT_EQ(run.Outcome.has_value(), expected.Outcome.has_value()) << where;
  EXPECT_EQ(run.Input.StartValue, expected.Input.StartValue) << where;
  ASSERT_EQ(run.Steps.size(), expected.Steps.size()) << where;
  for (std::size_t i = 0; i < run.Steps.size(); ++i) {
    EXPECT_EQ(run.Steps[i].X0, expected.Steps[i].X0) << where << ", step " << i + 1;
    EXPECT_EQ(run.Steps[i].X1, expected.Steps[i].X1) << where << ", step " << i + 1;
  }
  EXPECT_EQ(press.Fields, typed.Fields) << where;
  EXPECT_EQ(press.Choice.has_value(), typed.Choice.has_value()) << where;
  EXPECT_EQ(press.Equation != nullptr, typed.Equation != nullptr) << where;
  EXPECT_EQ(press.FormulaErrorPlace, typed.FormulaErrorPlace) << where;
}

// A press made again from another start value is the press the same fields
// make with that start typed: for the built-in and the own equation (its
// method and lambda kept), for starts that succeed, leave [a, b], divide by
// zero, overflow, make a formula fail or are no number at all, and for a
// press that failed before its start was read.
TEST(PressWithStart, IsThePressOfTheFieldsWithThatStart) {
  struct TCase {
    const char* Name;
    std::optional<TEquationChoice> Choice;
    std::array<std::string, 4> Fields;
  };
  const TEquationChoice relaxed{"cos(x)", TMethod::Relaxation, "10000", "0.3"};
  const TCase froms[] = {
      {"BuiltIn", std::nullopt, WorkedExample},
      {"BuiltInFailedAtItsInterval", std::nullopt, {"0", "ten", "0.01", "5"}},
      {"Own", CosineChoice, Cosine},
      {"Relaxation", relaxed, Cosine},
      {"OwnRootOfAFormulaThatFails", TEquationChoice{"sqrt(x - 0.9)"}, Cosine},
      {"OwnFormulaUnread", TEquationChoice{"cos("}, Cosine},
  };
  const std::string starts[] = {"5.5",    "0",    "4",   "-3",  "11", "1E300",
                                "1E-310", "0.95", "0.5", "abc", ""};
  for (const TCase& from : froms) {
    TRecordingView fromView(from.Fields);
    const TRecordingAnalyser analyser;
    const TPress original = from.Choice
                                ? equation::PressEquation(fromView, *from.Choice, Dot, analyser)
                                : equation::PressBuiltIn(fromView, Dot);
    for (const std::string& start : starts) {
      const std::string where = std::string(from.Name) + " from \"" + start + "\"";
      std::array<std::string, 4> fields = from.Fields;
      fields[3] = start;
      TRecordingView typedView(fields);
      const TRecordingAnalyser typedAnalyser;
      const TPress typed =
          from.Choice ? equation::PressEquation(typedView, *from.Choice, Dot, typedAnalyser)
                      : equation::PressBuiltIn(typedView, Dot);

      const TRecordingAnalyser pressAnalyser;
      const TPress press = equation::PressWithStart(original, start, Dot, &pressAnalyser);
      ExpectSamePress(press, typed, where);
      EXPECT_EQ(press.Analysis.has_value(), typed.Analysis.has_value()) << where;
      EXPECT_EQ(pressAnalyser.Calls.size(), typedAnalyser.Calls.size()) << where;
      if (press.Choice) {
        EXPECT_EQ(press.Choice->Method, from.Choice->Method) << where;
        EXPECT_EQ(press.Choice->Lambda, from.Choice->Lambda) << where;
      }

      // Without an analyser the same press, not analysed.
      const TPress frame = equation::PressWithStart(original, start, Dot, nullptr);
      ExpectSamePress(frame, typed, where + " (not analysed)");
      EXPECT_FALSE(frame.Analysis) << where;
    }
  }
}

// The start is read with the separator given, like the other fields.
TEST(PressWithStart, ReadsTheFieldsWithTheSeparatorGiven) {
  const rootfinder::TDecimalSeparator comma(U',');
  TRecordingView view({"0", "10", "0,01", "5"});
  const TPress original = equation::PressBuiltIn(view, comma);
  ASSERT_FALSE(original.Run.Failed);
  const TPress press = equation::PressWithStart(original, "5,5", comma, nullptr);
  EXPECT_FALSE(press.Run.Failed) << press.Run.Ending;
  EXPECT_EQ(press.Run.Input.StartValue, 5.5);
  EXPECT_EQ(press.Fields[3], "5,5");
  EXPECT_TRUE(equation::PressWithStart(original, "5.5", comma, nullptr).Run.Failed);
}

}  // namespace
