#pragma once

#include <string>

namespace cli {

// Runs the picture helper rootfinder-plot on the whole command line of
// "rootfinder-cli --plot file ..." (argv[0] is the companion), the helper's
// stdout and stderr being the companion's, waits for it and returns its exit
// status when it is one of the companion's (0, 1, 2). When the helper
// crashes, is killed or exits with any other status, says so on stderr,
// naming file, and returns PlotHelperFailedStatus; on Linux a helper ended
// by a signal that asks a program to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// or SIGPIPE in a pipeline) ends the companion by it too, and those signals
// sent to the companion are passed on to the helper. 1 with the reason on
// stderr when the helper cannot be run. The helper lies beside the
// companion, or (on Linux, installed) in ../libexec/rootfinder/.
int RunPlotHelper(int argc, char* argv[], const std::string& file);

}  // namespace cli
