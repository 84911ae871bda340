#pragma once

#include <QString>
#include <string_view>

namespace window {

// The program's texts are UTF-8 in std::string; Qt's are UTF-16.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text as it reads, without the line breaks added to fit it to its room:
// those are line separators (U+2028), which Qt draws as line breaks, each in
// place of a space.
inline QString Unwrapped(QString text) { return text.replace(QChar::LineSeparator, u' '); }

}  // namespace window
