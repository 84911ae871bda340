/*
 * Copies text with hidden characters and undecodable bytes replaced by printable codes.
 * VisibleText decodes one sequence at a time and looks each code point up in a sorted range table.
 */
#include "rootfinder/visible_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "rootfinder/utf8.h"

namespace rootfinder {

namespace {

struct TRange {
  char32_t First;
  char32_t Last;
};

// Categories Cc, Cf, Zl and Zp of Unicode 15.0, in order.
constexpr std::array<TRange, 23> HiddenRanges = {{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

// The longest code passed here, such as U+E007F, has 7 characters, so it fits the buffer.
void AppendCode(std::string& out, const char* format, unsigned value) {
  char code[16];
  const int size = std::snprintf(code, sizeof code, format, value);
  out.append(code, static_cast<std::size_t>(size));
}

}  // namespace

bool IsHiddenCharacter(char32_t codePoint) {
  // Finds the first range ending at or after codePoint, which needs the table sorted without
  // overlaps. For 0x00A0 that is 0x00AD, which starts later, so the result is false.
  const auto range = std::lower_bound(
      HiddenRanges.begin(), HiddenRanges.end(), codePoint,
      [](const TRange& candidate, char32_t value) { return candidate.Last < value; });
  return range != HiddenRanges.end() && range->First <= codePoint;
}

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t codePoint = 0;
    const std::size_t size = DecodeUtf8(text.substr(at), codePoint);
    if (size == 0) {
      // Only one byte is consumed, so decoding resumes at the next: E2 82 41 becomes \xE2\x82A.
      AppendCode(out, "\\x%02X", static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    // Line breaks and tabs count as hidden too: a newline becomes U+000A.
    if (IsHiddenCharacter(codePoint)) {
      AppendCode(out, "U+%04X", static_cast<unsigned>(codePoint));
    } else {
      out.append(text, at, size);
    }
    at += size;
  }
  return out;
}

}  // namespace rootfinder
