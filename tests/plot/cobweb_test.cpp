/*
 * Checks the shapes of the cobweb plot for the iteration x = 10 - 24/x: the path of the steps, the
 * two branches of the curve, the diagonal and the marks on it. Each function takes a box and
 * returns only points within it, or nothing when its shape misses the box. The path is the
 * exception in how it does so: its points are moved onto the edge, while a start outside is
 * dropped.
 */
#include "plot/geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "exact_double.h"
#include "geometry_checks.h"
#include "run_steps.h"

namespace {

using geometry_test::Inside;
using geometry_test::Limit;
using geometry_test::WorkedExample;
using plot::TBox;
using plot::TPoint;
using rootfinder::TIterationStep;

// PATH

TEST(CobwebPath, WorkedExampleRunsFromDiagonalToCurveAndBack) {
  const std::vector<TIterationStep> steps = StepsOf(WorkedExample);
  ASSERT_EQ(steps.size(), 12U);
  // A box this wide moves no point, so the path can be compared with the steps by exact equality.
  const TBox wide{{-Limit, Limit}, {-Limit, Limit}};
  const std::vector<TPoint> path = plot::CobwebPath(steps, wide);
  // One point for the start and two for each of the 12 steps.
  ASSERT_EQ(path.size(), 25U);
  EXPECT_EQ(path[0].X, 5);
  EXPECT_EQ(path[0].Y, 5);
  EXPECT_EQ(path[1].X, 5);
  // The curve at 5 is 10 - 24/5 = 5.2, which is also the next x.
  EXPECT_EQ(path[1].Y, 5.2);
  EXPECT_EQ(path[2].X, 5.2);
  EXPECT_EQ(path[2].Y, 5.2);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Up (or down) to the curve at x0, then across to the diagonal at x1.
    EXPECT_EQ(path[2 * i + 1].X, steps[i].X0) << i;
    EXPECT_EQ(path[2 * i + 1].Y, steps[i].X1) << i;
    EXPECT_EQ(path[2 * i + 2].X, steps[i].X1) << i;
    EXPECT_EQ(path[2 * i + 2].Y, steps[i].X1) << i;
  }
  EXPECT_NEAR(path.back().X, 5.984703, 5e-7);
}

TEST(CobwebPath, ClampingKeepsTheSegmentsInsideTheBox) {
  // From 1e300 the first segment drops to the curve at y = 10, then runs
  // across to the diagonal.
  const std::vector<TIterationStep> steps = StepsOf({0, 10, 0.01, 1e300});
  const TBox box{{-10, 20}, {-10, 20}};
  // The points (1e300, 1e300), (1e300, 10) and (10, 10) become (20, 20), (20, 10) and (10, 10).
  // Neighbours share a coordinate, and clamping X and Y separately keeps it shared, so no segment
  // turns oblique.
  const std::vector<TPoint> path = plot::CobwebPath(steps, box);
  ASSERT_EQ(path.size(), 2 * steps.size() + 1);
  EXPECT_EQ(path[0].X, 20);
  EXPECT_EQ(path[0].Y, 20);
  EXPECT_EQ(path[1].X, 20);
  EXPECT_EQ(path[1].Y, 10);
  EXPECT_EQ(path[2].X, 10);
  EXPECT_EQ(path[2].Y, 10);
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_TRUE(Inside(path[i], box));
    // Every segment stays horizontal or vertical.
    EXPECT_TRUE(path[i].X == path[i - 1].X || path[i].Y == path[i - 1].Y) << i;
  }
  // Without steps there is no start to draw either, so the path is empty and not a single point.
  EXPECT_TRUE(plot::CobwebPath({}, box).empty());
}

// CURVE

struct TCurveCase {
  const char* Name;
  TBox Box;
  std::size_t Branches;
};

class CurveTest : public testing::TestWithParam<TCurveCase> {};

TEST_P(CurveTest, BranchesStayOnTheirSideOfThePoleAndInsideTheBox) {
  const TBox& box = GetParam().Box;
  constexpr int Samples = 400;
  const auto branches = plot::CurveBranches(box, Samples);
  ASSERT_EQ(branches.size(), GetParam().Branches);
  for (const std::vector<TPoint>& branch : branches) {
    ASSERT_GE(branch.size(), 2U);
    // Samples + 1 points even in x and fewer than samples even in y.
    EXPECT_LE(branch.size(), 2U * Samples);
    // The first point decides the branch's side of the pole at x = 0, and every later point must
    // have the same sign.
    const bool right = branch.front().X > 0;
    for (std::size_t i = 0; i < branch.size(); ++i) {
      const TPoint& point = branch[i];
      ASSERT_TRUE(Inside(point, box)) << i << ": " << point.X << ", " << point.Y;
      ASSERT_NE(Exact(point.X), Exact(0)) << i;
      ASSERT_EQ(point.X > 0, right) << "a segment crosses the pole at " << i;
      const double curve = 10 - 24 / point.X;
      // The allowed error is relative for large values and 1e-12 for those below 1, because near
      // the pole the curve grows without bound.
      EXPECT_NEAR(point.Y, curve, 1e-12 * std::max(std::fabs(curve), 1.0)) << point.X;
      if (i > 0) {
        // Sorted along x, and no gap wider than a sample's share of the box
        // in either direction.
        const TPoint& previous = branch[i - 1];
        ASSERT_GT(Exact(point.X), Exact(previous.X)) << i;
        EXPECT_LE(Exact(point.X - previous.X),
                  Exact((box.X.Upper / Samples - box.X.Lower / Samples) * 1.001))
            << i;
        // No absolute value is needed: the slope 24/x² is positive, so Y rises with X along each
        // branch. The factor 1.001 leaves room for rounding.
        EXPECT_LE(Exact(point.Y - previous.Y),
                  Exact((box.Y.Upper / Samples - box.Y.Lower / Samples) * 1.001))
            << i;
      }
    }
  }
}

// Right of the pole the curve stays below 10 and left of it above 10, so a box from 10.5 up holds
// nothing on the right but a branch on the left. With the pole on the box's edge only the right
// branch remains, and it must not include x = 0.
const TCurveCase CurveCases[] = {
    {"WorkedExampleView", {{-11.5, 21.5}, {-11.5, 21.5}}, 2},
    {"PoleInTheMiddle", {{-5, 5}, {-50, 50}}, 2},
    {"RightBranchOnly", {{0.5, 20}, {-40, 9}}, 1},
    {"LeftBranchOnly", {{-20, -0.5}, {10.5, 60}}, 1},
    {"AboveTheAsymptoteOnTheRight", {{1, 20}, {10.5, 60}}, 0},
    {"NearTheRootSix", {{6 - 1e-9, 6 + 1e-9}, {6 - 1e-9, 6 + 1e-9}}, 1},
    {"WholeDrawableRange", {{-3 * Limit, 3 * Limit}, {-3 * Limit, 3 * Limit}}, 2},
    {"PoleAtTheEdge", {{0, 10}, {-100, 100}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, CurveTest, testing::ValuesIn(CurveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The diagonal exists where the two ranges of the box overlap: X from -2 to 5 and Y from 3 to 20
// share 3 to 5, while 0 to 1 and 2 to 3 share nothing.
TEST(CurveDiagonalAndMarks, LieInsideTheBox) {
  const TBox box{{-2, 5}, {3, 20}};
  const std::vector<TPoint> diagonal = plot::DiagonalIn(box);
  ASSERT_EQ(diagonal.size(), 2U);
  EXPECT_EQ(diagonal[0].X, 3);
  EXPECT_EQ(diagonal[0].Y, 3);
  EXPECT_EQ(diagonal[1].X, 5);
  EXPECT_EQ(diagonal[1].Y, 5);
  EXPECT_TRUE(plot::DiagonalIn({{0, 1}, {2, 3}}).empty());

  // The fixed points solve x² - 10x + 24 = 0, which gives 4 and 6; 6 is past this box's right edge
  // at 5.
  const std::vector<TPoint> fixed = plot::FixedPointsIn(box);
  ASSERT_EQ(fixed.size(), 1U);
  EXPECT_EQ(fixed[0].X, 4);
  EXPECT_EQ(plot::FixedPointsIn({{0, 10}, {0, 10}}).size(), 2U);

  const std::vector<TPoint> start = plot::StartIn(StepsOf({-10, 10, 0.01, 4.5}), box);
  ASSERT_EQ(start.size(), 1U);
  EXPECT_EQ(start[0].X, 4.5);
  EXPECT_EQ(start[0].Y, 4.5);
  EXPECT_TRUE(plot::StartIn(StepsOf({-10, 10, 0.01, 7}), box).empty())
      << "a start outside the box is not moved onto its edge";
  EXPECT_TRUE(plot::StartIn({}, box).empty());

  // Only the part of the interval within the box's X range is returned, so the largest doubles are
  // cut to -2 and 5. An interval wholly to the right, such as 6 to 10, gives no value.
  const auto interval = plot::IntervalIn({-DBL_MAX, DBL_MAX, 0, 5}, box);
  ASSERT_TRUE(interval);
  EXPECT_EQ(interval->Lower, -2);
  EXPECT_EQ(interval->Upper, 5);
  EXPECT_FALSE(plot::IntervalIn({5, 3, 0, 5}, box)) << "a reversed interval is empty";
  EXPECT_FALSE(plot::IntervalIn({6, 10, 0, 5}, box));
}

}  // namespace
