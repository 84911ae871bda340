// The runs pinned on the plot: each pin's path and start on the cobweb
// diagram and its deviations on the other panel, in its own colour and
// dashes, named in both legends; drawn under the shown run, cut to the views
// and reduced to the panels' pixels as the shown run is.

#include <QList>
#include <algorithm>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "plot/palette.h"
#include "plot/pins.h"
#include "plot/reduce.h"
#include "window/plot_view.h"
#include "window/plot_view_kept.h"
#include "window/qcp_data.h"
#include "window/qt_text.h"

namespace window {

namespace {

// A pin of more steps than this is reduced on a thread of its own, beside
// the other pins; a shorter one costs less than starting a thread.
constexpr std::size_t StepsOnAThread = 4096;

using TPoints = std::vector<plot::TPoint>;
using TSteps = std::span<const rootfinder::TIterationStep>;

// The result of compute, now or on a thread of its own for a long pin.
template <class TCompute>
std::shared_future<TPoints> Reduced(std::size_t steps, TCompute compute) {
  if (steps > StepsOnAThread) {
    return std::async(std::launch::async, std::move(compute)).share();
  }
  return Ready(compute());
}

// A pin's reductions are kept by the layout alone: it shows all its steps
// whatever the step control shows of the shown run.
template <std::size_t Size>
std::array<double, Size> PinKey(std::array<double, Size> key) {
  key[0] = 0;
  return key;
}

TPoints PinPath(TSteps steps, const plot::TBox& box, const plot::TPixelGrid& grid) {
  return plot::ReducePath(plot::CobwebPath(steps, box), grid);
}

TPoints PinDeviations(TSteps steps, plot::TRange stepsView, plot::TRange deviationsView,
                      double margin, const plot::TPixelGrid& grid) {
  return plot::ReduceSeries(plot::ConvergenceSeries(steps, stepsView, deviationsView, margin).Line,
                            grid)
      .Line;
}

QPen PinPen(const plot::TPinStyle& style) {
  QPen pen(ToQColor(style.Colour), 2);
  pen.setDashPattern(QList<qreal>(style.Dashes.begin(), style.Dashes.end()));
  return pen;
}

}  // namespace

void TPlotView::SetUpRunLayer() {
  // The pins are drawn on the main layer, over the curve, the diagonal and
  // the interval; the shown run over them.
  addLayer(QStringLiteral("run"), layer(QStringLiteral("main")), limAbove);
  for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
           Parts_.Path, Parts_.Start, Parts_.FixedPoints, Parts_.Deviations, Parts_.DeviationMarks,
           Parts_.DeviationDots, Parts_.Zeros}) {
    plottable->setLayer(QStringLiteral("run"));
  }
}

plot::TPinOutcome TPlotView::PinShown() {
  const plot::TPinOutcome outcome = Pins_.Pin(Press_);
  if (outcome != plot::TPinOutcome::Pinned) {
    return outcome;
  }
  const QPen pen = PinPen(plot::PinStyles[PinDrawings_.size()]);
  QCPAxisRect* cobweb = Parts_.Cobweb;
  QCPAxisRect* convergence = Parts_.Convergence;
  TPinDrawing& pin = PinDrawings_.emplace_back();
  pin.Parts.Path = new QCPCurve(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  pin.Parts.Path->setPen(pen);
  // The start a disc in the pin's colour, told from the shown run's square.
  pin.Parts.Start = addGraph(cobweb->axis(QCPAxis::atBottom), cobweb->axis(QCPAxis::atLeft));
  pin.Parts.Start->setPen(Qt::NoPen);
  pin.Parts.Start->setLineStyle(QCPGraph::lsNone);
  pin.Parts.Start->setScatterStyle(
      QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1.5), QBrush(pen.color()), 9));
  pin.Parts.Deviations =
      addGraph(convergence->axis(QCPAxis::atBottom), convergence->axis(QCPAxis::atLeft));
  pin.Parts.Deviations->setPen(pen);
  // Reduced as it is drawn, it needs no sampling of QCustomPlot's.
  pin.Parts.Deviations->setAdaptiveSampling(false);
  NamePins();
  CobwebDirty_ = true;
  ConvergenceDirty_ = true;
  return outcome;
}

void TPlotView::UnpinAll() {
  for (const TPinDrawing& pin : PinDrawings_) {
    pin.Parts.Path->removeFromLegend(Parts_.CobwebLegend);
    pin.Parts.Deviations->removeFromLegend(Parts_.ConvergenceLegend);
    for (QCPAbstractPlottable* plottable : std::initializer_list<QCPAbstractPlottable*>{
             pin.Parts.Path, pin.Parts.Start, pin.Parts.Deviations}) {
      removePlottable(plottable);
    }
  }
  PinDrawings_.clear();
  Pins_.Clear();
}

void TPlotView::NamePins() {
  const auto presses = Pins_.Presses();
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    const QString name = ToQString(plot::FormatPinName(i + 1, *presses[i], *Press_, Separator_));
    const TPinParts& parts = PinDrawings_[i].Parts;
    for (const auto& [plottable, legend] :
         {std::pair<QCPAbstractPlottable*, QCPLegend*>{parts.Path, Parts_.CobwebLegend},
          {parts.Deviations, Parts_.ConvergenceLegend}}) {
      plottable->setName(name);
      plottable->removeFromLegend(legend);
      plottable->addToLegend(legend);
    }
  }
}

void TPlotView::UpdatePinPaths(const TReductionInputs& inputs) {
  const auto presses = Pins_.Presses();
  std::vector<std::shared_future<TPoints>> paths;
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    const TSteps steps = presses[i]->Run.Steps;
    paths.push_back(PinDrawings_[i].Paths.Get(PinKey(inputs.PathKey), [&] {
      return Reduced(steps.size(), [press = presses[i], box = inputs.Box, grid = inputs.PathGrid] {
        return PinPath(press->Run.Steps, box, grid);
      });
    }));
  }
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    SetPoints(PinDrawings_[i].Parts.Path, paths[i].get());
    SetPoints(PinDrawings_[i].Parts.Start, plot::StartIn(presses[i]->Run.Steps, inputs.Box));
  }
}

void TPlotView::UpdatePinDeviations(const TReductionInputs& inputs) {
  const auto presses = Pins_.Presses();
  std::vector<std::shared_future<TPoints>> series;
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    const TSteps steps = presses[i]->Run.Steps;
    series.push_back(PinDrawings_[i].Deviations.Get(PinKey(inputs.DeviationsKey), [&] {
      return Reduced(steps.size(), [press = presses[i], inputs, margin = Margin_] {
        return PinDeviations(press->Run.Steps, inputs.StepsView, inputs.DeviationsView, margin,
                             inputs.DeviationsGrid);
      });
    }));
  }
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    SetPoints(PinDrawings_[i].Parts.Deviations, series[i].get());
  }
}

void TPlotView::ReducePinsAhead(const std::vector<TReductionInputs>& layouts,
                                const plot::TPictureParts& parts) {
  // Every layout of the same views cuts a pin alike: a pin is cut once, on
  // a thread, and reduced for each layout not kept on a thread of its own.
  if (layouts.empty()) {
    return;
  }
  const TReductionInputs& first = layouts.front();
  const auto sameCut = [&first](const TReductionInputs& inputs) {
    return std::equal(inputs.PathKey.begin() + 1, inputs.PathKey.begin() + PathReduced,
                      first.PathKey.begin() + 1) &&
           std::equal(inputs.DeviationsKey.begin() + 1,
                      inputs.DeviationsKey.begin() + DeviationsReduced,
                      first.DeviationsKey.begin() + 1);
  };
  const auto presses = Pins_.Presses();
  for (std::size_t i = 0; i < PinDrawings_.size(); ++i) {
    TPinDrawing& pin = PinDrawings_[i];
    std::vector<const TReductionInputs*> paths;
    std::vector<const TReductionInputs*> deviations;
    for (const TReductionInputs& inputs : layouts) {
      if (sameCut(inputs) && plot::ShowsCobweb(parts.Panels) &&
          !pin.Paths.Contains(PinKey(inputs.PathKey))) {
        paths.push_back(&inputs);
      }
      if (sameCut(inputs) && plot::ShowsDeviation(parts.Panels) &&
          !pin.Deviations.Contains(PinKey(inputs.DeviationsKey))) {
        deviations.push_back(&inputs);
      }
    }
    const std::shared_ptr<const equation::TPress> press = presses[i];
    if (!paths.empty()) {
      const auto path = std::async(std::launch::async, [press, box = first.Box] {
                          return plot::CobwebPath(press->Run.Steps, box);
                        }).share();
      for (const TReductionInputs* inputs : paths) {
        pin.Paths.Put(PinKey(inputs->PathKey),
                      std::async(std::launch::async, [path, grid = inputs->PathGrid] {
                        return plot::ReducePath(path.get(), grid);
                      }).share());
      }
    }
    if (!deviations.empty()) {
      const auto line = std::async(std::launch::async, [press, first, margin = Margin_] {
                          return plot::ConvergenceSeries(press->Run.Steps, first.StepsView,
                                                         first.DeviationsView, margin)
                              .Line;
                        }).share();
      for (const TReductionInputs* inputs : deviations) {
        pin.Deviations.Put(PinKey(inputs->DeviationsKey),
                           std::async(std::launch::async, [line, grid = inputs->DeviationsGrid] {
                             return plot::ReduceSeries(line.get(), grid).Line;
                           }).share());
      }
    }
  }
}

}  // namespace window
