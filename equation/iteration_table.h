#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rootfinder/number_text.h"

namespace equation {

struct TPress;

// THE ITERATION TABLE
// The steps of a press as the rows of a lab's table: n, x(n-1), x(n),
// |x(n) - x(n-1)|, the residual |x(n) - g(x(n))| of the map g the run
// iterates, the observed ratio |D(n)| / |D(n-1)| and, where the analysis
// proved the sufficient condition with Q+ < 1, Q+/(1 - Q+) * |D(n)|. A row is
// formed from the press when asked for (the residual evaluates g once), so a
// table of a million steps costs nothing until its rows are read.

enum class TTableColumn : std::uint8_t {
  Step,       // n
  Previous,   // x(n-1), the step's x0
  Next,       // x(n), the step's x1
  Deviation,  // |x(n) - x(n-1)|, the report's "погрешность"
  Residual,   // |x(n) - g(x(n))|
  Ratio,      // |D(n)| / |D(n-1)|, from the second step on
  Bound,      // Q+/(1 - Q+) * |D(n)|, rounded up; only where Q+ is proven
};

// The column's title, in Russian with Unicode subscripts: "n", "xₙ₋₁", "xₙ",
// "|xₙ − xₙ₋₁|", "|xₙ − g(xₙ)|", "|Δₙ|/|Δₙ₋₁|", "q/(1 − q)·|Δₙ|".
std::string_view ColumnTitle(TTableColumn column);

// One row. What a row does not have is empty: the residual where g cannot be
// evaluated at x(n) (a division by zero, an overflow, outside the formula's
// domain), the ratio of the first step or after a zero step or where it is
// not finite, the bound without a proven Q+ < 1.
struct TTableRow {
  std::int32_t Number = 0;
  double Previous = 0;
  double Next = 0;
  double Deviation = 0;
  std::optional<double> Residual;
  std::optional<double> Ratio;
  std::optional<double> Bound;

  // The value of a column, as a number (the step number too); empty where
  // the row has none.
  [[nodiscard]] std::optional<double> Value(TTableColumn column) const;
};

// How many digits a cell shows.
enum class TDigits : std::uint8_t {
  AsReport,  // as the report writes its numbers (FormatGeneral)
  Every,     // the shortest text that reads back to the same double
};

class TIterationTable {
 public:
  // The table of a press, which it shares. Throws nothing.
  explicit TIterationTable(std::shared_ptr<const TPress> press);

  [[nodiscard]] const TPress& Press() const { return *Press_; }
  // One row per step of the run.
  [[nodiscard]] std::size_t RowCount() const;
  // The columns shown, in order: the bound's only where Q() is set.
  [[nodiscard]] std::span<const TTableColumn> Columns() const;
  // Q+ of the analysis, where it proved the sufficient condition and Q+ < 1.
  [[nodiscard]] std::optional<double> Q() const { return Q_; }
  // The row of step index + 1; index < RowCount(). Throws nothing.
  [[nodiscard]] TTableRow Row(std::size_t index) const;

 private:
  std::shared_ptr<const TPress> Press_;
  std::optional<double> Q_;
};

// The text of a cell: the step number in digits, a number with the digits
// chosen and the separator given, empty where the row has no value.
std::string FormatCell(const TTableRow& row, TTableColumn column, TDigits digits,
                       const rootfinder::TDecimalSeparator& separator);

// The shortest text that reads back to the same double, with the separator
// given: "5.2", "0,20000000000000018", "1e-300".
std::string FormatShortest(double value, const rootfinder::TDecimalSeparator& separator);

}  // namespace equation
