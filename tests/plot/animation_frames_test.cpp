/*
 * Checks which steps of a run become frames of an animation and how long each frame is shown.
 * AnimationFrames turns a number of steps into rising step numbers from 0 to the last step, and
 * FrameDelays turns a number of frames and a delay in milliseconds into one delay per frame.
 */
#include "plot/animation_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(AnimationFrames, AShortRunHasAFrameForEachStepAndTheStart) {
  EXPECT_EQ(plot::AnimationFrames(0), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(plot::AnimationFrames(3), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // The start takes one frame, so this is the longest run that still gets a frame for every step.
  const std::vector<std::int32_t> longest = plot::AnimationFrames(plot::MaxAnimationFrames - 1);
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(plot::MaxAnimationFrames));
  for (std::size_t k = 0; k < longest.size(); ++k) {
    EXPECT_EQ(longest[k], static_cast<std::int32_t>(k));
  }
}

TEST(AnimationFrames, ALongRunShowsItsFirstStepsOneByOneThenEvenGroupsToTheEnd) {
  struct TCase {
    std::int32_t Steps;
    std::int32_t MaxFrames;
  };
  const TCase cases[] = {{200, 200}, {201, 200}, {349, 200}, {10000, 200}, {1000000, 200},
                         {7, 2},     {9, 3},     {40, 12},   {13, 12}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Steps << " steps, " << c.MaxFrames << " frames");
    const std::vector<std::int32_t> frames = plot::AnimationFrames(c.Steps, c.MaxFrames);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.MaxFrames));
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), c.Steps);
    // A small limit leaves less room for single steps: 3 / 4 is 0, so 9 steps in 3 frames are
    // split at once into advances of 4 and 5.
    const std::int32_t single = std::min(plot::SingleStepFrames, c.MaxFrames / 4);
    std::int32_t least = c.Steps;
    std::int32_t most = 0;
    for (std::size_t k = 1; k < frames.size(); ++k) {
      const std::int32_t advance = frames[k] - frames[k - 1];
      ASSERT_GE(advance, 1) << "frame " << k;
      if (static_cast<std::int32_t>(k) <= single) {
        EXPECT_EQ(advance, 1) << "frame " << k;
      } else {
        least = std::min(least, advance);
        most = std::max(most, advance);
      }
    }
    // Groups are even when their sizes differ by one at most, as whole steps rarely divide
    // exactly.
    EXPECT_LE(most - least, 1);
  }
}

TEST(AnimationFrames, DelaysAreInHundredthsWithTheLastHeld) {
  EXPECT_EQ(plot::FrameDelays(3, 100), (std::vector<std::int32_t>{10, 10, 200}));
  // 24 ms is 2.4 hundredths and gives 2, while 25 ms is 2.5 and rounds up to 3.
  EXPECT_EQ(plot::FrameDelays(2, 24), (std::vector<std::int32_t>{2, 200}));
  EXPECT_EQ(plot::FrameDelays(2, 25), (std::vector<std::int32_t>{3, 200}));
  // A frame longer than the hold keeps its own delay at the end too.
  EXPECT_EQ(plot::FrameDelays(2, 5000), (std::vector<std::int32_t>{500, 500}));
  // A single frame is also the last one, so it gets the hold of 200 and not 10.
  EXPECT_EQ(plot::FrameDelays(1, 100), (std::vector<std::int32_t>{200}));
  EXPECT_TRUE(plot::FrameDelays(0, 100).empty());
}

}  // namespace
