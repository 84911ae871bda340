/*
 * Sorts a count by its remainders modulo 100 and 10 into a plural form, then returns whichever of
 * the caller's three texts matches.
 */
#include "rootfinder/russian_plural.h"

namespace rootfinder {

TPluralForm RussianPluralForm(std::uint64_t count) {
  const std::uint64_t lastTwo = count % 100;
  // Tested before the last digit, which would misplace these: 12 ends in 2 yet takes Many.
  if (lastTwo >= 11 && lastTwo <= 14) {
    return TPluralForm::Many;
  }
  const std::uint64_t last = count % 10;
  if (last == 1) {
    return TPluralForm::One;
  }
  if (last >= 2 && last <= 4) {
    return TPluralForm::Few;
  }
  return TPluralForm::Many;
}

std::string_view RussianPlural(std::uint64_t count, std::string_view one, std::string_view few,
                               std::string_view many) {
  switch (RussianPluralForm(count)) {
    case TPluralForm::One:
      return one;
    case TPluralForm::Few:
      return few;
    case TPluralForm::Many:
      break;
  }
  return many;
}

}  // namespace rootfinder
