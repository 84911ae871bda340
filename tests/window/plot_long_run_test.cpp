// A long run in the plot window: what is drawn is reduced to the panels'
// pixels, shows the pixels the whole run shows within a pixel, follows the
// plot's size, the step control and the zoom, and the legends still hide
// nothing drawn; the plot shares the press's record rather than copy it.

#include <QImage>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "plot/geometry.h"
#include "plot/legend.h"
#include "plot/palette.h"
#include "plot/reduce.h"
#include "plot_fixture.h"
#include "window/EquationUnit.h"
#include "window/plot_view.h"

namespace {

// 4x(1 - x) from 0.3 on [0, 1], never meeting its tolerance: a path that
// fills its panel and deviations over ten decades.
constexpr int LongRunSteps = 20000;

// The pixels of one colour in a picture, drawn solid (not blended at a
// line's edge), outside the given rectangles.
class TColourPixels {
 public:
  TColourPixels(const QImage& image, plot::TColour colour, const std::vector<QRect>& outside)
      : Width_(image.width()), Height_(image.height()), Set_(Width_ * Height_, false) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < Height_; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (int x = 0; x < Width_; ++x) {
        const bool excluded = std::any_of(outside.begin(), outside.end(),
                                          [&](const QRect& rect) { return rect.contains(x, y); });
        Set_[static_cast<std::size_t>(y * Width_ + x)] =
            !excluded && std::abs(qRed(line[x]) - colour.Red) <= 24 &&
            std::abs(qGreen(line[x]) - colour.Green) <= 24 &&
            std::abs(qBlue(line[x]) - colour.Blue) <= 24;
      }
    }
  }

  [[nodiscard]] int Count() const {
    return static_cast<int>(std::count(Set_.begin(), Set_.end(), true));
  }

  // The first pixel here with no pixel of other within two pixels of it: a
  // line moved by less than a pixel may leave the pixel it half covered,
  // blended rather than solid, for the next.
  [[nodiscard]] std::string FirstApartFrom(const TColourPixels& other) const {
    for (int y = 0; y < Height_; ++y) {
      for (int x = 0; x < Width_; ++x) {
        if (Has(x, y) && !other.Near(x, y)) {
          return std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    return {};
  }

 private:
  [[nodiscard]] bool Has(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width_ && y < Height_ &&
           Set_[static_cast<std::size_t>(y * Width_ + x)];
  }
  [[nodiscard]] bool Near(int x, int y) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (Has(x + dx, y + dy)) {
          return true;
        }
      }
    }
    return false;
  }

  int Width_;
  int Height_;
  std::vector<bool> Set_;
};

plot::TRange RangeOf(const QCPAxis* axis) { return {axis->range().lower, axis->range().upper}; }

class PlotLongRun : public PlotFixture {
 protected:
  void SetUp() override {
    PlotFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAtTestSize());
    ASSERT_NO_FATAL_FAILURE(PressOwnEquation("4*x*(1-x)", "0", "1", "-1", "0.3", LongRunSteps));
    ASSERT_EQ(View()->StepCount(), LongRunSteps);
    View()->replot(QCustomPlot::rpImmediateRefresh);
  }

  [[nodiscard]] std::vector<QRect> Legends() const {
    return {View()->Parts().CobwebLegend->outerRect(),
            View()->Parts().ConvergenceLegend->outerRect()};
  }

  // The path's grid as the panel has it now.
  [[nodiscard]] plot::TPixelGrid CobwebGrid() const {
    const QCPAxisRect* panel = View()->Parts().Cobweb;
    const double ratio = View()->bufferDevicePixelRatio();
    return {RangeOf(panel->axis(QCPAxis::atBottom)), RangeOf(panel->axis(QCPAxis::atLeft)),
            panel->width() * ratio, panel->height() * ratio, 8 * ratio};
  }
};

// The window's picture against the same plot with the whole path and every
// deviation drawn as they are: the solid pixels of either colour lie where
// the other's do.
TEST_F(PlotLongRun, DrawsWhereTheWholeRunDraws) {
  window::TPlotView* view = View();
  const window::TPlotView::TParts& parts = view->Parts();
  const std::vector<plot::TPoint> path = plot::CobwebPath(
      view->Run().Steps,
      plot::DrawingBox(RangeOf(parts.Path->keyAxis()), RangeOf(parts.Path->valueAxis())));
  EXPECT_LT(parts.Path->dataCount(), static_cast<int>(path.size()) / 10);
  EXPECT_LT(parts.Deviations->dataCount(), LongRunSteps / 4);
  const QImage reduced = view->grab().toImage();
  std::vector<QRect> legends = Legends();

  // The whole of both, set behind the view's back: drawing does not
  // recompute them until a view or the size changes.
  QVector<QCPCurveData> curve;
  for (std::size_t i = 0; i < path.size(); ++i) {
    curve.append(QCPCurveData(static_cast<double>(i), path[i].X, path[i].Y));
  }
  parts.Path->data()->set(curve, true);
  const auto series =
      plot::ConvergenceSeries(view->Run().Steps, RangeOf(parts.Deviations->keyAxis()),
                              RangeOf(parts.Deviations->valueAxis()));
  QVector<QCPGraphData> deviations;
  for (const plot::TPoint& point : series.Line) {
    deviations.append(QCPGraphData(point.X, point.Y));
  }
  parts.Deviations->data()->set(deviations, true);
  parts.Deviations->setAdaptiveSampling(false);
  parts.Deviations->setScatterSkip(0);
  parts.DeviationMarks->setVisible(false);
  parts.DeviationDots->setVisible(false);
  view->replot(QCustomPlot::rpImmediateRefresh);
  const QImage whole = view->grab().toImage();
  const std::vector<QRect> moved = Legends();
  legends.insert(legends.end(), moved.begin(), moved.end());

  for (const auto& [name, colour] : {std::pair{"the path", plot::PathColour},
                                     std::pair{"the deviations", plot::DeviationColour}}) {
    SCOPED_TRACE(name);
    const TColourPixels drawn(reduced, colour, legends);
    const TColourPixels expected(whole, colour, legends);
    ASSERT_GT(expected.Count(), 1000);
    EXPECT_EQ(expected.FirstApartFrom(drawn), "") << "a pixel of the whole run is not drawn";
    EXPECT_EQ(drawn.FirstApartFrom(expected), "") << "a pixel is drawn that the run leaves empty";
  }
}

TEST_F(PlotLongRun, WhatIsDrawnFollowsThePlotsSize) {
  window::TPlotView* view = View();
  for (const QSize size : {QSize(1400, 900), QSize(700, 450)}) {
    Plot()->resize(size);
    QApplication::processEvents();
    view->replot(QCustomPlot::rpImmediateRefresh);
    const std::vector<plot::TPoint> path = plot::CobwebPath(
        view->Run().Steps, plot::DrawingBox(RangeOf(view->Parts().Path->keyAxis()),
                                            RangeOf(view->Parts().Path->valueAxis())));
    EXPECT_EQ(view->Parts().Path->dataCount(),
              static_cast<int>(plot::ReducePath(path, CobwebGrid()).size()))
        << size.width() << "x" << size.height();
    ExpectLegendsHideNothing("at " + std::to_string(size.width()));
  }
}

TEST_F(PlotLongRun, TheLegendsHideNothingAtAnyStepAndZoom) {
  window::TPlotView* view = View();
  ExpectLegendsHideNothing("opening view");
  for (const int steps : {1, 300, 15000, LongRunSteps}) {
    view->ShowSteps(steps);
    view->replot(QCustomPlot::rpImmediateRefresh);
    ExpectLegendsHideNothing("step " + std::to_string(steps));
  }
  // The first steps alone are as few as the pixels distinguish: drawn as
  // they are.
  view->ShowSteps(100);
  view->replot(QCustomPlot::rpImmediateRefresh);
  EXPECT_EQ(view->Parts().Path->dataCount(), 201);
  EXPECT_FALSE(view->Parts().DeviationMarks->visible());
  view->ShowSteps(LongRunSteps);
  for (QCPAxisRect* panel : {view->Parts().Cobweb, view->Parts().Convergence}) {
    const QPoint centre = panel->rect().center();
    for (int notch = 0; notch < 3; ++notch) {
      QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view, &wheel);
      view->replot(QCustomPlot::rpImmediateRefresh);
      ExpectLegendsHideNothing("zoom " + std::to_string(notch));
    }
  }
}

// The plot shows the press itself, not a copy of its million steps: shown
// again from the equation window (Ctrl+G there), it is the same press, held
// by the window that made it too.
TEST_F(PlotLongRun, ThePlotSharesTheRunOfThePress) {
  const std::shared_ptr<const equation::TPress> shown = View()->Press();
  ASSERT_EQ(&View()->Run(), &shown->Run);
  QApplication::setActiveWindow(Equation());
  QTest::keyClick(EquationPart<QLineEdit>("FormulaEdit"), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(View()->Press(), shown);
  EXPECT_EQ(&View()->Run(), &shown->Run);
  EXPECT_EQ(View()->StepCount(), LongRunSteps);
}

// A record the plot holds is never changed under it: a press with the plot
// window closed leaves the plot's run as it was, until the window opens
// again on the new one.
TEST_F(PlotFixture, APressWithThePlotClosedLeavesThePlotsRunAlone) {
  OpenWithShortcut();
  PressWith("0", "10", "0.01", "5");
  ASSERT_EQ(View()->StepCount(), 12);
  Plot()->close();
  PressWith("0", "10", "0.01", "4.5");
  EXPECT_EQ(View()->Run().Steps.size(), 12U);
  EXPECT_EQ(View()->Run().Steps.front().X0, 5);
  EXPECT_EQ(View()->Run().Input.StartValue, 5);
  OpenWithShortcut();
  EXPECT_EQ(View()->Run().Steps.front().X0, 4.5);
}

}  // namespace
