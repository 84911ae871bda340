#include "plot/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The cobweb diagram: its fitted view, the path between the curve and the
// diagonal, the curve's branches and the marks, each cut to a box.

namespace plot {

namespace {

// The iteration function in plain double arithmetic, for drawing only.
double Curve(double x) { return 10.0 - 24.0 / x; }

// The x of the curve's branch where it takes the value y: 24 / (10 - y).
double CurveInverse(double y) { return 24.0 / (10.0 - y); }

double Clamp(double value, const TRange& range) {
  return std::clamp(value, range.Lower, range.Upper);
}

bool Contains(const TBox& box, const TPoint& point) {
  return point.X >= box.X.Lower && point.X <= box.X.Upper && point.Y >= box.Y.Lower &&
         point.Y <= box.Y.Upper;
}

// One branch of the curve between x1 and x2 (same sign, x1 < x2), sampled
// evenly in x and in y, sorted by x.
std::vector<TPoint> SampleBranch(double x1, double x2, const TBox& box, int samples) {
  std::vector<double> xs;
  xs.reserve(2 * static_cast<std::size_t>(samples) + 2);
  for (int i = 0; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    // Two finite products: (x2 - x1) itself may exceed the double range.
    xs.push_back(x1 * (1 - t) + x2 * t);
  }
  const double y1 = Curve(x1);
  const double y2 = Curve(x2);
  for (int i = 1; i < samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    const double x = CurveInverse(y1 * (1 - t) + y2 * t);
    if (x > x1 && x < x2) {
      xs.push_back(x);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<TPoint> branch;
  branch.reserve(xs.size());
  for (const double x : xs) {
    branch.push_back({x, Clamp(Curve(x), box.Y)});
  }
  return branch;
}

// The smallest and largest of the values included, none at first.
struct TSpan {
  double Lowest = std::numeric_limits<double>::infinity();
  double Highest = -std::numeric_limits<double>::infinity();

  [[nodiscard]] bool Empty() const { return Lowest > Highest; }
  void Include(double value) {
    Lowest = std::min(Lowest, value);
    Highest = std::max(Highest, value);
  }
  void Include(const TSpan& other) {
    Lowest = std::min(Lowest, other.Lowest);
    Highest = std::max(Highest, other.Highest);
  }
};

// The view of a span within the limits with marginShare of its width on each
// side. A zero span is widened by half its magnitude, at least 1; nothing to
// fit shows the neighbourhood of both fixed points.
TRange FittedView(TSpan span, double marginShare) {
  if (span.Empty()) {
    span = {0, 10};
  }
  double margin = (span.Highest - span.Lowest) * marginShare;
  if (margin == 0) {
    margin = std::max(std::fabs(span.Lowest) * 0.5, 1.0);
  }
  // The margin stops at the limits rather than moving the view.
  return ClampLinearRange(
      {std::max(span.Lowest - margin, -LinearLimit), std::min(span.Highest + margin, LinearLimit)});
}

}  // namespace

TCobwebFit FitCobweb(const rootfinder::TIterationInput& input,
                     std::span<const rootfinder::TIterationStep> steps, TCobwebTarget fitTarget) {
  TCobwebFit fit;
  const TRange limits{-LinearLimit, LinearLimit};
  TSpan path;
  const auto includeIterate = [&](double x) {
    if (!(std::fabs(x) <= LinearLimit)) {
      fit.PathClamped = true;
    }
    path.Include(std::isnan(x) ? 0.0 : Clamp(x, limits));
  };
  if (!steps.empty()) {
    includeIterate(steps.front().X0);
  }
  for (const rootfinder::TIterationStep& step : steps) {
    includeIterate(step.X1);
  }

  const double a = input.IntervalStart;
  const double b = input.IntervalEnd;
  TSpan interval = path;
  if (a <= b) {
    for (const double end : {a, b}) {
      if (std::fabs(end) <= LinearLimit) {
        interval.Include(end);
      } else {
        fit.IntervalClamped = true;
      }
    }
  }
  fit.IntervalView = FittedView(interval, 0.05);

  // A converged run's staircase ends at the fixed point it closes in on.
  TSpan target = path;
  if (!steps.empty() && fitTarget == TCobwebTarget::BuiltInFixedPoint) {
    const rootfinder::TIterationStep& last = steps.back();
    if (last.Deviation <= input.Tolerance && last.X1 >= a && last.X1 <= b) {
      target.Include(last.X1 < 5 ? 4.0 : 6.0);
    }
  }
  // The whole interval is worth showing only when the path fills a good
  // part of it.
  const bool drawableInterval =
      a <= b && std::fabs(a) <= LinearLimit && std::fabs(b) <= LinearLimit;
  const bool fills = drawableInterval && target.Highest - target.Lowest >= (b - a) / 2;
  if (path.Empty() || fills) {
    target.Include(interval);
    fit.View = FittedView(target, 0.05);
  } else {
    fit.View = FittedView(target, 0.08);
  }
  return fit;
}

std::vector<TPoint> CobwebPath(std::span<const rootfinder::TIterationStep> steps, const TBox& box) {
  std::vector<TPoint> path;
  if (steps.empty()) {
    return path;
  }
  path.reserve(2 * steps.size() + 1);
  const auto add = [&](double x, double y) { path.push_back({Clamp(x, box.X), Clamp(y, box.Y)}); };
  add(steps.front().X0, steps.front().X0);
  for (const rootfinder::TIterationStep& step : steps) {
    add(step.X0, step.X1);
    add(step.X1, step.X1);
  }
  return path;
}

std::vector<std::vector<TPoint>> CurveBranches(const TBox& box, int samples) {
  samples = std::max(samples, 2);
  std::vector<std::vector<TPoint>> branches;
  // The curve rises on both branches: from -inf at 0+ towards 10 for x > 0,
  // and from 10 towards +inf at 0- for x < 0. So the part of a branch inside
  // the box's y range is one x interval, bounded where the curve meets the
  // box's bottom and top.
  if (box.X.Upper > 0 && box.Y.Lower < 10) {
    const double x1 = std::max(box.X.Lower, CurveInverse(box.Y.Lower));
    const double x2 =
        box.Y.Upper < 10 ? std::min(box.X.Upper, CurveInverse(box.Y.Upper)) : box.X.Upper;
    if (x1 < x2) {
      branches.push_back(SampleBranch(x1, x2, box, samples));
    }
  }
  if (box.X.Lower < 0 && box.Y.Upper > 10) {
    const double x1 =
        box.Y.Lower > 10 ? std::max(box.X.Lower, CurveInverse(box.Y.Lower)) : box.X.Lower;
    const double x2 = std::min(box.X.Upper, CurveInverse(box.Y.Upper));
    if (x1 < x2) {
      branches.push_back(SampleBranch(x1, x2, box, samples));
    }
  }
  return branches;
}

std::vector<TPoint> DiagonalIn(const TBox& box) {
  const double low = std::max(box.X.Lower, box.Y.Lower);
  const double high = std::min(box.X.Upper, box.Y.Upper);
  if (!(low < high)) {
    return {};
  }
  return {{low, low}, {high, high}};
}

std::vector<TPoint> FixedPointsIn(const TBox& box) {
  std::vector<TPoint> points;
  for (const double x : {4.0, 6.0}) {
    if (Contains(box, {x, x})) {
      points.push_back({x, x});
    }
  }
  return points;
}

std::vector<TPoint> StartIn(std::span<const rootfinder::TIterationStep> steps, const TBox& box) {
  if (steps.empty()) {
    return {};
  }
  const TPoint start{steps.front().X0, steps.front().X0};
  if (!Contains(box, start)) {
    return {};
  }
  return {start};
}

std::optional<TRange> IntervalIn(const rootfinder::TIterationInput& input, const TBox& box) {
  if (!(input.IntervalStart <= input.IntervalEnd)) {
    return std::nullopt;
  }
  const double lower = std::max(input.IntervalStart, box.X.Lower);
  const double upper = std::min(input.IntervalEnd, box.X.Upper);
  if (!(lower <= upper)) {
    return std::nullopt;
  }
  return TRange{lower, upper};
}

}  // namespace plot
