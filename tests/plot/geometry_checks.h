#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "exact_double.h"
#include "plot/geometry.h"
#include "rootfinder/iteration.h"

// What the geometry's suites share: the bounds they probe, the worked
// example, and what the plotting library accepts, written out on its own.
namespace geometry_test {

inline constexpr double Limit = plot::LinearLimit;
inline constexpr double Denormal = std::numeric_limits<double>::denorm_min();
inline constexpr double Inf = std::numeric_limits<double>::infinity();

inline const rootfinder::TIterationInput WorkedExample{0, 10, 0.01, 5};

inline bool Inside(const plot::TPoint& point, const plot::TBox& box) {
  return point.X >= box.X.Lower && point.X <= box.X.Upper && point.Y >= box.Y.Lower &&
         point.Y <= box.Y.Upper;
}

// What the plotting library accepts as an axis range (its own test), plus a
// finite upper / lower for logarithmic axes.
inline bool LibraryAccepts(const plot::TRange& range) {
  return range.Lower > -1e250 && range.Upper < 1e250 && range.Upper - range.Lower > 1e-280 &&
         range.Upper - range.Lower < 1e250 &&
         !(range.Lower > 0 && std::isinf(range.Upper / range.Lower)) &&
         !(range.Upper < 0 && std::isinf(range.Lower / range.Upper));
}

// The two ranges bit for bit; a failure shows both with every digit.
inline testing::AssertionResult SameBits(const plot::TRange& a, const plot::TRange& b) {
  if (std::bit_cast<std::uint64_t>(a.Lower) == std::bit_cast<std::uint64_t>(b.Lower) &&
      std::bit_cast<std::uint64_t>(a.Upper) == std::bit_cast<std::uint64_t>(b.Upper)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "[" << ExactText(a.Lower) << ", " << ExactText(a.Upper) << "] is not ["
         << ExactText(b.Lower) << ", " << ExactText(b.Upper) << "]";
}

}  // namespace geometry_test
