#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "plot/animation_frames.h"
#include "window/plot_export.h"
#include "window/plot_view.h"

// Saving the plot as an animated GIF of the cobweb growing, for a slide.
namespace window {

// What a saved animation was: how many frames it has, whether its colours
// are exact (window/gif_animation.h), and, when it was refused, the step of
// the first frame whose texts the picture cuts.
struct TAnimationReport {
  std::int32_t Frames = 0;
  bool Exact = false;
  std::optional<std::int32_t> CutAtStep;
};

// Whether every frame's texts of the animation SavePlotAnimation would
// write fit a picture of the size: false for a size CheckPictureSize
// refuses. The plot is left as it was.
bool AnimationFits(TPlotView& plot, const TPictureSize& size);

// Whether the texts of the frames whose texts differ most fit a picture of
// the size: the start, the frame before the end and the end (which steps
// are shown, the caption's line saying so, the iterates' names). Three
// layouts, what the save dialog offers by; the save checks every frame.
bool KeyFramesFit(TPlotView& plot, const TPictureSize& size);

// The largest scale, to a hundredth, at which every frame of the animation
// fits a picture of the given pixels and parts (AnimationFits); none when not
// even the least scale does. About ten times as many layouts as the
// animation has frames, at most.
std::optional<double> LargestFittingAnimationScale(TPlotView& plot, QSize pixels,
                                                   const plot::TPictureParts& parts = {});

// Writes the plot's run as an animated GIF to the file path names, as bytes,
// whole or not at all (as SavePlotPicture writes a picture): one frame for
// each step the step control can show, plot::AnimationFrames of the run's
// steps, each the PNG picture of the same size and parts that
// SavePlotPicture would draw with the step control there, shown frameMs
// milliseconds (plot::FrameDelays: the last, the whole run, held longer).
// Every frame's texts must fit the picture, as PictureFits tells of the
// still: one that cuts any stops the save, and nothing is written. Returns
// an empty text on success, else the reason; report, when given, tells
// what was written or where it was cut. The plot is left as it was, its
// shown steps too. A size out of bounds or a frameMs outside
// plot::MinFrameMs..MaxFrameMs writes nothing.
QString SavePlotAnimation(TPlotView& plot, const std::string& path, const TPictureSize& size,
                          std::int32_t frameMs = plot::DefaultFrameMs,
                          TAnimationReport* report = nullptr);

}  // namespace window
