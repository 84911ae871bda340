#pragma once

#include <string>
#include <string_view>

namespace rootfinder {

// DECIMAL SEPARATOR

// The character between the integer and the fraction digits, as the user's
// regional settings give it. It is one Unicode code point, which need not be
// ASCII (U+066B in Egyptian Arabic, "ar_EG"); texts hold it encoded as UTF-8.
class TDecimalSeparator {
 public:
  // ".", the separator used when no regional setting can be read.
  TDecimalSeparator() = default;
  // A code point that is not a valid Unicode scalar value gives ".".
  explicit TDecimalSeparator(char32_t codePoint);

  [[nodiscard]] char32_t CodePoint() const { return CodePoint_; }
  // The separator's UTF-8 bytes: "." or "," or "\xd9\xab" for U+066B.
  [[nodiscard]] std::string_view Utf8() const { return {Utf8_, Utf8Size_}; }

 private:
  char32_t CodePoint_ = U'.';
  char Utf8_[4] = {'.'};
  std::size_t Utf8Size_ = 1;
};

// PARSING

// Reads the whole text of an input field as a number: optional leading and
// trailing spaces (not tabs), an optional sign, digits with at most one
// separator among or around them, and an optional exponent "E"/"e" with
// optional sign and digits. "1e3" -> 1000, "+.5" -> 0.5, "." -> 0, "5E" -> 5,
// "1E-400" -> 0. The value is the decimal number correctly rounded to double.
// Throws TConversionError for any other text, and for a value beyond the
// extended range (about 1.19E4932); TOverflowError for a value beyond the
// double range ("1E400").
double ParseNumberText(std::string_view text, const TDecimalSeparator& separator);

// FORMATTING

// The general format with 7 significant digits: no padding, fixed notation
// when the magnitude rounded to 7 digits lies from 0.0001 to 9999999,
// otherwise "E" notation with a bare exponent. 5.2 -> "5.2", 1.0/3 ->
// "0.3333333", 0.000099999996 -> "0.0001", 0.00001 -> "1E-5", 12345678 ->
// "1.234568E7", 9999999.5 -> "1E7", -0.0 -> "0". The value must be finite.
std::string FormatGeneral(double value, const TDecimalSeparator& separator);

// FormatGeneral appended to out, for building longer texts without temporaries.
void AppendGeneral(std::string& out, double value, const TDecimalSeparator& separator);

// The room WriteGeneral needs at out. The longest text FormatGeneral writes,
// "-1,234568E-308" with a 4-byte separator in place of ",", takes 17 bytes;
// the rest lets WriteGeneral convert an exponent into a field of 8 bytes.
inline constexpr std::size_t MaxGeneralSize = 24;

// FormatGeneral written at out, which has room for MaxGeneralSize bytes;
// returns the end of the text. Allocates nothing, except perhaps for the rare
// values it hands to the exact expansion (near ties, and magnitudes below 2^-69,
// about 1.694066E-21, or from 1E34 up).
char* WriteGeneral(char* out, double value, const TDecimalSeparator& separator);

}  // namespace rootfinder
