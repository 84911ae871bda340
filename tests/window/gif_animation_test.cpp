// The animated GIF's encoder on frames made here: what comes back through
// giflib's decoder is what went in, exactly while the colours fit the
// table, and close, with white kept white, when they had to be reduced.

#include "window/gif_animation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "gif_reading.h"

namespace {

constexpr QSize Size(60, 40);

QImage White() {
  QImage image(Size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage WithRect(QImage image, const QRect& rect, QColor colour) {
  QPainter(&image).fillRect(rect, colour);
  return image;
}

// Every pixel a colour of its own, around a white border: 40 x 30 of them.
QImage Gradient() {
  QImage image = White();
  for (int y = 5; y < 35; ++y) {
    for (int x = 10; x < 50; ++x) {
      image.setPixel(x, y, qRgb(x * 5, y * 7, 255 - x * 3 - y));
    }
  }
  return image;
}

TReadGif Encoded(const std::vector<QImage>& frames, const std::vector<int>& delays,
                 bool* exact = nullptr) {
  window::TGifAnimation animation(Size);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(animation.AddFrame(frames[i], delays[i]));
  }
  if (exact != nullptr) {
    *exact = animation.Exact();
  }
  QString reason;
  const QByteArray bytes = animation.Encode(&reason);
  EXPECT_FALSE(bytes.isEmpty()) << reason.toStdString();
  QTemporaryDir directory;
  const QString path = directory.filePath("a.gif");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  return ReadGif(path);
}

struct TSequence {
  const char* Name;
  std::vector<QImage> Frames;
  // Where each frame after the first lies in the file: what changed.
  std::vector<QRect> Changed;
};

TEST(GifAnimation, FewColoursComeBackPixelForPixelWithOnlyTheChangesStored) {
  const QImage red = WithRect(White(), {10, 10, 5, 4}, Qt::red);
  const QImage redBlue = WithRect(red, {40, 30, 3, 2}, QColor(0, 0, 200));
  const TSequence sequences[] = {
      {"OneFrame", {red}, {}},
      {"GrowingRectangles", {White(), red, redBlue}, {{10, 10, 5, 4}, {40, 30, 3, 2}}},
      // An unchanged frame is one transparent pixel, for its delay.
      {"AFrameAgain", {red, red, redBlue}, {{0, 0, 1, 1}, {40, 30, 3, 2}}},
      // Changed back: the pixels of the first frame again.
      {"BackToTheStart", {White(), redBlue, White()}, {{10, 10, 33, 22}, {10, 10, 33, 22}}},
  };
  for (const TSequence& sequence : sequences) {
    SCOPED_TRACE(sequence.Name);
    std::vector<int> delays;
    for (std::size_t i = 0; i < sequence.Frames.size(); ++i) {
      delays.push_back(static_cast<int>(10 + i));
    }
    bool exact = false;
    const TReadGif read = Encoded(sequence.Frames, delays, &exact);
    ASSERT_EQ(read.Fault, "");
    EXPECT_TRUE(exact);
    EXPECT_EQ(read.Screen, Size);
    EXPECT_TRUE(read.LoopsForever);
    EXPECT_EQ(read.Colours, 256);
    EXPECT_EQ(read.Delays, delays);
    ASSERT_EQ(read.Frames.size(), sequence.Frames.size());
    EXPECT_EQ(read.Rects.front(), QRect(QPoint(0, 0), Size));
    for (std::size_t i = 0; i < read.Frames.size(); ++i) {
      EXPECT_EQ(Distance(read.Frames[i], sequence.Frames[i], 0).Largest, 0) << "frame " << i;
      if (i > 0) {
        EXPECT_EQ(read.Rects[i], sequence.Changed[i - 1]) << "frame " << i;
      }
    }
  }
}

TEST(GifAnimation, ManyColoursAreReducedOnceForAllFramesKeepingWhite) {
  const QImage gradient = Gradient();
  const QImage marked = WithRect(gradient, {0, 0, 4, 4}, Qt::black);
  bool exact = true;
  const TReadGif read = Encoded({White(), gradient, marked}, {10, 10, 200}, &exact);
  ASSERT_EQ(read.Fault, "");
  EXPECT_FALSE(exact) << "1200 colours fit no table of 255";
  ASSERT_EQ(read.Frames.size(), 3U);
  // The white frame and border stay exactly white, and black black.
  EXPECT_EQ(Distance(read.Frames[0], White(), 0).Largest, 0);
  EXPECT_EQ(read.Frames[2].pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(read.Frames[2].pixel(59, 39), qRgb(255, 255, 255));
  // The gradient's 1200 colours spread over about 200 levels of each
  // channel, in 254 groups: each group about 30 levels a side, and each
  // pixel within a group's reach of its own colour (41 levels at most here,
  // 3 % of the pixels more than 24 off); a colour given another's group
  // would be off by 100 or more.
  for (std::size_t i = 1; i < 3; ++i) {
    const TImageDistance distance = Distance(read.Frames[i], i == 1 ? gradient : marked, 24);
    EXPECT_LE(distance.Largest, 48) << "frame " << i;
    EXPECT_LE(distance.ShareAbove, 0.06) << "frame " << i;
  }
}

TEST(GifAnimation, AFrameOfAnotherSizeIsRefusedAndNoFramesEncodeNothing) {
  window::TGifAnimation animation(Size);
  QString reason;
  EXPECT_TRUE(animation.Encode(&reason).isEmpty());
  EXPECT_FALSE(reason.isEmpty());
  QImage other(Size + QSize(1, 0), QImage::Format_RGB32);
  other.fill(Qt::white);
  EXPECT_FALSE(animation.AddFrame(other, 10));
  EXPECT_EQ(animation.FrameCount(), 0U);
}

}  // namespace
