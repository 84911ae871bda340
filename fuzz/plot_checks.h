#pragma once

// The properties the plot fuzzer checks, and what their sources share. A
// broken property aborts through fuzz::Check with what broke.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "plot/geometry.h"
#include "plot/reduce.h"
#include "plot_input.h"

namespace fuzz {

// THE CHECKS

// Clamps a view as the window does and checks that the clamp settles at once
// on a range the plotting library accepts, leaving one that keeps the limits
// as it is. Returns the clamped view.
plot::TRange CheckLinearClamp(const plot::TRange& range, double minSpan);
plot::TRange CheckLogClamp(const plot::TRange& range);

// The views the fits open with are already clamped, fit what they must and
// say what they clamped; the rate is what the last steps give.
void CheckFits(const TRun& run);

// Everything the cobweb diagram draws for a view lies in the box it was cut
// to, where the run puts it, in a bounded number of points.
void CheckCobweb(const TRun& run, const plot::TRange& xView, const plot::TRange& yView,
                 double margin, int samples);

// Likewise for the convergence plot, and the thinning of its markers.
void CheckConvergence(const TRun& run, const plot::TRange& stepsView,
                      const plot::TRange& deviationsView, double margin, double minGap);

// The cobweb path and a series sorted by X, reduced to a grid's pixels:
// kept as they are when short or when the grid maps nothing, else drawn of
// their own coordinates, in whole pieces, in order.
void CheckReducedPath(const std::vector<plot::TPoint>& path, const plot::TPixelGrid& grid);
void CheckReducedSeries(const std::vector<plot::TPoint>& series, const plot::TPixelGrid& grid,
                        double markerDiameter);

// SHARED BY THE CHECKS

// The convergence line's levels are interpolated between log10 values of at
// most about 280 in magnitude and raised to the power again; each rounding
// costs at most an ulp of 280 (6e-14 decades, 1.3e-13 relative in the value)
// and there are a few of them. A relative 1e-12 allows for those, and is far
// below one pixel of any view of at least MinLogDecades.
inline constexpr double LevelTolerance = 1e-12;

// Text for the details.

inline std::string Text(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

inline std::string Bits(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return buffer;
}

inline std::string Text(const plot::TRange& range) {
  return "[" + Text(range.Lower) + ", " + Text(range.Upper) + "]";
}

inline std::string BitsText(const plot::TRange& range) {
  return "[" + Bits(range.Lower) + ", " + Bits(range.Upper) + "]";
}

inline std::string Text(const plot::TPoint& point) {
  return "(" + Text(point.X) + ", " + Text(point.Y) + ")";
}

inline std::string Text(const plot::TBox& box) { return "x " + Text(box.X) + " y " + Text(box.Y); }

inline bool SameBits(const plot::TRange& a, const plot::TRange& b) {
  return std::bit_cast<std::uint64_t>(a.Lower) == std::bit_cast<std::uint64_t>(b.Lower) &&
         std::bit_cast<std::uint64_t>(a.Upper) == std::bit_cast<std::uint64_t>(b.Upper);
}

}  // namespace fuzz
