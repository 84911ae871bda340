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

}  // namespace equation
