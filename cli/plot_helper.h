#pragma once

namespace cli {

// Runs the picture helper rootfinder-plot on the whole command line of
// "rootfinder-cli --plot ..." (argv[0] is the companion), the helper's
// stdout and stderr being the companion's, and returns its exit status; 1
// with the reason on stderr when it cannot be run. The helper lies beside
// the companion, or (on Linux, installed) in ../libexec/rootfinder/.
int RunPlotHelper(int argc, char* argv[]);

}  // namespace cli
