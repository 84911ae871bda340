/*
 * Checks which of three Russian noun forms goes with a count. One table feeds two parameterised
 * tests, the first calling the plural functions directly and the second reading the message of
 * TStepLimitError, so both must agree on the same rows.
 */
#include "rootfinder/russian_plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "rootfinder/errors.h"

namespace {

using rootfinder::TPluralForm;

struct TPluralCase {
  const char* Name;
  std::uint64_t Count;
  TPluralForm Form;
  // The step bound's message ends so: "за 21 итерацию".
  const char* Iterations;
};

// The last two digits are looked at before the last one: 11 to 14 take Many whatever they end in.
// So 111 and 112 are Many, although 101 is One and 22 is Few. Otherwise a final 1 gives One, 2 to
// 4 give Few, and the remaining digits, 0 included, give Many.
const TPluralCase PluralCases[] = {
    {"Zero", 0, TPluralForm::Many, "0 итераций"},
    {"One", 1, TPluralForm::One, "1 итерацию"},
    {"Two", 2, TPluralForm::Few, "2 итерации"},
    {"Four", 4, TPluralForm::Few, "4 итерации"},
    {"Five", 5, TPluralForm::Many, "5 итераций"},
    {"ElevenIsNotOne", 11, TPluralForm::Many, "11 итераций"},
    {"TwelveIsNotTwo", 12, TPluralForm::Many, "12 итераций"},
    {"FourteenIsNotFour", 14, TPluralForm::Many, "14 итераций"},
    {"TwentyOne", 21, TPluralForm::One, "21 итерацию"},
    {"TwentyTwo", 22, TPluralForm::Few, "22 итерации"},
    {"TwentyFive", 25, TPluralForm::Many, "25 итераций"},
    {"HundredAndOne", 101, TPluralForm::One, "101 итерацию"},
    {"HundredAndEleven", 111, TPluralForm::Many, "111 итераций"},
    {"HundredAndTwelve", 112, TPluralForm::Many, "112 итераций"},
    {"TheStepBound", 10000, TPluralForm::Many, "10000 итераций"},
    {"AMillion", 1000000, TPluralForm::Many, "1000000 итераций"},
};

class RussianPluralTest : public testing::TestWithParam<TPluralCase> {};

// The forms are passed in the order One, Few, Many; swapping two of them would still compile, but
// the expected texts would no longer match.
TEST_P(RussianPluralTest, TakesTheFormOfTheLastTwoDigits) {
  const TPluralCase& row = GetParam();
  EXPECT_EQ(rootfinder::RussianPluralForm(row.Count), row.Form);
  EXPECT_EQ(
      std::to_string(row.Count) + ' ' +
          std::string(rootfinder::RussianPlural(row.Count, "итерацию", "итерации", "итераций")),
      row.Iterations);
}

TEST_P(RussianPluralTest, TheStepBoundsMessageTakesIt) {
  const TPluralCase& row = GetParam();
  // The error takes an int while the table counts in 64 bits, so each row must fit in an int; the
  // largest, 1000000, does.
  EXPECT_EQ(rootfinder::TStepLimitError(static_cast<int>(row.Count)).Message(),
            std::string("Заданная погрешность не достигнута за ") + row.Iterations);
}

INSTANTIATE_TEST_SUITE_P(Rows, RussianPluralTest, testing::ValuesIn(PluralCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
