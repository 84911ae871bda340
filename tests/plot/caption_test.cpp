/*
 * Checks the Russian texts that accompany the plots: the estimate of the convergence rate, the
 * notes on clamped values, the title of a run and the notes on which steps are drawn. Each text is
 * compared whole, so a change of wording, spacing or number format fails here. The texts with
 * fractional numbers take the decimal separator as an argument and are tried with both a point and
 * a comma.
 */
#include "plot/caption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rootfinder/errors.h"
#include "run_steps.h"

namespace {

using rootfinder::TDecimalSeparator;

TEST(RateText, UsesTheDecimalSeparator) {
  // The four inputs are a, b, ε and x0. The derivative in the text follows from the last x: 24 /
  // 5.984703² is 0.670079.
  const auto estimate = plot::EstimateRate(StepsOf({0, 10, 0.01, 5}));
  EXPECT_EQ(plot::FormatRateText(estimate, TDecimalSeparator()),
            "Отношение двух последних погрешностей: 0.6730403. |φ′(x)| = 24/x² при x=5.984703: "
            "0.670079.");
  EXPECT_EQ(plot::FormatRateText(estimate, TDecimalSeparator(U',')),
            "Отношение двух последних погрешностей: 0,6730403. |φ′(x)| = 24/x² при x=5,984703: "
            "0,670079.");
  // With the first two members empty, both values read as undefined, but x is still printed, in
  // exponent form.
  EXPECT_EQ(plot::FormatRateText({{}, {}, 1e-160}, TDecimalSeparator()),
            "Отношение двух последних погрешностей: не определено. |φ′(x)| = 24/x² при x=1E-160: "
            "не определено.");
}

struct TNotesCase {
  const char* Name;
  plot::TCobwebFit Cobweb;
  plot::TConvergenceFit Convergence;
  // The order matters, since the whole list is compared; an empty list means that nothing was
  // clamped.
  std::vector<std::string> Notes;
};

class ClampNotesTest : public testing::TestWithParam<TNotesCase> {};

TEST_P(ClampNotesTest, SayWhatWasClamped) {
  EXPECT_EQ(
      plot::FormatClampNotes(GetParam().Cobweb, GetParam().Convergence, TDecimalSeparator(U',')),
      GetParam().Notes);
}

// Flags left out at the end of a row are false. The note on large deviations names the upper end
// of the row's own range, 1E-20. The note on zeros stands by itself: the last row gets it with no
// other flag set.
const TNotesCase NotesCases[] = {
    {"NothingClamped", {{0, 10}, false, false}, {{0.5, 12.5}, {1e-3, 1}}, {}},
    {"Everything",
     {{0, 1e200}, true, true},
     {{0.5, 3.5}, {1e-270, 1e-20}, true, true, true},
     {"Итерации за пределами ±1E200 нарисованы на краю.",
      "Концы интервала за пределами ±1E200 нарисованы на краю.",
      "Погрешности больше 1E-20 нарисованы у верхнего края.",
      "Погрешности меньше 1E-270 нарисованы у нижнего края.",
      "▼ — шаги с погрешностью 0, у нижнего края."}},
    {"OnlyZeros",
     {{0, 10}, false, false},
     {{0.5, 1.5}, {1e-16, 1}, false, false, true},
     {"▼ — шаги с погрешностью 0, у нижнего края."}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClampNotesTest, testing::ValuesIn(NotesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// RUN TITLE

struct TTitleCase {
  const char* Name;
  rootfinder::TIterationRecord Record;
  // The ending is given as finished text, so the rows with a comma already write their x with one;
  // the separator here is for the inputs.
  char32_t Separator;
  std::string Title;
};

class RunTitleTest : public testing::TestWithParam<TTitleCase> {};

TEST_P(RunTitleTest, NamesTheInputsAndHowTheRunEnded) {
  const std::string title =
      plot::FormatRunTitle(GetParam().Record, TDecimalSeparator(GetParam().Separator));
  EXPECT_EQ(title, GetParam().Title);
  // Checked for every row, though it matters most for the one whose ending contains line breaks.
  EXPECT_EQ(title.find('\n'), std::string::npos);
}

// Begun is what makes the title name the inputs. An empty ending stands for a run still going on,
// whose title stops after x0 without a colon.
rootfinder::TIterationRecord Record(rootfinder::TIterationInput input, std::string ending,
                                    bool failed = false) {
  rootfinder::TIterationRecord record;
  record.Input = input;
  record.Begun = true;
  record.Ending = std::move(ending);
  record.Failed = failed;
  return record;
}

// A record no run has begun: only its error.
rootfinder::TIterationRecord NotBegun(std::string message) {
  rootfinder::TIterationRecord record;
  record.Ending = std::move(message);
  record.Failed = true;
  return record;
}

// Each line break character becomes one space, so "\r\n" leaves two. The step limit row takes its
// ending from the error itself but expects it written out, so it also fixes the wording of that
// message. Its tolerance of -1 can never be reached, as no deviation is negative.
const TTitleCase TitleCases[] = {
    {"WorkedExample", Record({0, 10, 0.01, 5}, "x=5.984703"), U'.',
     "a = 0; b = 10; ε = 0.01; x0 = 5: x=5.984703"},
    // A decimal comma inside a number, semicolons between them.
    {"DecimalComma", Record({0, 10, 0.01, 5}, "x=5,984703"), U',',
     "a = 0; b = 10; ε = 0,01; x0 = 5: x=5,984703"},
    {"NoRoot", Record({0, 10, 0.01, 3}, "На заданном интервале корня нет"), U',',
     "a = 0; b = 10; ε = 0,01; x0 = 3: На заданном интервале корня нет"},
    {"StepBound", Record({0, 10, -1, 5}, rootfinder::TStepLimitError(10000).Message(), true), U'.',
     "a = 0; b = 10; ε = -1; x0 = 5: Заданная погрешность не достигнута за 10000 итераций"},
    {"ExponentsAndSigns", Record({-1e200, 1e200, 1e-5, -2.5}, "x=-2,5"), U',',
     "a = -1E200; b = 1E200; ε = 1E-5; x0 = -2,5: x=-2,5"},
    {"NotEndedYet", Record({0, 10, 0.01, 5}, ""), U'.', "a = 0; b = 10; ε = 0.01; x0 = 5"},
    {"MessageOnOneLine", Record({0, 10, 0.01, 5}, "первая\nвторая\r\nтретья", true), U'.',
     "a = 0; b = 10; ε = 0.01; x0 = 5: первая вторая  третья"},
    // Before a run has read its fields there are no inputs to name.
    {"NotBegun", NotBegun("'abc' is not a valid floating point value"), U'.',
     "'abc' is not a valid floating point value"},
    // The field's text as typed, its hidden characters by their codes.
    {"HiddenCharactersByTheirCodes",
     NotBegun("'\u202E5\u200B' is not a valid floating point value"), U'.',
     "'U+202E5U+200B' is not a valid floating point value"},
};

INSTANTIATE_TEST_SUITE_P(Rows, RunTitleTest, testing::ValuesIn(TitleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// STEP NOTES

TEST(StepNotes, NameTheStepsWithAnEnDash) {
  EXPECT_EQ(plot::FormatZeroTailNote({38, 10000}), "шаги 38–10000: погрешность 0");
  // A tail of one step has equal ends and takes the singular, without a dash.
  EXPECT_EQ(plot::FormatZeroTailNote({7, 7}), "шаг 7: погрешность 0");

  // Shown is the last step drawn and Total the last step of the run, both counted from the start
  // as step 0.
  struct TRow {
    std::int32_t Shown;
    std::int32_t Total;
    const char* Note;
  };
  // A negative Shown counts as 0 while the run has steps, because the start is still drawn, and
  // step 0 alone takes the singular. Shown may exceed Total, and then the note is empty as when
  // they are equal.
  const TRow rows[] = {
      {5, 12, "показаны шаги 0–5 из 12"},
      {1, 10000, "показаны шаги 0–1 из 10000"},
      {0, 12, "показан шаг 0 из 12"},
      {-3, 12, "показан шаг 0 из 12"},
      {11, 12, "показаны шаги 0–11 из 12"},
      // Every step shown, or none to show: nothing to say.
      {12, 12, ""},
      {13, 12, ""},
      {0, 0, ""},
      {-1, -1, ""},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(plot::FormatStepNote(row.Shown, row.Total), row.Note)
        << row.Shown << " of " << row.Total;
  }
}

}  // namespace
