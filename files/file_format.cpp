/*
 * Looks up entries of the FileKinds table by format, extension or filter text, and cuts the
 * extension out of a file name. ExtensionOf drops the dot, so its result can go straight to
 * KindOfExtension.
 */
#include "files/file_format.h"

#include <algorithm>

namespace files {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // With both ends given, texts of different lengths compare unequal, so "pn" does not match
  // "png".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

const TFileKind& KindOf(TFileFormat format) {
  const auto* kind = std::find_if(FileKinds.begin(), FileKinds.end(),
                                  [format](const TFileKind& k) { return k.Format == format; });
  // A format without an entry falls back to the first one, PNG.
  return kind != FileKinds.end() ? *kind : FileKinds.front();
}

std::optional<TFileKind> KindOfExtension(std::string_view extension) {
  for (const TFileKind& kind : FileKinds) {
    if (EqualIgnoringAsciiCase(extension, kind.Extension)) {
      return kind;
    }
  }
  return std::nullopt;
}

std::optional<TFileKind> KindOfFilter(std::string_view filter) {
  for (const TFileKind& kind : FileKinds) {
    if (filter == kind.Filter) {
      return kind;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> ExtensionOf(std::string_view fileName) {
#ifdef _WIN32
  const std::size_t slash = fileName.find_last_of("/\\");
#else
  const std::size_t slash = fileName.rfind('/');
#endif
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // A final dot passes: "a." yields an empty extension, not nullopt.
  if (dot == std::string_view::npos || dot == 0) {
    return std::nullopt;
  }
  return base.substr(dot + 1);
}

}  // namespace files
