/*
 * Builds the whole CSV text in memory before writing, and passes on whatever message
 * WriteWholeFile returns.
 */
#include "window/run_table_file.h"

#include "equation/run_table.h"
#include "window/file_writing.h"

namespace window {

QString SaveRunTable(std::span<const std::span<const rootfinder::TIterationStep>> runs,
                     const std::string& path) {
  return WriteWholeFile(path, equation::FormatRunsCsv(runs));
}

}  // namespace window
