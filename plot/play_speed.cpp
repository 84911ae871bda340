/*
 * Works out how a run of count steps is played at each speed. Rate gives the nominal steps a
 * second, and PlaysWholeRun decides when that already covers the run, which Faster, Slower and the
 * label use to treat such speeds as one. PlayTick turns the capped rate into timer settings.
 */
#include "plot/play_speed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace plot {

namespace {

// The steps a second of a speed below the whole run's.
std::int32_t Rate(TPlaySpeed speed, std::int32_t count) {
  switch (speed) {
    case TPlaySpeed::One:
      return 1;
    case TPlaySpeed::Two:
      return 2;
    case TPlaySpeed::Five:
      return 5;
    case TPlaySpeed::Ten:
      return 10;
    case TPlaySpeed::WholeRun:
      return count;
  }
  return count;
}

// "шаг", "шага" or "шагов", as a Russian number asks.
const char* StepsWord(std::int32_t number) {
  const std::int32_t tens = number % 100;
  const std::int32_t ones = number % 10;
  // Numbers ending in 11 to 14 take "шагов" despite their last digit, so they are tested first: 12
  // gives "шагов", 22 "шага".
  if (tens >= 11 && tens <= 14) {
    return "шагов";
  }
  if (ones == 1) {
    return "шаг";
  }
  if (ones >= 2 && ones <= 4) {
    return "шага";
  }
  return "шагов";
}

}  // namespace

bool PlaysWholeRun(TPlaySpeed speed, std::int32_t count) {
  return speed == TPlaySpeed::WholeRun || Rate(speed, count) >= count;
}

std::int32_t StepsPerSecond(TPlaySpeed speed, std::int32_t count) {
  // The rate is capped at the run's length and kept at 1 or more, even for a count of 0, since
  // PlayTick divides by it. Ten with 4 steps gives 4.
  return std::max<std::int32_t>(1, std::min(Rate(speed, count), std::max<std::int32_t>(1, count)));
}

TPlaySpeed Faster(TPlaySpeed speed, std::int32_t count) {
  if (PlaysWholeRun(speed, count)) {
    return TPlaySpeed::WholeRun;
  }
  // Stepping by one relies on the enumerators standing in order of speed. WholeRun, the last, has
  // already returned above.
  const auto next = static_cast<TPlaySpeed>(static_cast<int>(speed) + 1);
  return PlaysWholeRun(next, count) ? TPlaySpeed::WholeRun : next;
}

TPlaySpeed Slower(TPlaySpeed speed, std::int32_t count) {
  if (speed == TPlaySpeed::One) {
    return speed;
  }
  // For 4 steps, WholeRun goes to Ten, then past Ten and Five to Two.
  auto slower = static_cast<TPlaySpeed>(static_cast<int>(speed) - 1);
  // Down from the whole run, past the speeds that are the whole run too.
  while (slower != TPlaySpeed::One && PlaysWholeRun(slower, count)) {
    slower = static_cast<TPlaySpeed>(static_cast<int>(slower) - 1);
  }
  return slower;
}

TPlayTick PlayTick(TPlaySpeed speed, std::int32_t count) {
  const std::int32_t rate = StepsPerSecond(speed, count);
  // Rounded up, to keep within the tick limit: 120 steps a second give 169 / 50 = 3 steps a tick,
  // every 25 ms.
  const std::int32_t steps = (rate + MaxTicksPerSecond - 1) / MaxTicksPerSecond;
  const auto interval =
      static_cast<std::int32_t>(std::lround(1000.0 * steps / static_cast<double>(rate)));
  return {std::max<std::int32_t>(1, interval), steps};
}

std::string FormatPlaySpeed(TPlaySpeed speed, std::int32_t count) {
  if (PlaysWholeRun(speed, count)) {
    return "Скорость: весь расчёт за 1 с";
  }
  const std::int32_t rate = StepsPerSecond(speed, count);
  return "Скорость: " + std::to_string(rate) + " " + StepsWord(rate) + "/с";
}

}  // namespace plot
