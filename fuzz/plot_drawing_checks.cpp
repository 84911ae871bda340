/*
 * Recomputes from a run's steps what the plot functions should return for a view, and aborts
 * through Expect at the first difference. CheckCobweb takes its box from DrawingBox, checks it,
 * then passes it to each function that draws a part of the diagram. CheckConvergence has to
 * rebuild the box itself, because ConvergenceSeries receives the view and the margin, and then
 * sends the returned series through CheckThinOut. Since a broken property ends the process, later
 * checks rely on earlier ones, for instance on sizes before indexing. Nothing is kept between
 * calls.
 */
#include "plot_checks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the two panels draw for a view: the cobweb diagram's path, curve and
// marks, and the convergence plot's line and markers.

namespace fuzz {

using namespace rootfinder;
using namespace plot;

namespace {

// A curve sample x1 (1 - t) + x2 t between two ends inside the box can round
// past the nearer end by an ulp or two of the larger one; four ulps of the
// box's largest end cover that.
double EdgeTolerance(const TRange& range) {
  // Scaled by the larger end, since that sets the size of the rounding: for [-2, 8] it is 4 x
  // 2.2e-16 x 8, about 7.1e-15.
  return 4 * DBL_EPSILON * std::max(std::fabs(range.Lower), std::fabs(range.Upper));
}

// THE COBWEB DIAGRAM

bool Finite(const TPoint& point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

// The edges count as inside; a NaN coordinate fails the comparisons and counts as outside.
bool Inside(const TPoint& point, const TBox& box) {
  return point.X >= box.X.Lower && point.X <= box.X.Upper && point.Y >= box.Y.Lower &&
         point.Y <= box.Y.Upper;
}

// A coordinate CobwebPath drew for one where the path is: the same when it
// lies in the box's range, else the nearer side.
bool ClampedInto(double drawn, double actual, const TRange& range) {
  // The equalities are exact because clamping copies a bound or leaves the value alone. In the
  // range [0, 10] a vertex at 12 must be drawn at 10, and one at 7 at 7.
  if (actual < range.Lower) {
    return drawn == range.Lower;
  }
  if (actual > range.Upper) {
    return drawn == range.Upper;
  }
  return drawn == actual;
}

// THE CONVERGENCE PLOT

void CheckThinOut(const std::vector<TPoint>& markers, double minGap) {
  // Replays the thinning as a single greedy pass over the markers and requires ThinOut to have
  // kept the same ones.
  const std::vector<TPoint> kept = ThinOut(markers, minGap);
  const auto detail = [&] {
    return std::to_string(kept.size()) + " of " + std::to_string(markers.size()) +
           " kept with gap " + Text(minGap);
  };
  // Packs each point into a range to reuse SameBits. Comparing bits matters because the
  // convergence line may hold NaN in Y, which == would never find equal.
  const auto same = [](const TPoint& a, const TPoint& b) {
    return SameBits({a.X, a.Y}, {b.X, b.Y});
  };
  Expect(kept.size() <= markers.size(), "ThinOut added markers", detail);
  // Written as !(minGap > 0) so that a NaN gap also means that no thinning is done.
  if (markers.size() <= 2 || !(minGap > 0)) {
    Expect(kept.size() == markers.size() &&
               std::equal(kept.begin(), kept.end(), markers.begin(), same),
           "ThinOut thinned what it must keep", detail);
    return;
  }
  Expect(
      kept.size() >= 2 && same(kept.front(), markers.front()) && same(kept.back(), markers.back()),
      "ThinOut lost the first or the last marker", detail);
  // Between them, each marker at least the gap from the last one kept is
  // kept, and no other.
  const TPoint* last = &kept.front();
  // Index of the next kept marker to match; 0 is the first marker, checked above. For X of 0, 1,
  // 2, 3, 4 and a gap of 2, the loop matches 2 and leaves k at 2, and the last marker makes three
  // kept.
  std::size_t k = 1;
  for (std::size_t i = 1; i + 1 < markers.size(); ++i) {
    // The gap is measured from the last marker kept, not from the previous one in the input, so
    // small distances add up.
    if (markers[i].X - last->X >= minGap) {
      // k + 1 rather than k, because the final place belongs to the last marker, which is kept
      // however close it lies.
      Expect(k + 1 < kept.size() && same(kept[k], markers[i]),
             "ThinOut dropped a marker the gap allows",
             [&] { return Text(markers[i]) + "; " + detail(); });
      last = &kept[k];
      ++k;
    }
  }
  Expect(k + 1 == kept.size(), "ThinOut kept markers closer than the gap", detail);
}

}  // namespace

void CheckCobweb(const TRun& run, const TRange& xView, const TRange& yView, double margin,
                 int samples) {
  const std::span<const TIterationStep> steps = run.Steps;
  // This one box is the reference for every check below, so its own validity is established first.
  const TBox box = DrawingBox(xView, yView, margin);
  const auto where = [&] {
    return " in the box " + Text(box) + " of the view x " + Text(xView) + " y " + Text(yView) +
           " with margin " + Text(margin);
  };
  Expect(std::isfinite(box.X.Lower) && std::isfinite(box.X.Upper) && std::isfinite(box.Y.Lower) &&
             std::isfinite(box.Y.Upper) && box.X.Lower <= xView.Lower &&
             box.X.Upper >= xView.Upper && box.Y.Lower <= yView.Lower && box.Y.Upper >= yView.Upper,
         "DrawingBox is not finite around its view", [&] { return where(); });

  const std::vector<TPoint> path = CobwebPath(steps, box);
  // An empty run draws nothing; three steps give seven vertices. This check also guarantees that
  // steps[0] exists whenever the loop below runs.
  Expect(path.size() == (steps.empty() ? 0 : 2 * steps.size() + 1),
         "CobwebPath has not 2n + 1 vertices",
         [&] { return std::to_string(path.size()) + " for " + std::to_string(steps.size()); });
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Vertex 0 is (x0, x0); then (x0, x1) and (x1, x1) for each step.
    const TIterationStep& step = steps[i == 0 ? 0 : (i - 1) / 2];
    // Odd vertices are the vertical move to the curve, even ones the horizontal move to the
    // diagonal. Vertices 3 and 4 both come from step (3 - 1) / 2 = (4 - 1) / 2 = 1.
    const TPoint actual = i == 0
                              ? TPoint{step.X0, step.X0}
                              : (i % 2 == 1 ? TPoint{step.X0, step.X1} : TPoint{step.X1, step.X1});
    const auto detail = [&] {
      return "vertex " + std::to_string(i) + " " + Text(path[i]) + " for " + Text(actual) + where();
    };
    Expect(Finite(path[i]) && Inside(path[i], box), "CobwebPath drew outside its box", detail);
    // Each axis is clamped on its own, so a vertex outside in x alone must keep its exact y.
    Expect(ClampedInto(path[i].X, actual.X, box.X) && ClampedInto(path[i].Y, actual.Y, box.Y),
           "CobwebPath moved a vertex other than into its box", detail);
  }

  const std::vector<std::vector<TPoint>> branches = CurveBranches(box, samples);
  // The bound holds for each branch: 100 samples allow 202 points, and any count below 2 is
  // treated as 2 and allows 6.
  const std::size_t most = 2 * static_cast<std::size_t>(std::max(samples, 2)) + 2;
  Expect(branches.size() <= 2, "CurveBranches made more than two branches",
         [&] { return std::to_string(branches.size()) + where(); });
  // The slack is given to x only; y has to lie within the box exactly.
  const double xTolerance = EdgeTolerance(box.X);
  for (std::size_t b = 0; b < branches.size(); ++b) {
    const std::vector<TPoint>& branch = branches[b];
    Expect(branch.size() <= most, "CurveBranches made too many points", [&] {
      return std::to_string(branch.size()) + " for " + std::to_string(samples) + " samples" +
             where();
    });
    for (std::size_t i = 0; i < branch.size(); ++i) {
      const TPoint& point = branch[i];
      const auto detail = [&] {
        return "branch " + std::to_string(b) + " point " + std::to_string(i) + " " + Text(point) +
               where();
      };
      Expect(Finite(point) && point.X >= box.X.Lower - xTolerance &&
                 point.X <= box.X.Upper + xTolerance && point.Y >= box.Y.Lower &&
                 point.Y <= box.Y.Upper,
             "CurveBranches drew outside its box", detail);
      // One side of the pole per branch, so no segment crosses it.
      Expect(point.X != 0 && (point.X > 0) == (branch.front().X > 0),
             "a curve branch crosses the pole", detail);
      // Strictly increasing, so a repeated x is a failure too. The test of i comes first because
      // point 0 has no predecessor.
      Expect(i == 0 || point.X > branch[i - 1].X, "a curve branch goes back in x", detail);
    }
  }
  // Empty branches are left out because front() needs a point.
  if (branches.size() == 2 && !branches[0].empty() && !branches[1].empty()) {
    Expect((branches[0].front().X > 0) != (branches[1].front().X > 0),
           "both curve branches lie on one side of the pole", [&] { return where(); });
  }

  const std::vector<TPoint> diagonal = DiagonalIn(box);
  // The line y = x passes through the box where the two ranges overlap: x in [0, 5] and y in [3,
  // 9] share 3 to 5. The strict comparison means that a mere touch at a corner must draw nothing.
  const bool crosses = std::max(box.X.Lower, box.Y.Lower) < std::min(box.X.Upper, box.Y.Upper);
  Expect(diagonal.size() == (crosses ? 2U : 0U), "DiagonalIn missed or invented the diagonal",
         [&] { return std::to_string(diagonal.size()) + " points" + where(); });
  for (const TPoint& point : diagonal) {
    Expect(Finite(point) && Inside(point, box) && point.X == point.Y,
           "DiagonalIn drew off the diagonal or outside its box",
           [&] { return Text(point) + where(); });
  }

  const std::vector<TPoint> fixed = FixedPointsIn(box);
  std::size_t expected = 0;
  // `expected` counts the fixed points found inside and is also the index of the next one, so they
  // must come in ascending order. With only 6 in the box, fixed[0] is 6.
  for (const double x : {4.0, 6.0}) {
    if (Inside({x, x}, box)) {
      Expect(expected < fixed.size() && fixed[expected].X == x && fixed[expected].Y == x,
             "FixedPointsIn missed a fixed point", [&] { return Text(x) + where(); });
      ++expected;
    }
  }
  // Catches extra points, which the loop above does not look at.
  Expect(fixed.size() == expected, "FixedPointsIn drew a point outside its box",
         [&] { return std::to_string(fixed.size()) + " points" + where(); });

  const std::vector<TPoint> start = StartIn(steps, box);
  // The start is marked on the diagonal at (x0, x0); an empty run has none, and the size test
  // guards steps[0].
  const bool startInside = !steps.empty() && Inside({steps[0].X0, steps[0].X0}, box);
  Expect(start.size() == (startInside ? 1U : 0U) &&
             (start.empty() || (start[0].X == steps[0].X0 && start[0].Y == steps[0].X0)),
         "StartIn is not the start inside its box",
         [&] { return std::to_string(start.size()) + " points" + where(); });

  const std::optional<TRange> interval = IntervalIn(run.Input, box);
  // These are the ends as entered, so they may be reversed or lie outside the box.
  const double a = run.Input.IntervalStart;
  const double b = run.Input.IntervalEnd;
  const auto intervalDetail = [&] {
    return "interval " + Text(a) + ", " + Text(b) + " -> " +
           (interval ? Text(*interval) : std::string("nothing")) + where();
  };
  if (interval) {
    Expect(std::isfinite(interval->Lower) && std::isfinite(interval->Upper) &&
               interval->Lower <= interval->Upper && interval->Lower >= box.X.Lower &&
               interval->Upper <= box.X.Upper && interval->Lower >= a && interval->Upper <= b,
           "IntervalIn is not the interval cut to its box", intervalDetail);
  } else {
    // Returning nothing is right only for a reversed or NaN interval, or one wholly to one side.
    // An interval that just touches the box, such as 2 to 5 against [5, 9], must still be
    // returned.
    Expect(!(a <= b) || b < box.X.Lower || a > box.X.Upper, "IntervalIn lost the interval",
           intervalDetail);
  }
}

// The lower end of the deviations view must be positive, since its logarithm is taken below.
void CheckConvergence(const TRun& run, const TRange& stepsView, const TRange& deviationsView,
                      double margin, double minGap) {
  const std::span<const TIterationStep> steps = run.Steps;
  const TConvergenceSeries series = ConvergenceSeries(steps, stepsView, deviationsView, margin);
  // The box the series is cut to: the steps view widened by margin times its
  // width, the deviations view by margin times its decades, at most 10.
  const double width = (stepsView.Upper - stepsView.Lower) * margin;
  // The x limits are compared without tolerance further down, so this arithmetic has to match that
  // of ConvergenceSeries exactly. A view of [0, 20] with margin 0.5 becomes [-10, 30].
  const TRange xBox{stepsView.Lower - width, stepsView.Upper + width};
  const double viewLow = std::log10(deviationsView.Lower);
  const double viewHigh = std::log10(deviationsView.Upper);
  // Six decades, 1e-6 to 1, with margin 0.5 gain 3 at each end: 1e-9 to 1e3. From ten decades up,
  // the same margin adds 5.
  const double extra = std::min(viewHigh - viewLow, 10.0) * margin;
  const TRange yBox{std::pow(10.0, viewLow - extra), std::pow(10.0, viewHigh + extra)};
  const auto where = [&] {
    return " in the box x " + Text(xBox) + " y " + Text(yBox) + " of the view x " +
           Text(stepsView) + " y " + Text(deviationsView) + " with margin " + Text(margin);
  };
  // The tolerance is relative, which widens the range at both ends because the limits are powers
  // of ten and so positive.
  const auto yInside = [&](double y, const TRange& range) {
    return std::isfinite(y) && y >= range.Lower * (1 - LevelTolerance) &&
           y <= range.Upper * (1 + LevelTolerance);
  };

  // Each step adds its point and at most two crossings of the box's bottom
  // and top; cutting at the sides only replaces points.
  Expect(
      series.Line.size() <= 3 * steps.size(), "ConvergenceSeries' line has too many points",
      [&] { return std::to_string(series.Line.size()) + " for " + std::to_string(steps.size()); });
  for (std::size_t i = 0; i < series.Line.size(); ++i) {
    const TPoint& point = series.Line[i];
    const auto detail = [&] { return "point " + std::to_string(i) + " " + Text(point) + where(); };
    // A NaN y is accepted as a break in the line, but its x must still be finite and inside the
    // box.
    Expect(std::isfinite(point.X) && point.X >= xBox.Lower && point.X <= xBox.Upper &&
               (std::isnan(point.Y) || yInside(point.Y, yBox)),
           "ConvergenceSeries drew outside its box", detail);
    // Equal x is allowed here, unlike in the curve branches.
    Expect(i == 0 || point.X >= series.Line[i - 1].X, "ConvergenceSeries' line goes back", detail);
  }

  std::size_t zeros = 0;
  for (const TIterationStep& step : steps) {
    const auto key = static_cast<double>(step.Number);
    // The whole && chain is the condition of the ?:, so each step adds 1 or 0. A zero deviation
    // has no logarithm and is therefore expected as a separate marker at its step number, edges
    // included.
    zeros += step.Deviation == 0 && key >= xBox.Lower && key <= xBox.Upper ? 1 : 0;
  }
  Expect(series.Zeros.size() == zeros, "ConvergenceSeries has not one marker per zero in its box",
         [&] {
           return std::to_string(series.Zeros.size()) + " for " + std::to_string(zeros) + where();
         });
  // In x a marker may lie in the margin, but in y it is held to the view itself and not to the
  // wider box.
  for (const TPoint& point : series.Zeros) {
    // Just above the floor of the view, so that it shows.
    Expect(std::isfinite(point.X) && point.X >= xBox.Lower && point.X <= xBox.Upper &&
               yInside(point.Y, deviationsView),
           "a zero marker lies outside the view", [&] { return Text(point) + where(); });
  }
  CheckThinOut(series.Zeros, minGap);
  // The line goes through the same thinning check, with its NaN points included.
  CheckThinOut(series.Line, minGap);
}

}  // namespace fuzz
