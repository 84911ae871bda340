// The plots' geometry on fuzzed runs and views: each clamp settles at once
// and hands the plotting library only ranges it accepts, the views the fits
// open with are already clamped, and everything drawn for a view is finite
// (or a deliberate break), lies inside the box it was cut to and comes in a
// bounded number of points.
//
// The input is read as a stream. First a run: either one the solver makes
// from four fuzzed fields, or one made up step by step from fuzzed iterates.
// Then up to MaxOperations operations, each a clamp of a view or the drawing
// of one panel for a view. A view is a pair of fuzzed doubles, or the last
// one dragged or zoomed by a fuzzed amount, as the mouse does. Each double
// is either eight input bytes as they are (so NaN, infinities, subnormals
// and the ends of the double range all occur), or a value from a table of
// the limits and their neighbours, or a few ulps away from one of those.
// A short input reads as zero bytes from its end on.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "rootfinder/errors.h"
#include "rootfinder/iteration.h"
#include "plot/geometry.h"

namespace {

using namespace rootfinder;
using namespace plot;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A few dozen steps show everything the geometry does per step and keep an
// execution fast.
constexpr std::size_t MaxSteps = 64;
constexpr int MaxOperations = 12;
// The plot window samples each branch of the curve this finely.
constexpr int WindowCurveSamples = 600;

// The clamps count a range a hair beyond a bound or below a minimum width
// (where rounding at its ends put it) as keeping it, so that a clamped range
// passes the next clamp unchanged. A relative 1e-5 (and 1e-5 decades for the
// logarithmic bounds) allows for that with room to spare, and still catches
// a range that was not moved or widened at all.
constexpr double ClampSlack = 1e-5;

// A curve sample x1 (1 - t) + x2 t between two ends inside the box can round
// past the nearer end by an ulp or two of the larger one; four ulps of the
// box's largest end cover that.
double EdgeTolerance(const TRange& range) {
  return 4 * DBL_EPSILON * std::max(std::fabs(range.Lower), std::fabs(range.Upper));
}

// The convergence line's levels are interpolated between log10 values of at
// most about 280 in magnitude and raised to the power again; each rounding
// costs at most an ulp of 280 (6e-14 decades, 1.3e-13 relative in the value)
// and there are a few of them. A relative 1e-12 allows for those, and is far
// below one pixel of any view of at least MinLogDecades.
constexpr double LevelTolerance = 1e-12;

// TEXT FOR THE DETAILS

std::string Text(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string Bits(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return buffer;
}

std::string Text(const TRange& range) {
  return "[" + Text(range.Lower) + ", " + Text(range.Upper) + "]";
}

std::string BitsText(const TRange& range) {
  return "[" + Bits(range.Lower) + ", " + Bits(range.Upper) + "]";
}

std::string Text(const TPoint& point) { return "(" + Text(point.X) + ", " + Text(point.Y) + ")"; }

std::string Text(const TBox& box) { return "x " + Text(box.X) + " y " + Text(box.Y); }

// fuzz::Check with a detail text that is only built once the property broke.
template <typename Detail>
void Expect(bool holds, const char* property, const Detail& detail) {
  if (!holds) {
    fuzz::Check(false, property, detail());
  }
}

// THE INPUT

const std::vector<double>& InterestingValues() {
  static const std::vector<double> values = [] {
    std::vector<double> table;
    const double floor = std::pow(10.0, LogFloorExponent);
    const double ceiling = std::pow(10.0, LogCeilingExponent);
    // The limits of this geometry and of the plotting library, the end of
    // the double range, and where Phi's 24/x leaves it; each with both
    // neighbours and both signs.
    for (const double edge : {LinearLimit, 2 * LinearLimit, LinearLimit / 2, floor, ceiling, 1e250,
                              1e-280, MinLinearSpan, DBL_MAX, 24 / DBL_MAX}) {
      for (const double sign : {1.0, -1.0}) {
        table.push_back(sign * edge);
        table.push_back(std::nextafter(sign * edge, 0.0));
        table.push_back(std::nextafter(sign * edge, sign * Inf));
      }
    }
    for (const double value : {0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, Inf, -Inf,
                               NaN, -NaN, std::bit_cast<double>(0x7ff0000000000001ULL),
                               std::bit_cast<double>(0xfff8000000000123ULL)}) {
      table.push_back(value);
    }
    // The fixed points, the asymptote, the worked example's fields and the
    // rate near 6.
    for (const double value : {4.0, 6.0, 10.0, 5.0, 3.0, 2.0, 1.0, -1.0, 0.5, 1.5, 0.01, 24.0,
                               2.0 / 3, 1e-9, 1e300, -1e300, 1e-300}) {
      table.push_back(value);
    }
    return table;
  }();
  return values;
}

class TReader {
 public:
  explicit TReader(std::span<const std::uint8_t> data) : Data_(data) {}

  [[nodiscard]] bool Empty() const { return Data_.empty(); }

  std::uint8_t Byte() {
    if (Data_.empty()) {
      return 0;
    }
    const std::uint8_t byte = Data_.front();
    Data_ = Data_.subspan(1);
    return byte;
  }

  // Any double: half of the tags take eight bytes as they are, a quarter a
  // table value, a quarter a table value moved by -4..4 ulps.
  double Value() {
    const std::uint8_t tag = Byte();
    switch (tag % 4) {
      case 0:
      case 1: {
        std::uint8_t bytes[sizeof(double)] = {};
        const std::size_t count = std::min(sizeof bytes, Data_.size());
        std::memcpy(bytes, Data_.data(), count);
        Data_ = Data_.subspan(count);
        return std::bit_cast<double>(bytes);
      }
      case 2:
        return Pick();
      default: {
        double value = Pick();
        const int ulps = tag / 4 % 9 - 4;
        for (int i = 0; i < std::abs(ulps); ++i) {
          value = std::nextafter(value, ulps < 0 ? -Inf : Inf);
        }
        return value;
      }
    }
  }

  // A double a run can hold: a field's text reads as a finite number, and
  // the solver fails rather than make an infinite iterate.
  double FiniteValue() {
    const double value = Value();
    if (std::isnan(value)) {
      return 0;
    }
    return std::clamp(value, -DBL_MAX, DBL_MAX);
  }

 private:
  double Pick() {
    const std::vector<double>& table = InterestingValues();
    return table[Byte() % table.size()];
  }

  std::span<const std::uint8_t> Data_;
};

struct TRun {
  TIterationInput Input;
  std::vector<TIterationStep> Steps;
};

struct TEnoughSteps {};

TRun ReadRun(TReader& in) {
  TRun run;
  const bool solved = (in.Byte() & 1) != 0;
  const std::size_t count = in.Byte() % (MaxSteps + 1);
  if (solved) {
    // The four fields as the solver gets them; its steps up to count, and
    // those before an error that ended it.
    run.Input.IntervalStart = in.FiniteValue();
    run.Input.IntervalEnd = in.FiniteValue();
    run.Input.Tolerance = in.FiniteValue();
    run.Input.StartValue = in.FiniteValue();
    if (count == 0) {
      return run;
    }
    try {
      RunSimpleIteration(run.Input, [&](const TIterationStep& step) {
        run.Steps.push_back(step);
        if (run.Steps.size() == count) {
          throw TEnoughSteps{};
        }
      });
    } catch (const TEnoughSteps&) {
    } catch (const TComputeError&) {
    }
    return run;
  }
  // Made-up iterates reach what Phi rarely gives: repeated values, any pair
  // of neighbours, both ends of the double range. The interval may be
  // anything, an empty or a NaN one included.
  run.Input.IntervalStart = in.Value();
  run.Input.IntervalEnd = in.Value();
  run.Input.Tolerance = 0;
  run.Input.StartValue = in.FiniteValue();
  double x0 = run.Input.StartValue;
  for (std::size_t i = 0; i < count; ++i) {
    const double x1 = in.FiniteValue();
    // The deviation as the solver forms it, once rounded from extended
    // precision; a run's stays finite (x1 is near 10 whenever x0 is huge),
    // so a made-up one is held at DBL_MAX.
    const long double deviation =
        std::fabs(static_cast<long double>(x1) - static_cast<long double>(x0));
    run.Steps.push_back({static_cast<std::int32_t>(i + 1), x0, x1,
                         deviation >= DBL_MAX ? DBL_MAX : static_cast<double>(deviation)});
    x0 = x1;
  }
  return run;
}

// A view the mouse could ask for, from the last one: any two doubles; the
// last view dragged by a double or by a fraction of its width, or zoomed by
// a factor about a point, with the plotting library's own arithmetic (on a
// logarithmic axis a drag multiplies and a zoom raises to a power); or the
// last view itself.
TRange ReadRange(TReader& in, const TRange& last, bool logarithmic) {
  switch (in.Byte() % 5) {
    case 0: {
      const double lower = in.Value();
      return {lower, in.Value()};
    }
    case 1: {
      const double by = in.Value();
      if (logarithmic) {
        return {last.Lower * by, last.Upper * by};
      }
      return {last.Lower + by, last.Upper + by};
    }
    case 2: {
      const double fraction = (static_cast<double>(in.Byte()) - 128) / 64;
      if (logarithmic) {
        const double by = std::pow(last.Upper / last.Lower, fraction);
        return {last.Lower * by, last.Upper * by};
      }
      const double by = (last.Upper - last.Lower) * fraction;
      return {last.Lower + by, last.Upper + by};
    }
    case 3: {
      const double factor = in.Value();
      const bool atCentre = (in.Byte() & 1) != 0;
      if (logarithmic) {
        const double centre = atCentre ? std::sqrt(last.Lower * last.Upper) : in.Value();
        return {std::pow(last.Lower / centre, factor) * centre,
                std::pow(last.Upper / centre, factor) * centre};
      }
      const double centre = atCentre ? last.Lower / 2 + last.Upper / 2 : in.Value();
      return {(last.Lower - centre) * factor + centre, (last.Upper - centre) * factor + centre};
    }
    default:
      return last;
  }
}

// RANGES

bool SameBits(const TRange& a, const TRange& b) {
  return std::bit_cast<std::uint64_t>(a.Lower) == std::bit_cast<std::uint64_t>(b.Lower) &&
         std::bit_cast<std::uint64_t>(a.Upper) == std::bit_cast<std::uint64_t>(b.Upper);
}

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

// THE FITS AND THE RATE

void CheckFits(const TRun& run) {
  const std::span<const TIterationStep> steps = run.Steps;
  const TCobwebFit cobweb = FitCobweb(run.Input, steps);
  // The window clamps the cobweb's axes with a minSpan of 0; the fit uses
  // the default.
  CheckFittedLinearView(cobweb.View, 0, "FitCobweb's view is not a clamped view");
  CheckFittedLinearView(cobweb.View, MinLinearSpan, "FitCobweb's view is not a clamped view");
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
  }
  Expect(cobweb.PathClamped == beyond, "FitCobweb's PathClamped is wrong",
         [&] { return "PathClamped " + std::to_string(cobweb.PathClamped); });
  const double start = run.Input.IntervalStart;
  const double end = run.Input.IntervalEnd;
  bool intervalBeyond = false;
  if (start <= end) {
    for (const double x : {start, end}) {
      if (std::fabs(x) <= LinearLimit) {
        Expect(x >= cobweb.View.Lower && x <= cobweb.View.Upper,
               "FitCobweb's view misses an end of the interval",
               [&] { return Text(x) + " outside " + Text(cobweb.View); });
      } else {
        intervalBeyond = true;
      }
    }
  }
  Expect(cobweb.IntervalClamped == intervalBeyond, "FitCobweb's IntervalClamped is wrong", [&] {
    return "interval " + Text(start) + ", " + Text(end) + ": IntervalClamped " +
           std::to_string(cobweb.IntervalClamped);
  });

  const TConvergenceFit convergence = FitConvergence(steps);
  const double lastStep = static_cast<double>(std::max<std::size_t>(steps.size(), 1));
  Expect(SameBits(convergence.Steps, {0.5, lastStep + 0.5}),
         "FitConvergence's steps are not [0.5, n + 0.5]",
         [&] { return Text(convergence.Steps) + " for " + std::to_string(steps.size()); });
  // The window clamps the steps axis with a minSpan of 1.
  CheckFittedLinearView(convergence.Steps, 1, "FitConvergence's steps are not a clamped view");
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

// THE COBWEB DIAGRAM

bool Finite(const TPoint& point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

bool Inside(const TPoint& point, const TBox& box) {
  return point.X >= box.X.Lower && point.X <= box.X.Upper && point.Y >= box.Y.Lower &&
         point.Y <= box.Y.Upper;
}

// A coordinate CobwebPath drew for one where the path is: the same when it
// lies in the box's range, else the nearer side.
bool ClampedInto(double drawn, double actual, const TRange& range) {
  if (actual < range.Lower) {
    return drawn == range.Lower;
  }
  if (actual > range.Upper) {
    return drawn == range.Upper;
  }
  return drawn == actual;
}

void CheckCobweb(const TRun& run, const TRange& xView, const TRange& yView, double margin,
                 int samples) {
  const std::span<const TIterationStep> steps = run.Steps;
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
  Expect(path.size() == (steps.empty() ? 0 : 2 * steps.size() + 1),
         "CobwebPath has not 2n + 1 vertices",
         [&] { return std::to_string(path.size()) + " for " + std::to_string(steps.size()); });
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Vertex 0 is (x0, x0); then (x0, x1) and (x1, x1) for each step.
    const TIterationStep& step = steps[i == 0 ? 0 : (i - 1) / 2];
    const TPoint actual = i == 0
                              ? TPoint{step.X0, step.X0}
                              : (i % 2 == 1 ? TPoint{step.X0, step.X1} : TPoint{step.X1, step.X1});
    const auto detail = [&] {
      return "vertex " + std::to_string(i) + " " + Text(path[i]) + " for " + Text(actual) + where();
    };
    Expect(Finite(path[i]) && Inside(path[i], box), "CobwebPath drew outside its box", detail);
    Expect(ClampedInto(path[i].X, actual.X, box.X) && ClampedInto(path[i].Y, actual.Y, box.Y),
           "CobwebPath moved a vertex other than into its box", detail);
  }

  const std::vector<std::vector<TPoint>> branches = CurveBranches(box, samples);
  const std::size_t most = 2 * static_cast<std::size_t>(std::max(samples, 2)) + 2;
  Expect(branches.size() <= 2, "CurveBranches made more than two branches",
         [&] { return std::to_string(branches.size()) + where(); });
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
      Expect(i == 0 || point.X > branch[i - 1].X, "a curve branch goes back in x", detail);
    }
  }
  if (branches.size() == 2 && !branches[0].empty() && !branches[1].empty()) {
    Expect((branches[0].front().X > 0) != (branches[1].front().X > 0),
           "both curve branches lie on one side of the pole", [&] { return where(); });
  }

  const std::vector<TPoint> diagonal = DiagonalIn(box);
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
  for (const double x : {4.0, 6.0}) {
    if (Inside({x, x}, box)) {
      Expect(expected < fixed.size() && fixed[expected].X == x && fixed[expected].Y == x,
             "FixedPointsIn missed a fixed point", [&] { return Text(x) + where(); });
      ++expected;
    }
  }
  Expect(fixed.size() == expected, "FixedPointsIn drew a point outside its box",
         [&] { return std::to_string(fixed.size()) + " points" + where(); });

  const std::vector<TPoint> start = StartIn(steps, box);
  const bool startInside = !steps.empty() && Inside({steps[0].X0, steps[0].X0}, box);
  Expect(start.size() == (startInside ? 1U : 0U) &&
             (start.empty() || (start[0].X == steps[0].X0 && start[0].Y == steps[0].X0)),
         "StartIn is not the start inside its box",
         [&] { return std::to_string(start.size()) + " points" + where(); });

  const std::optional<TRange> interval = IntervalIn(run.Input, box);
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
    Expect(!(a <= b) || b < box.X.Lower || a > box.X.Upper, "IntervalIn lost the interval",
           intervalDetail);
  }
}

// THE CONVERGENCE PLOT

void CheckThinOut(const std::vector<TPoint>& markers, double minGap) {
  const std::vector<TPoint> kept = ThinOut(markers, minGap);
  const auto detail = [&] {
    return std::to_string(kept.size()) + " of " + std::to_string(markers.size()) +
           " kept with gap " + Text(minGap);
  };
  const auto same = [](const TPoint& a, const TPoint& b) {
    return SameBits({a.X, a.Y}, {b.X, b.Y});
  };
  Expect(kept.size() <= markers.size(), "ThinOut added markers", detail);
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
  std::size_t k = 1;
  for (std::size_t i = 1; i + 1 < markers.size(); ++i) {
    if (markers[i].X - last->X >= minGap) {
      Expect(k + 1 < kept.size() && same(kept[k], markers[i]),
             "ThinOut dropped a marker the gap allows",
             [&] { return Text(markers[i]) + "; " + detail(); });
      last = &kept[k];
      ++k;
    }
  }
  Expect(k + 1 == kept.size(), "ThinOut kept markers closer than the gap", detail);
}

void CheckConvergence(const TRun& run, const TRange& stepsView, const TRange& deviationsView,
                      double margin, double minGap) {
  const std::span<const TIterationStep> steps = run.Steps;
  const TConvergenceSeries series = ConvergenceSeries(steps, stepsView, deviationsView, margin);
  // The box the series is cut to: the steps view widened by margin times its
  // width, the deviations view by margin times its decades, at most 10.
  const double width = (stepsView.Upper - stepsView.Lower) * margin;
  const TRange xBox{stepsView.Lower - width, stepsView.Upper + width};
  const double viewLow = std::log10(deviationsView.Lower);
  const double viewHigh = std::log10(deviationsView.Upper);
  const double extra = std::min(viewHigh - viewLow, 10.0) * margin;
  const TRange yBox{std::pow(10.0, viewLow - extra), std::pow(10.0, viewHigh + extra)};
  const auto where = [&] {
    return " in the box x " + Text(xBox) + " y " + Text(yBox) + " of the view x " +
           Text(stepsView) + " y " + Text(deviationsView) + " with margin " + Text(margin);
  };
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
    Expect(std::isfinite(point.X) && point.X >= xBox.Lower && point.X <= xBox.Upper &&
               (std::isnan(point.Y) || yInside(point.Y, yBox)),
           "ConvergenceSeries drew outside its box", detail);
    Expect(i == 0 || point.X >= series.Line[i - 1].X, "ConvergenceSeries' line goes back", detail);
  }

  std::size_t zeros = 0;
  for (const TIterationStep& step : steps) {
    const auto key = static_cast<double>(step.Number);
    zeros += step.Deviation == 0 && key >= xBox.Lower && key <= xBox.Upper ? 1 : 0;
  }
  Expect(series.Zeros.size() == zeros, "ConvergenceSeries has not one marker per zero in its box",
         [&] {
           return std::to_string(series.Zeros.size()) + " for " + std::to_string(zeros) + where();
         });
  for (const TPoint& point : series.Zeros) {
    // Just above the floor of the view, so that it shows.
    Expect(std::isfinite(point.X) && point.X >= xBox.Lower && point.X <= xBox.Upper &&
               yInside(point.Y, deviationsView),
           "a zero marker lies outside the view", [&] { return Text(point) + where(); });
  }
  CheckThinOut(series.Zeros, minGap);
  CheckThinOut(series.Line, minGap);
}

// THE OPERATIONS

double ReadMinSpan(TReader& in) {
  switch (in.Byte() % 4) {
    case 0:
      return 0;  // the cobweb's axes
    case 1:
      return 1;  // the steps axis
    case 2:
      return MinLinearSpan;
    default:
      return in.Value();
  }
}

int ReadSamples(TReader& in) {
  const std::uint8_t byte = in.Byte();
  return byte >= 250 ? WindowCurveSamples : byte % 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TReader in({data, size});
  const TRun run = ReadRun(in);
  CheckFits(run);

  // The views the window opens with, cut as for the screen and for SVG.
  const TCobwebFit cobweb = FitCobweb(run.Input, run.Steps);
  const TConvergenceFit convergence = FitConvergence(run.Steps);
  for (const double margin : {1.0, 0.0}) {
    CheckCobweb(run, cobweb.View, cobweb.View, margin, 64);
    CheckConvergence(run, convergence.Steps, convergence.Deviations, margin, 0.01);
  }

  TRange cobwebView = cobweb.View;
  TRange stepsView = convergence.Steps;
  TRange deviationsView = convergence.Deviations;
  for (int operation = 0; operation < MaxOperations && !in.Empty(); ++operation) {
    switch (in.Byte() % 4) {
      case 0: {
        const TRange range = ReadRange(in, cobwebView, false);
        cobwebView = CheckLinearClamp(range, ReadMinSpan(in));
        break;
      }
      case 1:
        deviationsView = CheckLogClamp(ReadRange(in, deviationsView, true));
        break;
      case 2: {
        // After a drag or a zoom, which moves both axes, or one axis alone.
        const TRange x = CheckLinearClamp(ReadRange(in, cobwebView, false), 0);
        const TRange y =
            (in.Byte() & 1) != 0 ? x : CheckLinearClamp(ReadRange(in, cobwebView, false), 0);
        const double margin = (in.Byte() & 1) != 0 ? 0 : 1;
        CheckCobweb(run, x, y, margin, ReadSamples(in));
        cobwebView = x;
        break;
      }
      default: {
        stepsView = CheckLinearClamp(ReadRange(in, stepsView, false), 1);
        deviationsView = CheckLogClamp(ReadRange(in, deviationsView, true));
        const double margin = (in.Byte() & 1) != 0 ? 0 : 1;
        // The window's gap, three pixels at some width, or any.
        const std::uint8_t pixels = in.Byte();
        const double minGap =
            (pixels & 1) != 0 ? 3 * (stepsView.Upper - stepsView.Lower) / (1 + pixels) : in.Value();
        CheckConvergence(run, stepsView, deviationsView, margin, minGap);
        break;
      }
    }
  }
  return 0;
}
