#pragma once

#include <string>
#include <vector>

#include "plot/geometry.h"
#include "rootfinder/number_text.h"

namespace plot {

// CAPTION
// The texts under the plots, UTF-8, numbers by FormatGeneral.

// "Отношение двух последних погрешностей: 0.6730403. |φ′(x)| = 24/x² при
// x=5.984703: 0.670079." for the worked example (0, 10, 0.01, 5). An absent
// value reads "не определено".
std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator);

// One sentence for each thing the views had to clamp, in a fixed order: the
// iterates, the interval, the largest and the smallest deviations; then the
// marker of zero deviations when there are any. Nothing clamped gives none.
std::vector<std::string> FormatClampNotes(const TCobwebFit& cobweb,
                                          const TConvergenceFit& convergence,
                                          const rootfinder::TDecimalSeparator& separator);

}  // namespace plot
