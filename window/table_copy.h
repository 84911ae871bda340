#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "equation/iteration_table.h"
#include "rootfinder/number_text.h"

namespace window {

// COPYING TABLE CELLS
// What the iteration table's copy puts on the clipboard, free of Qt: the
// selected cells as tab-separated text and as an HTML table, each under a
// header row of the column titles. The numbers are the cells' texts as the
// table shows them, with the exponent written as a spreadsheet writes and
// reads it ("1E-06"), so that a spreadsheet under the same locale takes every
// cell for a number.

// A rectangle of cells: rows by index, columns by their place in the table's
// Columns(); both ends inclusive.
struct TCellRange {
  std::size_t FirstRow = 0;
  std::size_t LastRow = 0;
  std::size_t FirstColumn = 0;
  std::size_t LastColumn = 0;
};

struct TCopiedCells {
  std::string Plain;  // text/plain, UTF-8: cells parted by tabs, rows ended by "\n"
  std::string Html;   // text/html, UTF-8: a <table> with <th> titles and <td> cells
};

// A cell's text for a spreadsheet: the exponent with "E", its sign and at
// least two digits ("1e-300" -> "1E-300", "1E-5" -> "1E-05", "1.5E7" ->
// "1.5E+07"); any other text as it is.
std::string SheetNumber(std::string_view shown);

// The cells of the ranges: every row and every column that a range takes,
// in the table's order, a cell that no range takes left empty. Ranges past
// the table's rows or columns are cut to it. No range gives only the header
// of no column: two empty texts.
TCopiedCells CopyCells(const equation::TIterationTable& table, std::span<const TCellRange> ranges,
                       equation::TDigits digits, const rootfinder::TDecimalSeparator& separator);

}  // namespace window
