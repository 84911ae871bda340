/*
 * Pins the exact wording of the exceptions' messages and the way ErrorDisplayText turns a message
 * into the text shown to the user. Fixed messages are compared directly, while the display rules
 * run as table rows through one parameterised test.
 */
#include "rootfinder/errors.h"

#include <gtest/gtest.h>

namespace {

using rootfinder::ErrorDisplayText;

TEST(ErrorMessages, CarryTheirTexts) {
  EXPECT_STREQ(rootfinder::TConversionError(" 1 x ").what(),
               "' 1 x ' is not a valid floating point value");
  EXPECT_STREQ(rootfinder::TConversionError("").what(), "'' is not a valid floating point value");
  EXPECT_STREQ(rootfinder::TOverflowError().what(), "Floating point overflow");
  EXPECT_STREQ(rootfinder::TDivisionByZeroError().what(), "Floating point division by zero");
  EXPECT_STREQ(rootfinder::TStepLimitError(10000).what(),
               "Заданная погрешность не достигнута за 10000 итераций");
}

TEST(ErrorMessages, ConversionMessageKeepsEveryByteOfTheText) {
  // The explicit length 4 keeps the embedded NUL and the byte after it; built from the literal
  // alone, the string would end at "a". Message() is compared because a C string from what() would
  // be read only up to that NUL.
  const std::string text("a\0b\xff", 4);
  const rootfinder::TConversionError error(text);
  EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
}

struct TDisplayCase {
  const char* Name;
  const char* Message;
  const char* Shown;
};

class ErrorDisplayTextTest : public testing::TestWithParam<TDisplayCase> {};

// An apostrophe (0x27) and a space (0x20) sort before the full stop (0x2E), so texts ending in
// them stay unchanged, and a final full stop is not doubled.
TEST_P(ErrorDisplayTextTest, AddsFullStopAfterCharactersSortingAfterIt) {
  EXPECT_EQ(ErrorDisplayText(GetParam().Message), GetParam().Shown);
}

const TDisplayCase DisplayCases[] = {
    {"Letter", "Floating point overflow", "Floating point overflow."},
    {"Digit", "after 5", "after 5."},
    {"CyrillicLetter", "итераций", "итераций."},
    {"FullStopItself", "done.", "done."},
    {"Apostrophe", "'abc'", "'abc'"},
    {"Space", "abc ", "abc "},
    {"Empty", "", ""},
    // A hidden character is shown by its code, and the code's last digit
    // or letter takes the full stop.
    {"HiddenCharacterAtTheEnd", "'5\u200F'", "'5U+200F'"},
    {"NewlineAtTheEnd", "abc\n", "abcU+000A."},
    {"RightToLeftOverrideInside", "'\u202Eabc' is wrong", "'U+202Eabc' is wrong."},
    {"InvalidByteAtTheEnd", "abc\xff", "abc\\xFF."},
};

INSTANTIATE_TEST_SUITE_P(Rows, ErrorDisplayTextTest, testing::ValuesIn(DisplayCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
