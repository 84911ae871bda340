// ParseNumberText: the text of an input field read as a double.

#include "rootfinder/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rootfinder/errors.h"

namespace rootfinder {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// The parts of a field's text in the form the conversion reads:
// [spaces][sign]digits[separator digits][E[sign]digits][spaces].
struct TNumberParts {
  bool Negative = false;
  std::string_view IntegerDigits;
  std::string_view FractionDigits;
  int Exponent = 0;
};

// Splits the text into its parts. Throws TConversionError for a text that
// is not of that form.
TNumberParts ScanNumberText(std::string_view text, const TDecimalSeparator& separator) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  const auto skipDigits = [&] {
    const std::size_t begin = i;
    while (i < size && IsDigit(text[i])) {
      ++i;
    }
    return text.substr(begin, i - begin);
  };
  const auto skipSign = [&] {
    const bool negative = i < size && text[i] == '-';
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    return negative;
  };

  TNumberParts parts;
  while (i < size && text[i] == ' ') {
    ++i;
  }
  parts.Negative = skipSign();
  parts.IntegerDigits = skipDigits();
  bool hasSeparator = false;
  if (text.substr(i).starts_with(separator.Utf8())) {
    hasSeparator = true;
    i += separator.Utf8().size();
    parts.FractionDigits = skipDigits();
  }
  if (parts.IntegerDigits.empty() && !hasSeparator) {
    throw TConversionError(text);
  }
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const bool exponentNegative = skipSign();
    // Reading stops once the exponent reaches 500; a digit left over then
    // fails the end-of-text test below.
    while (i < size && IsDigit(text[i]) && parts.Exponent < 500) {
      parts.Exponent = parts.Exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponentNegative) {
      parts.Exponent = -parts.Exponent;
    }
  }
  while (i < size && text[i] == ' ') {
    ++i;
  }
  if (i != size) {
    throw TConversionError(text);
  }
  return parts;
}

// The value of the parts rounded to double. Throws TConversionError (with
// the text) beyond the extended range and TOverflowError beyond the double
// range; a value under half the smallest subnormal is a zero of its sign.
double ConvertNumberParts(const TNumberParts& parts, std::string_view text) {
  // The value is digits x 10^(exponent - fraction digits). Keep only the
  // significant digits, from the first to the last non-zero one.
  std::string decimal;
  decimal.reserve(parts.IntegerDigits.size() + parts.FractionDigits.size() + 8);
  decimal += parts.IntegerDigits;
  decimal += parts.FractionDigits;
  const std::size_t first = decimal.find_first_not_of('0');
  const double zero = parts.Negative ? -0.0 : 0.0;
  if (first == std::string::npos) {
    return zero;
  }
  const std::size_t last = decimal.find_last_not_of('0');
  const std::size_t trailingZeros = decimal.size() - 1 - last;
  decimal.erase(last + 1);
  decimal.erase(0, first);
  const long long scale = static_cast<long long>(parts.Exponent) -
                          static_cast<long long>(parts.FractionDigits.size()) +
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
  return parts.Negative ? -value : value;
}

}  // namespace

double ParseNumberText(std::string_view text, const TDecimalSeparator& separator) {
  return ConvertNumberParts(ScanNumberText(text, separator), text);
}

}  // namespace rootfinder
