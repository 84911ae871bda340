/*
 * Finds entries of FileKinds by format, extension or filter text, scanning the table in order and
 * returning the first match.
 */
#include "files/file_format.h"

#include <algorithm>

namespace files {

namespace {

// Bytes outside A-Z, those of UTF-8 letters included, pass unchanged in any locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // With both ends given, std::equal also requires equal lengths: "pn" does not match "png".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

const TFileKind& KindOf(TFileFormat format) {
  const auto* kind = std::find_if(FileKinds.begin(), FileKinds.end(),
                                  [format](const TFileKind& k) { return k.Format == format; });
  // A value not in the table gets the first entry, PNG.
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

}  // namespace files
