#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <compare>
#include <ostream>
#include <string>

// The shortest text that reads back as the same double: every digit that
// tells it from its neighbours, and no more ("5.2", "6.0143820224719109",
// "-0", "inf", "nan").
inline std::string ExactText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// A double that a failed comparison prints with ExactText, where googletest
// prints six significant digits and two doubles that differ in their last
// bits look the same: EXPECT_EQ(Exact(actual), Exact(expected)),
// EXPECT_LT(Exact(a), Exact(b)). It compares as the doubles do (NaN equals
// nothing, -0 equals 0); both sides must be wrapped.
struct TExact {
  double Value;
  friend bool operator==(TExact left, TExact right) { return left.Value == right.Value; }
  friend std::partial_ordering operator<=>(TExact left, TExact right) {
    return left.Value <=> right.Value;
  }
  friend void PrintTo(TExact exact, std::ostream* out) { *out << ExactText(exact.Value); }
};

inline TExact Exact(double value) { return {value}; }
