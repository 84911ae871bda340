#include "window/plot_animation.h"

#include <string_view>
#include <vector>

#include "window/file_writing.h"
#include "window/gif_animation.h"
#include "window/picture_formats.h"

namespace window {

namespace {

// Lays out each frame, the steps it shows, as a still picture is, and draws
// it into the animation, shown for its delay, when there is one; stops at the first frame whose
// texts do not fit, or that cannot be drawn (false, with the reason). The plot is put back.
bool DrawFrames(TPlotView& plot, const TPictureSize& size, const std::vector<std::int32_t>& frames,
                const std::vector<std::int32_t>& delays, TGifAnimation* animation,
                TAnimationReport& report, QString* reason) {
  const QSize layout = PictureLayout(size);
  const std::int32_t shown = plot.ShownSteps();
  bool drawn = true;
  {
    const TPictureGeometry geometry(plot, 1, size.Scale);
    for (std::size_t i = 0; i < frames.size() && drawn; ++i) {
      plot.ShowSteps(frames[i]);
      plot.LayOutFor(layout, size.Parts);
      if (!plot.TextsFit()) {
        report.CutAtStep = frames[i];
        *reason = QStringLiteral(
                      "надписи кадра шага %1 не помещаются в картинку этого размера и масштаба")
                      .arg(frames[i]);
        drawn = false;
      } else if (animation != nullptr &&
                 !animation->AddFrame(DrawPictureImage(plot, size, layout), delays[i])) {
        *reason = QStringLiteral("кадр шага %1 не удалось нарисовать").arg(frames[i]);
        drawn = false;
      }
    }
    // The screen's steps again, before its fonts, layout and cut come back.
    plot.ShowSteps(shown);
  }
  return drawn;
}

// Whether the texts of the frames that show the given steps fit.
bool FramesFit(TPlotView& plot, const TPictureSize& size, const std::vector<std::int32_t>& frames) {
  if (!CheckPictureSize(size).isEmpty()) {
    return false;
  }
  TAnimationReport report;
  QString reason;
  return DrawFrames(plot, size, frames, {}, nullptr, report, &reason);
}

// The start, the frame before the end and the end, of those there are:
// those whose texts differ (which steps are shown, the caption's line saying
// so, the names of the iterates).
std::vector<std::int32_t> KeyFrames(const std::vector<std::int32_t>& frames) {
  std::vector<std::int32_t> few = {frames.front()};
  for (std::size_t i = frames.size() < 3 ? 1 : frames.size() - 2; i < frames.size(); ++i) {
    few.push_back(frames[i]);
  }
  return few;
}

}  // namespace

bool AnimationFits(TPlotView& plot, const TPictureSize& size) {
  return FramesFit(plot, size, plot::AnimationFrames(plot.StepCount()));
}

bool KeyFramesFit(TPlotView& plot, const TPictureSize& size) {
  return FramesFit(plot, size, KeyFrames(plot::AnimationFrames(plot.StepCount())));
}

std::optional<double> LargestFittingAnimationScale(TPlotView& plot, QSize pixels,
                                                   const plot::TPictureParts& parts) {
  // First with the key frames: no larger scale fits the whole; then the
  // whole at that scale, and only when it does not fit there the search
  // again with every frame.
  const std::vector<std::int32_t> frames = plot::AnimationFrames(plot.StepCount());
  const std::vector<std::int32_t> few = KeyFrames(frames);
  const std::optional<double> bound = LargestScaleWhere([&](double scale) {
    return FramesFit(plot, {pixels, scale, parts}, few);
  });
  if (!bound || FramesFit(plot, {pixels, *bound, parts}, frames)) {
    return bound;
  }
  return LargestScaleWhere([&](double scale) {
    return FramesFit(plot, {pixels, scale, parts}, frames);
  });
}

QString SavePlotAnimation(TPlotView& plot, const std::string& path, const TPictureSize& size,
                          std::int32_t frameMs, TAnimationReport* report) {
  TAnimationReport ignored;
  TAnimationReport& told = report != nullptr ? *report : ignored;
  told = {};
  if (QString reason = CheckPictureSize(size); !reason.isEmpty()) {
    return reason;
  }
  if (frameMs < plot::MinFrameMs || frameMs > plot::MaxFrameMs) {
    return QStringLiteral("длительность кадра %1 мс вне допустимой: от %2 до %3 мс")
        .arg(frameMs)
        .arg(plot::MinFrameMs)
        .arg(plot::MaxFrameMs);
  }
  TGifAnimation animation(size.Pixels);
  QString reason;
  const std::vector<std::int32_t> frames = plot::AnimationFrames(plot.StepCount());
  const std::vector<std::int32_t> delays =
      plot::FrameDelays(static_cast<std::int32_t>(frames.size()), frameMs);
  if (!DrawFrames(plot, size, frames, delays, &animation, told, &reason)) {
    return reason;
  }
  const QByteArray bytes = animation.Encode(&reason);
  if (bytes.isEmpty()) {
    return reason;
  }
  told.Frames = static_cast<std::int32_t>(animation.FrameCount());
  told.Exact = animation.Exact();
  return WriteWholeFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace window
