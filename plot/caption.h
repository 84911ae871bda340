#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plot/geometry.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/number_text.h"

namespace plot {

// CAPTION
// The texts under the plots, UTF-8, numbers by FormatGeneral.

// "Отношение двух последних погрешностей: 0.6730403. |φ′(x)| = 24/x² при
// x=5.984703: 0.670079." for the worked example (0, 10, 0.01, 5). An absent
// value reads "не определено".
std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator);
// The same with another name of the derivative: "|φ′(x)|" gives
// "… |φ′(x)| при x=…" for a formula's run.
std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator,
                           std::string_view derivative);

// One sentence for each thing the views had to clamp, in a fixed order: the
// iterates, the interval, the largest and the smallest deviations; then the
// marker of zero deviations when there are any. Nothing clamped gives none.
std::vector<std::string> FormatClampNotes(const TCobwebFit& cobweb,
                                          const TConvergenceFit& convergence,
                                          const rootfinder::TDecimalSeparator& separator);

// The title of a run, on one line: its four inputs, then how it ended as
// the user was told (the result or the message of the error), when it has.
// "a = 0; b = 10; ε = 0,01; x0 = 5: x=5,984703" for the worked example with
// the separator ','; the inputs are parted by "; " so that a decimal comma
// never reads as a list's. Line breaks in the ending become spaces. A record
// no run has begun has only its ending.
std::string FormatRunTitle(const rootfinder::TIterationRecord& record,
                           const rootfinder::TDecimalSeparator& separator);

// "шаги 38–10000: погрешность 0" for the tail of zero deviations; "шаг 38:
// погрешность 0" for one step.
std::string FormatZeroTailNote(TStepSpan tail);

// For the control that draws a run's first steps: "показаны шаги 0–5 из 12"
// (step 0 is the start), "показан шаг 0 из 12" (for shown 0 or below). Empty
// when every step is shown (shown at least total) or there are none.
std::string FormatStepNote(std::int32_t shown, std::int32_t total);

}  // namespace plot
