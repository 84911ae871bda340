#pragma once

#include <span>
#include <string>

#include "rootfinder/iteration.h"

namespace equation {

// THE RUN AS A TABLE
// The steps of a run as CSV: UTF-8, "\n" line ends, numbers as the shortest
// text that reads back to the same double, always with ".".

// "step,x0,x1,deviation\n"
std::string CsvHeader();

// Appends "1,5,5.2,0.20000000000000018\n" for the first step of the worked
// example.
void AppendCsvRow(std::string& out, const rootfinder::TIterationStep& step);

// The header and one row per step.
std::string FormatCsv(std::span<const rootfinder::TIterationStep> steps);

// Several runs in one table: the shown run and the runs pinned beside it.
// One run is FormatCsv's table; more add a last column that says whose row
// it is, 0 for the first run and 1, 2, … for the others, their rows one run
// after another in that order:
// "step,x0,x1,deviation,run\n1,5,5.2,0.20000000000000018,0\n…".
std::string FormatRunsCsv(std::span<const std::span<const rootfinder::TIterationStep>> runs);

}  // namespace equation
