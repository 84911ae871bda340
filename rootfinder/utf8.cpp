/*
 * Decodes one UTF-8 sequence strictly, the lead byte fixing its length, and counts code points by
 * their lead bytes without validating them.
 */
#include "rootfinder/utf8.h"

namespace rootfinder {

std::size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
  if (bytes.empty()) {
    return 0;
  }
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t size = 0;
  char32_t value = 0;
  char32_t least = 0;
  // C0 and C1 are left out: they could begin only overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    value = lead & 0x1FU;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    value = lead & 0x0FU;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    value = lead & 0x07U;
    least = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < size) {
    return 0;
  }
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) {
      return 0;
    }
    value = (value << 6) | (byte(i) & 0x3FU);
  }
  // Catches what the lead byte lets through: E0 80 80 gives 0, below 0x800, and ED A0 80 gives the
  // surrogate 0xD800. On failure codePoint stays untouched.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  codePoint = value;
  return size;
}

std::size_t CodePointCount(std::string_view bytes) {
  std::size_t count = 0;
  for (const char byte : bytes) {
    count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

}  // namespace rootfinder
