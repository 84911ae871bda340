#include "equation/proof/box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using equation::proof::CutIntoExactBoxes;
using equation::proof::TArf;
using equation::proof::TBall;
using equation::proof::TBox;

// Whether the ball of the box is exactly the box: its ends, formed
// exactly, are the box's.
bool IsExactlyItsBall(const TBox& box) {
  TBall ball;
  equation::proof::SetBall(ball.get(), box);
  TArf end;
  arb_get_lbound_arf(end.get(), ball.get(), ARF_PREC_EXACT);
  const bool low = arf_equal(end.get(), box.Low.get()) != 0;
  arb_get_ubound_arf(end.get(), ball.get(), ARF_PREC_EXACT);
  return low && arf_equal(end.get(), box.High.get()) != 0;
}

// [a, b] is cut into boxes that follow one another from a to b, each held
// exactly by its ball, and so are their halves, however often halved: no
// ball reaches past a domain's end at a or b.
TEST(BoxTest, CutsAnIntervalIntoExactBoxes) {
  struct TRow {
    double A;
    double B;
  };
  for (const TRow row :
       {TRow{0.1, 0.7}, TRow{-1e-300, 1}, TRow{5, 7}, TRow{2, 2}, TRow{-1.5, 1.6}}) {
    const std::vector<TBox> boxes = CutIntoExactBoxes(row.A, row.B);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(arf_cmp_d(boxes.front().Low.get(), row.A), 0);
    EXPECT_EQ(arf_cmp_d(boxes.back().High.get(), row.B), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(IsExactlyItsBall(boxes[i])) << row.A << " " << i;
      if (i + 1 < boxes.size()) {
        EXPECT_TRUE(arf_equal(boxes[i].High.get(), boxes[i + 1].Low.get()));
      }
    }
    TBox box = boxes.back();
    for (int split = 0; split < 60; ++split) {
      auto [low, high] = equation::proof::Halves(box);
      EXPECT_TRUE(arf_equal(low.High.get(), high.Low.get()));
      EXPECT_TRUE(IsExactlyItsBall(low) && IsExactlyItsBall(high)) << split;
      box = split % 2 == 0 ? std::move(low) : std::move(high);
    }
  }
}

TBox Box(double low, double high) {
  TBox box;
  arf_set_d(box.Low.get(), low);
  arf_set_d(box.High.get(), high);
  return box;
}

// The test point is the double of fewest binary digits in the middle half:
// 0 where the box holds it well inside, else the shortest there, and in a
// box of two doubles one of them.
TEST(BoxTest, TestsAtTheShortestDoubleOfTheMiddle) {
  struct TRow {
    double Low;
    double High;
    double Point;
  };
  for (const TRow row : {TRow{-1.5, 1.6, 0}, TRow{0.3, 0.9, 0.5}, TRow{5, 7, 6}, TRow{-7, -5, -6},
                         TRow{0.7, 0.71, 0.703125}, TRow{1, 1 + 0x1p-52, 1}}) {
    EXPECT_EQ(equation::proof::TestPoint(Box(row.Low, row.High)), row.Point) << row.Low;
  }
}

TEST(BoxTest, KnowsWhenABoxIsAsNarrowAsDoubles) {
  EXPECT_TRUE(equation::proof::IsAtResolution(Box(1, 1 + 0x1p-52)));
  EXPECT_FALSE(equation::proof::IsAtResolution(Box(1, 1 + 0x1p-50)));
  EXPECT_TRUE(equation::proof::IsAtResolution(Box(0, 0x1p-1074)));
  EXPECT_FALSE(equation::proof::IsAtResolution(Box(0, 0x1p-1000)));
}

}  // namespace
