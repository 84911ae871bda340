// Bounds written so that their digits stay true: rounded up or down, never
// to the nearest, and an enclosure that shows exactly the doubles proven.

#include "equation/bound_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using equation::FormatBound;
using equation::FormatEnclosure;
using equation::TRounding;

const rootfinder::TDecimalSeparator Dot;

struct TBoundCase {
  double Value;
  TRounding Rounding;
  int Digits;
  const char* Text;
};

const TBoundCase BoundCases[] = {
    {0.96000014, TRounding::Up, 7, "0.9600002"},
    {0.96000014, TRounding::Down, 7, "0.9600001"},
    {2.0, TRounding::Up, 7, "2"},
    {2.0, TRounding::Down, 7, "2"},
    {0.1, TRounding::Up, 7, "0.1000001"},  // the double 0.1 lies above 1/10
    {0.1, TRounding::Down, 7, "0.1"},
    {-0.1, TRounding::Down, 7, "-0.1000001"},
    {-0.1, TRounding::Up, 7, "-0.1"},
    {0.99999999, TRounding::Up, 7, "1"},  // the carry runs through every digit
    {9999999.5, TRounding::Up, 7, "1E7"},
    {9999999.5, TRounding::Down, 7, "9999999"},
    {0.0152968, TRounding::Up, 7, "0.0152968"},
    {0.00001, TRounding::Up, 7, "1.000001E-5"},
    {2.8e-212, TRounding::Up, 7, "2.800001E-212"},  // the double lies above 2.8E-212
    {2.8e-212, TRounding::Down, 7, "2.8E-212"},
    {123456789.0, TRounding::Up, 3, "1.24E8"},
    {0.0, TRounding::Up, 7, "0"},
    {-0.0, TRounding::Down, 7, "0"},
    {std::numeric_limits<double>::denorm_min(), TRounding::Down, 2, "4.9E-324"},
    {std::numeric_limits<double>::max(), TRounding::Up, 7, "1.797694E308"},
    // A bound beyond the doubles, as a ball past their range gives.
    {std::numeric_limits<double>::infinity(), TRounding::Up, 7, "∞"},
    {-std::numeric_limits<double>::infinity(), TRounding::Down, 7, "−∞"},
};

TEST(BoundText, RoundsTheWayItIsAsked) {
  for (const TBoundCase& row : BoundCases) {
    EXPECT_EQ(FormatBound(row.Value, row.Rounding, row.Digits, Dot), row.Text) << row.Value;
  }
}

TEST(BoundText, WritesTheSeparatorGiven) {
  EXPECT_EQ(FormatBound(0.25, TRounding::Up, 7, rootfinder::TDecimalSeparator(U',')), "0,25");
  EXPECT_EQ(FormatEnclosure(0.5, 0.75, rootfinder::TDecimalSeparator(U',')), "[0,5; 0,75]");
}

// The text read back is on the asked side of the value, for any double.
TEST(BoundText, NeverCrossesTheValue) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const auto bits = random();
    double value = 0;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) {
      continue;
    }
    const int digits = 1 + static_cast<int>(random() % 17);
    for (const TRounding rounding : {TRounding::Down, TRounding::Up}) {
      const std::string text = FormatBound(value, rounding, digits, Dot);
      // Read in long double, so that a text just past the value does not
      // round back onto it.
      const long double read = std::strtold(text.c_str(), nullptr);
      if (rounding == TRounding::Up) {
        ASSERT_GE(read, static_cast<long double>(value)) << text << " " << digits;
      } else {
        ASSERT_LE(read, static_cast<long double>(value)) << text << " " << digits;
      }
    }
  }
}

TEST(BoundText, AnEnclosureShowsTheDoublesProven) {
  EXPECT_EQ(FormatEnclosure(std::nextafter(6.0, 0.0), std::nextafter(6.0, 7.0), Dot),
            "[5.999999999999999; 6.000000000000001]");
  EXPECT_EQ(FormatEnclosure(4.0, 4.0, Dot), "[4; 4]");
  // The double 0.1 lies above 1/10 and 0.2 above 2/10: "0.1" is below the
  // one and reads back as it, "0.2" would be below the other.
  EXPECT_EQ(FormatEnclosure(0.1, 0.2, Dot), "[0.1; 0.20000000000000002]");
  EXPECT_EQ(FormatEnclosure(-1e-300, 1e-300, Dot),
            "[-1.0000000000000001E-300; 1.0000000000000001E-300]");
}

}  // namespace
