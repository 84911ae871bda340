/*
 * Builds the Russian UTF-8 texts that go with the plots: a run's title, the notes on steps and on
 * clamped values, and the sentence on the convergence rate. Each public function assembles its
 * result from its arguments alone and shares no mutable state with the others, so they can be
 * called in any order. Floating-point numbers go through rootfinder's general format with the
 * caller's separator, while step numbers are plain integers. The small helpers settle the special
 * cases first: absent values, values that are not finite, and line breaks inside a message.
 */
#include "plot/caption.h"

#include <cmath>
#include <string_view>

#include "rootfinder/visible_text.h"

namespace plot {

namespace {

constexpr std::string_view Undefined = "не определено";

// Only an absent value turns into words here; a present one goes to AppendGeneral as it is,
// without the finiteness test that AppendInput makes.
void AppendValue(std::string& out, const std::optional<double>& value,
                 const rootfinder::TDecimalSeparator& separator) {
  if (value) {
    rootfinder::AppendGeneral(out, *value, separator);
  } else {
    out += Undefined;
  }
}

// A number of the title; a value that is not finite, which no run reads,
// in words rather than digits.
void AppendInput(std::string& out, double value, const rootfinder::TDecimalSeparator& separator) {
  if (std::isfinite(value)) {
    rootfinder::AppendGeneral(out, value, separator);
  } else if (std::isnan(value)) {
    out += "не число";
  } else {
    out += value > 0 ? "∞" : "−∞";
  }
}

// Text on one line: every line break, tab or NUL becomes a space, and every
// other hidden character shows by its code.
void AppendOneLine(std::string& out, std::string_view text) {
  std::string line;
  for (const char c : text) {
    // Replacing single bytes cannot split a character, since UTF-8 uses these ASCII codes only for
    // themselves. It has to come before VisibleText, which then sees plain spaces; "\r\n" gives
    // two of them.
    line += c == '\n' || c == '\r' || c == '\t' || c == '\0' ? ' ' : c;
  }
  out += rootfinder::VisibleText(line);
}

// The en dash between the ends of a span of steps.
constexpr std::string_view Dash = "–";

std::string StepSpanText(std::int32_t first, std::int32_t last) {
  std::string text = std::to_string(first);
  text += Dash;
  text += std::to_string(last);
  return text;
}

}  // namespace

std::string FormatRunTitle(const rootfinder::TIterationRecord& record,
                           const rootfinder::TDecimalSeparator& separator) {
  std::string title;
  if (record.Begun) {
    const rootfinder::TIterationInput& input = record.Input;
    title += "a = ";
    AppendInput(title, input.IntervalStart, separator);
    title += "; b = ";
    AppendInput(title, input.IntervalEnd, separator);
    title += "; ε = ";
    AppendInput(title, input.Tolerance, separator);
    title += "; x0 = ";
    AppendInput(title, input.StartValue, separator);
    // The colon is written only when an ending follows, so a run still without one has a title
    // that stops after x0.
    if (!record.Ending.empty()) {
      title += ": ";
    }
  }
  AppendOneLine(title, record.Ending);
  return title;
}

std::string FormatZeroTailNote(TStepSpan tail) {
  std::string note = tail.First == tail.Last ? "шаг " + std::to_string(tail.First)
                                             : "шаги " + StepSpanText(tail.First, tail.Last);
  note += ": погрешность 0";
  return note;
}

std::string FormatStepNote(std::int32_t shown, std::int32_t total) {
  // Testing total as well keeps a run of no steps silent even for a negative shown: (-1, 0) passes
  // the first test but still gives an empty note.
  if (shown >= total || total <= 0) {
    return {};
  }
  const std::string of = " из " + std::to_string(total);
  if (shown <= 0) {
    return "показан шаг 0" + of;
  }
  return "показаны шаги " + StepSpanText(0, shown) + of;
}

std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator) {
  // The fixed label names the derivative of one particular phi; a run of another formula needs the
  // overload that takes the label.
  return FormatRateText(estimate, separator, "|φ′(x)| = 24/x²");
}

std::string FormatRateText(const TRateEstimate& estimate,
                           const rootfinder::TDecimalSeparator& separator,
                           std::string_view derivative) {
  std::string text = "Отношение двух последних погрешностей: ";
  AppendValue(text, estimate.ObservedRatio, separator);
  text += ". ";
  text += derivative;
  text += " при x=";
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
  // The path and interval notes quote this one limit, while the deviation notes below quote the
  // bounds of the fit they were given.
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
