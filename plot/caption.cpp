#include "plot/caption.h"

namespace plot {

namespace {

constexpr std::string_view Undefined = "не определено";

void AppendValue(std::string& out, const std::optional<double>& value,
                 const rootfinder::TDecimalSeparator& separator) {
  if (value) {
    rootfinder::AppendGeneral(out, *value, separator);
  } else {
    out += Undefined;
  }
}

}  // namespace

std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator) {
  std::string text = "Отношение двух последних погрешностей: ";
  AppendValue(text, estimate.ObservedRatio, separator);
  text += ". |φ′(x)| = 24/x² при x=";
  rootfinder::AppendGeneral(text, estimate.LastX, separator);
  text += ": ";
  AppendValue(text, estimate.Derivative, separator);
  text += '.';
  return text;
}

std::vector<std::string> FormatClampNotes(const TCobwebFit& cobweb,
                                          const TConvergenceFit& convergence,
                                          const rootfinder::TDecimalSeparator& separator) {
  std::vector<std::string> notes;
  const std::string limit = rootfinder::FormatGeneral(LinearLimit, separator);
  if (cobweb.PathClamped) {
    notes.push_back("Итерации за пределами ±" + limit + " нарисованы на краю.");
  }
  if (cobweb.IntervalClamped) {
    notes.push_back("Концы интервала за пределами ±" + limit + " нарисованы на краю.");
  }
  if (convergence.AboveCeiling) {
    notes.push_back("Погрешности больше " +
                    rootfinder::FormatGeneral(convergence.Deviations.Upper, separator) +
                    " нарисованы у верхнего края.");
  }
  if (convergence.BelowFloor) {
    notes.push_back("Погрешности меньше " +
                    rootfinder::FormatGeneral(convergence.Deviations.Lower, separator) +
                    " нарисованы у нижнего края.");
  }
  if (convergence.HasZero) {
    notes.emplace_back("▼ — шаги с погрешностью 0, у нижнего края.");
  }
  return notes;
}

}  // namespace plot
