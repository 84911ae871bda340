#include "plot/legend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using plot::TCorner;
using plot::TDrawnPixels;
using plot::TPixelRect;
using plot::TPoint;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// TOUCHING

// The rectangle x 10..30, y 10..20 against one polyline and some markers.
constexpr TPixelRect Rect{10, 10, 20, 10};

struct TTouchCase {
  const char* Name;
  std::vector<TPoint> Line;
  std::vector<TPoint> Markers;
  double LineHalfWidth;
  bool Touches;
};

class TouchTest : public testing::TestWithParam<TTouchCase> {};

TEST_P(TouchTest, FindsWhatTheRectangleWouldHide) {
  const TTouchCase& row = GetParam();
  TDrawnPixels drawn{{row.Line}, row.Markers, 5, row.LineHalfWidth};
  EXPECT_EQ(plot::TouchesDrawn(Rect, drawn), row.Touches);
  // The same line drawn the other way round.
  std::reverse(drawn.Polylines[0].begin(), drawn.Polylines[0].end());
  EXPECT_EQ(plot::TouchesDrawn(Rect, drawn), row.Touches) << "reversed";
}

const TTouchCase TouchCases[] = {
    {"Inside", {{12, 12}, {15, 18}}, {}, 0, true},
    {"CrossingWithBothEndsOutside", {{0, 0}, {40, 30}}, {}, 0, true},
    {"AcrossTheMiddleOfAPolyline", {{-5, -5}, {0, 0}, {40, 30}, {50, 50}}, {}, 0, true},
    // The line x + y = 20 meets the corner (10, 10) and nothing else.
    {"TouchingACorner", {{0, 20}, {20, 0}}, {}, 0, true},
    // Its boxes overlap the rectangle's, but the line passes below it.
    {"JustMissingACorner", {{0, 19.999}, {19.999, 0}}, {}, 0, false},
    {"JustMissingWithinTheHalfWidth", {{0, 19.999}, {19.999, 0}}, {}, 0.01, true},
    {"FarAway", {{100, 100}, {200, 150}}, {}, 0, false},
    {"EndingJustShort", {{0, 15}, {9.99, 15}}, {}, 0, false},
    {"EndingOnTheEdge", {{0, 15}, {10, 15}}, {}, 0, true},
    {"VerticalAcross", {{20, 0}, {20, 40}}, {}, 0, true},
    {"VerticalOnTheLeftEdge", {{10, 0}, {10, 40}}, {}, 0, true},
    {"VerticalJustLeft", {{9.999, 0}, {9.999, 40}}, {}, 0, false},
    {"HorizontalAcross", {{0, 15}, {40, 15}}, {}, 0, true},
    {"HorizontalJustBelow", {{0, 20.5}, {40, 20.5}}, {}, 0, false},
    {"HorizontalWithinTheHalfWidth", {{0, 20.5}, {40, 20.5}}, {}, 0.5, true},
    // A break ends the line: no segment joins its sides.
    {"NaNBreaksTheLine", {{0, 0}, {NaN, NaN}, {40, 30}}, {}, 0, false},
    {"NaNInOneCoordinateBreaksIt", {{0, 0}, {20, NaN}, {40, 30}}, {}, 0, false},
    {"InfinityBreaksTheLine", {{0, 15}, {Inf, 15}}, {}, 0, false},
    {"APointAloneInsideIsADot", {{NaN, 0}, {15, 15}, {NaN, 0}}, {}, 0, true},
    {"APointAloneOutside", {{15, 25}}, {}, 0, false},
    {"NoLine", {}, {}, 1.5, false},
    // Markers are squares of half-size 5.
    {"MarkerTouchingTheRightEdge", {}, {{35, 15}}, 0, true},
    {"MarkerJustBeyond", {}, {{35.01, 15}}, 0, false},
    {"MarkerByTheCorner", {}, {{35, 25}}, 0, true},
    {"MarkerNotAPoint", {}, {{NaN, 15}}, 0, false},
    {"MarkerAmongOthersFarAway", {}, {{100, 100}, {15, 5}, {-50, 0}}, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, TouchTest, testing::ValuesIn(TouchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// CORNERS

// A panel of 200 x 100 pixels and a legend of 50 x 20 inset by 5: its
// corners' rectangles start at x 5 or 145 and at y 5 or 75.
constexpr TPixelRect Area{0, 0, 200, 100};
constexpr TCorner TopRightFirst[] = {TCorner::TopRight, TCorner::TopLeft, TCorner::BottomRight,
                                     TCorner::BottomLeft};

struct TCornerCase {
  const char* Name;
  TDrawnPixels Drawn;
  std::vector<TCorner> Preferred;
  std::optional<TCorner> Corner;
};

class CornerTest : public testing::TestWithParam<TCornerCase> {};

TEST_P(CornerTest, TakesTheFirstFreeCornerPreferred) {
  const TCornerCase& row = GetParam();
  EXPECT_EQ(plot::FreeLegendCorner(Area, 50, 20, 5, row.Drawn, row.Preferred), row.Corner);
}

const std::vector<TCorner> TopRightFirstList(std::begin(TopRightFirst), std::end(TopRightFirst));

const TCornerCase CornerCases[] = {
    {"NothingDrawn", {}, TopRightFirstList, TCorner::TopRight},
    {"ALineAcrossTheTop", {{{{0, 10}, {200, 10}}}, {}}, TopRightFirstList, TCorner::BottomRight},
    // The diagonal from the bottom left to the top right corner.
    {"ADiagonalLeavesTheOtherTwo",
     {{{{0, 100}, {200, 0}}}, {}},
     {TCorner::TopRight, TCorner::BottomLeft, TCorner::TopLeft, TCorner::BottomRight},
     TCorner::TopLeft},
    // y grows downwards: a marker low on the left takes the bottom left.
    {"AMarkerLowOnTheLeft",
     {{}, {{30, 90}}},
     {TCorner::BottomLeft, TCorner::TopLeft},
     TCorner::TopLeft},
    // A marker 5 pixels right of the top left legend reaches its edge.
    {"AMarkerByTheLegendsEdge", {{}, {{60, 15}}}, {TCorner::TopLeft}, std::nullopt},
    {"AMarkerJustClearOfIt", {{}, {{60.5, 15}}}, {TCorner::TopLeft}, TCorner::TopLeft},
    {"EveryCornerTaken",
     {{}, {{30, 15}, {170, 15}, {30, 85}, {170, 85}}},
     TopRightFirstList,
     std::nullopt},
    {"NoCornerPreferred", {}, {}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, CornerTest, testing::ValuesIn(CornerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FreeLegendCorner, RefusesALegendThatDoesNotFit) {
  const TDrawnPixels nothing;
  const TCorner any[] = {TCorner::TopLeft};
  // 50 + 2 * 5 fits 60 exactly, not 59.
  EXPECT_EQ(plot::FreeLegendCorner({0, 0, 60, 30}, 50, 20, 5, nothing, any), TCorner::TopLeft);
  EXPECT_FALSE(plot::FreeLegendCorner({0, 0, 59, 30}, 50, 20, 5, nothing, any));
  EXPECT_FALSE(plot::FreeLegendCorner({0, 0, 60, 29}, 50, 20, 5, nothing, any));
  for (const double bad : {-1.0, NaN, Inf}) {
    EXPECT_FALSE(plot::FreeLegendCorner(Area, bad, 20, 5, nothing, any)) << bad;
    EXPECT_FALSE(plot::FreeLegendCorner(Area, 50, bad, 5, nothing, any)) << bad;
    EXPECT_FALSE(plot::FreeLegendCorner(Area, 50, 20, bad, nothing, any)) << bad;
    EXPECT_FALSE(plot::FreeLegendCorner({0, 0, bad, 100}, 50, 20, 5, nothing, any)) << bad;
  }
  // An area may lie anywhere, but not nowhere.
  EXPECT_EQ(plot::FreeLegendCorner({-100, -50, 200, 100}, 50, 20, 5, nothing, any),
            TCorner::TopLeft);
  for (const double bad : {NaN, Inf}) {
    EXPECT_FALSE(plot::FreeLegendCorner({bad, 0, 200, 100}, 50, 20, 5, nothing, any)) << bad;
    EXPECT_FALSE(plot::FreeLegendCorner({0, bad, 200, 100}, 50, 20, 5, nothing, any)) << bad;
  }
}

// A long zigzag through the lower half of a wide panel, as a converging
// cobweb draws many short segments: the top corners stay free, the bottom
// ones are taken however the vertices fall.
TEST(FreeLegendCorner, FindsItsWayThroughManyVertices) {
  constexpr TPixelRect wide{0, 0, 1000, 400};
  TDrawnPixels drawn;
  std::vector<TPoint> zigzag;
  for (int i = 0; i < 20000; ++i) {
    zigzag.push_back({i * 0.05, i % 2 == 0 ? 210.0 : 390.0});
  }
  drawn.Polylines.push_back(zigzag);
  EXPECT_EQ(plot::FreeLegendCorner(wide, 100, 40, 8, drawn, TopRightFirst), TCorner::TopRight);
  const TCorner bottom[] = {TCorner::BottomLeft, TCorner::BottomRight};
  EXPECT_FALSE(plot::FreeLegendCorner(wide, 100, 40, 8, drawn, bottom));
  // The same points as markers leave gaps no legend of 40 pixels fits.
  drawn.Markers = zigzag;
  drawn.Polylines.clear();
  EXPECT_FALSE(plot::FreeLegendCorner(wide, 100, 40, 8, drawn, bottom));
  EXPECT_EQ(plot::FreeLegendCorner(wide, 100, 40, 8, drawn, TopRightFirst), TCorner::TopRight);
}

}  // namespace
