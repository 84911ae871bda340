// The decimal separator from Windows' own regional settings: what the user
// chose under Region, Additional settings, Decimal symbol.

#include <windows.h>

#include <string>

#include "regional/regional_settings.h"

namespace regional {

namespace {

// The separator of a Windows locale name ("ru-RU", or LOCALE_NAME_USER_DEFAULT
// for the user's own settings); "." when the system cannot say or the symbol
// is not a single character.
rootfinder::TDecimalSeparator DecimalSeparatorOf(const wchar_t* windowsLocaleName) {
  // LOCALE_SDECIMAL is at most three characters and the terminating NUL.
  wchar_t symbol[8] = {};
  const int length = GetLocaleInfoEx(windowsLocaleName, LOCALE_SDECIMAL, symbol, 8);
  if (length == 2) {
    return rootfinder::TDecimalSeparator(static_cast<char32_t>(symbol[0]));
  }
  if (length == 3 && IS_HIGH_SURROGATE(symbol[0]) && IS_LOW_SURROGATE(symbol[1])) {
    const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(symbol[0]) - 0xD800) << 10) +
                               (static_cast<char32_t>(symbol[1]) - 0xDC00);
    return rootfinder::TDecimalSeparator(codePoint);
  }
  return {};
}

}  // namespace

rootfinder::TDecimalSeparator DecimalSeparatorForLocale(std::string_view localeName) {
  // "ru_RU.UTF-8@x" -> "ru-RU", the same locale by its Windows name.
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") {
    return {};
  }
  std::wstring windowsName;
  for (const char c : base) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return {};
    }
    windowsName += c == '_' ? L'-' : static_cast<wchar_t>(c);
  }
  return DecimalSeparatorOf(windowsName.c_str());
}

rootfinder::TDecimalSeparator ReadDecimalSeparator() {
  return DecimalSeparatorOf(LOCALE_NAME_USER_DEFAULT);
}

}  // namespace regional
