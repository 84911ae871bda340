#pragma once

#include <QString>
#include <span>
#include <string>

#include "rootfinder/compute_command.h"

namespace window {

// Writes the runs' steps as the CSV table (equation/run_table.h: one run as
// it is, more with a column naming each row's run) to the file path names,
// as bytes, through a temporary file renamed into place only when complete
// (a FIFO or a device is written in place). Returns an empty text on
// success, else the reason; a failure leaves the old file as it was and no
// temporary file behind.
QString SaveRunTable(std::span<const std::span<const rootfinder::TIterationStep>> runs,
                     const std::string& path);

}  // namespace window
