#pragma once

#include <array>
#include <optional>
#include <string>

#include "equation/equation_command.h"
#include "equation/fields_view.h"
#include "equation/press.h"
#include "rootfinder/compute_command.h"

namespace cli {

// What one run of the companion computes and prints besides its report.
struct TRunRequest {
  std::array<std::string, 4> Fields;  // START END TOLERANCE X0, as typed
  // The user's own equation and method (--phi and its companions), or
  // nothing for the built-in x = 10 - 24/x.
  std::optional<equation::TEquationChoice> Equation;
  // --analyse: the convergence analysis of the equation after the result,
  // for a run that ended without an error. Only with Equation.
  bool Analyse = false;
  // The run is drawn (the picture helper's run), and the picture's caption
  // shows the analysis, asked for or not.
  bool Drawn = false;
  // The run's table is written to a file (--table), whose bound column and
  // analysis lines need the analysis, asked for or not.
  bool Tabled = false;
};

// A view whose fields come from the arguments and that shows nothing of its
// own: for the runs whose output is not the report (--csv, --table,
// --compare).
using TArgumentFields = equation::TStoredFieldsView;

// The formula of the built-in equation, which --phi stands for when the
// method options are given without it.
inline constexpr const char* BuiltInFormula = "10 - 24/x";

// The command-line companion: "rootfinder-cli START END TOLERANCE X0" prints
// the iteration report and the result text to stdout. Returns the exit
// status: 0 on success or -h, --help, --version, 1 when the computation
// fails (the error on stderr), 2 for a wrong number of arguments (the usage
// on stderr). Writes to stdout go through WriteStdout and throw TWriteError
// when they fail; run it inside RunWithCheckedStdout.
int RunConsole(int argc, char* argv[]);

// The run of RunConsole for a request: the report to stdout, then, with
// Analyse and when the run did not fail, the press's analysis lines
// (FormatAnalysis, as the window shows them); an error to stderr (EndRun);
// and the exit status. The press also goes to press, when one is given.
int RunReport(const TRunRequest& request, equation::TPress* press = nullptr);

// The press of the request's command on a view, with the user's decimal
// separator: the equation command for an Equation (PressEquation), else the
// built-in compute command (PressBuiltIn); the view reads the fields itself.
// The equation's press is analysed by the proofs only when its analysis is
// shown (Analyse, Drawn or Tabled), which loads them (equation/module); else its
// analysis says that none was asked for. Throws only what the view throws.
equation::TPress RunPress(rootfinder::TComputeView& view, const TRunRequest& request);

// How a press ends the companion's run: 0, or for a failed press 1 after
// writing its error's box text to stderr (what was written to stdout before
// is flushed first).
int EndRun(const equation::TPress& press);

}  // namespace cli
