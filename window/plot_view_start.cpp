// The start marker of the cobweb diagram under the mouse: pressed with the
// left button it is held instead of the view being panned, and each move
// tells where along the cobweb's x axis it is dragged; the window makes the
// press of that start.

#include <QLineF>
#include <QMouseEvent>
#include <algorithm>

#include "plot/start_text.h"
#include "window/plot_view.h"

namespace window {

namespace {

// How near the marker's centre a press grabs it, in pixels: a little more
// than half its side.
constexpr double GrabRadius = 8;

}  // namespace

double TPlotView::StartPixelWidth() const {
  const QCPAxis* axis = Parts_.Cobweb->axis(QCPAxis::atBottom);
  return plot::PixelWidth(axis->range().size(), Parts_.Cobweb->width());
}

bool TPlotView::OnStartMarker(QPointF point) const {
  if (Run_->Steps.empty() || !Parts_.Start->visible() || !Parts_.Cobweb->visible() ||
      !Parts_.Cobweb->rect().contains(point.toPoint())) {
    return false;
  }
  const double x0 = Run_->Steps.front().X0;
  const QPointF marker(Parts_.Cobweb->axis(QCPAxis::atBottom)->coordToPixel(x0),
                       Parts_.Cobweb->axis(QCPAxis::atLeft)->coordToPixel(x0));
  return QLineF(marker, point).length() <= GrabRadius;
}

double TPlotView::StartAt(QPointF point) const {
  // Held beyond the panel, the start stays at the view's edge, where it can
  // still be seen.
  const QCPAxis* axis = Parts_.Cobweb->axis(QCPAxis::atBottom);
  return std::clamp(axis->pixelToCoord(point.x()), axis->range().lower, axis->range().upper);
}

bool TPlotView::PressOnStart(const QMouseEvent& event) {
  // A marker held when its release went elsewhere (the window closed
  // meanwhile) is let go by the next press.
  HoldingStart_ = event.button() == Qt::LeftButton && OnStartMarker(event.position());
  StartMoved_ = false;
  return HoldingStart_;
}

bool TPlotView::MoveStart(const QMouseEvent& event) {
  if (!HoldingStart_ || (event.buttons() & Qt::LeftButton) == 0) {
    // Over the marker, the pointer shows that it moves sideways.
    const bool over = event.buttons() == Qt::NoButton && OnStartMarker(event.position());
    if (over != StartCursor_) {
      StartCursor_ = over;
      if (over) {
        setCursor(Qt::SizeHorCursor);
      } else {
        unsetCursor();
      }
    }
    return false;
  }
  StartMoved_ = true;
  emit StartDragged(StartAt(event.position()));
  return true;
}

bool TPlotView::ReleaseStart(const QMouseEvent& event) {
  if (!HoldingStart_ || event.button() != Qt::LeftButton) {
    return false;
  }
  HoldingStart_ = false;
  if (StartMoved_) {
    emit StartDropped(StartAt(event.position()));
  }
  return true;
}

}  // namespace window
