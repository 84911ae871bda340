#pragma once

#include <array>
#include <string>

#include "rootfinder/compute_command.h"
#include "rootfinder/iteration.h"

namespace cli {

// The command-line companion: "rootfinder-cli START END TOLERANCE X0" prints
// the iteration report and the result text to stdout. Returns the exit
// status: 0 on success or -h, --help, --version, 1 when the computation
// fails (the error on stderr), 2 for a wrong number of arguments (the usage
// on stderr). Writes to stdout go through WriteStdout and throw TWriteError
// when they fail; run it inside RunWithCheckedStdout.
int RunConsole(int argc, char* argv[]);

// The plain run of RunConsole for four field texts: the report to stdout,
// an error to stderr, and the exit status. The run's input, steps and ending
// also go to the record, when one is given.
int RunReport(const std::array<std::string, 4>& fields,
              rootfinder::TIterationRecord* record = nullptr);

// Runs the compute command on a view with the user's decimal separator.
// Returns 0, or 1 after writing the error's box text to stderr (what the
// view wrote to stdout before it is flushed first). The error's message also
// goes to the record, when one is given, as how the run ended.
int RunCommand(rootfinder::TComputeView& view, rootfinder::TIterationRecord* record = nullptr);

}  // namespace cli
