#include "plot/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The convergence plot: its fitted view, the polyline of the deviations on
// the logarithmic axis cut to a box, the markers of zero deviations.

namespace plot {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Pow10(double exponent) { return std::pow(10.0, exponent); }

// A tail of zero deviations this long or shorter is shown as it is.
constexpr std::size_t MaxShortTail = 5;

// The steps 1..last on the linear axis, with room for the markers of both
// ends: 3% of the span on each side, at least half a step.
TRange PaddedSteps(double last) {
  const double pad = std::max((last - 1) * 0.03, 0.5);
  return ClampLinearRange({1 - pad, last + pad}, 1);
}

// The point where the segment from a to b (both drawn, on a logarithmic Y)
// meets the vertical line at x.
TPoint CrossingAt(const TPoint& a, const TPoint& b, double x) {
  const double t = (x - a.X) / (b.X - a.X);
  const double level = std::log10(a.Y) + t * (std::log10(b.Y) - std::log10(a.Y));
  return {x, Pow10(level)};
}

// Cuts a polyline sorted by X at lower and upper: the points beyond go, and
// where a drawn segment crossed a side its crossing takes their place.
void CutAtSides(std::vector<TPoint>& line, double lower, double upper) {
  std::vector<TPoint> kept;
  kept.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const TPoint& point = line[i];
    const bool drawn = !std::isnan(point.Y);
    if (point.X < lower) {
      if (i + 1 < line.size() && line[i + 1].X > lower && drawn && !std::isnan(line[i + 1].Y)) {
        kept.push_back(CrossingAt(point, line[i + 1], lower));
      }
      continue;
    }
    if (point.X > upper) {
      if (i > 0 && line[i - 1].X < upper && drawn && !std::isnan(line[i - 1].Y)) {
        kept.push_back(CrossingAt(line[i - 1], point, upper));
      }
      break;
    }
    kept.push_back(point);
  }
  line = std::move(kept);
}

// A tail of exactly zero deviations the run ends in, when it is long and
// most of the run, is left out of the opening view of the steps: that ends
// a tenth past the last step before the tail, and the caption names it.
void FitZeroTail(std::span<const rootfinder::TIterationStep> steps, TConvergenceFit& fit) {
  std::size_t tailStart = steps.size();
  while (tailStart > 0 && steps[tailStart - 1].Deviation == 0) {
    --tailStart;
  }
  const std::size_t tail = steps.size() - tailStart;
  if (tail > MaxShortTail && tail * 10 > steps.size()) {
    fit.ZeroTail = TStepSpan{static_cast<std::int32_t>(tailStart + 1),
                             static_cast<std::int32_t>(steps.size())};
    const auto before = static_cast<double>(tailStart);
    const auto count = static_cast<double>(steps.size());
    const double last = std::min(before + std::max(std::ceil(before / 10), 3.0), count);
    fit.Steps = PaddedSteps(last);
  }
}

// The exponents of ten the deviation axis spans.
struct TDecades {
  double Low = -16;
  double High = 0;
};

// The whole decades the positive deviations fill, with a twentieth of one
// to spare at each end, and room for the tolerance's line on an end or in
// the decade beyond it; [1e-16, 1] when none is positive. hasZero is set
// when a deviation is zero.
TDecades DeviationDecades(std::span<const rootfinder::TIterationStep> steps, double tolerance,
                          bool& hasZero) {
  double smallest = std::numeric_limits<double>::infinity();
  double largest = 0;
  for (const rootfinder::TIterationStep& step : steps) {
    if (step.Deviation > 0) {
      smallest = std::min(smallest, step.Deviation);
      largest = std::max(largest, step.Deviation);
    } else {
      hasZero = true;
    }
  }
  TDecades decades;
  if (largest > 0) {
    decades = {std::floor(std::log10(smallest) - 0.05), std::ceil(std::log10(largest) + 0.05)};
    if (tolerance > 0 && std::isfinite(tolerance)) {
      const double exponent = std::log10(tolerance);
      if (exponent < decades.Low + 0.05 && exponent >= decades.Low - 0.95) {
        decades.Low -= 1;
      } else if (exponent > decades.High - 0.05 && exponent <= decades.High + 0.95) {
        decades.High += 1;
      }
    }
  }
  return decades;
}

// The deviations' view over the decades, kept within what the axis can
// draw; what that cuts off is noted for the caption.
void FitDeviations(TDecades decades, TConvergenceFit& fit) {
  auto [low, high] = decades;
  if (low < LogFloorExponent) {
    fit.BelowFloor = true;
    low = LogFloorExponent;
  }
  if (high > LogCeilingExponent) {
    fit.AboveCeiling = true;
    high = LogCeilingExponent;
  }
  if (high - low > MaxLogDecades) {
    fit.AboveCeiling = true;
    high = low + MaxLogDecades;
  }
  if (high <= low) {
    high = low + 1;
  }
  fit.Deviations = ClampLogRange({Pow10(low), Pow10(high)});
}

// The box the deviations are cut to, on the logarithmic axis: the view's
// decades and, beyond each end, a margin's share of them (of ten at most);
// the zero markers stand just above the view's floor.
struct TLogBox {
  double Low;
  double High;
  double ZeroY;
};

TLogBox LogBoxAround(TRange deviationsView, double margin) {
  const double viewLow = std::log10(deviationsView.Lower);
  const double viewHigh = std::log10(deviationsView.Upper);
  const double decades = viewHigh - viewLow;
  const double extra = std::min(decades, 10.0) * margin;
  return {viewLow - extra, viewHigh + extra, Pow10(viewLow + 0.03 * decades)};
}

// Adds to the line where the segment from previous to (key, level), with Y
// as log10 of the deviation, crosses the box's bottom or top, in the order
// it meets them.
void AddCrossings(TPoint previous, double key, double level, const TLogBox& box,
                  std::vector<TPoint>& line) {
  double crossings[2][2];
  int crossingCount = 0;
  for (const double bound : {box.Low, box.High}) {
    if ((previous.Y - bound) * (level - bound) < 0) {
      const double t = (bound - previous.Y) / (level - previous.Y);
      crossings[crossingCount][0] = t;
      crossings[crossingCount][1] = bound;
      ++crossingCount;
    }
  }
  if (crossingCount == 2 && crossings[1][0] < crossings[0][0]) {
    std::swap(crossings[0], crossings[1]);
  }
  for (int c = 0; c < crossingCount; ++c) {
    line.push_back({previous.X + crossings[c][0] * (key - previous.X), Pow10(crossings[c][1])});
  }
}

}  // namespace

TConvergenceFit FitConvergence(std::span<const rootfinder::TIterationStep> steps,
                               double tolerance) {
  TConvergenceFit fit;
  fit.AllSteps = PaddedSteps(std::max(static_cast<double>(steps.size()), 1.0));
  fit.Steps = fit.AllSteps;
  FitZeroTail(steps, fit);
  FitDeviations(DeviationDecades(steps, tolerance, fit.HasZero), fit);
  return fit;
}

TConvergenceSeries ConvergenceSeries(std::span<const rootfinder::TIterationStep> steps,
                                     TRange stepsView, TRange deviationsView, double margin) {
  TConvergenceSeries series;
  if (steps.empty()) {
    return series;
  }
  // The steps within the box, and one more on each side, where the line is
  // cut at the box's sides.
  const double width = (stepsView.Upper - stepsView.Lower) * margin;
  const double count = static_cast<double>(steps.size());
  const double boxLower = stepsView.Lower - width;
  const double boxUpper = stepsView.Upper + width;
  if (!(boxUpper >= 1 && boxLower <= count)) {
    return series;
  }
  // Step k sits at index k - 1; its neighbours at k - 2 and k.
  const double firstKey = std::max(std::ceil(boxLower), 1.0);
  const double lastKey = std::min(std::floor(boxUpper), count);
  const auto first = static_cast<std::size_t>(std::max(firstKey - 2, 0.0));
  const auto last = static_cast<std::size_t>(std::min(lastKey, count - 1));
  const TLogBox box = LogBoxAround(deviationsView, margin);

  series.Line.reserve(last - first + 3);
  bool havePrevious = false;
  TPoint previous;  // the last positive deviation, as (step, log10 of it)
  for (std::size_t i = first; i <= last; ++i) {
    const rootfinder::TIterationStep& step = steps[i];
    const auto key = static_cast<double>(step.Number);
    if (!(step.Deviation > 0)) {
      if (key >= boxLower && key <= boxUpper) {
        series.Zeros.push_back({key, box.ZeroY});
      }
      series.Line.push_back({key, NaN});
      havePrevious = false;
      continue;
    }
    const double level = std::log10(step.Deviation);
    if (havePrevious) {
      AddCrossings(previous, key, level, box, series.Line);
    }
    const double y =
        level < box.Low ? Pow10(box.Low) : (level > box.High ? Pow10(box.High) : step.Deviation);
    series.Line.push_back({key, y});
    previous = {key, level};
    havePrevious = true;
  }
  CutAtSides(series.Line, boxLower, boxUpper);
  return series;
}

std::vector<TPoint> ThinOut(const std::vector<TPoint>& markers, double minGap) {
  if (markers.size() <= 2 || !(minGap > 0)) {
    return markers;
  }
  std::vector<TPoint> kept;
  kept.push_back(markers.front());
  for (std::size_t i = 1; i + 1 < markers.size(); ++i) {
    if (markers[i].X - kept.back().X >= minGap) {
      kept.push_back(markers[i]);
    }
  }
  kept.push_back(markers.back());
  return kept;
}

}  // namespace plot
