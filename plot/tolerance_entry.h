#pragma once

#include <string>

#include "plot/geometry.h"
#include "rootfinder/number_text.h"

namespace plot {

// THE TOLERANCE'S LEGEND ENTRY
// The deviation panel draws the tolerance as a line across its view when it
// lies in the view's deviations; its legend entry says where it is when it
// does not, so that the legend never names a line the panel does not show.

enum class TTolerancePlace {
  None,    // no line at all: a tolerance that is not a positive finite number
  Below,   // under the view's lowest deviation
  InView,  // drawn, the view's ends included
  Above,   // over the view's highest deviation
};

TTolerancePlace PlaceOfTolerance(double tolerance, TRange deviationsView);

// "допуск ε = 0,01" while the line is in view, "допуск ε = 0,01 (ниже оси)"
// or "… (выше оси)" while it lies beyond an end of the axis; empty for
// TTolerancePlace::None.
std::string FormatToleranceEntry(double tolerance, TRange deviationsView,
                                 const rootfinder::TDecimalSeparator& separator);

}  // namespace plot
