/*
 * Checks how text is made safe to read by spelling out what a reader could not see, and how single
 * code points are judged hidden or not. Each table row is run through the whole-string function
 * twice, first on the raw text and then on its own result. A separate test asks the per-character
 * predicate about range boundaries, which the string rows touch only in part.
 */
#include "rootfinder/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TVisibleCase {
  // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
  // letters and digits, as googletest requires.
  const char* Name;
  // A std::string rather than a pointer, because a text may contain a NUL: the "Nul" row passes
  // length 3 to keep the byte after it.
  std::string Text;
  std::string Shown;
};

class VisibleTextTest : public testing::TestWithParam<TVisibleCase> {};

TEST_P(VisibleTextTest, ShowsHiddenCharactersByTheirCodes) {
  const TVisibleCase& row = GetParam();
  EXPECT_EQ(rootfinder::VisibleText(row.Text), row.Shown);
  // What is shown is shown again unchanged.
  EXPECT_EQ(rootfinder::VisibleText(row.Shown), row.Shown);
}

// Hidden characters become U+ and at least four uppercase hex digits, while malformed UTF-8
// becomes \xNN byte by byte: the cut-off sequence E2 88 gives two escapes, not one.
const TVisibleCase VisibleCases[] = {
    {"PlainText", "cos(x) − 1", "cos(x) − 1"},
    {"Empty", "", ""},
    {"CyrillicAndSigns", "«х» λ ε φ′ 10⁻¹ …", "«х» λ ε φ′ 10⁻¹ …"},
    {"Emoji", "\U0001F600", "\U0001F600"},
    {"Nul", std::string("a\0b", 3), "aU+0000b"},
    {"TabAndNewline", "a\tb\n", "aU+0009bU+000A"},
    {"Delete", "\x7f", "U+007F"},
    {"C1Control", "\u0085", "U+0085"},
    {"SoftHyphen", "co\u00ADs", "coU+00ADs"},
    {"ZeroWidthSpace", "co\u200Bs", "coU+200Bs"},
    {"ByteOrderMark", "\uFEFFx", "U+FEFFx"},
    {"LeftToRightMark", "\u200E", "U+200E"},
    {"RightToLeftMark", "\u200F", "U+200F"},
    {"ArabicLetterMark", "\u061C", "U+061C"},
    {"RightToLeftOverride", "1/\u202Ex", "1/U+202Ex"},
    {"EmbeddingsAndOverrides", "\u202A\u202B\u202C\u202D", "U+202AU+202BU+202CU+202D"},
    {"Isolates", "\u2066\u2067\u2068\u2069", "U+2066U+2067U+2068U+2069"},
    {"LineSeparator", "\u2028", "U+2028"},
    {"ParagraphSeparator", "\u2029", "U+2029"},
    {"WordJoiner", "\u2060", "U+2060"},
    {"ArabicNumberSign", "\u0600", "U+0600"},
    {"TagCharacter", "\U000E0041", "U+E0041"},
    {"NonBreakingSpaceIsVisible", "\u00A0", "\u00A0"},
    {"ZeroWidthJoinerIsFormat", "\u200D", "U+200D"},
    {"InvalidByte", "a\xff", "a\\xFF"},
    {"StrayContinuationByte", "\x80x", "\\x80x"},
    {"TruncatedSequence", "\xe2\x88", "\\xE2\\x88"},
    {"Overlong", "\xc0\xaf", "\\xC0\\xAF"},
    {"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
};

INSTANTIATE_TEST_SUITE_P(Rows, VisibleTextTest, testing::ValuesIn(VisibleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each end of each range of hidden characters, and its neighbours outside.
TEST(HiddenCharacter, RangesEndWhereTheCategoriesEnd) {
  // 0x2065 is a gap inside a block: the rows above hide U+2060 and U+2066, so one merged range
  // would fail here.
  const std::pair<char32_t, bool> cases[] = {
      {0x1F, true},      {0x20, false},    {0x7E, false},   {0x7F, true},    {0x9F, true},
      {0xA0, false},     {0xAC, false},    {0xAD, true},    {0xAE, false},   {0x200A, false},
      {0x200B, true},    {0x200F, true},   {0x2010, false}, {0x2027, false}, {0x202E, true},
      {0x202F, false},   {0x2065, false},  {0x206F, true},  {0x2070, false}, {0xFEFE, false},
      {0xFEFF, true},    {0xFFF8, false},  {0xFFFB, true},  {0xFFFC, false}, {0x1343F, true},
      {0x13440, false},  {0xE0000, false}, {0xE0001, true}, {0xE007F, true}, {0xE0080, false},
      {0x10FFFF, false},
  };
  for (const auto& [codePoint, hidden] : cases) {
    // The cast is needed because C++20 deletes stream output of char32_t.
    EXPECT_EQ(rootfinder::IsHiddenCharacter(codePoint), hidden)
        << std::hex << static_cast<unsigned>(codePoint);
  }
}

}  // namespace
