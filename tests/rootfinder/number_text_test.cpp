#include "rootfinder/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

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
};

INSTANTIATE_TEST_SUITE_P(Rows, FormatGeneralTest, testing::ValuesIn(FormatCases),
                         [](const auto& info) { return RowName(info.param.Name); });

TEST(FormatGeneral, WritesTheGivenSeparator) {
  EXPECT_EQ(FormatGeneral(5.2, Comma), "5,2");
  EXPECT_EQ(FormatGeneral(12345678, Comma), "1,234568E7");
  EXPECT_EQ(FormatGeneral(0.0001, Comma), "0,0001");
  EXPECT_EQ(FormatGeneral(5.2, ArabicSeparator), "5\u066B2");
}

// PARSING

struct TParseCase {
  const char* Name;
  const char* Text;
  double Value;
};

class ParseAcceptedTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseAcceptedTest, ReadsValue) {
  const double value = ParseNumberText(GetParam().Text, Dot);
  EXPECT_EQ(value, GetParam().Value);
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().Value));
}

const TParseCase AcceptedCases[] = {
    {"Integer", "5", 5},
    {"Fraction", "0.01", 0.01},
    {"LowerExponent", "1e3", 1000},
    {"ExponentWithoutDigits", "5E", 5},
    {"ExponentSignWithoutDigits", "5E-", 5},
    {"SignedLeadingSeparator", "+.5", 0.5},
    {"LoneSeparator", ".", 0},
    {"NegativeLoneSeparator", "-.", -0.0},
    {"TrailingSeparator", "5.", 5},
    {"SurroundingSpaces", "   7.25  ", 7.25},
    {"NegativeExponent", "25E-1", 2.5},
    {"PlusExponent", "2.5e+2", 250},
    {"UnderflowsToZero", "1E-400", 0},
    {"NegativeUnderflowsToZero", "-1E-400", -0.0},
    {"SmallestSubnormal", "4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
    {"BelowHalfSubnormalIsZero", "2E-324", 0},
    {"LargestDouble", "1.7976931348623157E308", DBL_MAX},
    {"RoundsDownToLargestDouble", "1.7976931348623158E308", DBL_MAX},
    {"ExponentStopsAt500", "1E-0500", 0},
    {"ExponentReadFourDigits", "1E-4999", 0},
    {"LeadingZerosInDigits", "000000000000000000000000000012", 12},
    {"ManyFractionDigits", "0.1000000000000000000000000000000000000001", 0.1},
    {"NegativeZero", "-0", -0.0},
    {"CorrectlyRounded", "9007199254740993", 9007199254740992.0},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseAcceptedTest, testing::ValuesIn(AcceptedCases),
                         [](const auto& info) { return RowName(info.param.Name); });

struct TRejectCase {
  const char* Name;
  std::string Text;
};

class ParseInvalidTest : public testing::TestWithParam<TRejectCase> {};

TEST_P(ParseInvalidTest, ThrowsConversionErrorQuotingTheText) {
  const std::string& text = GetParam().Text;
  try {
    ParseNumberText(text, Dot);
    FAIL() << "accepted '" << text << "'";
  } catch (const rootfinder::TConversionError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
  }
}

const TRejectCase InvalidCases[] = {
    {"Empty", ""},
    {"OnlySpaces", "   "},
    {"LoneSign", "-"},
    {"SignAndExponent", "+E5"},
    {"ExponentOnly", "E5"},
    {"Grouping", "1 000"},
    {"OtherSeparator", "1,5"},
    {"TwoSeparators", "1.2.3"},
    {"LeadingTab", "\t5"},
    {"TrailingTab", "5\t"},
    {"TrailingLetter", "5x"},
    {"Hexadecimal", "0x10"},
    {"Infinity", "inf"},
    {"NotANumber", "nan"},
    {"DoubleSign", "--5"},
    {"SpaceAfterSign", "- 5"},
    {"DoubleExponent", "1E5E5"},
    {"ExponentDigitLeftOver", "1E5000"},
    {"ExponentDigitLeftOverAfterZero", "1E05000"},
    {"LongNegativeExponent", "1E-400000000000000000000000000000000"},
    {"BeyondExtendedRange", "1E4999"},
    {"JustBeyondExtendedRange", "1.19E4932"},
    {"EmbeddedNul", std::string("1\0", 2)},
    {"NonBreakingSpace",
     "\xC2\xA0"
     "5"},
    {"FullWidthDigit", "\xEF\xBC\x95"},
    {"SpacesQuoted", " 1 x "},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseInvalidTest, testing::ValuesIn(InvalidCases),
                         [](const auto& info) { return RowName(info.param.Name); });

TEST(ParseNumberText, ValuesBeyondDoubleRangeOverflow) {
  for (const char* text : {"1E400", "-1E400", "1.8E308", "1E309", "1E4932", "1.18E4932",
                           "100000000000000000000000000000000000000E300"}) {
    EXPECT_THROW(ParseNumberText(text, Dot), rootfinder::TOverflowError) << text;
  }
}

// THE TOP OF THE EXTENDED RANGE
// A value is beyond the extended range when it rounds to infinity there: from
// the midpoint 2^16384 - 2^16319 between the largest finite long double and
// 2^16384 up (the midpoint itself rounds to the even 2^16384). Below it the
// value is only beyond the double range.

// 2^exponent in decimal digits, worked out digit by digit.
std::string DecimalPowerOfTwo(int exponent) {
  std::vector<std::uint64_t> digits{1};  // least significant first
  for (; exponent > 0; exponent -= 32) {
    const int step = exponent < 32 ? exponent : 32;
    std::uint64_t carry = 0;
    for (std::uint64_t& digit : digits) {
      const std::uint64_t product = (digit << step) + carry;
      digit = product % 10;
      carry = product / 10;
    }
    for (; carry != 0; carry /= 10) {
      digits.push_back(carry % 10);
    }
  }
  std::string text;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    text += static_cast<char>('0' + *digit);
  }
  return text;
}

// a - b for decimal digit strings with a > b.
std::string DecimalDifference(std::string a, const std::string& b) {
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t position = a.size() - 1 - i;
    int digit = a[position] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    a[position] = static_cast<char>('0' + digit + 10 * borrow);
  }
  return a.substr(a.find_first_not_of('0'));
}

struct TRangeTopCase {
  const char* Name;
  std::string Text;
  bool WithinExtendedRange;  // then "Floating point overflow", else the conversion error
};

class ExtendedRangeTopTest : public testing::TestWithParam<TRangeTopCase> {};

TEST_P(ExtendedRangeTopTest, OverflowsBelowTheMidpointAndIsInvalidFromIt) {
  const TRangeTopCase& row = GetParam();
  if (row.WithinExtendedRange) {
    EXPECT_THROW(ParseNumberText(row.Text, Dot), rootfinder::TOverflowError);
  } else {
    EXPECT_THROW(ParseNumberText(row.Text, Dot), rootfinder::TConversionError);
  }
}

const std::string Midpoint = DecimalDifference(DecimalPowerOfTwo(16384), DecimalPowerOfTwo(16319));

const TRangeTopCase RangeTopCases[] = {
    {"LargestExtended", "1.18973149535723176502E4932", true},
    {"JustBelowTheMidpoint", "1.189731495357231765053E4932", true},
    {"JustAboveTheMidpoint", "1.189731495357231765054E4932", false},
    {"NegativeJustBelowTheMidpoint", "-1.189731495357231765053E4932", true},
    {"MidpointLessOne", DecimalDifference(Midpoint, "1"), true},
    {"Midpoint", Midpoint, false},
    {"MidpointWrittenAsAFraction", "0." + Midpoint + "E4933", false},
    {"MidpointLessOneWithFractionDigits", DecimalDifference(Midpoint, "1") + ".999", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, ExtendedRangeTopTest, testing::ValuesIn(RangeTopCases),
                         [](const auto& info) { return RowName(info.param.Name); });

TEST(ExtendedRangeTop, MidpointHasTheseDigits) {
  EXPECT_EQ(Midpoint.size(), 4933U);
  EXPECT_TRUE(Midpoint.starts_with("118973149535723176505351158982")) << Midpoint.substr(0, 30);
  EXPECT_TRUE(Midpoint.ends_with("18528")) << Midpoint.substr(Midpoint.size() - 5);
}

TEST(ParseNumberText, ReadsTheGivenSeparatorOnly) {
  EXPECT_EQ(ParseNumberText("1,5", Comma), 1.5);
  EXPECT_EQ(ParseNumberText(",", Comma), 0);
  EXPECT_THROW(ParseNumberText("0.01", Comma), rootfinder::TConversionError);
  EXPECT_EQ(ParseNumberText("1\u066B5", ArabicSeparator), 1.5);
  EXPECT_THROW(ParseNumberText("1.5", ArabicSeparator), rootfinder::TConversionError);
  // Only the separator's first byte is not enough.
  EXPECT_THROW(ParseNumberText("1\xD9", ArabicSeparator), rootfinder::TConversionError);
}

TEST(ParseNumberText, ReadsVeryLongDigitStrings) {
  const std::string ones(32767, '1');
  EXPECT_THROW(ParseNumberText(ones, Dot), rootfinder::TConversionError);
  const std::string tiny = "0." + std::string(32760, '0') + "1";
  EXPECT_EQ(ParseNumberText(tiny, Dot), 0);
  const std::string third = "0." + std::string(32760, '3');
  EXPECT_EQ(ParseNumberText(third, Dot), 1.0 / 3);
  const std::string big = std::string(300, '9');  // 1E300 less a little
  EXPECT_EQ(ParseNumberText(big, Dot), 1e300);
}

TEST(TDecimalSeparator, EncodesCodePointAsUtf8) {
  EXPECT_EQ(Dot.Utf8(), ".");
  EXPECT_EQ(Comma.Utf8(), ",");
  EXPECT_EQ(ArabicSeparator.Utf8(), "\xD9\xAB");
  EXPECT_EQ(TDecimalSeparator(U'\U0001D7CE').Utf8(), "\xF0\x9D\x9F\x8E");
  EXPECT_EQ(TDecimalSeparator(char32_t{0xD800}).Utf8(), ".");
}

// The process's C locale must not change what is read or written. On Linux
// the comma locale is built with localedef when the system has none
// installed; on Windows the C run time has its own.
TEST(NumberTexts, IgnoreTheProcessLocale) {
#ifdef _WIN32
  bool commaLocaleSet = false;
  for (const char* name : {"German_Germany.1252", "de-DE", "Russian_Russia.1251", "ru-RU"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocaleSet = true;
      break;
    }
  }
  ASSERT_TRUE(commaLocaleSet) << "the C run time knows no German or Russian locale";
#else
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
    const auto dir = std::filesystem::temp_directory_path() / "rootfinder-test-locales";
    std::filesystem::create_directories(dir);
    const std::string command =
        "localedef -i ru_RU -f UTF-8 '" + (dir / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      setenv("LOCPATH", dir.c_str(), 1);
    }
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
      GTEST_SKIP() << "no ru_RU.UTF-8 locale can be had here";
    }
  }
#endif
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(ParseNumberText("0.01", Dot), 0.01);
  EXPECT_THROW(ParseNumberText("0,01", Dot), rootfinder::TConversionError);
  EXPECT_EQ(FormatGeneral(0.007560985077, Dot), "0.007560985");
  EXPECT_EQ(FormatGeneral(12345678, Dot), "1.234568E7");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
