// The plot on the screen at a scale of its own, for presenting: laid out at
// the widget's size divided by the scale and drawn that many times as large,
// as a picture of the same pixels and scale is, so that the texts grow and
// the layout still holds them. The mouse reaches the layout at its own
// coordinates.

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

#include "plot/picture_bounds.h"
#include "window/plot_view.h"

namespace window {

namespace {

QMouseEvent Unscaled(const QMouseEvent& event, double scale) {
  return {event.type(),           event.position() / scale, event.scenePosition() / scale,
          event.globalPosition(), event.button(),           event.buttons(),
          event.modifiers(),      event.pointingDevice()};
}

}  // namespace

void TPlotView::SetScreenScale(double scale) {
  const double chosen = std::isfinite(scale) && scale > 1 ? scale : 1.0;
  if (chosen == ScreenScale_) {
    return;
  }
  ScreenScale_ = chosen;
  // The buffers hold the screen's own pixels: the layout's, times the scale.
  setBufferDevicePixelRatio(devicePixelRatioF() * ScreenScale_);
  // The tick labels' cache keeps them at the buffers' pixels, which a scale
  // of its own misaligns into a blur: drawn afresh, as in a picture.
  setPlottingHint(QCP::phCacheLabels, ScreenScale_ == 1);
  LayOutFor(QSize());
  replot(rpQueuedReplot);
}

QRect TPlotView::ScreenViewport() const {
  if (ScreenScale_ == 1) {
    return rect();
  }
  return {0, 0, static_cast<int>(plot::LayoutSide(width(), ScreenScale_)),
          static_cast<int>(plot::LayoutSide(height(), ScreenScale_))};
}

void TPlotView::resizeEvent(QResizeEvent* /*event*/) {
  setViewport(ScreenViewport());
  replot(rpQueuedRefresh);
}

void TPlotView::paintEvent(QPaintEvent* event) {
  if (ScreenScale_ == 1) {
    QCustomPlot::paintEvent(event);
    return;
  }
  QCPPainter painter(this);
  if (!painter.isActive()) {
    return;
  }
  if (mBackgroundBrush.style() != Qt::NoBrush) {
    painter.fillRect(rect(), mBackgroundBrush);
  }
  painter.scale(ScreenScale_, ScreenScale_);
  drawBackground(&painter);
  for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : mPaintBuffers) {
    buffer->draw(&painter);
  }
}

void TPlotView::mousePressEvent(QMouseEvent* event) {
  QMouseEvent unscaled = Unscaled(*event, ScreenScale_);
  if (PressOnStart(unscaled)) {
    return;
  }
  QCustomPlot::mousePressEvent(&unscaled);
  event->setAccepted(unscaled.isAccepted());
}

void TPlotView::mouseMoveEvent(QMouseEvent* event) {
  QMouseEvent unscaled = Unscaled(*event, ScreenScale_);
  if (MoveStart(unscaled)) {
    return;
  }
  QCustomPlot::mouseMoveEvent(&unscaled);
  event->setAccepted(unscaled.isAccepted());
}

void TPlotView::mouseReleaseEvent(QMouseEvent* event) {
  QMouseEvent unscaled = Unscaled(*event, ScreenScale_);
  if (ReleaseStart(unscaled)) {
    return;
  }
  QCustomPlot::mouseReleaseEvent(&unscaled);
  event->setAccepted(unscaled.isAccepted());
}

void TPlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  QMouseEvent unscaled = Unscaled(*event, ScreenScale_);
  QCustomPlot::mouseDoubleClickEvent(&unscaled);
  event->setAccepted(unscaled.isAccepted());
}

void TPlotView::wheelEvent(QWheelEvent* event) {
  QWheelEvent unscaled(event->position() / ScreenScale_, event->globalPosition(),
                       event->pixelDelta(), event->angleDelta(), event->buttons(),
                       event->modifiers(), event->phase(), event->inverted(), event->source(),
                       event->pointingDevice());
  QCustomPlot::wheelEvent(&unscaled);
  event->setAccepted(unscaled.isAccepted());
}

}  // namespace window
