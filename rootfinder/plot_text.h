#pragma once

#include <span>
#include <string>
#include <vector>

#include "rootfinder/iteration.h"
#include "rootfinder/number_text.h"
#include "rootfinder/plot_geometry.h"

namespace rootfinder {

// CAPTION
// The texts under the plots, UTF-8, numbers by FormatGeneral.

// "Отношение двух последних погрешностей: 0.6730389. |φ′(x)| = 24/x² при
// x=5.984703: 0.6700818." An absent value reads "не определено".
std::string FormatRateText(const TRateEstimate& estimate, const TDecimalSeparator& separator);

// One sentence for each thing the views had to clamp, in a fixed order: the
// iterates, the interval, the largest and the smallest deviations; then the
// marker of zero deviations when there are any. Nothing clamped gives none.
std::vector<std::string> FormatClampNotes(const TCobwebFit& cobweb,
                                          const TConvergenceFit& convergence,
                                          const TDecimalSeparator& separator);

// TABLE
// The run as CSV: UTF-8, "\n" line ends, numbers as the shortest text that
// reads back to the same double, always with ".".

// "step,x0,x1,deviation\n"
std::string CsvHeader();

// Appends "1,5,5.2,0.20000000000000018\n" for the first step of the worked
// example.
void AppendCsvRow(std::string& out, const TIterationStep& step);

// The header and one row per step.
std::string FormatCsv(std::span<const TIterationStep> steps);

}  // namespace rootfinder
