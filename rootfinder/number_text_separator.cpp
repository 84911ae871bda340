// TDecimalSeparator: the separator's code point and its UTF-8 bytes.

#include "rootfinder/number_text.h"

namespace rootfinder {

namespace {

// Writes no terminator and returns the byte count, 1 to 4, so out needs room for 4 bytes.
// Surrogates are not rejected here; the caller filters them first. U+066B takes the two-byte
// branch: 0x66B >> 6 is 0x19, giving 0xD9, and the low six bits 0x2B give 0xAB.
std::size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

}  // namespace

TDecimalSeparator::TDecimalSeparator(char32_t codePoint) {
  // Returning early keeps the default member initializers, so code point, bytes and size all still
  // describe ".".
  if (!IsScalarValue(codePoint)) {
    return;
  }
  CodePoint_ = codePoint;
  Utf8Size_ = EncodeUtf8(codePoint, Utf8_);
}

}  // namespace rootfinder
