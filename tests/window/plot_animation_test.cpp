// The plot's animated GIF, read back by giflib's decoder: a frame for each
// step (at most the bound), each like the still PNG of that step, of the
// same size and parts; the plot left as it was; sizes that cut a frame's
// texts, delays out of bounds and failed writes refused, leaving no file.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gif_reading.h"
#include "plot/animation_frames.h"
#include "plot/picture_parts.h"
#include "plot_fixture.h"
#include "window/plot_animation.h"
#include "window/plot_export.h"
#include "window/plot_view.h"

namespace {

// A frame against the still PNG of its step. The plot's smoothed lines have
// more than the table's 255 colours (the worked example 1666 at 1200 x 640),
// so the frames are reduced by median cut: white, the plot's background and
// most of its pixels, comes back exact, and a pixel is off only at the
// blends of the lines' edges. Measured at 640 x 400 and about: the worked
// example's frames have at most 0.011 % of their pixels more than Level off
// and none more than 41, the long run's 0.14 % and 77; the still of the next
// step differs from a frame by 255 somewhere (a text or a marker moved).
constexpr int Level = 32;
constexpr double MostPixelsOff = 0.005;
constexpr int MostOff = 128;

class PlotAnimation : public PlotOfTheWorkedExample {
 protected:
  // The still PNG of the view at the step, of the size.
  QImage Still(std::int32_t step, const window::TPictureSize& size) {
    const std::int32_t shown = View()->ShownSteps();
    View()->ShowSteps(step);
    const QString path = Directory.filePath(QStringLiteral("still-%1.png").arg(step));
    EXPECT_EQ(
        window::SavePlotPicture(*View(), path.toStdString(), window::TPictureFormat::Png, size),
        QString());
    View()->ShowSteps(shown);
    return QImage(path);
  }

  void ExpectLikeStill(const QImage& frame, std::int32_t step, const window::TPictureSize& size) {
    const TImageDistance distance = Distance(frame, Still(step, size), Level);
    EXPECT_LE(distance.ShareAbove, MostPixelsOff) << "step " << step;
    EXPECT_LE(distance.Largest, MostOff) << "step " << step;
  }

  QStringList Listing() const {
    return QDir(Directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  }
};

TEST_F(PlotAnimation, EachStepIsAFrameLikeItsStillInThePartsChosen) {
  struct TCase {
    const char* Name;
    QSize Pixels;
    double Scale;
    plot::TPictureParts Parts;
  };
  const TCase cases[] = {
      {"Both", {640, 400}, 1, {}},
      {"CobwebWithoutCaption", {700, 500}, 1.25, {plot::TPanels::Cobweb, false}},
      {"Deviation", {500, 420}, 1, {plot::TPanels::Deviation, true}},
  };
  // The step control elsewhere than the end, as it is put back.
  View()->ShowSteps(5);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const window::TPictureSize size{c.Pixels, c.Scale, c.Parts};
    const QString path = Directory.filePath(QStringLiteral("run.gif"));
    window::TAnimationReport report;
    ASSERT_EQ(window::SavePlotAnimation(*View(), path.toStdString(), size, 100, &report),
              QString());
    EXPECT_EQ(report.Frames, 13);
    EXPECT_FALSE(report.Exact);
    EXPECT_FALSE(report.CutAtStep);
    const TReadGif read = ReadGif(path);
    ASSERT_EQ(read.Fault, "");
    EXPECT_EQ(read.Screen, c.Pixels);
    EXPECT_TRUE(read.LoopsForever);
    std::vector<int> delays(12, 10);
    delays.push_back(200);
    EXPECT_EQ(read.Delays, delays);
    ASSERT_EQ(read.Frames.size(), 13U);
    for (const std::int32_t step : {0, 6, 12}) {
      ExpectLikeStill(read.Frames[static_cast<std::size_t>(step)], step, size);
    }
    EXPECT_GT(Distance(read.Frames[6], Still(7, size), Level).Largest, MostOff)
        << "the tolerance tells the steps apart";
    EXPECT_EQ(View()->ShownSteps(), 5);
  }
}

TEST_F(PlotAnimation, ALongRunHasTheBoundOfFramesEndingOnTheWholeRun) {
  constexpr int Steps = 1000;
  ASSERT_NO_FATAL_FAILURE(PressOwnEquation("4*x*(1-x)", "0", "1", "-1", "0.3", Steps));
  ASSERT_EQ(View()->StepCount(), Steps);
  const window::TPictureSize size{{640, 400}, 1, {}};
  const QString path = Directory.filePath(QStringLiteral("long.gif"));
  ASSERT_EQ(window::SavePlotAnimation(*View(), path.toStdString(), size, 40), QString());
  const TReadGif read = ReadGif(path);
  ASSERT_EQ(read.Fault, "");
  ASSERT_EQ(read.Frames.size(), static_cast<std::size_t>(plot::MaxAnimationFrames));
  EXPECT_EQ(read.Delays.front(), 4);
  EXPECT_EQ(read.Delays.back(), 200);
  const std::vector<std::int32_t> steps = plot::AnimationFrames(Steps);
  for (const std::size_t frame : {std::size_t{0}, std::size_t{50}, std::size_t{120},
                                  std::size_t{plot::MaxAnimationFrames - 1}}) {
    ExpectLikeStill(read.Frames[frame], steps[frame], size);
  }
  EXPECT_EQ(View()->ShownSteps(), Steps);
}

TEST_F(PlotAnimation, ASizeThatCutsAFramesTextsWritesNothing) {
  const window::TPictureSize size{{330, 210}, 1, {}};
  ASSERT_EQ(window::CheckPictureSize(size), QString()) << "within bounds";
  const QString path = Directory.filePath(QStringLiteral("small.gif"));
  window::TAnimationReport report;
  EXPECT_NE(window::SavePlotAnimation(*View(), path.toStdString(), size, 100, &report), QString());
  ASSERT_TRUE(report.CutAtStep);
  EXPECT_EQ(*report.CutAtStep, 0) << "the first frame is cut already";
  EXPECT_EQ(Listing(), QStringList());
  EXPECT_EQ(View()->ShownSteps(), 12);
}

// The frames before the end have one more line of caption, which says how
// many steps they show: the animation needs at least the still's room.
TEST_F(PlotAnimation, TheLargestScaleThatFitsEveryFrameIsFound) {
  for (const QSize pixels : {QSize(330, 210), QSize(640, 400)}) {
    SCOPED_TRACE(pixels.width());
    const std::optional<double> largest = window::LargestFittingAnimationScale(*View(), pixels);
    ASSERT_TRUE(largest);
    EXPECT_TRUE(window::AnimationFits(*View(), {pixels, *largest, {}}));
    EXPECT_FALSE(window::AnimationFits(*View(), {pixels, *largest + 0.01, {}}));
    // The save dialog's three frames give the same verdict on either side.
    EXPECT_TRUE(window::KeyFramesFit(*View(), {pixels, *largest, {}}));
    EXPECT_FALSE(window::KeyFramesFit(*View(), {pixels, *largest + 0.01, {}}));
    const std::optional<double> still = window::LargestFittingScale(*View(), pixels);
    ASSERT_TRUE(still);
    EXPECT_LE(*largest, *still);
    EXPECT_EQ(View()->ShownSteps(), 12);
  }
  EXPECT_FALSE(window::LargestFittingAnimationScale(*View(), {80, 50}));
}

TEST_F(PlotAnimation, AFrameDelayIsWithinItsBounds) {
  const window::TPictureSize size{{640, 400}, 1, {}};
  struct TCase {
    std::int32_t FrameMs;
    bool Written;
  };
  for (const TCase c : {TCase{plot::MinFrameMs - 1, false}, TCase{plot::MinFrameMs, true},
                        TCase{plot::MaxFrameMs, true}, TCase{plot::MaxFrameMs + 1, false},
                        TCase{0, false}, TCase{-100, false}}) {
    SCOPED_TRACE(c.FrameMs);
    const QString path = Directory.filePath(QStringLiteral("delay.gif"));
    QFile::remove(path);
    const QString reason = window::SavePlotAnimation(*View(), path.toStdString(), size, c.FrameMs);
    EXPECT_EQ(reason.isEmpty(), c.Written) << reason.toStdString();
    EXPECT_EQ(QFile::exists(path), c.Written);
    if (c.Written) {
      const TReadGif read = ReadGif(path);
      ASSERT_EQ(read.Fault, "");
      EXPECT_EQ(read.Delays.front(), c.FrameMs / 10);
      EXPECT_EQ(read.Delays.back(), std::max(c.FrameMs, plot::HoldMs) / 10);
    }
  }
}

}  // namespace
