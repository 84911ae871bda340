/*
 * Places a tolerance relative to the deviation axis and turns that place into its legend text; the
 * formatter relies on the placement alone to choose between an empty entry, a plain one and one
 * with a suffix.
 */
#include "plot/tolerance_entry.h"

#include <cmath>

namespace plot {

TTolerancePlace PlaceOfTolerance(double tolerance, TRange deviationsView) {
  // Negating the whole test also catches NaN, which fails every comparison; zero, negative and
  // infinite tolerances leave here too.
  if (!(tolerance > 0 && std::isfinite(tolerance))) {
    return TTolerancePlace::None;
  }
  if (tolerance < deviationsView.Lower) {
    return TTolerancePlace::Below;
  }
  if (tolerance > deviationsView.Upper) {
    return TTolerancePlace::Above;
  }
  // A view whose ends are not numbers shows nothing of the line.
  return tolerance <= deviationsView.Upper && tolerance >= deviationsView.Lower
             ? TTolerancePlace::InView
             : TTolerancePlace::None;
}

std::string FormatToleranceEntry(double tolerance, TRange deviationsView,
                                 const rootfinder::TDecimalSeparator& separator) {
  const TTolerancePlace place = PlaceOfTolerance(tolerance, deviationsView);
  if (place == TTolerancePlace::None) {
    return {};
  }
  std::string entry = "допуск ε = " + rootfinder::FormatGeneral(tolerance, separator);
  if (place == TTolerancePlace::Below) {
    entry += " (ниже оси)";
  } else if (place == TTolerancePlace::Above) {
    entry += " (выше оси)";
  }
  return entry;
}

}  // namespace plot
