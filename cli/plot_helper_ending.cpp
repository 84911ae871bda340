/*
 * Separates the helper statuses that pass through from failures, which get one message on stderr
 * and one fixed status.
 */
#include "cli/plot_helper_ending.h"

#include "cli/checked_output.h"

namespace cli {

bool IsPlotHelperStatus(long long status) { return status >= 0 && status <= 2; }

int ReportPlotHelperFailure(const std::string& file, std::string_view ending) {
  WriteStderr("rootfinder-cli: cannot draw " + file + ": the picture helper " +
              std::string(ending) + "\n");
  return PlotHelperFailedStatus;
}

}  // namespace cli
