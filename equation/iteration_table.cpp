/*
 * Presents the steps of a finished press as table rows and writes their cells as text. The
 * constructor settles once whether a proven Q+ is available; that one value decides both whether
 * Columns includes the bound and whether Row fills it in. Row computes the residual, ratio and
 * bound afresh at each call and stores nothing, and FormatCell turns a value of the row into text.
 * A quantity that can't be formed as a finite number stays an empty optional, which becomes an
 * empty cell.
 */
#include "equation/iteration_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "equation/equation_command.h"
#include "equation/press.h"
#include "rootfinder/iteration.h"

namespace equation {

namespace {

constexpr std::array<TTableColumn, 6> PlainColumns = {
    TTableColumn::Step,      TTableColumn::Previous, TTableColumn::Next,
    TTableColumn::Deviation, TTableColumn::Residual, TTableColumn::Ratio};
constexpr std::array<TTableColumn, 7> BoundColumns = {
    TTableColumn::Step,     TTableColumn::Previous, TTableColumn::Next, TTableColumn::Deviation,
    TTableColumn::Residual, TTableColumn::Ratio,    TTableColumn::Bound};

// Whether the analysis's map proof is of the map the run iterates: for
// Steffensen's method and Newton's it is phi's, which says nothing of the
// steps' map.
bool AnalysesTheIteratedMap(TMethod method) { return !ProvesPhiInstead(method); }

// Q+ where the sufficient condition is proven of the iterated map with
// Q+ < 1: the theorem's a-posteriori factor needs both.
std::optional<double> ProvenQ(const TPress& press) {
  if (!press.Analysis || !press.Analysis->Map || !AnalysesTheIteratedMap(press.Analysis->Method)) {
    return std::nullopt;
  }
  const proof::TMapProof& map = *press.Analysis->Map;
  // Written as !(Q+ < 1) rather than Q+ >= 1 so that a NaN is refused too. BoundUp relies on this:
  // with Q+ below 1 its 1 - q is positive.
  if (map.Condition.Verdict != proof::TVerdict::Proven || !map.QUpper || !(*map.QUpper < 1)) {
    return std::nullopt;
  }
  return map.QUpper;
}

// g of the press's run at x: the own equation's map, or 10 - 24/x; empty
// where it cannot be formed there.
std::optional<double> IteratedMap(const TPress& press, double x) {
  try {
    // Evaluating g can throw even at an x the run itself reached, because the last x was never fed
    // back into the map; the exception costs one cell, not the table.
    return press.Equation ? press.Equation->Next(x) : rootfinder::Phi(x);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

double Up(double value) { return std::nextafter(value, std::numeric_limits<double>::infinity()); }

// q/(1 - q) * d rounded up: each operation's result moved one double up,
// which bounds its rounding error whichever way it went.
double BoundUp(double q, double deviation) {
  // Without this exit the upward steps below would turn an exact 0 into a tiny positive number.
  if (q == 0) {
    return 0;  // exact
  }
  // The divisor is moved down, not up, since a smaller divisor makes the quotient larger. For q =
  // 0.5 and a deviation of 0.25 it is just under 0.5, the quotient just over 1 and the bound just
  // over 0.25.
  const double oneMinusQ = std::nextafter(1 - q, 0.0);
  return Up(Up(Up(q / oneMinusQ) * deviation));
}

}  // namespace

std::string_view ColumnTitle(TTableColumn column) {
  switch (column) {
    case TTableColumn::Step:
      return "n";
    case TTableColumn::Previous:
      return "xₙ₋₁";
    case TTableColumn::Next:
      return "xₙ";
    case TTableColumn::Deviation:
      return "|xₙ − xₙ₋₁|";
    case TTableColumn::Residual:
      return "|xₙ − g(xₙ)|";
    case TTableColumn::Ratio:
      return "|Δₙ|/|Δₙ₋₁|";
    case TTableColumn::Bound:
      return "q/(1 − q)·|Δₙ|";
  }
  return {};
}

std::optional<double> TTableRow::Value(TTableColumn column) const {
  switch (column) {
    case TTableColumn::Step:
      return Number;
    case TTableColumn::Previous:
      return Previous;
    case TTableColumn::Next:
      return Next;
    case TTableColumn::Deviation:
      return Deviation;
    case TTableColumn::Residual:
      return Residual;
    case TTableColumn::Ratio:
      return Ratio;
    case TTableColumn::Bound:
      return Bound;
  }
  return std::nullopt;
}

// Q_ is computed from the member, not from the parameter, which has been moved from by then. This
// needs Press_ to be declared before Q_, and the pointer must not be null.
TIterationTable::TIterationTable(std::shared_ptr<const TPress> press)
    : Press_(std::move(press)), Q_(ProvenQ(*Press_)) {}

std::size_t TIterationTable::RowCount() const { return Press_->Run.Steps.size(); }

std::span<const TTableColumn> TIterationTable::Columns() const {
  // Both arrays are constants of static storage, so the span stays valid after the table is gone.
  if (Q_) {
    return BoundColumns;
  }
  return PlainColumns;
}

TTableRow TIterationTable::Row(std::size_t index) const {
  const auto& steps = Press_->Run.Steps;
  // The index is not checked; the caller keeps it below RowCount().
  const rootfinder::TIterationStep& step = steps[index];
  TTableRow row{step.Number, step.X0, step.X1, step.Deviation, {}, {}, {}};
  if (const std::optional<double> next = IteratedMap(*Press_, step.X1)) {
    const double residual = std::fabs(step.X1 - *next);
    if (std::isfinite(residual)) {
      row.Residual = residual;
    }
  }
  // The first row has no predecessor, and a predecessor that did not move x would mean dividing by
  // 0. Deviations of 0.5 and then 0.125 give a ratio of 0.25.
  if (index > 0 && steps[index - 1].Deviation != 0) {
    const double ratio = step.Deviation / steps[index - 1].Deviation;
    if (std::isfinite(ratio)) {
      row.Ratio = ratio;
    }
  }
  if (Q_) {
    const double bound = BoundUp(*Q_, step.Deviation);
    if (std::isfinite(bound)) {
      row.Bound = bound;
    }
  }
  return row;
}

std::string FormatShortest(double value, const rootfinder::TDecimalSeparator& separator) {
  char text[32];
  // The shortest form of a double takes at most 24 characters, so 32 are enough and the error code
  // is not looked at. No terminating zero is written; end.ptr marks the end.
  const auto end = std::to_chars(text, text + sizeof text, value);
  std::string out(text, end.ptr);
  // to_chars ignores the locale and writes '.', if it writes a point at all: 1e-300 has none and
  // stays as it is.
  if (const auto point = out.find('.'); point != std::string::npos) {
    out.replace(point, 1, separator.Utf8());
  }
  return out;
}

std::string FormatCell(const TTableRow& row, TTableColumn column, TDigits digits,
                       const rootfinder::TDecimalSeparator& separator) {
  // Handled before Value, which would give the number as a double and send it through the number
  // formats.
  if (column == TTableColumn::Step) {
    return std::to_string(row.Number);
  }
  const std::optional<double> value = row.Value(column);
  if (!value) {
    return {};
  }
  switch (digits) {
    case TDigits::AsReport:
      return rootfinder::FormatGeneral(*value, separator);
    case TDigits::Every:
      return FormatShortest(*value, separator);
  }
  return {};
}

}  // namespace equation
