#include "window/plot_view.h"

#include <QAccessible>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "equation/analysis.h"
#include "plot/caption.h"
#include "plot/map_plot.h"
#include "plot/step_texts.h"
#include "window/plot_accessible.h"
#include "window/qt_text.h"

// The plot's jobs stand in files of their own: its parts and their set-up
// (plot_view_parts.cpp), the views and the mouse (plot_view_views.cpp), what
// is drawn for the views (plot_view_geometry.cpp) and its reduction to the
// panels' pixels (plot_view_reduction.cpp), the legends' places
// (plot_view_legends.cpp) and the texts fitted to their room
// (plot_view_texts.cpp). Here: the run shown, its steps, and its texts.

namespace window {

namespace {

// The analysis of a map of the user's stands in the caption two entries to
// a line.
constexpr std::size_t AnalysisEntriesPerLine = 2;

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
  SetUpInteractions();
}

void TPlotView::ShowRun(std::shared_ptr<const rootfinder::TIterationRecord> record,
                        const rootfinder::TDecimalSeparator& separator) {
  Run_ = std::move(record);
  ReducedPaths_.Clear();
  ReducedDeviations_.Clear();
  Separator_ = separator;
  ShownSteps_ = StepCount();
  const bool builtIn = plot::DrawsBuiltInEquation(*Run_);
  CobwebFit_ = plot::FitCobweb(
      Run_->Input, Run_->Steps,
      builtIn ? plot::TCobwebTarget::BuiltInFixedPoint : plot::TCobwebTarget::LastIterate);
  // A map of the user's names its formula and the map the steps follow, and
  // has no fixed points known beforehand.
  CobwebTitle_->setText(ToQString(plot::FormatCobwebTitle(Run_->Equation.get())));
  Parts_.CurveBranches[0]->setName(ToQString(plot::MapCurveName(Run_->Equation.get())));
  for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
           Parts_.CurveBranches[0], Parts_.Diagonal, Parts_.FixedPoints, Parts_.Interval,
           Parts_.Path, Parts_.Start}) {
    plottable->removeFromLegend(Parts_.CobwebLegend);
    if (builtIn || plottable != Parts_.FixedPoints) {
      plottable->addToLegend(Parts_.CobwebLegend);
    }
  }
  AnalysisLines_.clear();
  if (Run_->Equation != nullptr && Run_->Begun) {
    const std::vector<std::string> lines = equation::FormatAnalysis(
        equation::AnalyseConvergence(Run_->Equation->Phi, Run_->Input, Run_->Steps), separator);
    for (std::size_t i = 0; i < lines.size(); i += AnalysisEntriesPerLine) {
      std::string line = lines[i];
      for (std::size_t j = i + 1; j < std::min(lines.size(), i + AnalysisEntriesPerLine); ++j) {
        line += "; ";
        line += lines[j];
      }
      AnalysisLines_.push_back(std::move(line));
    }
  }
  ConvergenceFit_ = plot::FitConvergence(Run_->Steps, Run_->Input.Tolerance);
  RunTitle_->setText(ToQString(plot::FormatShownTitle(*Run_, ShownSteps_, separator)));
  // The zero marker and the tolerance are in the legend only when there is
  // one to show.
  if (ConvergenceFit_.HasZero) {
    Parts_.Zeros->addToLegend(Parts_.ConvergenceLegend);
  } else {
    Parts_.Zeros->removeFromLegend(Parts_.ConvergenceLegend);
  }
  const double tolerance = Run_->Input.Tolerance;
  if (tolerance > 0 && std::isfinite(tolerance)) {
    Parts_.Tolerance->setName(
        ToQString("допуск ε = " + rootfinder::FormatGeneral(tolerance, separator)));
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
  std::string caption;
  if (Run_->Equation != nullptr) {
    caption = plot::FormatShownRateText(*Run_, ShownSteps_, Separator_);
    if (const std::string note = plot::FormatMapNote(*Run_->Equation, Separator_); !note.empty()) {
      caption += '\n';
      caption += note;
    }
    for (const std::string& line : AnalysisLines_) {
      caption += '\n';
      caption += line;
    }
  } else {
    caption = plot::FormatShownRateText(*Run_, ShownSteps_, Separator_);
  }
  for (const std::string& note : plot::FormatClampNotes(CobwebFit_, ConvergenceFit_, Separator_)) {
    caption += '\n';
    caption += note;
  }
  if (ConvergenceFit_.ZeroTail) {
    caption += '\n';
    caption += plot::FormatZeroTailNote(*ConvergenceFit_.ZeroTail);
  }
  if (const std::string steps = plot::FormatStepNote(ShownSteps_, StepCount()); !steps.empty()) {
    caption += '\n';
    caption += steps;
  }
  Caption_->setText(ToQString(caption));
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
  return panel == 0 ? CobwebTitle_->outerRect().united(Parts_.Cobweb->outerRect())
                    : ConvergenceTitle_->outerRect().united(Parts_.Convergence->outerRect());
}

}  // namespace window
