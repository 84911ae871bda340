// VisibleText and ErrorDisplayText on any bytes: the result is valid UTF-8
// without a hidden character, showing it again changes nothing, a text that
// was already so comes back unchanged, and the error text is the visible
// text with at most a full stop added.
//
// Input: the text's bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "rootfinder/errors.h"
#include "rootfinder/utf8.h"
#include "rootfinder/visible_text.h"

namespace {

using namespace rootfinder;

// Whether the text is valid UTF-8, and whether it holds a hidden character.
struct TShape {
  bool Valid = true;
  bool Hidden = false;
};

TShape ShapeOf(std::string_view text) {
  TShape shape;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t codePoint = 0;
    const std::size_t size = DecodeUtf8(text.substr(at), codePoint);
    if (size == 0) {
      shape.Valid = false;
      ++at;
      continue;
    }
    shape.Hidden = shape.Hidden || IsHiddenCharacter(codePoint);
    at += size;
  }
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = VisibleText(text);
  const TShape shape = ShapeOf(shown);
  fuzz::Check(shape.Valid, "the visible text is not valid UTF-8", text);
  fuzz::Check(!shape.Hidden, "the visible text holds a hidden character", text);
  fuzz::Check(VisibleText(shown) == shown, "showing the visible text changed it", text);
  const TShape input = ShapeOf(text);
  fuzz::Check(!(input.Valid && !input.Hidden) || shown == text,
              "a text with nothing to show differently changed", text);
  fuzz::Check(shown.size() >= text.size(), "the visible text lost bytes", text);

  const std::string display = ErrorDisplayText(text);
  fuzz::Check(display.starts_with(shown) && display.size() <= shown.size() + 1 &&
                  (display.size() == shown.size() || display.back() == '.'),
              "the error text is not the visible text with a full stop at most", text);
  return 0;
}
