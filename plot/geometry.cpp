#include "plot/geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace plot {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A range already this close to a bound or a minimum counts as keeping it, so
// that a clamped range, rounded through its ends, passes the next clamp.
constexpr double Slack = 1e-6;

// The iteration function in plain double arithmetic, for drawing only.
double Curve(double x) { return 10.0 - 24.0 / x; }

// The x of the curve's branch where it takes the value y: 24 / (10 - y).
double CurveInverse(double y) { return 24.0 / (10.0 - y); }

double Clamp(double value, const TRange& range) {
  return std::clamp(value, range.Lower, range.Upper);
}

double Pow10(double exponent) { return std::pow(10.0, exponent); }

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

}  // namespace

bool LibraryAcceptsRange(TRange range) {
  constexpr double MaxRange = 1e250;
  constexpr double MinRange = 1e-280;
  const double width = std::fabs(range.Lower - range.Upper);
  return range.Lower > -MaxRange && range.Upper < MaxRange && width > MinRange &&
         width < MaxRange && !(range.Lower > 0 && std::isinf(range.Upper / range.Lower)) &&
         !(range.Upper < 0 && std::isinf(range.Lower / range.Upper));
}

namespace {

// The smallest width a linear range may have, for a wanted minimum that may
// be anything: never below MinLinearSpan, never beyond the whole drawable
// width.
double SensibleMinSpan(double minSpan) {
  return std::clamp(std::isnan(minSpan) ? 0.0 : minSpan, MinLinearSpan, 2 * LinearLimit);
}

// Whether a linear range keeps the limits: the fixed points of
// ClampLinearRange.
bool KeepsLinearLimits(TRange range, double minSpan) {
  const double lower = range.Lower;
  const double upper = range.Upper;
  if (!(lower >= -LinearLimit && upper <= LinearLimit && lower < upper)) {
    return false;
  }
  const double needed =
      std::max(minSpan, MinRelativeSpan * std::max(std::fabs(lower), std::fabs(upper)));
  return upper - lower >= needed * (1 - Slack) && LibraryAcceptsRange(range);
}

// Moves a range of the given bounds back within +-LinearLimit keeping its
// width where it can, then widens it to the minimum. The result is only a
// candidate: rounding at the ends can leave it a hair outside.
TRange MoveIntoLinearLimits(double lower, double upper, double minSpan) {
  if (!(upper - lower <= 2 * LinearLimit)) {
    // Wider than everything drawable (or infinite): cut both ends.
    lower = std::clamp(lower, -LinearLimit, LinearLimit);
    upper = std::clamp(upper, -LinearLimit, LinearLimit);
  } else if (lower < -LinearLimit) {
    // Moved past a limit: move back, keeping the width as far as rounding
    // allows and never past the other limit.
    upper = std::min(upper + (-LinearLimit - lower), LinearLimit);
    lower = -LinearLimit;
  } else if (upper > LinearLimit) {
    lower = std::max(lower - (upper - LinearLimit), -LinearLimit);
    upper = LinearLimit;
  }
  const double needed =
      std::max(minSpan, MinRelativeSpan * std::max(std::fabs(lower), std::fabs(upper)));
  if (upper - lower < needed * (1 - Slack)) {
    const double centre = lower / 2 + upper / 2;
    lower = std::max(centre - needed / 2, -LinearLimit);
    upper = std::min(centre + needed / 2, LinearLimit);
    // Cut at a limit: widen inwards from it instead.
    if (upper == LinearLimit) {
      lower = std::min(lower, LinearLimit - needed);
    } else if (lower == -LinearLimit) {
      upper = std::max(upper, -LinearLimit + needed);
    }
  }
  // A positive (negative) range so close to 0 that its ends' ratio
  // overflows reaches 0 instead; that only widens it.
  if (lower > 0 && std::isinf(upper / lower)) {
    lower = 0;
  }
  if (upper < 0 && std::isinf(lower / upper)) {
    upper = 0;
  }
  return {lower, upper};
}

bool KeepsLogLimits(TRange range) {
  if (!(range.Lower > 0 && range.Lower < range.Upper && std::isfinite(range.Upper))) {
    return false;
  }
  const double low = std::log10(range.Lower);
  const double high = std::log10(range.Upper);
  return low >= LogFloorExponent - Slack && high <= LogCeilingExponent + Slack &&
         high - low <= MaxLogDecades + Slack && high - low >= MinLogDecades * (1 - Slack) &&
         LibraryAcceptsRange(range);
}

// The range of the given bounds in decades moved and sized into the log
// limits, as a candidate.
TRange MoveIntoLogLimits(double low, double high) {
  if (!(high - low <= MaxLogDecades)) {
    // Too wide (or unbounded): cut the ends at the bounds, then about the
    // centre to the widest view.
    low = std::clamp(low, LogFloorExponent, LogCeilingExponent);
    high = std::clamp(high, LogFloorExponent, LogCeilingExponent);
    if (high - low > MaxLogDecades) {
      const double centre = low / 2 + high / 2;
      low = centre - MaxLogDecades / 2;
      high = centre + MaxLogDecades / 2;
    }
  }
  if (high - low < MinLogDecades) {
    const double centre = low / 2 + high / 2;
    low = centre - MinLogDecades / 2;
    high = centre + MinLogDecades / 2;
  }
  // Moved past a bound: move back, keeping the width.
  if (high > LogCeilingExponent) {
    low -= high - LogCeilingExponent;
    high = LogCeilingExponent;
  }
  if (low < LogFloorExponent) {
    high += LogFloorExponent - low;
    low = LogFloorExponent;
  }
  return {Pow10(low), Pow10(high)};
}

}  // namespace

TRange ClampLinearRange(TRange range, double minSpan) {
  minSpan = SensibleMinSpan(minSpan);
  if (KeepsLinearLimits(range, minSpan)) {
    return range;
  }
  // A missing end counts as the limit on its side.
  double lower = std::isnan(range.Lower) ? -LinearLimit : range.Lower;
  double upper = std::isnan(range.Upper) ? LinearLimit : range.Upper;
  if (lower > upper) {
    std::swap(lower, upper);
  }
  const TRange moved = MoveIntoLinearLimits(lower, upper, minSpan);
  if (KeepsLinearLimits(moved, minSpan)) {
    return moved;
  }
  // Only where rounding defeats the move: the whole drawable range, which
  // keeps every limit for any minimum.
  return {-LinearLimit, LinearLimit};
}

TRange ClampLogRange(TRange range) {
  if (KeepsLogLimits(range)) {
    return range;
  }
  const double infinity = std::numeric_limits<double>::infinity();
  // In decades. An end that is not positive lies below every floor; a
  // missing one counts as the bound on its side.
  double low = range.Lower > 0 ? std::log10(range.Lower) : -infinity;
  double high = range.Upper > 0 ? std::log10(range.Upper) : -infinity;
  if (std::isnan(range.Lower)) {
    low = LogFloorExponent;
  }
  if (std::isnan(range.Upper)) {
    high = LogCeilingExponent;
  }
  if (low > high) {
    std::swap(low, high);
  }
  const TRange moved = MoveIntoLogLimits(low, high);
  if (KeepsLogLimits(moved)) {
    return moved;
  }
  // Only where rounding defeats the move: sixteen decades below 1.
  return {1e-16, 1};
}

TBox DrawingBox(TRange x, TRange y, double margin) {
  const double width = (x.Upper - x.Lower) * margin;
  const double height = (y.Upper - y.Lower) * margin;
  return {{x.Lower - width, x.Upper + width}, {y.Lower - height, y.Upper + height}};
}

TCobwebFit FitCobweb(const rootfinder::TIterationInput& input, std::span<const rootfinder::TIterationStep> steps) {
  TCobwebFit fit;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  const auto include = [&](double value) {
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  };
  const TRange limits{-LinearLimit, LinearLimit};
  const auto includeIterate = [&](double x) {
    if (!(std::fabs(x) <= LinearLimit)) {
      fit.PathClamped = true;
    }
    include(std::isnan(x) ? 0.0 : Clamp(x, limits));
  };
  if (!steps.empty()) {
    includeIterate(steps.front().X0);
  }
  for (const rootfinder::TIterationStep& step : steps) {
    includeIterate(step.X1);
  }
  if (input.IntervalStart <= input.IntervalEnd) {
    for (const double end : {input.IntervalStart, input.IntervalEnd}) {
      if (std::fabs(end) <= LinearLimit) {
        include(end);
      } else {
        fit.IntervalClamped = true;
      }
    }
  }
  if (lowest > highest) {
    // Nothing to fit: the neighbourhood of both fixed points.
    lowest = 0;
    highest = 10;
  }
  double margin = (highest - lowest) * 0.05;
  if (margin == 0) {
    margin = std::max(std::fabs(lowest) * 0.5, 1.0);
  }
  // The margin stops at the limits rather than moving the view.
  fit.View = ClampLinearRange(
      {std::max(lowest - margin, -LinearLimit), std::min(highest + margin, LinearLimit)});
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

TConvergenceFit FitConvergence(std::span<const rootfinder::TIterationStep> steps) {
  TConvergenceFit fit;
  fit.Steps = {0.5, static_cast<double>(std::max<std::size_t>(steps.size(), 1)) + 0.5};
  double smallest = std::numeric_limits<double>::infinity();
  double largest = 0;
  for (const rootfinder::TIterationStep& step : steps) {
    if (step.Deviation > 0) {
      smallest = std::min(smallest, step.Deviation);
      largest = std::max(largest, step.Deviation);
    } else {
      fit.HasZero = true;
    }
  }
  double low = -16;
  double high = 0;
  if (largest > 0) {
    // Whole decades, with a twentieth of one to spare at each end.
    low = std::floor(std::log10(smallest) - 0.05);
    high = std::ceil(std::log10(largest) + 0.05);
  }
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
  return fit;
}

TConvergenceSeries ConvergenceSeries(std::span<const rootfinder::TIterationStep> steps, TRange stepsView,
                                     TRange deviationsView, double margin) {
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

  const double viewLow = std::log10(deviationsView.Lower);
  const double viewHigh = std::log10(deviationsView.Upper);
  const double decades = viewHigh - viewLow;
  const double extra = std::min(decades, 10.0) * margin;
  const double boxLow = viewLow - extra;
  const double boxHigh = viewHigh + extra;
  const double zeroY = Pow10(viewLow + 0.03 * decades);

  bool havePrevious = false;
  TPoint previous;  // the last positive deviation, as (step, log10 of it)
  for (std::size_t i = first; i <= last; ++i) {
    const rootfinder::TIterationStep& step = steps[i];
    const auto key = static_cast<double>(step.Number);
    if (!(step.Deviation > 0)) {
      if (key >= boxLower && key <= boxUpper) {
        series.Zeros.push_back({key, zeroY});
      }
      series.Line.push_back({key, NaN});
      havePrevious = false;
      continue;
    }
    const double level = std::log10(step.Deviation);
    if (havePrevious) {
      // Where the segment from the previous point crosses the box's bottom or
      // top, in the order it meets them.
      double crossings[2][2];
      int crossingCount = 0;
      for (const double bound : {boxLow, boxHigh}) {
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
        series.Line.push_back(
            {previous.X + crossings[c][0] * (key - previous.X), Pow10(crossings[c][1])});
      }
    }
    const double y =
        level < boxLow ? Pow10(boxLow) : (level > boxHigh ? Pow10(boxHigh) : step.Deviation);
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

TRateEstimate EstimateRate(std::span<const rootfinder::TIterationStep> steps) {
  TRateEstimate estimate;
  if (steps.empty()) {
    return estimate;
  }
  const rootfinder::TIterationStep& last = steps.back();
  estimate.LastX = last.X1;
  if (steps.size() >= 2) {
    const double before = steps[steps.size() - 2].Deviation;
    if (before > 0) {
      const long double ratio =
          static_cast<long double>(last.Deviation) / static_cast<long double>(before);
      if (ratio <= DBL_MAX) {
        estimate.ObservedRatio = static_cast<double>(ratio);
      }
    }
  }
  if (last.X1 != 0) {
    const auto x = static_cast<long double>(last.X1);
    const long double derivative = 24.0L / (x * x);
    if (derivative <= DBL_MAX) {
      estimate.Derivative = static_cast<double>(derivative);
    }
  }
  return estimate;
}

}  // namespace plot
