#pragma once

#include <string>
#include <string_view>

namespace cli {

// How the companion reports the end of its picture helper, on every system.

// The statuses the helper itself ends with, the companion's own: 0, 1 (the
// run or the writing failed) and 2 (a usage error).
[[nodiscard]] bool IsPlotHelperStatus(long long status);

// The companion's status when the helper ended in any other way: killed by
// a signal or an exception (a crash), or with a status of neither's.
inline constexpr int PlotHelperFailedStatus = 3;

// Says on stderr that the picture of file could not be drawn and how the
// helper ended ("ended by signal 11 (Segmentation fault)"); returns
// PlotHelperFailedStatus.
int ReportPlotHelperFailure(const std::string& file, std::string_view ending);

}  // namespace cli
