// WriteGeneral against the 18-digit route it replaces: for every finite
// double and every kind of separator, FormatGeneral, AppendGeneral and
// WriteGeneral write exactly the bytes AppendGeneralByExpansion writes.
//
// Input: one mode byte, then
//   mode 0: the 8 bytes of a double;
//   mode 1: a near tie at the eighth digit: 7 digits (4 bytes), a decimal
//           exponent (1 byte) and a distance in units in the last place
//           (1 byte, signed) from d1...d7 5 x 10^exponent;
//   mode 2: a distance in units in the last place (1 byte, signed) from a
//           power of ten (1 byte exponent), where the digit count changes.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "rootfinder/number_text.h"
#include "rootfinder/number_text_expansion.h"

namespace {

double StepUlps(double value, int ulps) {
  for (; ulps > 0; --ulps) {
    value = std::nextafter(value, HUGE_VAL);
  }
  for (; ulps < 0; ++ulps) {
    value = std::nextafter(value, -HUGE_VAL);
  }
  return value;
}

double FromDecimal(const char* text) {
  double value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

void CheckSame(double value, const rootfinder::TDecimalSeparator& separator) {
  std::string expected;
  rootfinder::AppendGeneralByExpansion(expected, value, separator);

  const std::string text = rootfinder::FormatGeneral(value, separator);
  if (text != expected) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "%a: wrote %s, the 18-digit route writes %s", value,
                  text.c_str(), expected.c_str());
    fuzz::Broken("FormatGeneral differs from the 18-digit route", detail);
  }
  std::string appended = "x=";
  rootfinder::AppendGeneral(appended, value, separator);
  fuzz::Check(appended == "x=" + expected, "AppendGeneral differs from the 18-digit route",
              appended);
  char buffer[rootfinder::MaxGeneralSize + 1];
  buffer[rootfinder::MaxGeneralSize] = '#';
  const char* end = rootfinder::WriteGeneral(buffer, value, separator);
  const std::string written(buffer, static_cast<std::size_t>(end - buffer));
  fuzz::Check(end - buffer <= static_cast<std::ptrdiff_t>(rootfinder::MaxGeneralSize) &&
                  buffer[rootfinder::MaxGeneralSize] == '#',
              "WriteGeneral wrote beyond MaxGeneralSize", expected);
  fuzz::Check(written == expected, "WriteGeneral differs from the 18-digit route", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::uint8_t mode = data[0] % 3;
  ++data;
  --size;
  double value = 0;
  if (mode == 0) {
    if (size < sizeof value) {
      return 0;
    }
    std::memcpy(&value, data, sizeof value);
  } else if (mode == 1) {
    if (size < 6) {
      return 0;
    }
    std::uint32_t digits = 0;
    std::memcpy(&digits, data, sizeof digits);
    digits = 1'000'000 + digits % 9'000'000;
    const int exponent = static_cast<std::int8_t>(data[4]) * 3;  // -384 ... 381
    char text[32];
    std::snprintf(text, sizeof text, "%u5e%d", static_cast<unsigned>(digits), exponent);
    value = StepUlps(FromDecimal(text), static_cast<std::int8_t>(data[5]));
  } else {
    if (size < 2) {
      return 0;
    }
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", static_cast<std::int8_t>(data[0]) * 3);
    value = StepUlps(FromDecimal(text), static_cast<std::int8_t>(data[1]));
  }
  if (!std::isfinite(value)) {
    return 0;
  }
  for (const double signedValue : {value, -value}) {
    CheckSame(signedValue, rootfinder::TDecimalSeparator());
    CheckSame(signedValue, rootfinder::TDecimalSeparator(U','));
    CheckSame(signedValue, rootfinder::TDecimalSeparator(U'\u066B'));
    CheckSame(signedValue, rootfinder::TDecimalSeparator(U'\U0001D7CE'));
  }
  return 0;
}
