// The lab report's contents, composed from real presses.

#include "report/lab_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "equation/analysis.h"
#include "equation/press.h"
#include "fields_view.h"
#include "recording_analyser.h"

namespace {

// A row gives a run's length and how its table must split: rows shown from the start, rows left
// out, rows shown from the end.
struct TShownCase {
  std::size_t Count;
  std::size_t Head, Omitted, Tail;
};

class ShownRowsTest : public testing::TestWithParam<TShownCase> {};

TEST_P(ShownRowsTest, ShowsEveryRowUpToAHundredElseFiftyAtEachEnd) {
  const report::TShownRows rows = report::ShownRows(GetParam().Count);
  EXPECT_EQ(rows.Head, GetParam().Head);
  EXPECT_EQ(rows.Omitted, GetParam().Omitted);
  EXPECT_EQ(rows.Tail, GetParam().Tail);
  // The three parts add up to the run, so a cut neither loses a row nor shows one twice.
  EXPECT_EQ(rows.Head + rows.Omitted + rows.Tail, GetParam().Count);
}

// A run shown whole sits in Head alone, with Tail at 0. The cut starts at 101 even though it hides
// a single row: 101 - 50 - 50 = 1.
INSTANTIATE_TEST_SUITE_P(Rows, ShownRowsTest,
                         testing::Values(TShownCase{0, 0, 0, 0}, TShownCase{1, 1, 0, 0},
                                         TShownCase{100, 100, 0, 0}, TShownCase{101, 50, 1, 50},
                                         TShownCase{10000, 50, 9900, 50}));

// The counts pick the Russian forms: 1 and 21 take the singular verb and noun, 2 takes "шага",
// 9900 takes "шагов". The range runs from 51 to the count less 50, so 121 steps end it at 71; a
// lone omitted step is named without a range.
TEST(OmittedText, NamesTheCountAndTheStepsInRussian) {
  const auto text = [](std::size_t count) { return report::OmittedText(report::ShownRows(count)); };
  EXPECT_EQ(text(10000), "Пропущено 9900 шагов: с 51-го по 9950-й.");
  EXPECT_EQ(text(101), "Пропущен 1 шаг: 51-й.");
  EXPECT_EQ(text(102), "Пропущено 2 шага: с 51-го по 52-й.");
  EXPECT_EQ(text(121), "Пропущен 21 шаг: с 51-го по 71-й.");
}

// The braces hold year, month from 1, and day, and the day gets no leading zero.
TEST(DateText, WritesTheMonthInTheGenitive) {
  EXPECT_EQ(report::DateText({2027, 1, 2}), "2 января 2027 г.");
  EXPECT_EQ(report::DateText({2026, 12, 31}), "31 декабря 2026 г.");
  EXPECT_EQ(report::DateText({2026, 5, 9}), "9 мая 2026 г.");
}

// The fields go in the order interval start, interval end, tolerance, start value. The view ends
// with this call, so the press handed back has to stand without it.
std::shared_ptr<const equation::TPress> BuiltIn(std::array<std::string, 4> fields,
                                                const rootfinder::TDecimalSeparator& separator) {
  TFieldsView view(std::move(fields));
  return std::make_shared<const equation::TPress>(equation::PressBuiltIn(view, separator));
}

std::shared_ptr<const equation::TPress> Own(std::array<std::string, 4> fields,
                                            const equation::TEquationChoice& choice,
                                            const rootfinder::TDecimalSeparator& separator) {
  TFieldsView view(std::move(fields));
  // Static, so one analyser is built on the first call and outlives the presses made with it.
  static const TRecordingAnalyser analyser;
  return std::make_shared<const equation::TPress>(
      equation::PressEquation(view, choice, separator, analyser));
}

// The worked example with a comma: the input as typed, every step, the
// result, no analysis.
TEST(ComposeReport, TheWorkedExampleInACommaLocale) {
  const rootfinder::TDecimalSeparator comma(U',');
  const report::TLabReport lab =
      report::ComposeReport(BuiltIn({"0", "10", "0,01", "5"}, comma), comma, {2027, 1, 2});
  EXPECT_EQ(lab.Equation, "Уравнение: x = 10 − 24/x");
  ASSERT_EQ(lab.Inputs.size(), 4U);
  EXPECT_EQ(lab.Inputs[2], std::make_pair(std::string("Погрешность ε"), std::string("0,01")));
  // Twelve rows are under the limit for a cut, so row i holds step i + 1 and no omission row
  // shifts the indexes.
  ASSERT_EQ(lab.Table.size(), 12U);
  EXPECT_EQ(lab.ColumnTitles.size(), lab.Table[0].Cells.size());
  EXPECT_EQ(lab.Table[0].Cells[0], "1");
  // The first step from 5: 10 − 24/5 = 5,2.
  EXPECT_EQ(lab.Table[0].Cells[2], "5,2");
  EXPECT_EQ(lab.Table[11].Cells[0], "12");
  EXPECT_EQ(lab.Table[11].Cells[2], "5,984703");
  EXPECT_EQ(lab.Result, "Результат: x=5,984703 (12 шагов)");
  EXPECT_TRUE(lab.Analysis.empty());
  EXPECT_TRUE(lab.Plotted);
  EXPECT_EQ(lab.Date, "Дата: 2 января 2027 г.");
}

// Relaxation: λ as typed in the method and the input, and the analysis's
// lines as the window shows them.
TEST(ComposeReport, AnOwnEquationByRelaxationWithItsAnalysis) {
  const rootfinder::TDecimalSeparator comma(U',');
  const auto press = Own({"0", "1", "0,0001", "0,5"},
                         {"cos(x)", equation::TMethod::Relaxation, "200", "0,50"}, comma);
  const report::TLabReport lab = report::ComposeReport(press, comma, {2027, 1, 2});
  EXPECT_EQ(lab.Equation, "Уравнение: x = φ(x), φ(x) = cos(x)");
  EXPECT_EQ(lab.Method, "Метод: с релаксацией x ← (1 − λ)x + λφ(x), λ = 0,50");
  // The four fields, then the step bound and λ from the choice.
  ASSERT_EQ(lab.Inputs.size(), 6U);
  EXPECT_EQ(lab.Inputs[4].second, "200");
  // The trailing zero shows that the typed text is kept, not a number written anew, which would
  // read 0,5.
  EXPECT_EQ(lab.Inputs[5], std::make_pair(std::string("λ"), std::string("0,50")));
  ASSERT_TRUE(press->Analysis);
  EXPECT_EQ(lab.Analysis, equation::FormatAnalysis(*press->Analysis, comma));
  // Without this the comparison above would also pass with both lists empty.
  EXPECT_FALSE(lab.Analysis.empty());
  EXPECT_EQ(lab.Table.size(), press->Run.Steps.size());
  // Only the leading digits are compared: the run stops by its tolerance, 0,0001, so the later
  // ones depend on the step it stops at.
  EXPECT_TRUE(lab.Result.starts_with("Результат: x=0,739")) << lab.Result;
}

// A field that is not a number ends the press: the fields after it were not
// read, and the report says the error instead of a result.
TEST(ComposeReport, AFailedFieldGivesTheErrorAndTheFieldsNotRead) {
  const rootfinder::TDecimalSeparator dot(U'.');
  const report::TLabReport lab =
      report::ComposeReport(BuiltIn({"0", "1O", "0.01", "5"}, dot), dot, {2027, 1, 2});
  // The second character is the letter O. The field that failed still shows what was typed; only
  // those after it are marked as not read.
  EXPECT_EQ(lab.Inputs[1].second, "1O");
  EXPECT_EQ(lab.Inputs[2].second, "не прочитано");
  EXPECT_EQ(lab.Inputs[3].second, "не прочитано");
  EXPECT_EQ(lab.Result, "Ошибка: '1O' is not a valid floating point value.");
  EXPECT_TRUE(lab.Table.empty());
  EXPECT_FALSE(lab.Plotted);
}

// A run of 10000 steps: the first and the last 50, and between them the
// line that says which were left out.
TEST(ComposeReport, ALongRunShowsItsEndsAndWhatIsLeftOut) {
  const rootfinder::TDecimalSeparator dot(U'.');
  // Each step moves x by about 1e-6, more than the tolerance 1e-9, and 10000 of them reach only
  // about 0.01, well inside 0 to 100. So nothing but the step bound ends the run.
  const auto press =
      Own({"0", "100", "1e-9", "0"}, {"x + 1e-6", equation::TMethod::Simple, "10000", "1"}, dot);
  ASSERT_EQ(press->Run.Steps.size(), 10000U);
  const report::TLabReport lab = report::ComposeReport(press, dot, {2027, 1, 2});
  // 50 first rows, one omission row at index 50, and 50 last rows. The tail therefore starts at
  // index 51 with step 10000 - 50 + 1 = 9951.
  ASSERT_EQ(lab.Table.size(), 101U);
  EXPECT_EQ(lab.Table[49].Cells[0], "50");
  EXPECT_TRUE(lab.Table[50].Cells.empty());
  EXPECT_EQ(lab.Table[50].Omission, "Пропущено 9900 шагов: с 51-го по 9950-й.");
  EXPECT_EQ(lab.Table[51].Cells[0], "9951");
  EXPECT_EQ(lab.Table[100].Cells[0], "10000");
  // Reaching the step bound is an error, yet the steps made before it stay in the table.
  EXPECT_TRUE(lab.Result.starts_with("Ошибка: ")) << lab.Result;
}

}  // namespace
