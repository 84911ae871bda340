// Where the legends stand: each in a corner of its panel where nothing is
// drawn, else in the row below the panels, as many entries to a row as the
// width holds; placed again after every layout, with the texts fitted to
// their room first (plot_view_texts.cpp).

#include <QScopedValueRollback>
#include <algorithm>
#include <tuple>
#include <vector>

#include "plot/legend.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"

namespace window {

namespace {

// A legend's gap to the panel's edge, in pixels.
constexpr int LegendInset = 6;
// A legend below its panel has at most this many entries to a row.
constexpr int LegendColumnsBelow = 3;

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

}  // namespace

void TPlotView::PlaceLegends() {
  // Placing a legend lays the plot out again, which comes back here.
  if (PlacingLegends_) {
    return;
  }
  const QScopedValueRollback<bool> placing(PlacingLegends_, true);
  // The iterates' names take a row under the cobweb's tick labels where the
  // room holds it with every other text: where the layout's least height
  // (its texts' and the panels' margins') exceeds the viewport, the row
  // goes, and with it the names.
  NamesRow_ = Run_->Begun;
  LayOutTexts();
  if (NamesRow_ && plotLayout()->minimumOuterSizeHint().height() > viewport().height()) {
    NamesRow_ = false;
    LayOutTexts();
  }
}

void TPlotView::LayOutTexts() {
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
  // A panel a picture leaves out keeps its legend inside it, hidden with it.
  const bool cobweb = Parts_.Cobweb->visible();
  const bool convergence = Parts_.Convergence->visible();
  for (const auto& [panel, legend, column] : {std::tuple{Parts_.Cobweb, Parts_.CobwebLegend, 0},
                                              {Parts_.Convergence, Parts_.ConvergenceLegend, 1}}) {
    if (!panel->visible() && legend->layout() == Legends_) {
      Legends_->take(legend);
      Legends_->addElement(0, column, LegendPlaces_[column]);
      panel->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignRight);
      FitLegendColumns();
      updateLayout();
    }
  }
  for (int pass = 0; pass < 3; ++pass) {
    if (cobweb) {
      PlaceLegend(Parts_.Cobweb, Parts_.CobwebLegend, 0, CobwebCorners);
    }
    if (convergence) {
      PlaceLegend(Parts_.Convergence, Parts_.ConvergenceLegend, 1, ConvergenceCorners);
    }
    bool thinned = false;
    for (int fit = 0; fit < 8 && FitTicks(); ++fit) {
      updateLayout();
      thinned = true;
    }
    if (!thinned) {
      break;
    }
  }
  // The iterates' names last, in the room the ticks and legends leave.
  PlaceIterateLabels();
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
  legend->setMargins(LegendMarginsBelow_);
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
  for (int column = 0; column < PanelColumns; ++column) {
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
  const double width = viewport().width() - outer.left() - outer.right() -
                       Legends_->margins().left() - Legends_->margins().right();
  const double gap = Legends_->columnSpacing();
  const std::vector<int> columns = plot::LegendColumns(entries, gap, width, LegendColumnsBelow);
  double taken = 0;
  for (int column = 0; column < PanelColumns; ++column) {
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

plot::TDrawnPixels TPlotView::DrawnPixels(const QCPAxisRect* panel) const {
  plot::TDrawnPixels drawn;
  drawn.MarkerRadius = 0;
  drawn.LineHalfWidth = 0;
  for (QCPAbstractPlottable* plottable : panel->plottables()) {
    if (!plottable->visible() || plottable->pen().style() == Qt::NoPen) {
      if (auto* graph = qobject_cast<QCPGraph*>(plottable);
          graph == nullptr || graph->scatterStyle().isNone()) {
        continue;
      }
    }
    if (auto* graph = qobject_cast<QCPGraph*>(plottable)) {
      std::vector<plot::TPoint> pixels = PixelsOf(*graph);
      if (!graph->scatterStyle().isNone()) {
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

}  // namespace window
