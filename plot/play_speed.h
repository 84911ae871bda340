#pragma once

#include <cstdint>
#include <string>

namespace plot {

// THE SPEED OF PLAYING A RUN
// The step control can play a run of count steps forward by itself, at one
// of a few speeds: 1, 2, 5 or 10 steps a second, or the whole run in one
// second (count steps a second). A speed at least as fast as the whole run
// is the whole run: for a run of 4 steps, 5 and 10 steps a second are the
// whole run in a second.
enum class TPlaySpeed : std::uint8_t { One, Two, Five, Ten, WholeRun };

inline constexpr TPlaySpeed DefaultPlaySpeed = TPlaySpeed::Two;

// The steps a second the speed walks a run of count steps at (at least 1).
[[nodiscard]] std::int32_t StepsPerSecond(TPlaySpeed speed, std::int32_t count);
// Whether the speed plays a run of count steps in one second.
[[nodiscard]] bool PlaysWholeRun(TPlaySpeed speed, std::int32_t count);

// The next speed up, or down, that walks a run of count steps at another
// rate; the fastest and the slowest stay as they are.
[[nodiscard]] TPlaySpeed Faster(TPlaySpeed speed, std::int32_t count);
[[nodiscard]] TPlaySpeed Slower(TPlaySpeed speed, std::int32_t count);

// How a timer plays the speed: a tick every IntervalMs milliseconds moves
// StepsPerTick steps on. Ticks come at most MaxTicksPerSecond a second, each
// costing one drawing, so a fast speed moves several steps a tick.
inline constexpr std::int32_t MaxTicksPerSecond = 50;
struct TPlayTick {
  std::int32_t IntervalMs = 0;
  std::int32_t StepsPerTick = 0;
};
[[nodiscard]] TPlayTick PlayTick(TPlaySpeed speed, std::int32_t count);

// The speed as the window shows it: "Скорость: 1 шаг/с", "Скорость:
// 5 шагов/с", or "Скорость: весь расчёт за 1 с" when the speed plays the
// whole run.
[[nodiscard]] std::string FormatPlaySpeed(TPlaySpeed speed, std::int32_t count);

}  // namespace plot
