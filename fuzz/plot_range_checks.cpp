#include "plot_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The clamps of the views, the views the fits open with, and the rate.

namespace fuzz {

using namespace rootfinder;
using namespace plot;

namespace {

// RANGES

// The clamps count a range a hair beyond a bound or below a minimum width
// (where rounding at its ends put it) as keeping it, so that a clamped range
// passes the next clamp unchanged. A relative 1e-5 (and 1e-5 decades for the
// logarithmic bounds) allows for that with room to spare, and still catches
// a range that was not moved or widened at all.
constexpr double ClampSlack = 1e-5;

// The plotting library's own test of an axis range (QCPRange::validRange).
bool LibraryAccepts(const TRange& range) {
  constexpr double maxRange = 1e250;
  constexpr double minRange = 1e-280;
  const double lower = range.Lower;
  const double upper = range.Upper;
  return lower > -maxRange && upper < maxRange && std::fabs(lower - upper) > minRange &&
         std::fabs(lower - upper) < maxRange && !(lower > 0 && std::isinf(upper / lower)) &&
         !(upper < 0 && std::isinf(lower / upper));
}

// The width a linear range must have for a wanted minimum: at least
// MinLinearSpan and MinRelativeSpan of its largest magnitude; a NaN minimum
// asks for nothing more, and one beyond the whole drawable width counts as
// that width.
double NeededLinearSpan(const TRange& range, double minSpan) {
  const double wanted = std::clamp(std::isnan(minSpan) ? 0.0 : minSpan, 0.0, 2 * LinearLimit);
  return std::max({wanted, MinLinearSpan,
                   MinRelativeSpan * std::max(std::fabs(range.Lower), std::fabs(range.Upper))});
}

// What is wrong with a range ClampLinearRange returned, or nothing.
const char* LinearFault(const TRange& range, double minSpan, double slack) {
  if (!(std::isfinite(range.Lower) && std::isfinite(range.Upper))) {
    return "an end is not finite";
  }
  if (!(range.Lower < range.Upper)) {
    return "the ends are not in order";
  }
  if (!(range.Lower >= -LinearLimit && range.Upper <= LinearLimit)) {
    return "an end lies beyond LinearLimit";
  }
  if (!LibraryAccepts(range)) {
    return "the plotting library rejects it";
  }
  if (!(range.Upper - range.Lower >= NeededLinearSpan(range, minSpan) * (1 - slack))) {
    return "narrower than the minimum span";
  }
  return nullptr;
}

// The logarithmic limits as values, computed as the geometry computes them.
const double LogFloor = std::pow(10.0, LogFloorExponent);
const double LogCeiling = std::pow(10.0, LogCeilingExponent);

// What is wrong with a range ClampLogRange returned, or nothing.
const char* LogFault(const TRange& range, double slack) {
  if (!(std::isfinite(range.Lower) && std::isfinite(range.Upper))) {
    return "an end is not finite";
  }
  if (!(range.Lower > 0)) {
    return "the lower end is not positive";
  }
  if (!(range.Lower < range.Upper)) {
    return "the ends are not in order";
  }
  if (!LibraryAccepts(range)) {
    return "the plotting library rejects it";
  }
  const double low = std::log10(range.Lower);
  const double high = std::log10(range.Upper);
  if (!(low >= LogFloorExponent - slack && high <= LogCeilingExponent + slack)) {
    return "an end lies beyond the logarithmic limits";
  }
  if (!(high - low <= MaxLogDecades * (1 + slack))) {
    return "wider than MaxLogDecades";
  }
  if (!(high - low >= MinLogDecades * (1 - slack))) {
    return "narrower than MinLogDecades";
  }
  return nullptr;
}

// A range that already keeps the limits without any slack; the clamps must
// hand it back as it is.
bool KeepsLinearLimits(const TRange& range, double minSpan) {
  return LinearFault(range, minSpan, 0) == nullptr;
}

bool KeepsLogLimits(const TRange& range) {
  return LogFault(range, 0) == nullptr && range.Lower >= LogFloor && range.Upper <= LogCeiling;
}

}  // namespace

TRange CheckLinearClamp(const TRange& range, double minSpan) {
  const TRange once = ClampLinearRange(range, minSpan);
  const TRange twice = ClampLinearRange(once, minSpan);
  const auto detail = [&] {
    return Text(range) + " with minSpan " + Text(minSpan) + " -> " + Text(once) + " " +
           BitsText(once) + " -> " + Text(twice) + " " + BitsText(twice);
  };
  Expect(SameBits(once, twice), "ClampLinearRange is not idempotent", detail);
  const char* fault = LinearFault(once, minSpan, ClampSlack);
  Expect(fault == nullptr, "ClampLinearRange returned a range that breaks the limits",
         [&] { return std::string(fault) + ": " + detail(); });
  Expect(!KeepsLinearLimits(range, minSpan) || SameBits(once, range),
         "ClampLinearRange changed a range that keeps the limits", detail);
  return once;
}

TRange CheckLogClamp(const TRange& range) {
  const TRange once = ClampLogRange(range);
  const TRange twice = ClampLogRange(once);
  const auto detail = [&] {
    return Text(range) + " -> " + Text(once) + " " + BitsText(once) + " -> " + Text(twice) + " " +
           BitsText(twice);
  };
  Expect(SameBits(once, twice), "ClampLogRange is not idempotent", detail);
  const char* fault = LogFault(once, ClampSlack);
  Expect(fault == nullptr, "ClampLogRange returned a range that breaks the limits",
         [&] { return std::string(fault) + ": " + detail(); });
  Expect(!KeepsLogLimits(range) || SameBits(once, range),
         "ClampLogRange changed a range that keeps the limits", detail);
  return once;
}

namespace {

// A view a fit opens with: the clamp leaves it as it is, so the window's
// first range change does not move it.
void CheckFittedLinearView(const TRange& view, double minSpan, const char* property) {
  const TRange clamped = ClampLinearRange(view, minSpan);
  const char* fault = LinearFault(view, minSpan, ClampSlack);
  Expect(SameBits(clamped, view) && fault == nullptr, property, [&] {
    return Text(view) + " " + BitsText(view) + " clamps with minSpan " + Text(minSpan) + " to " +
           Text(clamped) + " " + BitsText(clamped) + (fault ? std::string("; ") + fault : "");
  });
}

}  // namespace

// THE FITS AND THE RATE

void CheckFits(const TRun& run) {
  const std::span<const TIterationStep> steps = run.Steps;
  const TCobwebFit cobweb = FitCobweb(run.Input, steps);
  // The window clamps the cobweb's axes with a minSpan of 0; the fit uses
  // the default.
  CheckFittedLinearView(cobweb.View, 0, "FitCobweb's view is not a clamped view");
  CheckFittedLinearView(cobweb.View, MinLinearSpan, "FitCobweb's view is not a clamped view");
  CheckFittedLinearView(cobweb.IntervalView, 0, "FitCobweb's interval view is not a clamped view");
  CheckFittedLinearView(cobweb.IntervalView, MinLinearSpan,
                        "FitCobweb's interval view is not a clamped view");
  std::vector<double> iterates;
  if (!steps.empty()) {
    iterates.push_back(steps.front().X0);
  }
  for (const TIterationStep& step : steps) {
    iterates.push_back(step.X1);
  }
  bool beyond = false;
  for (const double x : iterates) {
    beyond = beyond || !(std::fabs(x) <= LinearLimit);
    const double fitted = std::clamp(x, -LinearLimit, LinearLimit);
    Expect(fitted >= cobweb.View.Lower && fitted <= cobweb.View.Upper,
           "FitCobweb's view misses an iterate",
           [&] { return Text(x) + " outside " + Text(cobweb.View); });
    Expect(fitted >= cobweb.IntervalView.Lower && fitted <= cobweb.IntervalView.Upper,
           "FitCobweb's interval view misses an iterate",
           [&] { return Text(x) + " outside " + Text(cobweb.IntervalView); });
  }
  Expect(cobweb.PathClamped == beyond, "FitCobweb's PathClamped is wrong",
         [&] { return "PathClamped " + std::to_string(cobweb.PathClamped); });
  const double start = run.Input.IntervalStart;
  const double end = run.Input.IntervalEnd;
  bool intervalBeyond = false;
  if (start <= end) {
    for (const double x : {start, end}) {
      if (std::fabs(x) <= LinearLimit) {
        Expect(x >= cobweb.IntervalView.Lower && x <= cobweb.IntervalView.Upper,
               "FitCobweb's interval view misses an end of the interval",
               [&] { return Text(x) + " outside " + Text(cobweb.IntervalView); });
      } else {
        intervalBeyond = true;
      }
    }
  }
  Expect(cobweb.IntervalClamped == intervalBeyond, "FitCobweb's IntervalClamped is wrong", [&] {
    return "interval " + Text(start) + ", " + Text(end) + ": IntervalClamped " +
           std::to_string(cobweb.IntervalClamped);
  });

  const TConvergenceFit convergence = FitConvergence(steps, run.Input.Tolerance);
  const double lastStep = static_cast<double>(std::max<std::size_t>(steps.size(), 1));
  const auto stepsDetail = [&] {
    return Text(convergence.Steps) + " of " + Text(convergence.AllSteps) + " for " +
           std::to_string(steps.size());
  };
  // Every step shown with room for its marker, at least half a step.
  Expect(convergence.AllSteps.Lower <= 0.5 && convergence.AllSteps.Upper >= lastStep + 0.5,
         "FitConvergence's steps miss a step", stepsDetail);
  Expect(convergence.Steps.Lower <= 0.5 && convergence.AllSteps.Lower <= convergence.Steps.Lower &&
             convergence.Steps.Upper <= convergence.AllSteps.Upper,
         "FitConvergence's opening steps are not a part of all steps", stepsDetail);
  // The window clamps the steps axis with a minSpan of 1.
  CheckFittedLinearView(convergence.Steps, 1, "FitConvergence's steps are not a clamped view");
  CheckFittedLinearView(convergence.AllSteps, 1, "FitConvergence's steps are not a clamped view");
  if (convergence.ZeroTail) {
    const TStepSpan tail = *convergence.ZeroTail;
    const auto tailDetail = [&] {
      return std::to_string(tail.First) + ".." + std::to_string(tail.Last) + " of " +
             std::to_string(steps.size()) + ": " + stepsDetail();
    };
    const auto n = static_cast<std::int64_t>(steps.size());
    Expect(tail.First >= 1 && tail.Last == n && tail.Last - tail.First + 1 > 5,
           "FitConvergence's zero tail is not a long tail of the run", tailDetail);
    if (tail.First >= 1 && tail.Last == n) {
      bool zeros = tail.First == 1 || steps[tail.First - 2].Deviation != 0;
      for (std::int64_t i = tail.First - 1; i < n; ++i) {
        zeros = zeros && steps[static_cast<std::size_t>(i)].Deviation == 0;
      }
      Expect(zeros, "FitConvergence's zero tail is not the run's last zeros", tailDetail);
      // Shows the steps before the tail and a few zeros, with room.
      const double before = tail.First - 1;
      Expect(convergence.Steps.Upper >= std::min(before + 3, static_cast<double>(n)) + 0.5,
             "FitConvergence's opening steps cut the converging part", tailDetail);
    }
  } else {
    Expect(SameBits(convergence.Steps, convergence.AllSteps),
           "FitConvergence's steps without a zero tail are not all steps", stepsDetail);
  }
  const TRange deviations = convergence.Deviations;
  const TRange clampedDeviations = ClampLogRange(deviations);
  const char* fault = LogFault(deviations, ClampSlack);
  Expect(SameBits(clampedDeviations, deviations) && fault == nullptr,
         "FitConvergence's deviations are not a clamped view", [&] {
           return Text(deviations) + " " + BitsText(deviations) + " clamps to " +
                  Text(clampedDeviations) + " " + BitsText(clampedDeviations) +
                  (fault ? std::string("; ") + fault : "");
         });
  bool zero = false;
  for (const TIterationStep& step : steps) {
    const double d = step.Deviation;
    zero = zero || d == 0;
    const auto detail = [&] { return Text(d) + " and " + Text(deviations); };
    if (d > 0 && d < LogFloor) {
      Expect(convergence.BelowFloor, "FitConvergence missed a deviation below the floor", detail);
    }
    if (d > deviations.Upper) {
      Expect(convergence.AboveCeiling, "FitConvergence missed a deviation above its view", detail);
    }
    if (d >= LogFloor) {
      // The smallest deviations are kept.
      Expect(d >= deviations.Lower * (1 - LevelTolerance),
             "FitConvergence's view cuts off a small deviation", detail);
    }
  }
  Expect(convergence.HasZero == zero, "FitConvergence's HasZero is wrong",
         [&] { return "HasZero " + std::to_string(convergence.HasZero); });

  const TRateEstimate rate = EstimateRate(steps);
  if (steps.empty()) {
    Expect(!rate.ObservedRatio && !rate.Derivative && rate.LastX == 0,
           "EstimateRate estimated without steps", [] { return std::string(); });
    return;
  }
  const TIterationStep& last = steps.back();
  Expect(SameBits({rate.LastX, 0}, {last.X1, 0}), "EstimateRate's LastX is not the last iterate",
         [&] { return Text(rate.LastX) + " and " + Text(last.X1); });
  const double before = steps.size() >= 2 ? steps[steps.size() - 2].Deviation : 0;
  if (rate.ObservedRatio) {
    Expect(before > 0 && std::isfinite(*rate.ObservedRatio) && *rate.ObservedRatio >= 0,
           "EstimateRate's ratio is not a finite quotient",
           [&] { return Text(*rate.ObservedRatio) + " over a divisor " + Text(before); });
  } else {
    Expect(!(before > 0 && last.Deviation <= before), "EstimateRate lost a ratio of at most 1",
           [&] { return Text(last.Deviation) + " / " + Text(before); });
  }
  if (rate.Derivative) {
    Expect(last.X1 != 0 && std::isfinite(*rate.Derivative) && *rate.Derivative >= 0,
           "EstimateRate's derivative is not finite",
           [&] { return Text(*rate.Derivative) + " at " + Text(last.X1); });
  } else {
    Expect(!(std::fabs(last.X1) >= 1), "EstimateRate lost the derivative",
           [&] { return "at " + Text(last.X1); });
  }
}

}  // namespace fuzz
