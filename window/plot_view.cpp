#include "window/plot_view.h"

#include <QAccessible>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/caption.h"
#include "plot/map_plot.h"
#include "plot/step_texts.h"
#include "plot/tolerance_entry.h"
#include "window/plot_accessible.h"
#include "window/qt_text.h"

// The plot's jobs stand in files of their own: its parts and their set-up
// (plot_view_parts.cpp), the views and the mouse (plot_view_views.cpp), what
// is drawn for the views (plot_view_geometry.cpp) and its reduction to the
// panels' pixels (plot_view_reduction.cpp), the legends' places
// (plot_view_legends.cpp), the texts fitted to their room
// (plot_view_texts.cpp), the names of the iterates under the cobweb's
// axis (plot_view_labels.cpp), the drag of the start marker
// (plot_view_start.cpp) and the runs pinned (plot_view_pins.cpp). Here: the
// run shown, its steps, and its texts.

namespace window {

namespace {

// Screen readers see the plot's panels as children of its own.
QAccessibleInterface* PlotAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TPlotView::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType()) {
    auto* plot = static_cast<TPlotView*>(object);
    return NewChartAccessible(*plot, *plot);
  }
  return nullptr;
}

}  // namespace

TPlotView::TPlotView(QWidget* parent) : QCustomPlot(parent) {
  static const bool AccessibleFactoryInstalled =
      (QAccessible::installFactory(&PlotAccessibleFactory), true);
  static_cast<void>(AccessibleFactoryInstalled);
  setAccessibleName(QStringLiteral("График итераций"));
  setAutoAddPlottableToLegend(false);
  setMinimumSize(480, 300);
  SetUpLayout();
  SetUpCobweb();
  SetUpConvergence();
  SetUpRunLayer();
  SetUpInteractions();
}

void TPlotView::ShowRun(std::shared_ptr<const equation::TPress> press,
                        const rootfinder::TDecimalSeparator& separator, TViews views) {
  Press_ = std::move(press);
  Run_ = {Press_, &Press_->Run};
  ReducedPaths_.Clear();
  ReducedDeviations_.Clear();
  IteratesInColumns_.Clear();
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
  // The pins' entries after the shown run's, named against its equation.
  NamePins();
  UpdateCaption();
  if (views == TViews::Fitted) {
    FitViews();
  }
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
  // In the widget's coordinates, the layout's magnified by the screen scale.
  const QRect laidOut =
      panel == 0 ? CobwebTitle_->outerRect().united(Parts_.Cobweb->outerRect())
                 : ConvergenceTitle_->outerRect().united(Parts_.Convergence->outerRect());
  return ScreenScale_ == 1 ? laidOut
                           : QRectF(QPointF(laidOut.topLeft()) * ScreenScale_,
                                    QSizeF(laidOut.size()) * ScreenScale_)
                                 .toAlignedRect();
}

}  // namespace window
