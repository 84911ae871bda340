/*
 * Compares regional::DecimalSeparatorForLocale with Qt and then looks into the table behind it.
 * Two tests put together long lists of locale names from Qt's own locales, and a third gives
 * malformed or unknown names; ExpectSameAsQt asks both sides about each name and counts the
 * differences. A suite of rows then states the expected separators outright, without Qt. The last
 * tests read the table's codes and keys by linear search, to check which codes map to which and
 * which keys are stored at all.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "regional/regional_settings.h"
#include "regional/separator_table.h"

namespace {

// What Qt itself answers for a POSIX locale name: the separator the window
// program used to read from QLocale before the table existed.
char32_t QtSeparator(const std::string& localeName) {
  // The name is cut at the first '.' or '@', so "de_DE.UTF-8" and "de_DE@euro" both become
  // "de_DE". With neither, find_first_of gives npos and substr keeps the whole name.
  const std::string base = localeName.substr(0, localeName.find_first_of(".@"));
  // These are answered before QLocale is asked, so "C.UTF-8" and "@euro", which is empty after the
  // cut, expect a full stop whatever Qt makes of them.
  if (base.empty() || base == "C" || base == "POSIX") {
    return U'.';
  }
  // toUcs4 turns UTF-16 into whole code points, which compare directly with a char32_t. A decimal
  // point of no or several code points counts as a full stop.
  const QList<uint> codePoints = QLocale(QString::fromStdString(base)).decimalPoint().toUcs4();
  return codePoints.size() == 1 ? static_cast<char32_t>(codePoints.front()) : U'.';
}

void ExpectSameAsQt(const std::vector<std::string>& names) {
  int mismatches = 0;
  for (const std::string& name : names) {
    const char32_t expected = QtSeparator(name);
    const char32_t actual = regional::DecimalSeparatorForLocale(name).CodePoint();
    // The count goes up only on a difference, because && skips the increment otherwise. Just the
    // first 20 are printed, so that a broken table does not flood the log, while the total below
    // still covers them all.
    if (actual != expected && ++mismatches <= 20) {
      ADD_FAILURE() << name << ": U+" << std::hex << static_cast<unsigned>(actual)
                    << ", Qt gives U+" << static_cast<unsigned>(expected);
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << names.size() << " names";
}

std::string Upper(std::string text) {
  for (char& c : text) {
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The three wildcards match every locale Qt has data for. The list is shared by the two tests that
// generate names.
const QList<QLocale> AllLocales =
    QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);

TEST(SeparatorTable, AgreesWithQtOnEveryLocaleItKnows) {
  std::vector<std::string> names;
  for (const QLocale& locale : AllLocales) {
    // The codes are taken one by one to build spellings that name() does not give. German in
    // Germany yields "de_Latn_DE", "de-Latn-DE", "de_latn_de" and "DE_de" among others, so
    // separators and letter case are covered too.
    const std::string language = QLocale::languageToCode(locale.language()).toStdString();
    const std::string script = QLocale::scriptToCode(locale.script()).toStdString();
    const std::string territory = QLocale::territoryToCode(locale.territory()).toStdString();
    names.push_back(locale.name().toStdString() + ".UTF-8");
    names.push_back(locale.bcp47Name().toStdString());
    names.push_back(language);
    names.push_back(language + "_" + territory + "@euro");
    names.push_back(language + "_" + script);
    names.push_back(language + "_" + script + "_" + territory);
    names.push_back(language + "-" + script + "-" + territory);
    names.push_back(Lower(language + "_" + script + "_" + territory));
    names.push_back(Upper(language) + "_" + Lower(territory));
    for (const auto type : {QLocale::ISO639Part2B, QLocale::ISO639Part2T, QLocale::ISO639Part3}) {
      const QString code = QLocale::languageToCode(locale.language(), type);
      // A language without a code of this type gives an empty string, which would only add a name
      // without a language, such as "_DE". German gives "ger_DE" and "deu_DE".
      if (!code.isEmpty()) {
        names.push_back(code.toStdString() + "_" + territory);
      }
    }
  }
  ExpectSameAsQt(names);
}

TEST(SeparatorTable, AgreesWithQtOnEveryLanguageInEveryTerritory) {
  // Sets, because many locales share a language or a territory and the product below would repeat
  // the same names. The product also holds pairs that are no locale of Qt's, where both sides must
  // fall back alike.
  std::set<std::string> languages;
  std::set<std::string> territories;
  for (const QLocale& locale : AllLocales) {
    languages.insert(QLocale::languageToCode(locale.language()).toStdString());
    territories.insert(QLocale::territoryToCode(locale.territory()).toStdString());
  }
  std::vector<std::string> names;
  for (const std::string& language : languages) {
    for (const std::string& territory : territories) {
      names.push_back(language + "_" + territory + ".UTF-8");
    }
  }
  ExpectSameAsQt(names);
}

TEST(SeparatorTable, AgreesWithQtOnNamesItDoesNotKnow) {
  // No separators are written here, since the expected answer is whatever QtSeparator gives.
  // "de_DE." is asked as "de_DE", for example.
  ExpectSameAsQt({"",           "C",          "C.UTF-8",     "POSIX",      "xx_YY.UTF-8", "x",
                  "de_ZZ",      "de_Zzzz_DE", "ru_RU_extra", "de__DE",     "_DE",         "de_",
                  "1234",       "de_DE.",     "@euro",       "en_150",     "es_419",      "sr_Latn",
                  "sr_Cyrl_BA", "zh_Hant_HK", "uz_Arab_AF",  "ar_ARAB_DZ", "sr_latn_RS",  "EN-us",
                  "de_DEU",     "de_276",     "ger_CH",      "nb_NO",      "no_NO",       "iw_IL"});
}

struct TNameCase {
  const char* Name;
  const char* Locale;
  char32_t Separator;
};

class DecimalSeparatorForLocaleTest : public testing::TestWithParam<TNameCase> {};

TEST_P(DecimalSeparatorForLocaleTest, GivesTheLocaleSeparator) {
  EXPECT_EQ(regional::DecimalSeparatorForLocale(GetParam().Locale).CodePoint(),
            GetParam().Separator);
}

// The separators are literals, so these rows still fail if the table and Qt's data change
// together.
const TNameCase NameCases[] = {
    {"Russian", "ru_RU.UTF-8", U','},
    {"German", "de_DE.UTF-8", U','},
    {"SwissGermanHasAFullStop", "de_CH.UTF-8", U'.'},
    {"AmericanEnglish", "en_US.UTF-8", U'.'},
    {"French", "fr_FR.UTF-8", U','},
    {"EgyptianArabic", "ar_EG.UTF-8", U'\u066B'},
    {"LanguageAlone", "ru", U','},
    {"ModifierDropped", "de_DE@euro", U','},
    {"NoCodeset", "en_US", U'.'},
    {"ScriptAndTerritory", "sr_Latn_RS", U','},
    {"Unknown", "xx_YY.UTF-8", U'.'},
    {"C", "C", U'.'},
    {"Posix", "POSIX", U'.'},
    {"Empty", "", U'.'},
};

// The row's Name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, DecimalSeparatorForLocaleTest, testing::ValuesIn(NameCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// THE TABLE ITSELF
// Found by a plain search, so that an unsorted table cannot hide a row.

std::optional<std::string_view> CanonicalCode(std::span<const regional::table::TCode> codes,
                                              std::string_view code) {
  for (const regional::table::TCode& entry : codes) {
    if (entry.Code == code) {
      return entry.Canonical;
    }
  }
  return std::nullopt;
}

// nullopt means the key has no row, which is not the same as a row that holds a full stop.
std::optional<char32_t> SeparatorOfKey(std::string_view key) {
  for (const regional::table::TSeparator& entry : regional::table::Separators()) {
    if (entry.Key == key) {
      return entry.Separator;
    }
  }
  return std::nullopt;
}

// Canonical codes are listed too and map to themselves. The search is case-sensitive: "Latn" is
// found, "latn" is not.
TEST(SeparatorTable, MapsEachCodeToTheOneItsKeysUse) {
  EXPECT_EQ(CanonicalCode(regional::table::LanguageCodes(), "deu"), "de");
  EXPECT_EQ(CanonicalCode(regional::table::LanguageCodes(), "de"), "de");
  EXPECT_EQ(CanonicalCode(regional::table::ScriptCodes(), "Latn"), "Latn");
  EXPECT_EQ(CanonicalCode(regional::table::ScriptCodes(), "latn"), std::nullopt);
  EXPECT_EQ(CanonicalCode(regional::table::TerritoryCodes(), "DE"), "DE");
  EXPECT_EQ(CanonicalCode(regional::table::TerritoryCodes(), "419"), "419");
}

struct TKeyCase {
  const char* Name;
  const char* Key;
  std::optional<char32_t> Separator;  // none: the key is left out of the table
};

class SeparatorTableKeyTest : public testing::TestWithParam<TKeyCase> {};

TEST_P(SeparatorTableKeyTest, HoldsAKeyOnlyWhereItsSeparatorDiffers) {
  EXPECT_EQ(SeparatorOfKey(GetParam().Key), GetParam().Separator);
}

// "de_CH" has a row because its full stop differs from the comma of "de"; "de_DE" and "de_Latn"
// would only repeat that comma. "de_Latn_CH" has a row although "de_Latn" has none, so a missing
// key says nothing about longer ones.
const TKeyCase KeyCases[] = {
    {"Language", "de", U','},
    {"LanguageAndScript", "az_Arab", U'.'},
    {"LanguageAndTerritory", "de_CH", U'.'},
    {"ScriptAndTerritory", "de_Latn_CH", U'.'},
    {"TerritoryAsTheLanguage", "de_DE", std::nullopt},
    {"ScriptAsTheLanguage", "de_Latn", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, SeparatorTableKeyTest, testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
