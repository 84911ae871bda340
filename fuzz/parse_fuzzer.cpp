// ParseNumberText on any bytes, with "." and with "," as the separator: it
// returns a double or throws one of the two conversion errors; an invalid
// text is quoted byte for byte; an accepted text gives the correctly rounded
// value of its decimal number.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "rootfinder/errors.h"
#include "rootfinder/number_text.h"

namespace {

// The decimal number a text stands for, read by the field grammar; nothing
// when the grammar rejects the text.
struct TDecimal {
  // Kept apart because Normalised carries no sign; it also preserves the sign of "-0".
  bool Negative = false;
  std::string Normalised;   // "digits.digitsE±exp", for std::from_chars
  long long Magnitude = 0;  // value ~ 0.d1d2... x 10^Magnitude; unused for zero
  // Stays true until a non-zero digit is found, whatever the exponent: "0e400" is still zero.
  bool Zero = true;
};

// Accepts spaces, a sign, digits, the separator, digits, an exponent and spaces, with most parts
// optional. The index `i` is shared with the `digits` lambda, which moves it on, so the parts must
// be read in this order.
std::optional<TDecimal> ReadDecimal(std::string_view text, std::string_view separator) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && fuzz::IsDigit(text[i])) {
      ++i;
    }
    return text.substr(from, i - from);
  };
  while (i < text.size() && text[i] == ' ') ++i;
  TDecimal decimal;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    decimal.Negative = text[i++] == '-';
  }
  const std::string_view integer = digits();
  std::string_view fraction;
  bool separated = false;
  if (text.substr(i).starts_with(separator)) {
    separated = true;
    i += separator.size();
    fraction = digits();
  }
  // A lone separator passes and reads as zero, while "", "-" and "e5" are rejected.
  if (integer.empty() && !separated) return std::nullopt;
  long long exponent = 0;
  // The exponent's digits may be missing: "1e" reads as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Digits are taken while the exponent is below 500.
    while (i < text.size() && fuzz::IsDigit(text[i]) && exponent < 500) {
      // "4999" is taken whole, because 499 is still below 500. "5000" stops at 500, and the
      // leftover "0" makes the text invalid at the end check.
      exponent = exponent * 10 + (text[i++] - '0');
    }
    if (negative) exponent = -exponent;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;

  // std::from_chars takes "." whatever the locale and no leading "+", so the text is rebuilt with
  // both settled.
  decimal.Normalised = (integer.empty() ? std::string("0") : std::string(integer)) + "." +
                       std::string(fraction) + "e" + std::to_string(exponent);
  const std::string all = std::string(integer) + std::string(fraction);
  const std::size_t first = all.find_first_not_of('0');
  if (first != std::string::npos) {
    decimal.Zero = false;
    // For "0.0012e5" the digits are "00012" and the first non-zero one is at 3, so the magnitude
    // is 1 - 3 + 5 = 3: 120 = 0.12 x 10^3.
    decimal.Magnitude =
        static_cast<long long>(integer.size()) - static_cast<long long>(first) + exponent;
  }
  return decimal;
}

std::string Invalid(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// Works out the expected outcome first, then holds the parser's value or exception against it.
void CheckParse(std::string_view text, const rootfinder::TDecimalSeparator& separator) {
  const std::optional<TDecimal> decimal = ReadDecimal(text, separator.Utf8());
  double expected = 0;
  bool expectedInRange = true;
  long double extended = 0;
  bool extendedInRange = true;
  if (decimal && !decimal->Zero) {
    const std::string& normal = decimal->Normalised;
    // std::from_chars reports overflow and underflow by the same error code. The sign of Magnitude
    // tells them apart below: "1e400" has 401, "1e-400" has -399.
    expectedInRange =
        std::from_chars(normal.data(), normal.data() + normal.size(), expected).ec == std::errc{};
    extendedInRange =
        std::from_chars(normal.data(), normal.data() + normal.size(), extended).ec == std::errc{};
  }
  try {
    const double value = rootfinder::ParseNumberText(text, separator);
    fuzz::Check(decimal.has_value(), "a text outside the grammar was accepted", text);
    // signbit rather than a comparison with 0, so that "-0" must come back as a negative zero.
    fuzz::Check(std::signbit(value) == decimal->Negative, "the sign was lost", text);
    if (decimal->Zero || (!expectedInRange && decimal->Magnitude <= 0)) {
      fuzz::Check(value == 0, "zero or an underflow did not read as zero", text);
    } else {
      fuzz::Check(expectedInRange, "a value beyond the double range was accepted", text);
      const double magnitude = decimal->Negative ? -value : value;
      // Compared bit for bit; the sign is taken off first because `expected` was read without one.
      fuzz::Check(std::memcmp(&magnitude, &expected, sizeof expected) == 0,
                  "the value is not the correctly rounded decimal", text);
    }
  } catch (const rootfinder::TConversionError& error) {
    fuzz::Check(error.Message() == Invalid(text), "the message does not quote the text", text);
    // A grammatical text may be refused as invalid only when it is too large even for long double,
    // as "1e4999" is for the 80-bit format.
    fuzz::Check(!decimal || (!decimal->Zero && !extendedInRange && decimal->Magnitude > 0),
                "a text of the grammar within the extended range was rejected", text);
  } catch (const rootfinder::TOverflowError&) {
    // Overflow is the outcome for values too large for a double but still within long double, such
    // as "1e400" where long double is wider.
    fuzz::Check(decimal && !decimal->Zero && !expectedInRange && decimal->Magnitude > 0,
                "an overflow was reported for a value within the double range", text);
    fuzz::Check(extendedInRange, "a value beyond the extended range overflowed", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParse(text, rootfinder::TDecimalSeparator());
  // The same bytes run under both separators, so "1,5" must be refused in the first call and read
  // as 1.5 in the second.
  CheckParse(text, rootfinder::TDecimalSeparator(U','));
  return 0;
}
