#include "window/plot_animation.h"

#include <string_view>
#include <vector>

#include "window/file_writing.h"
#include "window/gif_animation.h"
#include "window/picture_formats.h"
#include "window/resolved_fonts.h"

namespace window {

namespace {

// Draws each frame into the animation, laid out and checked as a still
// picture is; stops at the first frame whose texts do not fit, or that
// cannot be drawn (false, with the reason). The plot is put back.
bool DrawFrames(TPlotView& plot, const TPictureSize& size, std::int32_t frameMs,
                TGifAnimation& animation, TAnimationReport& report, QString* reason) {
  const QSize layout = PictureLayout(size);
  const std::int32_t shown = plot.ShownSteps();
  const std::vector<std::int32_t> frames = plot::AnimationFrames(plot.StepCount());
  const std::vector<std::int32_t> delays =
      plot::FrameDelays(static_cast<std::int32_t>(frames.size()), frameMs);
  bool drawn = true;
  {
    const TResolvedFamilies families(plot);
    plot.PrepareGeometry(1, size.Scale);
    for (std::size_t i = 0; i < frames.size() && drawn; ++i) {
      plot.ShowSteps(frames[i]);
      plot.LayOutFor(layout, size.Parts);
      if (!plot.TextsFit()) {
        report.CutAtStep = frames[i];
        *reason = QStringLiteral(
                      "надписи кадра шага %1 не помещаются в картинку этого размера и масштаба")
                      .arg(frames[i]);
        drawn = false;
      } else if (!animation.AddFrame(DrawPictureImage(plot, size, layout), delays[i])) {
        *reason = QStringLiteral("кадр шага %1 не удалось нарисовать").arg(frames[i]);
        drawn = false;
      }
    }
  }
  // Back to the screen's steps, fonts, layout and cut.
  plot.ShowSteps(shown);
  plot.PrepareGeometry(1);
  plot.LayOutFor(QSize());
  return drawn;
}

}  // namespace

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
  if (!DrawFrames(plot, size, frameMs, animation, told, &reason)) {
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
