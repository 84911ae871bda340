#pragma once

#include <cstdint>
#include <vector>

// THE FRAMES OF AN ANIMATED PICTURE OF A RUN
// An animation shows the cobweb growing: each frame is the plot as the step
// control shows it at some step, from the start alone to the whole run,
// which is held longer at the end.
namespace plot {

// The most frames an animation has, whatever the run's length: a slide's
// animation of a longer run groups its later steps.
inline constexpr std::int32_t MaxAnimationFrames = 200;
// The steps shown one by one before a long run's later steps are grouped.
inline constexpr std::int32_t SingleStepFrames = 50;

// How long each frame but the last stays, in milliseconds: within these
// bounds (viewers play a shorter delay than 20 ms at 100 ms, and a frame of
// more than 10 s is a slide of its own), DefaultFrameMs unless chosen. The
// last frame, the whole run, stays at least HoldMs.
inline constexpr std::int32_t MinFrameMs = 20;
inline constexpr std::int32_t MaxFrameMs = 10000;
inline constexpr std::int32_t DefaultFrameMs = 100;
inline constexpr std::int32_t HoldMs = 2000;

// The steps each frame of a run of steps steps shows, in order: 0, 1, …,
// steps when that is at most maxFrames frames; else the first
// SingleStepFrames steps one by one (fewer when maxFrames is small) and the
// rest spread as evenly as whole steps allow over the frames left, the last
// showing them all. Always strictly increasing, from 0 to steps, at most
// maxFrames long (maxFrames at least 2; a run of no steps has one frame).
[[nodiscard]] std::vector<std::int32_t> AnimationFrames(
    std::int32_t steps, std::int32_t maxFrames = MaxAnimationFrames);

// How long each of count frames stays, in hundredths of a second (a GIF's
// unit): frameMs rounded to the nearest hundredth, the last frame
// max(frameMs, HoldMs).
[[nodiscard]] std::vector<std::int32_t> FrameDelays(std::int32_t count, std::int32_t frameMs);

}  // namespace plot
