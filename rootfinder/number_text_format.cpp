// FormatGeneral and its kin: a double written with 7 significant digits, by
// exact integer rounding where that is certain and by the 18-digit expansion
// otherwise.

#include "rootfinder/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "rootfinder/number_text_expansion.h"

namespace rootfinder {

namespace {

// |value| as 0.d1d2...dk x 10^E, rounded to at most 7 significant digits
// with no trailing zero among them (K >= 1).
struct TRoundedDigits {
  char Digits[7] = {};
  int K = 7;
  int E = 0;
};

TRoundedDigits RoundToSevenDigits(double magnitude) {
  // 18 significant digits, "d.ddddddddddddddddde-xx", then rounded to 7 with
  // the carry running left.
  char expansion[40];
  const auto written = std::to_chars(expansion, expansion + sizeof expansion, magnitude,
                                     std::chars_format::scientific, 17);
  TRoundedDigits rounded;
  char* digits = rounded.Digits;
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
  rounded.E = exponent10 + 1;

  if (expansion[8] >= '5') {
    int j = 6;
    while (j >= 0 && digits[j] == '9') {
      digits[j] = '0';
      --j;
    }
    if (j < 0) {
      digits[0] = '1';
      ++rounded.E;
    } else {
      ++digits[j];
    }
  }
  while (rounded.K > 1 && digits[rounded.K - 1] == '0') {
    --rounded.K;
  }
  return rounded;
}

// Writes the rounded digits in fixed notation for exponents -3 to 7, else
// as "d.ddddddE-x".
void AppendSevenDigits(std::string& out, const TRoundedDigits& rounded,
                       const TDecimalSeparator& separator) {
  const char* digits = rounded.Digits;
  const int k = rounded.K;
  const int e = rounded.E;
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

}  // namespace

void AppendGeneralByExpansion(std::string& out, double value, const TDecimalSeparator& separator) {
  if (value == 0) {
    out += '0';
    return;
  }
  if (value < 0) {
    out += '-';
  }
  AppendSevenDigits(out, RoundToSevenDigits(std::fabs(value)), separator);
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
