/*
 * Drives the own-equation command and the built-in command through recording views and checks what
 * each press leaves behind. A recorder ties a view to a press, so the view can note how far the
 * run record has been filled when a line or the result arrives. The shared rows go through both
 * commands, which must agree. The error rows must end before a run begins, and the method rows
 * replay each recorded step through the equation the press kept. The last tests cover the ends of
 * the step bound and the map used after its run.
 */
#include "equation/equation_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "compute_rows.h"
#include "equation/press.h"
#include "exact_double.h"
#include "own_equation_errors.h"
#include "recording_view.h"
#include "rootfinder/errors.h"
#include "thrown_failure.h"

namespace {

using equation::ExecuteEquationCommand;
using equation::TEquationChoice;
using equation::TEquationRun;
using equation::TMethod;
using rootfinder::TDecimalSeparator;

// Default-constructed, the separator is the dot, so presses made with it print numbers such as
// 0.7701512.
const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');

// The built-in command's recording view, told of the press it fills, and
// that press.
struct TEquationRecorder {
  // The body runs after both members are constructed, so the address stored in Inner is that of a
  // live record even though Press is declared after Inner.
  explicit TEquationRecorder(std::array<std::string, 4> fields) : Inner(std::move(fields)) {
    Inner.Record = &Press.Run;
  }
  // Inner holds a pointer into this object's own Press. A copy would keep pointing at the record
  // of the object it was copied from, so copying is ruled out, and with it the implicit move.
  TEquationRecorder(const TEquationRecorder&) = delete;
  TEquationRecorder& operator=(const TEquationRecorder&) = delete;

  // A press of the own-equation command.
  void Execute(const TEquationChoice& choice, const TDecimalSeparator& separator) {
    // The command writes into Press as it goes, so after a throw the tests can still see how far
    // the press came.
    ExecuteEquationCommand(Inner, choice, separator, Press);
  }
  // A press of the built-in command, into the press's record.
  void ExecuteBuiltIn(const TDecimalSeparator& separator) {
    // Only the record is handed over, so Press.Equation stays null on this path. The comparison
    // therefore sets the other side's equation against this side's Run.Begun.
    rootfinder::ExecuteComputeCommand(Inner, separator, Press.Run);
  }

  TRecordingView Inner;
  equation::TPress Press;
};

// The message of the error a press ends with, with its class; empty on success.
std::array<std::string, 4> Fields(const TComputeRow& row) {
  // The order is that of the view's reads 0 to 3: the two ends of the interval, the tolerance,
  // then the start value.
  return {row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]};
}

// THE SHARED PRESSES, WITH THE BUILT-IN FORMULA

// The built-in formula, which the command steps with Phi itself, and a
// spelling of the same values that the formula's interpreter evaluates.
const char* const SameFormulas[] = {"10 - 24/x", "0 + 10 - 24/x"};

// Guards the premise of the rows below. If the second spelling were also taken as built-in, the
// interpreter would not be compared with Phi at all.
TEST(EquationCommand, OnlyTheFirstSpellingIsTheBuiltInFormula) {
  EXPECT_TRUE(equation::TFormula::Read(SameFormulas[0], Dot).IsBuiltIn());
  EXPECT_FALSE(equation::TFormula::Read(SameFormulas[1], Dot).IsBuiltIn());
}

// A failure text is the class name, a colon with a space, then the message. An empty text has no
// colon, so find gives npos and substr returns the empty string, which makes two successful runs
// compare equal.
std::string ClassOf(const std::string& failure) { return failure.substr(0, failure.find(": ")); }

// The parameter pairs a shared row with a spelling of the formula, so each row is run once through
// Phi and once through the interpreter.
class EquationRowTest : public testing::TestWithParam<std::tuple<TComputeRow, const char*>> {};

// Presses both commands with the same fields, first checking the own-equation press against the
// row and then against the built-in press. The messages are checked separately for each command,
// because the own-equation command may word an error differently, while the error classes must
// match.
TEST_P(EquationRowTest, LeavesWhatTheBuiltInCommandLeaves) {
  const auto& [row, formula] = GetParam();
  const TDecimalSeparator& separator = row.Comma ? Comma : Dot;
  TEquationRecorder own(Fields(row));
  const std::string ownFailure = ThrownFailure([&] { own.Execute({formula}, separator); });
  // The check for an empty text has to come first: npos + 2 wraps round to 1, which lies past the
  // end of an empty string, and substr would throw std::out_of_range.
  EXPECT_EQ(ownFailure.empty() ? "" : ownFailure.substr(ownFailure.find(": ") + 2),
            OwnEquationError(row, formula));
  // A row without a result expects Label4, the text the view still shows when the command has
  // written no result.
  EXPECT_EQ(own.Inner.Result, row.Result != nullptr ? row.Result : "Label4");
  ASSERT_EQ(own.Inner.Report.size(), static_cast<std::size_t>(row.ReportLines));
  // Rows without a report text are checked by their number of lines alone.
  if (row.Report != nullptr) {
    EXPECT_EQ(own.Inner.Report, ReportLines(row.Report));
  }

  // The same error class, the same calls in the same order as the built-in
  // command's, and the same record, filled as it goes; the press holds the
  // equation exactly when its run began.
  TEquationRecorder builtIn(Fields(row));
  const std::string builtInFailure = ThrownFailure([&] { builtIn.ExecuteBuiltIn(separator); });
  EXPECT_EQ(ClassOf(ownFailure), ClassOf(builtInFailure));
  EXPECT_EQ(builtInFailure.empty() ? "" : builtInFailure.substr(builtInFailure.find(": ") + 2),
            row.Error != nullptr ? row.Error : "");
  // The call lists hold the clear, the reads, the appended lines and the result in order, so a
  // read or a line moved to another place fails here even when the final texts agree.
  EXPECT_EQ(own.Inner.Calls, builtIn.Inner.Calls);
  const rootfinder::TIterationRecord& ownRun = own.Press.Run;
  const rootfinder::TIterationRecord& builtInRun = builtIn.Press.Run;
  EXPECT_EQ(ownRun.Begun, builtInRun.Begun);
  // The built-in side supplies the expected value: a press that fails while its input is read must
  // keep no equation, and one that fails in the middle of its steps must keep it.
  EXPECT_EQ(own.Press.Equation != nullptr, builtInRun.Begun);
  EXPECT_EQ(ownRun.Input.StartValue, builtInRun.Input.StartValue);
  // Fatal on a mismatch, because the loop below indexes both step lists by the same i.
  ASSERT_EQ(ownRun.Steps.size(), builtInRun.Steps.size());
  for (std::size_t i = 0; i < ownRun.Steps.size(); ++i) {
    EXPECT_EQ(Exact(ownRun.Steps[i].X1), Exact(builtInRun.Steps[i].X1)) << "step " << i + 1;
  }
  // StepsAtLine holds the number of recorded steps at the moment each line was appended, which
  // shows that a step is recorded before its line is shown and not after the run.
  EXPECT_EQ(own.Inner.StepsAtLine, builtIn.Inner.StepsAtLine);
  EXPECT_EQ(ownRun.Ending, builtInRun.Ending);
  EXPECT_EQ(own.Inner.EndingAtResult, builtIn.Inner.EndingAtResult);
  EXPECT_EQ(ownRun.Outcome.has_value(), builtInRun.Outcome.has_value());
  EXPECT_FALSE(own.Press.Analysis);
}

// Combine yields each row with both spellings. The names must be unique within the suite, so the
// second spelling gets a suffix.
INSTANTIATE_TEST_SUITE_P(Rows, EquationRowTest,
                         testing::Combine(testing::ValuesIn(ComputeRows),
                                          testing::ValuesIn(SameFormulas)),
                         [](const auto& info) {
                           // The comparison is between pointers, not texts. It works because the
                           // parameter is a copy of the pointer held in SameFormulas.
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) == SameFormulas[0] ? "" : "Interpreted");
                         });

// ERRORS, IN THE ORDER THEY ARE READ

struct TErrorCase {
  const char* Name;
  TEquationChoice Choice;
  std::array<std::string, 4> Fields;
  std::string Message;
  // Counts the read that fails as well: a bad third field gives 3, a bad formula gives 0, and a
  // bad step bound or lambda gives 4.
  std::size_t FieldsRead;
};

class EquationErrorTest : public testing::TestWithParam<TErrorCase> {};

// Checks both the message and how far the press got. The expected call list is built from
// FieldsRead, so a command that read one field too many before failing would not pass.
TEST_P(EquationErrorTest, EndsBeforeTheRunWithTheFirstError) {
  const TErrorCase& row = GetParam();
  TEquationRecorder view(row.Fields);
  // A leftover line makes the clearing visible: the report has to be emptied even when the
  // formula, which is read first, is already wrong.
  view.Inner.Report = {"a line from the last press"};
  try {
    view.Execute(row.Choice, Dot);
    // FAIL returns from the test, so the checks below run only after the expected error was
    // caught.
    FAIL() << "the command succeeded";
  } catch (const rootfinder::TComputeError& error) {
    EXPECT_EQ(error.Message(), row.Message);
  }
  EXPECT_TRUE(view.Inner.Report.empty());
  EXPECT_EQ(view.Inner.Result, "Label4");
  EXPECT_EQ(view.Press.Equation, nullptr);
  EXPECT_FALSE(view.Press.Run.Begun);
  // The clear comes before anything is read, and no append or result may follow the reads.
  std::vector<std::string> calls = {"clear"};
  for (std::size_t i = 0; i < row.FieldsRead; ++i) {
    calls.push_back("read " + std::to_string(i));
  }
  EXPECT_EQ(view.Inner.Calls, calls);
}

// Valid fields, so that the error of a row can come only from its choice. This constant and the
// messages below must stay above ErrorCases, which copies them: objects in one file are
// initialized in the order of their definitions.
const std::array<std::string, 4> GoodFields = {"0", "10", "0.01", "5"};
const std::string StepBoundMessage =
    "Наибольшее число шагов должно быть целым числом от 1 до 1000000";
const std::string LambdaMessage = "Параметр релаксации λ должен быть конечным числом, не равным 0";

// The choice names no lambda, and the simple method does not need one, so the step bound is the
// one thing that can fail.
TEquationChoice WithSteps(const char* steps) { return {"cos(x)", TMethod::Simple, steps}; }
// The step bound is valid here, so reading gets as far as lambda.
TEquationChoice WithLambda(const char* lambda) {
  return {"cos(x)", TMethod::Relaxation, "10000", lambda};
}

// Rows with several faults pin the order: formula, fields, step bound, lambda.
// FieldsBeforeTheStepBound has a bad tolerance, a bound of 0 and a lambda of 0, and must report
// the tolerance. The formula "10 - 24/" has 8 characters, so its missing operand is at position 9.
// A bound too large for a 64-bit integer gets the same message as 0, not an overflow.
const TErrorCase ErrorCases[] = {
    // The formula comes before every field, a bad one included.
    {"FormulaBeforeTheFields",
     {"10 - 24/", TMethod::Simple, "0", "0"},
     {"abc", "10", "0.01", "5"},
     "Ошибка в формуле: ожидалось число или «(» (позиция 9)",
     0},
    {"EmptyFormula", {""}, GoodFields, "Ошибка в формуле: формула пуста", 0},
    {"FieldsBeforeTheStepBound",
     {"cos(x)", TMethod::Relaxation, "0", "0"},
     {"0", "10", "abc", "5"},
     "'abc' is not a valid floating point value",
     3},
    {"StepBoundZero", WithSteps("0"), GoodFields, StepBoundMessage, 4},
    {"StepBoundAboveTheMost", WithSteps("1000001"), GoodFields, StepBoundMessage, 4},
    {"StepBoundHuge", WithSteps("99999999999999999999"), GoodFields, StepBoundMessage, 4},
    {"StepBoundEmpty", WithSteps(""), GoodFields, StepBoundMessage, 4},
    {"StepBoundNegative", WithSteps("-5"), GoodFields, StepBoundMessage, 4},
    {"StepBoundPlusSign", WithSteps("+5"), GoodFields, StepBoundMessage, 4},
    {"StepBoundSpaces", WithSteps(" 5"), GoodFields, StepBoundMessage, 4},
    {"StepBoundExponent", WithSteps("1e3"), GoodFields, StepBoundMessage, 4},
    {"StepBoundFraction", WithSteps("5.0"), GoodFields, StepBoundMessage, 4},
    {"StepBoundBeforeLambda",
     {"cos(x)", TMethod::Relaxation, "0", "abc"},
     GoodFields,
     StepBoundMessage,
     4},
    {"LambdaNotANumber", WithLambda("abc"), GoodFields, "'abc' is not a valid floating point value",
     4},
    {"LambdaZero", WithLambda("0"), GoodFields, LambdaMessage, 4},
    {"LambdaTooLarge", WithLambda("1E400"), GoodFields, "Floating point overflow", 4},
};

INSTANTIATE_TEST_SUITE_P(Rows, EquationErrorTest, testing::ValuesIn(ErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE METHODS ON cos(x) FROM 1 ON [0, 1], EPSILON 1E-6
// The expected lines come from an emulation of the x87 steps at 64 bits of
// significand in arbitrary-precision arithmetic, apart from the program.

struct TMethodCase {
  const char* Name;
  TEquationChoice Choice;
  bool Comma;
  // Holds the lines shown before a failure too, so a failing row may still list steps.
  std::vector<std::string> Report;
  std::string Result;  // empty when the run fails
  std::string Message;
};

class EquationMethodTest : public testing::TestWithParam<TMethodCase> {};

// Runs the choice, then checks the run from three sides: the lines shown, the recorded steps
// replayed through the equation, and the order of the calls. A failed run is not an exception to
// this, since its equation and the steps before the failure stay in the press.
TEST_P(EquationMethodTest, ReportsEveryStepOfTheMethod) {
  const TMethodCase& row = GetParam();
  const TDecimalSeparator& separator = row.Comma ? Comma : Dot;
  // The tolerance has no fraction, so its text is valid under either separator; the rows differ in
  // the case of the exponent letter.
  TEquationRecorder view({"0", "1", row.Comma ? "1e-6" : "1E-6", "1"});
  std::string message;
  try {
    view.Execute(row.Choice, separator);
  } catch (const rootfinder::TComputeError& error) {
    message = error.Message();
  }
  EXPECT_EQ(message, row.Message);
  EXPECT_EQ(view.Inner.Report, row.Report);
  EXPECT_EQ(view.Inner.Result, row.Result.empty() ? "Label4" : row.Result);

  // The press holds the equation the steps follow, and each step came into
  // it just before its line.
  const std::shared_ptr<const TEquationRun>& equation = view.Press.Equation;
  // Fatal when null, because the equation is dereferenced below. It must be there even for rows
  // that fail in their first step, since their run had begun.
  ASSERT_NE(equation, nullptr);
  EXPECT_EQ(equation->Phi.Text(), row.Choice.Formula);
  EXPECT_EQ(equation->Method, row.Choice.Method);
  // Rows that leave the bound out rely on the default text in TEquationChoice, which std::stoi
  // must be able to read.
  EXPECT_EQ(equation->Options.MaxSteps, std::stoi(row.Choice.MaxSteps));
  ASSERT_EQ(view.Press.Run.Steps.size(), row.Report.size());
  for (const rootfinder::TIterationStep& step : view.Press.Run.Steps) {
    // The map must give exactly the recorded value, not a near one, so whoever uses the equation
    // later retraces the same path.
    EXPECT_EQ(Exact(equation->Next(step.X0)), Exact(step.X1)) << "step " << step.Number;
  }
  std::vector<std::size_t> stepsAtLine;
  std::vector<std::string> calls = {"clear", "read 0", "read 1", "read 2", "read 3"};
  for (std::size_t i = 0; i < row.Report.size(); ++i) {
    calls.emplace_back("append");
    stepsAtLine.push_back(i + 1);
  }
  // A run that fails must not write a result, so its calls end with the last appended line.
  if (!row.Result.empty()) {
    calls.emplace_back("result");
  }
  EXPECT_EQ(view.Inner.Calls, calls);
  EXPECT_EQ(view.Inner.StepsAtLine, stepsAtLine);
  // Ending equals the result text and is empty for a failed run. The next check shows it was
  // already set when the view received the result.
  EXPECT_EQ(view.Press.Run.Ending, row.Result);
  EXPECT_EQ(view.Inner.EndingAtResult, row.Result);
}

// From x0 = 1 with phi(1) = 0.5403023, relaxation by 0.5 gives 1 + 0.5 * (0.5403023 - 1) =
// 0.7701512, and Newton gives 1 - 0.4596977 / 1.841471 = 0.7503639. A run goes on at an error of
// 2.885078E-6 and stops at 4.708253E-7, the first one below 1E-6. The lambda "not read" is no
// number, so a method other than relaxation that tried to read it would fail.
const TMethodCase MethodCases[] = {
    {"RelaxationByHalf",
     {"cos(x)", TMethod::Relaxation, "10000", "0.5"},
     false,
     {"Итерация 1 x0=1; x1=0.7701512; погрешность 0.2298488",
      "Итерация 2 x0=0.7701512; x1=0.7439783; погрешность 0.02617286",
      "Итерация 3 x0=0.7439783; x1=0.7398793; погрешность 0.004099045",
      "Итерация 4 x0=0.7398793; x1=0.7392146; погрешность 0.0006646386",
      "Итерация 5 x0=0.7392146; x1=0.7391063; погрешность 0.0001083516",
      "Итерация 6 x0=0.7391063; x1=0.7390886; погрешность 1.767932E-5",
      "Итерация 7 x0=0.7390886; x1=0.7390857; погрешность 2.885078E-6",
      "Итерация 8 x0=0.7390857; x1=0.7390852; погрешность 4.708253E-7"},
     "x=0.7390852",
     ""},
    {"RelaxationLambdaWithComma",
     {"cos(x)", TMethod::Relaxation, "10000", "0,5"},
     true,
     {"Итерация 1 x0=1; x1=0,7701512; погрешность 0,2298488",
      "Итерация 2 x0=0,7701512; x1=0,7439783; погрешность 0,02617286",
      "Итерация 3 x0=0,7439783; x1=0,7398793; погрешность 0,004099045",
      "Итерация 4 x0=0,7398793; x1=0,7392146; погрешность 0,0006646386",
      "Итерация 5 x0=0,7392146; x1=0,7391063; погрешность 0,0001083516",
      "Итерация 6 x0=0,7391063; x1=0,7390886; погрешность 1,767932E-5",
      "Итерация 7 x0=0,7390886; x1=0,7390857; погрешность 2,885078E-6",
      "Итерация 8 x0=0,7390857; x1=0,7390852; погрешность 4,708253E-7"},
     "x=0,7390852",
     ""},
    {"Steffensen",
     {"cos(x)", TMethod::Steffensen, "10000", "not read"},
     false,
     {"Итерация 1 x0=1; x1=0.7280104; погрешность 0.2719896",
      "Итерация 2 x0=0.7280104; x1=0.739067; погрешность 0.01105661",
      "Итерация 3 x0=0.739067; x1=0.7390851; погрешность 1.816626E-5",
      "Итерация 4 x0=0.7390851; x1=0.7390851; погрешность 4.908518E-11"},
     "x=0.7390851",
     ""},
    {"Newton",
     {"cos(x)", TMethod::Newton, "10000", "not read"},
     false,
     {"Итерация 1 x0=1; x1=0.7503639; погрешность 0.2496361",
      "Итерация 2 x0=0.7503639; x1=0.7391129; погрешность 0.01125098",
      "Итерация 3 x0=0.7391129; x1=0.7390851; погрешность 2.775753E-5",
      "Итерация 4 x0=0.7390851; x1=0.7390851; погрешность 1.701234E-10"},
     "x=0.7390851",
     ""},
    // phi' = x is 1 at the start: Newton's tangent is flat there.
    {"NewtonsFlatTangent",
     {"x^2/2 + 1", TMethod::Newton},
     false,
     {},
     "",
     "Деление на ноль в шаге метода Ньютона: f′(x) = 1 − φ′(x) = 0 при x = 1"},
    {"StepBoundOfThree",
     {"cos(x)", TMethod::Simple, "3", "not read"},
     false,
     {"Итерация 1 x0=1; x1=0.5403023; погрешность 0.4596977",
      "Итерация 2 x0=0.5403023; x1=0.8575532; погрешность 0.3172509",
      "Итерация 3 x0=0.8575532; x1=0.6542898; погрешность 0.2032634"},
     "",
     "Заданная погрешность не достигнута за 3 итерации"},
    // The formula's failure names its operation and the x it was evaluated
    // at: the new x of step 1, or Steffensen's inner phi(x0).
    {"FormulaFailsAtTheSecondStep",
     {"sqrt(x - 0.9)"},
     false,
     {"Итерация 1 x0=1; x1=0.3162278; погрешность 0.6837722"},
     "",
     "Недопустимая операция: sqrt(x - 0.9) при x = 0.3162278"},
    {"FormulaFailsWithComma",
     {"sqrt(x - 0,9)"},
     true,
     {"Итерация 1 x0=1; x1=0,3162278; погрешность 0,6837722"},
     "",
     "Недопустимая операция: sqrt(x - 0,9) при x = 0,3162278"},
    {"FormulaFailsInsideSteffensensStep",
     {"sqrt(x - 0.9)", TMethod::Steffensen},
     false,
     {},
     "",
     "Недопустимая операция: sqrt(x - 0.9) при x = 0.3162278"},
};

INSTANTIATE_TEST_SUITE_P(Rows, EquationMethodTest, testing::ValuesIn(MethodCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE BOUNDS OF THE STEP BOUND, AND THE MAP OF THE BUILT-IN FORMULA

TEST(EquationCommand, TheStepBoundsEndsAreAllowed) {
  // "01" shows that a leading zero is accepted and that the message prints the number, not the
  // text. The counts 1 and 1000000 also take different Russian word forms, as does the 3 in the
  // method rows.
  for (const auto& [steps, count] : {std::pair{"1", "1 итерацию"}, std::pair{"01", "1 итерацию"},
                                     std::pair{"1000000", "1000000 итераций"}}) {
    // The error of a step is never below 0, so a tolerance of -1 cannot be met and the run has to
    // use up its whole bound.
    TEquationRecorder view({"0", "10", "-1", "5"});
    const std::string expected = std::string("Заданная погрешность не достигнута за ") + count;
    try {
      view.Execute({"10 - 24/x", TMethod::Simple, steps}, Dot);
      // Not FAIL, which would return from the test and skip the remaining bounds.
      ADD_FAILURE() << steps << ": the run met a tolerance of -1";
    } catch (const rootfinder::TStepLimitError& error) {
      EXPECT_EQ(error.Message(), expected);
    }
    EXPECT_EQ(view.Inner.Report.size(), static_cast<std::size_t>(std::stoi(steps))) << steps;
  }
}

TEST(EquationCommand, TheMapThrowsWhatTheFormulaThrows) {
  TEquationRecorder view({"0", "10", "0.01", "5"});
  // The run starts at 5, the last field, which the final check of this test relies on.
  view.Execute({"10 - 24/x", TMethod::Steffensen}, Dot);
  const std::shared_ptr<const TEquationRun>& equation = view.Press.Equation;
  ASSERT_NE(equation, nullptr);
  // phi(0) divides 24 by 0. The map reports this as an exception even though the run that made it
  // has already ended successfully.
  EXPECT_THROW(static_cast<void>(equation->Next(0)), rootfinder::TDivisionByZeroError);
  // Steffensen's map from 5: phi(5) = 5.2 = 26/5 and phi(26/5) = 70/13, so
  // Aitken's value is 5 - (1/5)^2 / (70/13 - 52/5 + 5) = 5 + 65/25 = 7.6, up
  // to the rounding of phi(5.2) to double, which the denominator magnifies.
  const double next = equation->Next(5);
  // The tolerance allows for the magnified rounding, while the next check is exact: the first
  // recorded step must be this very double.
  EXPECT_NEAR(next, 7.6, 1e-12);
  EXPECT_EQ(view.Press.Run.Steps.front().X1, next);
}

}  // namespace
