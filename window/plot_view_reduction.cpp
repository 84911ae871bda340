// The shown path and deviations reduced to what the panels' pixels can show
// (plot/reduce.h), and the reductions kept for the last few views and pixel
// grids: a picture's layout and the screen's again then cost what their
// pixels hold. The save dialog's layouts are reduced ahead, side by side.

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "plot/reduce.h"
#include "window/plot_view.h"
#include "window/plot_view_kept.h"
#include "window/qcp_data.h"

namespace window {

namespace {

// The pixel grid a panel is drawn on, at resolution device pixels per pixel
// of the layout, with room beyond its sides for the widest pen.
plot::TPixelGrid GridOf(const QCPAxisRect& rect, double resolution) {
  const QCPAxis* x = rect.axis(QCPAxis::atBottom);
  const QCPAxis* y = rect.axis(QCPAxis::atLeft);
  return {
      ToRange(x->range()),        ToRange(y->range()), rect.width() * resolution,
      rect.height() * resolution, 8 * resolution,      y->scaleType() == QCPAxis::stLogarithmic};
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

// Whether a layout's inputs join those listed to be reduced ahead: only what
// is reduced from the first listed layout's path or series is, once; any
// other layout is reduced when it is laid out. So its key must begin as the
// first listed one's, and be none of theirs.
template <class TInputs, std::size_t Size>
bool JoinsAhead(const std::vector<TInputs>& listed, const TInputs& inputs,
                std::array<double, Size> TInputs::*key, std::size_t reduced) {
  const auto same = [&](const TInputs& other, std::size_t count) {
    return std::memcmp((inputs.*key).data(), (other.*key).data(), count * sizeof(double)) == 0;
  };
  return (listed.empty() || same(listed.front(), reduced)) &&
         std::none_of(listed.begin(), listed.end(),
                      [&](const TInputs& other) { return same(other, Size); });
}

}  // namespace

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

std::shared_future<std::vector<plot::TPoint>> TPlotView::ReducedPath(
    const TReductionInputs& inputs) {
  return ReducedPaths_.Get(inputs.PathKey, [&] {
    return Ready(plot::ReducePath(plot::CobwebPath(Shown(), inputs.Box), inputs.PathGrid));
  });
}

std::shared_future<TPlotView::TReducedDeviations> TPlotView::ReducedDeviations(
    const TReductionInputs& inputs) {
  return ReducedDeviations_.Get(inputs.DeviationsKey, [&] {
    const auto series =
        plot::ConvergenceSeries(Shown(), inputs.StepsView, inputs.DeviationsView, Margin_);
    return Ready(TReducedDeviations{
        plot::ReduceSeries(series.Line, inputs.DeviationsGrid, inputs.MarkerDiameter),
        plot::ThinOut(series.Zeros, inputs.ZeroGap)});
  });
}

void TPlotView::PrepareLayouts(std::span<const QSize> sizes, const plot::TPictureParts& parts) {
  // The inputs of each layout not kept yet, laid out as LayOutFor would
  // before it reduces; the path and the deviations, the same in every
  // layout of the same views, are computed once for all of them.
  const QRect before = viewport();
  const plot::TPictureParts arranged = Arranged_;
  ArrangeParts(parts);
  std::vector<TReductionInputs> paths;
  std::vector<TReductionInputs> deviations;
  std::vector<TReductionInputs> all;
  for (const QSize size : sizes) {
    setViewport(size.isEmpty() ? ScreenViewport() : QRect(QPoint(0, 0), size));
    updateLayout();
    const TReductionInputs inputs = ReductionInputs();
    all.push_back(inputs);
    if (plot::ShowsCobweb(parts.Panels) && !ReducedPaths_.Contains(inputs.PathKey) &&
        JoinsAhead(paths, inputs, &TReductionInputs::PathKey, PathReduced)) {
      paths.push_back(inputs);
    }
    if (plot::ShowsDeviation(parts.Panels) && !ReducedDeviations_.Contains(inputs.DeviationsKey) &&
        JoinsAhead(deviations, inputs, &TReductionInputs::DeviationsKey, DeviationsReduced)) {
      deviations.push_back(inputs);
    }
  }
  setViewport(before);
  ArrangeParts(arranged);
  // The reductions go on while the layouts are tried: each is waited for
  // when it is drawn.
  ReducePathsAhead(paths);
  ReduceDeviationsAhead(deviations);
  ReducePinsAhead(all, parts);
}

void TPlotView::ReducePathsAhead(const std::vector<TReductionInputs>& layouts) {
  if (layouts.empty()) {
    return;
  }
  // The views are the same in every layout, and so is what is reduced.
  const auto path = std::make_shared<const std::vector<plot::TPoint>>(
      plot::CobwebPath(Shown(), layouts.front().Box));
  for (const TReductionInputs& inputs : layouts) {
    ReducedPaths_.Put(inputs.PathKey,
                      std::async(std::launch::async, [path, grid = inputs.PathGrid] {
                        return plot::ReducePath(*path, grid);
                      }).share());
  }
}

void TPlotView::ReduceDeviationsAhead(const std::vector<TReductionInputs>& layouts) {
  if (layouts.empty()) {
    return;
  }
  const auto series = std::make_shared<const plot::TConvergenceSeries>(plot::ConvergenceSeries(
      Shown(), layouts.front().StepsView, layouts.front().DeviationsView, Margin_));
  for (const TReductionInputs& inputs : layouts) {
    ReducedDeviations_.Put(
        inputs.DeviationsKey,
        std::async(std::launch::async, [series, inputs] {
          return TReducedDeviations{
              plot::ReduceSeries(series->Line, inputs.DeviationsGrid, inputs.MarkerDiameter),
              plot::ThinOut(series->Zeros, inputs.ZeroGap)};
        }).share());
  }
}

double TPlotView::Resolution() const {
  return Resolution_ > 0 ? Resolution_ : bufferDevicePixelRatio();
}

}  // namespace window
