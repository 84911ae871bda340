#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rootfinder/iteration.h"

namespace plot {

// The geometry of the two plots of a run, free of any drawing toolkit: the
// cobweb diagram (the path x0 -> Phi(x0) -> ... between the curve of Phi and
// the line y = x) and the convergence plot (each step's deviation on a
// logarithmic axis). The window only hands these points to its plotting
// library.

// DATA

struct TPoint {
  double X = 0;
  double Y = 0;
};

// A closed range of one axis, Lower <= Upper.
struct TRange {
  double Lower = 0;
  double Upper = 0;
};

// A rectangle of the plane.
struct TBox {
  TRange X;
  TRange Y;
};

// LIMITS
// What the plotting library can map to pixels. Its ranges must stay within
// +-1e250 and be wider than 1e-280, and a logarithmic axis maps through
// value / lower and upper / lower, which must stay finite. These bounds keep
// a comfortable margin below all three.

// No coordinate of a linear axis lies beyond +-LinearLimit.
inline constexpr double LinearLimit = 1e200;
// A linear range is never narrower than this, nor than MinRelativeSpan of
// its largest magnitude, so that its tick labels stay distinct.
inline constexpr double MinLinearSpan = 1e-200;
inline constexpr double MinRelativeSpan = 1e-9;
// The logarithmic axis of the deviations, as powers of ten.
inline constexpr double LogFloorExponent = -270;
inline constexpr double LogCeilingExponent = 240;
inline constexpr double MaxLogDecades = 250;
inline constexpr double MinLogDecades = 1e-6;

// CLAMPING
// Each clamp returns its range unchanged, bit for bit, when that already
// keeps the limits, and otherwise a range that keeps them, so that applying
// it twice changes nothing, for any input. Every range a clamp returns is
// one the plotting library accepts.

// Whether the plotting library accepts a range for an axis: its own test,
// with its bounds of 1e250 for the ends and the width and 1e-280 for the
// width, and an upper / lower (or lower / upper) that stays finite.
bool LibraryAcceptsRange(TRange range);

// Moves a linear range within +-LinearLimit and widens it about its centre to
// at least minSpan (and the relative minimum; a minSpan beyond 2 LinearLimit
// counts as that). Non-finite ends count as the limit. [-1e300, 5] ->
// [-1e200, 5]; [6, 6] with minSpan 1 -> [5.5, 6.5].
TRange ClampLinearRange(TRange range, double minSpan = MinLinearSpan);

// Moves a logarithmic range within 10^LogFloorExponent..10^LogCeilingExponent
// and makes it span between MinLogDecades and MaxLogDecades decades, keeping
// its centre. An end that is not positive counts as the floor.
TRange ClampLogRange(TRange range);

// The box geometry is cut to for the view given by its two linear ranges:
// the view widened on every side by margin times its own width and height,
// so that nothing drawn lies more than that outside the view. A margin of 0
// cuts at the view itself, for a device that cannot clip (SVG).
TBox DrawingBox(TRange x, TRange y, double margin = 1);

// COBWEB DIAGRAM

// The views the cobweb diagram shows: the same range on both axes, with a
// margin. Iterates beyond +-LinearLimit are fitted at it.
//
// View, the one it opens with, fits the path: the iterates x0 ... xn and,
// when the run converged (its last deviation within the tolerance and its
// last iterate in the interval), the fixed point 4 or 6 nearest the last
// iterate, so that the staircase visibly ends at its target; 8% of that
// span on each side. When the path spans at least half the interval's width
// (a <= b, both ends within the limit) or there is no path, it is the
// interval's view instead, the path's target included.
//
// IntervalView fits the iterates and each end of the interval that lies
// within +-LinearLimit, 5% of that span on each side. A zero span is widened
// by half its magnitude, at least 1, on each side; nothing to fit shows
// [0, 10] so widened.
struct TCobwebFit {
  TRange View;
  bool PathClamped = false;      // an iterate lies beyond +-LinearLimit
  bool IntervalClamped = false;  // an end of the interval lies beyond +-LinearLimit
  TRange IntervalView{};
};

// What a converged run's opening view adds to its iterates: the fixed point
// 4 or 6 of x = 10 - 24/x nearest the last iterate (as above), or, for a
// map of the user's, nothing, its last iterate standing for the fixed point.
enum class TCobwebTarget { BuiltInFixedPoint, LastIterate };
TCobwebFit FitCobweb(const rootfinder::TIterationInput& input,
                     std::span<const rootfinder::TIterationStep> steps,
                     TCobwebTarget fitTarget = TCobwebTarget::BuiltInFixedPoint);

// The path (x0, x0) -> (x0, x1) -> (x1, x1) -> (x1, x2) -> ..., 2n + 1
// vertices for n steps, each coordinate clamped into the box. The segments
// are horizontal or vertical, so clamping keeps what lies inside the box
// exactly where it was. No steps give no vertices.
std::vector<TPoint> CobwebPath(std::span<const rootfinder::TIterationStep> steps, const TBox& box);

// The curve y = 10 - 24/x within the box as at most two polylines, one per
// branch of the pole at x = 0, so no segment crosses the pole. Each branch is
// sampled evenly in x and, through x = 24/(10 - y), evenly in y, so its steep
// part near the pole is as smooth as its flat part; about 2 * samples points
// per branch, every one on the curve and inside the box.
std::vector<std::vector<TPoint>> CurveBranches(const TBox& box, int samples);

// The part of the line y = x inside the box: its two ends, or nothing.
std::vector<TPoint> DiagonalIn(const TBox& box);

// The fixed points 4 and 6 of x = 10 - 24/x that lie inside the box.
std::vector<TPoint> FixedPointsIn(const TBox& box);

// The start (x0, x0) of the path where it is, when that lies inside the box
// (not where the path's clamping puts it): one point, or nothing.
std::vector<TPoint> StartIn(std::span<const rootfinder::TIterationStep> steps, const TBox& box);

// The interval [IntervalStart, IntervalEnd] cut to the box's x range, or
// nothing when it is empty (a start beyond its end) or outside the box.
std::optional<TRange> IntervalIn(const rootfinder::TIterationInput& input, const TBox& box);

// CONVERGENCE PLOT

// Steps First..Last of a run, both included.
struct TStepSpan {
  std::int32_t First = 0;
  std::int32_t Last = 0;
};

// The view the convergence plot opens with. The steps lie on a linear axis,
// step k at k, padded on each side by 3% of the span of the steps shown, at
// least 0.5, so that markers at the first and last step are not cut: for n
// steps AllSteps is [1 - pad, n + pad], and [0.5, 1.5] for none. A run that
// ends in a long tail of exactly zero deviations (more than 5 steps and more
// than a tenth of the run) opens on its converging part instead: Steps then
// stops at the last step before the tail plus a tenth of it, at least 3
// steps, and never past n. Otherwise Steps is AllSteps.
//
// The positive deviations lie on a logarithmic axis in whole decades, with
// a twentieth of a decade at least between every deviation and each end (a
// deviation on a decade's boundary gets the next decade), within the log
// limits; when they span more than MaxLogDecades the smallest deviations are
// kept and the largest cut. Without a positive deviation it shows [1e-16, 1].
// A positive tolerance on the edge of those decades or in the decade beyond
// either end gets that decade too, so that its line is drawn inside the
// panel: deviations from 0.053 up and a tolerance of 0.01 open on 1e-3..1e1.
struct TConvergenceFit {
  TRange Steps;
  TRange Deviations;
  bool AboveCeiling = false;  // a deviation lies above the view's upper end
  bool BelowFloor = false;    // a positive deviation lies below 10^LogFloorExponent
  bool HasZero = false;       // a deviation is exactly 0
  TRange AllSteps{};
  std::optional<TStepSpan> ZeroTail{};  // the long tail of zero deviations, if any
};
TConvergenceFit FitConvergence(std::span<const rootfinder::TIterationStep> steps,
                               double tolerance = 0);

// What the convergence plot draws for a view (steps x deviations): the
// polyline of the positive deviations, with NaN where a zero deviation breaks
// it, cut at the view's box (widened by margin times the view's width, and
// on the logarithmic axis by margin times its decades, at most 10) by
// inserting the points where it crosses the box's sides; and the steps in
// the box whose deviation is 0, placed just above the view's floor.
struct TConvergenceSeries {
  std::vector<TPoint> Line;
  std::vector<TPoint> Zeros;
};
TConvergenceSeries ConvergenceSeries(std::span<const rootfinder::TIterationStep> steps,
                                     TRange stepsView, TRange deviationsView, double margin = 1);

// Markers sorted by X, thinned so that kept neighbours lie at least minGap
// apart in X: the first, then each that far from the last kept, and the
// last. Thousands of zero markers along the floor then cost what a few
// hundred do and look the same. {1, 2, 3, 4, 5} with gap 2 -> {1, 3, 5}.
std::vector<TPoint> ThinOut(const std::vector<TPoint>& markers, double minGap);

// THE RATE

// How fast the run closes in. Near a fixed point x* each deviation is about
// |Phi'(x*)| = 24/x*^2 times the one before (2/3 at 6).
struct TRateEstimate {
  // The last deviation over the one before: absent with fewer than two steps,
  // a zero divisor or a quotient beyond the double range.
  std::optional<double> ObservedRatio;
  // 24/x^2 at the last iterate, absent beyond the double range.
  std::optional<double> Derivative;
  double LastX = 0;
};
// The worked example gives about 0.673 and 0.670. No steps give nothing.
TRateEstimate EstimateRate(std::span<const rootfinder::TIterationStep> steps);
// |Phi'(x)| = 24/x^2, absent at 0 and beyond the double range.
std::optional<double> BuiltInSlope(double x);

}  // namespace plot
