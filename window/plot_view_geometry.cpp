// What the plot draws for its views: the curve, the diagonal, the fixed
// points and the interval cut to the cobweb's view, and the shown path and
// deviations as reduced to the panels' pixels (plot_view_reduction.cpp);
// recomputed when a view, the layout's size, the cut or the resolution
// changes.

#include <limits>
#include <vector>

#include "equation/equation_command.h"
#include "plot/map_plot.h"
#include "plot/tolerance_entry.h"
#include "window/plot_view.h"
#include "window/qcp_data.h"
#include "window/qt_text.h"

namespace window {

namespace {

// Points per branch of the curve, in each of its two samplings: enough for
// a smooth curve on any screen.
constexpr int CurveSamples = 600;
// Points across the box for the curve of a map of the user's, which the
// sampling refines where it is steep.
constexpr int MapSamples = 1200;

// The pieces of a map's curve in one polyline, parted by a NaN, which breaks
// the line there.
std::vector<plot::TPoint> Joined(const std::vector<std::vector<plot::TPoint>>& branches) {
  std::vector<plot::TPoint> joined;
  for (const std::vector<plot::TPoint>& branch : branches) {
    if (!joined.empty()) {
      joined.push_back(
          {(joined.back().X + branch.front().X) / 2, std::numeric_limits<double>::quiet_NaN()});
    }
    joined.insert(joined.end(), branch.begin(), branch.end());
  }
  return joined;
}

// The interval shaded across the box, when the run has one there.
std::vector<plot::TPoint> IntervalShade(const rootfinder::TIterationRecord& run,
                                        const plot::TBox& box) {
  const auto range = plot::IntervalIn(run.Input, box);
  if (!range || !run.Begun) {
    return {};
  }
  return {{range->Lower, box.Y.Lower},
          {range->Lower, box.Y.Upper},
          {range->Upper, box.Y.Upper},
          {range->Upper, box.Y.Lower},
          {range->Lower, box.Y.Lower}};
}

}  // namespace

void TPlotView::UpdateGeometry() {
  // The panels' sizes in pixels, which thinning the markers needs, as the
  // next drawing will have them.
  updateLayout();
  if (viewport().size() != GeometryViewport_) {
    GeometryViewport_ = viewport().size();
    CobwebDirty_ = true;
    ConvergenceDirty_ = true;
  }
  // A panel a picture leaves out is recomputed once it is shown again.
  if (CobwebDirty_ && Parts_.Cobweb->visible()) {
    UpdateCobweb();
  }
  if (ConvergenceDirty_ && Parts_.Convergence->visible()) {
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

void TPlotView::LayOutFor(QSize size, const plot::TPictureParts& parts) {
  // A new size or other parts have what is drawn recomputed.
  ArrangeParts(size.isEmpty() ? plot::TPictureParts{} : parts);
  setViewport(size.isEmpty() ? ScreenViewport() : QRect(QPoint(0, 0), size));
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
    // The map the steps follow, sampled as the run steps; its pieces, any
    // number of them, go into one graph.
    const equation::TEquationRun& equation = *Press_->Equation;
    SetPoints(Parts_.CurveBranches[0],
              Joined(plot::MapBranches([&equation](double x) { return equation.Next(x); }, box,
                                       MapSamples)));
    SetPoints(Parts_.CurveBranches[1], {});
    SetPoints(Parts_.FixedPoints, {});
  }
  SetPoints(Parts_.Diagonal, plot::DiagonalIn(box));
  SetPoints(Parts_.Interval, IntervalShade(*Run_, box));
  const TReductionInputs inputs = ReductionInputs();
  SetPoints(Parts_.Path, ReducedPath(inputs).get());
  // The start stays marked with no step shown.
  SetPoints(Parts_.Start, plot::StartIn(Run_->Steps, box));
  UpdatePinPaths(inputs);
  UpdateIterateCandidates();
}

void TPlotView::UpdateConvergence() {
  ConvergenceDirty_ = false;
  const plot::TRange stepsView = ToRange(Parts_.Convergence->axis(QCPAxis::atBottom)->range());
  const plot::TRange deviationsView = ToRange(Parts_.Convergence->axis(QCPAxis::atLeft)->range());
  // A long run is drawn as its pixels show it; QCustomPlot's own sampling
  // would join the pieces of what it is given.
  const TReductionInputs inputs = ReductionInputs();
  const std::shared_future<TReducedDeviations> kept = ReducedDeviations(inputs);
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
  UpdatePinDeviations(inputs);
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

}  // namespace window
