/*
 * Writes a double as decimal text that errs only in the direction asked for. Rounding starts from
 * the number's exact decimal expansion, so no earlier rounding can tip the result to the wrong
 * side. A bound is checked first, then cut to a digit string with an exponent, then laid out in
 * fixed or E notation. The shortest form repeats this with one digit more each time until the text
 * reads back as the same double.
 */
#include "equation/bound_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace equation {

namespace {

// The exact decimal expansion of a finite double: every double is a finite
// binary fraction, and 767 significant digits hold the longest one.
constexpr int ExactDigits = 770;

struct TDecimal {
  bool Negative = false;
  std::string Digits;  // significant digits, the first not 0 (or "0")
  int Exponent = 0;    // the value is d1.d2d3... * 10^Exponent
};

// value = d1.d2d3... * 10^Exponent, the digits rounded to `digits` in the
// direction given for the magnitude: away from zero or towards it.
TDecimal Rounded(double value, int digits, bool awayFromZero) {
  char buffer[ExactDigits + 16];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::scientific, ExactDigits);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e = text.find('e');
  TDecimal decimal;
  decimal.Negative = std::signbit(value) && value != 0;
  // from_chars accepts a minus but no leading plus, which to_chars writes for exponents from 0 up,
  // so the plus is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  decimal.Exponent);
  std::string all;
  all.reserve(e);
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') {
      all.push_back(text[i]);
    }
  }
  decimal.Digits = all.substr(0, static_cast<std::size_t>(digits));
  // The expansion is exact, so one nonzero digit past the kept ones decides this. Cutting the
  // digits off is already the rounding towards zero.
  const bool inexact =
      all.find_first_not_of('0', static_cast<std::size_t>(digits)) != std::string::npos;
  if (value != 0 && inexact && awayFromZero) {
    // One unit in the last kept digit, carried.
    std::size_t i = decimal.Digits.size();
    while (i > 0 && decimal.Digits[i - 1] == '9') {
      decimal.Digits[--i] = '0';
    }
    // The kept digits were all 9: 9.99 away from zero to two digits goes from "99" to "00", "100"
    // and then "10", the exponent rising from 0 to 1.
    if (i == 0) {
      decimal.Digits.insert(decimal.Digits.begin(), '1');
      decimal.Digits.pop_back();
      ++decimal.Exponent;
    } else {
      ++decimal.Digits[i - 1];
    }
  }
  const std::size_t last = decimal.Digits.find_last_not_of('0');
  decimal.Digits.resize(last == std::string::npos ? 1 : last + 1);
  if (value == 0 || last == std::string::npos) {
    decimal.Exponent = 0;
    decimal.Digits = "0";
    decimal.Negative = false;
  }
  return decimal;
}

std::string Layout(const TDecimal& decimal, std::string_view separator) {
  std::string out = decimal.Negative ? "-" : "";
  const std::string& d = decimal.Digits;
  const int exponent = decimal.Exponent;
  // The exponent tested is the one after rounding: 9999999.5 rounded up to 7 digits has become 1
  // with exponent 7, and reads "1E7".
  if (d == "0" || (exponent >= -4 && exponent < 7)) {
    if (exponent < 0) {
      out += "0";
      out += separator;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += d;
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      out += d.substr(0, whole);
      if (d.size() < whole) {
        out.append(whole - d.size(), '0');
      } else if (d.size() > whole) {
        out += separator;
        out += d.substr(whole);
      }
    }
    return out;
  }
  out += d.substr(0, 1);
  if (d.size() > 1) {
    out += separator;
    out += d.substr(1);
  }
  return out + "E" + std::to_string(exponent);
}

}  // namespace

std::string FormatShortestBound(double value, TRounding rounding,
                                const rootfinder::TDecimalSeparator& separator) {
  if (std::isinf(value)) {
    return FormatBound(value, rounding, 17, separator);
  }
  const rootfinder::TDecimalSeparator dot;
  int digits = 1;
  for (; digits < 17; ++digits) {
    // from_chars reads as strtod does, but in no locale.
    const std::string text = FormatBound(value, rounding, digits, dot);
    // from_chars leaves this 0 when the text is out of range, as for the largest double rounded up
    // to "2E308"; the comparison then fails and another digit is tried.
    double read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    if (read == value) {
      break;
    }
  }
  return FormatBound(value, rounding, digits, separator);
}

std::string FormatBound(double value, TRounding rounding, int digits,
                        const rootfinder::TDecimalSeparator& separator) {
  if (digits < 1 || digits > 17) {
    throw std::invalid_argument("a bound is written with 1 to 17 digits");
  }
  // Infinity and NaN must not reach Rounded, which looks for the 'e' of a scientific text that
  // they do not have.
  if (std::isinf(value)) {
    return value > 0 ? "∞" : "−∞";
  }
  if (std::isnan(value)) {
    throw std::invalid_argument("a bound is not written from NaN");
  }
  const bool up = rounding == TRounding::Up;
  // For a negative value up is towards zero: -1.25 to two digits is -1.2 up and -1.3 down.
  const bool awayFromZero = std::signbit(value) ? !up : up;
  return Layout(Rounded(value, digits, awayFromZero), separator.Utf8());
}

std::string FormatEnclosure(double low, double high,
                            const rootfinder::TDecimalSeparator& separator) {
  return "[" + FormatShortestBound(low, TRounding::Down, separator) + "; " +
         FormatShortestBound(high, TRounding::Up, separator) + "]";
}

}  // namespace equation
