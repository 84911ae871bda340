// The plots' geometry on fuzzed runs and views: each clamp settles at once
// and hands the plotting library only ranges it accepts, the views the fits
// open with are already clamped, and everything drawn for a view is finite
// (or a deliberate break), lies inside the box it was cut to and comes in a
// bounded number of points; reduced to a fuzzed grid's pixels, it is drawn
// of its own coordinates.
//
// The input is read as a stream. First a run: either one the solver makes
// from four fuzzed fields, or one made up step by step from fuzzed iterates.
// Then up to MaxOperations operations, each a clamp of a view or the drawing
// of one panel for a view on a grid of pixels. A view is a pair of fuzzed
// doubles, or the last one dragged or zoomed by a fuzzed amount, as the
// mouse does. Each double
// is either eight input bytes as they are (so NaN, infinities, subnormals
// and the ends of the double range all occur), or a value from a table of
// the limits and their neighbours, or a few ulps away from one of those.
// A short input reads as zero bytes from its end on.

#include <cstddef>
#include <cstdint>

#include "plot/geometry.h"
#include "plot_checks.h"
#include "plot_input.h"

namespace {

constexpr int MaxOperations = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  using namespace plot;
  TReader in({data, size});
  const TRun run = ReadRun(in);
  CheckFits(run);

  // The views the window opens with and those of the whole interval and of
  // every step, cut as for the screen and for SVG.
  const TCobwebFit cobweb = FitCobweb(run.Input, run.Steps);
  const TConvergenceFit convergence = FitConvergence(run.Steps, run.Input.Tolerance);
  for (const double margin : {1.0, 0.0}) {
    CheckCobweb(run, cobweb.View, cobweb.View, margin, 64);
    CheckCobweb(run, cobweb.IntervalView, cobweb.IntervalView, margin, 64);
    CheckConvergence(run, convergence.Steps, convergence.Deviations, margin, 0.01);
    CheckConvergence(run, convergence.AllSteps, convergence.Deviations, margin, 0.01);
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
        CheckReducedPath(CobwebPath(run.Steps, DrawingBox(x, y, margin)),
                         ReadGrid(in, x, y, false));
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
        CheckReducedSeries(ConvergenceSeries(run.Steps, stepsView, deviationsView, margin).Line,
                           ReadGrid(in, stepsView, deviationsView, true),
                           (in.Byte() & 1) != 0 ? 7 : in.Value());
        break;
      }
    }
  }
  return 0;
}
