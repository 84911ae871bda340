// The decimal separator from Windows' own regional data, asked by locale name.

#include <gtest/gtest.h>

#include <string>

#include "regional/regional_settings.h"

namespace {

struct TLocaleCase {
  const char* Name;
  const char* Locale;
  char32_t Separator;
};

class WindowsLocaleSeparatorTest : public testing::TestWithParam<TLocaleCase> {};

TEST_P(WindowsLocaleSeparatorTest, IsTheSystemsDecimalSymbol) {
  EXPECT_EQ(regional::DecimalSeparatorForLocale(GetParam().Locale).CodePoint(),
            GetParam().Separator);
}

const TLocaleCase LocaleCases[] = {
    {"Russian", "ru_RU.UTF-8", U','},
    {"GermanWithModifier", "de_DE@euro", U','},
    {"French", "fr_FR", U','},
    {"English", "en_US.UTF-8", U'.'},
    {"NoCodeset", "en_US", U'.'},
    {"Posix", "C", U'.'},
    {"PosixByName", "POSIX", U'.'},
    {"Empty", "", U'.'},
    {"Unknown", "xx_YY.UTF-8", U'.'},
    // No Windows locale name has a byte beyond ASCII.
    {"NotAscii", "ру_RU", U'.'},
};

INSTANTIATE_TEST_SUITE_P(Rows, WindowsLocaleSeparatorTest, testing::ValuesIn(LocaleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
