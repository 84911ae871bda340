// Writing the iteration table of a 10,000-step run (the built-in equation
// with a tolerance no step meets) as the table window's «Сохранить…» and the
// companion's --table write it: the .xlsx workbook and the CSV file, each to
// a file in the system's temporary directory, replaced whole every time.
//   build/release/bench/sheet_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "equation/fields_view.h"
#include "equation/iteration_table.h"
#include "equation/press.h"
#include "rootfinder/compute_command.h"
#include "sheet/table_files.h"

namespace {

const rootfinder::TDecimalSeparator Dot;

equation::TIterationTable LongTable() {
  equation::TStoredFieldsView view({"0", "10", "-1", "5"});
  return equation::TIterationTable(
      std::make_shared<const equation::TPress>(equation::PressBuiltIn(view, Dot)));
}

void WriteLongTable(benchmark::State& state, sheet::TTableFormat format, const char* name) {
  const equation::TIterationTable table = LongTable();
  if (table.RowCount() != 10000) {
    state.SkipWithError("the run did not make 10,000 steps");
    return;
  }
  const std::string file = (std::filesystem::temp_directory_path() / name).string();
  for (auto _ : state) {
    sheet::WriteTable(table, file, format, Dot);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}

void BM_WriteXlsx10000Steps(benchmark::State& state) {
  WriteLongTable(state, sheet::TTableFormat::Xlsx, "rootfinder-sheet-bench.xlsx");
}
BENCHMARK(BM_WriteXlsx10000Steps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteCsv10000Steps(benchmark::State& state) {
  WriteLongTable(state, sheet::TTableFormat::Csv, "rootfinder-sheet-bench.csv");
}
BENCHMARK(BM_WriteCsv10000Steps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
