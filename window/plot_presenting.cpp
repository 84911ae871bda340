#include "window/plot_presenting.h"

#include <algorithm>
#include <cmath>

#include "plot/picture_bounds.h"
#include "window/plot_view.h"

namespace window {

double PresentingScale(TPlotView& plot) {
  // In hundredths, as a picture's scale is chosen.
  const int wanted = static_cast<int>(std::min(
      100 * plot::MaxPictureScale, std::floor(100.0 * plot.height() / PresentingLayoutHeight)));
  if (wanted <= 100) {
    return 1;
  }
  // Weighed on the screen's own layout at each scale tried, halving the
  // span between one that fits and one that does not: a larger layout
  // holds the texts at least as well as a smaller one. The plot is put back
  // at the scale it had.
  const double before = plot.ScreenScale();
  const auto fits = [&plot](int hundredths) {
    plot.SetScreenScale(hundredths / 100.0);
    return plot.TextsFit();
  };
  int low = 100;
  int high = wanted + 1;
  if (fits(wanted)) {
    low = wanted;
  } else {
    high = wanted;
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
  }
  plot.SetScreenScale(before);
  return low / 100.0;
}

}  // namespace window
