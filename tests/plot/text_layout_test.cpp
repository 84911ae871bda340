#include "plot/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plot::TPixelRect;
using plot::TTextBox;
using plot::TTextFault;

// Ten pixels a byte: the tests' texts are ASCII.
double Measure(std::string_view line) { return 10.0 * static_cast<double>(line.size()); }

// BREAKING LINES

struct TWrapCase {
  const char* Name;
  const char* Paragraph;
  double Width;
  std::vector<std::string> Lines;
};

class WrapTest : public testing::TestWithParam<TWrapCase> {};

TEST_P(WrapTest, BreaksAtSpacesToTheWidth) {
  const TWrapCase& row = GetParam();
  EXPECT_EQ(plot::WrapParagraph(row.Paragraph, row.Width, Measure), row.Lines);
}

const TWrapCase WrapCases[] = {
    {"FitsOnOneLine", "a = 0; b = 10", 130, {"a = 0; b = 10"}},
    {"Empty", "", 50, {""}},
    // "a = 0; b" would fit, but the line ends after the semicolon.
    {"AfterAPunctuationMark", "a = 0; b = 10; c = 2", 90, {"a = 0;", "b = 10;", "c = 2"}},
    // A punctuation mark early in the line does not make it short: the
    // line breaks at the last space that fits instead.
    {"NotTooEarly", "x: one two three four", 150, {"x: one two", "three four"}},
    {"AtTheLastSpaceThatFits", "one two three four", 100, {"one two", "three four"}},
    {"AnOverlongWordStandsAlone", "a verylongword b", 50, {"a", "verylongword", "b"}},
    {"AnOverlongFirstWord", "verylongword b c", 50, {"verylongword", "b c"}},
    {"NoSpaceNoBreak", "0,6730403.", 50, {"0,6730403."}},
};

INSTANTIATE_TEST_SUITE_P(Rows, WrapTest, testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WrapTest, EveryLineFitsAndTheTextReadsTheSame) {
  const std::string text =
      "Отношение двух последних погрешностей: 0,6730403. |φ′(x)| = 24/x² при x=5,984703: "
      "0,670079.";
  for (double width = 60; width <= 1000; width += 7) {
    const std::vector<std::string> lines = plot::WrapParagraph(text, width, Measure);
    std::string joined;
    for (const std::string& line : lines) {
      const bool oneWord = line.find(' ') == std::string::npos;
      EXPECT_TRUE(Measure(line) <= width || oneWord) << width << ": " << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << width;
  }
}

// LEGEND COLUMNS

struct TColumnsCase {
  const char* Name;
  std::vector<plot::TLegendEntries> Legends;
  double Available;
  std::vector<int> Columns;
};

class LegendColumnsTest : public testing::TestWithParam<TColumnsCase> {};

TEST_P(LegendColumnsTest, TakesTheFewestRowsThatFit) {
  const TColumnsCase& row = GetParam();
  EXPECT_EQ(plot::LegendColumns(row.Legends, 5, row.Available, 3), row.Columns);
}

// Six entries of 100 pixels, columns 10 apart, framed by 12: 112 wide in
// one column, 222 in two, 332 in three.
const plot::TLegendEntries Six{{100, 100, 100, 100, 100, 100}, 10, 12};
// Two entries, the second wider: 212 in one column, 322 in two.
const plot::TLegendEntries Two{{100, 200}, 10, 12};
// Three entries of 100: 112, 222, 332.
const plot::TLegendEntries Three{{100, 100, 100}, 10, 12};

const TColumnsCase ColumnsCases[] = {
    {"OneLegendInThree", {Six}, 400, {3}},
    {"OneLegendInTwo", {Six}, 300, {2}},
    {"OneLegendTooWideForAny", {Six}, 50, {1}},
    // Side by side: both in one column would be 6 rows; the first in two
    // and the second in one is 3 rows and 222 + 5 + 212 = 439 wide.
    {"TwoLegendsShareTheWidth", {Six, Two}, 450, {2, 1}},
    // In three and two: 2 rows, 332 + 5 + 222.
    {"TwoLegendsWithRoom", {Six, Three}, 600, {3, 2}},
    // Two rows either way for the second: the narrower whole wins.
    {"TheNarrowestOfTheFewestRows", {Six, Two}, 700, {3, 1}},
    {"NoLegends", {}, 100, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LegendColumnsTest, testing::ValuesIn(ColumnsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LegendColumnsTest, AWidthCountsEachColumnsWidestEntry) {
  // Row-major: columns {10, 30} and {20}.
  const plot::TLegendEntries legend{{10, 20, 30}, 4, 6};
  EXPECT_EQ(plot::LegendWidth(legend, 1), 6 + 30);
  EXPECT_EQ(plot::LegendWidth(legend, 2), 6 + 4 + 30 + 20);
  EXPECT_EQ(plot::LegendWidth(legend, 3), 6 + 8 + 10 + 20 + 30);
}

// TEXTS AGAINST THEIR AREAS

constexpr TPixelRect Picture{0, 0, 200, 100};
constexpr TPixelRect Area{0, 0, 100, 50};

struct TFaultCase {
  const char* Name;
  std::vector<TTextBox> Boxes;
  std::optional<TTextFault::TKind> Kind;
  std::size_t Index;
};

class TextFaultTest : public testing::TestWithParam<TFaultCase> {};

TEST_P(TextFaultTest, FindsTheFirstTextOutOfPlace) {
  const TFaultCase& row = GetParam();
  const auto fault = plot::FindTextFault(row.Boxes, Picture);
  ASSERT_EQ(fault.has_value(), row.Kind.has_value());
  if (fault) {
    EXPECT_EQ(fault->Kind, *row.Kind);
    EXPECT_EQ(fault->Index, row.Index);
  }
}

const TFaultCase FaultCases[] = {
    {"AllInPlace", {{{10, 10, 20, 10}, Area}, {{40, 10, 20, 10}, Area}}, std::nullopt, 0},
    {"TouchingEdgesDoNotOverlap",
     {{{10, 10, 20, 10}, Area}, {{30, 10, 20, 10}, Area}, {{10, 20, 20, 10}, Area}},
     std::nullopt,
     0},
    {"OutOfThePicture", {{{190, 10, 20, 10}, Picture}}, TTextFault::TKind::OutsidePicture, 0},
    {"AboveThePicture", {{{10, -1, 20, 10}, Picture}}, TTextFault::TKind::OutsidePicture, 0},
    {"OutOfItsArea",
     {{{10, 10, 20, 10}, Area}, {{90, 10, 20, 10}, Area}},
     TTextFault::TKind::OutsideArea,
     1},
    {"Overlapping",
     {{{10, 10, 20, 10}, Area}, {{29, 19, 20, 10}, Area}},
     TTextFault::TKind::Overlap,
     0},
    // A text of no width draws nothing, wherever it is.
    {"EmptyIgnored", {{{500, 500, 0, 10}, Area}}, std::nullopt, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextFaultTest, testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
