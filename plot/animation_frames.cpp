#include "plot/animation_frames.h"

#include <algorithm>

namespace plot {

std::vector<std::int32_t> AnimationFrames(std::int32_t steps, std::int32_t maxFrames) {
  steps = std::max(steps, std::int32_t{0});
  maxFrames = std::max(maxFrames, std::int32_t{2});
  std::vector<std::int32_t> frames;
  if (steps < maxFrames) {
    for (std::int32_t k = 0; k <= steps; ++k) {
      frames.push_back(k);
    }
    return frames;
  }
  // Frames 0..single one step each, then `rest` frames over the steps left:
  // frame j of them shows single + ceil(left * j / rest). As left >= rest
  // (steps >= maxFrames), each shows at least one step more than the last.
  const std::int32_t single = std::min(SingleStepFrames, maxFrames / 4);
  const std::int32_t rest = maxFrames - 1 - single;
  const std::int64_t left = steps - single;
  for (std::int32_t k = 0; k <= single; ++k) {
    frames.push_back(k);
  }
  for (std::int32_t j = 1; j <= rest; ++j) {
    frames.push_back(single + static_cast<std::int32_t>((left * j + rest - 1) / rest));
  }
  return frames;
}

std::vector<std::int32_t> FrameDelays(std::int32_t count, std::int32_t frameMs) {
  const auto hundredths = [](std::int32_t ms) { return (ms + 5) / 10; };
  std::vector<std::int32_t> delays(static_cast<std::size_t>(std::max(count, std::int32_t{0})),
                                   hundredths(frameMs));
  if (!delays.empty()) {
    delays.back() = hundredths(std::max(frameMs, HoldMs));
  }
  return delays;
}

}  // namespace plot
