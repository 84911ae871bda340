#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "equation/iteration_table.h"
#include "rootfinder/number_text.h"

namespace sheet {

// THE ITERATION TABLE AS A SPREADSHEET FILE
// A press's table (equation::TIterationTable), written whole or not at all
// to the file named (files::ReplaceFile: a file name is bytes; on Windows,
// UTF-8). A failed write throws files::TFileError with the reason, in the
// system's words where it gave one, and leaves the old file as it was.

// An .xlsx workbook of two sheets:
// - «Итерации»: a first line saying what the numbers are and how many of
//   their digits the file holds (XlsxDigitsNote), the column titles, one row
//   per step, each number stored as a number and shown with 8 significant
//   digits ("0.0000000E+00"), the step number as a whole number;
// - «Исходные данные»: the equation, the method (and λ), a, b, ε, x0, the
//   step bound, the result or the error, the number of steps and the
//   analysis lines of the own equation (InputRows).
// The separator is the one the analysis lines are written with.
void WriteTableXlsx(const equation::TIterationTable& table, const std::string& fileName,
                    const rootfinder::TDecimalSeparator& separator);

// The table as CSV in the convention of the separator's spreadsheets
// (FormatTableCsv).
void WriteTableCsv(const equation::TIterationTable& table, const std::string& fileName,
                   const rootfinder::TDecimalSeparator& separator);

// The CSV text: UTF-8 with a byte order mark, "\r\n" line ends, a row of the
// column titles and one row per step. With a comma separator fields are
// divided by ";" and numbers written with ","; with any other, by "," and
// with ".". Each number is the shortest text that reads back to the same
// double (equation::FormatShortest); a value a row does not have is an
// empty field.
std::string FormatTableCsv(const equation::TIterationTable& table,
                           const rootfinder::TDecimalSeparator& separator);

// The spreadsheet files a table is written as.
enum class TTableFormat : std::uint8_t { Xlsx, Csv };

// The format a file name asks for by its extension, in any letter case:
// "run.xlsx", "a/b.CSV"; nothing for any other name, "xlsx" and ".csv"
// included.
std::optional<TTableFormat> TableFormatOf(std::string_view fileName);

// WriteTableXlsx or WriteTableCsv, by the format.
void WriteTable(const equation::TIterationTable& table, const std::string& fileName,
                TTableFormat format, const rootfinder::TDecimalSeparator& separator);

}  // namespace sheet
