#include "plot/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The clamps of the views, so that every range handed to the plotting library
// keeps its limits while one that already keeps them comes back bit for bit,
// and the box what is drawn for a view is cut to.

namespace plot {

namespace {

// A range already this close to a bound or a minimum counts as keeping it, so
// that a clamped range, rounded through its ends, passes the next clamp.
constexpr double Slack = 1e-6;

double Pow10(double exponent) { return std::pow(10.0, exponent); }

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

}  // namespace plot
