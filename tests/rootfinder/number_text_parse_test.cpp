// ParseNumberText: the texts it reads, the values it gives and the texts it
// refuses.

#include "rootfinder/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "exact_double.h"
#include "rootfinder/errors.h"

namespace {

using rootfinder::ParseNumberText;
using rootfinder::TDecimalSeparator;

// A default-constructed separator is the full stop.
const TDecimalSeparator Dot;
const TDecimalSeparator Comma(U',');
// U+066B takes two bytes in UTF-8, D9 AB, so it exercises a separator that cannot be matched as a
// single char.
const TDecimalSeparator ArabicSeparator(U'\u066B');

std::string RowName(const char* name) { return name; }

// PARSING

struct TParseCase {
  const char* Name;
  const char* Text;
  double Value;
};

class ParseAcceptedTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseAcceptedTest, ReadsValue) {
  const double value = ParseNumberText(GetParam().Text, Dot);
  EXPECT_EQ(Exact(value), Exact(GetParam().Value));
  // The sign is checked separately because 0.0 and -0.0 compare equal as doubles, and rows such as
  // "-." and "-1E-400" must give negative zero.
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().Value));
}

// Some rows sit at rounding edges. 9007199254740993 is 2^53 + 1, halfway between two doubles, and
// goes to the even 9007199254740992. 2E-324 is less than half the smallest subnormal (about
// 2.47E-324) and becomes 0. 1.7976931348623158E308 exceeds DBL_MAX by less than half a step, so it
// rounds back to it instead of overflowing.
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
  // A std::string, unlike the const char* of the accepted rows, can carry the embedded NUL of one
  // row together with its length.
  std::string Text;
};

class ParseInvalidTest : public testing::TestWithParam<TRejectCase> {};

// Only the conversion error is caught, so an overflow error would fail the row. The message must
// quote the text as given, with its surrounding spaces and any NUL.
TEST_P(ParseInvalidTest, ThrowsConversionErrorQuotingTheText) {
  const std::string& text = GetParam().Text;
  try {
    ParseNumberText(text, Dot);
    FAIL() << "accepted '" << text << "'";
  } catch (const rootfinder::TConversionError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
  }
}

// The exponent rows fit a reader that takes digits only while the value so far is below 500.
// "1E5000" reaches 500 after three digits, and the last 0 is left over as a stray character;
// "1E-4999" among the accepted rows is read whole, since 499 is still below 500. A value too large
// even for the extended range, such as 1E4999, is a conversion error and not an overflow.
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

// These lie between the double limit, about 1.798E308, and the extended limit, about 1.19E4932. In
// the last text neither the digits nor E300 is too large alone; only together do they pass the
// double range.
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
  // Multiplies the whole number by up to 2^32 per pass. The carry stays below 2^32, so a product
  // is at most 9 * 2^32 + 2^32 - 1 and fits in 64 bits. For 16319 there are 509 full passes and a
  // last one of 31 bits.
  for (; exponent > 0; exponent -= 32) {
    const int step = exponent < 32 ? exponent : 32;
    std::uint64_t carry = 0;
    for (std::uint64_t& digit : digits) {
      const std::uint64_t product = (digit << step) + carry;
      digit = product % 10;
      carry = product / 10;
    }
    // The remaining carry can hold several digits, so it is split up one by one. For exponent 5,
    // the digit 1 becomes 32: 2 stays in place and the carry 3 is appended.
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
  // Subtracts from the last digit forward, as on paper. For 1000 - 1 the last place gives -1,
  // which is stored as 9 with a borrow; the borrow turns the next two zeros into 9 and the leading
  // 1 into 0, giving "0999".
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t position = a.size() - 1 - i;
    int digit = a[position] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    a[position] = static_cast<char>('0' + digit + 10 * borrow);
  }
  // Drops the leading zeros, so "0999" becomes "999". This needs a > b: for equal numbers no
  // nonzero digit is found and substr throws.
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

// Must stay defined before RangeTopCases, which copies it during initialisation; objects at
// namespace scope in one file are initialised in the order they are written.
const std::string Midpoint = DecimalDifference(DecimalPowerOfTwo(16384), DecimalPowerOfTwo(16319));

// The fraction row is the same number as Midpoint, since "0." moves its 4933 digits behind the
// separator and E4933 moves them back. The row ending in ".999" is only 0.001 below the midpoint,
// so the parser may not ignore digits far down the text.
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

// Checks the two digit helpers themselves, because the range rows prove nothing if Midpoint is
// wrong. A number of about 1.19E4932 has 4933 digits.
TEST(ExtendedRangeTop, MidpointHasTheseDigits) {
  EXPECT_EQ(Midpoint.size(), 4933U);
  EXPECT_TRUE(Midpoint.starts_with("118973149535723176505351158982")) << Midpoint.substr(0, 30);
  EXPECT_TRUE(Midpoint.ends_with("18528")) << Midpoint.substr(Midpoint.size() - 5);
}

// The full stop is no fallback: once another separator is given, "0.01" is refused.
TEST(ParseNumberText, ReadsTheGivenSeparatorOnly) {
  EXPECT_EQ(ParseNumberText("1,5", Comma), 1.5);
  EXPECT_EQ(ParseNumberText(",", Comma), 0);
  EXPECT_THROW(ParseNumberText("0.01", Comma), rootfinder::TConversionError);
  EXPECT_EQ(ParseNumberText("1\u066B5", ArabicSeparator), 1.5);
  EXPECT_THROW(ParseNumberText("1.5", ArabicSeparator), rootfinder::TConversionError);
  // Only the separator's first byte is not enough.
  EXPECT_THROW(ParseNumberText("1\xD9", ArabicSeparator), rootfinder::TConversionError);
}

// 32767 ones are about 1.1E32766, beyond the extended range, so they are a conversion error, while
// an equally long tiny fraction quietly becomes 0. 300 nines are 1E300 less 1, far closer to the
// double nearest 1E300 than to its neighbours.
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

}  // namespace
