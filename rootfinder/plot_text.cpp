/*
 * Builds the user-facing sentences about the convergence rate and about clamped plot points, and
 * the CSV table of iteration steps. Sentences write numbers with 7 significant digits and the
 * caller's decimal separator. CSV rows instead use the shortest text that reads back as the same
 * double, with "." whatever the regional settings, so a comma there only divides fields.
 */
#include "rootfinder/plot_text.h"

#include <charconv>

namespace rootfinder {

namespace {

constexpr std::string_view Undefined = "не определено";

void AppendValue(std::string& out, const std::optional<double>& value,
                 const TDecimalSeparator& separator) {
  // Tests presence, not value: a stored 0 prints as "0".
  if (value) {
    AppendGeneral(out, *value, separator);
  } else {
    out += Undefined;
  }
}

// The longest shortest-form double, such as "-2.2250738585072014e-308", takes 24 characters, so 32
// leave room to spare.
void AppendShortest(std::string& out, double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  out.append(text, end.ptr);
}

}  // namespace

std::string FormatRateText(const TRateEstimate& estimate, const TDecimalSeparator& separator) {
  std::string text = "Отношение двух последних погрешностей: ";
  AppendValue(text, estimate.ObservedRatio, separator);
  text += ". |φ′(x)| = 24/x² при x=";
  AppendGeneral(text, estimate.LastX, separator);
  text += ": ";
  AppendValue(text, estimate.Derivative, separator);
  text += '.';
  return text;
}

std::vector<std::string> FormatClampNotes(const TCobwebFit& cobweb,
                                          const TConvergenceFit& convergence,
                                          const TDecimalSeparator& separator) {
  // Stays empty when no flag is set; otherwise the notes keep the order of the checks below.
  std::vector<std::string> notes;
  const std::string limit = FormatGeneral(LinearLimit, separator);
  if (cobweb.PathClamped) {
    notes.push_back("Итерации за пределами ±" + limit + " нарисованы на краю.");
  }
  if (cobweb.IntervalClamped) {
    notes.push_back("Концы интервала за пределами ±" + limit + " нарисованы на краю.");
  }
  if (convergence.AboveCeiling) {
    notes.push_back("Погрешности больше " + FormatGeneral(convergence.Deviations.Upper, separator) +
                    " нарисованы у верхнего края.");
  }
  if (convergence.BelowFloor) {
    notes.push_back("Погрешности меньше " + FormatGeneral(convergence.Deviations.Lower, separator) +
                    " нарисованы у нижнего края.");
  }
  if (convergence.HasZero) {
    notes.emplace_back("▼ — шаги с погрешностью 0, у нижнего края.");
  }
  return notes;
}

// The column order must match the order in which AppendCsvRow writes its fields.
std::string CsvHeader() { return "step,x0,x1,deviation\n"; }

void AppendCsvRow(std::string& out, const TIterationStep& step) {
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, step.Number);
  out.append(number, end.ptr);
  out += ',';
  AppendShortest(out, step.X0);
  out += ',';
  AppendShortest(out, step.X1);
  out += ',';
  AppendShortest(out, step.Deviation);
  out += '\n';
}

std::string FormatCsv(std::span<const TIterationStep> steps) {
  std::string table = CsvHeader();
  // 64 bytes a row is an estimate that saves reallocations, not a limit; longer rows just make the
  // string grow. With no steps the result is the header alone.
  table.reserve(table.size() + steps.size() * 64);
  for (const TIterationStep& step : steps) {
    AppendCsvRow(table, step);
  }
  return table;
}

}  // namespace rootfinder
