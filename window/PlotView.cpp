#include "window/PlotView.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "plot/caption.h"
#include "plot/map_plot.h"
#include "plot/palette.h"
#include "plot/reduce.h"
#include "plot/step_texts.h"
#include "plot/text_layout.h"
#include "plot/tolerance_entry.h"
#include "window/PlotAccessible.h"
#include "window/plot_texts.h"
#include "window/plot_ticks.h"

namespace {

QColor ToQColor(plot::TColour colour) {
  return QColor(colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

const QColor PathColour = ToQColor(plot::PathColour);
const QColor StartColour = ToQColor(plot::StartColour);
const QColor IntervalColour = ToQColor(plot::IntervalColour);
const QColor DiagonalColour = ToQColor(plot::DiagonalColour);
const QColor DeviationColour = ToQColor(plot::DeviationColour);
const QColor ZeroColour = ToQColor(plot::ZeroColour);
const QColor ToleranceColour = ToQColor(plot::ToleranceColour);
// Grid lines stay well behind the data.
const QColor GridColour(0, 0, 0, 30);
// More opaque than the grid pen (alpha 70 against 30), so the zero lines still stand out among the
// grid lines.
const QColor ZeroLineColour(0, 0, 0, 70);

// Points per branch of the curve, in each of its two samplings: enough for
// a smooth curve on any screen.
constexpr int CurveSamples = 600;
// Points across the box for the curve of a map of the user's, which the
// sampling refines where it is steep.
constexpr int MapSamples = 1200;

// A legend's gap to the panel's edge, in pixels.
constexpr int LegendInset = 6;
// A legend below its panel has at most this many entries to a row.
constexpr int LegendColumnsBelow = 3;
// The ticks an axis asks its ticker for while their labels have room.
constexpr int TickCount = 5;
// The least gap between two tick labels of an axis, in pixels.
constexpr int TickLabelGap = 3;

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

plot::TRange ToRange(const QCPRange& range) { return {range.lower, range.upper}; }

// A text as it reads, without the line breaks added to fit it: those are
// line separators (U+2028), which Qt draws as line breaks, in place of a
// space each.
QString Unwrapped(QString text) { return text.replace(QChar::LineSeparator, u' '); }

// Breaks the element's text into lines at most width pixels wide (its own
// line breaks stay); true when its text changed.
bool WrapToWidth(QCPTextElement* element, int width) {
  const QFontMetrics metrics(element->font());
  const plot::TMeasure measure = [&metrics](std::string_view line) {
    return metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, ToQString(std::string(line))).width();
  };
  QStringList paragraphs;
  for (const QString& paragraph : Unwrapped(element->text()).split(u'\n')) {
    QStringList lines;
    for (const std::string& line : plot::WrapParagraph(paragraph.toStdString(), width, measure)) {
      lines << ToQString(line);
    }
    paragraphs << lines.join(QChar::LineSeparator);
  }
  const QString wrapped = paragraphs.join(u'\n');
  if (wrapped == element->text()) {
    return false;
  }
  element->setText(wrapped);
  return true;
}

// Replaces all of the graph's points; an empty vector clears it. The true passed to set() tells
// QCustomPlot that the keys are already sorted, so callers must hand over points in ascending X,
// or lookups and drawing go wrong.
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
  // A curve is ordered by its parameter t, not by X, so it may turn back or close on itself, as
  // the path and the interval's outline do. t advances only for a vertex that is kept: the points
  // A, A, B become A at t = 0 and B at t = 1.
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

// Binds the graph to this panel's own axes; addGraph() without arguments would use the plot's
// default pair and so draw in the cobweb panel. The plot owns the returned graph.
QCPGraph* AddGraph(QCPAxisRect* rect, const QString& name, const QPen& pen) {
  QCPGraph* graph =
      rect->parentPlot()->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
  graph->setName(name);
  graph->setPen(pen);
  return graph;
}

// A graph of separate markers. The line style is switched off as well as the pen, and DrawnPixels
// relies on both to count the points as markers without a line between them.
QCPGraph* AddMarkers(QCPAxisRect* rect, const QString& name, const QCPScatterStyle& style) {
  QCPGraph* graph = AddGraph(rect, name, Qt::NoPen);
  graph->setLineStyle(QCPGraph::lsNone);
  graph->setScatterStyle(style);
  return graph;
}

QCPAxisRect* MakeAxisRect(QCPAxisRect* rect, const QString& xLabel, const QString& yLabel) {
  rect->axis(QCPAxis::atBottom)->setLabel(xLabel);
  rect->axis(QCPAxis::atLeft)->setLabel(yLabel);
  rect->setRangeDrag(Qt::Horizontal | Qt::Vertical);
  rect->setRangeZoom(Qt::Horizontal | Qt::Vertical);
  for (QCPAxis* axis : rect->axes()) {
    axis->grid()->setSubGridVisible(false);
    axis->grid()->setPen(QPen(GridColour, 1));
    axis->grid()->setZeroLinePen(QPen(ZeroLineColour, 1));
  }
  return rect;
}

QCPLegend* MakeLegend(QCPAxisRect* rect, QCPLegend* legend) {
  // The plot's built-in legend already sits in its axis rect's inset layout, so only a newly made
  // one is added here. That step also ties a new legend to the plot, without which plottables
  // could not be added to it. QCustomPlot keeps its built-in legend hidden at first, hence
  // setVisible below.
  if (legend->layout() == nullptr) {
    rect->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignRight);
  }
  legend->setVisible(true);
  legend->setBrush(QColor(255, 255, 255, 235));
  legend->setBorderPen(QPen(QColor(0, 0, 0, 90), 1));
  return legend;
}

Qt::Alignment AlignmentOf(plot::TCorner corner) {
  switch (corner) {
    case plot::TCorner::TopLeft:
      return Qt::AlignTop | Qt::AlignLeft;
    case plot::TCorner::TopRight:
      return Qt::AlignTop | Qt::AlignRight;
    case plot::TCorner::BottomLeft:
      return Qt::AlignBottom | Qt::AlignLeft;
    case plot::TCorner::BottomRight:
      break;
  }
  return Qt::AlignBottom | Qt::AlignRight;
}

plot::TPixelRect ToPixelRect(const QRect& rect) {
  return {static_cast<double>(rect.left()), static_cast<double>(rect.top()),
          static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

// Where a plottable's data lie in pixels.
template <class TData>
std::vector<plot::TPoint> PixelsOf(const QCPAbstractPlottable& plottable, const TData& data) {
  std::vector<plot::TPoint> pixels;
  pixels.reserve(static_cast<std::size_t>(data.size()));
  const QCPAxis* x = plottable.keyAxis();
  const QCPAxis* y = plottable.valueAxis();
  for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
    pixels.push_back({x->coordToPixel(it->mainKey()), y->coordToPixel(it->mainValue())});
  }
  return pixels;
}

// The pixel grid a panel is drawn on, at resolution device pixels per pixel
// of the layout, with room beyond its sides for the widest pen.
plot::TPixelGrid GridOf(const QCPAxisRect& rect, double resolution) {
  const QCPAxis* x = rect.axis(QCPAxis::atBottom);
  const QCPAxis* y = rect.axis(QCPAxis::atLeft);
  return {
      ToRange(x->range()),        ToRange(y->range()), rect.width() * resolution,
      rect.height() * resolution, 8 * resolution,      y->scaleType() == QCPAxis::stLogarithmic};
}

// A result computed here and now, kept as the results computed on threads are.
template <class T>
std::shared_future<T> Ready(T value) {
  std::promise<T> promise;
  promise.set_value(std::move(value));
  return promise.get_future().share();
}

// The numbers a grid is made of, as a key of the reductions kept for it.
struct TGridKey {
  plot::TRange X;
  plot::TRange Y;
  double Columns;
  double Rows;
  double Pad;
  double LogY;
};
TGridKey GridKey(const plot::TPixelGrid& grid) {
  return {grid.X, grid.Y, grid.Columns, grid.Rows, grid.Pad, grid.LogY ? 1.0 : 0.0};
}

std::vector<plot::TPoint> PixelsOf(const QCPCurve& curve) {
  std::vector<plot::TPoint> pixels;
  pixels.reserve(static_cast<std::size_t>(curve.data()->size()));
  const QCPAxis* x = curve.keyAxis();
  const QCPAxis* y = curve.valueAxis();
  for (const QCPCurveData& point : *curve.data()) {
    pixels.push_back({x->coordToPixel(point.key), y->coordToPixel(point.value)});
  }
  return pixels;
}

}  // namespace

const QColor TPlotView::CurveColour = ToQColor(plot::CurveColour);

// The order of the set-up calls matters: SetUpLayout creates the two axis rects that the others
// draw into, and SetUpInteractions comes last so that range changes made during set-up do not
// reach OnRangeChanged before ClampView_ is there.
TPlotView::TPlotView(QWidget* parent) : QCustomPlot(parent) {
  // Screen readers see the two panels as children of the plot.
  static const bool AccessibleFactoryInstalled =
      (QAccessible::installFactory(&PlotAccessibleFactory), true);
  // The static local runs the installation once, however many plots are built. The cast only marks
  // the variable as used.
  static_cast<void>(AccessibleFactoryInstalled);
  setAccessibleName(QStringLiteral("График итераций"));
  // The legends list chosen plottables in a chosen order; with automatic entries the second branch
  // of the curve, which bears the same name as the first, would appear too.
  setAutoAddPlottableToLegend(false);
  setMinimumSize(480, 300);
  SetUpLayout();
  SetUpCobweb();
  SetUpConvergence();
  SetUpInteractions();
}

void TPlotView::SetUpLayout() {
  // The run's title over a row of two panel titles over a row of two
  // panels, a row below them for the legends that find no free corner, and
  // the caption under all.
  QCPAxisRect* cobweb = axisRect();
  plotLayout()->take(cobweb);
  plotLayout()->simplify();
  RunTitle_ = new QCPTextElement(this, QString());
  RunTitle_->setMargins(QMargins(12, 6, 12, 0));
  plotLayout()->addElement(0, 0, RunTitle_);
  Panels_ = new QCPLayoutGrid;
  plotLayout()->addElement(1, 0, Panels_);
  CobwebTitle_ = new QCPTextElement(this, QStringLiteral("Итерации x ← φ(x) = 10 − 24/x"));
  ConvergenceTitle_ =
      new QCPTextElement(this, QStringLiteral("Погрешность шага (логарифмическая шкала)"));
  for (QCPTextElement* title : {CobwebTitle_, ConvergenceTitle_}) {
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
  }
  auto* convergence = new QCPAxisRect(this);
  Panels_->addElement(0, 0, CobwebTitle_);
  Panels_->addElement(0, 1, ConvergenceTitle_);
  Panels_->addElement(1, 0, cobweb);
  Panels_->addElement(1, 1, convergence);
  // The legends that find no free corner stand side by side in a row of
  // their own, each as wide as its entries ask, the cobweb's on the left;
  // an empty element holds the place of a legend in its corner.
  Legends_ = new QCPLayoutGrid;
  plotLayout()->addElement(2, 0, Legends_);
  for (int column = 0; column < PanelCount; ++column) {
    LegendPlaces_[column] = new QCPLayoutElement(this);
    Legends_->addElement(0, column, LegendPlaces_[column]);
  }
  Caption_ = new QCPTextElement(this, QString());
  Caption_->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
  Caption_->setMargins(QMargins(12, 4, 12, 8));
  plotLayout()->addElement(3, 0, Caption_);
  plotLayout()->setRowStretchFactor(0, 0.01);
  plotLayout()->setRowStretchFactor(2, 0.01);
  plotLayout()->setRowStretchFactor(3, 0.01);
  Parts_.Cobweb = MakeAxisRect(cobweb, QStringLiteral("x"), QStringLiteral("y"));
  Parts_.Convergence =
      MakeAxisRect(convergence, QStringLiteral("шаг"), QStringLiteral("погрешность"));
  for (QCPAxis* axis : Parts_.Cobweb->axes()) {
    axis->setTicker(MakeLinearTicker());
  }
  PanelMargins_ = cobweb->minimumMargins();
  TickLabelPadding_ = cobweb->axis(QCPAxis::atBottom)->tickLabelPadding();
}

void TPlotView::SetUpCobweb() {
  // Drawn back to front.
  QCPAxisRect* cobweb = Parts_.Cobweb;
  Parts_.Interval = new QCPCurve(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  Parts_.Interval->setName(QStringLiteral("интервал [a, b]"));
  Parts_.Interval->setPen(Qt::NoPen);
  Parts_.Interval->setBrush(IntervalColour);
  Parts_.Diagonal =
      AddGraph(cobweb, QStringLiteral("y = x"), QPen(DiagonalColour, 1.5, Qt::DashLine));
  // A reference to the pointer, so that the new graphs are stored in Parts_ and not in a loop
  // copy. The built-in equation may fill both branches; a user's map puts all its pieces into the
  // first.
  for (QCPGraph*& branch : Parts_.CurveBranches) {
    branch = AddGraph(cobweb, QStringLiteral("y = φ(x)"), QPen(CurveColour, 2.5));
  }
  Parts_.Path = new QCPCurve(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  Parts_.Path->setName(QStringLiteral("путь x0 → x1 → …"));
  Parts_.Path->setPen(QPen(PathColour, 2));
  // The fixed points are open diamonds, the start a filled square: told
  // apart from the path and each other by shape as well as colour.
  Parts_.FixedPoints = AddMarkers(
      cobweb, QStringLiteral("неподвижные точки 4 и 6"),
      QCPScatterStyle(QCPScatterStyle::ssDiamond, QPen(Qt::black, 1.5), QBrush(Qt::white), 10));
  Parts_.Start = AddMarkers(
      cobweb, QStringLiteral("начало x0"),
      QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 1.5), QBrush(StartColour), 10));

  Parts_.CobwebLegend = MakeLegend(cobweb, legend);
  // The list's type is spelled out because it mixes QCPGraph and QCPCurve pointers. Its order is
  // the order of the legend entries, and ShowRun repeats it when it rebuilds them.
  for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
           Parts_.CurveBranches[0], Parts_.Diagonal, Parts_.FixedPoints, Parts_.Interval,
           Parts_.Path, Parts_.Start}) {
    plottable->addToLegend(Parts_.CobwebLegend);
  }
}

void TPlotView::SetUpConvergence() {
  QCPAxisRect* convergence = Parts_.Convergence;
  convergence->axis(QCPAxis::atBottom)->setTicker(MakeStepTicker());
  QCPAxis* deviationAxis = convergence->axis(QCPAxis::atLeft);
  deviationAxis->setScaleType(QCPAxis::stLogarithmic);
  deviationAxis->setTicker(MakeLogTicker());
  deviationAxis->setNumberFormat(QStringLiteral("eb"));
  deviationAxis->setNumberPrecision(0);

  Parts_.Tolerance = AddGraph(convergence, QString(), QPen(ToleranceColour, 1.5, Qt::DashLine));
  Parts_.Deviations =
      AddGraph(convergence, QStringLiteral("погрешность"), QPen(DeviationColour, 2));
  const QCPScatterStyle deviationMarker(QCPScatterStyle::ssDisc, QPen(DeviationColour),
                                        QBrush(DeviationColour), 6);
  Parts_.Deviations->setScatterStyle(deviationMarker);
  // A long run's markers, reduced to strokes as wide as a marker with
  // round ends and markers alone; not in the legend.
  Parts_.DeviationMarks =
      AddGraph(convergence, QStringLiteral("погрешность"),
               QPen(DeviationColour, deviationMarker.size() + deviationMarker.pen().widthF(),
                    Qt::SolidLine, Qt::RoundCap));
  Parts_.DeviationDots = AddMarkers(convergence, QStringLiteral("погрешность"), deviationMarker);
  for (QCPGraph* graph : {Parts_.DeviationMarks, Parts_.DeviationDots}) {
    graph->setAdaptiveSampling(false);
    graph->setVisible(false);
  }
  Parts_.Zeros = AddMarkers(convergence, QStringLiteral("погрешность 0 (у нижнего края)"),
                            QCPScatterStyle(QCPScatterStyle::ssTriangleInverted,
                                            QPen(ZeroColour, 1.5), QBrush(ZeroColour), 9));

  Parts_.ConvergenceLegend = MakeLegend(convergence, new QCPLegend);
  Parts_.Deviations->addToLegend(Parts_.ConvergenceLegend);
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

void TPlotView::ShowRun(std::shared_ptr<const equation::TPress> press,
                        const rootfinder::TDecimalSeparator& separator) {
  Press_ = std::move(press);
  Run_ = {Press_, &Press_->Run};
  ReducedPaths_.Clear();
  ReducedDeviations_.Clear();
  Separator_ = separator;
  ShownSteps_ = StepCount();
  const bool builtIn = plot::DrawsBuiltInEquation(*Press_);
  CobwebFit_ = plot::FitCobweb(
      Run_->Input, Run_->Steps,
      builtIn ? plot::TCobwebTarget::BuiltInFixedPoint : plot::TCobwebTarget::LastIterate);
  // A map of the user's names its formula and the map the steps follow, and
  // has no fixed points known beforehand.
  CobwebTitle_->setText(ToQString(plot::FormatCobwebTitle(Press_->Equation.get())));
  Parts_.CurveBranches[0]->setName(ToQString(plot::MapCurveName(Press_->Equation.get())));
  for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
           Parts_.CurveBranches[0], Parts_.Diagonal, Parts_.FixedPoints, Parts_.Interval,
           Parts_.Path, Parts_.Start}) {
    plottable->removeFromLegend(Parts_.CobwebLegend);
    if (builtIn || plottable != Parts_.FixedPoints) {
      plottable->addToLegend(Parts_.CobwebLegend);
    }
  }
  ConvergenceFit_ = plot::FitConvergence(Run_->Steps, Run_->Input.Tolerance);
  RunTitle_->setText(ToQString(plot::FormatShownTitle(*Run_, ShownSteps_, separator)));
  // The zero marker and the tolerance are in the legend only when there is
  // one to show; the tolerance's entry as the opening view has it.
  if (ConvergenceFit_.HasZero) {
    Parts_.Zeros->addToLegend(Parts_.ConvergenceLegend);
  } else {
    Parts_.Zeros->removeFromLegend(Parts_.ConvergenceLegend);
  }
  if (const std::string tolerance =
          plot::FormatToleranceEntry(Run_->Input.Tolerance, ConvergenceFit_.Deviations, separator);
      !tolerance.empty()) {
    Parts_.Tolerance->setName(ToQString(tolerance));
    Parts_.Tolerance->addToLegend(Parts_.ConvergenceLegend);
  } else {
    Parts_.Tolerance->removeFromLegend(Parts_.ConvergenceLegend);
  }
  UpdateCaption();
  FitViews();
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
  UpdateGeometry();
  replot(rpQueuedReplot);
}

void TPlotView::UpdateCaption() {
  QStringList lines;
  for (const std::string& line :
       plot::FormatShownCaption(*Press_, ShownSteps_, CobwebFit_, ConvergenceFit_, Separator_)) {
    lines << ToQString(line);
  }
  Caption_->setText(lines.join(u'\n'));
}

// Both cobweb axes get the same range, so the diagonal y = x runs from corner to corner. Each
// setRange that changes something goes through OnRangeChanged and its clamp. Nothing is drawn
// here; the caller replots, as the double click does.
void TPlotView::FitViews() {
  const QCPRange view(CobwebFit_.View.Lower, CobwebFit_.View.Upper);
  Parts_.Cobweb->axis(QCPAxis::atBottom)->setRange(view);
  Parts_.Cobweb->axis(QCPAxis::atLeft)->setRange(view);
  Parts_.Convergence->axis(QCPAxis::atBottom)
      ->setRange(ConvergenceFit_.Steps.Lower, ConvergenceFit_.Steps.Upper);
  Parts_.Convergence->axis(QCPAxis::atLeft)
      ->setRange(ConvergenceFit_.Deviations.Lower, ConvergenceFit_.Deviations.Upper);
}

// Differs from FitViews in taking the interval's view for the cobweb and all steps for the lower
// axis of the convergence panel; the deviations' range is the same. It too leaves the replot to
// the caller.
void TPlotView::ShowWholeInterval() {
  const QCPRange view(CobwebFit_.IntervalView.Lower, CobwebFit_.IntervalView.Upper);
  Parts_.Cobweb->axis(QCPAxis::atBottom)->setRange(view);
  Parts_.Cobweb->axis(QCPAxis::atLeft)->setRange(view);
  Parts_.Convergence->axis(QCPAxis::atBottom)
      ->setRange(ConvergenceFit_.AllSteps.Lower, ConvergenceFit_.AllSteps.Upper);
  Parts_.Convergence->axis(QCPAxis::atLeft)
      ->setRange(ConvergenceFit_.Deviations.Lower, ConvergenceFit_.Deviations.Upper);
}

void TPlotView::ZoomAboutCentre(double factor) {
  for (QCPAxisRect* rect : {Parts_.Cobweb, Parts_.Convergence}) {
    for (QCPAxis* axis : {rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft)}) {
      const QCPRange range = axis->range();
      // On the logarithmic axis the visual centre is the geometric mean: for 1e-6 to 1e-2 it is
      // 1e-3 * 1e-1 = 1e-4, and a factor of 0.5 then gives 1e-5 to 1e-3. The roots are taken
      // separately because the product of two very small or very large bounds could underflow or
      // overflow.
      const double centre = axis->scaleType() == QCPAxis::stLogarithmic
                                ? std::sqrt(range.lower) * std::sqrt(range.upper)
                                : range.center();
      // Factors below 1 zoom in, factors above 1 zoom out.
      axis->scaleRange(factor, centre);
    }
  }
}

void TPlotView::ShowSteps(std::int32_t count) {
  ShownSteps_ = std::clamp(count, std::int32_t{0}, StepCount());
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
  RunTitle_->setText(ToQString(plot::FormatShownTitle(*Run_, ShownSteps_, Separator_)));
  UpdateCaption();
}

std::span<const rootfinder::TIterationStep> TPlotView::Shown() const {
  return std::span<const rootfinder::TIterationStep>(Run_->Steps)
      .first(static_cast<std::size_t>(ShownSteps_));
}

QString TPlotView::Title() const { return Unwrapped(RunTitle_->text()); }

QString TPlotView::Caption() const { return Unwrapped(Caption_->text()); }

QString TPlotView::PanelTitle(int panel) const {
  return Unwrapped((panel == 0 ? CobwebTitle_ : ConvergenceTitle_)->text());
}

QRect TPlotView::PanelRect(int panel) const {
  // Covers the title and the axis rect with its labels. A legend that was moved below the panel
  // lies outside it.
  return panel == 0 ? CobwebTitle_->outerRect().united(Parts_.Cobweb->outerRect())
                    : ConvergenceTitle_->outerRect().united(Parts_.Convergence->outerRect());
}

// Takes effect from the next change of range; the present ranges are not clamped again.
void TPlotView::SetViewClamp(TViewClamp clamp) { ClampView_ = std::move(clamp); }

void TPlotView::OnRangeChanged(QCPAxis* axis, const QCPRange& range) {
  // The dirty flag is set before the guard below, so the nested call made by the clamp marks the
  // panel as well.
  const bool convergence = axis->axisRect() == Parts_.Convergence;
  (convergence ? ConvergenceDirty_ : CobwebDirty_) = true;
  // The clamped range comes back here once. The clamps settle on it, but a
  // second clamp is never put on the axis from inside the first: whatever
  // they return, a change of view ends after one nested call.
  if (Clamping_) {
    return;
  }
  const plot::TRange clamped = ClampView_(*axis, ToRange(range));
  // Compares exactly, so a range the clamp leaves alone is not set a second time. The rollback
  // restores Clamping_ when the block ends, even through an exception.
  if (clamped.Lower != range.lower || clamped.Upper != range.upper) {
    const QScopedValueRollback<bool> clamping(Clamping_, true);
    axis->setRange(clamped.Lower, clamped.Upper);
  }
}

void TPlotView::UpdateGeometry() {
  // The panels' sizes in pixels, which thinning the markers needs, as the
  // next drawing will have them.
  updateLayout();
  if (viewport().size() != GeometryViewport_) {
    GeometryViewport_ = viewport().size();
    CobwebDirty_ = true;
    ConvergenceDirty_ = true;
  }
  if (CobwebDirty_) {
    UpdateCobweb();
  }
  if (ConvergenceDirty_) {
    UpdateConvergence();
  }
}

void TPlotView::PrepareGeometry(double margin, double resolution) {
  // A picture at the screen's cut and resolution draws what the screen has.
  const double before = Resolution();
  Resolution_ = resolution;
  if (margin != Margin_ || Resolution() != before) {
    Margin_ = margin;
    CobwebDirty_ = true;
    ConvergenceDirty_ = true;
  }
}

void TPlotView::LayOutFor(QSize size) {
  // A new size has what is drawn recomputed.
  setViewport(size.isEmpty() ? rect() : QRect(QPoint(0, 0), size));
  UpdateGeometry();
  PlaceLegends();
}

void TPlotView::UpdateCobweb() {
  CobwebDirty_ = false;
  const plot::TBox box =
      plot::DrawingBox(ToRange(Parts_.Cobweb->axis(QCPAxis::atBottom)->range()),
                       ToRange(Parts_.Cobweb->axis(QCPAxis::atLeft)->range()), Margin_);
  if (plot::DrawsBuiltInEquation(*Press_)) {
    const auto branches = plot::CurveBranches(box, CurveSamples);
    for (std::size_t i = 0; i < 2; ++i) {
      SetPoints(Parts_.CurveBranches[i],
                i < branches.size() ? branches[i] : std::vector<plot::TPoint>{});
    }
    SetPoints(Parts_.FixedPoints, plot::FixedPointsIn(box));
  } else {
    // The map the steps follow, sampled through the core; its pieces, any
    // number of them, go into one graph, parted by a NaN, which breaks the
    // line there.
    const equation::TEquationRun& equation = *Press_->Equation;
    const auto branches =
        plot::MapBranches([&equation](double x) { return equation.Next(x); }, box, MapSamples);
    std::vector<plot::TPoint> joined;
    for (const std::vector<plot::TPoint>& branch : branches) {
      if (!joined.empty()) {
        joined.push_back(
            {(joined.back().X + branch.front().X) / 2, std::numeric_limits<double>::quiet_NaN()});
      }
      joined.insert(joined.end(), branch.begin(), branch.end());
    }
    SetPoints(Parts_.CurveBranches[0], joined);
    SetPoints(Parts_.CurveBranches[1], {});
    SetPoints(Parts_.FixedPoints, {});
  }
  SetPoints(Parts_.Diagonal, plot::DiagonalIn(box));
  std::vector<plot::TPoint> interval;
  if (const auto range = plot::IntervalIn(Run_->Input, box); range && Run_->Begun) {
    interval = {{range->Lower, box.Y.Lower},
                {range->Lower, box.Y.Upper},
                {range->Upper, box.Y.Upper},
                {range->Upper, box.Y.Lower},
                {range->Lower, box.Y.Lower}};
  }
  SetPoints(Parts_.Interval, interval);
  const TReductionInputs inputs = ReductionInputs();
  SetPoints(Parts_.Path, ReducedPaths_
                             .Get(inputs.PathKey,
                                  [&] {
                                    return Ready(plot::ReducePath(
                                        plot::CobwebPath(Shown(), inputs.Box), inputs.PathGrid));
                                  })
                             .get());
  // The start stays marked with no step shown.
  SetPoints(Parts_.Start, plot::StartIn(Run_->Steps, box));
}

void TPlotView::UpdateConvergence() {
  ConvergenceDirty_ = false;
  const plot::TRange stepsView = ToRange(Parts_.Convergence->axis(QCPAxis::atBottom)->range());
  const plot::TRange deviationsView = ToRange(Parts_.Convergence->axis(QCPAxis::atLeft)->range());
  // A long run is drawn as its pixels show it; QCustomPlot's own sampling
  // would join the pieces of what it is given.
  const TReductionInputs inputs = ReductionInputs();
  const std::shared_future<TReducedDeviations> kept =
      ReducedDeviations_.Get(inputs.DeviationsKey, [&] {
        const auto series = plot::ConvergenceSeries(Shown(), stepsView, deviationsView, Margin_);
        return Ready(TReducedDeviations{
            plot::ReduceSeries(series.Line, inputs.DeviationsGrid, inputs.MarkerDiameter),
            plot::ThinOut(series.Zeros, inputs.ZeroGap)});
      });
  const TReducedDeviations& deviations = kept.get();
  const plot::TReducedSeries& reduced = deviations.Series;
  SetPoints(Parts_.Deviations, reduced.Line);
  Parts_.Deviations->setAdaptiveSampling(!reduced.Reduced);
  // The marks and dots then stand for every marker of the line as well.
  Parts_.Deviations->setScatterSkip(reduced.Reduced ? std::numeric_limits<int>::max() / 2 : 0);
  SetPoints(Parts_.DeviationMarks, reduced.Marks);
  SetPoints(Parts_.DeviationDots, reduced.Dots);
  Parts_.DeviationMarks->setVisible(reduced.Reduced);
  Parts_.DeviationDots->setVisible(reduced.Reduced);
  SetPoints(Parts_.Zeros, deviations.Zeros);
  // The tolerance across the view, when it lies in it; its legend entry
  // says where it is when not.
  const double tolerance = Run_->Input.Tolerance;
  std::vector<plot::TPoint> line;
  if (plot::PlaceOfTolerance(tolerance, deviationsView) == plot::TTolerancePlace::InView) {
    line = {{stepsView.Lower, tolerance}, {stepsView.Upper, tolerance}};
  }
  SetPoints(Parts_.Tolerance, line);
  Parts_.Tolerance->setName(
      ToQString(plot::FormatToleranceEntry(tolerance, deviationsView, Separator_)));
}

TPlotView::TReductionInputs TPlotView::ReductionInputs() const {
  TReductionInputs inputs;
  inputs.Box = plot::DrawingBox(ToRange(Parts_.Cobweb->axis(QCPAxis::atBottom)->range()),
                                ToRange(Parts_.Cobweb->axis(QCPAxis::atLeft)->range()), Margin_);
  inputs.PathGrid = GridOf(*Parts_.Cobweb, Resolution());
  const QCPAxis* steps = Parts_.Convergence->axis(QCPAxis::atBottom);
  inputs.StepsView = ToRange(steps->range());
  inputs.DeviationsView = ToRange(Parts_.Convergence->axis(QCPAxis::atLeft)->range());
  inputs.DeviationsGrid = GridOf(*Parts_.Convergence, Resolution());
  const QCPScatterStyle& marker = Parts_.Deviations->scatterStyle();
  inputs.MarkerDiameter = (marker.size() + marker.pen().widthF()) * Resolution();
  // One zero marker per few pixels: they overlap anyway.
  const double pixels = std::max(steps->axisRect()->width(), 1);
  inputs.ZeroGap = 3 * steps->range().size() / pixels;
  const auto shown = static_cast<double>(ShownSteps_);
  const auto [x, y, columns, rows, pad, log] = GridKey(inputs.PathGrid);
  inputs.PathKey = {shown,
                    inputs.Box.X.Lower,
                    inputs.Box.X.Upper,
                    inputs.Box.Y.Lower,
                    inputs.Box.Y.Upper,
                    x.Lower,
                    x.Upper,
                    y.Lower,
                    y.Upper,
                    columns,
                    rows,
                    pad,
                    log};
  const auto [dx, dy, dcolumns, drows, dpad, dlog] = GridKey(inputs.DeviationsGrid);
  inputs.DeviationsKey = {shown,
                          inputs.StepsView.Lower,
                          inputs.StepsView.Upper,
                          inputs.DeviationsView.Lower,
                          inputs.DeviationsView.Upper,
                          Margin_,
                          inputs.MarkerDiameter,
                          inputs.ZeroGap,
                          dx.Lower,
                          dx.Upper,
                          dy.Lower,
                          dy.Upper,
                          dcolumns,
                          drows,
                          dpad,
                          dlog};
  return inputs;
}

void TPlotView::PrepareLayouts(std::span<const QSize> sizes) {
  // The inputs of each layout not kept yet, laid out as LayOutFor would
  // before it reduces; the path and the deviations, the same in every
  // layout of the same views, are computed once for all of them.
  const QRect before = viewport();
  std::vector<TReductionInputs> paths;
  std::vector<TReductionInputs> deviations;
  for (const QSize size : sizes) {
    setViewport(size.isEmpty() ? rect() : QRect(QPoint(0, 0), size));
    updateLayout();
    const TReductionInputs inputs = ReductionInputs();
    // Only what is reduced from the first layout's path and series, once;
    // anything else is reduced when it is laid out.
    const auto wanted = [&inputs](const std::vector<TReductionInputs>& list, auto key,
                                  std::size_t from) {
      const auto same = [&](const TReductionInputs& other, std::size_t first, std::size_t last) {
        const auto& mine = inputs.*key;
        const auto& theirs = other.*key;
        return std::memcmp(mine.data() + first, theirs.data() + first,
                           (last - first) * sizeof(double)) == 0;
      };
      const std::size_t size = (inputs.*key).size();
      return (list.empty() || same(list.front(), 0, from)) &&
             std::none_of(list.begin(), list.end(),
                          [&](const TReductionInputs& other) { return same(other, 0, size); });
    };
    // The path's key begins with the steps and the box, the deviations'
    // with the steps, the views and the cut.
    if (!ReducedPaths_.Contains(inputs.PathKey) && wanted(paths, &TReductionInputs::PathKey, 5)) {
      paths.push_back(inputs);
    }
    if (!ReducedDeviations_.Contains(inputs.DeviationsKey) &&
        wanted(deviations, &TReductionInputs::DeviationsKey, 6)) {
      deviations.push_back(inputs);
    }
  }
  setViewport(before);
  // The views are the same in every layout, and so is what is reduced. The
  // reductions go on while the layouts are tried: each is waited for when
  // it is drawn.
  if (!paths.empty()) {
    const auto path = std::make_shared<const std::vector<plot::TPoint>>(
        plot::CobwebPath(Shown(), paths.front().Box));
    for (const TReductionInputs& inputs : paths) {
      ReducedPaths_.Put(inputs.PathKey,
                        std::async(std::launch::async, [path, grid = inputs.PathGrid] {
                          return plot::ReducePath(*path, grid);
                        }).share());
    }
  }
  if (!deviations.empty()) {
    const auto series = std::make_shared<const plot::TConvergenceSeries>(plot::ConvergenceSeries(
        Shown(), deviations.front().StepsView, deviations.front().DeviationsView, Margin_));
    for (const TReductionInputs& inputs : deviations) {
      ReducedDeviations_.Put(
          inputs.DeviationsKey,
          std::async(std::launch::async, [series, inputs] {
            return TReducedDeviations{
                plot::ReduceSeries(series->Line, inputs.DeviationsGrid, inputs.MarkerDiameter),
                plot::ThinOut(series->Zeros, inputs.ZeroGap)};
          }).share());
    }
  }
}

double TPlotView::Resolution() const {
  return Resolution_ > 0 ? Resolution_ : bufferDevicePixelRatio();
}

// Collects in pixels what a legend must not cover. One radius and one line width serve the whole
// panel, each the largest found, so thinner items are given a little more room than they need.
plot::TDrawnPixels TPlotView::DrawnPixels(const QCPAxisRect* panel) const {
  plot::TDrawnPixels drawn;
  drawn.MarkerRadius = 0;
  drawn.LineHalfWidth = 0;
  for (QCPAbstractPlottable* plottable : panel->plottables()) {
    // A plottable without a pen still counts if it draws markers. The interval's band has neither,
    // so a legend may lie over it.
    if (!plottable->visible() || plottable->pen().style() == Qt::NoPen) {
      if (auto* graph = qobject_cast<QCPGraph*>(plottable);
          graph == nullptr || graph->scatterStyle().isNone()) {
        continue;
      }
    }
    if (auto* graph = qobject_cast<QCPGraph*>(plottable)) {
      std::vector<plot::TPoint> pixels = PixelsOf(*graph, *graph->data());
      if (!graph->scatterStyle().isNone()) {
        // Copied before the vector is moved away below, because the deviations are both a line and
        // markers. A diamond of size 10 with a pen of 1.5 gives a radius of 5 + 1.5 = 6.5.
        drawn.Markers.insert(drawn.Markers.end(), pixels.begin(), pixels.end());
        drawn.MarkerRadius = std::max(drawn.MarkerRadius, graph->scatterStyle().size() / 2 +
                                                              graph->scatterStyle().pen().widthF());
      }
      if (graph->lineStyle() != QCPGraph::lsNone && graph->pen().style() != Qt::NoPen) {
        drawn.Polylines.push_back(std::move(pixels));
        drawn.LineHalfWidth = std::max(drawn.LineHalfWidth, graph->pen().widthF() / 2 + 0.5);
      }
    } else if (auto* curve = qobject_cast<QCPCurve*>(plottable)) {
      drawn.Polylines.push_back(PixelsOf(*curve));
      drawn.LineHalfWidth = std::max(drawn.LineHalfWidth, curve->pen().widthF() / 2 + 0.5);
    }
  }
  return drawn;
}

void TPlotView::PlaceLegends() {
  // Placing a legend lays the plot out again, which comes back here.
  if (PlacingLegends_) {
    return;
  }
  const QScopedValueRollback<bool> placing(PlacingLegends_, true);
  // The texts broken to the viewport's width and the ticks thinned to the
  // panels' lengths first; the legends then find their room; where one
  // below its panel has made the panel shorter, its ticks are thinned again
  // and the legends placed once more.
  if (WrapTexts()) {
    updateLayout();
  }
  if (ResetTicks()) {
    updateLayout();
  }
  for (int pass = 0; pass < 8 && FitTicks(); ++pass) {
    updateLayout();
  }
  // The cobweb's legend prefers the corners its diagonal leaves empty, the
  // deviations' the upper right, above the falling line.
  static constexpr plot::TCorner CobwebCorners[] = {plot::TCorner::BottomRight,
                                                    plot::TCorner::TopLeft, plot::TCorner::TopRight,
                                                    plot::TCorner::BottomLeft};
  static constexpr plot::TCorner ConvergenceCorners[] = {
      plot::TCorner::TopRight, plot::TCorner::BottomLeft, plot::TCorner::BottomRight,
      plot::TCorner::TopLeft};
  for (int pass = 0; pass < 3; ++pass) {
    PlaceLegend(Parts_.Cobweb, Parts_.CobwebLegend, 0, CobwebCorners);
    PlaceLegend(Parts_.Convergence, Parts_.ConvergenceLegend, 1, ConvergenceCorners);
    bool thinned = false;
    for (int fit = 0; fit < 8 && FitTicks(); ++fit) {
      updateLayout();
      thinned = true;
    }
    if (!thinned) {
      break;
    }
  }
}

int TPlotView::ColumnWidth() const {
  const QMargins outer = plotLayout()->margins();
  const QMargins inner = Panels_->margins();
  const int width = viewport().width() - outer.left() - outer.right() - inner.left() -
                    inner.right() - Panels_->columnSpacing();
  return std::max(width / 2, 0);
}

bool TPlotView::WrapTexts() {
  const QMargins outer = plotLayout()->margins();
  const int width = viewport().width() - outer.left() - outer.right();
  bool changed = false;
  for (std::size_t i = 0; i < std::size(Wrapped_); ++i) {
    TWrapped& wrapped = Wrapped_[i];
    QCPTextElement* element = std::array{RunTitle_, Caption_, CobwebTitle_, ConvergenceTitle_}[i];
    const int room =
        (i < 2 ? width : ColumnWidth()) - element->margins().left() - element->margins().right();
    // Broken before to this width in this font, and not set since.
    if (wrapped.Text == element->text() && wrapped.Width == room &&
        wrapped.Font == element->font()) {
      continue;
    }
    changed = WrapToWidth(element, room) || changed;
    wrapped = {element->text(), room, element->font()};
  }
  return changed;
}

bool TPlotView::ResetTicks() {
  bool changed = false;
  for (QCPAxisRect* panel : {Parts_.Cobweb, Parts_.Convergence}) {
    for (QCPAxis* axis : {panel->axis(QCPAxis::atBottom), panel->axis(QCPAxis::atLeft)}) {
      if (axis->ticker()->tickCount() != TickCount) {
        axis->ticker()->setTickCount(TickCount);
        changed = true;
      }
    }
    if (panel->minimumMargins() != PanelMargins_) {
      panel->setMinimumMargins(PanelMargins_);
      changed = true;
    }
    QCPAxis* bottom = panel->axis(QCPAxis::atBottom);
    if (bottom->tickLabelPadding() != TickLabelPadding_) {
      bottom->setTickLabelPadding(TickLabelPadding_);
      changed = true;
    }
  }
  return changed;
}

bool TPlotView::FitTicks() {
  bool changed = false;
  for (QCPAxisRect* panel : {Parts_.Cobweb, Parts_.Convergence}) {
    const QRect inner = panel->rect();
    QMargins least = panel->minimumMargins();
    QCPAxis* bottom = panel->axis(QCPAxis::atBottom);
    QCPAxis* left = panel->axis(QCPAxis::atLeft);
    // Where both axes have a tick at the lower left corner, their labels
    // meet there: the bottom axis's labels go down as far as it takes.
    int lower = 0;
    const int gap = TickLabelGap;
    for (const TDrawnText& along : TickLabelTexts(*bottom)) {
      for (const TDrawnText& up : TickLabelTexts(*left)) {
        if (up.Box.adjusted(-gap, -gap, gap, gap).intersects(along.Box)) {
          lower = std::max(lower, up.Box.bottom() + gap - along.Box.top() + 1);
        }
      }
    }
    if (lower > 0) {
      bottom->setTickLabelPadding(bottom->tickLabelPadding() + lower);
      changed = true;
    }
    for (QCPAxis* axis : {bottom, left}) {
      const std::vector<TDrawnText> labels = TickLabelTexts(*axis);
      bool meet = false;
      for (std::size_t i = 1; i < labels.size(); ++i) {
        meet = meet || labels[i].Box.adjusted(-gap, -gap, gap, gap).intersects(labels[i - 1].Box);
      }
      const int count = axis->ticker()->tickCount();
      if (meet && count > 1) {
        axis->ticker()->setTickCount(count - 1);
        changed = true;
      }
      // The labels at the ends stand out past the data area by up to half
      // their size: the margins on the sides no axis takes make room.
      for (const TDrawnText& label : labels) {
        least.setRight(std::max(least.right(), label.Box.right() - inner.right() + 1));
        least.setTop(std::max(least.top(), inner.top() - label.Box.top() + 1));
      }
    }
    if (least != panel->minimumMargins()) {
      panel->setMinimumMargins(least);
      changed = true;
    }
  }
  return changed;
}

bool TPlotView::TextsFit() const {
  const std::vector<TDrawnText> texts = DrawnTexts(*this);
  std::vector<plot::TTextBox> boxes;
  boxes.reserve(texts.size());
  for (const TDrawnText& text : texts) {
    boxes.push_back({ToPixelRect(text.Box), ToPixelRect(text.Area)});
  }
  return !plot::FindTextFault(boxes, ToPixelRect(viewport()));
}

void TPlotView::PlaceLegend(QCPAxisRect* panel, QCPLegend* legend, int column,
                            std::span<const plot::TCorner> preferred) {
  // Measured as it would stand in a corner: one column of entries.
  QCPLayoutInset* inset = panel->insetLayout();
  const bool inside = legend->layout() == inset;
  if (!inside) {
    legend->setWrap(0);
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst);
  }
  const QSize size = legend->minimumOuterSizeHint();
  const auto corner = plot::FreeLegendCorner(ToPixelRect(panel->rect()), size.width(),
                                             size.height(), 0, DrawnPixels(panel), preferred);
  if (corner) {
    if (!inside) {
      Legends_->take(legend);
      Legends_->addElement(0, column, LegendPlaces_[column]);
      FitLegendColumns();
      inset->addElement(legend, AlignmentOf(*corner));
    }
    for (int i = 0; i < inset->elementCount(); ++i) {
      if (inset->elementAt(i) == legend) {
        inset->setInsetAlignment(i, AlignmentOf(*corner));
      }
    }
    legend->setMargins(QMargins(LegendInset, LegendInset, LegendInset, LegendInset));
    updateLayout();
    // Where it now lies, exactly (moved inside from below, the panel has
    // grown), it must touch nothing still.
    if (!plot::TouchesDrawn(ToPixelRect(legend->outerRect()), DrawnPixels(panel))) {
      return;
    }
  }
  // Below the panels, the cobweb's on the left.
  if (legend->layout() == inset) {
    inset->take(legend);
  }
  if (legend->layout() != Legends_) {
    Legends_->take(LegendPlaces_[column]);
    Legends_->addElement(0, column, legend);
  }
  FitLegendColumns();
  updateLayout();
}

void TPlotView::FitLegendColumns() {
  // Up to three entries to a row, as many as the width holds, the legends'
  // columns sharing it by what they ask; a legend alone keeps to its width
  // on its side, its empty neighbour taking the rest.
  std::vector<QCPLegend*> legends;
  std::vector<int> columnOf;
  std::vector<plot::TLegendEntries> entries;
  for (int column = 0; column < PanelCount; ++column) {
    if (auto* legend = qobject_cast<QCPLegend*>(Legends_->element(0, column))) {
      plot::TLegendEntries widths;
      // A legend in rows holds empty cells after its last entry.
      for (int j = 0; j < legend->itemCount(); ++j) {
        if (const QCPAbstractLegendItem* item = legend->item(j)) {
          widths.Widths.push_back(item->minimumOuterSizeHint().width());
        }
      }
      widths.Spacing = legend->columnSpacing();
      widths.Frame = legend->margins().left() + legend->margins().right();
      legends.push_back(legend);
      columnOf.push_back(column);
      entries.push_back(std::move(widths));
    }
  }
  const QMargins outer = plotLayout()->margins();
  const double width = viewport().width() - outer.left() - outer.right();
  const double gap = Legends_->columnSpacing();
  const std::vector<int> columns = plot::LegendColumns(entries, gap, width, LegendColumnsBelow);
  double taken = 0;
  for (int column = 0; column < PanelCount; ++column) {
    Legends_->setColumnStretchFactor(column, 1);
  }
  for (std::size_t i = 0; i < legends.size(); ++i) {
    legends[i]->setWrap(columns[i]);
    legends[i]->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    const double legendWidth = std::max(plot::LegendWidth(entries[i], columns[i]), 1.0);
    Legends_->setColumnStretchFactor(columnOf[i], legendWidth);
    taken += legendWidth;
  }
  if (legends.size() == 1) {
    Legends_->setColumnStretchFactor(1 - columnOf[0], std::max(width - gap - taken, 1.0));
  }
}
