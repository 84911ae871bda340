#pragma once

#include <charconv>
#include <string>

// The shortest text that reads back as the same double, so that a failing
// row shows every digit that tells two values apart: "0.30000000000000004",
// not the "0.3" of a stream's six digits; "nan", "inf" and "-0" as well.
inline std::string AllDigits(double value) {
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
