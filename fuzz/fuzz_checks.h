#pragma once

// Property checks shared by the fuzz targets. A broken property prints what
// broke and aborts, which libFuzzer reports as a crash with the input saved.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "rootfinder/number_text.h"

namespace fuzz {

[[noreturn]] inline void Broken(const char* property, std::string_view detail) {
  std::fprintf(stderr, "broken property: %s\n  detail: %.*s\n", property,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool holds, const char* property, std::string_view detail = {}) {
  if (!holds) {
    Broken(property, detail);
  }
}

// Check with a detail text that is only built once the property broke.
template <typename Detail>
inline void Expect(bool holds, const char* property, const Detail& detail) {
  if (!holds) {
    Broken(property, detail());
  }
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a general-format text: "-"? then fixed notation for decimal
// exponents -3..7 or "dE-x" scientific notation, at most 7 significant digits,
// no padding. Returns the decimal exponent E (value ~ 0.d1d2... x 10^E), or
// nothing when the text is not of that shape. "0" is accepted with E = 0.
inline std::optional<int> GeneralShapeExponent(std::string_view text, std::string_view separator) {
  if (text == "0") {
    return 0;
  }
  if (text.starts_with('-')) {
    text.remove_prefix(1);
  }
  const auto digitsAt = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
      ++end;
    }
    return text.substr(from, end - from);
  };
  const std::string_view integer = digitsAt(0);
  std::size_t at = integer.size();
  std::string_view fraction;
  const bool hasSeparator = text.substr(at).starts_with(separator);
  if (hasSeparator) {
    at += separator.size();
    fraction = digitsAt(at);
    at += fraction.size();
    if (fraction.empty() || fraction.back() == '0') {
      return std::nullopt;  // a separator is followed by digits, never by a padding zero
    }
  }
  if (integer.empty()) {
    return std::nullopt;
  }
  if (at < text.size()) {
    // Scientific: one non-zero digit, at most 6 more, "E", exponent.
    if (text[at] != 'E' || integer.size() != 1 || integer[0] == '0' || fraction.size() > 6) {
      return std::nullopt;
    }
    std::string_view exponent = text.substr(at + 1);
    const bool negative = exponent.starts_with('-');
    if (negative) {
      exponent.remove_prefix(1);
    }
    if (exponent.empty() || exponent[0] == '0' || exponent.size() > 3 ||
        digitsAt(text.size() - exponent.size()).size() != exponent.size()) {
      return std::nullopt;
    }
    const int e =
        (negative ? -std::stoi(std::string(exponent)) : std::stoi(std::string(exponent))) + 1;
    if (e >= -3 && e <= 7) {
      return std::nullopt;  // fixed notation covers these
    }
    return e;
  }
  // Fixed notation.
  if (integer == "0") {
    const std::size_t zeros = fraction.find_first_not_of('0');
    if (!hasSeparator || zeros > 3 || fraction.size() - zeros > 7) {
      return std::nullopt;
    }
    return -static_cast<int>(zeros);
  }
  if (integer[0] == '0' || integer.size() > 7) {
    return std::nullopt;
  }
  std::string digits = std::string(integer) + std::string(fraction);
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.size() > 7) {
    return std::nullopt;
  }
  return static_cast<int>(integer.size());
}

}  // namespace fuzz
