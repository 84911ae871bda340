#include "window/plot_presenting.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/picture_bounds.h"
#include "window/plot_export.h"
#include "window/plot_view.h"

namespace window {

double PresentingScale(TPlotView& plot) {
  // In hundredths, as a picture's scale is chosen.
  const double wanted = std::min(
      plot::MaxPictureScale, std::floor(100.0 * plot.height() / PresentingLayoutHeight) / 100.0);
  if (!(wanted > 1)) {
    return 1;
  }
  // Weighed as a picture of the plot's size, which puts the plot's own
  // layout back afterwards.
  const std::optional<double> largest = LargestFittingScale(plot, plot.size(), {});
  return std::max(1.0, std::min(wanted, largest.value_or(1.0)));
}

}  // namespace window
