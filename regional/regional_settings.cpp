#include "regional/regional_settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "regional/separator_table.h"

namespace regional {

namespace {

template <typename TEntry, typename TKey>
const TEntry* Find(std::span<const TEntry> entries, TKey key, std::string_view text) {
  const auto found = std::lower_bound(
      entries.begin(), entries.end(), text,
      [key](const TEntry& entry, std::string_view wanted) { return entry.*key < wanted; });
  return found != entries.end() && (*found).*key == text ? &*found : nullptr;
}

enum class TCase { Lower, Upper, AsWritten };

std::optional<std::string_view> Canonical(std::span<const table::TCode> codes, std::string code,
                                          TCase letterCase) {
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z' && letterCase == TCase::Lower) {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z' && letterCase == TCase::Upper) {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const table::TCode* found = Find(codes, &table::TCode::Code, code);
  if (found == nullptr) {
    return std::nullopt;
  }
  return found->Canonical;
}

const table::TSeparator* FindSeparator(const std::string& key) {
  return Find(table::Separators(), &table::TSeparator::Key, key);
}

// The next tag of a name: the text up to the next "_" or "-".
std::string_view NextTag(std::string_view& rest) {
  const std::size_t end = rest.find_first_of("_-");
  const std::string_view tag = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return tag;
}

}  // namespace

rootfinder::TDecimalSeparator DecimalSeparatorForLocale(std::string_view localeName) {
  // Drop the codeset and the modifier: "ru_RU.UTF-8@x" -> "ru_RU".
  std::string_view rest = localeName.substr(0, localeName.find_first_of(".@"));
  if (rest.empty() || rest == "C" || rest == "POSIX") {
    return {};
  }
  // language[_script][_territory], each part separated by "_" or "-". As in
  // Qt, the language and territory codes may be in either case, the script
  // must be spelt as in the data ("Latn"); a tag that is no script is taken
  // for the territory.
  const std::optional<std::string_view> language =
      Canonical(table::LanguageCodes(), std::string(NextTag(rest)), TCase::Lower);
  if (!language) {
    return {};
  }
  std::optional<std::string_view> script;
  std::optional<std::string_view> territory;
  if (!rest.empty()) {
    const std::string_view tag = NextTag(rest);
    script = Canonical(table::ScriptCodes(), std::string(tag), TCase::AsWritten);
    if (!script) {
      territory = Canonical(table::TerritoryCodes(), std::string(tag), TCase::Upper);
    } else if (!rest.empty()) {
      territory = Canonical(table::TerritoryCodes(), std::string(NextTag(rest)), TCase::Upper);
    }
  }

  // The most specific key the table holds: script and territory, script,
  // territory, language.
  const std::string languageKey(*language);
  const table::TSeparator* found = nullptr;
  if (script) {
    const std::string scriptKey = languageKey + '_' + std::string(*script);
    if (territory) {
      found = FindSeparator(scriptKey + '_' + std::string(*territory));
    }
    if (found == nullptr) {
      found = FindSeparator(scriptKey);
    }
  } else if (territory) {
    found = FindSeparator(languageKey + '_' + std::string(*territory));
  }
  if (found == nullptr) {
    found = FindSeparator(languageKey);
  }
  return found == nullptr ? rootfinder::TDecimalSeparator()
                          : rootfinder::TDecimalSeparator(found->Separator);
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
