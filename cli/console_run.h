#pragma once

namespace cli {

// The command-line companion: "rootfinder-cli START END TOLERANCE X0" prints
// the iteration report and the result text to stdout. Returns the exit
// status: 0 on success or --help, 1 when the computation fails (the error on
// stderr), 2 for a wrong number of arguments (the usage on stderr).
int RunConsole(int argc, char* argv[]);

}  // namespace cli
