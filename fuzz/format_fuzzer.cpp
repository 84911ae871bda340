// FormatGeneral on any finite double: the text has the general-format shape
// and reads back as a double that is written the same.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz_checks.h"
#include "rootfinder/errors.h"
#include "rootfinder/number_text.h"

namespace {

void CheckFormat(double value, const rootfinder::TDecimalSeparator& separator) {
  const std::string text = rootfinder::FormatGeneral(value, separator);
  const std::optional<int> exponent = fuzz::GeneralShapeExponent(text, separator.Utf8());
  fuzz::Check(exponent.has_value(), "the text is not of the general-format shape", text);
  fuzz::Check((value == 0) == (text == "0"), "zero and only zero is written 0", text);
  fuzz::Check(text.starts_with('-') == (value < 0), "the sign is wrong", text);

  double back = 0;
  try {
    back = rootfinder::ParseNumberText(text, separator);
  } catch (const rootfinder::TComputeError& error) {
    fuzz::Broken("a written number does not read back", text + ": " + error.Message());
  }
  fuzz::Check(rootfinder::FormatGeneral(back, separator) == text,
              "reading back does not round to the same 7 digits", text);
  // Within half a unit of the 7th digit, plus the double's own rounding.
  if (value != 0) {
    const long double unit = std::pow(10.0L, *exponent - 7);
    const long double error = std::fabs(static_cast<long double>(back) - value);
    fuzz::Check(error <= 0.5000001L * unit + std::numeric_limits<double>::denorm_min(),
                "the written digits are not the value rounded to 7 digits", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) {
    return 0;
  }
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) {
    return 0;
  }
  CheckFormat(value, rootfinder::TDecimalSeparator());
  CheckFormat(value, rootfinder::TDecimalSeparator(U','));
  CheckFormat(value, rootfinder::TDecimalSeparator(U'\u066B'));
  return 0;
}
