// The plot's parts and their set-up: the layout of the titles, the panels,
// the row of legends below them and the caption, and which of them a
// picture holds; each panel's plottables in their colours and shapes, and
// its legend.

#include <initializer_list>
#include <tuple>

#include "plot/palette.h"
#include "window/plot_ticks.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"

namespace window {

namespace {

const QColor PathColour = ToQColor(plot::PathColour);
const QColor StartColour = ToQColor(plot::StartColour);
const QColor IntervalColour = ToQColor(plot::IntervalColour);
const QColor DiagonalColour = ToQColor(plot::DiagonalColour);
const QColor DeviationColour = ToQColor(plot::DeviationColour);
const QColor ZeroColour = ToQColor(plot::ZeroColour);
const QColor ToleranceColour = ToQColor(plot::ToleranceColour);
// Grid lines stay well behind the data.
const QColor GridColour(0, 0, 0, 30);
const QColor ZeroLineColour(0, 0, 0, 70);
// The row of the legends below the panels keeps this far from the
// picture's sides, as the title and the caption do, and half as far from
// its bottom.
constexpr int LegendsRowMargin = 12;

QCPGraph* AddGraph(QCPAxisRect* rect, const QString& name, const QPen& pen) {
  QCPGraph* graph =
      rect->parentPlot()->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
  graph->setName(name);
  graph->setPen(pen);
  return graph;
}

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
  if (legend->layout() == nullptr) {
    rect->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignRight);
  }
  legend->setVisible(true);
  legend->setBrush(QColor(255, 255, 255, 235));
  legend->setBorderPen(QPen(QColor(0, 0, 0, 90), 1));
  return legend;
}

}  // namespace

const QColor TPlotView::CurveColour = ToQColor(plot::CurveColour);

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
  // Apart from the picture's edges as the title and the caption are.
  Legends_->setMargins(QMargins(LegendsRowMargin, 0, LegendsRowMargin, LegendsRowMargin / 2));
  plotLayout()->addElement(2, 0, Legends_);
  for (int column = 0; column < PanelColumns; ++column) {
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
  LabelPadding_ = cobweb->axis(QCPAxis::atBottom)->labelPadding();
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
  LegendMarginsBelow_ = Parts_.CobwebLegend->margins();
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

void TPlotView::ArrangeParts(const plot::TPictureParts& parts) {
  if (parts == Arranged_) {
    return;
  }
  Arranged_ = parts;
  // The panels shown fill the columns from the left, the cobweb's first.
  for (QCPLayoutElement* element : std::initializer_list<QCPLayoutElement*>{
           CobwebTitle_, Parts_.Cobweb, ConvergenceTitle_, Parts_.Convergence}) {
    if (element->layout() == Panels_) {
      Panels_->take(element);
    }
  }
  Panels_->simplify();
  int column = 0;
  for (const auto& [title, panel, shown] :
       {std::tuple{CobwebTitle_, Parts_.Cobweb, plot::ShowsCobweb(parts.Panels)},
        std::tuple{ConvergenceTitle_, Parts_.Convergence, plot::ShowsDeviation(parts.Panels)}}) {
    // Out of the layout, a panel would still be drawn where it last stood.
    title->setVisible(shown);
    panel->setVisible(shown);
    if (shown) {
      Panels_->addElement(0, column, title);
      Panels_->addElement(1, column, panel);
      ++column;
    }
  }
  if (!parts.Caption && Caption_->layout() == plotLayout()) {
    plotLayout()->take(Caption_);
    plotLayout()->simplify();
  } else if (parts.Caption && Caption_->layout() == nullptr) {
    plotLayout()->addElement(3, 0, Caption_);
    plotLayout()->setRowStretchFactor(3, 0.01);
  }
  Caption_->setVisible(parts.Caption);
  // The panels change size though the viewport does not: what is drawn is
  // computed for them anew.
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
}

}  // namespace window
