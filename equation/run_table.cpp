/*
 * Turns iteration steps into CSV text by appending each row to one growing string. The single-run
 * and multi-run tables share AppendCsvRow, so their first four columns are formatted alike.
 */
#include "equation/run_table.h"

#include <charconv>
#include <string>

namespace equation {

namespace {

void AppendShortest(std::string& out, double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 hold it without a terminator.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  out.append(text, end.ptr);
}

}  // namespace

std::string CsvHeader() { return "step,x0,x1,deviation\n"; }

void AppendCsvRow(std::string& out, const rootfinder::TIterationStep& step) {
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, step.Number);
  out.append(number, end.ptr);
  out += ',';
  AppendShortest(out, step.X0);
  out += ',';
  AppendShortest(out, step.X1);
  out += ',';
  AppendShortest(out, step.Deviation);
  out += '\n';
}

std::string FormatCsv(std::span<const rootfinder::TIterationStep> steps) {
  std::string table = CsvHeader();
  table.reserve(table.size() + steps.size() * 64);
  for (const rootfinder::TIterationStep& step : steps) {
    AppendCsvRow(table, step);
  }
  return table;
}

std::string FormatRunsCsv(std::span<const std::span<const rootfinder::TIterationStep>> runs) {
  // An empty list of runs skips this branch too and gives the five-column header alone.
  if (runs.size() == 1) {
    return FormatCsv(runs.front());
  }
  std::string table = "step,x0,x1,deviation,run\n";
  std::size_t rows = 0;
  for (const auto steps : runs) {
    rows += steps.size();
  }
  table.reserve(table.size() + rows * 68);
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const std::string column = "," + std::to_string(run) + "\n";
    for (const rootfinder::TIterationStep& step : runs[run]) {
      AppendCsvRow(table, step);
      // The row's newline comes off so that the run number can follow: "1,5,5.2,0.2\n" becomes
      // "1,5,5.2,0.2,0\n".
      table.pop_back();
      table += column;
    }
  }
  return table;
}

}  // namespace equation
