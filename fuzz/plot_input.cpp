#include "plot_input.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "rootfinder/errors.h"

namespace fuzz {

using namespace rootfinder;
using namespace plot;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A few dozen steps show everything the geometry does per step and keep an
// execution fast.
constexpr std::size_t MaxSteps = 64;
// The plot window samples each branch of the curve this finely.
constexpr int WindowCurveSamples = 600;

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

struct TEnoughSteps {};

}  // namespace

double TReader::Value() {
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

double TReader::FiniteValue() {
  const double value = Value();
  if (std::isnan(value)) {
    return 0;
  }
  return std::clamp(value, -DBL_MAX, DBL_MAX);
}

double TReader::Pick() {
  const std::vector<double>& table = InterestingValues();
  return table[Byte() % table.size()];
}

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

plot::TPixelGrid ReadGrid(TReader& in, const plot::TRange& x, const plot::TRange& y,
                          bool logarithmic) {
  switch (in.Byte() % 4) {
    case 0:
      return {x, y, 420, 297, 8, logarithmic};
    case 1:
      return {x, y, 840, 594, 16, logarithmic};
    case 2:
      return {x, y, 1.0 + in.Byte() % 64, 1.0 + in.Byte() % 64, in.Byte() % 16 * 0.5, logarithmic};
    default:
      return {x, y, in.Value(), in.Value(), in.Value(), logarithmic};
  }
}

}  // namespace fuzz
