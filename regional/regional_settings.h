#pragma once

#include <string_view>

#include "rootfinder/number_text.h"

// The user's decimal separator. Each platform builds one of two sources:
// regional_settings.cpp reads it from the locale environment and Qt's
// regional data (through a table generated at build time, so no Qt at run
// time); regional_settings_windows.cpp asks Windows' own regional settings.
namespace regional {

// The decimal separator of a POSIX locale name such as "ru_RU.UTF-8" or
// "de_DE@euro", whose codeset and modifier do not matter: "ru_RU.UTF-8" -> ",",
// "de_DE@euro" -> ",", "en_US" -> ".", and "", "C", "POSIX" or an unknown
// name -> ".".
//
// Outside Windows the answer is Qt's regional data, whether or not the system
// has that locale generated. The name is read as
// language[_script][_territory], the codes joined by "_" or "-", the language
// and territory codes in either case, the script spelt as Qt spells it
// ("sr_Latn_RS"); a code that is no script is taken for the territory. The
// most specific entry the data holds answers: with a script, that of the
// script and territory, else of the script; without one, that of the
// territory; else the language's own.
//
// On Windows the name, "_" turned into "-" ("ru-RU"), is asked of the
// system's regional data; "." when the name has a byte beyond ASCII, the
// system does not know it, or its decimal symbol is not a single code point.
rootfinder::TDecimalSeparator DecimalSeparatorForLocale(std::string_view localeName);

// The user's decimal separator, read afresh on every call.
//
// Outside Windows it is that of the locale named by LC_ALL, else LC_NUMERIC,
// else LANG (empty values count as unset), as DecimalSeparatorForLocale gives
// it, and "." when none of them is set.
//
// On Windows the environment is not read: it is the decimal symbol of the
// user's own regional settings (Region, Additional settings, Decimal symbol),
// and "." when the system cannot say or the symbol is not a single code point.
rootfinder::TDecimalSeparator ReadDecimalSeparator();

}  // namespace regional
