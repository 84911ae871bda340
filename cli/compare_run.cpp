/*
 * Runs every method on one equation and prints the outcomes as a text table. The option built here
 * marks the command line through ApplyCompare, which also sees that an equation is set, since
 * RunCompare dereferences it unchecked. RunCompare settles lambda, lets the whole comparison
 * finish and only then prints, so an error that ends the comparison leaves nothing of it on
 * stdout.
 */
#include "cli/compare_run.h"

#include <algorithm>
#include <cstddef>

#include "cli/checked_output.h"
#include "equation/comparison.h"
#include "equation/methods.h"
#include "equation/module/module_analyser.h"
#include "regional/regional_settings.h"
#include "rootfinder/errors.h"
#include "rootfinder/utf8.h"

namespace cli {

namespace {

// The width of a UTF-8 text in code points.
std::size_t Width(std::string_view text) { return rootfinder::CodePointCount(text); }

bool ApplyCompare(TCommandLine& line, std::string_view /*value*/) {
  // An equation set by an option applied earlier stays; only an empty choice gets the built-in
  // formula.
  if (!line.Run.Equation) {
    line.Run.Equation = equation::TEquationChoice{BuiltInFormula};
  }
  line.Compare = true;
  return true;
}

}  // namespace

TOption CompareOption() {
  std::vector<std::string_view> notWith = {"--plot", "--animate", "--report",
                                           "--csv",  "--table",   "--analyse"};
  // Read from the method table, so a method added there with its own option is excluded too.
  // Options that read lambda stay allowed, because RunCompare takes its lambda from them.
  for (const equation::TMethodRow& row : equation::Methods()) {
    if (!row.Option.empty() && !row.ReadsLambda) {
      notWith.push_back(row.Option);
    }
  }
  return {.Name = "--compare",
          .NotWith = notWith,
          .Help =
              "instead of the run, print a table of every method on the same numbers, "
              "FORMULA and N: simple iteration, relaxation with --relax's LAMBDA (" +
              rootfinder::FormatGeneral(DefaultCompareLambda, rootfinder::TDecimalSeparator()) +
              " by default), Steffensen's method, Newton's method and bisection of f(x) = x "
              "- FORMULA(x) on [START, END]; each row with its steps, x, the last |x1 - x0|, "
              "|x - x*| where a root x* is proven, and how the run ended. A row's failure is "
              "in its row (status 0); a number, FORMULA or N that cannot be read is the "
              "error (status 1)",
          .Apply = ApplyCompare};
}

std::string FormatAlignedTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : rows) {
    // Rows may differ in length: the list grows to the longest row and never shrinks.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], Width(row[i]));
    }
  }
  std::string out;
  for (const std::vector<std::string>& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Cannot wrap below zero, because the first pass took the maximum over these same cells.
      const std::string padding(widths[i] - Width(row[i]), ' ');
      // Last means the last column of the longest row, not of this one: {a, 1} above {bb, 10, x}
      // gives widths 2, 2, 1, so the 1 is padded on its left to stand under the 0 of 10.
      const bool left = i == 0 || i + 1 == widths.size();
      line += i == 0 ? "" : "  ";
      line += left ? row[i] + padding : padding + row[i];
    }
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    out += line + '\n';
  }
  return out;
}

int RunCompare(const TRunRequest& request) {
  const rootfinder::TDecimalSeparator separator = regional::ReadDecimalSeparator();
  equation::TEquationChoice choice = *request.Equation;
  const bool lambdaGiven = choice.Method == equation::TMethod::Relaxation;
  if (!lambdaGiven) {
    // Lambda travels as text, so the default is written with the separator CompareMethods
    // receives: 0,5 under a decimal comma.
    choice.Lambda = rootfinder::FormatGeneral(DefaultCompareLambda, separator);
  }
  const TArgumentFields view(request.Fields);
  const equation::TComparison comparison =
      equation::CompareMethods(view, choice, separator, equation::module::ProgramAnalyser());
  if (comparison.Error) {
    WriteStderr(rootfinder::ErrorDisplayText(*comparison.Error) + '\n');
    return 1;
  }
  std::vector<std::vector<std::string>> rows = {equation::ComparisonHeaders()};
  for (const equation::TComparisonRow& row : comparison.Rows) {
    rows.push_back(equation::FormatComparisonRow(row, separator));
  }
  WriteStdoutLine(equation::FormatComparisonHeading(choice, request.Fields) +
                  (lambdaGiven ? " (--relax)" : " (по умолчанию; другое задаёт --relax LAMBDA)"));
  WriteStdout(FormatAlignedTable(rows));
  WriteStdoutLine(equation::FormatComparedRoot(comparison, separator));
  return 0;
}

}  // namespace cli
