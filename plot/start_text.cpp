#include "plot/start_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace plot {

namespace {

// A double never needs more significant digits than this to read back as
// itself.
constexpr int MostDigits = 17;

// A decimal number as sign, significant digits and the power of ten of the
// first: -3.25 is {true, "325", 0}.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// x (finite, not 0) correctly rounded to 1 + fraction significant digits.
TDecimal Scientific(double x, int fraction) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, fraction);
  const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
  TDecimal decimal;
  std::size_t i = 0;
  if (written[i] == '-') {
    decimal.Negative = true;
    ++i;
  }
  const std::size_t e = written.find('e');
  for (; i < e; ++i) {
    if (written[i] != '.') {
      decimal.Digits += written[i];
    }
  }
  const std::string_view exponent = written.substr(e + 1);
  std::from_chars(exponent.data() + (exponent.front() == '+' ? 1 : 0),
                  exponent.data() + exponent.size(), decimal.Exponent);
  return decimal;
}

// x rounded to a whole multiple of 10^last, at most MostDigits digits kept;
// no digits for 0.
TDecimal Rounded(double x, int last) {
  if (x == 0) {
    return {};
  }
  const int exponent = Scientific(x, MostDigits - 1).Exponent;
  const int fraction = std::min(exponent - last, MostDigits - 1);
  if (fraction >= 0) {
    return Scientific(x, fraction);
  }
  // |x| lies below the last digit's place: it rounds to 0 or to one unit
  // of it.
  if (std::fabs(x) < 0.5 * std::pow(10.0, last)) {
    return {};
  }
  return {x < 0, "1", last};
}

std::string Written(TDecimal decimal, const rootfinder::TDecimalSeparator& separator) {
  std::string& digits = decimal.Digits;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  if (digits.empty() || digits == "0") {
    return "0";
  }
  std::string text = decimal.Negative ? "-" : "";
  const int exponent = decimal.Exponent;
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      text += "0";
      text += separator.Utf8();
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      return text + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      return text + digits + std::string(whole - digits.size(), '0');
    }
    text += digits.substr(0, whole);
    text += separator.Utf8();
    return text + digits.substr(whole);
  }
  text += digits.front();
  if (digits.size() > 1) {
    text += separator.Utf8();
    text += digits.substr(1);
  }
  return text + "E" + std::to_string(exponent);
}

}  // namespace

std::string FormatDraggedStart(double x, double pixelWidth,
                               const rootfinder::TDecimalSeparator& separator) {
  // The decimal place of the last digit kept: that of the largest power of
  // ten not above a pixel; far enough down to keep every digit otherwise.
  int last = -400;
  if (pixelWidth > 0 && std::isfinite(pixelWidth)) {
    last = static_cast<int>(std::floor(std::log10(pixelWidth)));
  }
  return Written(Rounded(x, last), separator);
}

double PixelWidth(double viewWidth, double pixels) { return viewWidth / std::max(pixels, 1.0); }

}  // namespace plot
