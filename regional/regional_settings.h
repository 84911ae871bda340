#pragma once

#include <string_view>

#include "rootfinder/number_text.h"

namespace regional {

// The decimal separator of a POSIX locale name such as "ru_RU.UTF-8" or
// "de_DE@euro", taken from Qt's built-in regional data, so it works whether
// or not the system has that locale generated. "ru_RU.UTF-8" -> ",",
// "en_US" -> ".", "" or "C" or an unknown name -> ".".
rootfinder::TDecimalSeparator DecimalSeparatorForLocale(std::string_view localeName);

// The user's decimal separator, read afresh from the environment on every
// call: LC_ALL, else LC_NUMERIC, else LANG (empty values count as unset).
rootfinder::TDecimalSeparator ReadDecimalSeparator();

}  // namespace regional
