/*
 * Estimates how fast a run converges from its last two deviations and the built-in map's slope at
 * its last iterate, leaving out a value that cannot be formed.
 */
#include "plot/geometry.h"

#include <cfloat>

// The rate at which a run closes in, for the caption.

namespace plot {

TRateEstimate EstimateRate(std::span<const rootfinder::TIterationStep> steps) {
  TRateEstimate estimate;
  if (steps.empty()) {
    return estimate;
  }
  const rootfinder::TIterationStep& last = steps.back();
  estimate.LastX = last.X1;
  if (steps.size() >= 2) {
    const double before = steps[steps.size() - 2].Deviation;
    // Guards the division; a NaN deviation fails here too.
    if (before > 0) {
      const long double ratio =
          static_cast<long double>(last.Deviation) / static_cast<long double>(before);
      if (ratio <= DBL_MAX) {
        estimate.ObservedRatio = static_cast<double>(ratio);
      }
    }
  }
  estimate.Derivative = BuiltInSlope(last.X1);
  return estimate;
}

std::optional<double> BuiltInSlope(double x) {
  if (x == 0) {
    return std::nullopt;
  }
  const auto extended = static_cast<long double>(x);
  const long double derivative = 24.0L / (extended * extended);
  // Near 0 the quotient can exceed the double range; the negated test also catches NaN. At x = 4
  // the slope is 24/16 = 1.5.
  if (!(derivative <= DBL_MAX)) {
    return std::nullopt;
  }
  return static_cast<double>(derivative);
}

}  // namespace plot
