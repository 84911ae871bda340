#include "regional/regional_settings.h"

#include <QLocale>
#include <QString>
#include <cstdlib>

namespace regional {

rootfinder::TDecimalSeparator DecimalSeparatorForLocale(std::string_view localeName) {
  // Drop the codeset and the modifier: "ru_RU.UTF-8@x" -> "ru_RU".
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") {
    return {};
  }
  const QLocale locale(QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size())));
  const QList<uint> codePoints = locale.decimalPoint().toUcs4();
  if (codePoints.size() != 1) {
    return {};
  }
  return rootfinder::TDecimalSeparator(static_cast<char32_t>(codePoints.front()));
}

rootfinder::TDecimalSeparator ReadDecimalSeparator() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return DecimalSeparatorForLocale(value);
    }
  }
  return {};
}

}  // namespace regional
