#include "window/PlotView.h"

#include <QAccessible>
#include <QScopedValueRollback>
#include <cmath>
#include <string>
#include <vector>

#include "plot/caption.h"
#include "window/PlotAccessible.h"

const QColor TPlotView::CurveColour(31, 119, 180);

namespace {

const QColor PathColour(214, 39, 40);
const QColor StartColour(44, 160, 44);
const QColor IntervalColour(255, 187, 60, 45);
const QColor DiagonalColour(110, 110, 110);
const QColor DeviationColour(148, 103, 189);
const QColor ZeroColour(214, 39, 40);

// Points per branch of the curve, in each of its two samplings: enough for
// a smooth curve on any screen.
constexpr int CurveSamples = 600;

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

plot::TRange ToRange(const QCPRange& range) { return {range.lower, range.upper}; }

void SetPoints(QCPGraph* graph, const std::vector<plot::TPoint>& points) {
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(points.size()));
  for (const plot::TPoint& point : points) {
    data.append(QCPGraphData(point.X, point.Y));
  }
  graph->data()->set(data, true);
}

// A vertex equal to the one before adds nothing to a polyline but the cost
// of a join: a run that settles on its fixed point repeats one vertex
// thousands of times.
void SetPoints(QCPCurve* curve, const std::vector<plot::TPoint>& points) {
  QVector<QCPCurveData> data;
  data.reserve(static_cast<qsizetype>(points.size()));
  double t = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const plot::TPoint& point = points[i];
    if (i > 0 && point.X == points[i - 1].X && point.Y == points[i - 1].Y) {
      continue;
    }
    data.append(QCPCurveData(t, point.X, point.Y));
    t += 1;
  }
  curve->data()->set(data, true);
}

QCPGraph* AddGraph(QCPAxisRect* rect, const QString& name, const QPen& pen) {
  QCPGraph* graph =
      rect->parentPlot()->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
  graph->setName(name);
  graph->setPen(pen);
  return graph;
}

QCPAxisRect* MakeAxisRect(QCPAxisRect* rect, const QString& xLabel, const QString& yLabel) {
  rect->axis(QCPAxis::atBottom)->setLabel(xLabel);
  rect->axis(QCPAxis::atLeft)->setLabel(yLabel);
  rect->setRangeDrag(Qt::Horizontal | Qt::Vertical);
  rect->setRangeZoom(Qt::Horizontal | Qt::Vertical);
  for (QCPAxis* axis : rect->axes()) {
    axis->grid()->setSubGridVisible(false);
  }
  return rect;
}

QCPLegend* MakeLegend(QCPAxisRect* rect, QCPLegend* legend, Qt::Alignment alignment) {
  if (legend->layout() == nullptr) {
    rect->insetLayout()->addElement(legend, alignment);
  }
  rect->insetLayout()->setInsetAlignment(0, alignment);
  legend->setVisible(true);
  legend->setBrush(QColor(255, 255, 255, 220));
  QFont font = legend->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  legend->setFont(font);
  return legend;
}

}  // namespace

TPlotView::TPlotView(QWidget* parent) : QCustomPlot(parent) {
  // Screen readers see the two panels as children of the plot.
  static const bool AccessibleFactoryInstalled =
      (QAccessible::installFactory(&PlotAccessibleFactory), true);
  static_cast<void>(AccessibleFactoryInstalled);
  setAccessibleName(QStringLiteral("График итераций"));
  setAutoAddPlottableToLegend(false);
  setMinimumSize(480, 300);
  SetUpLayout();
  SetUpCobweb();
  SetUpConvergence();
  SetUpInteractions();
}

void TPlotView::SetUpLayout() {
  // A row of two titles over a row of two panels, and the caption under
  // both.
  QCPAxisRect* cobweb = axisRect();
  plotLayout()->take(cobweb);
  plotLayout()->simplify();
  auto* panels = new QCPLayoutGrid;
  plotLayout()->addElement(0, 0, panels);
  CobwebTitle_ = new QCPTextElement(this, QStringLiteral("Итерации x ← φ(x) = 10 − 24/x"));
  ConvergenceTitle_ =
      new QCPTextElement(this, QStringLiteral("Погрешность шага (логарифмическая шкала)"));
  for (QCPTextElement* title : {CobwebTitle_, ConvergenceTitle_}) {
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
  }
  auto* convergence = new QCPAxisRect(this);
  panels->addElement(0, 0, CobwebTitle_);
  panels->addElement(0, 1, ConvergenceTitle_);
  panels->addElement(1, 0, cobweb);
  panels->addElement(1, 1, convergence);
  Caption_ = new QCPTextElement(this, QString());
  Caption_->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
  Caption_->setMargins(QMargins(12, 4, 12, 8));
  plotLayout()->addElement(1, 0, Caption_);
  plotLayout()->setRowStretchFactor(1, 0.01);
  Parts_.Cobweb = MakeAxisRect(cobweb, QStringLiteral("x"), QStringLiteral("y"));
  Parts_.Convergence =
      MakeAxisRect(convergence, QStringLiteral("шаг"), QStringLiteral("погрешность"));
}

void TPlotView::SetUpCobweb() {
  // Drawn back to front.
  QCPAxisRect* cobweb = Parts_.Cobweb;
  Parts_.Interval = new QCPCurve(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  Parts_.Interval->setName(QStringLiteral("интервал [a, b]"));
  Parts_.Interval->setPen(Qt::NoPen);
  Parts_.Interval->setBrush(IntervalColour);
  Parts_.Diagonal =
      AddGraph(cobweb, QStringLiteral("y = x"), QPen(DiagonalColour, 1, Qt::DashLine));
  for (QCPGraph*& branch : Parts_.CurveBranches) {
    branch = AddGraph(cobweb, QStringLiteral("y = φ(x)"), QPen(CurveColour, 2));
  }
  Parts_.Path = new QCPCurve(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  Parts_.Path->setName(QStringLiteral("путь x0 → x1 → …"));
  Parts_.Path->setPen(QPen(PathColour, 2));
  Parts_.FixedPoints = AddGraph(cobweb, QStringLiteral("неподвижные точки 4 и 6"), Qt::NoPen);
  Parts_.FixedPoints->setLineStyle(QCPGraph::lsNone);
  Parts_.FixedPoints->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(Qt::black, 1.5), QBrush(Qt::white), 9));
  Parts_.Start = AddGraph(cobweb, QStringLiteral("начало x0"), Qt::NoPen);
  Parts_.Start->setLineStyle(QCPGraph::lsNone);
  Parts_.Start->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(StartColour, 2), QBrush(StartColour), 9));

  // Below the diagonal on the right, where the curve leaves room.
  QCPLegend* cobwebLegend = MakeLegend(cobweb, legend, Qt::AlignBottom | Qt::AlignRight);
  for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
           Parts_.CurveBranches[0], Parts_.Diagonal, Parts_.FixedPoints, Parts_.Interval,
           Parts_.Path, Parts_.Start}) {
    plottable->addToLegend(cobwebLegend);
  }
}

void TPlotView::SetUpConvergence() {
  QCPAxisRect* convergence = Parts_.Convergence;
  // Steps are whole numbers.
  auto stepTicker = QSharedPointer<QCPAxisTickerFixed>::create();
  stepTicker->setTickStep(1);
  stepTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
  convergence->axis(QCPAxis::atBottom)->setTicker(stepTicker);
  QCPAxis* deviationAxis = convergence->axis(QCPAxis::atLeft);
  deviationAxis->setScaleType(QCPAxis::stLogarithmic);
  auto logTicker = QSharedPointer<QCPAxisTickerLog>::create();
  logTicker->setLogBase(10);
  logTicker->setSubTickCount(0);
  deviationAxis->setTicker(logTicker);
  deviationAxis->setNumberFormat(QStringLiteral("eb"));
  deviationAxis->setNumberPrecision(0);

  Parts_.Deviations =
      AddGraph(convergence, QStringLiteral("погрешность"), QPen(DeviationColour, 1.5));
  Parts_.Deviations->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssDisc, QPen(DeviationColour), QBrush(DeviationColour), 5));
  Parts_.Zeros = AddGraph(convergence, QStringLiteral("погрешность 0 (у нижнего края)"), Qt::NoPen);
  Parts_.Zeros->setLineStyle(QCPGraph::lsNone);
  Parts_.Zeros->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssTriangleInverted,
                                                QPen(ZeroColour, 1.5), QBrush(ZeroColour), 8));

  ConvergenceLegend_ = MakeLegend(convergence, new QCPLegend, Qt::AlignTop | Qt::AlignRight);
  Parts_.Deviations->addToLegend(ConvergenceLegend_);
}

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
  // The core's clamps: the steps axis shows at least one step, the cobweb's
  // axes any drawable span.
  ClampView_ = [this](const QCPAxis& axis, plot::TRange range) {
    if (axis.scaleType() == QCPAxis::stLogarithmic) {
      return plot::ClampLogRange(range);
    }
    return plot::ClampLinearRange(range, axis.axisRect() == Parts_.Convergence ? 1.0 : 0.0);
  };
  connect(this, &QCustomPlot::beforeReplot, this, [this] {
    if (CobwebDirty_ || ConvergenceDirty_) {
      UpdateGeometry();
    }
  });
  connect(this, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* /*event*/) {
    FitViews();
    replot();
  });
}

void TPlotView::ShowRun(const rootfinder::TIterationRecord& record,
                        const rootfinder::TDecimalSeparator& separator) {
  Run_ = record;
  CobwebFit_ = plot::FitCobweb(Run_.Input, Run_.Steps);
  ConvergenceFit_ = plot::FitConvergence(Run_.Steps);
  std::string caption = plot::FormatRateText(plot::EstimateRate(Run_.Steps), separator);
  for (const std::string& note : plot::FormatClampNotes(CobwebFit_, ConvergenceFit_, separator)) {
    caption += '\n';
    caption += note;
  }
  Caption_->setText(ToQString(caption));
  // The zero marker is in the legend only when there is one to explain.
  if (ConvergenceFit_.HasZero) {
    Parts_.Zeros->addToLegend(ConvergenceLegend_);
  } else {
    Parts_.Zeros->removeFromLegend(ConvergenceLegend_);
  }
  FitViews();
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
  UpdateGeometry();
  replot(rpQueuedReplot);
}

void TPlotView::FitViews() {
  const QCPRange view(CobwebFit_.View.Lower, CobwebFit_.View.Upper);
  Parts_.Cobweb->axis(QCPAxis::atBottom)->setRange(view);
  Parts_.Cobweb->axis(QCPAxis::atLeft)->setRange(view);
  Parts_.Convergence->axis(QCPAxis::atBottom)
      ->setRange(ConvergenceFit_.Steps.Lower, ConvergenceFit_.Steps.Upper);
  Parts_.Convergence->axis(QCPAxis::atLeft)
      ->setRange(ConvergenceFit_.Deviations.Lower, ConvergenceFit_.Deviations.Upper);
}

QString TPlotView::Caption() const { return Caption_->text(); }

QString TPlotView::PanelTitle(int panel) const {
  return (panel == 0 ? CobwebTitle_ : ConvergenceTitle_)->text();
}

QRect TPlotView::PanelRect(int panel) const {
  return panel == 0 ? CobwebTitle_->outerRect().united(Parts_.Cobweb->outerRect())
                    : ConvergenceTitle_->outerRect().united(Parts_.Convergence->outerRect());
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

void TPlotView::UpdateGeometry() {
  // The panels' sizes in pixels, which thinning the markers needs, as the
  // next drawing will have them.
  updateLayout();
  if (CobwebDirty_) {
    UpdateCobweb();
  }
  if (ConvergenceDirty_) {
    UpdateConvergence();
  }
}

void TPlotView::PrepareGeometry(double margin) {
  Margin_ = margin;
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
  UpdateGeometry();
}

void TPlotView::UpdateCobweb() {
  CobwebDirty_ = false;
  const plot::TBox box =
      plot::DrawingBox(ToRange(Parts_.Cobweb->axis(QCPAxis::atBottom)->range()),
                       ToRange(Parts_.Cobweb->axis(QCPAxis::atLeft)->range()), Margin_);
  const auto branches = plot::CurveBranches(box, CurveSamples);
  for (std::size_t i = 0; i < 2; ++i) {
    SetPoints(Parts_.CurveBranches[i],
              i < branches.size() ? branches[i] : std::vector<plot::TPoint>{});
  }
  SetPoints(Parts_.Diagonal, plot::DiagonalIn(box));
  SetPoints(Parts_.FixedPoints, plot::FixedPointsIn(box));
  std::vector<plot::TPoint> interval;
  if (const auto range = plot::IntervalIn(Run_.Input, box); range && Run_.Begun) {
    interval = {{range->Lower, box.Y.Lower},
                {range->Lower, box.Y.Upper},
                {range->Upper, box.Y.Upper},
                {range->Upper, box.Y.Lower},
                {range->Lower, box.Y.Lower}};
  }
  SetPoints(Parts_.Interval, interval);
  SetPoints(Parts_.Path, plot::CobwebPath(Run_.Steps, box));
  SetPoints(Parts_.Start, plot::StartIn(Run_.Steps, box));
}

void TPlotView::UpdateConvergence() {
  ConvergenceDirty_ = false;
  const auto series = plot::ConvergenceSeries(
      Run_.Steps, ToRange(Parts_.Convergence->axis(QCPAxis::atBottom)->range()),
      ToRange(Parts_.Convergence->axis(QCPAxis::atLeft)->range()), Margin_);
  SetPoints(Parts_.Deviations, series.Line);
  // One zero marker per few pixels: they overlap anyway.
  QCPAxis* steps = Parts_.Convergence->axis(QCPAxis::atBottom);
  const double pixels = std::max(steps->axisRect()->width(), 1);
  SetPoints(Parts_.Zeros, plot::ThinOut(series.Zeros, 3 * steps->range().size() / pixels));
}
