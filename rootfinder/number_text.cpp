#include "rootfinder/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "rootfinder/errors.h"
#include "rootfinder/number_text_expansion.h"

namespace rootfinder {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// Orders of magnitude: a value 0.d1d2... x 10^p with d1 != 0.
constexpr int ExtendedTopMagnitude = std::numeric_limits<long double>::max_exponent10 + 1;  // 4933
constexpr int DoubleTopMagnitude = std::numeric_limits<double>::max_exponent10 + 1;         // 309
// Below 0.1E-330 a value is far under half the smallest subnormal and reads as zero.
constexpr int DoubleBottomMagnitude = -330;

// The significant digits of the smallest magnitude that overflows the
// extended range when rounded to nearest: 2^16384 - 2^16319, halfway between
// the largest finite long double, (2^64 - 1) x 2^16320, and 2^16384. It has
// 4933 digits, so it is 0.d1d2... x 10^ExtendedTopMagnitude. Worked out here
// rather than read with from_chars, whose long double range is only the
// double range with some run-time libraries (MinGW-w64's).
const std::string& ExtendedOverflowDigits() {
  static const std::string digits = [] {
    // Base 10^9 limbs, least significant first.
    using TNumber = std::vector<std::uint32_t>;
    constexpr std::uint32_t LimbBase = 1'000'000'000;
    const auto multiply = [](TNumber& number, int powerOfTwo) {
      while (powerOfTwo > 0) {
        const int step = powerOfTwo < 29 ? powerOfTwo : 29;  // limb x 2^29 fits 64 bits
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : number) {
          const std::uint64_t product = (static_cast<std::uint64_t>(limb) << step) + carry;
          limb = static_cast<std::uint32_t>(product % LimbBase);
          carry = product / LimbBase;
        }
        while (carry != 0) {
          number.push_back(static_cast<std::uint32_t>(carry % LimbBase));
          carry /= LimbBase;
        }
        powerOfTwo -= step;
      }
    };
    TNumber low{1};
    multiply(low, 16319);
    TNumber high = low;
    multiply(high, 65);
    std::int64_t borrow = 0;
    for (std::size_t j = 0; j < high.size(); ++j) {
      std::int64_t limb = static_cast<std::int64_t>(high[j]) - borrow -
                          (j < low.size() ? static_cast<std::int64_t>(low[j]) : 0);
      borrow = limb < 0 ? 1 : 0;
      high[j] = static_cast<std::uint32_t>(limb + borrow * LimbBase);
    }
    while (high.back() == 0) {
      high.pop_back();
    }
    std::string text = std::to_string(high.back());
    for (std::size_t j = high.size() - 1; j-- > 0;) {
      const std::string limb = std::to_string(high[j]);
      text.append(9 - limb.size(), '0');
      text += limb;
    }
    text.erase(text.find_last_not_of('0') + 1);
    return text;
  }();
  return digits;
}

// Reads "digits e exponent" already validated; true when it fits.
template <typename T>
bool ConvertDecimal(const std::string& decimal, T& value) {
  const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  return ec == std::errc{};
}

}  // namespace

TDecimalSeparator::TDecimalSeparator(char32_t codePoint) {
  if (!IsScalarValue(codePoint)) {
    return;
  }
  CodePoint_ = codePoint;
  Utf8Size_ = EncodeUtf8(codePoint, Utf8_);
}

double ParseNumberText(std::string_view text, const TDecimalSeparator& separator) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  const auto skipDigits = [&] {
    const std::size_t begin = i;
    while (i < size && IsDigit(text[i])) {
      ++i;
    }
    return text.substr(begin, i - begin);
  };

  while (i < size && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::string_view integerDigits = skipDigits();
  std::string_view fractionDigits;
  bool hasSeparator = false;
  if (text.substr(i).starts_with(separator.Utf8())) {
    hasSeparator = true;
    i += separator.Utf8().size();
    fractionDigits = skipDigits();
  }
  if (integerDigits.empty() && !hasSeparator) {
    throw TConversionError(text);
  }

  int exponent = 0;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    // Reading stops once the exponent reaches 500; a digit left over then
    // fails the end-of-text test below.
    while (i < size && IsDigit(text[i]) && exponent < 500) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponentNegative) {
      exponent = -exponent;
    }
  }
  while (i < size && text[i] == ' ') {
    ++i;
  }
  if (i != size) {
    throw TConversionError(text);
  }

  // The value is digits x 10^(exponent - fraction digits). Keep only the
  // significant digits, from the first to the last non-zero one.
  std::string decimal;
  decimal.reserve(integerDigits.size() + fractionDigits.size() + 8);
  decimal += integerDigits;
  decimal += fractionDigits;
  const std::size_t first = decimal.find_first_not_of('0');
  const double zero = negative ? -0.0 : 0.0;
  if (first == std::string::npos) {
    return zero;
  }
  const std::size_t last = decimal.find_last_not_of('0');
  const std::size_t trailingZeros = decimal.size() - 1 - last;
  decimal.erase(last + 1);
  decimal.erase(0, first);
  const long long scale = static_cast<long long>(exponent) -
                          static_cast<long long>(fractionDigits.size()) +
                          static_cast<long long>(trailingZeros);
  const long long magnitude = static_cast<long long>(decimal.size()) + scale;

  // Both digit strings end in a non-zero digit, so comparing them as texts
  // orders the two values of the same magnitude.
  if (magnitude > ExtendedTopMagnitude ||
      (magnitude == ExtendedTopMagnitude && decimal >= ExtendedOverflowDigits())) {
    throw TConversionError(text);
  }
  if (magnitude < DoubleBottomMagnitude) {
    return zero;
  }
  decimal += 'e';
  decimal += std::to_string(scale);
  if (magnitude > DoubleTopMagnitude) {
    throw TOverflowError();
  }
  double value = 0;
  if (!ConvertDecimal(decimal, value)) {
    // Out of range on either side: too large is an overflow, too small is 0.
    if (magnitude > 0) {
      throw TOverflowError();
    }
    return zero;
  }
  return negative ? -value : value;
}

void AppendGeneralByExpansion(std::string& out, double value, const TDecimalSeparator& separator) {
  if (value == 0) {
    out += '0';
    return;
  }
  // 18 significant digits, "d.ddddddddddddddddde-xx", then rounded to 7 with
  // the carry running left.
  char expansion[40];
  const auto written = std::to_chars(expansion, expansion + sizeof expansion, std::fabs(value),
                                     std::chars_format::scientific, 17);
  char digits[7];
  digits[0] = expansion[0];
  for (int j = 1; j < 7; ++j) {
    digits[j] = expansion[j + 1];
  }
  const char* exponentText = expansion + 20;  // after "d." and 17 digits and "e"
  if (*exponentText == '+') {
    ++exponentText;
  }
  int exponent10 = 0;
  std::from_chars(exponentText, written.ptr, exponent10);
  int e = exponent10 + 1;  // |value| ~ 0.d1d2...d7 x 10^e

  if (expansion[8] >= '5') {
    int j = 6;
    while (j >= 0 && digits[j] == '9') {
      digits[j] = '0';
      --j;
    }
    if (j < 0) {
      digits[0] = '1';
      ++e;
    } else {
      ++digits[j];
    }
  }
  int k = 7;
  while (k > 1 && digits[k - 1] == '0') {
    --k;
  }

  if (value < 0) {
    out += '-';
  }
  if (e >= -3 && e <= 7) {
    if (e > 0) {
      for (int j = 0; j < e; ++j) {
        out += j < k ? digits[j] : '0';
      }
      if (k > e) {
        out += separator.Utf8();
        out.append(digits + e, static_cast<std::size_t>(k - e));
      }
    } else {
      out += '0';
      out += separator.Utf8();
      out.append(static_cast<std::size_t>(-e), '0');
      out.append(digits, static_cast<std::size_t>(k));
    }
    return;
  }
  out += digits[0];
  if (k > 1) {
    out += separator.Utf8();
    out.append(digits + 1, static_cast<std::size_t>(k - 1));
  }
  out += 'E';
  char exponentBuffer[8];
  const auto end = std::to_chars(exponentBuffer, exponentBuffer + sizeof exponentBuffer, e - 1);
  out.append(exponentBuffer, end.ptr);
}

namespace {

// 5^0 ... 5^27, the powers of five that fit in 63 bits.
constexpr std::array<std::uint64_t, 28> PowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 5;
  }
  return powers;
}();
constexpr int MaxScale = static_cast<int>(PowersOfFive.size()) - 1;

__extension__ using TUint128 = unsigned __int128;

// A magnitude rounded to 7 significant digits: Digits x 10^(Exponent - 7),
// 10^6 <= Digits < 10^7.
struct TSevenDigits {
  std::uint32_t Digits;
  int Exponent;
};

// x = magnitude x 10^scale, split exactly into its integer part and whether
// its fraction is at least one half; NearTie when the fraction lies within
// 2^-32 below one half, where the 18-digit expansion may already round the
// eighth digit up to 5.
struct TScaled {
  TUint128 Integer;
  bool RoundUp;
  bool NearTie;
};

// Exact for |scale| <= 27: the significand times a power of five fits in 128
// bits, and the power of two is a shift. False when a shift would not fit.
bool ScaleExactly(std::uint64_t significand, int binaryExponent, int scale, TScaled& scaled) {
  TUint128 numerator = 0;
  TUint128 denominator = 0;
  if (scale >= 0) {
    // significand x 5^scale / 2^shift
    numerator = static_cast<TUint128>(significand) * PowersOfFive[scale];
    const int shift = -(binaryExponent + scale);
    if (shift <= 0) {
      if (shift < -40) {
        return false;
      }
      scaled = {numerator << -shift, false, false};
      return true;
    }
    if (shift > 120) {
      return false;
    }
    const TUint128 one = static_cast<TUint128>(1) << shift;
    const TUint128 fraction = numerator & (one - 1);
    const TUint128 half = one >> 1;
    scaled.Integer = numerator >> shift;
    scaled.RoundUp = fraction >= half;
    scaled.NearTie = !scaled.RoundUp && half - fraction <= one >> 32;
    return true;
  }
  // significand x 2^shift / 5^-scale
  const int shift = binaryExponent + scale;
  if (shift >= 0) {
    if (shift > 70) {
      return false;
    }
    numerator = static_cast<TUint128>(significand) << shift;
    denominator = PowersOfFive[-scale];
  } else {
    if (shift < -60) {
      return false;
    }
    numerator = significand;
    denominator = static_cast<TUint128>(PowersOfFive[-scale]) << -shift;
  }
  const TUint128 remainder = numerator % denominator;
  scaled.Integer = numerator / denominator;
  scaled.RoundUp = 2 * remainder >= denominator;
  scaled.NearTie = !scaled.RoundUp && denominator - 2 * remainder <= denominator >> 31;
  return true;
}

// |value| rounded half up to 7 significant digits, exactly as rounding its
// 18-digit expansion does. False for the values it leaves to that expansion:
// zero, subnormals, magnitudes beyond about 1E-21 ... 1E33 and near ties.
bool RoundToSevenDigits(double value, TSevenDigits& rounded) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  if (biasedExponent == 0) {
    return false;
  }
  const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                  << 52;
  const int binaryExponent = biasedExponent - 1075;  // |value| = significand x 2^binaryExponent
  // floor(log10 |value|) is this or one more: 78913 / 2^18 is just below log10(2).
  int decimalExponent = ((binaryExponent + 52) * 78913) >> 18;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int scale = 6 - decimalExponent;
    TScaled scaled{};
    if (scale < -MaxScale || scale > MaxScale ||
        !ScaleExactly(significand, binaryExponent, scale, scaled)) {
      return false;
    }
    if (scaled.Integer >= 10'000'000) {
      ++decimalExponent;
      continue;
    }
    if (scaled.NearTie || scaled.Integer < 1'000'000) {
      return false;
    }
    auto digits = static_cast<std::uint32_t>(scaled.Integer) + (scaled.RoundUp ? 1 : 0);
    int exponent = decimalExponent + 1;
    if (digits == 10'000'000) {
      digits = 1'000'000;
      ++exponent;
    }
    rounded = {digits, exponent};
    return true;
  }
  return false;
}

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* WritePair(char* out, std::uint32_t pair) {
  std::memcpy(out, DigitPairs + 2 * pair, 2);
  return out + 2;
}

char* WriteSeparator(char* out, const TDecimalSeparator& separator) {
  const std::string_view utf8 = separator.Utf8();
  std::memcpy(out, utf8.data(), utf8.size());
  return out + utf8.size();
}

}  // namespace

char* WriteGeneral(char* out, double value, const TDecimalSeparator& separator) {
  if (value == 0) {
    *out = '0';
    return out + 1;
  }
  TSevenDigits rounded{};
  if (!RoundToSevenDigits(value, rounded)) {
    std::string text;
    AppendGeneralByExpansion(text, value, separator);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  char digits[8];
  const std::uint32_t high = rounded.Digits / 10'000;  // 100 ... 999
  const std::uint32_t low = rounded.Digits % 10'000;
  digits[0] = static_cast<char>('0' + high / 100);
  WritePair(digits + 1, high % 100);
  WritePair(digits + 3, low / 100);
  WritePair(digits + 5, low % 100);
  int k = 7;
  while (digits[k - 1] == '0') {
    --k;
  }
  const int e = rounded.Exponent;

  if (value < 0) {
    *out++ = '-';
  }
  if (e >= -3 && e <= 7) {
    if (e > 0) {
      std::memcpy(out, digits, 7);  // the zeros beyond k pad the integer part
      out += e;
      if (k > e) {
        out = WriteSeparator(out, separator);
        std::memcpy(out, digits + e, static_cast<std::size_t>(k - e));
        out += k - e;
      }
    } else {
      *out++ = '0';
      out = WriteSeparator(out, separator);
      std::memcpy(out, "000", 3);
      out += -e;
      std::memcpy(out, digits, static_cast<std::size_t>(k));
      out += k;
    }
    return out;
  }
  *out++ = digits[0];
  if (k > 1) {
    out = WriteSeparator(out, separator);
    std::memcpy(out, digits + 1, static_cast<std::size_t>(k - 1));
    out += k - 1;
  }
  *out++ = 'E';
  return std::to_chars(out, out + 8, e - 1).ptr;
}

void AppendGeneral(std::string& out, double value, const TDecimalSeparator& separator) {
  char text[MaxGeneralSize];
  out.append(text, WriteGeneral(text, value, separator));
}

std::string FormatGeneral(double value, const TDecimalSeparator& separator) {
  std::string text;
  AppendGeneral(text, value, separator);
  return text;
}

}  // namespace rootfinder
