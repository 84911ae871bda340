#include <cstddef>
#include <optional>
#include <string>

#include "equation/iteration_table.h"
#include "files/replace_file.h"
#include "sheet/table_files.h"

namespace sheet {

namespace {

// Where a comma is the decimal separator, spreadsheets divide the fields of
// a CSV file by a semicolon (the list separator of those locales).
struct TCsvConvention {
  char Field = ',';
  rootfinder::TDecimalSeparator Decimal{U'.'};
};

TCsvConvention ConventionOf(const rootfinder::TDecimalSeparator& separator) {
  if (separator.Utf8() == ",") {
    return {';', rootfinder::TDecimalSeparator(U',')};
  }
  return {};
}

// The byte order mark tells a spreadsheet the file is UTF-8, which the
// titles' subscripts need; CRLF is the line end CSV is defined with.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

}  // namespace

std::string FormatTableCsv(const equation::TIterationTable& table,
                           const rootfinder::TDecimalSeparator& separator) {
  const TCsvConvention convention = ConventionOf(separator);
  const auto columns = table.Columns();
  std::string out(ByteOrderMark);
  out.reserve(out.size() + (table.RowCount() + 1) * columns.size() * 24);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i != 0) {
      out += convention.Field;
    }
    out += equation::ColumnTitle(columns[i]);
  }
  out += LineEnd;
  for (std::size_t index = 0; index < table.RowCount(); ++index) {
    const equation::TTableRow row = table.Row(index);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i != 0) {
        out += convention.Field;
      }
      if (columns[i] == equation::TTableColumn::Step) {
        out += std::to_string(row.Number);
      } else if (const std::optional<double> value = row.Value(columns[i])) {
        out += equation::FormatShortest(*value, convention.Decimal);
      }
    }
    out += LineEnd;
  }
  return out;
}

void WriteTableCsv(const equation::TIterationTable& table, const std::string& fileName,
                   const rootfinder::TDecimalSeparator& separator) {
  files::ReplaceFile(fileName, FormatTableCsv(table, separator));
}

}  // namespace sheet
