#pragma once

#include <span>
#include <string_view>

// Qt's regional data reduced to what the decimal separator needs, generated
// at build time by make_separator_table (which links Qt Core), so that the
// programs that read the table need no Qt at run time.
namespace regional::table {

// A code as it may be written in a locale name and the code the separator
// table uses for the same language, script or territory.
struct TCode {
  std::string_view Code;
  std::string_view Canonical;
};

// The decimal separator of a locale key: "de", "az_Arab", "de_CH" or
// "de_Latn_CH" in canonical codes.
struct TSeparator {
  std::string_view Key;
  char32_t Separator;
};

// Every ISO 639 and legacy language code, in lower case: "deu" -> "de".
std::span<const TCode> LanguageCodes();
// Every script code, as Qt spells it (a name must too): "Latn" -> "Latn".
std::span<const TCode> ScriptCodes();
// Every territory code, in upper case: "DE" -> "DE", "419" -> "419".
std::span<const TCode> TerritoryCodes();
// The separators: one key per language; one for a script or a territory of
// it only where that differs from the language's own, and one for a script
// and territory only where that differs from the script's. Sorted by key.
std::span<const TSeparator> Separators();

}  // namespace regional::table
