#pragma once

#include <cstdint>
#include <string>

#include "rootfinder/number_text.h"

namespace equation {

// BOUNDS AS TEXT
// A proven bound keeps its meaning only if its digits are rounded the safe
// way: an upper bound up, a lower bound down. These write a double as the
// general format does (fixed notation when the rounded magnitude lies from
// 0.0001 below 10^7, otherwise "E" with a bare exponent), with the digits
// rounded in the direction given instead of to the nearest.

enum class TRounding : std::uint8_t {
  Down,  // the text is at most the value
  Up,    // the text is at least the value
};

// The value with at most `digits` significant digits (1 to 17), rounded as
// asked; trailing zeros dropped. An infinite bound reads "∞" or "−∞"; the
// value must not be NaN.
//   FormatBound(0.96000014, Up, 7) -> "0.9600002"; (.., Down, 7) -> "0.9600001";
//   FormatBound(2.0, Up, 7) -> "2"; FormatBound(-0.1, Down, 7) -> "-0.1000001".
std::string FormatBound(double value, TRounding rounding, int digits,
                        const rootfinder::TDecimalSeparator& separator);

// The value as FormatBound rounds it, with the fewest digits whose text
// reads back as the same double (17 when none do).
std::string FormatShortestBound(double value, TRounding rounding,
                                const rootfinder::TDecimalSeparator& separator);

// An enclosure "[L; U]" of low <= high: L rounded down and U up, each with
// the fewest digits that read back as the same double (17 when none do), so
// that the enclosure shown is the one proven and L < U shows whenever
// low < high; "; " between them in every locale, so that a comma separator
// cannot be mistaken for it. The doubles either side of 6 ->
// "[5.999999999999999; 6.000000000000001]".
std::string FormatEnclosure(double low, double high,
                            const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
