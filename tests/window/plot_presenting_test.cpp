// Presenting: F11 fills the screen with the plot window and draws the plot
// larger, exactly as a picture of its size at that scale; the mouse still
// reaches the point under it; Escape and F11 go back to the window, and the
// second Escape closes it.

#include <QImage>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plot_fixture.h"
#include "window/PlotUnit.h"
#include "window/plot_export.h"
#include "window/plot_presenting.h"
#include "window/plot_view.h"

namespace {

class PlotPresenting : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenOn("0", "10", "0.01", "5"));
  }

  void EnterFullScreen() {
    Key(Qt::Key_F11);
    QTRY_VERIFY_WITH_TIMEOUT(Plot()->isFullScreen(), 2000);
    // The size a full HD screen gives it, where the platform leaves the
    // size to the window (offscreen); a compositor sizes a full-screen
    // window itself and allows no other size.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
      Plot()->resize(1920, 1080);
    }
    QTRY_VERIFY_WITH_TIMEOUT(View()->ScreenScale() > 1, 2000);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }
  QCPAxis* CobwebX() const { return View()->Parts().Cobweb->axis(QCPAxis::atBottom); }
  // The widget's point over a layout point.
  QPointF OnScreen(QPointF layout) const { return layout * View()->ScreenScale(); }
};

TEST_F(PlotPresenting, FullScreenDrawsThePlotAsAPictureOfItsSizeAtTheScale) {
  ASSERT_NO_FATAL_FAILURE(EnterFullScreen());
  const double scale = View()->ScreenScale();
  EXPECT_DOUBLE_EQ(scale, window::PresentingScale(*View()));
  EXPECT_LE(scale, View()->height() / double{window::PresentingLayoutHeight} + 1e-9);
  EXPECT_TRUE(View()->TextsFit()) << "the enlarged texts are all there";
  EXPECT_NEAR(View()->viewport().height() * scale, View()->height(), scale);

  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("still.png")).toStdString();
  ASSERT_EQ(
      window::SavePlotPicture(*View(), path, window::TPictureFormat::Png, {View()->size(), scale}),
      QString());
  View()->replot(QCustomPlot::rpImmediateRefresh);
  const QImage picture = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  const QImage screen = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), picture.size());
  // The same layout drawn the same size. Only the antialiasing of an edge
  // or a glyph may differ, which mostly averages out over blocks of 4 × 4
  // pixels (a line at a fractional scale may round to the pixel beside it:
  // under 1 % of the blocks on Linux and Windows); a plot drawn at another
  // size or place differs along every line and letter, in far more.
  constexpr int Block = 4;
  qsizetype differing = 0;
  qsizetype blocks = 0;
  for (int top = 0; top + Block <= screen.height(); top += Block) {
    for (int left = 0; left + Block <= screen.width(); left += Block) {
      int most = 0;
      for (const int shift : {16, 8, 0}) {
        const auto channel = [shift](QRgb rgb) { return static_cast<int>((rgb >> shift) & 0xff); };
        int sum = 0;
        for (int y = top; y < top + Block; ++y) {
          for (int x = left; x < left + Block; ++x) {
            sum += channel(screen.pixel(x, y)) - channel(picture.pixel(x, y));
          }
        }
        most = std::max(most, std::abs(sum) / (Block * Block));
      }
      differing += most > 32 ? 1 : 0;
      ++blocks;
    }
  }
  if (qEnvironmentVariableIsSet("ROOTFINDER_KEEP_SHOTS")) {
    std::printf("DIFF %lld of %lld\n", static_cast<long long>(differing),
                static_cast<long long>(blocks));
  }
  EXPECT_LT(differing, blocks / 50) << "blocks that differ clearly, of " << blocks;
  EXPECT_DOUBLE_EQ(View()->bufferDevicePixelRatio(), View()->devicePixelRatioF() * scale)
      << "the buffers hold the screen's own pixels";
}

TEST_F(PlotPresenting, TheMouseReachesThePointUnderIt) {
  ASSERT_NO_FATAL_FAILURE(EnterFullScreen());
  // The plot finds the wheel and a press at the layout's point under
  // them.
  const QPointF layout(CobwebX()->axisRect()->center());
  const QPointF under = OnScreen(layout + QPointF(40, 0));
  std::vector<QPointF> seen;
  QObject::connect(View(), &QCustomPlot::mouseWheel, View(),
                   [&seen](QWheelEvent* event) { seen.push_back(event->position()); });
  QObject::connect(View(), &QCustomPlot::mousePress, View(),
                   [&seen](QMouseEvent* event) { seen.push_back(event->position()); });
  QWheelEvent wheel(under, View()->mapToGlobal(under), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(), &wheel);
  const QCPRange zoomed = CobwebX()->range();
  ASSERT_LT(zoomed.size(), 10.0) << "the wheel zoomed in";
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_NEAR(seen[0].x(), layout.x() + 40, 1e-9);
  EXPECT_NEAR(seen[0].y(), layout.y(), 1e-9);

  // A drag pans by the distance the mouse went, in the layout's pixels.
  const double perPixel = zoomed.size() / CobwebX()->axisRect()->width();
  const QPoint from = OnScreen(layout).toPoint();
  QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(View(), from + QPoint(60, 0));
  QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
  EXPECT_NEAR(zoomed.lower - CobwebX()->range().lower, 60 / View()->ScreenScale() * perPixel,
              2 * perPixel);
}

TEST_F(PlotPresenting, EscapeAndF11GoBackToTheWindowAndEscapeThenCloses) {
  for (const Qt::Key back : {Qt::Key_F11, Qt::Key_Escape}) {
    ASSERT_NO_FATAL_FAILURE(EnterFullScreen());
    Key(back);
    QTRY_VERIFY_WITH_TIMEOUT(!Plot()->isFullScreen(), 2000);
    EXPECT_EQ(View()->ScreenScale(), 1) << back;
    EXPECT_EQ(View()->viewport(), View()->rect()) << back;
    EXPECT_TRUE(Plot()->isVisible()) << back;
  }
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Plot()->isVisible());
}

TEST_F(PlotPresenting, ANewPressInFullScreenKeepsItsTextsWhole) {
  ASSERT_NO_FATAL_FAILURE(EnterFullScreen());
  // A failed run's long ending and the plot's caption are fitted anew.
  PressWith("0", "10", "0.01", "0.5");
  View()->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_GE(View()->ScreenScale(), 1);
  EXPECT_TRUE(View()->TextsFit());
}

}  // namespace
