// The plots' colours stay apart for viewers with each common colour-vision
// deficiency: every pair that tells two things apart is compared as such a
// viewer sees it, the pinned runs' colours among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "exact_double.h"
#include "plot/palette.h"

namespace {

using TVector = std::array<double, 3>;
using TMatrix = std::array<TVector, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
struct TDeficiency {
  const char* Name;
  TMatrix Simulation;
};
const TDeficiency Deficiencies[] = {
    {"none", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour as drawn on the white background, in linear RGB.
TVector OnWhite(plot::TColour colour) {
  const double alpha = colour.Alpha / 255.0;
  TVector linear{};
  const double channels[] = {colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0};
  for (std::size_t i = 0; i < 3; ++i) {
    linear[i] = ToLinear(channels[i] * alpha + (1 - alpha));
  }
  return linear;
}

TVector Times(const TMatrix& matrix, const TVector& vector) {
  TVector result{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      result[i] += matrix[i][j] * vector[j];
    }
    result[i] = std::clamp(result[i], 0.0, 1.0);
  }
  return result;
}

// CIE L*a*b* of linear sRGB under D65.
TVector ToLab(const TVector& linear) {
  const TMatrix toXyz{
      {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
  const TVector xyz = Times(toXyz, linear);
  const TVector white{0.95047, 1.0, 1.08883};
  TVector f{};
  for (std::size_t i = 0; i < 3; ++i) {
    const double t = xyz[i] / white[i];
    f[i] = t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double Difference(plot::TColour first, plot::TColour second, const TMatrix& simulation) {
  const TVector a = ToLab(Times(simulation, OnWhite(first)));
  const TVector b = ToLab(Times(simulation, OnWhite(second)));
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

struct TPair {
  const char* Name;
  plot::TColour First;
  plot::TColour Second;
};

// The pairs a viewer tells apart. The curve and the start differ in shape
// (a line and a square) and are not here; the path and its start are, since
// the start sits on the path.
const TPair Pairs[] = {
    {"PathAndStart", plot::PathColour, plot::StartColour},
    {"PathAndCurve", plot::PathColour, plot::CurveColour},
    {"PathAndInterval", plot::PathColour, plot::IntervalColour},
    {"CurveAndInterval", plot::CurveColour, plot::IntervalColour},
    {"PathAndDiagonal", plot::PathColour, plot::DiagonalColour},
    {"StartAndInterval", plot::StartColour, plot::IntervalColour},
    {"DeviationsAndZeros", plot::DeviationColour, plot::ZeroColour},
};

// A difference of 30 in L*a*b* is plain at a glance even for thin lines;
// the red path and green start drawn before differed by 7 under
// deuteranopia.
constexpr double ClearlyApart = 30;

class PaletteTest : public testing::TestWithParam<TPair> {};

TEST_P(PaletteTest, StaysApartUnderEveryDeficiency) {
  for (const TDeficiency& deficiency : Deficiencies) {
    EXPECT_GE(Exact(Difference(GetParam().First, GetParam().Second, deficiency.Simulation)),
              Exact(ClearlyApart))
        << deficiency.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PaletteTest, testing::ValuesIn(Pairs),
                         [](const auto& info) { return std::string(info.param.Name); });

// The colours a plot with pins shows: each pin's against every other pin's,
// every colour of the shown run, the curve, the diagonal, the interval and
// the white background. A pin's line differs from the others' by its dashes
// as well, so a pair of colours holds a little less apart than the pairs
// above; 25 is still plain for lines 2 pixels wide.
constexpr double PinsApart = 25;

struct TPinPair {
  std::string Name;
  plot::TColour First;
  plot::TColour Second;
};

std::vector<TPinPair> PinPairs() {
  const std::pair<const char*, plot::TColour> shown[] = {
      {"Path", plot::PathColour},         {"Start", plot::StartColour},
      {"Curve", plot::CurveColour},       {"Interval", plot::IntervalColour},
      {"Diagonal", plot::DiagonalColour}, {"Deviations", plot::DeviationColour},
      {"Zeros", plot::ZeroColour},        {"Tolerance", plot::ToleranceColour},
      {"Background", {255, 255, 255}},
  };
  std::vector<TPinPair> pairs;
  for (std::size_t i = 0; i < plot::PinStyles.size(); ++i) {
    const std::string pin = "Pin" + std::to_string(i + 1);
    for (const auto& [name, colour] : shown) {
      pairs.push_back({pin + "And" + name, plot::PinStyles[i].Colour, colour});
    }
    for (std::size_t j = i + 1; j < plot::PinStyles.size(); ++j) {
      pairs.push_back({pin + "AndPin" + std::to_string(j + 1), plot::PinStyles[i].Colour,
                       plot::PinStyles[j].Colour});
    }
  }
  return pairs;
}

class PinPaletteTest : public testing::TestWithParam<TPinPair> {};

TEST_P(PinPaletteTest, StaysApartUnderEveryDeficiency) {
  for (const TDeficiency& deficiency : Deficiencies) {
    EXPECT_GE(Exact(Difference(GetParam().First, GetParam().Second, deficiency.Simulation)),
              Exact(PinsApart))
        << deficiency.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PinPaletteTest, testing::ValuesIn(PinPairs()),
                         [](const auto& info) { return info.param.Name; });

// Every pin has a dash pattern of its own, none of them solid as the shown
// run's path is: each pattern has dashes and gaps of some length.
TEST(PinStyles, DashesDifferFromEachOther) {
  for (std::size_t i = 0; i < plot::PinStyles.size(); ++i) {
    for (const double length : plot::PinStyles[i].Dashes) {
      EXPECT_GT(length, 0) << "pin " << i + 1;
    }
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(plot::PinStyles[i].Dashes, plot::PinStyles[j].Dashes) << i + 1 << " and " << j + 1;
    }
  }
}

// The measure itself: the old red and green fall together under
// deuteranopia, and black and white never do.
TEST(PaletteMeasure, SeesWhatADeuteranopeSees) {
  const TMatrix& deuteranopia = Deficiencies[1].Simulation;
  EXPECT_LT(Difference({214, 39, 40}, {44, 160, 44}, deuteranopia), 10);
  EXPECT_GT(Difference({214, 39, 40}, {44, 160, 44}, Deficiencies[0].Simulation), 50);
  EXPECT_GT(Difference({0, 0, 0}, {255, 255, 255}, deuteranopia), 99);
}

}  // namespace
