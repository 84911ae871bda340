/*
 * Pins how numbers are written: rounded to seven significant digits without padding zeros after
 * the separator, in fixed notation from 0.0001 to below 1E7 and with an exponent outside that
 * range. It also checks that WriteGeneral stays within its stated buffer size and that separators
 * are encoded as UTF-8. The separator is passed with every call, and the last test shows that the
 * process's C locale has no influence on reading or writing.
 */
#include "rootfinder/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "comma_locale.h"
#include "rootfinder/errors.h"

namespace {

using rootfinder::FormatGeneral;
using rootfinder::ParseNumberText;
using rootfinder::TDecimalSeparator;

const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');
const TDecimalSeparator ArabicSeparator(U'\u066B');

std::string RowName(const char* name) { return name; }

// FORMATTING

struct TFormatCase {
  const char* Name;
  double Value;
  const char* Text;
};

// Rows are compared as whole strings, so a stray zero, a plus sign or a padded exponent fails
// them.
class FormatGeneralTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(FormatGeneralTest, WritesSevenSignificantDigits) {
  EXPECT_EQ(FormatGeneral(GetParam().Value, Dot), GetParam().Text);
}

const TFormatCase FormatCases[] = {
    {"Integer", 5, "5"},
    {"OneDecimal", 5.2, "5.2"},
    {"OneThird", 1.0 / 3, "0.3333333"},
    {"TwoThirdsRoundsUp", 2.0 / 3, "0.6666667"},
    {"RoundsAtSeventhDigit", 123.456789, "123.4568"},
    {"SmallestFixed", 0.0001, "0.0001"},
    {"BelowFixedRange", 0.00001, "1E-5"},
    {"SevenDigitInteger", 1234567, "1234567"},
    {"EightDigitInteger", 12345678, "1.234568E7"},
    {"CarryAddsADigit", 9999999.6, "1E7"},
    {"CarryStaysFixed", 9999999.4, "9999999"},
    {"CarryIntoFixedRange", 0.000099999996, "0.0001"},
    // The double nearest 0.000099999995 lies just below it.
    {"JustBelowTheCarryIntoFixedRange", 0.000099999995, "9.999999E-5"},
    {"HalfCarriesOutOfFixedRange", 9999999.5, "1E7"},
    {"JustBelowHalfStaysFixed", std::nextafter(9999999.5, 0.0), "9999999"},
    {"Negative", -2.5, "-2.5"},
    {"NegativeScientific", -0.000012345678, "-1.234568E-5"},
    {"LargePower", 1e21, "1E21"},
    {"NoPaddingAfterFraction", 0.2, "0.2"},
    {"TwoDecimals", 90.24, "90.24"},
    {"Deviation", 0.007560985077, "0.007560985"},
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "0"},
    {"IntegerPaddedWithZeros", 1200000, "1200000"},
    {"LargestDouble", DBL_MAX, "1.797693E308"},
    {"SmallestNormal", DBL_MIN, "2.225074E-308"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "4.940656E-324"},
    {"HalfRoundsUp", 1234567.5, "1234568"},
    {"NegativeHalfRoundsAwayFromZero", -1234568.5, "-1234569"},
    {"JustBelowHalfRoundsDown", 1234567.4999999998, "1234567"},
    // Exactly 1.00015249999999999985789..., whose 18-digit expansion is
    // 1.00015250000000000: the eighth digit is rounded from that expansion.
    {"BelowTieRoundsUpAtEighteenDigits", 1.0001525, "1.000153"},
    // Either side of the edges of the magnitudes WriteGeneral rounds itself,
    // 2^-69 up to below 1E34; beyond them the 18-digit expansion writes them.
    {"SmallestRoundedDirectly", std::ldexp(1.0, -69), "1.694066E-21"},
    {"JustBelowTheDirectRounding", std::nextafter(std::ldexp(1.0, -69), 0.0), "1.694066E-21"},
    {"BelowTheDirectRounding", 1e-21, "1E-21"},
    {"JustBelowE34", 9.999999e33, "9.999999E33"},
    {"DoubleNearestE34", 1e34, "1E34"},
    {"JustAboveTheDirectRounding", std::nextafter(1e34, DBL_MAX), "1E34"},
    {"AboveTheDirectRounding", 1.000001e34, "1.000001E34"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormatGeneralTest, testing::ValuesIn(FormatCases),
                         [](const auto& info) { return RowName(info.param.Name); });

// The separator appears only where there are digits after it, and the exponent form uses it as
// well.
TEST(FormatGeneral, WritesTheGivenSeparator) {
  EXPECT_EQ(FormatGeneral(5.2, Comma), "5,2");
  EXPECT_EQ(FormatGeneral(12345678, Comma), "1,234568E7");
  EXPECT_EQ(FormatGeneral(0.0001, Comma), "0,0001");
  EXPECT_EQ(FormatGeneral(5.2, ArabicSeparator), "5\u066B2");
}

// The longest texts, written by WriteGeneral into exactly MaxGeneralSize
// bytes with one more after them that must stay untouched.
struct TLongestCase {
  const char* Name;
  double Value;
  TDecimalSeparator Separator;
  const char* Text;
};

class WriteGeneralLongestTest : public testing::TestWithParam<TLongestCase> {};

TEST_P(WriteGeneralLongestTest, FitsInMaxGeneralSize) {
  char buffer[rootfinder::MaxGeneralSize + 1];
  // A marker just past the permitted bytes: if WriteGeneral wrote one byte too many, it would be
  // overwritten.
  buffer[rootfinder::MaxGeneralSize] = '#';
  const char* end = rootfinder::WriteGeneral(buffer, GetParam().Value, GetParam().Separator);
  // The text is taken from the start of the buffer up to the returned pointer, so the test does
  // not depend on a terminating NUL, for which the size leaves no room in the longest case.
  EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), GetParam().Text);
  EXPECT_EQ(buffer[rootfinder::MaxGeneralSize], '#');
}

// U+1D7CE takes four bytes in UTF-8, the most that a code point can need, so it gives the longest
// possible separator.
const TDecimalSeparator FourByteSeparator(U'\U0001D7CE');

// The longest form is a sign, one digit, the four-byte separator, six digits and "E-308", 17 bytes
// in all. The longest fixed text needs 16: "-0", the separator, three zeros and seven digits. A
// change to the digit count or exponent form must be matched by MaxGeneralSize.
const TLongestCase LongestCases[] = {
    {"CommaExample", -1.234568e-308, Comma, "-1,234568E-308"},
    {"FourByteSeparator", -1.234568e-308, FourByteSeparator, "-1\U0001D7CE234568E-308"},
    {"SmallestSubnormal", -std::numeric_limits<double>::denorm_min(), FourByteSeparator,
     "-4\U0001D7CE940656E-324"},
    {"LongestFixed", -0.0001234567, FourByteSeparator, "-0\U0001D7CE0001234567"},
    {"LongestRoundedDirectly", -1.234567e-21, FourByteSeparator, "-1\U0001D7CE234567E-21"},
};

INSTANTIATE_TEST_SUITE_P(Rows, WriteGeneralLongestTest, testing::ValuesIn(LongestCases),
                         [](const auto& info) { return RowName(info.param.Name); });

TEST(TDecimalSeparator, EncodesCodePointAsUtf8) {
  EXPECT_EQ(Dot.Utf8(), ".");
  EXPECT_EQ(Comma.Utf8(), ",");
  EXPECT_EQ(ArabicSeparator.Utf8(), "\xD9\xAB");
  EXPECT_EQ(TDecimalSeparator(U'\U0001D7CE').Utf8(), "\xF0\x9D\x9F\x8E");
  // 0xD800 is a surrogate, which has no valid UTF-8 form, so the separator falls back to the full
  // stop. It is written as a char32_t value because a character literal may not name a surrogate.
  EXPECT_EQ(TDecimalSeparator(char32_t{0xD800}).Utf8(), ".");
}

// The process's C locale must not change what is read or written.
TEST(NumberTexts, IgnoreTheProcessLocale) {
  TCommaLocale commaLocale;
  if (!commaLocale.Set()) {
#ifdef _WIN32
    FAIL() << "the C run time knows no German or Russian locale";
#else
    GTEST_SKIP() << "no ru_RU.UTF-8 locale can be had here";
#endif
  }
  // Proves that the comma locale is in force; with a full stop here, the checks below would pass
  // without showing anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(ParseNumberText("0.01", Dot), 0.01);
  EXPECT_THROW(ParseNumberText("0,01", Dot), rootfinder::TConversionError);
  EXPECT_EQ(FormatGeneral(0.007560985077, Dot), "0.007560985");
  EXPECT_EQ(FormatGeneral(12345678, Dot), "1.234568E7");
}

}  // namespace
