// The plot's views and the mouse: the wheel zooms, a drag pans, a double
// click fits both panels again; the views fitted to the path or the whole
// interval, or zoomed about their centres; and every change of a view
// brought back within what can be drawn.

#include <QScopedValueRollback>
#include <cmath>

#include "plot/geometry.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"

namespace window {

void TPlotView::SetUpInteractions() {
  // The wheel zooms and a drag pans either panel; a double click fits both.
  setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  setNoAntialiasingOnDrag(true);
  for (QCPAxisRect* rect : {Parts_.Cobweb, Parts_.Convergence}) {
    for (QCPAxis* axis : {rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)}) {
      connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
              [this, axis](const QCPRange& range) { OnRangeChanged(axis, range); });
    }
  }
  // plot/'s clamps: the steps axis shows at least one step, the cobweb's
  // axes any drawable span, the deviations' any span a logarithmic axis
  // can draw.
  ClampView_ = [this](const QCPAxis& axis, plot::TRange range) {
    if (axis.scaleType() == QCPAxis::stLogarithmic) {
      return plot::ClampLogRange(range);
    }
    return plot::ClampLinearRange(range, axis.axisRect() == Parts_.Convergence ? 1.0 : 0.0);
  };
  // What is drawn is reduced to the panels' pixels: a new size of the plot
  // has it recomputed as well.
  connect(this, &QCustomPlot::beforeReplot, this, [this] {
    if (CobwebDirty_ || ConvergenceDirty_ || viewport().size() != GeometryViewport_) {
      UpdateGeometry();
    }
  });
  // The legends go where the laid-out panels leave room, before drawing.
  connect(this, &QCustomPlot::afterLayout, this, &TPlotView::PlaceLegends);
  connect(this, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* /*event*/) {
    FitViews();
    replot();
  });
}

void TPlotView::SetViews(plot::TRange cobweb, plot::TRange steps, plot::TRange deviations) {
  Parts_.Cobweb->axis(QCPAxis::atBottom)->setRange(cobweb.Lower, cobweb.Upper);
  Parts_.Cobweb->axis(QCPAxis::atLeft)->setRange(cobweb.Lower, cobweb.Upper);
  Parts_.Convergence->axis(QCPAxis::atBottom)->setRange(steps.Lower, steps.Upper);
  Parts_.Convergence->axis(QCPAxis::atLeft)->setRange(deviations.Lower, deviations.Upper);
}

void TPlotView::FitViews() {
  SetViews(CobwebFit_.View, ConvergenceFit_.Steps, ConvergenceFit_.Deviations);
}

void TPlotView::ShowWholeInterval() {
  SetViews(CobwebFit_.IntervalView, ConvergenceFit_.AllSteps, ConvergenceFit_.Deviations);
}

void TPlotView::ZoomAboutCentre(double factor) {
  for (QCPAxisRect* rect : {Parts_.Cobweb, Parts_.Convergence}) {
    for (QCPAxis* axis : {rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)}) {
      const QCPRange range = axis->range();
      const double centre = axis->scaleType() == QCPAxis::stLogarithmic
                                ? std::sqrt(range.lower) * std::sqrt(range.upper)
                                : range.center();
      axis->scaleRange(factor, centre);
    }
  }
}

void TPlotView::SetViewClamp(TViewClamp clamp) { ClampView_ = std::move(clamp); }

void TPlotView::OnRangeChanged(QCPAxis* axis, const QCPRange& range) {
  const bool convergence = axis->axisRect() == Parts_.Convergence;
  (convergence ? ConvergenceDirty_ : CobwebDirty_) = true;
  // The clamped range comes back here once. The clamps settle on it, but a
  // second clamp is never put on the axis from inside the first: whatever
  // they return, a change of view ends after one nested call.
  if (Clamping_) {
    return;
  }
  const plot::TRange clamped = ClampView_(*axis, ToRange(range));
  if (clamped.Lower != range.lower || clamped.Upper != range.upper) {
    const QScopedValueRollback<bool> clamping(Clamping_, true);
    axis->setRange(clamped.Lower, clamped.Upper);
  }
}

}  // namespace window
