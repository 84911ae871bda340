/*
 * Turns a scattered selection of cells into one rectangular grid, written at the same time as
 * tab-separated text and as HTML. The ranges are reduced to a list of columns and a list of row
 * spans, and the grid is their product, with blanks where no range reaches. One writer feeds both
 * texts, so they hold the same cells in the same order. It expects BeginRow, the cells and EndRow
 * for each row, and Finish last.
 */
#include "window/table_copy.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace window {

namespace {

// The rows the ranges take, as sorted spans that do not touch.
std::vector<std::pair<std::size_t, std::size_t>> RowSpans(std::span<const TCellRange> ranges,
                                                          std::size_t rowCount) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const TCellRange& range : ranges) {
    // A first row inside the table also proves that rowCount is at least 1, so rowCount - 1 cannot
    // wrap round.
    if (range.FirstRow <= range.LastRow && range.FirstRow < rowCount) {
      spans.emplace_back(range.FirstRow, std::min(range.LastRow, rowCount - 1));
    }
  }
  // Once the spans are sorted by first row, comparing each with the last merged one is enough.
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<std::size_t, std::size_t>> merged;
  for (const auto& span : spans) {
    // Spans that overlap or just meet become one, so that no row is copied twice: of 0 to 2, 3 to
    // 5 and 4 to 4, the second starts at 2 + 1 and gives 0 to 5, which takes in the third.
    if (!merged.empty() && span.first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, span.second);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

// The columns, by place, that the ranges take, in order.
std::vector<std::size_t> TakenColumns(std::span<const TCellRange> ranges, std::size_t columnCount) {
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; column < columnCount; ++column) {
    if (std::any_of(ranges.begin(), ranges.end(), [column](const TCellRange& range) {
          return range.FirstColumn <= column && column <= range.LastColumn;
        })) {
      columns.push_back(column);
    }
  }
  return columns;
}

bool Taken(std::span<const TCellRange> ranges, std::size_t row, std::size_t column) {
  return std::any_of(ranges.begin(), ranges.end(), [row, column](const TCellRange& range) {
    return range.FirstRow <= row && row <= range.LastRow && range.FirstColumn <= column &&
           column <= range.LastColumn;
  });
}

// Quotes stay as they are, since the text goes only between tags and not into an attribute.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// Both texts grow a row at a time.
class TCopyWriter {
 public:
  void BeginRow() { Copy_.Html += "<tr>"; }
  void Cell(std::string_view text, bool title) {
    if (!FirstInRow_) {
      Copy_.Plain += '\t';
    }
    FirstInRow_ = false;
    Copy_.Plain += text;
    Copy_.Html += title ? "<th>" : "<td>";
    AppendEscaped(Copy_.Html, text);
    Copy_.Html += title ? "</th>" : "</td>";
  }
  void EndRow() {
    Copy_.Plain += '\n';
    Copy_.Html += "</tr>\n";
    FirstInRow_ = true;
  }
  // The document's frame is put round the rows at the end; the texts are then moved out, so the
  // writer is spent after this call.
  TCopiedCells Finish() && {
    Copy_.Html =
        "<html><head><meta charset=\"utf-8\"></head><body><table>\n" + std::move(Copy_.Html);
    Copy_.Html += "</table></body></html>\n";
    return std::move(Copy_);
  }

 private:
  TCopiedCells Copy_;
  bool FirstInRow_ = true;
};

}  // namespace

std::string SheetNumber(std::string_view shown) {
  const std::size_t e = shown.find_first_of("eE");
  if (e == std::string_view::npos) {
    return std::string(shown);
  }
  std::string_view exponent = shown.substr(e + 1);
  char sign = '+';
  if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
    sign = exponent.front();
    exponent.remove_prefix(1);
  }
  // For "1,5e7" the part before the exponent is kept with its separator, the missing sign becomes
  // '+', and the single digit gets a zero before it: "1,5E+07".
  std::string out(shown.substr(0, e));
  out += 'E';
  out += sign;
  if (exponent.size() < 2) {
    out += '0';
  }
  out += exponent;
  return out;
}

TCopiedCells CopyCells(const equation::TIterationTable& table, std::span<const TCellRange> ranges,
                       equation::TDigits digits, const rootfinder::TDecimalSeparator& separator) {
  const std::span<const equation::TTableColumn> all = table.Columns();
  const std::vector<std::size_t> columns = TakenColumns(ranges, all.size());
  if (columns.empty()) {
    return {};
  }
  TCopyWriter writer;
  writer.BeginRow();
  for (const std::size_t column : columns) {
    writer.Cell(equation::ColumnTitle(all[column]), true);
  }
  writer.EndRow();
  for (const auto& [first, last] : RowSpans(ranges, table.RowCount())) {
    for (std::size_t row = first; row <= last; ++row) {
      const equation::TTableRow cells = table.Row(row);
      writer.BeginRow();
      for (const std::size_t column : columns) {
        // Ranges over cell (0, 0) and cell (1, 1) give a grid of two by two, whose other two cells
        // are written empty to keep the columns aligned.
        writer.Cell(Taken(ranges, row, column)
                        ? SheetNumber(equation::FormatCell(cells, all[column], digits, separator))
                        : std::string(),
                    false);
      }
      writer.EndRow();
    }
  }
  return std::move(writer).Finish();
}

}  // namespace window
