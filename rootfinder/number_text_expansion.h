#pragma once

#include <string>

#include "rootfinder/number_text.h"

namespace rootfinder {

// FormatGeneral the long way: the decimal expansion of |value| to 18
// significant digits, rounded to 7 at its eighth digit (5 or more rounds up,
// the carry running left), trailing zeros dropped. WriteGeneral rounds the
// same digits directly and falls back on this where its rounding is not
// certain (near ties) or out of its range; the differential fuzz target
// checks the two against each other. Appends to out.
void AppendGeneralByExpansion(std::string& out, double value, const TDecimalSeparator& separator);

}  // namespace rootfinder
