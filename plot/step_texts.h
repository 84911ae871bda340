#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "equation/press.h"
#include "plot/geometry.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/number_text.h"

namespace plot {

// THE TEXTS AT A STEP
// While the step control shows a run's first k steps, the title and the
// caption's rate speak of step k, not of the run's end. Step 0 is the start
// x0; a count of at least the run's steps shows the whole run.

// The rate at step k: the last two of the first k deviations, and |phi'|
// at x_k, the x1 of step k, or at x0 for k = 0 once the run has begun
// (24/x^2 for the built-in equation, the formula's derivative for the
// user's). With no run begun and no step, nothing.
TRateEstimate EstimateShownRate(const equation::TPress& press, std::int32_t shown);

// The caption's sentence of that rate (FormatRateText for the built-in
// equation, FormatFormulaRateText for the user's).
std::string FormatShownRateText(const equation::TPress& press, std::int32_t shown,
                                const rootfinder::TDecimalSeparator& separator);

// The lines of the caption at step k, in this order: the rate's sentence;
// for the user's equation the press's analysis (FormatAnalysis, whose first
// line names the map the steps follow), its entries two to a line parted by
// "; "; what the views had to clamp (FormatClampNotes); the
// tail of zero deviations, if any; and which steps are shown, when not all.
inline constexpr std::size_t AnalysisEntriesPerLine = 2;
std::vector<std::string> FormatShownCaption(const equation::TPress& press, std::int32_t shown,
                                            const TCobwebFit& cobweb,
                                            const TConvergenceFit& convergence,
                                            const rootfinder::TDecimalSeparator& separator);

// The title at step k: with the whole run shown, FormatRunTitle's (how the
// run ended); before its last step the inputs, then where the control
// stands, "шаг 3 из 12: x3 = 5,934", and not the ending, which "из 12" says
// lies further on:
//   "a = 0; b = 10; ε = 0,01; x0 = 5; шаг 3 из 12: x3 = 5,934"
//   "a = 0; b = 10; ε = 0,01; x0 = 5; шаг 0 из 12: x0 = 5"
std::string FormatShownTitle(const rootfinder::TIterationRecord& record, std::int32_t shown,
                             const rootfinder::TDecimalSeparator& separator);

}  // namespace plot
