// The history of the own equation's runs: the entry a press leaves, the
// list's policy (the newest 50 from before, a repeated press kept once), the
// entry's flat text fields read back, damaged ones refused, and its label.

#include "equation/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "equation/press.h"
#include "recording_analyser.h"
#include "recording_view.h"

namespace {

using equation::FromFields;
using equation::THistory;
using equation::THistoryEntry;
using equation::THistoryFields;
using equation::THistoryInputs;
using equation::TMethod;
using equation::ToFields;

// The shared baseline: formula, interval start and end, tolerance, start value, method, step bound
// and lambda, each but the method held as the text of its field. Tests copy it and change one
// member, so an edit here moves the expected results, step counts and labels further down.
const THistoryInputs CosineInputs{"cos(x)", "0", "1", "1E-6", "1", TMethod::Simple, "10000", "1"};

// An entry told apart from others by its start value.
THistoryEntry EntryFrom(int startValue) {
  // A copy, so the shared baseline stays as it is for the other tests.
  THistoryInputs inputs = CosineInputs;
  inputs.StartValue = std::to_string(startValue);
  // Result and step count are the same for each start value, so two such entries differ in their
  // inputs alone. EntryFrom(1) has exactly the inputs of CosineInputs.
  return {inputs, "x=0.7390851", false, 34};
}

// Reduces a list to its start values in list order, so one comparison checks which entries are
// there, how many, and in what order.
std::vector<std::string> StartValues(std::span<const THistoryEntry> entries) {
  std::vector<std::string> values;
  for (const THistoryEntry& entry : entries) {
    values.push_back(entry.Inputs.StartValue);
  }
  return values;
}

// The texts of first to last, both included: Numbers(1, 45) has 45 elements. It matches what
// EntryFrom writes, since both use std::to_string.
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> numbers;
  for (int i = first; i <= last; ++i) {
    numbers.push_back(std::to_string(i));
  }
  return numbers;
}

// THE ENTRY OF A PRESS

struct TEntryCase {
  // Also the suffix of the test's name, so it has to be unique within the suite and hold only
  // characters googletest accepts there.
  const char* Name;
  THistoryInputs Inputs;
  char32_t Separator;
  const char* Result;
  // True only where the press ended in an error. An interval without a root is an ordinary outcome
  // and stays false.
  bool Failed;
  // Steps made before the press ended: 0 when a field is refused before the run, 1 when the
  // formula fails while the second step is formed.
  std::uint64_t Steps;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TEntryCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TEntryCase& row, std::ostream* out) { *out << row.Name; }

class HistoryEntryTest : public testing::TestWithParam<TEntryCase> {};

TEST_P(HistoryEntryTest, HoldsTheInputsAndHowThePressEnded) {
  const TEntryCase& row = GetParam();
  const rootfinder::TDecimalSeparator separator(row.Separator);
  // The four texts go in by position: start, end, tolerance, start value. Swapping two would run
  // another equation than the inputs stored in the entry.
  TRecordingView view(
      {row.Inputs.Start, row.Inputs.End, row.Inputs.Tolerance, row.Inputs.StartValue});
  // A real press rather than a made-up one, so the expected texts and step counts below depend on
  // the iteration itself as well as on HistoryEntryOf.
  const equation::TPress press =
      equation::PressEquation(view, row.Inputs.Choice(), separator, TRecordingAnalyser());
  // Takes the same separator as the press, because the result is stored as text: with a comma the
  // root reads x=0,7390851.
  const THistoryEntry entry = equation::HistoryEntryOf(row.Inputs, press, separator);
  EXPECT_EQ(entry.Inputs, row.Inputs);
  EXPECT_EQ(entry.Result, row.Result);
  EXPECT_EQ(entry.Failed, row.Failed);
  EXPECT_EQ(entry.Steps, row.Steps);
}

// The rows cover the ways a press can end. In NoRoot, 2*x takes 3 to 6 and then to 12, past the
// end 10, hence 2 steps. In FailsMidRun, sqrt(1 - 0.9) gives 0.3162278 as step 1, and the next
// root would be of a negative number, so the entry is failed yet counts 1 step.
INSTANTIATE_TEST_SUITE_P(
    Presses, HistoryEntryTest,
    testing::Values(TEntryCase{"Root", CosineInputs, U'.', "x=0.7390855", false, 34},
                    TEntryCase{"RootWithAComma",
                               {"cos(x)", "0", "1", "1E-6", "1", TMethod::Steffensen, "10000", "1"},
                               U',',
                               "x=0,7390851",
                               false,
                               4},
                    TEntryCase{"NoRoot",
                               {"2*x", "0", "10", "0.01", "3", TMethod::Simple, "10000", "1"},
                               U'.',
                               "На заданном интервале корня нет",
                               false,
                               2},
                    TEntryCase{"FieldFails",
                               {"cos(x)", "0", "1", "abc", "1", TMethod::Simple, "10000", "1"},
                               U'.',
                               "'abc' is not a valid floating point value",
                               true,
                               0},
                    TEntryCase{
                        "FailsMidRun",
                        {"sqrt(x - 0.9)", "0", "1", "1E-6", "1", TMethod::Simple, "10000", "1"},
                        U'.',
                        "Недопустимая операция: sqrt(x - 0.9) при x = 0.3162278",
                        true,
                        1}),
    [](const auto& info) { return std::string(info.param.Name); });

// THE LIST

TEST(HistoryList, KeepsTheNewestFiftyFromBefore) {
  std::vector<THistoryEntry> before;
  for (int i = 1; i <= 60; ++i) {
    before.push_back(EntryFrom(i));
  }
  // The list is given newest first, so the cut to 50 drops the tail, entries 51 to 60.
  THistory history(before);
  EXPECT_EQ(StartValues(history.Entries()), Numbers(1, 50));

  // This session's runs are all shown; the settings keep the newest 50.
  for (int i = 100; i <= 104; ++i) {
    history.Add(EntryFrom(i));
  }
  // 50 from before plus 5 added: Add puts an entry in front and does not push old ones out.
  ASSERT_EQ(history.Entries().size(), 55U);
  EXPECT_EQ(StartValues(history.Entries()).front(), "104");
  EXPECT_EQ(StartValues(history.Entries()).back(), "50");
  std::vector<std::string> kept = {"104", "103", "102", "101", "100"};
  // Kept() counts the new entries within its 50, so 5 new ones leave room for 45 old ones; 46 to
  // 50 are still shown by Entries() but no longer kept.
  const std::vector<std::string> older = Numbers(1, 45);
  kept.insert(kept.end(), older.begin(), older.end());
  EXPECT_EQ(StartValues(history.Kept()), kept);

  // Clearing has to empty both views, or cleared runs would come back from the settings.
  history.Clear();
  EXPECT_TRUE(history.Entries().empty());
  EXPECT_TRUE(history.Kept().empty());
}

TEST(HistoryList, ARepeatedPressReplacesTheNewestOnly) {
  THistory history({EntryFrom(2)});
  history.Add(EntryFrom(1));
  THistoryEntry again = EntryFrom(1);
  again.Result = "x=0,7390851";  // the separator changed in between
  // Only the inputs decide whether a press is repeated. This one differs in its result text and
  // still takes the place of the newest entry, so the size stays 2 and the later result wins.
  history.Add(again);
  ASSERT_EQ(history.Entries().size(), 2U);
  EXPECT_EQ(history.Entries().front(), again);
  // The same inputs as an older entry are a new run.
  history.Add(EntryFrom(2));
  // Start value 2 was in the list already, but behind 1. Only the newest entry is compared, so the
  // older 2 stays where it is.
  EXPECT_EQ(StartValues(history.Entries()), (std::vector<std::string>{"2", "1", "2"}));
}

// Each input alone makes a press another one.
TEST(HistoryList, EveryInputTellsPressesApart) {
  // One change for each member of THistoryInputs. A new member needs a line here, or nothing
  // checks that it tells presses apart.
  const std::vector<std::function<void(THistoryInputs&)>> changes = {
      [](THistoryInputs& in) { in.Formula = "sin(x)"; },
      [](THistoryInputs& in) { in.Start = "0.5"; },
      [](THistoryInputs& in) { in.End = "2"; },
      [](THistoryInputs& in) { in.Tolerance = "1E-7"; },
      [](THistoryInputs& in) { in.StartValue = "0.9"; },
      [](THistoryInputs& in) { in.Method = TMethod::Relaxation; },
      [](THistoryInputs& in) { in.MaxSteps = "100"; },
      [](THistoryInputs& in) { in.Lambda = "0.5"; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // A fresh list for each change, so the comparison is always with the unchanged baseline.
    // Result and steps are equal too, which leaves the changed input as the sole reason for a
    // second entry.
    THistory history({{CosineInputs, "x=0.7390855", false, 34}});
    THistoryEntry other{CosineInputs, "x=0.7390855", false, 34};
    changes[i](other.Inputs);
    history.Add(other);
    EXPECT_EQ(history.Entries().size(), 2U) << "change " << i;
  }
}

// FLAT TEXT FIELDS

TEST(HistoryFields, ReadBackAsWritten) {
  // Texts must survive as typed, not as the numbers they mean: the zeros of 007, the space before
  // 1, decimal commas, empty fields and non-ASCII letters. The step counts take both ends of the
  // range that is read, 0 and 1000000.
  const std::vector<THistoryEntry> entries = {
      {CosineInputs, "x=0.7390855", false, 34},
      {{"x - 0.5*(x*x - 2)", "1", "2", "1E-10", "1,5", TMethod::Relaxation, "007", "0,5"},
       "x=1,414214",
       false,
       1'000'000},
      {{"φ(x) — «кривая»", "", " 1", "", "", TMethod::Steffensen, "", ""},
       "Ошибка в формуле: неизвестное имя «φ» (позиция 1)",
       true,
       0},
  };
  for (const THistoryEntry& entry : entries) {
    // FromFields returns an optional. An entry refused by mistake is empty, compares unequal and
    // fails here without being dereferenced.
    EXPECT_EQ(FromFields(ToFields(entry)), entry) << entry.Inputs.Formula;
  }
  // The methods' names in the settings are those of earlier versions too.
  std::vector<std::string> names;
  for (const TMethod method :
       {TMethod::Simple, TMethod::Relaxation, TMethod::Steffensen, TMethod::Newton}) {
    THistoryEntry entry = entries[0];
    entry.Inputs.Method = method;
    names.push_back(ToFields(entry).at("method"));
    EXPECT_EQ(FromFields(ToFields(entry)), entry) << names.back();
  }
  // These words are stored data: renaming one would make entries already saved unreadable, since
  // an unknown method refuses the whole entry.
  EXPECT_EQ(names, (std::vector<std::string>{"simple", "relax", "steffensen", "newton"}));
}

// One change to an otherwise good entry, so that a refusal can only come from the field named.
struct TDamageCase {
  const char* Name;
  const char* Field;
  std::optional<std::string> Text;  // none: the field is missing
  bool Read;                        // whether the entry is still read
};

void PrintTo(const TDamageCase& row, std::ostream* out) { *out << row.Name; }

class HistoryDamageTest : public testing::TestWithParam<TDamageCase> {};

TEST_P(HistoryDamageTest, ADamagedEntryIsSkipped) {
  const TDamageCase& row = GetParam();
  // Starts from what ToFields writes, which reads back, and spoils one field of it.
  THistoryFields fields = ToFields({CosineInputs, "x=0.7390855", false, 34});
  if (row.Text) {
    // Indexing adds the field if it is absent, which is how the AnotherField row brings in a name
    // the entry does not have.
    fields[row.Field] = *row.Text;
  } else {
    // erase returns how many fields it removed, so a misspelt name in a row stops the test here
    // instead of leaving the entry whole.
    ASSERT_EQ(fields.erase(row.Field), 1U) << row.Field;
  }
  EXPECT_EQ(FromFields(fields).has_value(), row.Read);
}

// 99326 characters, one more than the longest formula that is read. LongText.substr(1) has 99325
// and is accepted, so the two rows hold the limit from both sides.
const std::string LongText(3 * 32767 + 1025, 'x');

// Refusals stand beside their nearest accepted neighbours: 1000001 steps against 1000000, a
// missing formula against an empty one. Numbers get no leniency for a sign, a space or hex, and
// method names must match in case. The three bad encodings are a byte UTF-8 never uses, a lead
// byte with nothing after it, and an encoded surrogate. Each of the eleven fields has a row where
// it is missing; an unknown extra field is ignored.
INSTANTIATE_TEST_SUITE_P(
    Fields, HistoryDamageTest,
    testing::Values(TDamageCase{"UnknownMethod", "method", "secant", false},
                    TDamageCase{"MethodByOption", "method", "--relax", false},
                    TDamageCase{"MethodByNumber", "method", "1", false},
                    TDamageCase{"MethodInCapitals", "method", "Simple", false},
                    TDamageCase{"EmptyMethod", "method", "", false},
                    TDamageCase{"FailedNotABoolean", "failed", "true", false},
                    TDamageCase{"FailedEmpty", "failed", "", false},
                    TDamageCase{"NegativeSteps", "steps", "-1", false},
                    TDamageCase{"StepsPastTheBound", "steps", "1000001", false},
                    TDamageCase{"StepsPastAnyInteger", "steps", "99999999999999999999999", false},
                    TDamageCase{"StepsWithSpace", "steps", " 5", false},
                    TDamageCase{"StepsInHex", "steps", "0x10", false},
                    TDamageCase{"StepsEmpty", "steps", "", false},
                    TDamageCase{"StepsAtTheBound", "steps", "1000000", true},
                    TDamageCase{"NotUtf8", "formula", "cos(\xff)", false},
                    TDamageCase{"TruncatedUtf8", "result", "x=\xd0", false},
                    TDamageCase{"Surrogate", "lambda", "\xed\xa0\x80", false},
                    TDamageCase{"TooLong", "formula", LongText, false},
                    TDamageCase{"LongestField", "formula", LongText.substr(1), true},
                    TDamageCase{"EmptyFormula", "formula", "", true},
                    TDamageCase{"NoFormula", "formula", std::nullopt, false},
                    TDamageCase{"NoStart", "start", std::nullopt, false},
                    TDamageCase{"NoEnd", "end", std::nullopt, false},
                    TDamageCase{"NoTolerance", "tolerance", std::nullopt, false},
                    TDamageCase{"NoStartValue", "startValue", std::nullopt, false},
                    TDamageCase{"NoMethod", "method", std::nullopt, false},
                    TDamageCase{"NoMaxSteps", "maxSteps", std::nullopt, false},
                    TDamageCase{"NoLambda", "lambda", std::nullopt, false},
                    TDamageCase{"NoResult", "result", std::nullopt, false},
                    TDamageCase{"NoFailed", "failed", std::nullopt, false},
                    TDamageCase{"NoSteps", "steps", std::nullopt, false},
                    TDamageCase{"AnotherField", "comment", "written by hand", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(HistoryFields, EveryFieldIsWrittenAndNamed) {
  const THistoryFields fields = ToFields({CosineInputs, "x=0.7390855", false, 34});
  // The two iterators come from separate calls, so HistoryFieldNames has to hand out the same
  // lasting sequence each time.
  std::vector<std::string> names(equation::HistoryFieldNames().begin(),
                                 equation::HistoryFieldNames().end());
  std::vector<std::string> written;
  for (const auto& [name, text] : fields) {
    written.push_back(name);
  }
  // Only the names are sorted: the written fields already come out of THistoryFields in key order.
  std::ranges::sort(names);
  EXPECT_EQ(written, names);
  // A new field changes this count, a reminder to give it a missing-field row above as well.
  EXPECT_EQ(names.size(), 11U);
}

// THE LABEL

struct TLabelCase {
  const char* Name;
  THistoryEntry Entry;
  const char* Label;
};

void PrintTo(const TLabelCase& row, std::ostream* out) { *out << row.Name; }

class HistoryLabelTest : public testing::TestWithParam<TLabelCase> {};

TEST_P(HistoryLabelTest, TellsTheRunInOneLine) {
  EXPECT_EQ(equation::HistoryLabel(GetParam().Entry), GetParam().Label);
}

// The label leaves out what does not matter: the bound 10000 is not shown while 21, 3 and abc are,
// and lambda appears for relaxation alone, so Steffensen's 7 is absent. Steps are given in
// brackets unless there were none. The Russian noun follows the number: 1 шаг, 2 and 34 шага, 5
// and 11 шагов, but after «до» it is 21 шага and 3 шагов. The word «ошибка» comes from the failed
// flag, so NoRoot goes without it.
INSTANTIATE_TEST_SUITE_P(
    Entries, HistoryLabelTest,
    testing::Values(
        TLabelCase{"Simple",
                   {CosineInputs, "x=0.7390855", false, 34},
                   "cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → x=0.7390855 (34 шага)"},
        TLabelCase{"RelaxationWithABound",
                   {{"cos(x)", "0", "1", "1E-6", "1", TMethod::Relaxation, "21", "0,5"},
                    "x=0,7390851",
                    false,
                    11},
                   "cos(x), [0; 1], ε = 1E-6, x0 = 1, релаксация, λ = 0,5, до 21 шага → "
                   "x=0,7390851 (11 шагов)"},
        TLabelCase{
            "SteffensenOneStep",
            {{"x", "0", "1", "0.1", "0.5", TMethod::Steffensen, "3", "7"}, "x=0.5", false, 1},
            "x, [0; 1], ε = 0.1, x0 = 0.5, Стеффенсен, до 3 шагов → x=0.5 (1 шаг)"},
        TLabelCase{"BoundNotANumber",
                   {{"x", "0", "1", "0.1", "0.5", TMethod::Simple, "abc", "1"},
                    "Наибольшее число шагов должно быть целым числом от 1 до 1000000",
                    true,
                    0},
                   "x, [0; 1], ε = 0.1, x0 = 0.5, простая итерация, до «abc» шагов → ошибка: "
                   "Наибольшее число шагов должно быть целым числом от 1 до 1000000"},
        TLabelCase{"FailedMidRun",
                   {CosineInputs, "Переполнение: exp(x) при x = 800", true, 2},
                   "cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → ошибка: "
                   "Переполнение: exp(x) при x = 800 (2 шага)"},
        TLabelCase{"NoRoot",
                   {CosineInputs, "На заданном интервале корня нет", false, 5},
                   "cos(x), [0; 1], ε = 1E-6, x0 = 1, простая итерация → На заданном интервале "
                   "корня нет (5 шагов)"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
