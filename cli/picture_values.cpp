/*
 * Turns option text into checked values, or into an empty optional when the text is not wholly
 * valid; nothing is clamped or reported here. The number parsers share one path: AllDigits first,
 * then from_chars, then the limits of plot/picture_bounds.h.
 */
#include "cli/options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "plot/picture_bounds.h"

// What --plot's file and the values of --size, --scale and --frame-ms may be.

namespace cli {

namespace {

// Empty text fails, so a missing side as in "x600" is refused, and so is a sign, which from_chars
// would take as a minus.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// One side of a picture's size: digits only, within the bounds.
std::optional<int> ParseSide(std::string_view text) {
  if (!AllDigits(text)) {
    return std::nullopt;
  }
  int side = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  if (error != std::errc() || end != text.data() + text.size() || side < plot::MinPictureSide ||
      side > plot::MaxPictureSide) {
    return std::nullopt;
  }
  return side;
}

}  // namespace

std::optional<files::TFileFormat> PictureFormatOf(std::string_view fileName) {
  const std::optional<std::string_view> extension = files::ExtensionOf(fileName);
  if (!extension) {
    return std::nullopt;
  }
  const std::optional<files::TFileKind> kind = files::KindOfExtension(*extension);
  // A known extension of another kind of file is refused just like an unknown one.
  if (!kind || !kind->Picture) {
    return std::nullopt;
  }
  return kind->Format;
}

std::optional<std::pair<int, int>> ParsePictureSize(std::string_view text) {
  // Splits at the first x: "800x600" gives "800" and "600", while in "800x600x2" the height is
  // "600x2" and fails.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<int> width = ParseSide(text.substr(0, x));
  const std::optional<int> height = ParseSide(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return std::pair{*width, *height};
}

std::optional<double> ParsePictureScale(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // Digits are required on both sides of a dot, so ".5" and "2." are refused though from_chars
  // would read them.
  if (!AllDigits(whole) || (dot != std::string_view::npos && !AllDigits(fraction))) {
    return std::nullopt;
  }
  double scale = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), scale, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() ||
      !(scale >= plot::MinPictureScale) || !(scale <= plot::MaxPictureScale)) {
    return std::nullopt;
  }
  return scale;
}

std::optional<int> ParseFrameMs(std::string_view text) {
  // Up to five digits, so that the number cannot overflow.
  if (!AllDigits(text) || text.size() > 5) {
    return std::nullopt;
  }
  int ms = 0;
  // The result needs no check: at most 99999 comes out of five digits. Leading zeros count towards
  // the five.
  std::from_chars(text.data(), text.data() + text.size(), ms);
  if (ms < plot::MinFrameMs || ms > plot::MaxFrameMs) {
    return std::nullopt;
  }
  return ms;
}

}  // namespace cli
