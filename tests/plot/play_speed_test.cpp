#include "plot/play_speed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using plot::TPlaySpeed;

// The speeds Faster goes through from the slowest, for a run of count steps,
// as the window shows them.
std::vector<std::string> SpeedsUp(std::int32_t count) {
  std::vector<std::string> shown;
  TPlaySpeed speed = TPlaySpeed::One;
  for (int i = 0; i < 8; ++i) {
    const std::string text = plot::FormatPlaySpeed(speed, count);
    if (!shown.empty() && shown.back() == text) {
      break;
    }
    shown.push_back(text);
    speed = plot::Faster(speed, count);
  }
  return shown;
}

TEST(PlaySpeed, FasterGoesThroughTheLevelsBelowTheWholeRunThenTheWholeRun) {
  struct TCase {
    std::int32_t Count;
    std::vector<std::string> Shown;
  };
  const TCase cases[] = {
      {12,
       {"Скорость: 1 шаг/с", "Скорость: 2 шага/с", "Скорость: 5 шагов/с", "Скорость: 10 шагов/с",
        "Скорость: весь расчёт за 1 с"}},
      {10000,
       {"Скорость: 1 шаг/с", "Скорость: 2 шага/с", "Скорость: 5 шагов/с", "Скорость: 10 шагов/с",
        "Скорость: весь расчёт за 1 с"}},
      // 5 and 10 steps a second would be no faster than the whole run.
      {4, {"Скорость: 1 шаг/с", "Скорость: 2 шага/с", "Скорость: весь расчёт за 1 с"}},
      {5, {"Скорость: 1 шаг/с", "Скорость: 2 шага/с", "Скорость: весь расчёт за 1 с"}},
      {1, {"Скорость: весь расчёт за 1 с"}},
  };
  for (const TCase& row : cases) {
    EXPECT_EQ(SpeedsUp(row.Count), row.Shown) << row.Count;
  }
}

TEST(PlaySpeed, SlowerComesBackPastTheSpeedsThatAreTheWholeRun) {
  EXPECT_EQ(plot::Slower(TPlaySpeed::WholeRun, 12), TPlaySpeed::Ten);
  EXPECT_EQ(plot::Slower(TPlaySpeed::WholeRun, 4), TPlaySpeed::Two);
  // A speed kept from a longer run that is the whole of this one.
  EXPECT_EQ(plot::Slower(TPlaySpeed::Ten, 4), TPlaySpeed::Two);
  EXPECT_EQ(plot::Faster(TPlaySpeed::Ten, 4), TPlaySpeed::WholeRun);
  EXPECT_EQ(plot::Slower(TPlaySpeed::One, 12), TPlaySpeed::One);
  EXPECT_EQ(plot::Faster(TPlaySpeed::WholeRun, 12), TPlaySpeed::WholeRun);
}

TEST(PlaySpeed, TheTicksWalkTheRateWithAtMostFiftyDrawingsASecond) {
  struct TCase {
    TPlaySpeed Speed;
    std::int32_t Count;
    std::int32_t IntervalMs;
    std::int32_t StepsPerTick;
  };
  const TCase cases[] = {
      {TPlaySpeed::One, 12, 1000, 1},         {TPlaySpeed::Two, 12, 500, 1},
      {TPlaySpeed::Ten, 12, 100, 1},          {TPlaySpeed::WholeRun, 12, 83, 1},
      {TPlaySpeed::WholeRun, 50, 20, 1},      {TPlaySpeed::WholeRun, 60, 33, 2},
      {TPlaySpeed::WholeRun, 10000, 20, 200}, {TPlaySpeed::Ten, 4, 250, 1},
  };
  for (const TCase& row : cases) {
    const plot::TPlayTick tick = plot::PlayTick(row.Speed, row.Count);
    EXPECT_EQ(tick.IntervalMs, row.IntervalMs) << row.Count;
    EXPECT_EQ(tick.StepsPerTick, row.StepsPerTick) << row.Count;
    // The whole run takes about a second at the whole run's speed.
    if (row.Speed == TPlaySpeed::WholeRun) {
      const std::int32_t ticks = (row.Count + tick.StepsPerTick - 1) / tick.StepsPerTick;
      EXPECT_NEAR(ticks * tick.IntervalMs, 1000, 20) << row.Count;
    }
  }
}

}  // namespace
