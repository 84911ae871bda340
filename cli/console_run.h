#pragma once

#include <array>
#include <optional>
#include <string>

#include "equation/equation_command.h"
#include "rootfinder/compute_command.h"
#include "rootfinder/iteration.h"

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
};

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
// Analyse and when the run did not fail, the analysis lines; an error to
// stderr; and the exit status. The run's input, steps, equation and ending
// also go to the record, when one is given.
int RunReport(const TRunRequest& request, rootfinder::TIterationRecord* record = nullptr);

// Runs the request's command on a view with the user's decimal separator:
// the equation command for an Equation, else the built-in compute command;
// the view reads the fields itself. Returns 0, or 1 after writing the
// error's box text to stderr (what the view wrote to stdout before it is
// flushed first). The error's message also goes to the record, when one is
// given, as how the run ended.
int RunCommand(equation::TEquationView& view, const TRunRequest& request,
               rootfinder::TIterationRecord* record = nullptr);

}  // namespace cli
