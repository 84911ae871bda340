#include "window/run_table_file.h"

#include "equation/run_table.h"
#include "window/file_writing.h"

namespace window {

QString SaveRunTable(const rootfinder::TIterationRecord& run, const std::string& path) {
  return WriteWholeFile(path, equation::FormatCsv(run.Steps));
}

}  // namespace window
