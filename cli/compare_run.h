#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/console_run.h"
#include "cli/options.h"

namespace cli {

// THE METHODS COMPARED ON THE COMMAND LINE
// --compare: the equation (--phi, 10 - 24/x by default) on the four numbers
// and the step bound, by every method and by bisection
// (equation::CompareMethods), as one table.

// The relaxation parameter of the comparison's relaxation row when --relax
// does not give one: halfway between x and phi(x), a step that damps the
// oscillation of a map whose slope lies between -3 and 1.
inline constexpr double DefaultCompareLambda = 0.5;

// --compare in the table of options (CompanionOptions): it runs every
// method itself, so it goes with no method option that reads no lambda,
// and its table is neither a picture, a lab report, a CSV run, a table
// file nor an analysis.
TOption CompareOption();

// The rows as a text table: each column as wide as its widest cell in code
// points, cells apart by two spaces; the first and last columns aligned
// left, the others right (they hold numbers); no spaces at the ends of lines.
std::string FormatAlignedTable(const std::vector<std::vector<std::string>>& rows);

// Prints to stdout a line naming the equation, the four numbers as typed,
// the step bound and lambda (said to be the default when --relax did not
// give it), the table under Russian headers with the locale's separator, and
// what its |x - x*| rests on. Returns 0 once the table is printed, whatever
// its rows' outcomes; 1 after writing to stderr the error of the formula, a
// field or the step bound, which ends the comparison before any row. Only
// with request.Equation.
int RunCompare(const TRunRequest& request);

}  // namespace cli
