// The companion's own equation, through the real executable: --phi and the
// method options, alone and with --csv; the built-in formula prints exactly
// what a plain run prints.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "compute_rows.h"
#include "first_difference.h"
#include "own_equation_errors.h"
#include "run_process.h"

namespace {

// Runs the built command-line program with a formula, a method or a comparison of methods, and
// checks its exit status and both output streams against literal text. Tests put options before
// the four fields, call RunCli, which adds the program's path and one shared stream directory, and
// compare the result. That directory is made on first use and removed by a global environment
// after the tests. Three tables drive most of the checks: spellings of the built-in formula
// against a plain run, runs with known output, and argument lists that must be refused. The last
// part reads the comparison table as text and as cells.
const char* CliPath() {
  const char* path = std::getenv("ROOTFINDER_CLI");
  // The pointer may belong to the environment, so it is used at once and not kept. An empty
  // variable counts as unset.
  return path != nullptr && *path != '\0' ? path : ROOTFINDER_CLI_BUILT;
}

// The static is initialised by the first call only, so the runs share one directory and mkdtemp is
// called once per process.
const std::string& StreamDirectory() {
  static const std::string directory = [] {
    std::string pattern = testing::TempDir() + "cli_equation_test_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      // ADD_FAILURE is used because the ASSERT macros return without a value, which a lambda
      // returning a string does not allow. The failure is recorded and the path is returned all
      // the same.
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    }
    return pattern;
  }();
  return directory;
}

// rmdir removes an empty directory only, and its result is not looked at: anything still inside
// would leave the directory behind without failing a test.
class RemoveStreamDirectory : public testing::Environment {
 public:
  void TearDown() override { rmdir(StreamDirectory().c_str()); }
};

// Registered while globals are initialised, because the environment must be known before
// RUN_ALL_TESTS and there is no main here to do it. GoogleTest takes ownership of the object, so
// it must not be deleted. The variable exists only for its initialiser.
[[maybe_unused]] testing::Environment* const StreamDirectoryCleanUp =
    testing::AddGlobalTestEnvironment(new RemoveStreamDirectory);

// The environment entries have the form NAME=value, such as LC_ALL=ru_RU.UTF-8; most callers need
// none.
TProcessOutput RunCli(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {}) {
  return RunProcess(CliPath(), arguments, environment, StreamDirectory());
}

// Takes the options by value and appends to that copy, so the table row or constant passed in
// stays unchanged. The fields come last, as in {"--relax", "0.5"} followed by "0", "1", "1E-6",
// "1".
std::vector<std::string> Joined(std::vector<std::string> options,
                                const std::vector<std::string>& fields) {
  options.insert(options.end(), fields.begin(), fields.end());
  return options;
}

// Counts line feeds, so a last line without one is not counted and an empty output gives 0.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// THE BUILT-IN FORMULA IS THE PLAIN RUN

struct TSpelling {
  const char* Name;
  std::vector<std::string> Options;
  // Passed to OwnEquationError for the expected message, so it must match the option's text to the
  // space: "10-24/x" and "10 - 24/x" are different here. Without --phi it is the built-in
  // formula's own text.
  const char* Formula;  // the formula the options give
};

// Combine pairs each row with each spelling, so a new spelling adds as many tests as there are
// rows.
class BuiltInFormulaTest : public testing::TestWithParam<std::tuple<TComputeRow, TSpelling>> {};

// Every report line and result is the plain run's; so is every error but
// the formula's own failures, which the own equation tells in Russian, with
// where they happened, while the plain run keeps its English texts.
TEST_P(BuiltInFormulaTest, PrintsWhatThePlainRunPrints) {
  const auto& [row, spelling] = GetParam();
  // Rows written with decimal commas need a locale that reads them. Both runs get the same
  // environment, so a difference between them can come only from the options.
  const std::vector<std::string> environment =
      row.Comma ? std::vector<std::string>{"LC_ALL=ru_RU.UTF-8"} : std::vector<std::string>{};
  const std::vector<std::string> fields = {row.Fields[0], row.Fields[1], row.Fields[2],
                                           row.Fields[3]};
  const TProcessOutput plain = RunCli(fields, environment);
  const TProcessOutput own = RunCli(Joined(spelling.Options, fields), environment);
  EXPECT_EQ(own.ExitStatus, row.Error != nullptr ? 1 : 0);
  EXPECT_EQ(own.ExitStatus, plain.ExitStatus);
  // The table keeps the message without its full stop and line feed, which the program prints
  // after it. A null Error means a run that must leave standard error empty.
  EXPECT_EQ(plain.Err, row.Error != nullptr ? std::string(row.Error) + ".\n" : "");
  // An empty string means that no error is expected; otherwise the text is compared in the same
  // way as the plain one, with the full stop and line feed added.
  const std::string ownError = OwnEquationError(row, spelling.Formula);
  EXPECT_EQ(own.Err, ownError.empty() ? "" : ownError + ".\n");
  EXPECT_PRED_FORMAT2(SameText, own.Out, plain.Out);
  // Comparing the two runs alone would pass if both lost the same lines, so the count is also held
  // against the row: its report lines plus one when there is a result.
  EXPECT_EQ(CountLines(own.Out), row.ReportLines + (row.Result != nullptr ? 1 : 0));
}

const TSpelling Spellings[] = {
    {"Phi", {"--phi", "10 - 24/x"}, "10 - 24/x"},
    // The same values through the formula's interpreter, which the command
    // does not take for the built-in formula.
    {"PhiInterpreted", {"--phi", "0 + 10 - 24/x"}, "0 + 10 - 24/x"},
    // The same formula through the method options, at their defaults.
    {"MaxStepsAlone", {"--max-steps", "10000"}, "10 - 24/x"},
    {"PhiWithMaxSteps", {"--max-steps", "10000", "--phi", "10-24/x"}, "10-24/x"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BuiltInFormulaTest,
                         testing::Combine(testing::ValuesIn(ComputeRows),
                                          testing::ValuesIn(Spellings)),
                         [](const auto& info) {
                           // The row's name and the spelling's are run together. GoogleTest wants
                           // names that are unique and made of letters, digits and underscores, so
                           // new rows must keep to that.
                           return std::string(std::get<0>(info.param).Name) +
                                  std::get<1>(info.param).Name;
                         });

// OWN EQUATIONS
// cos(x) from 1 on [0, 1] with a tolerance of 1E-6; the lines of the
// relaxation and Steffensen runs are the core's tests' literal runs.

const std::vector<std::string> CosFields = {"0", "1", "1E-6", "1"};

// With lambda 0.5 a step goes half way to cos(x0): from 1 that is 1 + 0.5 * (0.5403023 - 1) =
// 0.7701512. The run ends at step 8, the first whose deviation is not above 1E-6.
const char* const RelaxationReport =
    "Итерация 1 x0=1; x1=0.7701512; погрешность 0.2298488\n"
    "Итерация 2 x0=0.7701512; x1=0.7439783; погрешность 0.02617286\n"
    "Итерация 3 x0=0.7439783; x1=0.7398793; погрешность 0.004099045\n"
    "Итерация 4 x0=0.7398793; x1=0.7392146; погрешность 0.0006646386\n"
    "Итерация 5 x0=0.7392146; x1=0.7391063; погрешность 0.0001083516\n"
    "Итерация 6 x0=0.7391063; x1=0.7390886; погрешность 1.767932E-5\n"
    "Итерация 7 x0=0.7390886; x1=0.7390857; погрешность 2.885078E-6\n"
    "Итерация 8 x0=0.7390857; x1=0.7390852; погрешность 4.708253E-7\n"
    "x=0.7390852\n";

// A step uses two plain values, here 0.5403023 and 0.8575532 from the start 1: the new x is 1 -
// 0.4596977^2 / (0.8575532 - 2 * 0.5403023 + 1) = 0.7280104.
const char* const SteffensenReport =
    "Итерация 1 x0=1; x1=0.7280104; погрешность 0.2719896\n"
    "Итерация 2 x0=0.7280104; x1=0.739067; погрешность 0.01105661\n"
    "Итерация 3 x0=0.739067; x1=0.7390851; погрешность 1.816626E-5\n"
    "Итерация 4 x0=0.7390851; x1=0.7390851; погрешность 4.908518E-11\n"
    "x=0.7390851\n";

// Newton's method on f(x) = x - cos(x), whose slope is 1 + sin(x): the first step from 1 is
// 0.4596977 / 1.841471 = 0.2496361, which gives 0.7503639.
const char* const NewtonReport =
    "Итерация 1 x0=1; x1=0.7503639; погрешность 0.2496361\n"
    "Итерация 2 x0=0.7503639; x1=0.7391129; погрешность 0.01125098\n"
    "Итерация 3 x0=0.7391129; x1=0.7390851; погрешность 2.775753E-5\n"
    "Итерация 4 x0=0.7390851; x1=0.7390851; погрешность 1.701234E-10\n"
    "x=0.7390851\n";

// Shared by the full run, the runs cut off after three steps and the analysed run, since the step
// bound must not change the lines before it. The x1 of a line is the x0 of the next.
const char* const SimpleCosFirstSteps =
    "Итерация 1 x0=1; x1=0.5403023; погрешность 0.4596977\n"
    "Итерация 2 x0=0.5403023; x1=0.8575532; погрешность 0.3172509\n"
    "Итерация 3 x0=0.8575532; x1=0.6542898; погрешность 0.2032634\n";

// The simple run of cos(x) takes 34 steps, and ends:
const char* const SimpleCosEnd =
    "Итерация 34 x0=0.7390845; x1=0.7390855; погрешность 9.767867E-7\n"
    "x=0.7390855\n";

// The analysis of that run: q = sin 1 = 0.84147098...; cos maps [0, 1] into
// [cos 1, 1]; the a-priori bound ln(1E-6 (1 - q) / (1 - cos 1)) / ln q =
// 86.2; the a-posteriori q / (1 - q) 9.767867E-7; the root
// 0.73908513321516064..., 3.93E-7 from the answer.
const char* const SimpleCosAnalysis =
    "Анализ отображения g(x) = φ(x)\n"
    "q = max |g′(x)| на [a, b]: 0.8414709 ≤ q ≤ 0.841471 (доказано)\n"
    "g отображает [a, b] в себя: доказано\n"
    "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): доказано\n"
    "Априорная оценка числа шагов: n ≥ 87\n"
    "Апостериорная оценка погрешности: |xn − x*| ≤ 5.184778E-6\n"
    "Корень: x* ∈ [0.73908513321516056; 0.7390851332151607], единственный на [a, b] "
    "(доказано)\n"
    "Ошибка ответа: |x − x*| ≤ 3.931468E-7\n";

// One run and what it must print. The output is checked by its beginning, its end and its number
// of lines, so a long report need not be written out whole.
struct TRunCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::vector<std::string> Environment;
  // An empty beginning or end matches whatever is printed; such rows rely on the other one and on
  // Lines.
  std::string OutBegins;
  std::string OutEnds;
  // Counts the report, the result line and the analysis together: the analysed cos(x) run has 34
  // steps, 1 result and 8 lines of analysis, 43 in all.
  int Lines;  // -1: not counted
  std::string Err;
  // 0 also for a run that leaves the interval and reports no root there; 1 for an error in the
  // formula, a field or an option's value, and for reaching the step bound.
  int ExitStatus;
};

class OwnEquationTest : public testing::TestWithParam<TRunCase> {};

// When a row gives the whole report as its beginning, the line count is what shows that no further
// lines follow.
TEST_P(OwnEquationTest, PrintsTheRunOfTheEquation) {
  const TRunCase& row = GetParam();
  const TProcessOutput run = RunCli(row.Arguments, row.Environment);
  EXPECT_EQ(run.ExitStatus, row.ExitStatus);
  EXPECT_EQ(run.Err, row.Err);
  if (row.Lines >= 0) {
    EXPECT_EQ(CountLines(run.Out), row.Lines);
  }
  // The whole output is printed on failure, since a failed starts_with or ends_with alone would
  // not show what came instead.
  EXPECT_TRUE(run.Out.starts_with(row.OutBegins)) << run.Out;
  EXPECT_TRUE(run.Out.ends_with(row.OutEnds)) << run.Out;
}

// The word for steps takes the form that goes with 3. It is copied into the table below, so it
// must be defined before it.
const std::string StepLimitOfThree = "Заданная погрешность не достигнута за 3 итерации.\n";

// Some rows fix which error wins when two are present: an empty formula is reported before the bad
// field abc, and abc before a step bound of 0. Positions in formula errors count from 1, so the
// bracket missing from "cos(x" is at 6. A CSV run has a heading line and no result line: three
// steps make four lines.
const TRunCase RunCases[] = {
    {"SimpleCos",
     Joined({"--phi", "cos(x)"}, CosFields),
     {},
     SimpleCosFirstSteps,
     SimpleCosEnd,
     35,
     "",
     0},
    {"Relaxation",
     Joined({"--phi", "cos(x)", "--relax", "0.5"}, CosFields),
     {},
     RelaxationReport,
     "",
     9,
     "",
     0},
    {"RelaxationInACommaLocale",
     {"--relax", "0,5", "--phi", "cos(x)", "0", "1", "1E-6", "1"},
     {"LC_ALL=ru_RU.UTF-8"},
     "Итерация 1 x0=1; x1=0,7701512; погрешность 0,2298488\n",
     "x=0,7390852\n",
     9,
     "",
     0},
    {"Steffensen",
     Joined({"--steffensen", "--phi", "cos(x)"}, CosFields),
     {},
     SteffensenReport,
     "",
     5,
     "",
     0},
    {"Newton", Joined({"--newton", "--phi", "cos(x)"}, CosFields), {}, NewtonReport, "", 5, "", 0},
    // phi' = x is 1 at the start: Newton's tangent is flat there.
    {"NewtonsFlatTangent",
     Joined({"--newton", "--phi", "x^2/2 + 1"}, CosFields),
     {},
     "",
     "",
     0,
     "Деление на ноль в шаге метода Ньютона: f′(x) = 1 − φ′(x) = 0 при x = 1.\n",
     1},
    {"MaxStepsOfThree",
     Joined({"--phi", "cos(x)", "--max-steps", "3"}, CosFields),
     {},
     SimpleCosFirstSteps,
     "",
     3,
     StepLimitOfThree,
     1},
    {"MaxStepsOnTheBuiltInFormula",
     {"--max-steps", "3", "0", "10", "-1", "5"},
     {},
     "Итерация 1 x0=5; x1=5.2; погрешность 0.2\n",
     "Итерация 3 x0=5.384615; x1=5.542857; погрешность 0.1582418\n",
     3,
     StepLimitOfThree,
     1},
    {"Analyse",
     Joined({"--phi", "cos(x)", "--analyse"}, CosFields),
     {},
     SimpleCosFirstSteps,
     std::string(SimpleCosEnd) + SimpleCosAnalysis,
     43,
     "",
     0},
    // A run the iterates leave ends as the plain report says, and the
    // analysis says where it left and that |φ′| > 1 there, in the locale's
    // numbers.
    {"AnalyseSaysWhereADivergingRunLeft",
     Joined({"--phi", "(x^2+2)/3", "--analyse"}, {"1,5", "3", "0,001", "2,1"}),
     {"LC_ALL=ru_RU.UTF-8"},
     "Итерация 1 x0=2,1; x1=2,136667; погрешность 0,03666667\n",
     "Итерация 7 x0=2,825839; x1=3,328455; погрешность 0,5026163\n"
     "На заданном интервале корня нет\n"
     "Анализ отображения g(x) = φ(x)\n"
     "q = max |g′(x)| на [a, b]: 2 ≤ q ≤ 2,000001 (доказано)\n"
     "g отображает [a, b] в себя: опровергнуто: g(x) ∈ [1,416666; 1,416667] вне [a, b] при "
     "x = 1,5\n"
     "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): опровергнуто: |g′(x)| ≥ 2 "
     "при x = 3\n"
     "Априорная оценка числа шагов: неприменима: достаточное условие не доказано\n"
     "Апостериорная оценка погрешности: неприменима: достаточное условие не доказано\n"
     "Корень: не ищется: счёт не дал ответа на [a, b]\n"
     "Итерации вышли за [a, b] на шаге 7: x = 3,328455\n"
     "|φ′(x)| = 1,883893 > 1 при x = 2,825839 (x0 итерации 7): простая итерация здесь "
     "расходится; релаксация, метод Стеффенсена или метод Ньютона могут сойтись\n",
     17,
     "",
     0},
    {"AnalyseSaysWhereARunLeftBelowTheInterval",
     Joined({"--phi", "exp(x)/3", "--analyse"}, {"1", "2", "0.001", "1.5"}),
     {},
     "Итерация 1 x0=1.5; x1=1.493896; погрешность 0.006103643\n",
     "На заданном интервале корня нет\n"
     "Анализ отображения g(x) = φ(x)\n"
     "q = max |g′(x)| на [a, b]: 2.463018 ≤ q ≤ 2.463019 (доказано)\n"
     "g отображает [a, b] в себя: опровергнуто: g(x) ∈ [0.9060939; 0.906094] вне [a, b] при "
     "x = 1\n"
     "Достаточное условие сходимости (q < 1 и g([a, b]) ⊂ [a, b]): опровергнуто: "
     "|g′(x)| ≥ 2.463018 при x = 2\n"
     "Априорная оценка числа шагов: неприменима: достаточное условие не доказано\n"
     "Апостериорная оценка погрешности: неприменима: достаточное условие не доказано\n"
     "Корень: не ищется: счёт не дал ответа на [a, b]\n"
     "Итерации вышли за [a, b] на шаге 11: x = 0.9817139\n"
     "|φ′(x)| = 1.175719 > 1 при x = 1.260492 (x0 итерации 9): простая итерация здесь "
     "расходится; релаксация, метод Стеффенсена или метод Ньютона могут сойтись\n",
     21,
     "",
     0},
    // After an error the analysis is not printed.
    {"NoAnalysisAfterAnError",
     Joined({"--analyse", "--phi", "cos(x)", "--max-steps", "3"}, CosFields),
     {},
     SimpleCosFirstSteps,
     "",
     3,
     StepLimitOfThree,
     1},
    {"FormulaError",
     Joined({"--phi", "cos(x"}, CosFields),
     {},
     "",
     "",
     0,
     "Ошибка в формуле: не хватает «)» (позиция 6)\n",
     1},
    {"FormulaBeforeTheFields",
     {"--phi", "", "abc", "1", "1E-6", "1"},
     {},
     "",
     "",
     0,
     "Ошибка в формуле: формула пуста.\n",
     1},
    {"FieldsBeforeTheStepBound",
     {"--max-steps", "0", "0", "1", "abc", "1"},
     {},
     "",
     "",
     0,
     "'abc' is not a valid floating point value.\n",
     1},
    {"StepBoundNotAWholeNumber",
     Joined({"--phi", "cos(x)", "--max-steps", "1e3"}, CosFields),
     {},
     "",
     "",
     0,
     "Наибольшее число шагов должно быть целым числом от 1 до 1000000.\n",
     1},
    {"LambdaZero",
     Joined({"--phi", "cos(x)", "--relax", "0"}, CosFields),
     {},
     "",
     "",
     0,
     "Параметр релаксации λ должен быть конечным числом, не равным 0.\n",
     1},
    {"LambdaNotANumber",
     Joined({"--phi", "cos(x)", "--relax", "half"}, CosFields),
     {},
     "",
     "",
     0,
     "'half' is not a valid floating point value.\n",
     1},
    // An option's value is the next argument, whatever it is.
    {"AFormulaThatLooksLikeAnOption",
     Joined({"--phi", "--csv"}, CosFields),
     {},
     "",
     "",
     0,
     "Ошибка в формуле: неизвестное имя «csv» (позиция 3)\n",
     1},
    {"CsvOfTheOwnEquation",
     Joined({"--csv", "--phi", "cos(x)", "--max-steps", "3"}, CosFields),
     {},
     "step,x0,x1,deviation\n1,1,0.5403023058681398,",
     "",
     4,
     StepLimitOfThree,
     1},
    {"CsvOfSteffensen",
     Joined({"--steffensen", "--phi", "cos(x)", "--csv"}, CosFields),
     {},
     "step,x0,x1,deviation\n1,1,0.7280103",
     "",
     5,
     "",
     0},
    // A student's formula under a Russian locale, with either separator.
    {"CommaFormulaInACommaLocale",
     {"--phi", "0,5*x + 1", "0", "10", "0,01", "1"},
     {"LC_ALL=ru_RU.UTF-8"},
     "Итерация 1 x0=1; x1=1,5; погрешность 0,5\n",
     "Итерация 7 x0=1,984375; x1=1,992188; погрешность 0,0078125\nx=1,992188\n",
     8,
     "",
     0},
    {"DotFormulaInACommaLocale",
     {"--phi", "0.5*x + 1", "0", "10", "0,01", "1"},
     {"LC_ALL=ru_RU.UTF-8"},
     "Итерация 1 x0=1; x1=1,5; погрешность 0,5\n",
     "x=1,992188\n",
     8,
     "",
     0},
    {"TextbookNamesInACommaLocale",
     {"--phi", "arcctg(x) + tg(0,1)", "0", "2", "0,01", "1"},
     {"LC_ALL=ru_RU.UTF-8"},
     "Итерация 1 x0=1; x1=0,8857328;",
     "",
     -1,
     "",
     0},
    {"FormulaFailureSaysWhereInACommaLocale",
     {"--phi", "1/(x - 0,5)", "0", "1", "0,01", "0,5"},
     {"LC_ALL=ru_RU.UTF-8"},
     "",
     "",
     0,
     "Деление на ноль: 1/(x - 0,5) при x = 0,5.\n",
     1},
    {"FormulaFailureAfterAStep",
     Joined({"--phi", "sqrt(x - 0.9)"}, CosFields),
     {},
     "Итерация 1 x0=1; x1=0.3162278; погрешность 0.6837722\n",
     "",
     1,
     "Недопустимая операция: sqrt(x - 0.9) при x = 0.3162278.\n",
     1},
    {"ImplicitProductHint",
     Joined({"--phi", "2x"}, CosFields),
     {},
     "",
     "",
     0,
     "Ошибка в формуле: ожидался знак действия или «)»; умножение пишется «2*x» (позиция 2)\n",
     1},
    // What the user typed is echoed with its hidden characters by their codes.
    {"ZeroWidthSpaceInAName",
     Joined({"--phi", "co\u200Bs(x)"}, CosFields),
     {},
     "",
     "",
     0,
     "Ошибка в формуле: недопустимый символ U+200B (позиция 3)\n",
     1},
    {"RightToLeftOverrideInAField",
     Joined({"--phi", "cos(x)"}, {"0", "1\u202E0", "1E-6", "1"}),
     {},
     "",
     "",
     0,
     "'1U+202E0' is not a valid floating point value.\n",
     1},
    {"InvalidByteInAField",
     {"0", "1", "1E-6", "\xff"},
     {},
     "",
     "",
     0,
     "'\\xFF' is not a valid floating point value.\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Rows, OwnEquationTest, testing::ValuesIn(RunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OwnEquation, CsvOfTheBuiltInFormulaIsThePlainTable) {
  // The tolerance -1 can never be met, as a deviation is not negative, so the pair covers both a
  // run that ends by its tolerance and one that cannot.
  for (const char* tolerance : {"0.01", "-1"}) {
    const TProcessOutput plain = RunCli({"--csv", "0", "10", tolerance, "5"});
    const TProcessOutput own = RunCli({"--phi", "10 - 24/x", "--csv", "0", "10", tolerance, "5"});
    EXPECT_EQ(own.ExitStatus, plain.ExitStatus) << tolerance;
    EXPECT_EQ(own.Err, plain.Err) << tolerance;
    EXPECT_PRED_FORMAT2(SameText, own.Out, plain.Out) << tolerance;
    // Guards against two outputs that are equal because both are empty or cut short.
    EXPECT_GT(CountLines(own.Out), 12) << tolerance;
  }
}

// The analysis follows the plain report of the built-in formula.
TEST(OwnEquation, AnalyseAloneAnalysesTheBuiltInFormula) {
  // The plain run is made first, and its output serves as the expected beginning, so this test
  // need not repeat the report.
  const TProcessOutput plain = RunCli({"0", "10", "0.01", "5"});
  const TProcessOutput run = RunCli({"--analyse", "0", "10", "0.01", "5"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  // Fatal because the next line cuts the plain report off by its length, and substr throws when
  // the start lies past the end.
  ASSERT_TRUE(run.Out.starts_with(plain.Out)) << run.Out;
  const std::string analysis = run.Out.substr(plain.Out.size());
  // phi = 10 - 24/x is not defined at 0, the interval's end, so nothing of
  // the theorem holds on [0, 10]; the root 6 is proven next to the answer
  // 5.984703204447125, which lies 0.0152968 from it, more than eps.
  EXPECT_TRUE(analysis.starts_with("Анализ отображения g(x) = φ(x)\n")) << analysis;
  EXPECT_NE(
      analysis.find("\ng отображает [a, b] в себя: опровергнуто: g не определено при x = 0\n"),
      std::string::npos)
      << analysis;
  EXPECT_NE(analysis.find("\nКорень: x* ∈ [5.999999999999999; 6.000000000000001] (доказано: "
                          "единственный на этом отрезке); единственность на [a, b] не доказана\n"),
            std::string::npos)
      << analysis;
  // The bound is the distance 6 - 5.984703204 = 0.015296796, shown to seven digits. As it is above
  // 0.01, the closing remark on the stopping rule has to follow; ends_with also shows that nothing
  // comes after it.
  EXPECT_TRUE(
      analysis.ends_with("\nОшибка ответа: |x − x*| ≤ 0.0152968\n"
                         "Ошибка больше ε = 0.01: правило |xn − xn−1| ≤ ε остановило счёт "
                         "до достижения точности\n"))
      << analysis;
}

struct TUsageCase {
  const char* Name;
  std::vector<std::string> Arguments;
};

class OwnEquationUsageTest : public testing::TestWithParam<TUsageCase> {};

// A refused argument list must stop the program before it calculates: status 2, nothing on
// standard output and the usage text on standard error. Bad values, by contrast, end with status 1
// and a message of their own.
TEST_P(OwnEquationUsageTest, IsAUsageError) {
  const TProcessOutput run = RunCli(GetParam().Arguments);
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(run.Err.starts_with("Usage: rootfinder-cli --plot FILE [--size WxH] [--scale K]"))
      << run.Err;
}

// Four valid fields, so that a row built with them can be refused only for its options.
const std::vector<std::string> Fields = {"0", "10", "0.01", "5"};

// Some pairs appear in both orders or with an option between them, because the refusal must not
// depend on which comes first. In the last row --max-steps takes "0" as its value, which leaves
// three fields where four are needed.
const TUsageCase UsageCases[] = {
    {"RelaxAndSteffensen", Joined({"--relax", "0.5", "--steffensen"}, Fields)},
    {"SteffensenAndRelax", Joined({"--steffensen", "--phi", "x", "--relax", "0.5"}, Fields)},
    {"PhiTwice", Joined({"--phi", "cos(x)", "--phi", "cos(x)"}, Fields)},
    {"SteffensenTwice", Joined({"--steffensen", "--steffensen"}, Fields)},
    {"AnalyseWithCsv", Joined({"--analyse", "--csv"}, Fields)},
    {"NewtonAndRelax", Joined({"--newton", "--relax", "0.5"}, Fields)},
    {"CompareWithCsv", Joined({"--compare", "--csv"}, Fields)},
    {"CompareWithPlot", Joined({"--plot", "run.png", "--compare"}, Fields)},
    {"CompareWithAnimate", Joined({"--animate", "run.gif", "--compare"}, Fields)},
    {"CompareWithTable", Joined({"--compare", "--table", "run.xlsx"}, Fields)},
    {"CompareWithReport", Joined({"--report", "lab.pdf", "--compare"}, Fields)},
    {"CompareWithAnalyse", Joined({"--compare", "--analyse"}, Fields)},
    {"CompareWithSteffensen", Joined({"--steffensen", "--compare"}, Fields)},
    {"CompareWithNewton", Joined({"--compare", "--newton", "--phi", "x"}, Fields)},
    {"CsvWithPlot", Joined({"--csv", "--plot", "run.png"}, Fields)},
    {"SizeWithoutPlot", Joined({"--phi", "x", "--size", "1200x640"}, Fields)},
    {"ScaleWithoutPlot", Joined({"--scale", "2"}, Fields)},
    {"PanelWithoutPlot", Joined({"--panel", "cobweb"}, Fields)},
    {"NoCaptionWithoutPlot", Joined({"--phi", "x", "--no-caption"}, Fields)},
    {"PanelWithReport", Joined({"--report", "lab.pdf", "--panel", "deviation"}, Fields)},
    {"UnknownOptionAfterPhi", Joined({"--phi", "x", "--lambda", "2"}, Fields)},
    {"PhiWithoutItsValue", {"--phi"}},
    {"ThreeFields", {"--phi", "cos(x)", "0", "1", "1E-6"}},
    {"FiveFields", {"--steffensen", "0", "1", "1E-6", "1", "2"}},
    {"MaxStepsValueTakesAField", {"--max-steps", "0", "1", "1E-6", "1"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, OwnEquationUsageTest, testing::ValuesIn(UsageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Help that is asked for is a success and goes to standard output, while the usage text of a
// refused command goes to standard error.
TEST(OwnEquation, HelpNamesTheOptions) {
  const TProcessOutput run = RunCli({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  for (const char* option : {"--phi FORMULA", "--max-steps N", "--relax LAMBDA", "--steffensen",
                             "--newton", "--analyse", "--compare"}) {
    // The placeholder is searched for with the option, so help that names --phi without FORMULA
    // would fail.
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
}

// THE METHODS COMPARED

// The table of cos(x) in a comma locale: the rows' steps and answers are
// the runs' above (34 simple steps, 8 relaxed with lambda 0,5, Steffensen's
// and Newton's 4), bisection's 20 halvings of [0; 1] to 2^-20 <= 2e-6, the
// bounds of |x - x*| from the root the simple iteration's analysis proves.
TEST(CompareMethods, PrintsOneAlignedTableWithTheLocalesSeparator) {
  // The tolerance is typed with a small e, and the expected heading has it so, while the
  // calculated numbers below carry a capital E.
  const TProcessOutput run =
      RunCli({"--compare", "--phi", "cos(x)", "0", "1", "1e-6", "1"}, {"LC_ALL=ru_RU.UTF-8"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // The text is compared whole, spaces included, because the alignment of the columns is part of
  // what is tested. Headings and method names have letters of two bytes in UTF-8, so padding
  // counted in bytes would not line up.
  EXPECT_PRED_FORMAT2(
      SameText, run.Out,
      "Сравнение методов: x = φ(x), φ(x) = cos(x); [a, b] = [0; 1], ε = 1e-6, x0 = 1; не более "
      "10000 шагов; λ = 0,5 (по умолчанию; другое задаёт --relax LAMBDA)\n"
      "Метод                Шагов                   x  |Δ| последнего шага    |x − x*| ≤  Итог\n"
      "простая итерация        34  0,7390855263619245          9,767867E-7   3,931468E-7  сошёлся\n"
      "релаксация, λ = 0,5      8  0,7390852250354811          4,708253E-7   9,182033E-8  сошёлся\n"
      "метод Стеффенсена        4  0,7390851332151607         4,908518E-11  1,110224E-16  сошёлся\n"
      "метод Ньютона            4  0,7390851332151607         1,701234E-10  1,110224E-16  сошёлся\n"
      "деление пополам         20  0,7390851974487305          9,536743E-7   6,423357E-8  сошёлся\n"
      "x* ∈ [0,73908513321516056; 0,7390851332151607] (доказано анализом строки «простая "
      "итерация»)\n");
}

// The cells of a table's line, which two spaces or more part.
std::vector<std::string> Cells(const std::string& line) {
  // Two spaces end a cell and one does not, so "a b  c" gives "a b" and "c", and a method name of
  // two words stays whole. An empty column disappears into the gap: the cells after it move up,
  // and a row may have fewer cells than the heading.
  std::vector<std::string> cells;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t gap = line.find("  ", at);
    // When no gap is left, gap is npos and the length is far too large; substr then stops at the
    // end of the line, which gives the last cell.
    cells.push_back(line.substr(at, gap - at));
    if (gap == std::string::npos) {
      break;
    }
    // Skips the padding however wide it is. If only spaces remain, at becomes npos and the loop
    // ends without adding an empty cell.
    at = line.find_first_not_of(' ', gap);
  }
  return cells;
}

// Splits the output at its line feeds and each line into cells. Text after the last line feed is
// dropped, and a blank line becomes a row with no cells, so row numbers match line numbers counted
// from 0.
std::vector<std::vector<std::string>> TableCells(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', at)) {
    rows.push_back(Cells(out.substr(at, end - at)));
    at = end + 1;
  }
  return rows;
}

// Rows that fail stay rows, and the table's status is 0: from 3.9 the
// simple iteration and relaxation flee the root 4 and leave [0; 10], and
// bisection cannot evaluate phi at 0. --relax gives the relaxation row its
// lambda.
TEST(CompareMethods, RowsThatFailDoNotFailTheTable) {
  const TProcessOutput run = RunCli({"--compare", "--relax", "0.25", "0", "10", "0.01", "3.9"});
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::vector<std::string>> rows = TableCells(run.Out);
  // The heading, the column names, five methods and the line about the root make eight. Fatal
  // because the checks below index up to rows[7].
  ASSERT_EQ(rows.size(), 8U) << run.Out;
  // A sentence without double spaces comes back as a single cell, so the heading and the last line
  // can be compared as one string.
  EXPECT_EQ(rows[0],
            std::vector<std::string>{"Сравнение методов: x = φ(x), φ(x) = 10 - 24/x; [a, b] = [0; "
                                     "10], ε = 0.01, x0 = 3.9; не более 10000 шагов; λ = 0.25 "
                                     "(--relax)"});
  const std::string noRoot = "На заданном интервале корня нет";
  // The slope of 10 - 24/x at the root 4 is 24/16 = 1.5, so the distance from the root grows until
  // step 7 lands at -4.73, outside [0, 10]. The row has no error bound, and that blank column
  // leaves five cells.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"простая итерация", "7", "-4.730538922155808",
                                               "6.359807", noRoot}));
  // With lambda 0.25 the slope at the root is 0.75 + 0.25 * 1.5 = 1.125, still above 1, so this
  // row leaves the interval as well. Only its ends are checked: the lambda it was given and the
  // outcome.
  EXPECT_EQ(rows[3].front(), "релаксация, λ = 0.25");
  EXPECT_EQ(rows[3].back(), noRoot);
  // Steffensen's and Newton's rows must still succeed after the two failures above them, so one
  // method's outcome does not stop the next.
  EXPECT_EQ(rows[4].back(), "сошёлся");
  EXPECT_EQ(rows[5].back(), "сошёлся");
  // Bisection fails before its first halving, hence 0 steps, and the message takes the place of
  // the numbers. It quotes 24/x, the part that divides by zero, not the whole formula.
  EXPECT_EQ(rows[6], (std::vector<std::string>{"деление пополам", "0",
                                               "ошибка: Деление на ноль: 24/x при x = 0"}));
  // The simple iteration has no answer here, so the root is proven from Steffensen's row. In the
  // cos(x) table, where the simple iteration converges, its own row is named instead.
  EXPECT_EQ(rows[7],
            std::vector<std::string>{"x* = 4 (доказано анализом строки «метод Стеффенсена»)"});
}

// What every row reads ends the comparison before its table, as it ends a
// run.
TEST(CompareMethods, AFieldsErrorIsTheError) {
  // No locale is passed to this run, and the decimal comma is refused in it. The field is echoed
  // in the message as typed.
  const TProcessOutput field = RunCli({"--compare", "0", "10", "0,01", "5"});
  EXPECT_EQ(field.ExitStatus, 1);
  EXPECT_EQ(field.Out, "");
  EXPECT_EQ(field.Err, "'0,01' is not a valid floating point value.\n");
  // The fields are valid this time, so the error can come only from the formula, where 2x lacks
  // its multiplication sign. Only the beginning is checked, as the full message has its own row in
  // RunCases.
  const TProcessOutput formula = RunCli({"--compare", "--phi", "2x", "0", "10", "0.01", "5"});
  EXPECT_EQ(formula.ExitStatus, 1);
  EXPECT_EQ(formula.Out, "");
  EXPECT_TRUE(formula.Err.starts_with("Ошибка в формуле: ")) << formula.Err;
}

}  // namespace
